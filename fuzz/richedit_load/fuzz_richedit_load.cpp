// Any bytes loaded into the rich-edit box as RTF (as a file or the
// clipboard would give them): the box does not crash, it saves as the
// document it holds is written, and what it saves, unless it holds a table,
// loads again with the same text.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/fonts/symbol_fonts.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_richedit_load";
  static char* argv[] = {name, nullptr};
  static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application lives until the process ends and is never destroyed: its
  // destructor would run after the statics it uses are gone. The program's
  // own faces are installed once here, as a program's first text would, so
  // one input's run does not carry that one-time setup.
  static QApplication* app = [] {
    auto* made = new QApplication(argc, argv);
    velmora::fonts::installSymbolFaces();
    return made;
  }();
  (void)offscreen;
  (void)app;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  velmora::richedit::RichEditBox box;
  box.loadRtf(in);
  const velmora::rtf::Document back = box.model();
  // Saving writes the text as the box walks it: the same bytes as the model
  // written, tables and all.
  const std::string saved = box.saveRtf();
  bool table = false;
  for (const std::string_view word : {"\\trowd", "\\intbl", "\\cell", "\\row"})
    table = table || in.find(word) != std::string_view::npos;
  if (saved != velmora::rtf::write(back)) {
    std::fprintf(stderr, "the saved RTF differs from the model written\n");
    std::abort();
  }
  // What was saved loads back into a box with the same text. A group the
  // box keeps without showing (an unknown "{\\*...}" destination) stands in
  // the text as an object mark, and one before the first text is taken into
  // the header when loaded again: the marks are not compared.
  velmora::richedit::RichEditBox again;
  again.loadRtf(saved);
  const auto shown = [](const velmora::richedit::RichEditBox& b) {
    return b.toPlainText().remove(QChar(QChar::ObjectReplacementCharacter));
  };
  if (!table && shown(again) != shown(box)) {
    std::fprintf(stderr, "the saved RTF loads back as another text\n");
    std::abort();
  }
  velmora::richedit::setSelRange(box, 0, -1);
  (void)velmora::richedit::getSelText(box);
  box.insertRtf(in);  // the clipboard's road
  return 0;
}
