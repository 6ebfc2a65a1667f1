/*
 * Checks the desktop launchers the program writes: the entry text and mode, where the desktop
 * folder comes from (XDG_DESKTOP_DIR, else the user-dirs.dirs list under $HOME/.config), and how
 * that list is parsed. Each test works in its own TempFolder and puts back the environment it
 * changes.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shortcut.h"
#include "platform/text/literal.h"
#include "temp_folder.h"

using namespace velmora::sys;
using namespace velmora::text::literals;
using velmora::testutil::TempFolder;

TEST(Shortcut, LauncherFileContent) {
  TempFolder d;
  // The second member holds the launch arguments; "100%$\"x\\" carries each character the Exec
  // line must escape.
  Shortcut s{"/opt/Velmora 6/Velmora", {"T", "100%$\"x\\"}, "/opt/Velmora 6/velmora.png",
             std::string("Тест"_w), "/opt/Velmora 6"};
  ASSERT_TRUE(createShortcut(std::string("Velmora-KD (Тест)"_w), s, d.path()));
  std::string file = d.path() + "/" + std::string("Velmora-KD (Тест)"_w) + ".desktop";
  std::string text;
  ASSERT_TRUE(readWholeFile(file, 1 << 20, text));
  // Each Exec word is quoted and % doubled; $, a double quote and a backslash get a backslash,
  // which the value escaping doubles again, so $ is written as two backslashes and $, and one
  // backslash as four.
  EXPECT_EQ(text,
            "[Desktop Entry]\nType=Application\nVersion=1.0\n"
            "Name=Velmora-KD (\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82)\n"
            "Comment=\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\n"
            "Exec=\"/opt/Velmora 6/Velmora\" \"T\" \"100%%\\\\$\\\\\"x\\\\\\\\\"\n"
            "Icon=/opt/Velmora 6/velmora.png\nPath=/opt/Velmora 6\nTerminal=false\n");
  struct stat st{};
  ASSERT_EQ(stat(diskName(file).c_str(), &st), 0);
  // A launcher is written executable, 0755.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(Shortcut, DesktopFolderFromTheEnvironmentAndCreated) {
  TempFolder d;
  // The variable wins over the folder list; with no folder given, createShortcut makes the missing
  // Desk.
  setenv("XDG_DESKTOP_DIR", (d / "Desk").c_str(), 1);
  EXPECT_EQ(desktopFolder(), d / "Desk");
  EXPECT_TRUE(createShortcut("Velmora-KD", Shortcut{"/x/Velmora"}));
  unsetenv("XDG_DESKTOP_DIR");
  EXPECT_TRUE(fileExists(d / "Desk/Velmora-KD.desktop"));
  // A folder given explicitly is not made: its missing path fails with ENOENT.
  EXPECT_EQ(createShortcut("x", Shortcut{"/x"}, d / "no/such/folder").error, ENOENT);
}

TEST(Shortcut, DesktopFolderOfTheUsersFolderList) {
  const struct {
    const char* text;
    const char* desktop;  // "" = none named
  } cases[] = {
      {"# written by the session\nXDG_DESKTOP_DIR=\"$HOME/\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xB9 "
       "\xD1\x81\xD1\x82\xD0\xBE\xD0\xBB\"\nXDG_MUSIC_DIR=\"$HOME/M\"\n",
       "/home/u/\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xB9 \xD1\x81\xD1\x82\xD0\xBE\xD0\xBB"},
      {"XDG_DESKTOP_DIR=\"/data/desk/\"\n", "/data/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_DESKTOP_DIR=\"$HOME/a \\\"b\\\"\"", "/home/u/a \"b\""},
      {"XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n", "/home/u/two"},
      {"XDG_DESKTOP_DIR=\"relative\"\nXDG_DESKTOP_DIR=\"$HOMEX\"\nXDG_DESKTOP_DIR=\"$HOME/open\n", ""},
      {"#XDG_DESKTOP_DIR=\"$HOME/x\"\nXDG_DOWNLOAD_DIR=\"$HOME/D\"\n", ""},
  };
  for (const auto& c : cases) {
    // $HOME takes the second argument, a trailing slash is dropped, escaped quotes are undone and
    // the last line wins; a relative path, $HOMEX, an unclosed quote, a commented line or no
    // desktop key give no value, which value_or turns into "".
    auto d = desktopFromUserDirs(c.text, "/home/u");
    EXPECT_EQ(d.value_or(""), c.desktop) << c.text;
  }
}

TEST(Shortcut, LaunchersGoToTheDesktopTheUserSees) {
  TempFolder home;
  const std::string russian = "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xB9 \xD1\x81\xD1\x82\xD0\xBE\xD0\xBB";
  ASSERT_EQ(mkdir((diskName(home.path()) + "/.config").c_str(), 0700), 0);
  ASSERT_TRUE(disk::writeWholeFile(diskName(home.path()) + "/.config/user-dirs.dirs",
                                   "XDG_DESKTOP_DIR=\"$HOME/" + russian + "\"\n"));
  const std::string oldHome = envValue("HOME"), oldConfig = envValue("XDG_CONFIG_HOME");
  setenv("HOME", diskName(home.path()).c_str(), 1);
  // Without either variable the list under $HOME/.config decides, and nothing overrides it.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DESKTOP_DIR");
  // The folder comes back in the program's form of the name, programName of the bytes in the list.
  EXPECT_EQ(desktopFolder(), home.path() + "/" + programName(russian));
  EXPECT_TRUE(createShortcut("Velmora-KD", Shortcut{"/x/Velmora"}));
  setenv("HOME", oldHome.c_str(), 1);
  if (!oldConfig.empty()) setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  EXPECT_TRUE(fileExists(home.path() + "/" + programName(russian) + "/Velmora-KD.desktop"));
  // No Desktop folder is made beside the one the list names.
  EXPECT_FALSE(fileExists(home / "Desktop"));
}
