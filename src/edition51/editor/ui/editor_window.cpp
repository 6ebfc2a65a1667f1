// The editor window WinGen: its controls, its opening and closing, loading
// the chosen project into its grids and labels, and the preview.
#include <QWidget>
#include <algorithm>

#include "edition51/editor/core/project_operations.h"
#include "edition51/editor/ui/editor.h"
#include "edition51/editor/ui/editor_pictures.h"
#include "edition51/editor/ui/window_parts.h"
#include "edition51/kit/button_sets.h"
#include "edition51/kit/grid_headers.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/help_file.h"
#include "platform/gui/window.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/launch.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "core/resources/resources.h"

namespace velmora::edition51::editor {

namespace {

using namespace text::literals;

int scaled(double base, double k) { return static_cast<int>(base * k); }

// Writes the page into the working folder and shows it; a page that cannot
// be written is shown inline, so the preview still appears. The page is the
// station's own and made again at every choice, so it replaces the old one
// whole but is not waited for on the disk.
bool writePreviewFile(const std::string& path, std::string_view page) {
  sys::AtomicWriter out(sys::diskName(path));
  return out.write(page) && out.commit(false);
}

void showPage(EditorSession& s, const std::string& page) {
  if (!s.browser) return;
  if (!s.previewFile.empty() && writePreviewFile(s.previewFile, page))
    s.browser->navigate(s.previewFile);
  else
    s.browser->navigateHtml(page, s.project.mediaFolder);
}

// Fills Grid1 with no row chosen and without the choice event, so the
// description stays in the preview until the author chooses a question.
void fillQuestions(EditorSession& s) {
  gui::Control* grid = s.WinGen->control("Grid1");
  gui::Handler change = std::move(grid->events().change);
  grid->setRows(s.questionRows);
  grid->setNumber(0);
  grid->events().change = std::move(change);
}

// Fills Grid2 with the sections.
void fillSections(EditorSession& s, const std::vector<std::vector<std::string>>& rows) {
  s.WinGen->control("Grid2")->setRows(rows);
}

struct ToolSpec {
  const char* name;
  std::string caption;
  std::string tooltip;
  const char* picture;
  void (*run)(EditorSession&);
};

void openHelp(EditorSession& s) {
  if (s.ctx->openHelp)
    s.ctx->openHelp(s.ctx->programFolder + std::string(frame::HELPFILE));
  else
    frame::openHelpFile(s.ctx->appName, s.ctx->programFolder);
}

void openTransfer(EditorSession& s) {
  if (!requireProject(s)) return;
  transferQuestions(*s.ctx, s.projectNames);
}

void buildControls(EditorSession& s) {
  EditorSession* sp = &s;
  gui::Window& w = *s.WinGen;
  const EditorContext& c = *s.ctx;
  const InterfaceTexts& t = c.texts;
  const gui::Color light = frame::guiColour(c.colours[0]), dark = frame::guiColour(c.colours[2]);
  const int width = scaled(800, c.widthScale), height = scaled(575, c.heightScale);

  addWindowTop(w, c.appName + " - " + t.at(StartText::TestEditor), true);
  const int bandTop = kTitleHeight;
  w.add({.name = "imgFW", .kind = gui::Kind::Image, .x = 0, .y = bandTop, .width = width, .height = 59,
         .picture = "FW", .stretch = true});
  w.add({.name = "lblFWLine", .kind = gui::Kind::Label, .x = 0, .y = bandTop + 59, .width = width, .height = 1,
         .back = gui::Color{255, 255, 255}});
  const ToolSpec tools[] = {
      {"tbar1", t.at(ButtonText::New), t.at(GeneratorText::NewProject), "NEW32", newProjectFromForm},
      {"tbar2", t.at(ButtonText::Open), t.at(GeneratorText::OpenProject), "OPEN32", editLoadedProject},
      {"tbar3", t.at(ButtonText::Delete), t.at(GeneratorText::DeleteProject), "DEL32", deleteLoadedProject},
      {"tbar4", t.at(ButtonText::Copy), t.at(GeneratorText::CopyProject), "COPY32", copyLoadedProject},
      {"tbar5", t.at(ButtonText::Wrap), t.at(GeneratorText::MergeTests), "MERGE32", openTransfer},
      {"tbar6", std::string("Импорт"_w), t.at(GeneratorText::ConvertTest), "CONVERT32", importOlderProject},
      {"tbar7", t.at(ButtonText::Create), t.at(GeneratorText::GenerateTest), "CREATE32", buildWorkingTest},
      {"tbar8", t.at(ButtonText::Help), "", "HELP", openHelp},
  };
  int x = scaled(155, c.widthScale);
  for (const ToolSpec& tool : tools) {
    auto run = tool.run;
    const bool help = std::string_view(tool.name) == "tbar8";
    w.add({.name = tool.name, .kind = gui::Kind::OwnerButton, .x = x, .y = bandTop + 2, .width = 80,
           .height = 55, .caption = tool.caption,
           .font = help ? gui::Font{"Arial", 10} : gui::Font{"Arial", 9}, .picture = tool.picture,
           .cargo = std::string("WinGen") + tool.name, .tooltip = tool.tooltip,
           .on = {.click = [sp, run] { run(*sp); }}, .picturePlace = gui::PicturePlace::Above});
    x += 80;
  }

  // The left column: the project list and the questions.
  const int left = 5, colW = scaled(140, c.widthScale);
  int y = bandTop + 66;
  w.add({.name = "lblPrj", .kind = gui::Kind::Label, .x = left, .y = y, .width = colW, .height = 18,
         .caption = t.at(GeneratorText::ProjectFile), .transparent = true, .font = {"Arial", double(c.font9)}});
  y += 19;
  w.add({.name = "cboProject", .kind = gui::Kind::ComboBox, .x = left, .y = y, .width = colW, .height = 22,
         .items = s.projectNames, .back = light, .font = {"Arial", double(c.font9)}, .listHeight = scaled(400, c.heightScale),
         .listBack = light});
  y += 28;
  const std::vector<std::string> heads = {t.at(NounText::Question), t.at(NounText::Points), t.at(NounText::Section)};
  const std::vector<int> widths = {scaled(50, c.widthScale), scaled(35, c.widthScale), scaled(35, c.widthScale)};
  y += 21;
  w.add({.name = "Grid1", .kind = gui::Kind::Grid, .x = left, .y = y, .width = colW, .height = height - y - 10,
         .items = {"", "", ""}, .back = light, .font = {"Arial", double(c.font8)},
         .columnWidths = {widths[0], widths[1], widths[2]},
         .columnAlign = {gui::Align::Center, gui::Align::Center, gui::Align::Center},
         .on = {.change = [sp] { previewChosenQuestion(*sp); }}});
  // Header labels over the three columns; a click sorts the grid by its column.
  kit::addGridHeaders(w, "Grid1", widths, heads, 20, {.text = {0, 0, 0}, .back = c.colours[0], .line = c.colours[2]},
                      false, true);

  // The right area.
  const int rx = scaled(155, c.widthScale), rw = scaled(640, c.widthScale);
  y = bandTop + 64;
  w.add({.name = "lblTemaL1", .kind = gui::Kind::Label, .x = rx, .y = y, .width = rw, .height = 1, .back = dark});
  w.add({.name = "lblTema1", .kind = gui::Kind::Label, .x = rx, .y = y + 1, .width = rw, .height = 22,
         .back = light, .align = gui::Align::Center, .font = {"Times New Roman", double(c.font10), true}});
  w.add({.name = "lblTemaL2", .kind = gui::Kind::Label, .x = rx, .y = y + 23, .width = rw, .height = 1,
         .back = gui::Color{0, 0, 0}});
  y += 28;
  const int half = scaled(320, c.widthScale);
  w.add({.name = "lblSec", .kind = gui::Kind::Label, .x = rx, .y = y, .width = 150, .height = 18,
         .caption = t.at(GeneratorText::TestSections), .transparent = true, .font = {"Arial", double(c.font9)}});
  // The captions stand over the last three columns, apart by blanks that grow with the scale.
  // They end at the grid's right edge and may reach over the name column, so
  // the three always fit on one line.
  const std::string gap(static_cast<std::size_t>(2 * c.widthScale), ' ');
  w.add({.name = "lblSecH", .kind = gui::Kind::Label, .x = rx + scaled(150, c.widthScale), .y = y,
         .width = half - scaled(150, c.widthScale), .height = 18,
         .caption = t.at(GeneratorText::Total) + gap + t.at(GeneratorText::Choose) + gap + t.at(NounText::Time),
         .transparent = true, .align = gui::Align::Right, .font = {"Arial", double(c.font8)}});
  w.add({.name = "lblRez", .kind = gui::Kind::Label, .x = rx + half + 5, .y = y, .width = rw - half - 5,
         .height = 18, .transparent = true, .font = {"Arial", double(c.font9)}});
  y += 19;
  w.add({.name = "Grid2", .kind = gui::Kind::Grid, .x = rx, .y = y, .width = half, .height = scaled(80, c.heightScale),
         .items = {"", "", "", "", ""}, .back = light, .font = {"Arial", double(c.font8)},
         .columnWidths = {scaled(16, c.widthScale), scaled(200, c.widthScale), scaled(30, c.widthScale), scaled(30, c.widthScale),
                          scaled(30, c.widthScale)},
         // The cells are centred, but for the section names at the left.
         .columnAlign = {gui::Align::Center, gui::Align::Left, gui::Align::Center, gui::Align::Center,
                         gui::Align::Center}});
  w.add({.name = "EditRez", .kind = gui::Kind::EditBox, .x = rx + half + 5, .y = y, .width = scaled(315, c.widthScale),
         .height = scaled(80, c.heightScale), .readOnly = true, .back = light, .font = {"Arial", double(c.font8)}});
  y += scaled(80, c.heightScale) + 4;
  w.add({.name = "lblTema3", .kind = gui::Kind::Label, .x = rx, .y = y, .width = half, .height = 20,
         .transparent = true, .font = {"Arial", double(c.font9)}});
  w.add({.name = "LblGen", .kind = gui::Kind::Label, .x = rx + half + 5, .y = y, .width = 150, .height = 20,
         .transparent = true, .font = {"Arial", double(c.font9)}, .visible = false});
  y += 22;
  w.add({.name = "LblQ", .kind = gui::Kind::Label, .x = rx, .y = y, .width = 250, .height = 22,
         .transparent = true, .font = {"Times New Roman", double(c.font12)}});
  w.add({.name = "bWave", .kind = gui::Kind::OwnerButton, .x = rx + rw - 165, .y = y, .width = 80, .height = 20,
         .caption = t.at(NounText::Sound), .font = {"Arial", 9}, .enabled = false,
         .on = {.click = [sp] { showQuestionObject(*sp, "bWave"); }}});
  w.add({.name = "bPlan", .kind = gui::Kind::OwnerButton, .x = rx + rw - 80, .y = y, .width = 80, .height = 20,
         .caption = t.at(NounText::Plan), .font = {"Arial", 9}, .enabled = false,
         .on = {.click = [sp] { showQuestionObject(*sp, "bPlan"); }}});
  y += 24;
  w.add({.name = "Browser", .kind = gui::Kind::Host, .x = rx, .y = y, .width = rw,
         .height = std::min(scaled(320, c.heightScale), height - y - 10)});
  auto* browser = new web::Browser;
  w.control("Browser")->placeInHost(browser);
  s.browser = browser;
  // The combo speaks only once it is filled: the window's start-up loads the first project.
  w.control("cboProject")->events().change = [sp] { loadChosenProject(*sp); };
}

// No question previewed: its number is cleared and its media buttons disabled.
void clearPreviewed(EditorSession& s) {
  gui::Window& w = *s.WinGen;
  w.control("LblQ")->setCaption("");
  w.control("bWave")->setEnabled(false);
  w.control("bPlan")->setEnabled(false);
}

void clearShown(EditorSession& s) {
  gui::Window& w = *s.WinGen;
  fillQuestions(s);
  fillSections(s, {});
  for (const char* label : {"lblTema1", "lblTema3", "lblRez"}) w.control(label)->setCaption("");
  w.control("EditRez")->setValue("");
  clearPreviewed(s);
}

}  // namespace

bool requireProject(EditorSession& s) {
  if (s.project.loaded()) return true;
  frame::showMessage(s.ctx->appName, s.ctx->texts.at(GeneratorMsg::NoFileName));
  return false;
}

std::string chosenProject(const EditorSession& s) {
  if (!s.WinGen) return {};
  return text::trim(s.WinGen->control("cboProject")->text());
}

void chooseProject(EditorSession& s, const std::string& name, bool add) {
  gui::Control* combo = s.WinGen->control("cboProject");
  if (add) combo->addItem(name);
  std::vector<std::string> items = combo->items();
  auto it = std::find(items.begin(), items.end(), name);
  const int n = it == items.end() ? (items.empty() ? 0 : 1) : static_cast<int>(it - items.begin()) + 1;
  // Setting the combo's value loads the project, also when it stays the same item.
  if (combo->number() == n)
    loadChosenProject(s);
  else
    combo->setNumber(n);
}

void removeProjectItem(EditorSession& s, const std::string& name) {
  gui::Control* combo = s.WinGen->control("cboProject");
  std::vector<std::string> items = combo->items();
  items.erase(std::remove(items.begin(), items.end(), name), items.end());
  // Refilling the list chooses nothing; the caller chooses the project to load.
  gui::Handler change = std::move(combo->events().change);
  combo->setItems(items);
  combo->events().change = std::move(change);
}

void loadChosenProject(EditorSession& s) {
  if (!s.WinGen) return;
  const EditorContext& c = *s.ctx;
  const InterfaceTexts& t = c.texts;
  gui::Window& w = *s.WinGen;
  const std::string name = chosenProject(s);
  s.project = {};
  s.previewed = 0;
  s.previewSound.clear();
  s.previewPlan.clear();
  s.questionRows.clear();
  if (name.empty()) {
    // No project in the folder: empty grids and labels, and an empty page.
    clearShown(s);
    if (s.browser) s.browser->navigateHtml("<html><body></body></html>");
    return;
  }
  // The window shows the former project until the new one is read: the
  // conversion of its description lets the window repaint, and grids
  // emptied first would be painted empty only to be filled again. The
  // question list is not repainted at all until it holds the new rows.
  gui::Control* questions = w.control("Grid1");
  questions->setRepaints(false);
  s.project = loadEditorProject(projectFileOf(c.projectsFolder, name), t, &s.previewProgress);
  const EditorProject& p = s.project;

  s.questionRows.reserve(p.questions.size());
  for (const QuestionRow& q : p.questions)
    s.questionRows.push_back({std::to_string(q.number), text::formatNumber(q.points),
                              text::formatNumber(q.section)});
  fillQuestions(s);
  questions->setRepaints(true);
  std::vector<std::vector<std::string>> sections;
  for (const testfiles::CountedSection& r : p.sections)
    sections.push_back({std::to_string(r.number), r.name, std::to_string(r.total),
                        std::to_string(r.pick), std::to_string(r.minutes)});
  fillSections(s, sections);

  w.control("lblRez")->setCaption(p.gradingLabel(t));
  w.control("lblTema1")->setCaption(p.title);
  gui::Control* count = w.control("lblTema3");
  count->setCaption(t.at(GeneratorText::QuestionCount) + " - " + std::to_string(p.questionCount));
  count->setColors(p.questionCount == p.sectionTotal() ? gui::Color{0, 0, 0} : gui::Color{255, 0, 0}, std::nullopt);
  w.control("EditRez")->setValue(p.gradingEntries());
  clearPreviewed(s);

  showPage(s, descriptionPage(p));
  w.setFocus("Grid1");
}

int chosenQuestion(const EditorSession& s) {
  const gui::Control* grid = s.WinGen ? s.WinGen->control("Grid1") : nullptr;
  if (!grid) return 0;
  const int row = grid->number();
  if (row < 1 || row > grid->rowCount()) return 0;
  // The row's question number, whatever order the grid is sorted in.
  return static_cast<int>(text::toNumber(grid->cell(row, 1)));
}

void previewChosenQuestion(EditorSession& s) {
  if (!s.WinGen || !s.project.loaded()) return;
  gui::Window& w = *s.WinGen;
  const int number = chosenQuestion(s);
  if (number < 1 || number > s.project.questionCount || number == s.previewed) return;
  const QuestionRow& q = s.project.questions[static_cast<std::size_t>(number - 1)];
  const QuestionPreview preview = previewQuestion(s.project, q, s.ctx->texts, &s.previewProgress);
  showPage(s, preview.page);
  s.previewed = number;
  s.previewSound = preview.sound.empty() ? "" : s.project.mediaFolder + preview.sound;
  s.previewPlan = preview.plan.empty() ? "" : s.project.mediaFolder + preview.plan;
  w.control("LblQ")->setCaption(s.ctx->texts.at(NounText::Question) + " " + std::to_string(number));
  w.control("bWave")->setEnabled(!preview.sound.empty());
  w.control("bPlan")->setEnabled(!preview.plan.empty());
}

ConversionProgress conversionProgress(EditorSession& s, bool visible) {
  EditorSession* sp = &s;
  ConversionProgress p;
  p.restoreLayout = s.ctx->restoreKeyboardLayout;
  p.countdown = [sp, visible](const std::string& remaining) {
    gui::Control* label = sp->WinGen ? sp->WinGen->control("LblGen") : nullptr;
    if (!label) return;
    label->setCaption(remaining);
    if (visible) label->setVisible(true);
    gui::processEventsWithoutInput();
  };
  return p;
}

std::unique_ptr<EditorSession> openEditor(const EditorContext& ctx) {
  auto s = std::make_unique<EditorSession>();
  EditorSession* sp = s.get();
  s->ctx = &ctx;
  s->previewProgress = conversionProgress(*s, false);
  s->projectNames = listProjects(ctx.projectsFolder);
  if (!ctx.workFolder.empty()) s->previewFile = ctx.workFolder + "sh.html";
  resources::init();
  registerClassicEditorPictures();
  frame::installButtonPainter();
  // The editor's buttons are painted from the editor set while it is open;
  // the launcher puts its start set back when the editor closes.
  kit::useEditorSet();
  // The menus drawn while the editor is open take the theme's colours.
  for (std::size_t i = 0; i < s->themeRgb.size(); ++i) s->themeRgb[i] = ctx.colours[i].number();
  frame::setMenuColours(s->themeRgb);

  const int width = scaled(800, ctx.widthScale), height = scaled(575, ctx.heightScale);
  gui::Window& w = gui::defineWindow({
      .name = "WinGen",
      .kind = gui::WindowKind::Child,
      .width = width,
      .height = height,
      .title = ctx.appName + " - " + ctx.texts.at(StartText::TestEditor),
      .caption = false,
      .back = frame::guiColour(ctx.colours[1]),
      .icon = "VRKDI",
      .onRelease = [sp] {
        sp->browser = nullptr;
        sp->WinGen = nullptr;
      },
      .toolTipBack = frame::guiColour(ctx.colours[2]),
      .toolTipText = gui::Color{255, 255, 255},
  });
  s->WinGen = &w;
  buildControls(*s);
  if (ctx.centre && gui::screenWidth() > 800) w.center();
  else w.move(0, 0);
  w.activate();
  // Choosing the first project loads it; with no project the window opens empty.
  if (!s->projectNames.empty())
    w.control("cboProject")->setNumber(1);
  else
    loadChosenProject(*s);
  return s;
}

EditorSession::~EditorSession() {
  if (WinGen) WinGen->release();
  // The preview page is the station's own; it goes with the window.
  if (!previewFile.empty()) (void)sys::eraseFile(previewFile);  // one that stays is written anew next time
}

void runEditorWindow(const EditorContext& ctx) {
  std::unique_ptr<EditorSession> s = openEditor(ctx);
  s->WinGen->run();
}

}  // namespace velmora::edition51::editor
