// Converting the classic RTF project of 1,500 questions to HTML against the
// floor of reading the same RTF with the RTF reader alone, in the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/rtf/classic_project.h"
#include "bench_form.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "platform/rtf/reader.h"

int main() {
  const std::string rtf = velmora::bench::classicProject();
  std::size_t sink = 0;
  velmora::bench::compare(
      "rtf-to-html-1500", 1.5, "the same RTF read by the RTF reader alone, in-process", 5,
      [&] {
        std::vector<std::string> styles;
        velmora::edition51::HtmlConversion c;
        c.styles = &styles;
        sink += velmora::edition51::RTFTOHTML(rtf, c).size();
      },
      [&] { sink += velmora::rtf::read(rtf).pieces.size(); });
  return sink == 0 ? 1 : 0;
}
