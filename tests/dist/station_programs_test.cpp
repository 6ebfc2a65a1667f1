// Both programs started by a pupil from an example folder laid out for
// pupils and authors, with the build tree hidden, on a private desktop,
// driven as a pupil drives them: the group and the name, the test, "Старт
// тест", a double-click on the first question (the example's question with
// a picture and a sound), then "Звук", the answer given, and "Стоп тест".
// The page engine must show the question with its picture and the sound
// player must come from the folder itself, with no module-failure box on the
// desktop; the run, its answer, the day's start (6.1) and both protocols are
// recorded, though the pupil may write neither the tests nor the settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clock_wait.h"
#include "desktop_session.h"
#include "program_process.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"
#include "pupils_folder.h"

namespace fs = std::filesystem;
using velmora::testing::DesktopSession;
using velmora::testing::shellQuoted;
using velmora::testing::slurp;

namespace {

// Bounds far above what a loaded two-core machine needs; a step that meets
// its condition earlier goes on at once. A step made of clicks waits
// kClickBound for what a click does before it clicks again, so a click lost
// while the window was not ready does no harm and a slow answer is not
// taken for a lost click.
constexpr std::chrono::seconds kWindowBound{180}, kStepBound{180}, kClickBound{30};

// `done` checked every `pause` until it holds or `bound` has passed.
bool waitUntil(const std::function<bool()>& done, std::chrono::seconds bound,
               std::chrono::milliseconds pause = std::chrono::milliseconds(250)) {
  return velmora::testutil::pollUntil(done, bound, pause);
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Point {
  int x, y;
};

// One edition's program and where its controls sit in its testing window
// (both editions lay the window out alike, 5.1 five points higher).
struct Edition {
  const char* program;
  const char* workLeaf;  // the start of its working folder's name
  bool namesFromLists;   // group and name chosen from their lists, else typed
  Point group, name, test, start, firstQuestion, sound;
  Point choice2, choice4, answerReady;  // the second and fourth choice, "Ответ готов"
  const char* runs;     // the results table of runs, from the folder
  const char* answers;  // ... and of answers
};

const Edition kEditions[] = {
    {"Velmora", "VR6-", true, {158, 32}, {418, 32}, {538, 54}, {697, 49}, {700, 105}, {421, 549},
     {444, 503}, {534, 503}, {680, 546}, "WRK/test1.dbf", "WRK/test2.dbf"},
    {"Velmora5", "VR5-", false, {158, 32}, {418, 32}, {538, 55}, {685, 49}, {700, 109}, {413, 552},
     {439, 497}, {529, 497}, {679, 546}, "std.dvr", "tst.dvr"},
};

// Where "Да" lies in the box that asks whether to stop the run.
constexpr Point kYes{104, 69};

// The visible rows of a table of the folder; -1 when it does not open.
int rowsOf(const fs::path& table) {
  velmora::dbf::Engine e;
  velmora::dbf::Table* t = e.open(velmora::sys::Path(table).text(), "", true, true);
  if (!t) return -1;
  int n = 0;
  for (t->top(); !t->eof(); t->skip()) ++n;
  return n;
}

// The protocols of a folder of DOCUM.
int protocolsIn(const fs::path& folder) {
  int n = 0;
  for (const fs::directory_entry& d : fs::directory_iterator(folder)) n += d.path().extension() == ".rtf";
  return n;
}

void PrintTo(const Edition& e, std::ostream* os) { *os << e.program; }

struct Window {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

class StationPrograms : public ::testing::TestWithParam<Edition> {
 protected:
  std::unique_ptr<velmora::testing::PupilsFolder> pupils;
  fs::path folder, root;
  DesktopSession desktop;
  fs::path runtime;  // the pupil's runtime folder: the working folders are made in it
  pid_t program = -1;

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "hiding the build tree needs a private mount namespace (root)";
    if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no private mount namespaces here";
    pupils = std::make_unique<velmora::testing::PupilsFolder>(4291);
    ASSERT_TRUE(pupils->ready);
    folder = pupils->folder;
    root = pupils->station.root;
    ASSERT_TRUE(desktop.serverUp());
    ASSERT_TRUE(desktop.managed());
    runtime = pupils->homeOf(pupils->pupil);
    // The author asks for both protocols and for 5.1's results.
    EXPECT_EQ(pupils->as(pupils->author, [&] {
                velmora::dbf::Engine e;
                velmora::dbf::Table* sett = e.open(velmora::sys::Path(folder / "WRK" / "TPTL.dbf").text(), "SETT");
                if (!sett || !sett->lockTable()) return std::string("6.1 settings not writable");
                sett->setLogical("P_ISET", true);
                sett->setLogical("P_SSET", true);
                sett->commit();
                sett->unlock();
                const std::string ini = velmora::sys::Path(folder / "Velmora.ini").text();
                const std::string key = velmora::edition51::readInstallation(velmora::sys::Path(folder).text())->settingsKey;
                std::optional<velmora::edition51::SettingsLine> line = velmora::edition51::readSettingsFile(ini, key);
                if (!line) return std::string("5.1 settings unread");
                line->recordResults = line->protocol[0] = line->protocol[1] = 1;
                return velmora::edition51::writeSettingsFile(ini, key, *line).ok() ? std::string()
                                                                                   : std::string("5.1 settings not written");
              }),
              "");
  }
  void TearDown() override {
    if (program > 0) {
      kill(program, SIGTERM);
      velmora::testutil::waitExit(program, 30);
    }
  }

  void start(const Edition& e) {
    const fs::path log = root / "program.log";
    FILE* out = std::fopen(log.c_str(), "w");
    ASSERT_NE(out, nullptr);
    const velmora::testutil::StationUser& pupil = pupils->pupil;
    std::vector<std::string> words = velmora::testing::withBuildTreeHidden(
        {"setpriv", "--reuid=" + std::to_string(pupil.uid), "--regid=" + std::to_string(pupil.uid),
         "--groups=" + std::to_string(pupil.stations), "--inh-caps=-all", (folder / e.program).string(), "t"});
    const std::vector<std::string> environment = pupils->environmentOf(pupil);
    program = fork();
    if (program == 0) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
      setenv("DISPLAY", desktop.display().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      for (const std::string& v : environment) putenv(strdup(v.c_str()));
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    std::fclose(out);
  }

  // The desktop's command output.
  std::string output(const std::string& command) {
    const fs::path out = root / "out.txt";
    desktop.run(command + " > " + shellQuoted(out.string()) + " 2>/dev/null");
    return slurp(out);
  }

  // The managed windows titled `title` exactly.
  std::vector<Window> windows(const std::string& title) {
    std::vector<Window> found;
    std::istringstream lines(output("wmctrl -lG"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      Window w;
      std::string desk, host, name;
      in >> w.id >> desk >> w.x >> w.y >> w.width >> w.height >> host;
      std::getline(in >> std::ws, name);
      if (name == title) found.push_back(w);
    }
    return found;
  }

  void click(const Window& w, Point p, int times = 1) {
    desktop.run("xdotool mousemove --window " + w.id + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
                " click --repeat " + std::to_string(times) + " --delay 80 1");
  }
  void keys(const std::string& names) { desktop.run("xdotool key --delay 100 " + names); }

  // The program's working folder's page file, or "" while there is none.
  std::string page(const Edition& e) {
    for (const fs::directory_entry& d : fs::directory_iterator(runtime))
      if (d.path().filename().string().rfind(e.workLeaf, 0) == 0 && fs::exists(d.path() / "sh.html"))
        return slurp(d.path() / "sh.html");
    return "";
  }

  // Pixels of the example picture's red square in the window's page area,
  // from a picture of the screen.
  int redPixels(const Window& w) {
    const fs::path shot = root / "screen.png";
    if (desktop.run("import -window root " + shellQuoted(shot.string())) != 0) return 0;
    QImage image(QString::fromStdString(shot.string()));
    int red = 0;
    for (int y = w.y + 96; y < w.y + 440 && y < image.height(); ++y)
      for (int x = w.x + 10; x < w.x + 640 && x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        red += qRed(p) > 180 && qGreen(p) < 110 && qBlue(p) < 110;
      }
    return red;
  }

  // Whether the program maps the module file `name` of the laid-out folder.
  bool mapsFromFolder(const std::string& name) {
    return slurp("/proc/" + std::to_string(program) + "/maps").find((folder / name).string()) !=
           std::string::npos;
  }
};

TEST_P(StationPrograms, AQuestionPageAndItsSoundFromTheFolderAlone) {
  const Edition& e = GetParam();
  start(e);
  ASSERT_TRUE(waitUntil([&] { return windows(e.program).size() == 1; }, kWindowBound))
      << "no testing window\n" << output("wmctrl -lG") << slurp(root / "program.log");
  const Window w = windows(e.program).front();
  desktop.run("xdotool windowactivate --sync " + w.id);
  // The group, the name and the test, then "Старт тест": tried again (after
  // closing a box that says what is missing) until the description page is
  // written, so a click that came before the window was ready does no harm.
  const bool started = waitUntil(
      [&] {
        if (!page(e).empty()) return true;
        if (e.namesFromLists) {
          for (Point p : {e.group, e.name}) {
            click(w, p);
            pause(700);
            keys("Down Return");
            pause(300);
          }
        } else {
          for (auto [p, text] : {std::pair{e.group, "Grp"}, std::pair{e.name, "Ivanov"}}) {
            click(w, {p.x - 60, p.y});
            keys("ctrl+a BackSpace");
            desktop.run(std::string("xdotool type --delay 60 ") + text);
          }
        }
        click(w, e.test);
        pause(700);
        keys("Down Return");
        pause(300);
        click(w, e.start);
        if (waitUntil([&] { return !page(e).empty(); }, kClickBound)) return true;
        keys("Return");
        return false;
      },
      kStepBound);
  ASSERT_TRUE(started) << "no description page\n" << slurp(root / "program.log");
  EXPECT_EQ(page(e).find("picture.png"), std::string::npos) << "the first page is the test's description";

  // The first question, double-clicked until its page is on screen: its
  // picture's red square shows in the page area.
  const bool shown = waitUntil(
      [&] {
        click(w, e.firstQuestion, 2);
        // a picture of the screen a second: taking one costs the desktop a share of the core
        return waitUntil([&] { return redPixels(w) > 200; }, kClickBound, std::chrono::milliseconds(1000));
      },
      kStepBound);
  desktop.run("import -window root " + shellQuoted((root / "question.png").string()));
  EXPECT_TRUE(shown) << "no question page on screen\n" << slurp(root / "program.log");
  if (std::string(e.program) == "Velmora5") {
    EXPECT_NE(page(e).find("picture.png"), std::string::npos) << "5.1 writes each question's page";
  }

  // "Звук": the sound player loads from the folder and no box tells of a
  // module that would not load.
  const std::string before = output("wmctrl -l");
  EXPECT_TRUE(mapsFromFolder("velmora_web_engine.so"));
  EXPECT_TRUE(waitUntil(
      [&] {
        click(w, e.sound);
        return waitUntil([&] { return mapsFromFolder("velmora_sound_player.so"); }, kClickBound);
      },
      kStepBound))
      << "the sound player was not loaded from the folder\n" << slurp(root / "program.log");
  pause(1000);
  EXPECT_EQ(output("wmctrl -l"), before) << "a box appeared";

  // The answer, the second and fourth numbers ticked: its row is written.
  EXPECT_TRUE(waitUntil(
      [&] {
        for (Point p : {e.choice2, e.choice4, e.answerReady}) {
          click(w, p);
          pause(400);
        }
        return waitUntil([&] { return rowsOf(folder / e.answers) == 1; }, kClickBound);
      },
      kStepBound))
      << "no answer row\n" << slurp(root / "program.log");

  // "Стоп тест" and "Да" in the box it opens (5.1's launcher, kept out of
  // sight, bears the box's title too): the run ends with both protocols.
  const auto newBox = [&](const std::vector<Window>& before) -> std::optional<Window> {
    for (const Window& b : windows("Velmora-KD"))
      if (std::none_of(before.begin(), before.end(), [&](const Window& o) { return o.id == b.id; })) return b;
    return std::nullopt;
  };
  // A box that came after its click's wait had passed is answered by the
  // next try, not clicked past: the boxes are those new since the step began.
  const std::vector<Window> boxesBefore = windows("Velmora-KD");
  const bool ended = waitUntil(
      [&] {
        std::optional<Window> box = newBox(boxesBefore);
        if (!box) {
          if (protocolsIn(folder / "DOCUM" / "TST") == 1) return true;
          click(w, e.start);
          if (!waitUntil([&] { return (box = newBox(boxesBefore)).has_value(); }, kClickBound)) return false;
        }
        // A click that comes before the box takes input is lost, and the box
        // then blocks "Стоп тест": "Да" is clicked until the box is gone.
        waitUntil(
            [&] {
              pause(300);
              click(*box, kYes);
              pause(300);
              const std::vector<Window> now = windows("Velmora-KD");
              return std::none_of(now.begin(), now.end(), [&](const Window& o) { return o.id == box->id; });
            },
            kClickBound);
        return waitUntil([&] { return protocolsIn(folder / "DOCUM" / "TST") == 1; }, kClickBound);
      },
      kStepBound);
  desktop.run("import -window root " + shellQuoted((root / "result.png").string()));
  EXPECT_TRUE(ended) << "the run did not end with its list protocol\n" << slurp(root / "program.log");
  EXPECT_EQ(rowsOf(folder / e.runs), 1);
  EXPECT_EQ(rowsOf(folder / e.answers), 1);
  EXPECT_EQ(protocolsIn(folder / "DOCUM" / "STD"), 1);
  if (std::string(e.program) == "Velmora") {
    EXPECT_EQ(rowsOf(folder / "WRK" / "TSTDAY.dbf"), 1) << "the day's start";
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, StationPrograms, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.program); });

}  // namespace
