// Start-up of the classic edition without windows: the screen scale, the
// first argument's meaning, the settings file's three outcomes, the folders
// and the HTML pieces.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "edition51/app/classic_state.h"
#include "held_lock.h"
#include "platform/dbf/station.h"
#include "platform/text/literal.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::text::literals;
using velmora::testing_support::TempFolder;

namespace {

// A temporary program folder with its installation values and an empty "work" subfolder but no
// settings file, so each test writes only the settings it needs.
struct Folder {
  TempFolder dir;
  Folder() {
    EXPECT_TRUE(ensureInstallation(dir.path.string()));
    fs::create_directories(dir.file("work"));
  }
  // The start input for a program file inside the temporary folder, on a fixed 1920 by 1080 screen
  // with layout "us"; `arg` is the first command-line argument, absent by default.
  ClassicStartInput input(std::optional<std::string> arg = std::nullopt) const {
    return {.programFile = dir.file("Velmora5"), .workingFolder = dir.file("work"), .screenWidth = 1920,
            .screenHeight = 1080, .argument = std::move(arg), .keyboardLayout = "us"};
  }
  // Dereferences the installation read back, so the installation made in the constructor must
  // still exist when this is called.
  std::string key() const { return readInstallation(dir.path.string())->settingsKey; }
};

}  // namespace

// The expected fonts are the base size times the height scale, rounded down: size 3 gives
// 8*1.2=9.6 so 9, 12*1.2=14.4 so 14, and 16*1.2=19.2 so 19. Sizes 0 and 5 expect the same values
// as size 4.
TEST(ClassicScreen, ScaleAndFontsByWindowSize) {
  struct Case {
    long size;
    double kw, kh;
    int font8, font12, font16;
  } cases[] = {
      {1, 1, 1, 8, 12, 16},       {2, 1.28, 1.28, 10, 15, 20}, {3, 1.6, 1.2, 9, 14, 19},
      {4, 2.4, 1.8, 14, 21, 28},  {0, 2.4, 1.8, 14, 21, 28},   {5, 2.4, 1.8, 14, 21, 28},
  };
  // A fresh state for each case, so no scale or font from an earlier case can carry over.
  for (const Case& c : cases) {
    ClassicState st;
    st.screenWidth = 1920;
    st.screenHeight = 1080;
    st.settings.windowSize = c.size;
    SETSCREEN(st);
    EXPECT_DOUBLE_EQ(st.widthScale, c.kw) << c.size;
    EXPECT_DOUBLE_EQ(st.heightScale, c.kh) << c.size;
    EXPECT_EQ(st.font8, c.font8) << c.size;
    EXPECT_EQ(st.font12, c.font12) << c.size;
    EXPECT_EQ(st.font16, c.font16) << c.size;
  }
}

// Only the lowercase letters and their words count: "t"/"Test" start testing, "g"/"Gen" start the
// editor, and "i"/"install" write default settings but start no mode; "I", an unknown word, an
// empty argument and no argument all give None.
TEST(ClassicStart, FirstArgument) {
  constexpr auto N = common::StartMode::None, T = common::StartMode::Testing, G = common::StartMode::Editor;
  struct Case {
    std::optional<std::string_view> arg;
    common::StartMode mode;
    bool defaults;
  } cases[] = {
      {"t", T, false},   {"Test", T, false}, {"g", G, false},   {"Gen", G, false}, {"i", N, true},
      {"install", N, true}, {"I", N, false},  {"x", N, false},   {"", N, false},    {std::nullopt, N, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classicDirectMode(c.arg), c.mode) << c.arg.value_or("(none)");
    EXPECT_EQ(writesDefaultSettings(c.arg), c.defaults) << c.arg.value_or("(none)");
  }
}

TEST(ClassicStart, MissingSettingsFileStopsAndTheIArgumentCuresIt) {
  Folder f;
  ClassicState st;
  ClassicStartResult r = startUpClassic(st, f.input());
  EXPECT_EQ(r.status, ClassicStart::NoSettingsFile);
  EXPECT_EQ(classicStartMessage(st, r), std::string("Отсутствует файл настройки Работа прекращена"_w));
  // The folders are made before the settings are looked at.
  for (const char* sub : {"TESTS", "DOCUM", "PROJECT"}) EXPECT_TRUE(fs::is_directory(f.dir.file(sub))) << sub;

  // A new state for the second start, so nothing left by the failed start is reused; "i" writes
  // the defaults and the same start goes on to Ready.
  ClassicState again;
  r = startUpClassic(again, f.input("i"));
  ASSERT_EQ(r.status, ClassicStart::Ready);
  EXPECT_TRUE(r.defaultsWritten);
  EXPECT_TRUE(again.settings.password.empty());
  EXPECT_EQ(again.settings.windowSize, 1);
  EXPECT_EQ(again.settings.protocol[2], 1);
  EXPECT_EQ(again.settings.protocol[3], 2);
  EXPECT_EQ(again.widthScale, 1);
  EXPECT_EQ(again.mode, common::StartMode::None) << "\"i\" starts no mode";
  EXPECT_EQ(again.startKeyboardLayout, "us");
  EXPECT_EQ(again.testsFolder, f.dir.file("TESTS/"));
  EXPECT_EQ(again.settingsFile, f.dir.file("Velmora.ini"));
  EXPECT_EQ(again.symbols.size(), 24u);
  // The start changes the process's current folder, and later tests in the same process run with
  // it.
  EXPECT_EQ(fs::current_path(), f.dir.path) << "the program folder is current";
}

