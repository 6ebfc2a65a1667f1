// The editor's window: its controls, its opening, its sizes and its close.
#include <QWidget>

#include "edition61/editor/formatting.h"
#include "edition61/editor/preview.h"
#include "edition61/editor/project_listing.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/editor/ui/editor_dialogs.h"
#include "edition61/editor/ui/editor_format.h"
#include "edition61/editor/ui/editor_pictures.h"
#include "edition61/editor/ui/insertions.h"
#include "core/frame/program_identity.h"
#include "edition61/frame/program_state.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/help_file.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/window.h"
#include "platform/sys/launch.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"
#include "core/resources/resources.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

// The window's layout was made for a frame whose caption and borders take
// this many pixels of its height; the client area is that much lower.
constexpr int kFrameHeight = 30;

// Truncates toward zero, so a base of 55 at a scale of 1.25 gives 68 (68.75 cut), and every place
// scaled from the same base lands on the same pixel.
int scaled(double base, double k) { return static_cast<int>(base * k); }

gui::Color colour(const common::Colour& c) { return {c.r, c.g, c.b}; }

// A main-toolbar button carries both a caption and a picture, with an empty tooltip.
gui::ToolButton mainTool(const char* name, std::string_view caption, const char* picture,
                         std::function<void()> run) {
  return {.name = name, .picture = picture, .caption = std::string(caption), .tooltip = "", .click = std::move(run)};
}

// An editing-toolbar button has no caption, only a tooltip, and uses its picture name as its
// control name as well.
gui::ToolButton editTool(const char* picture, std::string_view tooltip, std::function<void()> run) {
  return {.name = picture, .picture = picture, .tooltip = std::string(tooltip), .click = std::move(run)};
}

// An editing command of the page.
std::function<void()> command(EditorSession* s, const char* name) {
  // The browser is looked up when the button is clicked, not when the toolbar is built, so a click
  // after forgetEditorWindow has cleared it does nothing; name must live as long as the window, as
  // the literals passed here do.
  return [s, name] {
    if (s->browser) s->browser->execCommand(name);
  };
}

std::vector<gui::MenuItem> pictureMenu(EditorSession* s) {
  // Each item captures the session pointer and its align value; the last item passes std::nullopt
  // rather than any string.
  auto align = [s](std::optional<std::string_view> value) { return [s, value] { setSelectedPictureAttribute(*s, "align", value); }; };
  // Entries with an empty name and caption stand between the groups of items, here and in the
  // table menu.
  return {
      {.name = "mnuImgInsert", .caption = "Вставить изображение"_s, .action = [s] { runInsertCommand(*s, kInsertPicture); }},
      {.name = "", .caption = ""},
      {.name = "mnuImgLeft", .caption = "Положение-слева"_s, .action = align("left")},
      {.name = "mnuImgCenter", .caption = "Положение-центр"_s, .action = align("center")},
      {.name = "mnuImgRight", .caption = "Положение-справа"_s, .action = align("right")},
      {.name = "mnuImgNone", .caption = "Без определенияа"_s, .action = align(std::nullopt)},
  };
}

std::vector<gui::MenuItem> tableMenu(EditorSession* s) {
  // name and value are string literals captured by pointer, so they stay valid for every later
  // click.
  auto set = [s](const char* name, const char* value) { return [s, name, value] { setSelectedTableAttribute(*s, name, value); }; };
  return {
      {.name = "mnuTblInsert", .caption = "Вставить таблицу"_s, .action = [s] { runInsertCommand(*s, kInsertTable); }},
      {.name = "", .caption = ""},
      {.name = "mnuTblLeft", .caption = "Положение-слева"_s, .action = set("align", "left")},
      {.name = "mnuTblCenter", .caption = "Положение-центр"_s, .action = set("align", "center")},
      {.name = "mnuTblRight", .caption = "Положение-справа"_s, .action = set("align", "right")},
      {.name = "", .caption = ""},
      {.name = "mnuTblAll", .caption = "Обрамление-полностью"_s, .action = set("rules", "all")},
      {.name = "mnuTblCols", .caption = "Обрамление-колонки"_s, .action = set("rules", "cols")},
      {.name = "mnuTblRows", .caption = "Обрамление-строки"_s, .action = set("rules", "rows")},
      {.name = "mnuTblNone", .caption = "Обрамление-таблица"_s, .action = set("rules", "none")},
  };
}

