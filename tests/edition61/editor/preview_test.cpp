/*
 * Checks how previewBody turns project text into one HTML body. The description comes first under
 * its own caption, then each question under a numbered caption. Key blocks and media tags are
 * removed, and questions with no usable key are collected in withoutKey. Hint blocks and drawn Z
 * values are also checked, and so are the page shells from previewPage and editPage. The question
 * and shown helpers build the input and cut one question's part back out of the result. FixedDraw
 * pins each random draw so the Z cases can be repeated.
 */
#include "edition61/editor/preview.h"

#include <gtest/gtest.h>

#include "platform/text/draw.h"
#include "platform/text/literal.h"
#include "core/testfiles/project_text.h"

using namespace velmora;
using namespace velmora::text::literals;

namespace {


// Each question is framed by [QUE] on both sides and followed by a rule, so each call adds one
// question to a project string.
std::string question(std::string_view body) { return "[QUE]" + std::string(body) + "[QUE]<HR>"; }

const std::string kButton = "<button id=OBV>?</button>";

// The question's part of the preview body, between its caption and its rule.
std::string shown(const edition61::PreviewBody& b, int n) {
  // The caption ends in "</u>", so looking for question 1 never lands on question 10's caption.
  std::string caption = " </FONT><FONT color=blue size=3 ><u> Вопрос № "_s + std::to_string(n) + "</u> </FONT>";
  std::size_t at = b.html.find(caption);
  if (at == std::string::npos) return "<none>";
  at += caption.size();
  // The cut runs from the caption's end up to the next rule, so the caption and the rule are both
  // left out.
  return b.html.substr(at, b.html.find("<HR>", at) - at);
}

// Every draw returns r while this object lives. On destruction an empty source is set, so the next
// case or test does not inherit r.
struct FixedDraw {
  explicit FixedDraw(double r) { text::setRandomSource([r] { return r; }); }
  ~FixedDraw() { text::setRandomSource({}); }
};

}  // namespace

TEST(Preview, DescriptionThenNumberedQuestionsWithoutKeysAndMediaTags) {
  std::string project = "[HEADER] Тест [HEADER][DESCR] <b>Про</b> тест [DESCR]"_s +
                        question(" Сколько? [DETAIL] N5:1:1 [DETAIL] [WAVE]a.wav[WAVE] <BR>"_w) +
                        question("[PLAN]p.gif[PLAN] Где?[DETAIL]P1 2 3 4:1:1[DETAIL]"_w);
  edition61::PreviewBody b = edition61::previewBody(project, kButton);
  // Removing the key and sound blocks leaves their surrounding blanks, hence the three spaces
  // before the first question's "<BR>".
  EXPECT_EQ(b.html, "</FONT><FONT color=blue size=3 ><u> Описание теста</u> </FONT><b>Про</b> тест<BR><HR>"
                      " </FONT><FONT color=blue size=3 ><u> Вопрос № 1</u> </FONT>Сколько?   <BR><HR>"
                      " </FONT><FONT color=blue size=3 ><u> Вопрос № 2</u> </FONT>Где?<HR>"_s);
  EXPECT_TRUE(b.withoutKey.empty());
}

TEST(Preview, QuestionWithoutKeyIsReportedAndStillShown) {
  std::string project = question("one [DETAIL] S1:1:1 [DETAIL]") + question("two") +
                        question("three [DETAIL]<b> </b>[DETAIL]");
  edition61::PreviewBody b = edition61::previewBody(project, kButton);
  // Question 3's key holds only tags and a blank, so it is reported like question 2, which has
  // none. The numbers are the questions' 1-based positions.
  EXPECT_EQ(b.withoutKey, (std::vector<long>{2, 3}));
  EXPECT_EQ(shown(b, 2), "two");
  EXPECT_EQ(shown(b, 3), "three");
  EXPECT_EQ(edition61::missingKeyMessage(), "Отсутствует [DETAIL]"_s);
}

