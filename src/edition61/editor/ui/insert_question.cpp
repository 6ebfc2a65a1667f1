// "Вставить вопрос": the new question's form, and the page with the
// question's block put in front of the question the author named.
#include "edition61/editor/insertion.h"
#include "edition61/editor/ui/insertions.h"
#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

// Longest question text the form accepts.
constexpr int kQuestionTextLimit = 400;

}  // namespace

void insertQuestion(EditorSession& s, const std::string& pageHtml) {
  std::vector<SectionChoice> sections = sectionChoices(pageHtml);
  // With no section on the page, nothing is asked.
  if (sections.empty()) {
    frame::showMessage(frame::CNAMEAPP, "Нет разделов теста: вопрос некуда вставить"_w);
    return;
  }
  std::vector<std::string> sectionNames, typeNames;
  for (const SectionChoice& c : sections) sectionNames.push_back(c.name);
  for (const AnswerType& t : answerTypes()) typeNames.push_back(t.caption);

  frame::InputField text = frame::textField(std::string("Тест- Вопрос"_w), "", kQuestionTextLimit);
  // Brackets would make tags of the question's text.
  text.check = [](const std::vector<frame::InputValue>& v) { return questionTextAllowed(v[3].text); };
  text.message = std::string("Текст вопроса не может содержать [ ]"_w);
  std::optional<std::vector<frame::InputValue>> form =
      frame::askRecord("  Вставить вопрос"_w, {
                                                frame::listField(std::string("Раздел"_w), sectionNames, 1),
                                                frame::listField(std::string("Тип ответа"_w), typeNames, 1),
                                                frame::numberField(std::string("Балл"_w), 0, "9999"),
                                                text,
                                                frame::numberField(std::string("Номер вопроса"_w), 1, "9999"),
                                            });
  if (!form) return;
  const std::vector<frame::InputValue>& v = *form;
  int section = static_cast<int>(v[0].number);
  // A section number outside the list falls back to the first section: with 3 sections, both 0 and
  // 4 become 1.
  if (section < 1 || section > static_cast<int>(sections.size())) section = 1;
  // The block takes the section's own number from the page, not its position in the list.
  std::string block = questionBlock(static_cast<int>(v[1].number), static_cast<long>(v[2].number),
                                    sections[static_cast<std::size_t>(section - 1)].number, v[3].text);
  // The fifth field names the question the new block goes in front of.
  std::string page = insertQuestionBefore(pageHtml, block, static_cast<long>(v[4].number));
  gui::processEvents();
  // The whole body is replaced with the new page.
  if (s.browser) s.browser->setBodyInnerHtml(page);
}

// INSERTQUE: inserts a new question of the chosen kind.
void INSERTQUE(EditorSession& s, const std::string& pageHtml) { insertQuestion(s, pageHtml); }

}  // namespace velmora::edition61
