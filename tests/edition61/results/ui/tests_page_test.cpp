// The installed-tests page offscreen: adding through the replaceable file
// chooser, deleting, blocking and the information window.
#include <QTableWidget>
#include <fstream>

#include "platform/sys/attributes.h"
#include "edition61/results/test_files.h"
#include "core/testfiles/container.h"
#include "edition61/results/installed_tests.h"
#include "settings_fixture.h"

using namespace velmora;
using namespace velmora::text::literals;

// Adds the TESTS and elsewhere folders and swaps the dialog's test file chooser for one that
// records every call and hands back whatever `chosen` holds at that moment.
class TestsPage : public SettingsDialog {
 protected:
  void SetUp() override {
    SettingsDialog::SetUp();
    tests = dir + "/TESTS/";
    outside = dir + "/elsewhere/";
    fs::create_directory(outside);
    // The real chooser is kept so TearDown can put it back; otherwise later tests in the same
    // process would call this lambda, which captures a fixture already destroyed.
    saved = edition61::testFileChooser();
    edition61::testFileChooser() = [this](const std::string& title, const std::string& filter) {
      chooserCalls.push_back(title + "|" + filter);
      // Each call takes the queued path and clears it, so a test must set `chosen` before every
      // add command; with nothing queued the call returns an empty optional.
      std::optional<std::string> next = chosen;
      chosen.reset();
      return next;
    };
  }
  void TearDown() override {
    // The chooser is restored before the base TearDown closes the windows and removes the folder.
    edition61::testFileChooser() = saved;
    SettingsDialog::TearDown();
  }
  std::string cell(int row, int column) { return gui::findControl("WinParam", "Grid3")->cell(row, column); }
  // The text colour of a row's title as drawn.
  QColor colour(int row) {
    // cell() counts rows and columns from 1, the QTableWidget from 0: row - 1 and widget column 1
    // are the same cell as cell(row, 2), the title.
    auto* t = static_cast<QTableWidget*>(gui::findControl("WinParam", "Grid3")->widget());
    return t->item(row - 1, 1)->foreground().color();
  }
  bool menu(const std::string& item) { return d.chooseMenu("WinParam", item); }
  // Menu commands act on the selected row, so the tests page (page 3 of Tab_1) is shown first and
  // the row is then selected in Grid3.
  bool chooseTest(int row) { return d.choose("WinParam", "Tab_1", 3) && d.choose("WinParam", "Grid3", row); }

  std::string tests, outside;
  std::optional<std::string> chosen;
  std::vector<std::string> chooserCalls;
  edition61::TestFileChooser saved;
};

TEST_F(TestsPage, ListShowsInstalledTestsWithBlockedOnesColouredAndDamagedOnesUntitled) {
  // Three files: a.vrd plain, b.vrd given the hidden attribute, and c.vrd holding bytes that are
  // no test.
  ASSERT_TRUE(writeSampleTest(tests + "a.vrd", "Alpha"));
  ASSERT_TRUE(writeSampleTest(tests + "b.vrd", "Beta"));
  ASSERT_EQ(sys::setHidden(tests + "b.vrd", true).code, 0);
  std::ofstream(tests + "c.vrd") << "damaged";
  runDialog([&] {
    auto* grid = gui::findControl("WinParam", "Grid3");
    ASSERT_EQ(grid->rowCount(), 3);
    // Column 1 shows the hidden attribute as 0 or 1, column 2 the title, column 3 the file name,
    // and column 4 equals today for a file just written.
    EXPECT_EQ(cell(1, 1), "0");
    EXPECT_EQ(cell(1, 2), "Alpha");
    EXPECT_EQ(cell(1, 3), "a.vrd");
    EXPECT_EQ(cell(1, 4), text::formatDate(text::today()));
    EXPECT_EQ(colour(1), QColor(0, 0, 0));
    EXPECT_EQ(cell(2, 1), "1");
    EXPECT_EQ(colour(2), QColor(128, 64, 64));
    // The damaged file still gets a row, with an empty title.
    EXPECT_EQ(cell(3, 2), "");
    EXPECT_EQ(cell(3, 3), "c.vrd");
  });
}