TEST(Preview, StopsAtTheFirstEmptyQuestionAndAfterTwoThousand) {
  std::string project = question("a[DETAIL]S1:1:1[DETAIL]") + question("  ") + question("c[DETAIL]S1:1:1[DETAIL]");
  // The blank second question ends the preview, so the third is dropped even though it has a key.
  EXPECT_EQ(shown(edition61::previewBody(project, kButton), 3), "<none>");

  std::string many;
  // With 2001 questions, only the first 2000 get a caption.
  for (int i = 0; i < 2001; ++i) many += question("q[DETAIL]S1:1:1[DETAIL]");
  edition61::PreviewBody b = edition61::previewBody(many, kButton);
  EXPECT_NE(shown(b, 2000), "<none>");
  EXPECT_EQ(shown(b, 2001), "<none>");
}

TEST(Preview, HintBecomesAHiddenBlockOpenedByItsButton) {
  // The hint's words before its pair stay as they are.
  std::string project = question("Say hi [HINT]hi[HINT] now [DETAIL]Shi:1:1[DETAIL]");
  edition61::PreviewBody b = edition61::previewBody(project, kButton);
  EXPECT_EQ(shown(b, 1),
            "Say hi <div class=\"divh\" id=\"obv1\"><table border=1 width=\"100%\" cellpadding=\"10\" "
              "cellspacing=1><tr><td onclick=document.getElementById(\"obv1\").style.display=\"none\"; > "
              "<u><b><font color=\"red\" size=1>Подсказка</font></b></u>hi </td></tr></table></div> now "
              "<button id=obv1>?</button>"_s);
}

TEST(Preview, ValuesOfAZQuestionArePutIn) {
  struct Case {
    const char* text;
    const char* key;
    double r;
    const char* expected;
  } cases[] = {
      // One answer: always the first value set.
      {"x=Z1, y=Z2", "Z 3=1,2*7,8", 0.99, "x=1, y=2"},
      // Three answers: the draw takes the middle set for r = 0.5.
      {"x=Z1", "Z 1,2,3=a*b*c", 0.5, "x=b"},
      {"x=Z1", "Z 1,2,3=a*b*c", 0.0, "x=a"},
      {"x=Z1", "Z 1,2,3=a*b*c", 0.9, "x=c"},
      // Ten values: Z10 is not taken for Z1 followed by "0".
      {"Z1 Z10 Z2", "Z 1=a,b,c,d,e,f,g,h,i,j", 0.0, "a j b"},
      // As the new-question dialog writes it: no values, the text stays.
      {"x=Z1", "Z 5", 0.0, "x=Z1"},
      // Fewer value sets than answers: the text stays.
      {"x=Z1", "Z 1,2=a", 0.0, "x=Z1"},
  };
  for (const Case& c : cases) {
    // The object is made inside the loop, so each case draws its own r and the source is reset
    // before the next case.
    FixedDraw fixed(c.r);
    std::string project = question(std::string(c.text) + "[DETAIL]" + c.key + ":1:1[DETAIL]");
    EXPECT_EQ(shown(edition61::previewBody(project, kButton), 1), c.expected) << c.key << " r=" << c.r;
  }
}

TEST(Preview, PagesCarryTheEditorsBodyAndTheHintRule) {
  std::string page = edition61::previewPage(testfiles::CSTYLE());
  // The hint rule must be present and the STYLEHINT marker gone, which shows the marker was
  // replaced by the rule rather than kept.
  EXPECT_NE(page.find(".divh  { display: none; position: relative;"), std::string::npos);
  EXPECT_EQ(page.find("STYLEHINT"), std::string::npos);
  EXPECT_NE(page.find("<body id=\"edt\" oncontextmenu=\"return false\"></body></html>"), std::string::npos);
  EXPECT_NE(std::string(edition61::editPage()).find("contenteditable=\"true\""), std::string::npos);
}
