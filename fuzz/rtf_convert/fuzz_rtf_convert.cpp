// Projects, descriptions and questions come from any word processor and any
// author: converting one to HTML, repairing its tags and cutting it into
// title, sections and questions must never fault. The tag repair only ever
// puts a tag in place of a span of one "[" and one "]", so it keeps the
// number of brackets. A part read or converted after a head read once
// gives what the head and the part together give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "edition51/testfiles/picture_refs.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_to_html.h"

using namespace velmora::edition51;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string repaired = CLEARTAG(input);
  for (char bracket : {'[', ']'})
    if (std::count(repaired.begin(), repaired.end(), bracket) != std::count(input.begin(), input.end(), bracket))
      std::abort();

  std::vector<std::string> styles, names;
  PictureRefs refs;
  refs.mediaFolder = "/media/";
  refs.names = &names;
  refs.sizeOf = [](std::string_view name) {
    return velmora::sys::PictureSize{static_cast<int>(name.size()) * 1000, 7};
  };
  HtmlConversion conversion;
  conversion.styles = &styles;
  conversion.pictures = &refs;
  const std::string html = RTFTOHTML(repaired, conversion);
  for (const std::string& n : names)
    if (n.empty()) std::abort();
  CREATEHTMLSTYLE(styles);

  EXTRTAGHTML("[WAVE]", html, velmora::testfiles::kPlainText);
  EXTRTAGRTF("HEADER", repaired, kRtfPlain);
  EXTRTAGRTF("DESCR", repaired);
  SECTIONTOARRAY(repaired, "S");
  for (long n = 1; n <= 3 && !EXTRQUERTF(repaired, n).empty(); ++n) {
  }

  // A part converted after its head read once gives what the two converted
  // together give, and its plain text too; the split is where the first
  // byte says.
  const std::size_t split = size == 0 ? 0 : (static_cast<std::size_t>(data[0]) * 131u + size / 3) % (size + 1);
  const ProjectHead head(repaired.substr(0, std::min(split, repaired.size())));
  const std::string part = repaired.substr(std::min(split, repaired.size()));
  std::vector<std::string> wholeStyles, partStyles;
  HtmlConversion whole{&wholeStyles, {}, nullptr}, onHead{&partStyles, {}, nullptr};
  if (RTFTOHTML(repaired, whole) != rtfToHtml(head, part, onHead) || wholeStyles != partStyles) std::abort();
  if (head.plainText(part) != RTFTOTXT(repaired)) std::abort();
  return 0;
}