// A valid line read with "Gen" first, so the later failures are known to come from the damage and
// the missing installation alone.
TEST(ClassicStart, DamagedLineAndMissingInstallationStop) {
  Folder f;
  ASSERT_TRUE(writeSettingsFile(f.dir.file("Velmora.ini"), f.key(), defaultSettings("01.02.2026  10:00:00")));
  ClassicState st;
  ClassicStartResult r = startUpClassic(st, f.input("Gen"));
  ASSERT_EQ(r.status, ClassicStart::Ready);
  EXPECT_EQ(st.mode, common::StartMode::Editor);
  EXPECT_EQ(st.commandLineMode, common::StartMode::Editor);
  EXPECT_EQ(st.settings.savedAt, "01.02.2026  10:00:00");

  // Write permission is added so the stream below can open the file for update.
  fs::permissions(f.dir.file("Velmora.ini"), fs::perms::owner_write, fs::perm_options::add);
  {
    // The lowest bit of the byte at offset 3 is flipped; the stream is closed at the end of this
    // block, before the next start reads the file.
    std::fstream file(f.dir.file("Velmora.ini"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(3);
    const char c = char(file.get() ^ 1);
    file.seekp(3);
    file.put(c);
  }
  ClassicState damaged;
  r = startUpClassic(damaged, f.input());
  EXPECT_EQ(r.status, ClassicStart::BadSettings);
  EXPECT_EQ(classicStartMessage(damaged, r), std::string("Нарушена структура файла настройки Работа прекращена"_w));

  // With "i" and no installation the start stops rather than writing defaults, because no key is
  // there to write them with.
  fs::remove(f.dir.file("installation.cfg"));
  ClassicState none;
  r = startUpClassic(none, f.input("i"));
  EXPECT_EQ(r.status, ClassicStart::NoInstallation);
  EXPECT_FALSE(r.defaultsWritten) << "no line is written without the installation's key";
  EXPECT_NE(classicStartMessage(none, r).find("installation"), std::string::npos);
}

// A settings line that another station keeps locked is whole: the start
// waits for it and reads it once it is let go; held past the wait, the
// program stops saying the file is busy, never that it is damaged.
TEST(ClassicStart, ASettingsLineAnotherStationHoldsIsWaitedForThenToldBusy) {
  Folder f;
  SettingsLine line = defaultSettings("01.02.2026  10:00:00");
  // A window size of 2 differs from the default 1, so a Ready start is seen to have read this
  // line.
  line.windowSize = 2;
  ASSERT_TRUE(writeSettingsFile(f.dir.file("Velmora.ini"), f.key(), line));
  fs::permissions(f.dir.file("Velmora.ini"), fs::perms(0644));
  using namespace std::chrono_literals;
  const struct Case {
    const char* what;
    std::chrono::milliseconds hold;
    ClassicStart status;
    std::string message;
  } cases[] = {
      {"let go within the wait", 1000ms, ClassicStart::Ready, ""},
      {"held past the wait", 60000ms, ClassicStart::BusySettings,
       f.dir.file("Velmora.ini") + ": Занята другим пользователем Работа прекращена"_s},
  };
  // Each case holds a write lock for `c.hold`: 1 s ends inside the start's wait, so it reads the
  // line; 60 s outlasts it, so it reports busy. The lock is let go when `held` leaves scope at the
  // end of each pass.
  for (const Case& c : cases) {
    testutil::HeldLock held(f.dir.file("Velmora.ini"), F_WRLCK, c.hold);
    ASSERT_TRUE(held.taken());
    ClassicState st;
    const ClassicStartResult r = startUpClassic(st, f.input());
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(classicStartMessage(st, r), c.message) << c.what;
    // Only a start that reached Ready has read the settings, so only then is the window size
    // checked.
    if (c.status == ClassicStart::Ready) {
      EXPECT_EQ(st.settings.windowSize, 2) << c.what;
    }
  }
}

// A save the settings file refused names the file, and says when another
// station held it.
TEST(ClassicStart, ASettingsLineNotWrittenSaysWhenItWasBusy) {
  ClassicState st;
  // Only the message is built here, so the path need not exist.
  st.settingsFile = "/p/Velmora.ini";
  const struct Case {
    sys::Status why;
    std::string message;
  } cases[] = {
      {sys::Status::failure(SettingsCode::Busy, "held", EAGAIN),
       "Файл настройки не записан: /p/Velmora.ini\r\nЗанята другим пользователем"_s},
      {sys::Status::systemFailure("no folder", ENOTDIR), "Файл настройки не записан: /p/Velmora.ini"_s},
  };
  // A Busy code adds a second line after "\r\n"; a plain system failure gives the file name line
  // alone.
  for (const Case& c : cases) EXPECT_EQ(settingsNotWrittenMessage(st, c.why), c.message) << c.why.text;
}

// The pieces are fixed strings; the head declares the windows-1251 character set, in which the
// hint button's text is compared.
TEST(ClassicStart, HtmlPiecesOfQuestionPages) {
  ClassicState st;
  setHtmlBlocks(st);
  EXPECT_EQ(st.htmlHead,
            "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n");
  EXPECT_EQ(st.htmlEnd, "</span></pre></body></html>");
  EXPECT_EQ(st.hintButton,
            std::string("<table width=100><tr><td class=\"navhint\" align=\"center\" "
                        "onmouseout=\"this.className='navhint'\" onmouseover=\"this.className='navhint_'\"  "
                        "onclick=document.getElementById(\"obv\").style.display=\"block\";>Подсказка</td></tr></table>"_w));
}
