// Edition 6.1's list protocol and its lock DOCUM/TST/.protocols.lock, either
// of which another station user planted as a link (planted_lock.h).
#include <gtest/gtest.h>

#include "core/results/fixtures.h"
#include "core/results/planted_lock.h"

TEST(ListProtocolLock, ALinkPlantedByAnotherUserIsRefusedAndWhatItLeadsToStays) {
  expectPlantedLockRefused(listTemplate(), [](const std::string& doc) {
    return velmora::results::PROTOCOLTST({doc, {2014, 2, 5}}, sampleRun(2), "1", "G", 1);
  });
}
