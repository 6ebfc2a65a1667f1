// The controls of WinTest, laid out for 800 x 600 and scaled by KW and KH.
#include <algorithm>
#include <string>

#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"
#include "edition61/testing/ui/testing_window.h"

namespace velmora::edition61 {

using testing::EndKind;
using testing::Rgb;
using testing::rowColour;

using namespace velmora::text::literals;

namespace {

// Copies the red, green and blue parts of a program colour into the GUI colour type, in that
// order.
gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

}  // namespace

// Builds WinTest on t. Every handler captures a pointer to t, so t must outlive the window.
// Positions and most sizes go through t.X and t.Y, but a few small images and edge offsets stay in
// plain pixels. The window ends with the welcome page shown, the answer, sound and plan buttons
// disabled, and the window active.
void buildTestingWindow(TestingWindow& t) {
  ProgramState& st = t.st;
  // The settings are copied once here. Only T_STAT is read from them below, to decide whether the
  // statistics rows show the disabled label.
  const frame::Settings set = t.settings();
  const int width = t.X(800), height = t.Y(600) - 10;
  // The colour slots are read by index: 0 for light, 1 for medium, 2 for dark.
  const gui::Color light = col(st.colours[0]), medium = col(st.colours[1]), dark = col(st.colours[2]);
  const gui::Color text = col(st.textColour), white{255, 255, 255};
  auto X = [&t](double v) { return t.X(v); };
  auto Y = [&t](double v) { return t.Y(v); };
  // The handlers run long after this function returns, so they capture this pointer rather than
  // the reference lambdas X and Y, which are only used while building.
  TestingWindow* tp = &t;

  // A close asked by the desktop leaves like Alt+X: refused while a run is on.
  gui::Window& w = gui::defineWindow({.name = kWinTest, .kind = gui::WindowKind::Child, .x = 0, .y = 0,
                                      .width = width, .height = height, .caption = false,
                                      .resizable = false, .back = medium,
                                      .closeRule = gui::CloseRule::OwnRoad,
                                      .onCloseAsked = [tp] { leaveTesting(*tp); }});
  // Other functions reach the window through t.win, so it is set before any control is added.
  t.win = &w;
  // Alt+X, Alt+F4 and Alt+Tab all go through leaveTesting, the same path as the exit image and a
  // close asked by the desktop. 'X' is passed as its character code.
  for (int k : {int('X'), gui::key::F4, gui::key::Tab}) w.setHotKey(k, gui::key::Alt, [tp] { leaveTesting(*tp); });

  // Header strip with the choice.
  w.add({.name = "Top", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = width, .height = Y(70), .back = dark});
  // The image keeps a fixed 32 x 32 pixels at every scale; only its position scales.
  w.add({.name = "btnHelp", .kind = gui::Kind::Image, .x = X(12), .y = Y(19), .width = 32, .height = 32,
         .picture = "INFO", .on = {.click = [tp] { showHelpWindow(*tp); }}})
      .setCursor(gui::Cursor::Hand);
  // The exit image is anchored to the right edge: at width - 24 with a width of 20, it leaves 4
  // pixels clear on the right and 4 at the top, in plain pixels at every scale.
  w.add({.name = "btnCancel", .kind = gui::Kind::Image, .x = width - 24, .y = 4, .width = 20, .height = 16,
         .picture = "EXIT", .on = {.click = [tp] { leaveTesting(*tp); }}})
      .setCursor(gui::Cursor::Hand);
  // A one-pixel light rule marks the bottom of the 70-high header strip.
  w.add({.name = "lblhL1", .kind = gui::Kind::Label, .x = 0, .y = Y(70), .width = width, .height = 1, .back = light});
  // Font sizes come from the state's per-scale font fields rather than from X or Y.
  const gui::Font f9{"Arial", double(st.font9)}, f9b{"Arial", double(st.font9), true};
  const gui::Font f10{"Arial", double(st.font10)};
  w.add({.name = "lblGrup", .kind = gui::Kind::Label, .x = X(60), .y = Y(6), .width = X(110), .height = Y(16),
         .caption = "Группа"_s, .fore = white, .transparent = true, .font = f9b});
  w.add({.name = "lblFio", .kind = gui::Kind::Label, .x = X(180), .y = Y(6), .width = X(250), .height = Y(16),
         .caption = "Фамилия И О"_s, .fore = white, .transparent = true, .font = f9b});
  w.add({.name = "lbl4", .kind = gui::Kind::Label, .x = X(20), .y = Y(46), .width = X(38), .height = Y(16),
         .caption = "Тест"_s, .fore = white, .transparent = true, .align = gui::Align::Right, .font = f9b});

  // The group names and t.groupRecords are filled in the same loop, so combo entry i (counted from
  // 1) belongs to groupRecords[i - 1].
  std::vector<std::string> groups;
  // Without a GRP table, the group list stays empty and the change handler below finds nothing in
  // range.
  if (dbf::Table* grp = t.table("GRP"))
    for (grp->top(); !grp->eof(); grp->skip()) {
      groups.push_back(text::trimAll(grp->get("NAME_")));
      t.groupRecords.push_back(grp->recno());
    }
  gui::Control& cboGrup =
      w.add({.name = "cboGrup", .kind = gui::Kind::ComboBox, .x = X(60), .y = Y(22), .width = X(110),
             .height = Y(22), .items = groups, .font = f9, .editable = true});
  // number() gives the chosen entry from 1. Zero or anything past the record list is ignored;
  // picking the third group passes groupRecords[2].
  cboGrup.events().change = [tp] {
    int i = tp->ctl("cboGrup").number();
    if (i > 0 && i <= static_cast<int>(tp->groupRecords.size()))
      showGroupMembers(*tp, tp->groupRecords[static_cast<std::size_t>(i - 1)]);
  };
  // Any key typed into the editable group box calls showGroupMembers with 0 in place of a record
  // number, then returns false.
  cboGrup.events().keyPress = [tp](int, int) {
    showGroupMembers(*tp, 0);
    return false;
  };
  w.add({.name = "cboFio", .kind = gui::Kind::ComboBox, .x = X(180), .y = Y(22), .width = X(250),
         .height = Y(22), .font = f9, .editable = true});
  // The test list comes from t.s.testTitles. An entry number of 0 (no choice) does not select
  // sections.
  w.add({.name = "cboTema", .kind = gui::Kind::ComboBox, .x = X(60), .y = Y(44), .width = X(490),
         .height = Y(22), .items = t.s.testTitles, .font = f10,
         .on = {.change = [tp] {
           int n = tp->ctl("cboTema").number();
           if (n > 0) selectTestSections(*tp, n);
         }}});
  // The Lan image exists only when t.recording() is true, so code that uses it must allow for its
  // absence.
  if (t.recording())
    w.add({.name = "Lan", .kind = gui::Kind::Image, .x = width - X(90), .y = Y(8), .width = 60, .height = 20,
           .picture = "LAN0"});
  // The same button starts a run when none is going and stops the current one otherwise, ending it
  // as EndKind::Stopped.
  w.add({.name = "Start", .kind = gui::Kind::OwnerButton, .x = X(640), .y = Y(36), .width = X(115),
         .height = Y(28), .caption = "Старт тест"_s, .fore = white, .back = gui::Color{0, 196, 0},
         .font = {"Times New Roman", double(st.font12), true},
         .on = {.click = [tp] {
           if (!tp->s.running)
             startTestRun(*tp);
           else
             endTestRun(*tp, EndKind::Stopped);
         }}});

  // Title line, page area and question list.
  w.add({.name = "lblTema", .kind = gui::Kind::Label, .x = X(10), .y = Y(74), .width = X(650), .height = Y(20),
         .fore = gui::Color{0, 0, 0}, .transparent = true, .font = {"Times New Roman", double(st.font10)}});
  // The browser is created here and put into the Host control; t.browser keeps the pointer for
  // page display.
  gui::Control& host = w.add({.name = "Browser", .kind = gui::Kind::Host, .x = X(10), .y = Y(96),
                              .width = X(640), .height = Y(355)});
  t.browser = new web::Browser();
  host.placeInHost(t.browser);
  // The grid draws from t.listRows on demand: rowCount, cell and rowColor read it each time, with
  // rows counted from 1, so row r is listRows[r - 1]. Its single column is 21 pixels narrower than
  // the grid.
  w.add({.name = "Grid1", .kind = gui::Kind::Browse, .x = X(658), .y = Y(76), .width = X(130), .height = Y(375),
         .items = {""}, .font = {"Times New Roman", double(st.font10), true},
         .columnWidths = {X(130) - 21},
         .source = {.rowCount = [tp] { return static_cast<int>(tp->listRows.size()); },
                    .cell = [tp](int r, int) { return tp->listRows[static_cast<std::size_t>(r - 1)].caption; },
                    .rowColor = [tp](int r) -> std::optional<gui::Color> {
                      // A row's colour depends both on the current index t.qInd and on the row's
                      // own state, as chosen by rowColour.
                      Rgb c = rowColour(tp->qInd, tp->listRows[static_cast<std::size_t>(r - 1)].state);
                      return gui::Color{c.r, c.g, c.b};
                    }},
         .on = {.dblclick = [tp] { openSelectedQuestion(*tp); },
                .change = [tp] {
                  // A selection outside listRows is ignored. Otherwise the question table moves to
                  // that row's record and the question is marked not open; a double-click opens
                  // it.
                  int r = tp->ctl("Grid1").number();
                  if (r < 1 || r > static_cast<int>(tp->listRows.size())) return;
                  if (dbf::Table* q = tp->questions()) q->go(tp->listRows[static_cast<std::size_t>(r - 1)].recno);
                  setQuestionOpen(*tp, false);
                }}});

  // Statistics and timers.
  const gui::Font f10t{"Arial", double(st.font10)};
  w.add({.name = "frmStat", .kind = gui::Kind::Frame, .x = X(10), .y = Y(458), .width = X(340), .height = Y(115),
         .caption = " Статистика "_s, .fore = text, .back = medium, .font = f10t});
  // These five arrays run in parallel, indexed 0 to 2: the right, wrong and remaining rows.
  const char* tracks[] = {"imgPR", "imgPF", "imgPO"};
  const char* bars[] = {"progQwRF", "progQwNF", "progQwOF"};
  const char* captions[] = {"lblQwR", "lblQwN", "lblQwO"};
  const std::string texts[] = {"Верно"_s, "Неверно"_s, "Осталось"_s};
  const gui::Color barColours[] = {{0, 200, 0}, {255, 0, 0}, {64, 64, 255}};
  for (int i = 0; i < 3; ++i) {
    // In base coordinates the rows sit at y = 478, 508 and 538.
    int y = Y(478 + 30 * i);
    w.add({.name = tracks[i], .kind = gui::Kind::Label, .x = X(20), .y = y, .width = X(230), .height = Y(24),
           .back = dark});
    // Each bar starts at zero width, inset 2 pixels from the left and top of its dark track.
    w.add({.name = bars[i], .kind = gui::Kind::Label, .x = X(20) + 2, .y = y + 2, .width = 0, .height = Y(20),
           .back = barColours[i]});
    w.add({.name = captions[i], .kind = gui::Kind::Label, .x = X(26), .y = y + 2, .width = X(222),
           .height = Y(20), .caption = texts[i], .fore = white, .transparent = true, .font = f10t});
  }
  // When statistics are off, a label covering the middle of the three rows says so.
  if (!set.T_STAT)
    w.add({.name = "lblNoSt", .kind = gui::Kind::Label, .x = X(20), .y = Y(500), .width = X(230), .height = Y(40),
           .caption = "О т к л ю ч е н о"_s, .fore = gui::Color{0, 0, 0}, .transparent = true,
           .align = gui::Align::Center, .font = {"Arial", double(st.font16)}});
  const gui::Color boxBack{64, 64, 96}, digits{0, 128, 0}, unit{0, 255, 0};
  // Each Box describes one clock: the sunken frame, the large digits, the unit label, the role
  // caption, its base y and the role text.
  struct Box { const char* box; const char* big; const char* small; const char* role; int y; std::string caption; };
  const Box boxes[] = {{"lblBoxSt1", "lblTT", "lblTT1", "lblTT2", 478, "Тест"_s},
                       {"lblBoxSt2", "lblTQ", "txtTQ1", "lblTQ2", 526, "Вопрос"_s}};
  for (const Box& b : boxes) {
    const int bx = X(260), by = Y(b.y);
    w.add({.name = b.box, .kind = gui::Kind::Label, .x = bx, .y = by, .width = X(80), .height = Y(36),
           .back = boxBack, .sunken = true});
    w.add({.name = b.big, .kind = gui::Kind::Label, .x = bx + X(4), .y = by + 1, .width = X(46), .height = Y(22),
           .caption = "000", .fore = digits, .transparent = true, .font = {"Arial", double(st.font14), true}});
    w.add({.name = b.small, .kind = gui::Kind::Label, .x = bx + X(50), .y = by + Y(6), .width = X(28),
           .height = Y(14), .caption = b.big == std::string("lblTT") ? "min" : "sec", .fore = unit,
           .transparent = true, .font = {"Arial", double(st.font9)}});
    w.add({.name = b.role, .kind = gui::Kind::Label, .x = bx + X(4), .y = by + Y(22), .width = X(72),
           .height = Y(13), .caption = b.caption, .fore = white, .transparent = true,
           .font = {"Arial", double(st.font8)}});
  }

  // The answer area.
  w.add({.name = "frmOtv", .kind = gui::Kind::Frame, .x = X(365), .y = Y(458), .width = X(425), .height = Y(115),
         .caption = " Ввод ответа "_s, .fore = text, .back = medium, .font = f10t});
  // In the frame's title band, right of its title and clear of its top border.
  // The band grows more slowly than the scale (its font is a whole number of
  // points), so the caption's bottom keeps the base size's 17 pixels below
  // the frame's top, moved up no further than the question list's bottom.
  // A face wider than the one the layout was made for gives it a smaller font.
  const int captionHeight = Y(19), captionY = std::max(Y(452), Y(458) + 17 - captionHeight);
  // With Y returning its argument unchanged, captionHeight is 19 and captionY is max(452, 458 + 17
  // - 19 = 456), which gives 456.
  w.add({.name = "lblNQ", .kind = gui::Kind::Label, .x = X(690), .y = captionY, .width = X(90), .height = captionHeight,
         .fore = gui::Color{0, 0, 0}, .back = medium, .align = gui::Align::Right,
         .font = {"Times New Roman", double(st.font12), false, false, true}, .shrinkToFit = true});
  for (int k = 1; k <= 9; ++k) {
    const std::string d = std::to_string(k);
    // Base x is 380 + 45 * (k - 1): 380 for position 1 and 740 for position 9, so each 40-wide
    // cell has a 5-unit gap.
    const int x = X(380 + 45 * (k - 1)), y = Y(490);
    w.add({.name = "BOt" + d, .kind = gui::Kind::Image, .x = x, .y = y, .width = X(40), .height = Y(25),
           .picture = "OT_0", .stretch = true});
    w.add({.name = "LOt" + d, .kind = gui::Kind::Label, .x = x, .y = y + Y(3), .width = X(40), .height = Y(20),
           .caption = d, .fore = white, .transparent = true, .align = gui::Align::Center,
           .font = {"Arial", double(st.font10), true},
           .on = {.click = [tp, d] { toggleChoicePosition(*tp, "LOt" + d); }}})
        .setCursor(gui::Cursor::Hand);
  }
  w.add({.name = "frmD", .kind = gui::Kind::Frame, .x = X(375), .y = Y(522), .width = X(170), .height = Y(45),
         .caption = " Дополнительно "_s, .fore = text, .back = medium, .font = {"Arial", double(st.font8)}});
  w.add({.name = "twinSound", .kind = gui::Kind::OwnerButton, .x = X(386), .y = Y(542), .width = X(70),
         .height = Y(15), .caption = "Звук"_s, .font = {"Arial", double(st.font8)},
         .tooltip = "Звуковое сопровождение"_s,
         .on = {.click = [tp] {
           // This plays the file named in the current question's F_WAVE field, trimmed and looked
           // up in the temp folder. Nothing plays when there is no question table.
           if (dbf::Table* q = tp->questions())
             gui::playSound(tp->st.tempFolder + text::trimAll(q->get(testing::qfield::F_WAVE)));
         }}});
  w.add({.name = "twinPlan", .kind = gui::Kind::OwnerButton, .x = X(464), .y = Y(542), .width = X(70),
         .height = Y(15), .caption = "План"_s, .fore = gui::Color{255, 0, 0}, .font = {"Arial", double(st.font8)},
         .tooltip = "Дополнительное изображение"_s, .on = {.click = [tp] { showPlanWindow(*tp); }}});
  w.add({.name = "OtR", .kind = gui::Kind::OwnerButton, .x = X(590), .y = Y(534), .width = X(180),
         .height = Y(25), .caption = "О т в е т   г о т о в"_s, .fore = gui::Color{255, 0, 0}, .back = dark,
         .font = {"Times New Roman", double(st.font12)}, .on = {.click = [tp] { submitAnswer(*tp); }}});
  w.add({.name = "LineBot", .kind = gui::Kind::Label, .x = 0, .y = height - 2, .width = width, .height = 2,
         .back = dark});
  // TmrTst fires once a minute and TmrQ once a second. Both start disabled here.
  w.add({.name = "TmrTst", .kind = gui::Kind::Timer, .interval = 60000, .enabled = false,
         .on = {.timer = [tp] { tickTestTimer(*tp); }}});
  w.add({.name = "TmrQ", .kind = gui::Kind::Timer, .interval = 1000, .enabled = false,
         .on = {.timer = [tp] { tickOpenQuestionTimer(*tp); }}});

  showWelcomePage(t, true);
  // The answer, sound and plan buttons start disabled.
  for (const char* n : {"OtR", "twinSound", "twinPlan"}) w.control(n)->setEnabled(false);
  // The window is centred only when it is narrower than the screen.
  if (width < st.screenWidth) w.center();
  w.activate();
}

}  // namespace velmora::edition61
