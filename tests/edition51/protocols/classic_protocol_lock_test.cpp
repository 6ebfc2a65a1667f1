// Edition 5.1's list protocol and the same lock DOCUM/TST/.protocols.lock,
// either of which another station user planted as a link (planted_lock.h).
#include <gtest/gtest.h>

#include "classic_run.h"
#include "core/results/planted_lock.h"

TEST(ClassicProtocolLock, ALinkPlantedByAnotherUserIsRefusedAndWhatItLeadsToStays) {
  expectPlantedLockRefused("{\\rtf1{\\fonttbl{\\f0 Arial;}}Head [NAMETEST]\\par [TABLEA]Row [SURNAME]\\par [TABLEA]}",
                           [](const std::string& doc) {
                             const ClassicRun run;
                             return velmora::edition51::PROTOCOL({doc, {2014, 2, 5}}, run.in(), "1", "5", 10,
                                                                 velmora::edition51::ProtocolKind::List);
                           });
}
