// The attack on the list protocols, as both editions meet it: one station
// user plants the lock DOCUM/TST/.protocols.lock, or the list protocol
// itself, as a link to a file of another's (0644 or 0600), or as a dangling
// link into the other's folder; the other finishes a test with the list
// protocol on. Checks that the user is told the entry is refused, naming
// it, that the file the link leads to keeps its mode and its bytes (nothing
// is made where a dangling link leads), and that the link stays.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/results/protocol.h"
#include "platform/sys/held_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "station_attack.h"

// `finish` writes the list protocol of a run of ALGEBRA.VRD into the
// documents folder it is given, as the user who finishes the test;
// `listTemplate` is DOCUM/prts1.rtf.
inline void expectPlantedLockRefused(const std::string& listTemplate,
                                     const std::function<velmora::results::ProtocolResult(const std::string& doc)>& finish) {
  using namespace velmora::text::literals;
  using velmora::testutil::entryState;
  if (!velmora::testutil::runningAsRoot()) GTEST_SKIP() << "two station users are played only by root";
  struct Case {
    const char* what;
    mode_t mode;  // of the user's file the link leads to; 0: a dangling link
  };
  const Case cases[] = {{"a link to a 0644 file", 0644}, {"a link to a 0600 file", 0600}, {"a dangling link", 0}};
  for (const char* planted : {".protocols.lock", "ALGEBRA_1.rtf"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(planted) + ", " + c.what);
      velmora::testutil::AttackedFolder f;
      f.layoutFile("DOCUM/prts1.rtf", listTemplate);
      const std::string target = c.mode ? f.victimFile(".bashrc", "echo mine\n", c.mode) : f.home + "/autostart/x.desktop";
      const auto before = entryState(target);
      const std::string at = f.program + "/DOCUM/TST/" + planted;
      ASSERT_EQ(f.plantLink(std::string("DOCUM/TST/") + planted, target), "");
      const std::string told = runAsUser(velmora::testutil::kAttacked, [&]() -> std::string {
        velmora::sys::guardFolder(f.program);  // as the program does at its start
        const velmora::results::ProtocolResult r = finish(f.program + "/DOCUM");
        if (r.written) return "the protocol was written";
        const std::string refusal = std::string("Протокол не записан: Недопустимая символическая ссылка: "_w) + at;
        if (r.message.find(refusal) == std::string::npos) return "told: " + velmora::text::toUtf8(r.message);
        return "";
      });
      EXPECT_EQ(told, "");
      EXPECT_EQ(entryState(target), before) << describe(entryState(target));
      EXPECT_TRUE(S_ISLNK(entryState(at).type)) << "the planted link is left as it is";
    }
  }
}
