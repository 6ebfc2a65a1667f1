// Installing a test into TESTS/, which every station user may write: a link
// another user planted at the test's name is refused, named to the user who
// installs, and while the other user swaps the name with a link to a private
// file of the installing user's in a loop, hundreds of installs (each goes
// through or is refused, naming the link) never change that file's mode or
// bytes.
#include "edition61/results/installed_tests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sys/held_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "station_attack.h"

using namespace velmora;
using namespace velmora::text::literals;
using testutil::AttackedFolder;
using testutil::entryState;
using testutil::kAttacked;
using testutil::kAttacker;

TEST(InstallAttack, ALinkPlantedAtTheTestsNameIsRefusedNamingIt) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "two station users are played only by root";
  AttackedFolder f;
  const std::string source = f.victimFile("new.vrd", "the new test", 0644);
  const std::string profile = f.victimFile(".profile", "my settings", 0600);
  const auto before = entryState(profile);
  ASSERT_EQ(f.plantLink("TESTS/T.vrd", profile), "");
  const std::string target = f.program + "/TESTS/T.vrd";
  EXPECT_EQ(runAsUser(kAttacked, [&]() -> std::string {
              sys::guardFolder(f.program);
              const sys::Status done = edition61::installTest(source, target);
              const std::string told = std::string("Не удалось скопировать тест в папку тестов\r\n"
                                                   "Недопустимая символическая ссылка: "_w) +
                                       target;
              return done.text == told ? "" : "told: " + text::toUtf8(done.text);
            }),
            "");
  EXPECT_EQ(entryState(profile), before);
}

TEST(InstallAttack, ASwapRacingHundredsOfInstallsNeverChangesTheFileALinkLeadsTo) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "two station users are played only by root";
  for (const testutil::Swap how : {testutil::Swap::Exchange, testutil::Swap::FlipLink}) {
    SCOPED_TRACE(how == testutil::Swap::Exchange ? "exchanged" : "flipped");
    AttackedFolder f;
    const std::string source = f.victimFile("new.vrd", "the new test", 0644);
    const std::string profile = f.victimFile(".profile", "my settings", 0600);
    const auto before = entryState(profile);
    const std::string target = f.program + "/TESTS/T.vrd";
    ASSERT_EQ(runAsUser(kAttacked, [&] { return edition61::installTest(source, target).ok() ? "" : "first install"; }),
              "");
    testutil::NameSwapper swapper(f.program + "/TESTS", "T.vrd", profile, how, kAttacker);
    const std::string report = runAsUser(kAttacked, [&]() -> std::string {
      sys::guardFolder(f.program);
      // Each install either goes through or is refused naming the link it met.
      int installed = 0, refused = 0;
      for (int i = 0; i < 250; ++i) {
        const sys::Status done = edition61::installTest(source, target);
        if (done.ok()) ++installed;
        else if (done.entry == target && done.entryKind == sys::EntryKind::Link) ++refused;
        else return "told: " + text::toUtf8(done.text);
      }
      std::printf("%d installs went through, %d were refused\n", installed, refused);
      std::fflush(stdout);
      return "";
    });
    EXPECT_TRUE(swapper.stop()) << "the swapper stopped swapping";
    EXPECT_EQ(report, "");
    EXPECT_EQ(entryState(profile), before) << describe(entryState(profile));
  }
}