std::vector<gui::ToolButton> editingTools(EditorSession* s) {
  // A value-initialized button, placed between the groups of the bar.
  gui::ToolButton sep{};
  // The picture and table buttons get an empty click handler; their commands sit in the drop-down
  // menus attached below, whose first item does the insertion.
  gui::ToolButton image = editTool("IMAGE", " Вставить изображение"_w, {});
  image.dropDown = pictureMenu(s);
  gui::ToolButton table = editTool("TBL", "Вставить таблицу"_w, {});
  table.dropDown = tableMenu(s);
  return {
      editTool("SAVE", "Сохранить"_w, [s] { projectSave(*s); }),
      sep,
      editTool("UNDO", "Отменить"_w, command(s, "Undo")),
      editTool("REDO", "Повторить"_w, command(s, "Redo")),
      sep,
      editTool("CUT", "Вырезать"_w, command(s, "Cut")),
      editTool("COPY", "Копировать"_w,
               [s] {
                 if (s->browser) s->browser->execCommand("Copy");
                 // Marks the clipboard state as filled by this button's Copy; the Cut button
                 // beside it does not set this.
                 s->clipboard.ownCopy = true;
               }),
      editTool("PASTE", "Вставить"_w, [s] { pasteClipboard(*s); }),
      sep,
      editTool("BOLD", "Полужирный"_w, command(s, "Bold")),
      editTool("ITALIC", "Курсив"_w, command(s, "Italic")),
      editTool("UNDER", "Подчеркнутый"_w, command(s, "Underline")),
      editTool("STRIKE", "Перечеркнутый"_w, command(s, "StrikeThrough")),
      sep,
      editTool("SUB", "Подстрочный"_w, command(s, "Subscript")),
      editTool("SUP", "Надстрочный"_w, command(s, "Superscript")),
      sep,
      editTool("FCLR", "Цвет шрифта"_w, [s] { colourCommand(*s, "ForeColor"); }),
      editTool("BCLR", "Цвет фона"_w, [s] { colourCommand(*s, "BackColor"); }),
      sep,
      editTool("SYMB", "Вставить символ"_w, [s] { runInsertCommand(*s, kInsertSymbol); }),
      editTool("HR", "Вставить линию"_w, command(s, "InsertHorizontalRule")),
      image,
      table,
      sep,
      editTool("QUE", "Вставить вопрос"_w, [s] { runInsertCommand(*s, kInsertQuestion); }),
      editTool("HINT", "Вставить подсказку"_w, [s] { runInsertCommand(*s, kInsertHint); }),
      editTool("AUDI", "Вставить звук"_w, [s] { runInsertCommand(*s, kInsertSound); }),
      editTool("PLAN", "Вставить изображение плана"_w, [s] { runInsertCommand(*s, kInsertPlan); }),
      editTool("PROP", "Просмотр объекта"_w, [s] { showSelectedObject(*s); }),
  };
}

void openHelp(const ProgramState& st) { frame::openHelpFile(frame::CNAMEAPP, st.appFolder); }

// The panel height for the window's height, and the places that follow it.
void layOutEditorWindow(EditorSession& s) {
  gui::Window* w = s.WinGen;
  // onSize may come before buildControls has added the controls, and after forgetEditorWindow has
  // cleared WinGen; both leave nothing to lay out.
  if (!w || !w->control("Browser")) return;
  const ProgramState& st = *s.st;
  int top = scaled(55, st.heightScale);
  // kFrameHeight is added back because the window was defined that much shorter than its layout,
  // and 40 pixels are left below the panel: at height scale 1 and the opening height of 540, h =
  // 540 + 30 - 55 - 40 = 475.
  int h = w->height() + kFrameHeight - top - 40;
  // A window dragged very short still keeps a 70-pixel list and panel, so the browser below keeps
  // 6 pixels rather than a negative height.
  if (h < 70) h = 70;
  w->control("Grid1")->move(1, top);
  w->control("Grid1")->resize(scaled(140, st.widthScale), h);
  w->control("Win1")->move(s.editPanel[0], top);
  w->control("Win1")->resize(s.editPanel[1], h);
  // The browser sits 61 pixels into the panel (31 for the toolbar, 30 for the font and search
  // strip), is 64 pixels shorter than it and one pixel in from each side.
  w->control("Browser")->resize(s.editPanel[1] - 2, h - 64);
}

