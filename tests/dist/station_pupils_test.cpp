// A program folder laid out by root for pupils and authors (`--group
// STATIONS --authors AUTHORS`), as its users meet it. A pupil (a member of
// STATIONS only) takes tests in both editions through the programs' own
// functions, with every row, protocol and attempt recorded, and can change
// nothing that only authors change: the tests, the projects, the settings,
// the roster, the templates and the build logs, neither by the programs nor
// by hand. An author (a member of both) saves the settings with the
// password, builds in both editors, installs and blocks tests, and the pupil
// then takes the author's new test. Runs as root (to lay the folder out and
// to become the users); skipped otherwise.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classic_project.h"
#include "core/common/password_check.h"
#include "core/editor/media_copy.h"
#include "core/results/fixtures.h"
#include "core/results/protocol.h"
#include "core/testing/choice.h"
#include "core/testing/edition.h"
#include "core/testing/loading.h"
#include "core/testing/test_list.h"
#include "edition51/app/classic_state.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/protocols/protocol.h"
#include "edition51/question_editor/project_files.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/test_builder.h"
#include "edition51/testing/testing_texts.h"
#include "edition61/builder/builder.h"
#include "edition61/builder/project_management.h"
#include "edition61/frame/admin_password.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/startup.h"
#include "edition61/frame/table_open.h"
#include "edition61/results/installed_tests.h"
#include "edition61/results/results_tables.h"
#include "edition61/results/roster.h"
#include "edition61/testing/attempts.h"
#include "edition61/testing/testing_tables.h"
#include "example.h"
#include "file_bytes.h"
#include "folder_builds.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "pupils_folder.h"

using namespace velmora;
using namespace velmora::text::literals;
using velmora::testing::classicProject;
using testutil::StationUser;

namespace {

// The users of velmora::testing::PupilsFolder(4251).
constexpr uid_t kFirstUser = 4251;
constexpr gid_t kStations = kFirstUser + 1, kAuthors = kFirstUser + 3;
const StationUser kPupil{kFirstUser, kStations}, kAuthor{kFirstUser + 2, kStations, kAuthors};
const std::string kPassword = "secret";
const std::string kPerson = "Ivanov I.I.";
// A 6.1 project page of one question.
const std::string kSixPage =
    "[HEADER] Six [HEADER][DESCR] About [DESCR][SECTION] 1:Part:1:0:0* [SECTION]"
    "[RESULT] PROC:90=5:50=3 [RESULT][QUE] Capital? [DETAIL]SMoscow:1:1[DETAIL] [QUE]";

// "" when `ok`, else what failed.
std::string check(bool ok, const std::string& what) { return ok ? "" : what + "; "; }
std::string check(const sys::Status& s, const std::string& what) {
  return s.ok() ? "" : what + ": " + s.text + " (errno " + std::to_string(s.error) + "); ";
}
// "" when `s` failed with the message `told`, else what happened.
std::string refusedWith(const sys::Status& s, const std::string& told, const std::string& what) {
  if (s.ok()) return what + " was allowed; ";
  return s.text == told ? "" : what + " told \"" + s.text + "\"; ";
}

std::string text(const fs::path& p) { return sys::Path(p).text(); }

// The bytes and the entry of a file or folder, to tell that nothing changed it.
struct Entry {
  bool there = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  ino_t inode = 0;
  std::string bytes;  // a file's; a folder's names
  bool operator==(const Entry&) const = default;
};
Entry entryOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  Entry e{true, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino, {}};
  if (S_ISDIR(st.st_mode)) {
    std::vector<std::string> names;
    for (const auto& d : fs::directory_iterator(p)) names.push_back(d.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) e.bytes += n + "\n";
  } else {
    e.bytes = testutil::diskFileBytes(p);
  }
  return e;
}

// The visible rows of a table, each as field -> trimmed value.
std::vector<std::map<std::string, std::string>> rowsOf(const fs::path& table) {
  std::vector<std::map<std::string, std::string>> rows;
  dbf::Engine e;
  dbf::Table* t = e.open(text(table), "", true, true);
  if (!t) return rows;
  for (t->top(); !t->eof(); t->skip()) {
    std::map<std::string, std::string> row;
    for (const dbf::FieldDef& f : t->fields()) row[f.name] = t->getTrim(f.name);
    rows.push_back(row);
  }
  return rows;
}


class StationPupils : public ::testing::Test {
 protected:
  std::unique_ptr<velmora::testing::PupilsFolder> pupils;
  fs::path folder;
  std::string example;  // the example test's title and file name (program text)

