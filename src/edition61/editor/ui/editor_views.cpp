// The two views of the edit page: the object view of a selected plan
// picture or sound, and the source view of the page's HTML with its save.
#include "edition61/editor/formatting.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/editor/ui/editor_format.h"
#include "core/frame/program_identity.h"
#include "edition61/frame/program_state.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/sound_bar.h"
#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"
#include "core/frame/refusals.h"
#include "platform/sys/files.h"
#include "edition61/builder/project_file.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

const common::Colour kGrey{128, 128, 128}, kWhite{255, 255, 255};

gui::Color colour(const common::Colour& c) { return {c.r, c.g, c.b}; }

}  // namespace

void showSelectedObject(EditorSession& s) {
  web::Browser* b = s.browser;
  const ProjectRow* row = s.chosen();
  if (!b || !row || !s.WinGen) return;
  if (b->selectionType() == "Control") return;
  const std::string t = b->rangeText(b->selectionRange()).value_or("");
  const SelectedObject object = selectedObject(t);
  if (object.kind == SelectedObject::Kind::None) return;
  const std::string path = sys::Path(row->folder / sys::diskName(object.file)).text();

  const bool picture = object.kind == SelectedObject::Kind::Picture;
  const int width = picture ? 700 : 470, height = picture ? 480 : 130;
  gui::Window& w = gui::defineWindow({.name = "WinObj", .kind = gui::WindowKind::Modal, .width = width,
                                      .height = height, .caption = false, .sysMenu = false,
                                      .back = colour(s.st->colours[1])});
  gui::Window* self = &w;
  // A click on the window's background closes it.
  w.add({.name = "lblBack", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = width, .height = height,
         .transparent = true, .on = {.click = [self] { self->close(0); }}});
  if (picture) {
    w.add({.name = "Image1", .kind = gui::Kind::Image, .x = 5, .y = 30, .width = 690, .height = 420,
           .back = gui::Color{255, 255, 255}, .picture = path});
  } else {
    // The author starts the sound with the bar's play button.
    frame::addSoundBar(w, path, 80, 55);
  }
  // The whole selected text, on as many lines as it takes.
  w.add({.name = "lblFile", .kind = gui::Kind::Label, .x = 5, .y = 5, .width = width - 10, .height = 20,
         .caption = t, .transparent = true, .font = {"Arial", 10}, .fitText = true});
  frame::addLabelFrame(w, "lblObj", 0, 0, height - 1, width - 1, 1, {kWhite, kGrey});
  w.center();
  w.activate();
  w.run();
  if (!picture) gui::stopSound();
}

// SHOWOBJ: shows the selected plan picture or sound in its own window.
void SHOWOBJ(EditorSession& s) { showSelectedObject(s); }

namespace {

// The source view's save button: writes the view's text as <project>.htm or as
// the project file.
void saveSourceView(EditorSession& s, gui::Window& window) {
  const ProjectRow* row = s.chosen();
  if (!row) return;
  const std::string code = window.control("Edit_1")->value();
  const int choice = frame::askChoice(frame::CNAMEAPP, std::string("Сохранить "_w) + sys::Path(row->folder).text() + "/",
                                      {"htm", "bht"});
  // Closing the question without a choice saves nothing and keeps the box.
  if (choice == 0) return;
  if (choice == 1) {
    const std::filesystem::path file = row->folder / sys::diskName(row->name + ".htm");
    // A file that cannot be written leaves the box open with its text.
    if (const sys::Status written = sys::disk::writeWholeFile(file, code); !written) {
      frame::showMessage(frame::CNAMEAPP,
                         frame::withRefusal(std::string("Не удалось записать "_w) + sys::Path(file).text(), written));
      return;
    }
    window.close(1);
    return;
  }
  if (const sys::Status written = testfiles::writeProjectFile(row->folder / sys::diskName(row->name), code); !written) {
    frame::showMessage(frame::CNAMEAPP,
                       frame::withRefusal(std::string("Не удалось записать "_w) + sys::Path(row->folder).text(), written));
    return;
  }
  window.close(2);
  // The project is read back from its file and previewed; edit mode ends.
  s.WinGen->control("Grid1")->setNumber(s.projects.openRow);
  projectChange(s);
}

}  // namespace

void showPageSource(EditorSession& s, std::string_view pageHtml) {
  const ProjectRow* row = s.chosen();
  if (!row || !s.WinGen) return;
  const std::string text = sourceViewText(pageHtml, folderAddress(sys::Path(row->folder).text()));
  // The window's height counts its caption; the controls lie in the area below it.
  const int height = static_cast<int>(550 * s.st->heightScale);
  constexpr int kCaption = 30;
  gui::Window& w = gui::defineWindow({.name = "WinHtml", .kind = gui::WindowKind::Modal, .width = 1000,
                                      .height = height - kCaption, .title = std::string("Просмотр кода теста"_w),
                                      .back = colour(s.st->colours[2])});
  gui::Window* self = &w;
  EditorSession* sp = &s;
  w.add({.name = "Edit_1", .kind = gui::Kind::EditBox, .x = 2, .y = 2, .width = 980, .height = height - 80,
         .caption = text, .maxLength = 600000, .font = {"Courier New", 9}});
  w.add({.name = "butSave", .kind = gui::Kind::Button, .x = 800, .y = height - 70, .width = 100, .height = 25,
         .caption = std::string("Сохранить"_w), .on = {.click = [sp, self] { saveSourceView(*sp, *self); }}});
  w.center();
  w.activate();
  w.run();
}

// SHOWHTMLCODE: shows the page's HTML source in its own window.
void SHOWHTMLCODE(EditorSession& s, std::string_view pageHtml) { showPageSource(s, pageHtml); }

}  // namespace velmora::edition61
