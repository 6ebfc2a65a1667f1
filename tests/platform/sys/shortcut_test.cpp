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
  Shortcut s{"/opt/Velmora 6/Velmora", {"T", "100%$\"x\\"}, "/opt/Velmora 6/velmora.png",
             std::string("Тест"_w), "/opt/Velmora 6"};
  ASSERT_TRUE(createShortcut(std::string("Velmora-KD (Тест)"_w), s, d.path()));
  std::string file = d.path() + "/" + std::string("Velmora-KD (Тест)"_w) + ".desktop";
  auto text = readWholeFile(file, 1 << 20);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "[Desktop Entry]\nType=Application\nVersion=1.0\n"
            "Name=Velmora-KD (\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82)\n"
            "Comment=\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\n"
            "Exec=\"/opt/Velmora 6/Velmora\" \"T\" \"100%%\\\\$\\\\\"x\\\\\\\\\"\n"
            "Icon=/opt/Velmora 6/velmora.png\nPath=/opt/Velmora 6\nTerminal=false\n");
  struct stat st{};
  ASSERT_EQ(stat(diskName(file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(Shortcut, DesktopFolderFromTheEnvironmentAndCreated) {
  TempFolder d;
  setenv("XDG_DESKTOP_DIR", (d / "Desk").c_str(), 1);
  EXPECT_EQ(desktopFolder(), d / "Desk");
  EXPECT_TRUE(createShortcut("Velmora-KD", Shortcut{"/x/Velmora"}));
  unsetenv("XDG_DESKTOP_DIR");
  EXPECT_TRUE(fileExists(d / "Desk/Velmora-KD.desktop"));
  EXPECT_FALSE(createShortcut("x", Shortcut{"/x"}, d / "no/such/folder"));
}
