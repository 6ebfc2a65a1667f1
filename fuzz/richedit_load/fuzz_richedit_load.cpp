// Any bytes loaded into the rich-edit box as RTF (as a file or the
// clipboard would give them): the box does not crash, and the document it
// gives back is the one the RTF reader made of the bytes, so nothing is lost
// or changed by passing through the box, and it saves as that document is
// written.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/fonts/symbol_fonts.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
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
  const velmora::rtf::Document read = velmora::rtf::read(in);
  velmora::richedit::RichEditBox box;
  box.loadRtf(in);
  const velmora::rtf::Document back = box.model();
  if (back.pieces.size() != read.pieces.size()) {
    std::fprintf(stderr, "%zu pieces came back of %zu\n", back.pieces.size(), read.pieces.size());
    std::abort();
  }
  for (std::size_t i = 0; i < read.pieces.size(); ++i)
    if (!(back.pieces[i] == read.pieces[i])) {
      std::fprintf(stderr, "piece %zu of kind %d changed\n", i, static_cast<int>(read.pieces[i].kind));
      std::abort();
    }
  if (!(back.lastPara == read.lastPara) || back.fonts != read.fonts || back.colors != read.colors) std::abort();
  // Saving writes the text as the box walks it: the same bytes as the model written.
  if (box.saveRtf() != velmora::rtf::write(back)) {
    std::fprintf(stderr, "the saved RTF differs from the model written\n");
    std::abort();
  }
  velmora::richedit::setSelRange(box, 0, -1);
  (void)velmora::richedit::getSelText(box);
  box.insertRtf(in);  // the clipboard's road
  return 0;
}
