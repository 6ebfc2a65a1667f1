// Copying a project in edition 5.1 makes PROJECT/<copy>.rtf and its media
// folder, where every station user may write: while another user exchanges
// the copy's name, as soon as it is there, with a link to a private file of
// the copying user's, 200 copies never change that file's mode or bytes; a
// link planted at a media file's name of the copy is refused, naming it.
#include "edition51/editor/core/project_operations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "station_attack.h"

using namespace velmora;
using namespace velmora::edition51::editor;
using namespace velmora::text::literals;
using testutil::AttackedFolder;
using testutil::entryState;
using testutil::kAttacked;
using testutil::kAttacker;

namespace {

// The project P (P.rtf and P/pic.gif), made by the user attacked.
std::string makeProject(const AttackedFolder& f) {
  return runAsUser(kAttacked, [&]() -> std::string {
    const std::string projects = f.program + "/PROJECT/";
    if (!sys::writeWholeFile(projects + "P.rtf", "{\\rtf1 [HEADER] P [HEADER]}")) return "no P.rtf";
    if (!sys::makeFolder(projects + "P")) return "no P/";
    return sys::writeWholeFile(projects + "P/pic.gif", "GIF89a") ? "" : "no P/pic.gif";
  });
}

}  // namespace

TEST(ProjectCopyAttack, ASwapRacingHundredsOfCopiesNeverChangesTheFileALinkLeadsTo) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "two station users are played only by root";
  AttackedFolder f;
  ASSERT_EQ(makeProject(f), "");
  const std::string profile = f.victimFile(".profile", "my settings", 0600);
  const auto before = entryState(profile);
  const std::string projects = f.program + "/PROJECT/";
  testutil::NameSwapper swapper(projects, "Q.rtf", profile, testutil::Swap::ExchangeWhenThere, kAttacker);
  const std::string report = runAsUser(kAttacked, [&]() -> std::string {
    sys::guardFolder(f.program);
    const edition51::InterfaceTexts texts = edition51::builtInTexts();
    int copied = 0;
    for (int i = 0; i < 200; ++i) {
      copied += copyProject(projects, projects + "P.rtf", "Q", texts).done;
      // The copy goes again, whatever stands at its name now.
      std::error_code ec;
      std::filesystem::remove(projects + "Q.rtf", ec);
      std::filesystem::remove_all(projects + "Q", ec);
    }
    std::printf("%d of 200 copies went through\n", copied);
    std::fflush(stdout);
    return copied > 0 ? "" : "no copy got through";
  });
  EXPECT_TRUE(swapper.stop()) << "the swapper stopped swapping";
  EXPECT_EQ(report, "");
  EXPECT_EQ(entryState(profile), before) << describe(entryState(profile));
}

TEST(ProjectCopyAttack, ALinkPlantedInTheCopysMediaFolderIsRefusedNamingIt) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "two station users are played only by root";
  AttackedFolder f;
  ASSERT_EQ(makeProject(f), "");
  const std::string profile = f.victimFile(".profile", "my settings", 0600);
  const auto before = entryState(profile);
  // The copy's media folder is there already (another user made it), with a
  // link at the name of the picture the copy brings.
  ASSERT_EQ(runAsUser(kAttacker, [&]() -> std::string {
              const std::string q = f.program + "/PROJECT/Q";
              if (::mkdir(q.c_str(), 0777) != 0 || ::chmod(q.c_str(), 02777) != 0) return "no Q/";
              return ::symlink(profile.c_str(), (q + "/pic.gif").c_str()) == 0 ? "" : "no link";
            }),
            "");
  const std::string projects = f.program + "/PROJECT/";
  EXPECT_EQ(runAsUser(kAttacked, [&]() -> std::string {
              sys::guardFolder(f.program);
              const OperationResult r = copyProject(projects, projects + "P.rtf", "Q", edition51::builtInTexts());
              const std::string told = std::string(kCopyError) + projects + "P/pic.gif\r\n" +
                                       std::string("Недопустимая символическая ссылка: "_w) + projects + "Q/pic.gif";
              return r.done && r.message == told ? "" : "told: " + text::toUtf8(r.message);
            }),
            "");
  EXPECT_EQ(entryState(profile), before);
}