TEST_F(TestsPage, BlockingIsAskedStoredAsTheHiddenAttributeAndSurvivesReopening) {
  ASSERT_TRUE(writeSampleTest(tests + "a.vrd", "Alpha"));
  auto hidden = [&] {
    bool h = false;
    (void)sys::getHidden(tests + "a.vrd", h);  // unknown reads as not hidden
    return h;
  };
  runDialog([&] {
    ASSERT_TRUE(chooseTest(1));
    // The second button refuses, so the attribute stays off; the first button at 241 sets it, and
    // the row turns to 1 and the blocked colour.
    answerMessage(2);  // "Нет"
    ASSERT_TRUE(menu("mnuTestLock"));
    EXPECT_FALSE(hidden());
    answerMessage(1);
    ASSERT_TRUE(menu("mnuTestLock"));
    EXPECT_TRUE(hidden());
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(colour(1), QColor(128, 64, 64));
  });
  // The refused and the accepted question carry the same text, so two equal entries are expected.
  EXPECT_EQ(messages, (std::vector<std::string>(2, "Блокировать тест\r\n\"Alpha\""_s)));
  messages.clear();
  // The second open reads the attribute back from the file, so blocking is not kept only inside
  // the dialog.
  runDialog([&] {
    EXPECT_EQ(cell(1, 1), "1") << "blocked when the dialog opens again";
    ASSERT_TRUE(chooseTest(1));
    answerMessage(1);
    ASSERT_TRUE(menu("mnuTestLock"));
    EXPECT_EQ(cell(1, 1), "0");
    EXPECT_EQ(colour(1), QColor(0, 0, 0));
  });
  // Once the test is blocked, the same menu item asks to unblock instead.
  EXPECT_EQ(messages, std::vector<std::string>{"Разблокировать тест\r\n\"Alpha\""_s});
  EXPECT_FALSE(hidden());
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(TestsPage, AppendCopiesReplacesOnlyAfterYesAndRefusesWhatIsNoTest) {
  ASSERT_TRUE(writeSampleTest(tests + "a.vrd", "Old"));
  ASSERT_TRUE(writeSampleTest(outside + "a.vrd", "New"));
  ASSERT_TRUE(writeSampleTest(outside + "n.vrd", "Fresh"));
  std::ofstream(outside + "bad.vrd") << "not a test";
  runDialog([&] {
    menu("mnuTestAdd");  // nothing chosen: nothing happens
    // A new file name is copied into TESTS, listed as row 2 and selected.
    chosen = outside + "n.vrd";
    ASSERT_TRUE(menu("mnuTestAdd"));
    ASSERT_EQ(gui::findControl("WinParam", "Grid3")->rowCount(), 2);
    EXPECT_EQ(cell(2, 2), "Fresh");
    EXPECT_EQ(read("Grid3"), "2") << "the new item is selected";

    chosen = outside + "a.vrd";
    // Same file name as an installed test: the replace question refused with the second button
    // leaves the content that FILEFROMARH reads starting with "Old:".
    answerMessage(2);
    ASSERT_TRUE(menu("mnuTestAdd"));
    EXPECT_EQ(testfiles::FILEFROMARH(tests + "a.vrd").substr(0, 4), "Old:");
    chosen = outside + "a.vrd";
    answerMessage(1);
    ASSERT_TRUE(menu("mnuTestAdd"));
    EXPECT_EQ(testfiles::FILEFROMARH(tests + "a.vrd").substr(0, 4), "New:");
    ASSERT_EQ(gui::findControl("WinParam", "Grid3")->rowCount(), 3) << "the old item stays listed too";
    EXPECT_EQ(cell(3, 2), "New");

    // A file that is no test and the installed file chosen as its own source each bring one
    // message, answered with the default second button, and add no row.
    chosen = outside + "bad.vrd";
    answerMessage();
    ASSERT_TRUE(menu("mnuTestAdd"));
    chosen = tests + "a.vrd";
    answerMessage();
    ASSERT_TRUE(menu("mnuTestAdd"));
    EXPECT_EQ(gui::findControl("WinParam", "Grid3")->rowCount(), 3);
  });
  // Six calls: the empty one at 268 and five with a path.
  EXPECT_EQ(chooserCalls.size(), 6u);
  // Title and filter joined by the '|' the replacement chooser puts between them.
  EXPECT_EQ(chooserCalls[0], "Добавить тест в |Файлы тестов vrd (*.vrd)"_s);
  EXPECT_EQ(messages, (std::vector<std::string>{"Тест уже есть. Заменить ?"_s, "Тест уже есть. Заменить ?"_s,
                                                std::string(edition61::notATestMessage()),
                                                std::string(edition61::sameFileMessage())}));
  EXPECT_FALSE(fs::exists(tests + "bad.vrd"));
  EXPECT_EQ(testfiles::FILEFROMARH(tests + "a.vrd").substr(0, 4), "New:") << "never copied onto itself";
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(TestsPage, DeleteAsksThenErasesAndAFailedEraseKeepsTheItem) {
  // The title is stored with spaces around it; the question in messages[0] shows it without them.
  ASSERT_TRUE(writeSampleTest(tests + "a.vrd", " Alpha "));
  ASSERT_TRUE(writeSampleTest(tests + "b.vrd", "Beta"));
  runDialog([&] {
    ASSERT_TRUE(chooseTest(1));
    // The second button refuses, so the file stays; the first button at 312 erases it and drops
    // its row.
    answerMessage(2);
    ASSERT_TRUE(menu("mnuTestDel"));
    EXPECT_TRUE(fs::exists(tests + "a.vrd"));
    answerMessage(1);
    ASSERT_TRUE(menu("mnuTestDel"));
    EXPECT_FALSE(fs::exists(tests + "a.vrd"));
    ASSERT_EQ(gui::findControl("WinParam", "Grid3")->rowCount(), 1);
    EXPECT_EQ(cell(1, 2), "Beta");

    // Removed behind the dialog's back: the erase fails and says so.
    fs::remove(tests + "b.vrd");
    ASSERT_TRUE(chooseTest(1));
    // Two answers queued in order: the first confirms the delete, the second closes the failure
    // message.
    answerMessage(1);
    answerMessage();
    ASSERT_TRUE(menu("mnuTestDel"));
    EXPECT_EQ(gui::findControl("WinParam", "Grid3")->rowCount(), 1);
  });
  // Four messages: the refused and the accepted question for Alpha, then the question and the
  // failure for b.vrd.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "Удалить тест\r\n\"Alpha\""_s);
  EXPECT_EQ(messages[3], "Не удалось удалить файл теста"_s);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(TestsPage, InformationWindowShowsTheSummaryAndClosesOnAClickBesideIt) {
  // The extra arguments give the test a scoring string and a description; the window shows the
  // scoring string one part per line after its first colon.
  ASSERT_TRUE(writeSampleTest(tests + "a.vrd", "Alpha", "PROC:90=5:0=2", "<p>Read me</p>"));
  std::ofstream(tests + "z.vrd") << "damaged";
  runDialog([&] {
    ASSERT_TRUE(chooseTest(1));
    std::string shown;
    d.answer("WinDescr", [&](gui::Window& w) {
      shown = w.control("EditDescr")->value();
      // The window is placed 170 pixels right of the dialog's left edge and is 400 wide.
      EXPECT_EQ(w.x(), gui::findWindow("WinParam")->x() + 170);
      EXPECT_EQ(w.width(), 400);
      EXPECT_TRUE(d.press("WinDescr", "lblDescr"));
      EXPECT_EQ(gui::findWindow("WinDescr"), nullptr) << "a click beside the text closes it";
    });
    ASSERT_TRUE(menu("mnuTestInfo"));
    EXPECT_NE(shown.find("Расчет оценки: PROC\r\n90=5\r\n0=2\r\n"_s), std::string::npos) << shown;
    EXPECT_NE(shown.find("Read me"), std::string::npos);

    // The damaged z.vrd is row 2: asking its information shows one message and no information
    // window.
    ASSERT_TRUE(chooseTest(2));
    answerMessage();
    ASSERT_TRUE(menu("mnuTestInfo"));
  });
  EXPECT_EQ(messages, std::vector<std::string>{std::string(edition61::testUnreadableMessage())});
  EXPECT_TRUE(d.faults().empty());
}
