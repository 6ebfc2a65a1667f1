// The shared WRK tables over the real table engine: the settings record,
// the password stored in it, the start-up trim and the program-folder
// layout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/common/password_check.h"
#include "edition61/frame/admin_password.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/work_tables.h"
#include "platform/text/literal.h"

namespace fs = std::filesystem;
using namespace velmora;
using velmora::frame::Settings;
using namespace velmora::edition61;
using namespace velmora::text::literals;

namespace {

// Another station: a second process that opens a table shared (and locks
// it whole when asked) and holds it until the object goes away.
class OtherStation {
 public:
  // Forks a child that opens the file shared and, when lockWhole is set, locks it whole. The child
  // writes 'y' or 'n' on the ready pipe and then blocks until the release pipe gets a byte. If
  // either pipe fails, the constructor returns at once with pid_ -1 and holding() false.
  OtherStation(const std::string& file, bool lockWhole) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dbf::Engine other;
      dbf::Table* t = other.open(file, "HELD", true);
      const char ok = t && (!lockWhole || t->lockTable()) ? 'y' : 'n';
      [[maybe_unused]] auto w = write(ready[1], &ok, 1);
      char c;
      [[maybe_unused]] auto r = read(release_[0], &c, 1);
      // _exit ends the forked copy without running destructors or the test framework's exit
      // handlers, which belong to the parent.
      _exit(0);
    }
    char ok = 0;
    // holding_ is true only when exactly one byte arrives and it is 'y'. A child that failed, or a
    // closed pipe, leaves it false.
    holding_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
    close(ready[0]);
    close(ready[1]);
  }
  // Writes one byte to release the child, then waits for it, so the lock is gone once the object
  // is destroyed.
  ~OtherStation() {
    [[maybe_unused]] auto w = write(release_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    close(release_[0]);
    close(release_[1]);
  }
  bool holding() const { return holding_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
};

class WorkTables : public ::testing::Test {
 protected:
  // Each test gets a fresh folder from mkdtemp, laid out anew, with TPTL open shared as alias
  // SETT.
  void SetUp() override {
    char tmpl[] = "/tmp/vrworkXXXXXX";
    dir = mkdtemp(tmpl);
    const sys::Status laid = layOutProgramFolder(dir);
    ASSERT_TRUE(laid) << laid.text;
    sett = engine.open(dir + "/WRK/TPTL.dbf", "SETT", /*shared=*/true);
    ASSERT_NE(sett, nullptr) << engine.lastError();
  }
  void TearDown() override {
    // All tables are closed before the folder is removed.
    engine.closeAll();
    fs::remove_all(dir);
  }

  std::string dir;
  dbf::Engine engine;
  dbf::Table* sett = nullptr;
  std::vector<std::string> messages;
  // show collects every message shown, so the tests can count them and read their text.
  ShowMessage show = [this](std::string_view m) { messages.emplace_back(m); };
};

}  // namespace

TEST_F(WorkTables, LayoutShipsTheDefaultRecordAndEmptyTables) {
  for (const char* sub : {"TESTS", "DOCUM/STD", "DOCUM/TST", "PROJECT"})
    EXPECT_TRUE(fs::is_directory(dir + "/" + sub)) << sub;
  EXPECT_EQ(sett->visibleCount(), 1u);
  const Settings s = readSettings(*sett);
  const Settings d = defaultSettings();
  EXPECT_EQ(s.SIZE_SCR, d.SIZE_SCR);
  EXPECT_EQ(s.T_REP, d.T_REP);
  // WRK_REG is expected to be 2 in the shipped record, and PW_32 empty, so no password is asked at
  // first.
  EXPECT_EQ(s.WRK_REG, 2);
  EXPECT_EQ(s.PW_32, "");
  EXPECT_EQ(s.PATH_PRG, "") << "blank: the results go into the folder's own WRK wherever it is copied";
  EXPECT_EQ(sett->fields().size(), 19u);
  for (const char* t : {"GRP", "STD", "TSTDAY"}) {
    dbf::Table* table = engine.open(dir + "/WRK/" + t + ".dbf", t);
    ASSERT_NE(table, nullptr) << t;
    EXPECT_EQ(table->visibleCount(), 0u) << t;
  }
  // The first field of STD is 12 wide and that of GRP 4 wide, which pins down the shipped layouts.
  EXPECT_EQ(engine.select("STD")->fields()[0].width, 12);
  EXPECT_EQ(engine.select("GRP")->fields()[0].width, 4);

  // A second run keeps what is there.
  sett->setNumber("T_REP", 42);
  // The change is committed before the second lay-out, so the lay-out sees it on disk and must
  // keep it.
  sett->commit();
  const sys::Status again = layOutProgramFolder(dir);
  ASSERT_TRUE(again) << again.text;
  EXPECT_EQ(readSettings(*sett).T_REP, 42);
}

