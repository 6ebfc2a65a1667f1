/*
 * Tests how templates are repaired and how values are escaped. CLEARTAGRTF strips formatting
 * inside brackets, removes the brackets and sets every \fcharset to 204. A template it cannot use
 * is returned as "ERROR\r\n" plus the reason, and isTemplateFault recognises that form.
 */
#include "core/results/rtf_template.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/results/protocol.h"

using namespace velmora::results;
using namespace velmora::text::literals;

namespace {

// Builds the expected fault text: ERROR, CR LF, then the reason.
std::string fault(std::string_view msg) { return "ERROR\r\n" + std::string(msg); }

TEST(ClearTagRtf, RepairsAndReportsTemplates) {
  const std::string unknown = std::string("Неизвестное обозначение"_w) + " \xA0";
  struct Case {
    std::string in, out;
  } cases[] = {
      {R"({\rtf1 [SUR{\b NAME}] x [SUR{\b NAME}]})", R"({\rtf1 SURNAME x SURNAME})"},
      {R"({\f0\fcharset0 Arial;}{\f1\fcharset128 MS;} [GROUP])",
       R"({\f0\fcharset204 Arial;}{\f1\fcharset204 MS;} GROUP)"},
      {"[TIMETEST] [TIMER] [TIME\\cf1 QUE]", "TIMETEST TIMER TIMEQUE"},
      {"[\\b TAB{LE}A\\b0 ]row[TABLEA]", "TABLEArowTABLEA"},
      {std::string("[Подпись]"_w), fault(unknown)},
      {"[SURXNAME]", fault(unknown + "SURXNAME")},
      {"[SURNAME] [A] [B", fault("Несоответствие количества [ ]"_w)},
      {"{\\rtf1 no tags}", fault("Этот не формат документа"_w)},
      {"only [ open", fault("Этот не формат документа"_w)},
      {"] then [SURNAME", fault(unknown)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLEARTAGRTF(c.in, protocolPlaceholders()), c.out) << c.in;
}

// Only text that starts in the fault form counts. "{\rtf1 ERROR}" is not a fault, and the message
// out-parameter is optional.
TEST(ClearTagRtf, FaultTextIsRecognised) {
  std::string msg;
  EXPECT_TRUE(isTemplateFault(CLEARTAGRTF("x", protocolPlaceholders()), &msg));
  EXPECT_EQ(msg, "Этот не формат документа"_w);
  EXPECT_FALSE(isTemplateFault("{\\rtf1 ERROR}"));
}

// Tab, CR, LF, \x01 and DEL are all dropped. Bytes above 0x7F become lower-case \'xx escapes.
TEST(RtfEscape, EscapesSpecialsAndHighBytesAndDropsControls) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text 1.5", "plain text 1.5"},
      {"a\\b{c}d", "a\\\\b\\{c\\}d"},
      {std::string("Яя"_w), "\\'df\\'ff"},
      {"\xA0\xB9", "\\'a0\\'b9"},
      {"a\tb\r\nc\x01\x7F", "abc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rtfEscape(c.in), c.out) << c.in;
}

}  // namespace
