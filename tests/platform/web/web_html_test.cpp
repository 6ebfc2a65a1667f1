/*
 * Checks three HTML helpers and a test that uses them. normaliseHtml puts tag names in capitals
 * and leaves all other text as written. tokenizeHtml splits markup into tokens whose raw text
 * rebuilds the input and whose attributes are read as a browser reads them. sanitisePastedHtml
 * strips scripts, handlers and script addresses, and hasActiveContent tells whether any such
 * content remains.
 */
#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "platform/web/html_normalise.h"
#include "platform/web/html_sanitise.h"
#include "platform/web/html_tags.h"

using namespace velmora::web;
using namespace velmora::text::literals;

namespace {

// One input and the output it must give.
struct Case {
  std::string_view in;
  std::string_view out;
};

}  // namespace

TEST(HtmlNormalise, TagNamesInCapitalsEverythingElseAsWritten) {
  // Only tag names change: a bare "<" that starts no tag is kept, style content is kept, and so is
  // a tag the text ends inside, whose name therefore stays lower case.
  const Case cases[] = {
      {"<p>a</p>", "<P>a</P>"},
      {"x<br>y<br/>", "x<BR>y<BR/>"},
      {R"(<img src="file:///home/u/Проект 1/a.gif" hspace="5" vspace="5">)"_w,
       R"(<IMG src="file:///home/u/Проект 1/a.gif" hspace="5" vspace="5">)"_w},
      {R"(<font color="red" size="1">Подсказка</font>)"_w,
       R"(<FONT color="red" size="1">Подсказка</FONT>)"_w},
      // quoted values may hold angle brackets; they are not tags
      {R"(<td onclick="a<b>c">t</td>)", R"(<TD onclick="a<b>c">t</TD>)"},
      {R"(<a title='x<i>y'>t</a>)", R"(<A title='x<i>y'>t</A>)"},
      // escaped text, comments and script content stay untouched
      {"&lt;p&gt; [QUE] &amp;", "&lt;p&gt; [QUE] &amp;"},
      {"<!-- <p> --><p>", "<!-- <p> --><P>"},
      {"<script>if (a<b) f('</p>');</script><b>", "<SCRIPT>if (a<b) f('</p>');</SCRIPT><B>"},
      {"<style>p<q{}</style>", "<STYLE>p<q{}</STYLE>"},
      {"<TABLE><TBODY><TR><TD>1</TD></TR></TBODY></TABLE>",
       "<TABLE><TBODY><TR><TD>1</TD></TR></TBODY></TABLE>"},
      {"a < b <3", "a < b <3"},
      {"<p class=\"x", "<p class=\"x"},  // the text ends inside a tag
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normaliseHtml(c.in), c.out) << c.in;
}

TEST(HtmlTags, TokensGiveTheTextBackByteForByte) {
  const std::string samples[] = {
      "<p a=1 b='2' c=\"3\" d>x</p><!---->",
      "<!--><x>--><?php ?></ x><plaintext><p>",
      "<img/onerror=1 src=x><a href = \"y\" >z</a  >",
      "<textarea><b></textarea><title>a</TITLE >",
  };
  for (const std::string& s : samples) {
    std::string back;
    // Joining every token's raw text must give the input back, even for odd comments, processing
    // instructions, stray slashes and raw-text elements.
    for (const HtmlToken& t : tokenizeHtml(s)) back += t.raw;
    EXPECT_EQ(back, s);
  }
}

TEST(HtmlTags, ReadsAttributesAndRawTextLikeABrowser) {
  // The four tokens are the img tag, the xmp start tag, the raw "<b>" inside xmp and the xmp end
  // tag; a "/" parts attributes like a blank, blanks may stand around "=", and hidden has no
  // value.
  auto t = tokenizeHtml("<img/onerror=alert(1) src = \"a b.gif\" alt='x\"y' hidden><xmp><b></xmp>");
  ASSERT_EQ(t.size(), 4u);
  ASSERT_EQ(t[0].attributes.size(), 4u);
  EXPECT_EQ(t[0].attributes[0].name, "onerror");
  EXPECT_EQ(t[0].attributes[0].value, "alert(1)");
  EXPECT_EQ(t[0].attributes[1].value, "a b.gif");
  EXPECT_EQ(t[0].attributes[2].value, "x\"y");
  EXPECT_EQ(t[0].attributes[3].name, "hidden");
  EXPECT_EQ(t[1].kind, HtmlToken::StartTag);
  EXPECT_EQ(t[2].kind, HtmlToken::RawText);
  EXPECT_EQ(t[2].raw, "<b>");
  EXPECT_EQ(t[3].kind, HtmlToken::EndTag);
}


TEST(HtmlSanitise, FindsActiveContent) {
  EXPECT_TRUE(hasActiveContent("<p><Script>x</script>"));
  EXPECT_TRUE(hasActiveContent("<td onclick=f()>"));
  // Tags and handlers inside a quoted value or in escaped text are not active content.
  EXPECT_FALSE(hasActiveContent("<p title=\"<script>\">&lt;script&gt; onclick=1"));
}

TEST(HtmlSanitise, DropsScriptsHandlersAndScriptAddresses) {
  // In the third case the two "<" are escaped, the stray </script> end tag and the empty comment
  // "<!-->" are dropped, and "script>alert(1)" is left as plain text. A bare ">" stays as it is,
  // and an unclosed script takes everything after it. An entity, a leading blank, mixed case or a
  // tab inside the scheme still marks a script address, while the same words in a title are kept.
  // Tags are rebuilt, so "<br/>" gains a blank.
  const Case cases[] = {
      {"line 1<br>line 2 & <b>bold</b>", "line 1<br>line 2 & <b>bold</b>"},
      {"Текст < 5 и > 3"_w, "Текст &lt; 5 и > 3"_w},
      {"<<</script><!-->script>alert(1)", "&lt;&lt;script>alert(1)"},
      {"<b onclick=\"steal()\">a</b>", "<b>a</b>"},
      {"<img src=x ONERROR=alert(1) hspace=5>", "<img src=x hspace=5>"},
      {"<img/onerror=alert(1) src=x>", "<img src=x>"},
      {"a<script>alert(1)</script>b", "ab"},
      {"<SCRIPT src=\"a.js\"></SCRIPT>c", "c"},
      {"<script>never closed <b>", ""},
      {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
      {"<a href=\" JaVa&#x53;cript&colon;alert(1)\">x</a>", "<a>x</a>"},
      {"<a href=\"java\tscript:x\" title=\"not javascript: here\">x</a>",
       "<a title=\"not javascript: here\">x</a>"},
      {"<a href=\"vbscript:x\">y</a>", "<a>y</a>"},
      {"<a href=\"http://x/y.htm\">y</a>", "<a href=\"http://x/y.htm\">y</a>"},
      // what a browser reads differently from a naive scan
      {"<!--><script>alert(1)</script>-->", "-->"},
      {"<noscript><p title=\"</noscript><script>alert(1)</script>\">", "\">"},
      {"<svg><style><img src=x onerror=alert(1)></style>", "<svg>"},
      {"<title><a title=\"</title><img src=x onerror=alert(1)>\">", "<img src=x>\">"},
      {"<img src=x onerror=\"alert(1)", ""},  // a tag the text ends inside
      {"<br/>", "<br />"},
      {"<p t/=\"x\" b=1>", "<p t b=1>"},
  };
  // Each output must hold no active content and must pass through a second time unchanged.
  for (const Case& c : cases) {
    std::string once = sanitisePastedHtml(c.in);
    EXPECT_EQ(once, c.out) << c.in;
    EXPECT_FALSE(hasActiveContent(once)) << c.in;
    EXPECT_EQ(sanitisePastedHtml(once), once) << c.in;
  }
}