  void SetUp() override {
    if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out and to become its users";
    ::umask(022);
    pupils = std::make_unique<velmora::testing::PupilsFolder>(kFirstUser);
    ASSERT_TRUE(pupils->ready);
    folder = pupils->folder;
    example = layout::exampleName();
  }

  fs::path wrk() const { return folder / "WRK"; }
  fs::path homeOf(const StationUser& u) const { return pupils->homeOf(u); }
  fs::path exampleTest() const { return folder / "TESTS" / sys::Path::fromText(example + ".vrd"); }
  std::string settingsKey() const { return edition51::readInstallation(text(folder))->settingsKey; }
  std::string as(const StationUser& user, const std::function<std::string()>& work) const {
    return pupils->as(user, work);
  }

  // Both editions' settings record and line set as an administrator sets
  // them, written by the author (who may): results recorded, both
  // protocols written, the password set.
  void authorSetsTheSettings() {
    EXPECT_EQ(as(kAuthor, [&] {
                dbf::Engine e;
                std::string report = check(edition61::openTableAsAllowed(e, text(wrk() / "TPTL.dbf"), "SETT"), "6.1 settings");
                dbf::Table* sett = e.select("SETT");
                if (!sett) return report;
                frame::Settings s = edition61::readSettings(*sett);
                s.P_ISET = s.P_SSET = true;
                s.WRK_REG = 2;
                report += check(edition61::saveSettingsRecord(*sett, s).saved, "6.1 settings saved");
                report += check(edition61::changeStoredPassword(
                                    *sett, [] { return std::optional(std::pair{kPassword, kPassword}); },
                                    [&report](std::string_view m) { report += std::string(m) + "; "; }),
                                "6.1 password");
                const std::string key = settingsKey();
                std::optional<edition51::SettingsLine> line = edition51::readSettingsFile(text(folder / "Velmora.ini"), key);
                if (!line) return report + "5.1 settings do not read";
                line->recordResults = 1;
                line->protocol[0] = line->protocol[1] = 1;
                line->protocol[2] = line->protocol[3] = 1;  // the templates prti1.rtf and prts1.rtf
                line->password = common::makePasswordValue(kPassword).value_or("");
                return report + check(edition51::writeSettingsFile(text(folder / "Velmora.ini"), key, *line), "5.1 settings");
              }),
              "");
  }

  // The author's edition 5.1 project PROJECT/five.rtf.
  std::string authorSavesAClassicProject() const {
    return check(edition51::question_editor::saveProjectFile(text(folder / "PROJECT" / "five.rtf"), classicProject("Five"),
                                                             edition51::builtInTexts()),
                 "5.1 project save");
  }

  struct BuildTold {
    bool built = false;
    std::string message, logFailure;
  };
  // Edition 6.1's build of PROJECT/<name>/ into TESTS/<name>.vrd with its log.
  BuildTold build61(const std::string& name) const {
    const edition61::BuildResult r = velmora::testing::build61In(folder, name);
    return {r.outcome == testfiles::BuildOutcome::Built, r.message, r.logFailure};
  }
  // Edition 5.1's build of PROJECT/<file> into TESTS with its log.
  BuildTold build51(const std::string& file) const {
    const edition51::BuildReport r = velmora::testing::build51In(folder, file);
    return {r.ok(), r.message, r.logFailure};
  }

