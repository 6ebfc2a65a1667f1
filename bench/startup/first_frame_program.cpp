// The program Velmora for the start-up benchmark: "shown" is written to the
// standard output when the launcher paints its first frame on the screen.
#include <QEvent>
#include <QWidget>
#include <cstdio>

#include "app/program.h"
#include "platform/gui/window.h"

namespace {

class FirstFrameReport : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w->y() >= 0) {
      std::printf("shown\n");
      std::fflush(stdout);
      o->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  FirstFrameReport report;
  velmora::app::ProgramSeams seams;
  seams.launcherBuilt = [&report](velmora::gui::Window& splash) { splash.widget()->installEventFilter(&report); };
  return velmora::app::runProgram(argc, argv, seams);
}
