// The settings dialog offscreen: the first page and SAVEINI, the desktop
// launchers, and the password on its way in and when it is changed.
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <fstream>
#include <sstream>

#include "core/common/password_check.h"
#include "edition61/frame/ui/desktop_links.h"
#include "edition61/frame/ui/settings_dialog.h"
#include "edition61/results/other_station.h"
#include "settings_fixture.h"

using namespace velmora;
using namespace velmora::text::literals;

namespace {

// Reads the whole file as bytes; a file that is missing gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(SettingsDialog, ShowsTheRecordAndSavesWhatTheControlsHold) {
  {
    dbf::Engine e;
    // The record is written before the dialog opens, so the controls have to show these values.
    dbf::Table* t = e.open(wrk("TPTL"), "SETT", true);
    frame::Settings s = edition61::readSettings(*t);
    s.SIZE_SCR = 3;
    s.Q_MIX = 2;
    s.T_REP = 7;
    s.Q_HINT = true;
    s.P_SNUM = 42;
    s.WRK_REG = 5;
    edition61::writeSettings(*t, s);
    t->commit();
  }
  runDialog([&] {
    // read() gives each control's value as text; a ticked checkbox reads "1".
    EXPECT_EQ(read("cboScr"), "3");
    EXPECT_EQ(read("rgMix"), "2");
    EXPECT_EQ(read("SpRepT"), "7");
    EXPECT_EQ(read("chkHint"), "1");
    EXPECT_EQ(read("SpPrtS"), "42");
    EXPECT_TRUE(d.choose("WinParam", "cboScr", 5));
    EXPECT_TRUE(d.choose("WinParam", "rgInd", 1));
    EXPECT_TRUE(d.choose("WinParam", "rgSel", 2));
    EXPECT_TRUE(d.press("WinParam", "chkHint"));
    EXPECT_TRUE(d.press("WinParam", "chkPrtR"));
    EXPECT_TRUE(replace("WinParam", "SpRepQ", "0"));
    EXPECT_TRUE(replace("WinParam", "SpPrtI", "12"));
    // record() rereads the table from disk, so Q_IND still holds its stored 3 until ButSave is
    // pressed.
    EXPECT_EQ(record().Q_IND, 3) << "nothing is written before Save";
    EXPECT_TRUE(d.press("WinParam", "ButSave"));
    EXPECT_EQ(d.windows(), std::vector<std::string>{"WinParam"}) << "the dialog stays open, no message";
  });
  frame::Settings s = record();
  EXPECT_EQ(s.SIZE_SCR, 5);
  EXPECT_EQ(s.Q_MIX, 2);
  EXPECT_EQ(s.Q_IND, 1);
  EXPECT_EQ(s.Q_SEL, 2);
  EXPECT_FALSE(s.Q_HINT);
  EXPECT_TRUE(s.P_READ);
  EXPECT_EQ(s.Q_REP, 0);
  EXPECT_EQ(s.P_INUM, 12);
  EXPECT_EQ(s.T_REP, 7);
  EXPECT_EQ(s.WRK_REG, 5) << "fields the dialog does not edit stay";
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(SettingsDialog, SaveRefusedByAnotherStationsLockChangesNothingAndCanBeRepeated) {
  const std::string testingLink = desktop + "/Velmora-KD (Тест).desktop";
  runDialog([&] {
    EXPECT_TRUE(d.choose("WinParam", "rgMix", 3));
    EXPECT_TRUE(d.press("WinParam", "chkLnk2"));
    {
      // With TPTL held, Save is refused with a message; Q_MIX stays 1 and the ticked launcher is
      // not created.
      OtherStation other(wrk("TPTL"));
      ASSERT_TRUE(other.holding());
      answerMessage();
      EXPECT_TRUE(d.press("WinParam", "ButSave"));
    }
    EXPECT_EQ(record().Q_MIX, 1);
    EXPECT_FALSE(fs::exists(testingLink)) << "the launchers wait for a saved record";
    // The lock has been freed, and the controls still hold their values, so pressing Save again
    // writes them without the choices being made again.
    EXPECT_TRUE(d.press("WinParam", "ButSave"));
  });
  EXPECT_EQ(messages, std::vector<std::string>{"Операция заблокирована. Повторите"_s});
  EXPECT_EQ(record().Q_MIX, 3);
  EXPECT_TRUE(fs::exists(testingLink));
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(SettingsDialog, LaunchersFollowTheirBoxesAndExistingOnesAreNotRewritten) {
  const std::string whole = desktop + "/Velmora-KD.desktop";
  const std::string testing = desktop + "/Velmora-KD (Тест).desktop";
  const std::string editor = desktop + "/Velmora-KD (Редактор).desktop";
  // A launcher file already exists with text of its own; the dialog ticks chkLnk3 for it, and the
  // save must leave the file as it is.
  std::ofstream(editor) << "kept as it is";
  runDialog([&] {
    EXPECT_EQ(read("chkLnk1"), "0");
    EXPECT_EQ(read("chkLnk3"), "1") << "ticked when its file exists";
    EXPECT_TRUE(d.press("WinParam", "chkLnk2"));
    EXPECT_TRUE(d.press("WinParam", "ButSave"));
    EXPECT_TRUE(fs::exists(testing));
    EXPECT_FALSE(fs::exists(whole));
    EXPECT_EQ(fileText(editor), "kept as it is");

    // The testing and editor boxes are unticked and the whole-program one ticked, so the save
    // removes the two unticked launchers' files and writes the new one.
    EXPECT_TRUE(d.press("WinParam", "chkLnk2"));
    EXPECT_TRUE(d.press("WinParam", "chkLnk3"));
    EXPECT_TRUE(d.press("WinParam", "chkLnk1"));
    EXPECT_TRUE(d.press("WinParam", "ButSave"));
  });
  EXPECT_FALSE(fs::exists(testing));
  EXPECT_FALSE(fs::exists(editor));
  const std::string entry = fileText(whole);
  // The program path is quoted in Exec; Path and Icon are written without quotes.
  EXPECT_NE(entry.find("Exec=\"" + dir + "/Velmora\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=" + dir + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Comment=Версия 6.1\n"), std::string::npos) << entry;
  // The icon is the picture the program folder ships, not the program.
  EXPECT_NE(entry.find("Icon=" + dir + "/Velmora.png\n"), std::string::npos) << entry;
}

TEST_F(SettingsDialog, TestingLauncherStartsTheProgramWithT) {
  // The three boxes stand for the whole program, testing and the editor, in the order the launcher
  // names show; only testing is ticked here.
  std::array<bool, 3> ticked{false, true, false};
  // An empty vector means no launcher failed.
  EXPECT_TRUE(edition61::CREATESHORTCUTS(st, ticked, desktop).empty());
  const std::string entry = fileText(desktop + "/Velmora-KD (Тест).desktop");
  EXPECT_NE(entry.find("Exec=\"" + dir + "/Velmora\" \"t\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Name=Velmora-KD (Тест)\n"), std::string::npos) << entry;
  // A desktop folder that cannot be written is reported per launcher.
  ticked = {true, false, true};
  // A plain file passed as the desktop folder makes each write inside it fail, and the failed
  // launchers come back by name in the order of their boxes.
  std::ofstream(dir + "/plainfile") << "x";
  EXPECT_EQ(edition61::CREATESHORTCUTS(st, ticked, dir + "/plainfile"),
            (std::vector<std::string>{"Velmora-KD", "Velmora-KD (Редактор)"_s}));
}

TEST_F(SettingsDialog, NoPasswordOpensWithoutAPrompt) {
  bool opened = false;
  // With no password stored, the callback runs straight away without a prompt.
  runDialog([&] { opened = true; });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(d.faults().empty()) << "no prompt was run";
  EXPECT_EQ(engine.openTables().size(), 0u) << "every table is closed afterwards";
}

TEST_F(SettingsDialog, PasswordPromptAdmitsRefusesAndCancels) {
  struct Case {
    std::string stored;
    std::string typed;  // "" with cancel
    bool cancel;
    bool opens;
    std::vector<std::string> messages;
  };
  const std::string hash = *common::makePasswordValue("secret");
  const std::vector<Case> cases = {
      {hash, "secret", false, true, {}},
      {hash, "  secret ", false, true, {}},
      {hash, "Secret", false, false, {"Неверно введен пароль!"_s}},
      {hash, "", true, false, {}},
      {common::passwordCrcText("old"), " old ", false, true, {}},  // the older numeric form
      {common::passwordCrcText("old"), "new", false, false, {"Неверно введен пароль!"_s}},
  };
  for (const Case& c : cases) {
    setPassword(c.stored);
    messages.clear();
    answerForm({c.typed}, c.cancel);
    // Only a wrong password shows a message to answer; a cancelled prompt shows none.
    if (!c.cancel && !c.opens) answerMessage();
    bool opened = false;
    // When the dialog should open, a reply for WinParam records that it was shown.
    if (c.opens) d.answer("WinParam", [&](gui::Window&) { opened = true; }, 0);
    edition61::openSettings(st, engine, desktop);
    EXPECT_EQ(opened, c.opens) << c.typed;
    EXPECT_EQ(messages, c.messages) << c.typed;
    // Every queued reply was used, so no form or message was left unshown and none extra was
    // shown.
    EXPECT_EQ(d.pendingAnswers(), 0u) << c.typed;
    EXPECT_EQ(engine.openTables().size(), 0u);
  }
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(SettingsDialog, ChangingThePasswordStoresAFreshHashOrRefuses) {
  runDialog([&] {
    // The two entries differ, so the change is refused with a message and PW_32 stays empty.
    answerForm({"one", "two"});
    answerMessage();
    EXPECT_TRUE(d.press("WinParam", "ButPwl"));
    EXPECT_EQ(record().PW_32, "");

    // " pass " and "pass" are accepted together, so both entries are trimmed before they are
    // compared and hashed.
    answerForm({" pass ", "pass"});
    EXPECT_TRUE(d.press("WinParam", "ButPwl"));
    const std::string first = record().PW_32;
    EXPECT_FALSE(common::isNumericPasswordForm(first));
    EXPECT_TRUE(common::checkPassword(first, "pass"));

    answerForm({"pass", "pass"});
    EXPECT_TRUE(d.press("WinParam", "ButPwl"));
    // Hashing the same password again gives a different stored value.
    EXPECT_NE(record().PW_32, first) << "a fresh salt each time";

    {
      // With TPTL held, the change is refused and the stored hash still checks against "pass".
      OtherStation other(wrk("TPTL"));
      answerForm({"x", "x"});
      answerMessage();
      EXPECT_TRUE(d.press("WinParam", "ButPwl"));
    }
    EXPECT_TRUE(common::checkPassword(record().PW_32, "pass"));

    // Two empty entries remove the password, and the next runDialog opens without a prompt.
    answerForm({"", ""});
    EXPECT_TRUE(d.press("WinParam", "ButPwl"));
  });
  EXPECT_EQ(messages, (std::vector<std::string>{"Ошибка подтверждения пароля"_s,
                                                "Операция заблокирована. Повторите"_s}));
  EXPECT_EQ(record().PW_32, "") << "empty entries remove the password";
  bool opened = false;
  runDialog([&] { opened = true; });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(d.faults().empty());
}

TEST_F(SettingsDialog, PasswordThatTheTableCannotHoldIsRefusedWithAMessage) {
  std::vector<dbf::FieldDef> fields = edition61::settingsFields();
  for (dbf::FieldDef& f : fields)
    if (f.name == "PW_32") f.width = 20;  // an older table: room for the numeric form only
  {
    dbf::Engine e;
    // TPTL is recreated with the narrower PW_32 and one record of default settings.
    ASSERT_TRUE(e.create(wrk("TPTL"), fields, /*replace=*/true));  // over the one the fixture made
    dbf::Table* t = e.open(wrk("TPTL"), "SETT", true);
    ASSERT_TRUE(t && t->append());
    edition61::writeSettings(*t, edition61::defaultSettings());
    t->commit();
  }
  runDialog([&] {
    answerForm({"pass", "pass"});
    answerMessage();
    EXPECT_TRUE(d.press("WinParam", "ButPwl"));
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Пароль не сохранен"_w), std::string::npos);
  // The hash does not fit in 20 characters, so the change is refused with a message instead of a
  // shortened value being stored.
  EXPECT_EQ(record().PW_32, "") << "nothing cut short is stored";
}

TEST_F(SettingsDialog, EachPageTabShowsItsPicture) {
  runDialog([&] {
    // The tabs control wraps a QTabWidget with three pages, one picture each.
    auto* tabs = qobject_cast<QTabWidget*>(gui::findControl("WinParam", edition61::kParamTabs)->widget());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    const char* pictures[] = {":/pictures/TOOLS.png", ":/pictures/PEOPLE.png", ":/pictures/LIST.png"};
    for (int i = 0; i < 3; ++i) {
      // Both images are converted to ARGB32, so they are compared pixel by pixel and not by their
      // stored format.
      const QImage want = QImage(pictures[i]).convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(want.isNull()) << pictures[i];
      EXPECT_EQ(tabs->tabIcon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), want)
          << pictures[i];
    }
  });
}

// The window-size list shows each of its choices whole, in the box and in
// its list, and stays inside its frame.
TEST_F(SettingsDialog, WindowSizeListShowsEveryChoiceWhole) {
  runDialog([&] {
    auto* box = qobject_cast<QComboBox*>(gui::findControl("WinParam", "cboScr")->widget());
    ASSERT_NE(box, nullptr);
    const QWidget* frame = gui::findControl("WinParam", "frmMore")->widget();
    // The combo box ends at least 4 pixels inside the right edge of its frame.
    EXPECT_LE(box->geometry().right(), frame->geometry().right() - 4);
    const QWidget* label = gui::findControl("WinParam", "lblScr")->widget();
    EXPECT_FALSE(label->geometry().intersects(box->geometry()));
    for (int i = 0; i < box->count(); ++i) {
      box->setCurrentIndex(i);
      QStyleOptionComboBox opt;
      opt.initFrom(box);
      opt.editable = box->isEditable();
      opt.currentText = box->currentText();
      // The edit-field rectangle from the style is the area the current text is drawn in, and each
      // item's width must fit within it.
      const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field.width())
          << box->itemText(i).toStdString();
    }
    box->showPopup();
    // The open list is at least as wide as its widest item.
    EXPECT_GE(box->view()->width(), box->view()->sizeHintForColumn(0));
    box->hidePopup();
    // And the label before it whole.
    const auto* l = qobject_cast<const QLabel*>(label);
    ASSERT_NE(l, nullptr);
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
  });
}

// A table of the dialog that cannot be opened is told by its file and why,
// in the program's words; the dialog does not open.
TEST_F(SettingsDialog, ATableThatCannotBeOpenedIsToldNamingItAndWhy) {
  // Each table file in turn is overwritten with text that is no table, then restored once its
  // check is done.
  for (const char* table : {"TPTL", "GRP", "STD"}) {
    SCOPED_TRACE(table);
    const std::string file = wrk(table);
    std::string kept;
    {
      std::ifstream in(file, std::ios::binary);
      // The original bytes are kept so the next case starts from a folder where only one table is
      // broken.
      kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "no table";
    messages.clear();
    answerMessage();
    velmora::edition61::openSettings(st, engine, desktop);
    EXPECT_FALSE(velmora::gui::findWindow("WinParam"));
    // The message gives the file path, then a CRLF, then the reason.
    EXPECT_EQ(messages, std::vector<std::string>{"Таблица не открыта: "_s + file +
                                                 "\r\n" + "Файл поврежден"_s});
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
  }
  // Every queued answerMessage was used: one message box was shown for each broken table.
  EXPECT_EQ(d.pendingAnswers(), 0u);
  EXPECT_TRUE(d.faults().empty());
}
