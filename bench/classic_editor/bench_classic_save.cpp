// Saving a 1,500-question RTF project from the classic RTF editor window
// (its save button: the box written out as RTF, then the file replaced)
// against the floor of writing the same bytes, in the same run: through the
// atomic writer the save itself uses (written, flushed to disk, renamed) and
// by a plain write and rename. Rounds alternate between them, the save and
// the atomic floor taking turns to go first, and the plain floor's file is
// flushed outside the timed steps; the box's RTF output and the caret's line
// and column (the two costly steps of a save besides the write) are timed
// alone as well.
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
    std::vector<double> save, serialise, caret, atomic, plain;
    std::size_t savedBytes = 0;
    bool good = true;
    d.answer("WinRTF", [&](gui::Window&) {
      auto& box = *gui::findControl("WinRTF", "EditRTF")->hostWidget()->findChild<richedit::RichEditBox*>();
      std::string bytes;  // what the last save wrote
      const auto atomicWrite = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        good = sys::writeWholeFile(atomicFloor, bytes) && good;
        atomic.push_back(msSince(t0));
      };
      for (int r = 0; r < kRounds; ++r) {
        // A one-letter change, so the save button is enabled as after an edit.
        richedit::setSelRange(box, 0, 0);
        richedit::replaceSel(box, "X");
        // The box lays the change out as it would while the author types.
        QCoreApplication::processEvents();
        // Every other round the floor goes first (with the bytes of the
        // save before, one letter shorter), so neither always follows the
        // other's flush to the disk.
        const bool floorFirst = r % 2 == 1;
        if (floorFirst) atomicWrite();
        auto t0 = std::chrono::steady_clock::now();
        good = d.press("WinRTF", "Btn_Save") && good;
        save.push_back(msSince(t0));

        bytes = readFile(file);
        savedBytes = bytes.size();
        if (!floorFirst) atomicWrite();
        t0 = std::chrono::steady_clock::now();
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
      good = d.press("WinRTF", "Btn_Save") && d.read("WinRTF", "Btn_Save", "enabled") != "1" && good;
    }, 0);
    const bool saved = edition51::question_editor::RTFEDIT(ctx);
    good = good && saved && savedBytes > 0 && d.faults().empty();

    std::vector<double> ratios;
    for (std::size_t i = 0; i < save.size(); ++i) ratios.push_back(save[i] / atomic[i]);
    char does[300];
    std::snprintf(does, sizeof does,
                  "the same %zu bytes through the atomic writer the save uses: written, flushed, renamed; "
                  "plain write and rename %.1f ms, box to RTF alone %.1f ms, caret's line and column %.1f ms",
                  savedBytes, median(plain), median(serialise), median(caret));
    bench::printFigure("classic-editor-save-1500", bench::medianOf(ratios), 1.5, median(save) / 1e3,
                       median(atomic) / 1e3, does);
    if (!good) std::printf("bench_classic_save: a save failed\n");
    status = good ? 0 : 1;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(root);
  return status;
}
