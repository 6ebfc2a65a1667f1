// The start of a 2,000-question test holding 100 pictures as a person makes
// it: "Старт тест" pressed in the testing window with a name and the test
// chosen. The press runs what the window runs: the start-of-day count, the
// test copied to the working folder, both entries unescaped and
// decompressed, the pictures written, the question table filled, the order
// drawn, the run's results row, the list numbered, the description page
// written and loaded into the window's page view, the window's controls
// updated. The floor does the unavoidable part of that in the same process,
// interleaved: the same file copied into a working folder, libbz2
// decompressing the same two entries, the same pictures written into fresh
// files, one row's bytes written into a table file under its lock and
// flushed, and the same description page written to a file and loaded into
// a bare web view. Edition 6.1's window first, then edition 5.1's on a test
// made by edition 5.1. Between rounds the run is stopped and the window
// closed, outside the timed part.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bare_bz.h"
#include "bare_files.h"
#include "bare_view.h"
#include "bench_form.h"
#include "core/frame/byte_escape.h"
#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"
#include "core/testing/session.h"
#include "edition51/app/classic_state.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/testing/tester_run.h"
#include "edition51/testing/tester_window.h"
#include "edition51/ui/launcher.h"
#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/work_tables.h"
#include "edition61/results/results_tables.h"
#include "edition61/testing/ui/testing_window.h"
#include "gui_timing.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/test_driver.h"
#include "platform/web/browser.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int kQuestions = 2000;
constexpr int kPictures = 100;
constexpr int kRounds = 9;
// Each start is a person's first of the day: a name of its own each round.
std::string nextPerson() {
  static int people = 0;
  return "Person " + std::to_string(++people);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The floor's row: a record's bytes appended to a table file under a lock
// on its header and flushed, as a shared table's append is.
bool bareRow(const std::string& table) {
  const int fd = ::open(table.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct flock fl {};
  fl.l_whence = SEEK_SET;
  fl.l_len = 1;
  fl.l_type = F_WRLCK;
  bool good = ::fcntl(fd, F_OFD_SETLKW, &fl) == 0;
  const std::string record(400, ' ');
  const off_t end = ::lseek(fd, 0, SEEK_END);
  good = ::pwrite(fd, record.data(), record.size(), end) == static_cast<ssize_t>(record.size()) && good;
  good = ::fdatasync(fd) == 0 && good;
  fl.l_type = F_UNLCK;
  ::fcntl(fd, F_OFD_SETLK, &fl);
  return ::close(fd) == 0 && good;
}

// What the floor works on: the test's packed entries, its pictures and the
// description page the start shows.
struct FloorInput {
  std::string file, testd, testc;
  std::size_t questionsSize = 0, contentSize = 0;
  std::vector<std::pair<std::string, std::string>> pictures;
  std::string page;
};

FloorInput floorInput(const std::string& file, const testfiles::WorkingTest& t) {
  FloorInput in;
  in.file = file;
  testfiles::TestEntries plain;
  if (testfiles::readTestEntries(file, plain) != testfiles::EntriesStatus::Ok) return in;
  in.questionsSize = plain.questions.size();
  in.contentSize = plain.content.size();
  in.testd = frame::unmaskBytes(testfiles::STRFROMARH(file, "testd", false), testfiles::kQuestionsMarkers.first,
                                testfiles::kQuestionsMarkers.second);
  in.testc = frame::unmaskBytes(testfiles::STRFROMARH(file, "testc", false), testfiles::kContentMarkers.first,
                                testfiles::kContentMarkers.second);
  for (std::size_t i = 0; i < t.media.size(); ++i) in.pictures.emplace_back(t.mediaNames[i], readFile(t.media[i]));
  return in;
}

// One start by the floor, in `work`.
bool floorStart(FloorInput& in, const fs::path& work, QWebEngineView& view) {
  // the working folder's files are not flushed, the program's neither
  bool good = bench::bareWrite((work / "BIG.VRD").string(), readFile(in.file), false);
  for (const auto& [pictureName, bytes] : in.pictures)
    good = bench::bareWrite((work / pictureName).string(), bytes, false) && good;
  good = bench::bareDecompress(in.testd, in.questionsSize) && bench::bareDecompress(in.testc, in.contentSize) && good;
  good = bareRow((work / "row.dbf").string()) && good;
  return bench::loadPage(view, (work / "sh.html").string(), in.page) && good;
}

const char* kFloorDoes =
    "the test file copied into a working folder, libbz2 decompressing its two entries, its pictures written into "
    "fresh files, a row's bytes written under a lock and flushed, the description page written and loaded into a "
    "bare web view";

// Rounds of `start` (the timed press, true when the run started; it stops
// the run and closes the window itself afterwards) against the floor.
bool measure(const std::string& name, FloorInput& in, const fs::path& floorWork, QWebEngineView& view,
             const std::function<bool(double&)>& start) {
  bool good = !in.testd.empty();
  const auto ours = [&] {
    double seconds = 0;
    good = start(seconds) && good;
    return seconds;
  };
  const auto floor = [&] { good = floorStart(in, floorWork, view) && good; };
  bench::compare(name, 1.2, kFloorDoes, kRounds, ours, floor);
  return good;
}

// After a timed start, outside the timing: the run stopped by Start (its
// question answered yes) and the window left (its message answered). The
// session is read before the window goes with it.
bool stopAndLeave(gui::TestDriver& d, const char* window, const testing::TestingSession& s) {
  d.answer("WinMsg", 1);
  const bool stopped = d.press(window, "Start") && !s.running;
  d.answer("WinMsg", 1);
  d.closeByUser(window);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return stopped;
}

testfiles::WorkingTest bigTest(const fs::path& pictures) {
  testfiles::WorkingTest t;
  t.comment = {"Big", testfiles::makeCreator(testfiles::Edition::v61, {2024, 1, 1}), {{1, "Main", kQuestions, 0, 60}}};
  t.content.style = std::string(testfiles::styleBlock());
  t.content.description = "<p>Description</p>";
  t.content.rule = "PROC:90=A:70=B:0=C";
  for (int i = 1; i <= kQuestions; ++i) {
    t.questions.push_back({i, 1, i, "1", i % 2 ? 'S' : ' ', i % 2 ? "ANSWER" + std::to_string(i) : "0101", "", ""});
    std::string html = "<p>Question " + std::to_string(i) + ": ";
    for (int k = 0; k < 40; ++k) html += "text of the question " + std::to_string(i * k) + " ";
    t.content.questions.push_back({i, html + "<img src=\"pic" + std::to_string(i % kPictures) + ".gif\"></p>"});
  }
  std::mt19937 rng(11);
  fs::create_directories(pictures);
  for (int i = 0; i < kPictures; ++i) {
    std::string pic(4096, '\0');
    for (char& c : pic) c = static_cast<char>(rng());
    const std::string path = (pictures / ("pic" + std::to_string(i) + ".gif")).string();
    std::ofstream(path, std::ios::binary) << pic;
    t.media.push_back(path);
    t.mediaNames.push_back("pic" + std::to_string(i) + ".gif");
  }
  return t;
}

// Edition 6.1: a program folder laid out with its tables, recording on.
bool measure61(const fs::path& dir, const testfiles::WorkingTest& t, const fs::path& floorWork, QWebEngineView& view) {
  const fs::path root = dir / "v61";
  fs::create_directories(root);
  if (const sys::Status laid = edition61::layOutProgramFolder(root.string()); !laid) {
    std::fprintf(stderr, "bench_starttema 6.1: %s\n", laid.text.c_str());
    return false;
  }
  fs::create_directories(root / "work");
  edition61::ProgramState st =
      edition61::makeProgramState((root / "Velmora").string(), (root / "work").string(), 1280, 1024, "user", "BENCH");
  edition61::createProgramFolders(st);
  {
    dbf::Engine e;
    if (!edition61::createResultsTables(e, root / "WRK")) return false;
    dbf::Table* sett = e.open((root / "WRK" / "TPTL").string(), "SETT", false);
    if (!sett) return false;
    sett->top();
    frame::Settings s = edition61::readSettings(*sett);
    s.PATH_PRG = root.string();
    s.WRK_REG = 2;
    edition61::writeSettings(*sett, s);
    sett->commit();
  }
  const std::string file = st.testsFolder + "BIG.VRD";
  if (testfiles::writeWorkingTest(file, t, testfiles::Edition::v61).code != 0) return false;
  FloorInput in = floorInput(file, t);
  gui::TestDriver d;
  const bool good = measure("starttema-61-2000", in, floorWork, view, [&](double& seconds) {
    edition61::TestingWindow* w = nullptr;
    if (!edition61::openTesting(st, w) || !w) return false;
    bool ok = d.type(edition61::kWinTest, "cboFio", nextPerson()) && d.choose(edition61::kWinTest, "cboTema", 1);
    const auto t0 = std::chrono::steady_clock::now();
    ok = d.press(edition61::kWinTest, "Start") && ok;
    seconds = secondsSince(t0);
    ok = w->s.running && ok;
    if (in.page.empty()) in.page = readFile(st.tempFolder + "sh.html");
    return stopAndLeave(d, edition61::kWinTest, w->s) && ok;
  });
  for (const std::string& f : d.faults()) std::fprintf(stderr, "bench_starttema 6.1: %s\n", f.c_str());
  return good && !in.page.empty();
}

// Edition 5.1: its installation and settings line, recording on.
bool measure51(const fs::path& dir, testfiles::WorkingTest t, const fs::path& floorWork, QWebEngineView& view) {
  const fs::path root = dir / "v51";
  fs::create_directories(root / "work");
  if (!edition51::ensureInstallation(root.string())) return false;
  edition51::ClassicApp app;
  app.st.settingsKey = edition51::readInstallation(root.string())->settingsKey;
  edition51::setClassicFolders(app.st, (root / "Velmora5").string(), (root / "work").string());
  app.desktopFolder = (root / "desk").string();
  app.st.settings.recordResults = 1;
  if (!edition51::writeSettingsFile(app.st.settingsFile, app.st.settingsKey, app.st.settings)) return false;
  fs::create_directories(app.st.testsFolder);
  t.comment.creator = testfiles::makeCreator(testfiles::Edition::v51);
  const std::string file = app.st.testsFolder + "BIG.VRD";
  if (testfiles::writeWorkingTest(file, t, testfiles::Edition::v51).code != 0) return false;
  FloorInput in = floorInput(file, t);
  gui::TestDriver d;
  const bool good = measure("starttema-51-2000", in, floorWork, view, [&](double& seconds) {
    edition51::ClassicTester& w = edition51::openClassicTester(app, edition51::classicRunSeams());
    bool ok = d.type(edition51::kWinTest, "cboFio", nextPerson()) && d.choose(edition51::kWinTest, "cboTema", 1);
    const auto t0 = std::chrono::steady_clock::now();
    ok = d.press(edition51::kWinTest, "Start") && ok;
    if (w.browser) ok = w.browser->waitForPage() && ok;
    seconds = secondsSince(t0);
    ok = w.s.running && ok;
    if (in.page.empty()) in.page = readFile(app.st.tempFolder + "sh.html");
    return stopAndLeave(d, edition51::kWinTest, w.s) && ok;
  });
  for (const std::string& f : d.faults()) std::fprintf(stderr, "bench_starttema 5.1: %s\n", f.c_str());
  return good && !in.page.empty();
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenWindows();
  QApplication app(argc, argv);
  std::string tmpl = (fs::temp_directory_path() / "bench-start-XXXXXX").string();
  const fs::path dir = ::mkdtemp(tmpl.data());
  const fs::path floorWork = dir / "floor";
  fs::create_directories(floorWork);
  int status = 0;
  {
    const testfiles::WorkingTest t = bigTest(dir / "pictures");
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    bench::loadPage(view, (floorWork / "blank.html").string(), "<html><body></body></html>");
    if (!measure61(dir, t, floorWork, view)) status = 2;
    if (!measure51(dir, t, floorWork, view)) status = status ? status : 3;
  }
  if (status) std::printf("bench_starttema: a start failed (%d)\n", status);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(dir);
  return status;
}