  // One run of `test` as a pupil takes it in edition 6.1, through the steps
  // the program takes: its start-up, the tables of testing mode, the test
  // list, the start counted, the test loaded into the working folder, the
  // run's row, an answer's row, the run's end and both protocols. What did
  // not go as it should.
  std::string takeTest61(const fs::path& test, const StationUser& pupil = kPupil) const {
    std::string report;
    dbf::Engine e;
    const edition61::StartUpInput in{text(folder / "Velmora"), text(homeOf(pupil) / "VR6"), 1024, 768, "pupil", "PC",
                                     text::today()};
    const edition61::StartUpResult started = edition61::startUpProgram(e, in);
    report += check(started.dayTableTrimmed, "6.1: the day's attempts not trimmed");
    const edition61::ProgramState& st = started.st;
    report += check(edition61::openTestingTables(e, st.workFolder), "6.1: testing tables");
    report += check(edition61::openResultsTables(e, wrk()), "6.1: results tables");
    dbf::Table* sett = e.select("SETT");
    if (!sett || !e.select("TSTDAY") || !e.select("TEST1")) return report;
    report += check(sett->readOnly(), "6.1: the settings record opened for writing");
    velmora::testing::TestingSession s;
    const std::string recordedName = chooseTest(s, st.testsFolder, test);
    if (recordedName.empty()) return report + "6.1: " + test.filename().string() + " not listed";
    const std::string& title = s.testTitles[static_cast<std::size_t>(s.chosenTest - 1)];
    report += check(velmora::testing::countStart(*e.select("TSTDAY"), kPerson, title, 3, "PC", text::today()) ==
                        velmora::testing::StartCount::Counted,
                    "6.1: the start not counted");
    (void)sys::makeFolder(st.tempFolder);
    report += check(velmora::testing::startRun(s, e, st.testsFolder, st.tempFolder, {}, {"<html>", "<body>", "</body></html>"},
                                               velmora::testing::edition61()) == velmora::testing::LoadStatus::Ok,
                    "6.1: the test not loaded");
    results::ResultsSession session{&e};
    const results::TestRun run = runOf(title, recordedName);
    report += check(edition61::APPTEST1(session, run, true), "6.1: no run row");
    report += check(edition61::APPTEST2(session, run.questions[0], true), "6.1: no answer row");
    report += check(edition61::ENDTEST1(session, run, 3, 1, "5", true), "6.1: no run end");
    const results::ProtocolPlace place{folder / "DOCUM", text::today()};
    for (const results::ProtocolResult& r : {results::PROTOCOLSTD(place, run, "1", "5", 3, results::protocolForm61()),
                                             results::PROTOCOLTST(place, run, "2", "5", 3)})
      report += check(r.written, "6.1 protocol: " + r.message);
    return report;
  }

  // The same in edition 5.1: its start-up reading the settings line, the
  // test list, the test loaded, its results tables' rows and both protocols.
  std::string takeTest51(const fs::path& test, const StationUser& pupil = kPupil) const {
    std::string report;
    edition51::ClassicState st;
    const edition51::ClassicStartResult started =
        edition51::startUpClassic(st, {text(folder / "Velmora5"), text(homeOf(pupil) / "VR5"), 1024, 768});
    if (started.status != edition51::ClassicStart::Ready) return "5.1: no start: " + edition51::classicStartMessage(st, started);
    velmora::testing::TestingSession s;
    const std::string recordedName = chooseTest(s, st.testsFolder, test);
    if (recordedName.empty()) return report + "5.1: " + test.filename().string() + " not listed";
    const std::string& title = s.testTitles[static_cast<std::size_t>(s.chosenTest - 1)];
    const edition51::TestingTexts texts(st.texts);
    dbf::Engine e;
    (void)sys::makeFolder(st.tempFolder);
    report += check(velmora::testing::startRun(s, e, st.testsFolder, st.tempFolder, {}, {st.htmlHead, st.htmlBody, st.htmlEnd},
                                               edition51::testingEdition(texts)) == velmora::testing::LoadStatus::Ok,
                    "5.1: the test not loaded");
    const std::string opened = edition51::openClassicResultsTables(e, st.appFolder);
    report += check(opened.empty(), "5.1: " + opened);
    results::ResultsSession session{&e};
    const results::TestRun run = runOf(title, recordedName);
    using edition51::Write;
    report += check(edition51::writeClassicRunRow(session, run, st.settings, st.resultsKey) == Write::Written,
                    "5.1: no run row");
    report += check(edition51::writeClassicAnswerRow(session, run.questions[0], st.resultsKey) == Write::Written,
                    "5.1: no answer row");
    report += check(edition51::writeClassicRunEnd(session, run, 2, 1, "5") == Write::Written, "5.1: no run end");
    const results::ProtocolPlace place{folder / "DOCUM", text::today()};
    const edition51::ProtocolRun in{run, "", false, st.settings, st.texts};
    const std::vector<results::ProtocolResult> written = edition51::protocolsAtEnd(place, in, "5", 3);
    report += check(written.size() == 2, "5.1: not both protocols");
    for (const results::ProtocolResult& r : written) report += check(r.written, "5.1 protocol: " + r.message);
    return report;
  }

  // Chooses `test` in the list of `testsFolder` with all its sections; the
  // name the list gives it (in capitals), "" when it is not listed.
  static std::string chooseTest(velmora::testing::TestingSession& s, const std::string& testsFolder,
                                const fs::path& test) {
    velmora::testing::readTestList(s, testsFolder);
    for (std::size_t i = 0; i < s.testFiles.size(); ++i) {
      if (s.testFiles[i].fileName != text::upper(text(test.filename()))) continue;
      s.chosenTest = static_cast<int>(i) + 1;
      s.sections = velmora::testing::parseSections(s.testSectionTexts[i]);
      velmora::testing::applySectionChoice(s, s.testTitles[i], true);
      return s.testFiles[i].fileName;
    }
    return "";
  }

