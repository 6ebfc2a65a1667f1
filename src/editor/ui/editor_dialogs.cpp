/*
 * Supplies the editor's project dialogs through the frame's record prompt and message box. These
 * are a six-field new-project form, a one-field name prompt for a copy, a Continue/Cancel
 * confirmation and a plain message. projectDialogs packs them as callbacks in a ProjectDialogs
 * value; its program state argument is not read.
 */
#include "editor/ui/editor_dialogs.h"

#include "frame/core/program_identity.h"
#include "frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::editor {

using namespace velmora::text::literals;

namespace {

std::string W(std::string_view s) { return std::string(s); }

// Sizes of text fields in the form: a short box, a wide box, and a large
// multi-line box of at most that many characters.
constexpr int kShortBox = 20;
constexpr int kWideBox = 100;
constexpr int kDescriptionLength = 300;

std::optional<testfiles::NewProjectForm> newProjectForm() {
  std::optional<std::vector<frame::InputValue>> v = frame::askRecord(
      "Новый проект"_w, {
                            frame::textField(W("Наименование теста"_w), "", kWideBox),
                            frame::textField(W("Текст описания теста"_w), "", kDescriptionLength),
                            frame::numberField(W("Количество разделов"_w), 1, "99"),
                            frame::numberField(W("Количество вопросов"_w), 25, "9999"),
                            frame::listField(W("Разделитель вопросов"_w), {W("  Да"_w), W("  Нет"_w)}, 1),
                            frame::textField(W("Имя проекта"_w), "", kShortBox),
                        });
  // A cancelled form, or one that returns a number of values other than six, gives nullopt. Values
  // are read by position, so their order must match the field list above.
  if (!v || v->size() != 6) return std::nullopt;
  testfiles::NewProjectForm f;
  f.title = (*v)[0].text;
  f.description = (*v)[1].text;
  f.sections = static_cast<int>((*v)[2].number);
  f.questions = static_cast<int>((*v)[3].number);
  // The list's first entry "  Да" comes back as 1 and sets the separator; any other value clears
  // it.
  f.separator = static_cast<int>((*v)[4].number) == 1;
  f.name = (*v)[5].text;
  return f;
}

std::optional<std::string> copyName(std::string_view title) {
  std::optional<std::vector<frame::InputValue>> v =
      frame::askRecord(title, {frame::textField(W("Новый проект"_w), "", kShortBox)});
  // A cancelled or empty answer gives nullopt; otherwise the name is returned as typed.
  if (!v || v->empty()) return std::nullopt;
  return (*v)[0].text;
}

}  // namespace

testfiles::ProjectDialogs projectDialogs(const frame::ProgramState&) {
  testfiles::ProjectDialogs d;
  d.newProject = newProjectForm;
  d.copyName = copyName;
  d.confirm = [](std::string_view text) {
    // The confirmation is true only when MSGMY returns 1, the first button "Продолжить".
    return frame::MSGMY(frame::CNAMEAPP, text, {W("Продолжить"_w), W("Отмена"_w)}) == 1;
  };
  d.message = [](std::string_view text) { frame::MSGMY(frame::CNAMEAPP, text); };
  return d;
}

}  // namespace velmora::editor