TEST_F(WorkTables, SettingsRoundTripAndSaveWritesOnlyDialogFields) {
  Settings s;
  s.SIZE_SCR = 5; s.Q_MIX = 3; s.Q_IND = 2; s.Q_SEL = 2; s.T_TIME = false; s.Q_REP = 0;
  s.T_REP = 99; s.Q_AUTO = false; s.Q_HINT = true; s.T_STAT = false; s.T_SECT = true;
  s.P_ISET = true; s.P_SSET = true; s.P_INUM = 12; s.P_SNUM = 7; s.P_READ = true;
  s.PW_32 = "3421780262"; s.WRK_REG = 1; s.PATH_PRG = "//server/share/VR";
  writeSettings(*sett, s);
  Settings back = readSettings(*sett);
  EXPECT_EQ(back.SIZE_SCR, 5); EXPECT_EQ(back.Q_MIX, 3); EXPECT_EQ(back.Q_IND, 2);
  EXPECT_EQ(back.Q_SEL, 2); EXPECT_FALSE(back.T_TIME); EXPECT_EQ(back.Q_REP, 0);
  EXPECT_EQ(back.T_REP, 99); EXPECT_FALSE(back.Q_AUTO); EXPECT_TRUE(back.Q_HINT);
  EXPECT_FALSE(back.T_STAT); EXPECT_TRUE(back.T_SECT); EXPECT_TRUE(back.P_ISET);
  EXPECT_TRUE(back.P_SSET); EXPECT_EQ(back.P_INUM, 12); EXPECT_EQ(back.P_SNUM, 7);
  EXPECT_TRUE(back.P_READ); EXPECT_EQ(back.PW_32, "3421780262"); EXPECT_EQ(back.WRK_REG, 1);
  EXPECT_EQ(back.PATH_PRG, "//server/share/VR");

  Settings dialog = defaultSettings();
  dialog.PATH_PRG = "/elsewhere";
  dialog.SIZE_SCR = 2;
  dialog.PW_32 = "changed";
  dialog.WRK_REG = 9;
  // The dialog changes PATH_PRG, SIZE_SCR, PW_32 and WRK_REG. Only SIZE_SCR and the other dialog
  // fields are written. The password, work mode and path keep the values stored above.
  const SaveResult r = SAVEINI(*sett, dialog);
  EXPECT_TRUE(r.saved);
  // The save takes the table lock and must release it on return.
  EXPECT_FALSE(sett->tableLocked());
  back = readSettings(*sett);
  EXPECT_EQ(back.SIZE_SCR, 2);
  EXPECT_EQ(back.T_REP, dialog.T_REP);
  EXPECT_EQ(back.PW_32, "3421780262");
  EXPECT_EQ(back.WRK_REG, 1);
  EXPECT_EQ(back.PATH_PRG, "//server/share/VR");
}