// Needs WinGen and st already set; every control is placed once here, and only Grid1, Win1 and
// Browser are moved or resized later by layOutEditorWindow.
void buildControls(EditorSession& s) {
  EditorSession* sp = &s;
  gui::Window& w = *s.WinGen;
  const ProgramState& st = *s.st;
  const gui::Color dark = colour(st.colours[2]), medium = colour(st.colours[1]), white{255, 255, 255};
  // The main toolbar takes the band above the strip: at height scale 1, top 55 and a strip of 21
  // give a toolbar 34 high and the strip from 34 to 55.
  const int top = scaled(55, st.heightScale), stripH = scaled(21, st.heightScale);
  const int x0 = s.editPanel[0], width = scaled(800, st.widthScale);

  w.add({.name = "ToolBar_M", .kind = gui::Kind::ToolBar, .x = 0, .y = 0, .width = width,
         .height = top - stripH, .font = {"Arial", 11},
         .tools = {
             mainTool("butNew", "Новый"_w, "NEW24", [sp] { newProject(*sp); }),
             mainTool("butDel", "Удалить"_w, "DEL24", [sp] { deleteProject(*sp); }),
             mainTool("butCopy", "Копия"_w, "COPY24", [sp] { copyProject(*sp); }),
             mainTool("butCreate", "Создать"_w, "CREATE24", [sp] { buildTest(*sp); }),
             mainTool("butHelp", "Справка"_w, "HELP", [sp] { openHelp(*sp->st); }),
         }});
  w.add({.name = "lblFon1", .kind = gui::Kind::Label, .x = 0, .y = top - stripH, .width = width,
         .height = stripH, .back = dark});
  w.add({.name = "lblPrj", .kind = gui::Kind::Label, .x = 1, .y = top - stripH, .width = scaled(140, st.widthScale),
         .height = stripH, .caption = "Проекты"_s, .fore = white, .transparent = true,
         .align = gui::Align::Center, .font = {"Arial", double(st.font9)}});
  w.add({.name = "lblTema", .kind = gui::Kind::Label, .x = x0, .y = top - stripH, .width = s.editPanel[1],
         .height = stripH, .fore = white, .transparent = true, .align = gui::Align::Center,
         .font = {"Arial", double(st.font9)}});

  std::vector<std::string> names;
  // The list's entries follow the order of projects.projects, so entry n is row n-1 there, the
  // same 1-based numbering chosen() reads from openRow.
  for (const auto& row : s.projects.projects) names.push_back(row.name);
  w.add({.name = "Grid1", .kind = gui::Kind::ListBox, .x = 1, .y = top, .width = scaled(140, st.widthScale),
         .height = 100, .items = names, .font = {"Arial", 9},
         .on = {.dblclick = [sp] { openChosenProject(*sp); }}});

  // The editing panel Win1: its controls lie on the window at the panel's place.
  w.add({.name = "Win1", .kind = gui::Kind::Label, .x = x0, .y = top, .width = s.editPanel[1], .height = 100,
         .back = medium});
  w.add({.name = "ToolBar_1", .kind = gui::Kind::ToolBar, .x = x0, .y = top, .width = s.editPanel[1], .height = 31,
         .back = medium, .tools = editingTools(sp), .toolSize = 24});
  const int y1 = top + 31;
  w.add({.name = "lblFonWin1", .kind = gui::Kind::Label, .x = x0, .y = y1, .width = s.editPanel[1], .height = 30,
         .back = dark});
  w.add({.name = "lblFont", .kind = gui::Kind::Label, .x = x0 + 4, .y = y1 + 7, .width = 40, .height = 17,
         .caption = "Шрифт"_s, .fore = white, .transparent = true, .font = {"Arial", 9}});
  w.add({.name = "cboFont", .kind = gui::Kind::ComboBox, .x = x0 + 46, .y = y1 + 4, .width = 120,
         .height = 22, .items = AFONT(), .font = {"Arial", 9}, .listHeight = 320});
  w.add({.name = "cboSize", .kind = gui::Kind::ComboBox, .x = x0 + 170, .y = y1 + 4, .width = 50,
         .height = 22, .items = ASIZENAME(), .font = {"Arial", 9}});
  // Both numbers are 1-based list positions: the first font and the third size are shown at start.
  w.control("cboFont")->setNumber(1);
  w.control("cboSize")->setNumber(3);
  // The lists speak only once the author changes them.
  w.control("cboFont")->events().change = [sp] { fontChosen(*sp); };
  w.control("cboSize")->events().change = [sp] { sizeChosen(*sp); };
  w.add({.name = "lblFind", .kind = gui::Kind::Label, .x = x0 + 230, .y = y1 + 7, .width = 40,
         .height = 17, .caption = "Найти"_s, .fore = white, .transparent = true, .font = {"Arial", 9}});
  w.add({.name = "txtFind", .kind = gui::Kind::TextBox, .x = x0 + 272, .y = y1 + 4, .width = 170,
         .height = 22, .tooltip = "Поиск: \"Начать\" - \"Продолжить\""_s});
  w.add({.name = "FIND2", .kind = gui::Kind::Button, .x = x0 + 444, .y = y1 + 4, .width = 22, .height = 22,
         .picture = "FIND2", .on = {.click = [sp] { findFromBox(*sp, 1); }}});
  w.add({.name = "FIND1", .kind = gui::Kind::Button, .x = x0 + 468, .y = y1 + 4, .width = 22, .height = 22,
         .picture = "FIND1", .on = {.click = [sp] { findFromBox(*sp, 0); }}});
  // BUTEDT and BUTPRINT are placed from the panel's right edge: with a panel 640 wide, BUTEDT
  // spans x0+506 to x0+606 and BUTPRINT x0+610 to x0+636; they are never moved, as resizing
  // changes only the height.
  w.add({.name = "BUTEDT", .kind = gui::Kind::OwnerButton, .x = x0 + s.editPanel[1] - 134, .y = y1 + 3,
         .width = 100, .height = 24, .caption = "Редактировать"_s, .font = {"Arial", 9},
         .on = {.click = [sp] { startEditingProject(*sp); }}});
  w.add({.name = "BUTPRINT", .kind = gui::Kind::OwnerButton, .x = x0 + s.editPanel[1] - 30, .y = y1 + 3,
         .width = 26, .height = 24, .picture = "PRINT", .tooltip = "Печать"_s,
         .on = {.click = [sp] { printOpenProject(*sp); }}});

  w.add({.name = "Browser", .kind = gui::Kind::Host, .x = x0 + 1, .y = top + 61, .width = s.editPanel[1] - 2,
         .height = 100});
  // The session keeps only a plain pointer to the browser placed in the host; forgetEditorWindow
  // clears it when the window goes.
  auto* browser = new web::Browser;
  w.control("Browser")->placeInHost(browser);
  s.browser = browser;
  w.add({.name = "edtclip", .kind = gui::Kind::EditBox, .x = 0, .y = 0, .width = 1, .height = 1,
         .visible = false});
}

