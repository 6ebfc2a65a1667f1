/*
 * Builds the ProjectDialogs set that the project operations are given: the new-project form, the
 * copy-name form, a two-button confirmation and a plain message. Each is shown with the program's
 * dialog toolkit, and the boxes are titled with the application name. The two forms give no result
 * when they are closed, or when their reply does not hold the expected number of fields.
 */
#include "edition61/editor/ui/editor_dialogs.h"

#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

// Sizes of text fields in the form: a short box, a wide box, and a large
// multi-line box of at most that many characters.
constexpr int kShortBox = 20;
constexpr int kWideBox = 100;
constexpr int kDescriptionLength = 300;

std::optional<NewProjectForm> newProjectForm() {
  std::optional<std::vector<frame::InputValue>> v = frame::askRecord(
      "Новый проект"_w, {
                            frame::textField("Наименование теста"_s, "", kWideBox),
                            frame::textField("Текст описания теста"_s, "", kDescriptionLength),
                            frame::numberField("Количество разделов"_s, 1, "99"),
                            frame::numberField("Количество вопросов"_s, 25, "9999"),
                            frame::listField("Разделитель вопросов"_s, {"  Да"_s, "  Нет"_s}, 1),
                            frame::textField("Имя проекта"_s, "", kShortBox),
                        });
  // The answers come back in the order of the fields. A closed form, or any count other than six,
  // gives no form at all.
  if (!v || v->size() != 6) return std::nullopt;
  NewProjectForm f;
  f.title = (*v)[0].text;
  f.description = (*v)[1].text;
  f.sections = static_cast<int>((*v)[2].number);
  f.questions = static_cast<int>((*v)[3].number);
  // The separator is on only when the list answers 1; any other number leaves it off.
  f.separator = static_cast<int>((*v)[4].number) == 1;
  f.name = (*v)[5].text;
  return f;
}

std::optional<std::string> copyName(std::string_view title) {
  std::optional<std::vector<frame::InputValue>> v =
      frame::askRecord(title, {frame::textField("Новый проект"_s, "", kShortBox)});
  // The new name is the text of the single field. A closed form, or an empty reply, gives no name.
  if (!v || v->empty()) return std::nullopt;
  return (*v)[0].text;
}

}  // namespace

ProjectDialogs projectDialogs(const ProgramState&) {
  ProjectDialogs d;
  d.newProject = newProjectForm;
  d.copyName = copyName;
  d.confirm = [](std::string_view text) {
    // True only when showMessage returns 1, which is taken as "Продолжить". Any other result,
    // "Отмена" included, gives false.
    return frame::showMessage(frame::CNAMEAPP, text, {"Продолжить"_s, "Отмена"_s}) == 1;
  };
  d.message = [](std::string_view text) { frame::showMessage(frame::CNAMEAPP, text); };
  return d;
}

}  // namespace velmora::edition61
