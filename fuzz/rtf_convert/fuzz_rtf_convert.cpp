// Projects, descriptions and questions come from any word processor and any
// author: converting one to HTML, repairing its tags and cutting it into
// title, sections and questions must never fault. The tag repair only ever
// puts a tag in place of a span of one "[" and one "]", so it keeps the
// number of brackets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classic/testfiles/picture_refs.h"
#include "classic/testfiles/project_tags.h"
#include "classic/testfiles/rtf_to_html.h"

using namespace velmora::classic;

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
  return 0;
}
