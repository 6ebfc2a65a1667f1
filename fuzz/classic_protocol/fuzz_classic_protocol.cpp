// Question pages come from test files of any origin, templates and list
// protocols from a shared folder: turning a page into RTF, adding the
// Symbol font to a template and appending one document to another must
// never fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "edition51/protocols/merge_rtf.h"
#include "edition51/protocols/protocol_text.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)edition51::QUETOTXT(input, false);
  (void)edition51::QUETOTXT(input, false, true);  // a page of the HTML editor
  const std::string withSymbol = edition51::FONTSYMB(input);
  // The first half is the document, the second the text added to it.
  rtf::Document host = rtf::read(input.substr(0, size / 2));
  edition51::appendDocument(host, rtf::read(withSymbol.substr(withSymbol.size() / 2)));
  (void)rtf::write(host);
  return 0;
}