TEST_F(WorkTables, SaveRefusedWhileAnotherStationHoldsTheLock) {
  auto other = std::make_unique<OtherStation>(dir + "/WRK/TPTL.dbf", true);
  ASSERT_TRUE(other->holding());
  Settings dialog = readSettings(*sett);
  dialog.SIZE_SCR = 4;
  const SaveResult r = SAVEINI(*sett, dialog);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(r.message, "Операция заблокирована. Повторите"_w);
  // The refused save leaves SIZE_SCR at 1, the value the record held from the lay-out.
  EXPECT_EQ(readSettings(*sett).SIZE_SCR, 1);
  // Setting a password is refused for the same reason, so PW_32 stays empty.
  const bool refused = !SETLOGIN(*sett, [] { return std::make_pair(std::string("a"), std::string("a")); }, show);
  EXPECT_TRUE(refused);
  EXPECT_EQ(readSettings(*sett).PW_32, "");
  // Destroying the other station releases its lock, after which the same save succeeds.
  other.reset();
  EXPECT_TRUE(SAVEINI(*sett, dialog).saved);
  EXPECT_EQ(readSettings(*sett).SIZE_SCR, 4);
}

TEST_F(WorkTables, LoginAndSetLogin) {
  int prompts = 0;
  // Builds a prompt that counts how often it is asked and returns v. std::nullopt stands for a
  // cancelled prompt.
  auto typed = [&](std::optional<std::string> v) {
    return [&, v] { ++prompts; return v; };
  };
  // No password: admitted without a prompt.
  EXPECT_EQ(LOGIN(*sett, typed("x"), show), 2);
  EXPECT_EQ(prompts, 0);

  // A stored CRC value keeps working and is never rewritten by a login.
  sett->set("PW_32", "3421780262");
  // The stored value admits " 123456789 " with its spaces. A cancelled prompt is refused silently,
  // and a wrong entry is refused with one message.
  EXPECT_EQ(LOGIN(*sett, typed(" 123456789 "), show), 2);
  EXPECT_EQ(LOGIN(*sett, typed(std::nullopt), show), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(LOGIN(*sett, typed("wrong"), show), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Неверно введен пароль!"_w);
  EXPECT_EQ(sett->getTrim("PW_32"), "3421780262");

  // Setting a password stores a salted hash; the same password twice gives
  // two values, both admitting it.
  messages.clear();
  auto entries = [](std::string a, std::string b) {
    return [a, b] { return std::optional(std::make_pair(a, b)); };
  };
  // The second entry carries spaces yet matches, so both entries are trimmed before they are
  // compared.
  ASSERT_TRUE(SETLOGIN(*sett, entries("пароль", " пароль "), show));
  const std::string first = sett->getTrim("PW_32");
  ASSERT_TRUE(SETLOGIN(*sett, entries("пароль", "пароль"), show));
  const std::string second = sett->getTrim("PW_32");
  // Two settings of the same password store different values, yet checkPassword accepts both.
  EXPECT_NE(first, second);
  EXPECT_TRUE(common::checkPassword(first, "пароль"));
  EXPECT_TRUE(common::checkPassword(second, "пароль"));
  EXPECT_EQ(LOGIN(*sett, typed("пароль"), show), 2);
  EXPECT_TRUE(messages.empty());

  // Entries that differ, or a cancelled prompt, change nothing.
  EXPECT_FALSE(SETLOGIN(*sett, entries("a", "b"), show));
  EXPECT_EQ(messages.back(), "Ошибка подтверждения пароля"_w);
  // A cancelled prompt returns false and leaves the value stored by the second setting.
  EXPECT_FALSE(SETLOGIN(*sett, [] { return std::optional<std::pair<std::string, std::string>>(); }, show));
  EXPECT_EQ(sett->getTrim("PW_32"), second);

  // Both entries empty remove the password.
  ASSERT_TRUE(SETLOGIN(*sett, entries("", "  "), show));
  prompts = 0;
  EXPECT_EQ(LOGIN(*sett, typed("x"), show), 2);
  EXPECT_EQ(prompts, 0);
}

TEST_F(WorkTables, PasswordValueTooWideForTheFieldIsRefused) {
  // A settings table shipped with a narrow password field.
  std::vector<dbf::FieldDef> narrow = settingsFields();
  // PW_32 is narrowed to 20, too narrow for a new password value but wide enough for the old
  // stored one.
  for (auto& f : narrow)
    if (f.name == "PW_32") f.width = 20;
  const std::string file = dir + "/narrow.dbf";
  ASSERT_TRUE(engine.create(file, narrow));
  dbf::Table* t = engine.open(file, "NARROW", true);
  ASSERT_TRUE(t && t->append());
  t->set("PW_32", "3421780262");
  // The new value does not fit, so SETLOGIN refuses with one message and keeps the old value.
  EXPECT_FALSE(SETLOGIN(*t, [] { return std::optional(std::make_pair(std::string("new"), std::string("new"))); }, show));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(t->getTrim("PW_32"), "3421780262");
  // Removing the password still fits.
  EXPECT_TRUE(SETLOGIN(*t, [] { return std::optional(std::make_pair(std::string(), std::string())); }, show));
  EXPECT_EQ(t->getTrim("PW_32"), "");
}

TEST_F(WorkTables, StartUpTrimKeepsOnlyTodaysRows) {
  const std::string work = dir + "/WRK/";
  const text::Date today{2024, 5, 17}, yesterday{2024, 5, 16};
  {
    dbf::Table* t = engine.open(work + "TSTDAY.dbf", "TSTDAY", true);
    ASSERT_NE(t, nullptr);
    const std::pair<const char*, text::Date> rows[] = {
        {"old", yesterday}, {"new", today}, {"blank", {}}, {"new2", today}};
    for (const auto& [name, date] : rows) {
      ASSERT_TRUE(t->append());
      t->set("FIO_", name);
      t->setDate("DATE_", date);
      t->setNumber("TEST_REP", 1);
    }
    t->commit();
    // The rows are committed and the table unlocked before closing, so the other station can open
    // it.
    t->unlock();
  }
  engine.close("TSTDAY");
  {
    // Held open by another station: skipped.
    OtherStation other(work + "TSTDAY.dbf", false);
    ASSERT_TRUE(other.holding());
    // A shared open held by another station is enough to skip the trim.
    EXPECT_FALSE(trimDayAttempts(engine, work, today));
  }

  EXPECT_TRUE(trimDayAttempts(engine, work, today));
  dbf::Table* t = engine.open(work + "TSTDAY.dbf", "TSTDAY", true);
  ASSERT_NE(t, nullptr);
  // recordCount counts deleted records too, so 2 shows the table was packed.
  EXPECT_EQ(t->recordCount(), 2u);  // packed: no deleted rows left
  t->top();
  EXPECT_EQ(t->getTrim("FIO_"), "new");
  t->skip();
  EXPECT_EQ(t->getTrim("FIO_"), "new2");

  // A work folder that does not exist gives false rather than an error.
  EXPECT_FALSE(trimDayAttempts(engine, dir + "/missing/", today));
}

// A lay-out that cannot make a folder says which one, with the system's
// errno, and makes nothing after it.
TEST(ProgramFolderLayout, AFolderThatCannotBeMadeNamesItsCause) {
  struct Case {
    const char* what;
    const char* file;     // made as a plain file before the lay-out, under the folder
    const char* refused;  // the folder named in the message, under the folder
  } cases[] = {
      {"the program folder is a file", "", "/TESTS"},
      {"WRK is a file", "/WRK", "/WRK"},
  };
  for (const Case& c : cases) {
    char tmpl[] = "/tmp/vrlayoutXXXXXX";
    const std::string top = mkdtemp(tmpl);
    const std::string folder = top + "/VR";
    // When file is non-empty, the program folder is made and a plain file put under it. When it is
    // empty, the program folder path itself becomes the plain file.
    if (*c.file) fs::create_directory(folder);
    std::ofstream(folder + c.file) << "in the way";
    const sys::Status laid = layOutProgramFolder(folder);
    // The status must be Failed with errno ENOTDIR, and its text must name the first folder that
    // could not be made together with the system's message for that errno.
    EXPECT_TRUE(laid.is(sys::SysCode::Failed)) << c.what << ": " << laid.code;
    EXPECT_EQ(laid.error, ENOTDIR) << c.what;
    EXPECT_EQ(laid.text, "cannot make folder " + folder + c.refused + ": " + std::strerror(ENOTDIR)) << c.what;
    std::error_code ec;
    // The lay-out stops at the failed folder, so TPTL.dbf is never made.
    EXPECT_FALSE(fs::exists(folder + "/WRK/TPTL.dbf", ec)) << c.what;
    fs::remove_all(top);
  }
}