  // A run of one question by the pupil of the test listed as `title`, `file`.
  static results::TestRun runOf(const std::string& title, const std::string& file) {
    results::TestRun run = sampleRun(1);
    run.person = kPerson;
    run.title = title;
    run.testFile = file;
    return run;
  }

  // What an author does at a station in a day: the settings of both
  // editions and the roster changed, a 6.1 project made with a picture
  // copied in, saved and built, a 5.1 project saved and built, a test
  // installed, blocked and unblocked, and a 6.1 start. What did not go as it
  // should.
  std::string authorsDay(const fs::path& source) const {
    std::string report;
    dbf::Engine e;
    report += check(edition61::openTableAsAllowed(e, text(wrk() / "TPTL.dbf"), "SETT"), "opening TPTL");
    for (const auto& [file, alias] : {std::pair{"GRP.dbf", "GRP"}, {"STD.dbf", "STD"}})
      report += check(edition61::openTableAsAllowed(e, text(wrk() / file), alias), std::string("opening ") + file);
    dbf::Table *sett = e.select("SETT"), *groups = e.select("GRP"), *persons = e.select("STD");
    if (!sett || !groups || !persons) return report;
    report += check(!sett->readOnly(), "the settings record read-only");
    report += check(edition61::checkAdminPassword(*sett, [] { return std::optional(kPassword); },
                                                  [](std::string_view) {}) == 2,
                    "6.1 password refused");
    frame::Settings changed = edition61::readSettings(*sett);
    changed.T_REP = 5;
    report += check(edition61::saveSettingsRecord(*sett, changed).saved, "6.1 settings not saved");
    const std::string key = settingsKey();
    std::optional<edition51::SettingsLine> line = edition51::readSettingsFile(text(folder / "Velmora.ini"), key);
    if (!line) return report + "5.1 settings unread";
    report += check(edition51::settingsPasswordAdmits(line->password, kPassword), "5.1 password refused");
    line->testing[4] = 5;
    report += check(edition51::writeSettingsFile(text(folder / "Velmora.ini"), key, *line), "5.1 settings");
    const edition61::RosterChange group = edition61::addGroup(*groups, "Class 5");
    report += check(group.done, "group not added: " + group.message);
    const edition61::RosterChange person =
        edition61::addPerson(*groups, group.recno, *persons, {std::string("Петров П.П."_w), {}, ""});
    report += check(person.done, "person not added: " + person.message);

    edition61::ProjectList list{folder / "PROJECT", {}, 0};
    edition61::ProjectDialogs dialogs;
    dialogs.newProject = [] { return edition61::NewProjectForm{"Six", "", 1, 1, true, "six"}; };
    dialogs.message = [&report](std::string_view m) { report += "told: " + std::string(m) + "; "; };
    report += check(edition61::makeNewProject(list, dialogs), "6.1 new project");
    report += check(edition61::saveProject({"six", folder / "PROJECT" / "six"}, kSixPage), "6.1 project save");
    // A picture of the author's own copied into each edition's media folder.
    const fs::path picture = homeOf(kAuthor) / "picture.gif";
    const int made = ::open(picture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    report += check(made >= 0 && ::write(made, "GIF89a", 6) == 6, "no picture");
    if (made >= 0) ::close(made);
    for (const char* media : {"six", "five"})
      report += check(editor::copyMediaIntoProject(text(picture), text(folder / "PROJECT" / media),
                                                   [](std::string_view) { return true; })
                          .inserted(),
                      std::string("picture not copied into ") + media);
    const BuildTold built61 = build61("six");
    report += check(built61.built, "6.1 not built: " + built61.message + " " + built61.logFailure);
    report += authorSavesAClassicProject();
    const BuildTold built51 = build51("five.rtf");
    report += check(built51.built, "5.1 not built: " + built51.message + " " + built51.logFailure);

    const std::string installed = text(folder / "TESTS" / "installed.vrd");
    report += check(edition61::installTest(text(source), installed), "install");
    report += check(edition61::setTestBlocked(installed, true), "block");
    report += check(edition61::setTestBlocked(installed, false), "unblock");

    dbf::Engine start;
    edition61::StartUpInput in{text(folder / "Velmora"), text(homeOf(kAuthor) / "VR6"), 1024, 768,
                               "author", "PC", text::today()};
    report += check(edition61::startUpProgram(start, in).dayTableTrimmed, "6.1 start-up trim");
    return report;
  }

  // What the pupil's runs of `test` left, as root finds it: `runs` rows of
  // each edition naming the test, an answer row each, and each edition's
  // list protocol of the test with the pupil in it.
  void expectRecorded(const fs::path& test, std::size_t runs) const {
    const std::string file = text::upper(text(test.filename()));
    std::size_t runs61 = 0, runs51 = 0;
    for (const auto& row : rowsOf(wrk() / "test1.dbf")) runs61 += row.at("TEST_FILE") == file;
    for (const auto& row : rowsOf(folder / "std.dvr")) runs51 += row.at("TEST_FILE") == file;
    EXPECT_EQ(runs61, runs) << file;
    EXPECT_EQ(runs51, runs) << file;
    EXPECT_EQ(rowsOf(wrk() / "test2.dbf").size(), rowsOf(wrk() / "test1.dbf").size());
    EXPECT_EQ(rowsOf(folder / "tst.dvr").size(), rowsOf(folder / "std.dvr").size());
    const std::string base = text::upper(text(test.stem()));
    for (const char* list : {"_2.rtf", "_1.rtf"}) {
      const fs::path protocol = sys::disk::findNoCaseOr(folder / "DOCUM" / "TST", base + list);
      EXPECT_NE(testutil::diskFileBytes(protocol).find(kPerson), std::string::npos) << protocol;
    }
  }

  // The size of the day's attempts table holding `rows` rows and nothing after them.
  static std::uintmax_t dayTableBytes(std::size_t rows) { return 32 + 32 * 5 + 1 + rows * (1 + 50 + 100 + 40 + 8 + 3) + 1; }

  // What the author keeps to himself: every file and folder of the table's
  // authors' rows.
  std::vector<fs::path> authorsOnly() const {
    std::vector<fs::path> out = {folder / "Velmora.ini", folder / "projectlog.txt", folder / "projectlog.html",
                                 wrk(), wrk() / "TPTL.dbf", wrk() / "GRP.dbf", wrk() / "STD.dbf",
                                 folder / "DOCUM", folder / "TESTS", folder / "PROJECT", exampleTest()};
    for (const char* t : {"prti1.rtf", "prts1.rtf", "prts2.rtf"}) out.push_back(folder / "DOCUM" / t);
    const fs::path project = folder / "PROJECT" / sys::Path::fromText(example);
    out.push_back(project);
    for (const auto& d : fs::directory_iterator(project)) out.push_back(d.path());
    return out;
  }
};

// A pupil takes the layout's example test in both editions through the
// programs' own functions: start-up (6.1 trims the day's attempts in place,
// since the pupil may not make a file in WRK), the tables testing opens,
// the test listed and loaded, the start counted, the run's and an answer's
// rows, the end, and both protocols.
TEST_F(StationPupils, APupilTakesTestsInBothEditionsWithEveryRowProtocolAndAttempt) {
  authorSetsTheSettings();
  // A start of an earlier day, which the start-up trims away.
  {
    dbf::Engine e;
    dbf::Table* t = e.open(text(wrk() / "TSTDAY.dbf"), "TSTDAY");
    ASSERT_TRUE(t);
    ASSERT_EQ(velmora::testing::countStart(*t, "Old", "Old test", 5, "PC", text::Date{2001, 1, 1}),
              velmora::testing::StartCount::Counted);
  }
  const fs::path test = exampleTest();
  EXPECT_EQ(as(kPupil, [&] { return takeTest61(test) + takeTest51(test); }), "");
  const auto day = rowsOf(wrk() / "TSTDAY.dbf");
  ASSERT_EQ(day.size(), 1u) << "the earlier day's start is trimmed, today's counted";
  EXPECT_EQ(day[0].at("FIO_"), kPerson);
  EXPECT_EQ(text::trim(day[0].at("TEST_REP")), "1");
  EXPECT_EQ(fs::file_size(wrk() / "TSTDAY.dbf"), dayTableBytes(1)) << "cut to its one row in place";
  expectRecorded(test, 1);
}

// A pupil gives the shared tables second names of his own in his private
// home (he may: they are his group's to write). Where the system lets a
// user link only what he may write (the default), that gains him nothing,
// so it stops no one: another pupil starts and ends a test in both editions
// and every row is written into the very files both names lead to.
TEST_F(StationPupils, APupilsSecondNamesOfTheTablesStopNoOne) {
  if (!sys::hardLinksProtected()) GTEST_SKIP() << "this system lets anyone link anything: such a file is refused";
  authorSetsTheSettings();
  const StationUser other{kFirstUser + 5, kStations};
  const fs::path home = homeOf(other);
  fs::create_directories(home / "Desktop");
  ASSERT_EQ(::chown(home.c_str(), other.uid, other.uid), 0);
  ASSERT_EQ(::chown((home / "Desktop").c_str(), other.uid, other.uid), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
  const std::vector<fs::path> tables = {wrk() / "TSTDAY.dbf", wrk() / "test1.dbf", folder / "std.dvr"};
  EXPECT_EQ(as(kPupil, [&] {
              std::string report;
              for (std::size_t i = 0; i < tables.size(); ++i) {
                const fs::path second = homeOf(kPupil) / (".t" + std::to_string(i));
                report += check(::link(tables[i].c_str(), second.c_str()) == 0, "no second name of " + tables[i].string());
              }
              return report;
            }),
            "");
  const fs::path test = exampleTest();
  EXPECT_EQ(as(other, [&] { return takeTest61(test, other) + takeTest51(test, other); }), "");
  expectRecorded(test, 1);
  EXPECT_EQ(rowsOf(wrk() / "TSTDAY.dbf").size(), 1u);
  for (std::size_t i = 0; i < tables.size(); ++i) {
    struct stat named {}, second {};
    ASSERT_EQ(::stat(tables[i].c_str(), &named), 0);
    ASSERT_EQ(::stat((homeOf(kPupil) / (".t" + std::to_string(i))).c_str(), &second), 0);
    EXPECT_EQ(named.st_ino, second.st_ino) << tables[i] << ": written in place, both names lead to the rows";
    EXPECT_EQ(named.st_nlink, 2u) << tables[i];
  }
}

// Everything only authors change, as each of its files and folders is
// written, replaced, renamed, removed, marked or added to by a pupil's own
// hand and by the programs: every try is refused, the programs tell it in
// their words, and root finds every entry as it was.
TEST_F(StationPupils, APupilCanChangeNothingOnlyAuthorsChange) {
  authorSetsTheSettings();
  EXPECT_EQ(as(kAuthor, [&] { return authorSavesAClassicProject(); }), "");
  std::map<fs::path, Entry> before;
  for (const fs::path& p : authorsOnly()) before[p] = entryOf(p);
  const fs::path source = pupils->station.root / "source.vrd";
  fs::copy_file(exampleTest(), source);
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);

  // By hand: one pupil's file to put in place of each.
  EXPECT_EQ(as(kPupil, [&] {
              std::string report;
              const fs::path mine = folder / "DOCUM" / "STD" / "mine";
              if (!sys::disk::writeWholeFile(mine.string(), "the pupil's")) return std::string("no file of my own");
              const auto refused = [&report](bool done, const fs::path& p, const char* what) {
                if (done) report += std::string(what) + " " + p.string() + " was allowed; ";
              };
              for (const fs::path& p : authorsOnly()) {
                const bool isFolder = fs::is_directory(p);
                if (!isFolder) {
                  const int fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW);
                  refused(fd >= 0, p, "writing");
                  if (fd >= 0) ::close(fd);
                  refused(::rename(mine.c_str(), p.c_str()) == 0, p, "replacing by a rename");
                  refused(::unlink(p.c_str()) == 0, p, "removing");
                  bool hidden = false;
                  refused(sys::setHidden(p.string(), true).ok() && sys::getHidden(p.string(), hidden).ok() && hidden, p,
                          "marking blocked");
                } else {
                  const fs::path added = p / "added";
                  const int fd = ::open(added.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                  refused(fd >= 0, p, "making a file in");
                  if (fd >= 0) ::close(fd);
                  refused(::mkdir(added.c_str(), 0755) == 0, p, "making a folder in");
                  refused(::symlink("/tmp", added.c_str()) == 0, p, "linking in");
                  refused(::rmdir(p.c_str()) == 0, p, "removing");
                }
                refused(::rename(p.c_str(), (p.string() + ".old").c_str()) == 0, p, "renaming");
                refused(::chmod(p.c_str(), 0777) == 0, p, "changing the mode of");
              }
              return report;
            }),
            "");

  // By the programs, each telling the refusal in its words.
  const std::string refusedWrite = "\r\n"_s + "Нет доступа к файлу"_s;
  EXPECT_EQ(as(kPupil, [&] {
              std::string report;
              dbf::Engine e;
              for (const auto& [file, alias] : {std::pair{"TPTL.dbf", "SETT"}, {"GRP.dbf", "GRP"}, {"STD.dbf", "STD"}})
                report += check(edition61::openTableAsAllowed(e, text(wrk() / file), alias), std::string("opening ") + file);
              dbf::Table *sett = e.select("SETT"), *groups = e.select("GRP"), *persons = e.select("STD");
              if (!sett || !groups || !persons) return report;
              const auto told = [&](const std::string& said, const fs::path& table, const std::string& what) {
                const std::string expected = "Ошибка записи файла "_s + text(table) + refusedWrite;
                return said == expected ? "" : what + " told \"" + said + "\"; ";
              };
              frame::Settings changed = edition61::readSettings(*sett);
              changed.T_REP = 99;
              const edition61::SaveResult saved = edition61::saveSettingsRecord(*sett, changed);
              report += saved.saved ? "6.1 settings saved; " : told(saved.message, wrk() / "TPTL.dbf", "6.1 settings");
              std::string said;
              report += check(!edition61::changeStoredPassword(
                                  *sett, [] { return std::optional(std::pair{std::string("x"), std::string("x")}); },
                                  [&said](std::string_view m) { said = m; }),
                              "6.1 password changed");
              report += told(said, wrk() / "TPTL.dbf", "6.1 password");
              const edition61::RosterChange group = edition61::addGroup(*groups, "Mine");
              report += group.done ? "group added; " : told(group.message, wrk() / "GRP.dbf", "6.1 group");
              groups->top();
              const edition61::RosterChange person = edition61::addPerson(*groups, groups->recno(), *persons, {"Me", {}, ""});
              report += person.done ? "person added; " : told(person.message, wrk() / "STD.dbf", "6.1 person");

              const std::string installed = text(folder / "TESTS" / "mine.vrd");
              report += refusedWith(edition61::installTest(text(source), installed),
                                    "Не удалось скопировать тест в папку тестов"_s, "6.1 install");
              report += refusedWith(edition61::setTestBlocked(text(exampleTest()), true),
                                    "Не удалось изменить признак блокировки теста"_s, "6.1 block");
              report += refusedWith(edition61::eraseTest(text(exampleTest())), "Не удалось удалить файл теста"_s,
                                    "6.1 delete");
              const edition61::ProjectRow row{example, folder / "PROJECT" / sys::Path::fromText(example)};
              report += refusedWith(edition61::saveProject(row, "[HEADER] Mine [HEADER]"),
                                    "Ошибка записи файла "_s + text(row.folder / sys::Path::fromText(example + ".bht")),
                                    "6.1 project save");
              edition61::ProjectList list{folder / "PROJECT", {}, 0};
              edition61::ProjectDialogs dialogs;
              dialogs.newProject = [] { return edition61::NewProjectForm{"Mine", "", 1, 1, true, "mine"}; };
              std::string newSaid;
              dialogs.message = [&newSaid](std::string_view m) { newSaid = m; };
              report += check(!edition61::makeNewProject(list, dialogs), "6.1 new project made");
              report += check(newSaid == "Ошибка создания папки "_s + text(folder / "PROJECT" / "mine") + "/",
                              "6.1 new project told \"" + newSaid + "\"");
              const BuildTold built61 = build61(example);
              report += check(!built61.built, "6.1 test built");
              report += check(built61.logFailure == "Ошибка записи файла "_s + text(folder / "projectlog.txt"),
                              "6.1 build log told \"" + built61.logFailure + "\"");

              const std::string key = settingsKey();
              std::optional<edition51::SettingsLine> line = edition51::readSettingsFile(text(folder / "Velmora.ini"), key);
              report += check(line.has_value(), "5.1 settings unread");
              if (line) report += check(!edition51::writeSettingsFile(text(folder / "Velmora.ini"), key, *line).ok(),
                                        "5.1 settings saved");
              // "Velmora5 i": the default line is refused, and the start goes on with the line there.
              edition51::ClassicState st;
              edition51::ClassicStartInput in{text(folder / "Velmora5"), text(homeOf(kPupil) / "VR5"), 1024, 768};
              in.argument = "i";
              const edition51::ClassicStartResult started = edition51::startUpClassic(st, in);
              report += check(started.defaultsFailed && started.status == edition51::ClassicStart::Ready,
                              "5.1 start with i: not refused, or no start");
              report += check(line && st.settings.password == line->password, "5.1 start with i: the line changed");
              const sys::Status project51 = edition51::question_editor::saveProjectFile(
                  text(folder / "PROJECT" / "five.rtf"), classicProject("Mine"), edition51::builtInTexts());
              report += check(!project51.ok() && project51.text.ends_with("\r\n"_s + "Нет права записи в папку"_s),
                              "5.1 project save told \"" + project51.text + "\"");
              const BuildTold built51 = build51("five.rtf");
              report += check(!built51.built, "5.1 test built");
              report += check(built51.logFailure == "Ошибка записи файла "_s + text(folder / "projectlog.html"),
                              "5.1 build log told \"" + built51.logFailure + "\"");
              return report;
            }),
            "");
  for (const auto& [p, was] : before) EXPECT_TRUE(entryOf(p) == was) << p << " changed";
}

// An author does all a station's user does: saves both editions' settings
// with the password, keeps the roster, builds a test in each editor,
// installs one and blocks and unblocks it, and starts 6.1 (whose trim
// rewrites the day's attempts); root saves the settings line too. The rights
// stay as laid out, and the pupil then takes the author's new tests.
TEST_F(StationPupils, AnAuthorDoesAllAStationUserDoesAndThePupilTakesHisNewTests) {
  authorSetsTheSettings();
  const fs::path source = pupils->station.root / "source.vrd";
  fs::copy_file(exampleTest(), source);
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
  EXPECT_EQ(as(kAuthor, [&] { return authorsDay(source); }), "");
  // Root, an administrator, saves the settings line as well.
  const std::string key = settingsKey();
  ASSERT_TRUE(edition51::writeSettingsFile(text(folder / "Velmora.ini"), key,
                                           *edition51::readSettingsFile(text(folder / "Velmora.ini"), key)));
  for (const auto& [entry, group] : {std::pair{folder / "Velmora.ini", kAuthors}, {wrk() / "TPTL.dbf", kAuthors},
                                     {wrk() / "TSTDAY.dbf", kStations}, {folder / "TESTS" / "six.vrd", kAuthors},
                                     {folder / "TESTS" / "five.vrd", kAuthors}, {folder / "projectlog.txt", kAuthors}}) {
    const Entry e = entryOf(entry);
    EXPECT_TRUE(e.there) << entry;
    EXPECT_EQ(e.group, group) << entry;
    EXPECT_EQ(e.mode & 0664, 0664u) << entry;
  }
  EXPECT_EQ(as(kPupil, [&] {
              std::string report;
              for (const char* test : {"six.vrd", "five.vrd"})
                report += takeTest61(folder / "TESTS" / test) + takeTest51(folder / "TESTS" / test);
              const int fd = ::open((folder / "Velmora.ini").c_str(), O_WRONLY);
              report += check(fd < 0, "the settings line writable after root's save");
              if (fd >= 0) ::close(fd);
              return report;
            }),
            "");
  expectRecorded(folder / "TESTS" / "six.vrd", 1);
  expectRecorded(folder / "TESTS" / "five.vrd", 1);
}

// An author and a pupil whose file mask is 000: the author's day (settings,
// projects, media, builds with their logs, an installed test) and the
// pupil's tests in both editions (rows, attempts, protocols) leave no entry
// below the folder that others may write.
TEST_F(StationPupils, WithAMaskOf000NothingTheProgramsMakeIsWritableByOthers) {
  authorSetsTheSettings();
  const fs::path source = pupils->station.root / "source.vrd";
  fs::copy_file(exampleTest(), source);
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
  EXPECT_EQ(as(kAuthor, [&] {
              ::umask(0);
              return authorsDay(source);
            }),
            "");
  EXPECT_EQ(as(kPupil, [&] {
              ::umask(0);
              std::string report;
              for (const char* test : {"six.vrd", "five.vrd"})
                report += takeTest61(folder / "TESTS" / test) + takeTest51(folder / "TESTS" / test);
              return report;
            }),
            "");
  expectRecorded(folder / "TESTS" / "six.vrd", 1);
  std::vector<std::string> writable;
  for (auto at = fs::recursive_directory_iterator(folder); at != fs::recursive_directory_iterator(); ++at) {
    struct stat st {};
    if (::lstat(at->path().c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH) != 0)
      writable.push_back(at->path().string());
  }
  EXPECT_TRUE(writable.empty()) << ::testing::PrintToString(writable);
  EXPECT_TRUE(fs::exists(folder / "PROJECT" / "six" / "picture.gif"));
  EXPECT_TRUE(fs::exists(folder / "PROJECT" / "five" / "picture.gif"));
}

}  // namespace