void hotKeys(EditorSession& s) {
  EditorSession* sp = &s;
  gui::Window& w = *s.WinGen;
  // Alt+H goes through runInsertCommand, so the source view opens only while the editable page is
  // shown and no object is selected.
  w.setHotKey('H', gui::key::Alt, [sp] { runInsertCommand(*sp, kShowSource); });
  // Return and the keypad's Enter both reach editKeyPressed with 'R', while Delete passes 'D'.
  w.setHotKey(gui::key::Return, 0, [sp] { editKeyPressed(*sp, 'R'); });
  w.setHotKey(gui::key::Enter, 0, [sp] { editKeyPressed(*sp, 'R'); });  // the keypad's
  w.setHotKey(gui::key::Delete, 0, [sp] { editKeyPressed(*sp, 'D'); });
}

// INITEDIT: the editor window opens on the welcome page.
void showEditorWelcome(EditorSession& s) {
  // Runs from the window's onInit; without a browser the page stays empty.
  if (s.browser) s.browser->navigate(welcomePage());
}

}  // namespace

std::unique_ptr<EditorSession> openEditor(ProgramState& st, dbf::Engine& engine) {
  // The session lives on the heap, so the raw pointer sp captured by every handler stays valid
  // while the unique_ptr is handed to the caller.
  auto s = std::make_unique<EditorSession>();
  EditorSession* sp = s.get();
  s->st = &st;
  s->engine = &engine;
  // The settings table is read before any size is computed, so whatever applyWindowSize sets in st
  // is in place for the scales read below; without SETT the scales stay as they were.
  if (dbf::Table* sett = engine.select("SETT")) applyWindowSize(st, *sett);
  // These replace the struct's unscaled defaults of 145 and 640: at width scale 1.25 the panel
  // starts at 181 and is 800 wide.
  s->editPanel[0] = scaled(145, st.widthScale);
  s->editPanel[1] = scaled(640, st.widthScale);
  s->projects.root = sys::diskName(st.projectsFolder);
  // Each project's folder is the projects root joined with its name, in the order listProjects
  // returns.
  for (std::string& name : listProjects(st.projectsFolder))
    s->projects.projects.push_back({name, s->projects.root / sys::diskName(name)});
  s->dialogs = projectDialogs(st);
  frame::installButtonPainter();
  // The print function reports false when no browser exists, as after the window has been
  // forgotten.
  s->print = [sp] { return sp->browser && sp->browser->printWithDialog(); };
  resources::init();
  registerEditorPictures();

  // Equal min and max widths fix the width, so resizing changes only the height, which is all
  // layOutEditorWindow adjusts.
  const int width = scaled(800, st.widthScale);
  gui::Window& w = gui::defineWindow({
      .name = "WinGen",
      .kind = gui::WindowKind::Child,
      .width = width,
      .height = scaled(570, st.heightScale) - kFrameHeight,
      .title = std::string(frame::CNAMEAPP) + " " + std::string(frame::CVER) + " - Редактор тестов"_s,
      .resizable = true,
      .back = colour(st.colours[1]),
      .icon = "VRKDI",
      // A close asked by the desktop asks about unsaved edits first.
      .closeRule = gui::CloseRule::OwnRoad,
      .onCloseAsked = [sp] { closeEditorWindow(*sp); },
      .onInit = [sp] { showEditorWelcome(*sp); },
      .onRelease = [sp] { forgetEditorWindow(*sp); },
      .onSize = [sp] { layOutEditorWindow(*sp); },
      .minWidth = width,
      .maxWidth = width,
      .minHeight = 300 - kFrameHeight,
  });
  // WinGen must be set before buildControls and hotKeys, which dereference it without checking.
  s->WinGen = &w;
  buildControls(*s);
  hotKeys(*s);
  // Only highlights the first list entry; openRow is not touched here.
  if (!s->projects.projects.empty()) w.control("Grid1")->setNumber(1);
  // The edit button, the editing toolbar and both font lists start disabled.
  for (const char* name : {"BUTEDT", "ToolBar_1", "cboFont", "cboSize"}) w.control(name)->setEnabled(false);
  // Controls were added at a placeholder height of 100; this first layout gives them the window's
  // real height.
  layOutEditorWindow(*s);
  w.center();
  w.activate();
  return s;
}

// Once forgetEditorWindow has cleared WinGen, the destructor releases nothing.
EditorSession::~EditorSession() {
  if (WinGen) WinGen->release();
}

void runEditorMode(ProgramState& st, dbf::Engine& engine) {
  std::unique_ptr<EditorSession> s = openEditor(st, engine);
  // Runs the window's loop; the session is destroyed when this returns.
  s->WinGen->run();
}

void forgetEditorWindow(EditorSession& s) {
  // The browser goes with the window's widgets; the session forgets it first.
  s.browser = nullptr;
  s.WinGen = nullptr;
  // Closes every table the engine holds, the settings table among them.
  if (s.engine) s.engine->closeAll();
}

// EDITORCLOSE: forgets the closed editor window and closes its tables.
void EDITORCLOSE(EditorSession& s) { forgetEditorWindow(s); }

// GENER: opens the editor and waits until its window closes.
void GENER(ProgramState& st, dbf::Engine& engine) { runEditorMode(st, engine); }

}  // namespace velmora::edition61
