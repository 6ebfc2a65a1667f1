// Saving a 1,500-question RTF project from the classic RTF editor window
// (its save button: the box written out as RTF, then the file replaced)
// against the floor of writing the same bytes, in the same run: through the
// atomic writer the save itself uses (written, flushed to disk, renamed) and
// by a plain write and rename. Rounds alternate between them, the save and
// the atomic floor taking turns to go first, and the plain floor's file is
// flushed outside the timed steps; the box's RTF output and the caret's line
// and column (the two costly steps of a save besides the write) are timed
// alone as well. The first save after the window opens is a figure of its
// own, from as many openings as the other saves have rounds: it writes the
// whole box afresh (timed alone too), the later saves only the paragraphs
// changed since.
#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "edition51/question_editor/question_editor.h"
#include "bench_form.h"
#include "gui_timing.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/operations.h"
#include "platform/sys/files.h"
#include "rtf/classic_project.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::edition51;

namespace {

const int kRounds = bench::roundsOf(7);

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes written to a temporary name beside the target, then renamed
// over it: no flush to disk.
bool plainWriteRename(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << bytes)) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Puts a file's data on the disk, outside the timed steps: data left
// unflushed by the plain write would otherwise be flushed by the next
// save's own flush and counted against it.
void settle(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenWindows();
  QApplication app(argc, argv);

  const fs::path root = fs::temp_directory_path() / ("velmora-bench-save-" + std::to_string(getpid()));
  fs::create_directories(root / "PROJECT");
  int status = 1;
  {
    const std::string file = (root / "PROJECT" / "Bench.rtf").string();
    const std::string atomicFloor = (root / "PROJECT" / "Floor.rtf").string();
    const std::string plainFloor = (root / "PROJECT" / "Plain.rtf").string();
    std::ofstream(file, std::ios::binary) << bench::classicProject();

    InterfaceTexts texts = builtInTexts();
    edition51::question_editor::QuestionEditorContext ctx;
    ctx.texts = &texts;
    ctx.appName = "Velmora";
    ctx.screenWidth = 1280;
    ctx.screenHeight = 1024;
    ctx.projectFile = file;

    gui::TestDriver d;
    std::vector<double> first, firstAtomic, whole, save, serialise, caret, atomic, plain;
    std::size_t savedBytes = 0;
    bool good = true;
    std::string bytes = readFile(file);  // what the last save wrote
    // One letter typed, so the save button is enabled as after an edit; the
    // box lays the change out as it would while the author types.
    const auto typeLetter = [](richedit::RichEditBox& box) {
      richedit::setSelRange(box, 0, 0);
      richedit::replaceSel(box, "X");
      QCoreApplication::processEvents();
    };
    // A save through the window and the atomic floor of the bytes, in the
    // order the round asks (the floor, going first, writes the bytes of the
    // save before, one letter shorter), so neither always follows the
    // other's flush to the disk.
    const auto saveAndFloor = [&](bool floorFirst, std::vector<double>& ours, std::vector<double>& floor) {
      const auto atomicWrite = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        good = sys::writeWholeFile(atomicFloor, bytes) && good;
        floor.push_back(msSince(t0));
      };
      if (floorFirst) atomicWrite();
      const auto t0 = std::chrono::steady_clock::now();
      good = d.press("WinRTF", "Btn_Save") && good;
      ours.push_back(msSince(t0));
      bytes = readFile(file);
      savedBytes = bytes.size();
      if (!floorFirst) atomicWrite();
    };
    // The window opened `kRounds` times: each opening's first save is timed
    // alone; the first opening then saves `kRounds` times more.
    for (int opening = 0; opening < kRounds; ++opening) {
      d.answer("WinRTF", [&](gui::Window&) {
        auto& box = *gui::findControl("WinRTF", "EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
        typeLetter(box);
        saveAndFloor(opening % 2 == 1, first, firstAtomic);
        // What the first save does that the later ones do not: the whole
        // box written as RTF afresh, without what an earlier save kept.
        {
          rtf::Document head = box.head();
          const auto t0 = std::chrono::steady_clock::now();
          good = !richedit::writeRange(*box.document(), head, 0, richedit::textLength(*box.document())).empty() &&
                 good;
          whole.push_back(msSince(t0));
        }
        for (int r = 0; opening == 0 && r < kRounds; ++r) {
          typeLetter(box);
          saveAndFloor(r % 2 == 1, save, atomic);
          auto t0 = std::chrono::steady_clock::now();
          good = plainWriteRename(plainFloor, bytes) && good;
          plain.push_back(msSince(t0));
          settle(plainFloor);
          // The box written out as RTF alone, without the file, after another
          // change as the save sees one.
          richedit::replaceSel(box, "X");
          QCoreApplication::processEvents();
          t0 = std::chrono::steady_clock::now();
          good = box.saveRtf().size() == bytes.size() + 1 && good;
          serialise.push_back(msSince(t0));
          // The caret's line and column, which the tool bar shows after a save.
          t0 = std::chrono::steady_clock::now();
          good = richedit::linePos(box).line == 0 && good;
          caret.push_back(msSince(t0));
        }
        // The last change saved too, so the window closes without asking.
        if (opening == 0) good = d.press("WinRTF", "Btn_Save") && good;
        good = d.read("WinRTF", "Btn_Save", "enabled") != "1" && good;
        bytes = readFile(file);
      }, 0);
      good = edition51::question_editor::RTFEDIT(ctx) && good;
    }
    good = good && savedBytes > 0 && d.faults().empty();

    const auto ratiosOf = [](const std::vector<double>& ours, const std::vector<double>& floor) {
      std::vector<double> r;
      for (std::size_t i = 0; i < ours.size() && i < floor.size(); ++i) r.push_back(ours[i] / floor[i]);
      return r;
    };
    const auto secondsOf = [](std::vector<double> ms) {
      for (double& v : ms) v /= 1e3;
      return ms;
    };
    char does[400];
    std::snprintf(does, sizeof does,
                  "the first save after the window opens, %d openings; the same %zu bytes through the atomic writer "
                  "the save uses: written, flushed, renamed; the whole box written as RTF afresh, which only the "
                  "first save does, %.1f ms",
                  kRounds, savedBytes, median(whole));
    bench::printRounds("classic-editor-first-save-1500", ratiosOf(first, firstAtomic), 1.5, secondsOf(first),
                       secondsOf(firstAtomic), does);
    std::snprintf(does, sizeof does,
                  "the saves after the first; the same %zu bytes through the atomic writer the save uses: written, "
                  "flushed, renamed; plain write and rename %.1f ms, box to RTF alone %.1f ms, caret's line and "
                  "column %.1f ms",
                  savedBytes, median(plain), median(serialise), median(caret));
    bench::printRounds("classic-editor-save-1500", ratiosOf(save, atomic), 1.5, secondsOf(save), secondsOf(atomic),
                       does);
    if (!good) std::printf("bench_classic_save: a save failed\n");
    status = good ? 0 : 1;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(root);
  return status;
}
