#include <gtest/gtest.h>

#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>

#include "cut_texts.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/paint.h"
#include "platform/gui/qtext.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

using namespace velmora::gui;
using namespace velmora::text::literals;

namespace {

Window& sample() {
  Window& w = defineWindow({.name = "WinTest", .width = 500, .height = 400, .title = "Тестирование"_s});
  w.add({.name = "lblTit", .kind = Kind::Label, .x = 10, .y = 10, .width = 200, .height = 20,
         .caption = "Группа"_s});
  w.add({.name = "txtFio", .kind = Kind::TextBox, .x = 10, .y = 40, .width = 200, .height = 22});
  w.add({.name = "txtNum", .kind = Kind::TextBox, .x = 10, .y = 70, .width = 60, .height = 22,
         .mode = TextMode::Number, .mask = "9999"});
  w.add({.name = "txtDate", .kind = Kind::TextBox, .x = 80, .y = 70, .width = 100, .height = 22,
         .mode = TextMode::Date});
  w.add({.name = "cboGrp", .kind = Kind::ComboBox, .x = 10, .y = 100, .width = 200, .height = 22,
         .items = {"Первая"_s, "Вторая"_s, "Third"}});
  w.add({.name = "chkA", .kind = Kind::CheckBox, .x = 10, .y = 130, .width = 100, .height = 22, .caption = "A"});
  w.add({.name = "SpN", .kind = Kind::Spinner, .x = 120, .y = 130, .width = 60, .height = 22, .caption = "5",
         .min = 1, .max = 9});
  w.add({.name = "rgKind", .kind = Kind::RadioGroup, .x = 10, .y = 160, .width = 100, .height = 60,
         .items = {"one", "two", "three"}});
  w.add({.name = "lstTests", .kind = Kind::ListBox, .x = 220, .y = 10, .width = 150, .height = 100,
         .items = {"a", "b"}});
  w.add({.name = "GridQ", .kind = Kind::Grid, .x = 220, .y = 120, .width = 270, .height = 100,
         .items = {"N", "Вопрос"_s}});
  w.add({.name = "edtMemo", .kind = Kind::EditBox, .x = 10, .y = 230, .width = 200, .height = 60});
  w.add({.name = "Control_03D", .kind = Kind::DatePicker, .x = 190, .y = 70, .width = 20, .height = 22});
  w.add({.name = "tabs", .kind = Kind::Tabs, .x = 220, .y = 230, .width = 270, .height = 100,
         .items = {"P1", "P2"}});
  w.add({.name = "lblOnPage2", .kind = Kind::Label, .x = 5, .y = 5, .width = 100, .height = 20, .caption = "on 2",
         .parentControl = "tabs", .page = 2});
  return w;
}

}  // namespace

TEST(Controls, FoundByWindowAndControlNameAsObjectNames) {
  TestDriver d;
  Window& w = sample();
  ASSERT_EQ(findWindow("WinTest"), &w);
  ASSERT_NE(findControl("WinTest", "cboGrp"), nullptr);
  EXPECT_EQ(findControl("WinTest", "cboGrp")->widget()->objectName(), "cboGrp");
  EXPECT_EQ(findControl("WinTest", "cboGrp")->widget()->window(), w.widget());
  EXPECT_EQ(findControl("WinTest", "nothing"), nullptr);
  EXPECT_EQ(findControl("WinNone", "cboGrp"), nullptr);
  EXPECT_EQ(w.title(), "Тестирование"_s);
  // A control on a tab page sits on that page.
  QWidget* onPage = findControl("WinTest", "lblOnPage2")->widget();
  EXPECT_FALSE(onPage->isVisibleTo(w.widget())) << "page 2 is not the current page";
  EXPECT_TRUE(findControl("WinTest", "tabs")->widget()->isAncestorOf(onPage));
}

TEST(Controls, ValuesByPropertyName) {
  TestDriver d;
  Window& w = sample();
  struct Case { const char* control; std::string set, property, read; } cases[] = {
      {"lblTit", "Фамилия И О"_s, "caption", "Фамилия И О"_s},
      {"txtFio", "  Иванов  "_s, "value", "  Иванов  "_s},
      {"cboGrp", "2", "value", "2"},
      {"cboGrp", "3", "text", "Third"},
      {"chkA", "1", "value", "1"},
      {"SpN", "7", "value", "7"},
      {"SpN", "20", "value", "9"},  // kept within its range
      {"rgKind", "3", "value", "3"},
      {"lstTests", "2", "text", "b"},
      {"tabs", "2", "value", "2"},
      {"edtMemo", "one\r\ntwo", "value", "one\r\ntwo"},
      {"txtDate", "05.03.2024", "value", "05.03.2024"},
      {"Control_03D", "29.02.2024", "value", "29.02.2024"},  // only its drop-down button
  };
  for (const Case& c : cases) {
    Control* ctl = w.control(c.control);
    ASSERT_TRUE(setProperty(*ctl, "value", c.set)) << c.control;
    EXPECT_EQ(property(*ctl, c.property), c.read) << c.control;
  }
  Control* lbl = w.control("lblTit");
  EXPECT_TRUE(setProperty(*lbl, "forecolor", "35,80,130"));
  EXPECT_EQ(property(*lbl, "forecolor"), "35,80,130");
  EXPECT_FALSE(setProperty(*lbl, "forecolor", "35,80"));
  EXPECT_FALSE(setProperty(*lbl, "nonsense", "1"));
  EXPECT_TRUE(setProperty(*lbl, "visible", "0"));
  EXPECT_EQ(property(*lbl, "visible"), "0");
  EXPECT_TRUE(setProperty(*lbl, "x", "33"));
  EXPECT_EQ(lbl->widget()->x(), 33);
  EXPECT_EQ(property(*w.control("cboGrp"), "items"), "Первая"_s + "\r\n" + "Вторая"_s + "\r\nThird");
  EXPECT_EQ(property(*w.control("txtDate"), "value"), "05.03.2024");
}

// Every kind of control answers every property read and takes a value, a
// number and a caption: none hands the question on to another in a circle.
TEST(Controls, EveryKindAnswersEveryProperty) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinKinds", .width = 300, .height = 200});
  const char* properties[] = {"value", "text", "caption", "enabled", "visible", "x", "y", "width", "height",
                              "fontname", "fontsize", "fontbold", "forecolor", "backcolor", "items",
                              "itemcount", "itemwidths", "rowcount", "cargo", "picture", "readonly", "interval", "caret",
                              "focused"};
  for (int k = 0; k <= int(Kind::Timer); ++k) {  // Timer is the last kind
    const std::string name = "ctl" + std::to_string(k);
    Control& c = w.add({.name = name, .kind = Kind(k), .width = 100, .height = 40, .items = {"a", "b"}});
    for (const char* p : properties) d.read("WinKinds", name, p);
    c.setValue("1");
    c.setNumber(2);
    c.setCaption("c");
    EXPECT_TRUE(setProperty(c, "text", "2")) << name;
  }
  // the two kinds that hold no value read as empty
  for (Kind k : {Kind::Host, Kind::ToolBar}) {
    EXPECT_EQ(d.read("WinKinds", "ctl" + std::to_string(int(k))), "");
    EXPECT_EQ(w.control("ctl" + std::to_string(int(k)))->number(), 0);
  }
}

TEST(Controls, GridRowsAndBrowseFromACallback) {
  TestDriver d;
  Window& w = sample();
  Control* g = w.control("GridQ");
  g->setRows({{"1", "Вопрос"_s}, {"2", "second"}});
  EXPECT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->cell(2, 2), "second");
  g->setCell(2, 2, "changed");
  EXPECT_EQ(g->cell(2, 2), "changed");
  // Filling again replaces every row: none of the longer fill stays, the
  // cells a short row lacks are empty, and the grid paints again.
  g->setRows({{"a", "b"}, {"c", "d"}, {"e", "f"}});
  g->setRows({{"x"}, {"y", "z"}});
  EXPECT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->cell(1, 1), "x");
  EXPECT_EQ(g->cell(1, 2), "");
  EXPECT_EQ(g->cell(2, 2), "z");
  EXPECT_EQ(g->cell(3, 1), "");
  EXPECT_TRUE(g->widget()->updatesEnabled());

  std::vector<std::string> rows{"x", "y", "z"};
  int changes = 0;
  Control& b = w.add({.name = "brw", .kind = Kind::Browse, .width = 100, .height = 80, .items = {"name", "len"},
                      .source = {[&] { return int(rows.size()); },
                                 [&](int r, int c) { return c == 1 ? rows[r - 1] : std::to_string(r); }},
                      .on = {.change = [&] { ++changes; }}});
  EXPECT_EQ(b.rowCount(), 3);
  d.focus("WinTest", "brw");  // entering the browse makes its first row current
  EXPECT_EQ(b.number(), 1);
  changes = 0;
  ASSERT_TRUE(d.choose("WinTest", "brw", 2));
  EXPECT_EQ(b.number(), 2);
  EXPECT_EQ(changes, 1);
  rows.push_back("w");
  b.refresh();
  EXPECT_EQ(b.rowCount(), 4);
  EXPECT_EQ(b.number(), 2) << "the current row stays after a refresh";
  EXPECT_FALSE(d.choose("WinTest", "brw", 5));

  // A column of width 0 is not shown but keeps its values.
  Control& hidden = w.add({.name = "GridH", .kind = Kind::Grid, .width = 200, .height = 80,
                           .items = {"", "name", ""}, .columnWidths = {0, 120, 0}});
  hidden.setRows({{"id7", "Ann", "x"}});
  auto* view = static_cast<QTableView*>(hidden.widget());
  EXPECT_TRUE(view->isColumnHidden(0));
  EXPECT_FALSE(view->isColumnHidden(1));
  EXPECT_TRUE(view->isColumnHidden(2));
  EXPECT_EQ(hidden.cell(1, 1), "id7");
}

TEST(Controls, GridCellsKeepTheirColumnsAlignmentThroughEveryFill) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinAlign", .width = 300, .height = 200});
  Control& grid = w.add({.name = "GridA", .kind = Kind::Grid, .width = 280, .height = 150, .items = {"", "", ""},
                         .columnAlign = {Align::Center, Align::Right}});
  auto* table = static_cast<QTableWidget*>(grid.widget());
  const auto alignment = [table](int row, int column) {
    const QTableWidgetItem* item = table->item(row - 1, column - 1);
    return item ? int(item->textAlignment() & Qt::AlignHorizontal_Mask) : -1;
  };
  grid.setRows({{"1", "2", "3"}});
  grid.addRow({"4", "5", "6"});
  grid.setRows({{"1", "2", "3"}, {"4", "5", "6"}, {}});  // filled again; the last row has no cells
  grid.setCell(3, 2, "x");
  grid.setCell(3, 1, "y");
  grid.addRow({"7", "8", "9"});
  // A column past the list keeps the toolkit's alignment (none set).
  const int byColumn[] = {Qt::AlignHCenter, Qt::AlignRight, 0};
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 3; ++column) {
      if (row == 3 && column == 3) continue;  // never filled
      EXPECT_EQ(alignment(row, column), byColumn[column - 1]) << row << "," << column;
    }
}

TEST(Controls, AGridFilledWhileItsRepaintsAreHeldStaysHeld) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinHeld", .width = 300, .height = 200});
  Control& grid = w.add({.name = "GridH", .kind = Kind::Grid, .width = 280, .height = 150, .items = {"", ""}});
  grid.setRows({{"1", "2"}});
  EXPECT_TRUE(grid.widget()->updatesEnabled()) << "a fill holds repaints only while it runs";
  grid.setRepaints(false);
  grid.setRows({{"3", "4"}});
  EXPECT_FALSE(grid.widget()->updatesEnabled());
  grid.setRepaints(true);
  EXPECT_TRUE(grid.widget()->updatesEnabled());
  EXPECT_EQ(grid.cell(1, 2), "4");
}

TEST(Controls, OwnerButtonsArePaintedByTheProgramsPainter) {
  TestDriver d;
  std::vector<ButtonPaint> seen;
  setButtonPainter([&](Canvas& c, const ButtonPaint& b) {
    seen.push_back(b);
    c.fill(0, 0, b.width, b.height, {255, 0, 0});
    c.outline(-1, -1, b.width + 2, b.height + 2, {0, 0, 255});
  });
  Window& w = defineWindow({.name = "WinSpl", .width = 200, .height = 100, .caption = false});
  w.add({.name = "VRest_1", .kind = Kind::OwnerButton, .x = 20, .y = 20, .width = 100, .height = 30,
         .caption = "Go", .cargo = "1"});
  QImage img = w.widget()->grab().toImage();
  setButtonPainter(nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().control, "VRest_1");
  EXPECT_EQ(seen.back().cargo, "1");
  EXPECT_EQ(seen.back().width, 100);
  EXPECT_EQ(seen.back().height, 30);
  EXPECT_FALSE(seen.back().hovered);
  EXPECT_EQ(QColor(img.pixel(20, 20)), QColor(255, 0, 0)) << "the button's own first pixel";
  EXPECT_EQ(QColor(img.pixel(119, 49)), QColor(255, 0, 0)) << "its last pixel";
  EXPECT_EQ(QColor(img.pixel(19, 19)), QColor(0, 0, 255)) << "the outline one pixel outside";
  EXPECT_EQ(QColor(img.pixel(120, 50)), QColor(0, 0, 255));
  EXPECT_EQ(property(*findControl("WinSpl", "VRest_1"), "x"), "20");
}

// A one-line caption made to fit: a smaller font first; one too long even
// at the smallest is cut at its end, never at both ends, and shows whole as
// the tool tip. Both kinds that take it, the label and the owner-drawn button.
TEST(Controls, CaptionTooLongToShrinkIsCutAtItsEndWithItselfAsTip) {
  TestDriver d;
  std::vector<std::string> painted;
  setButtonPainter([&](Canvas&, const ButtonPaint& b) { painted.push_back(b.caption); });
  const std::string longOne = "https://example.org/a/rather/long/way/down/to/the/page/that/does/not/fit.html";
  const std::string shortOne = "https://example.org/";
  Window& w = defineWindow({.name = "WinFit", .width = 400, .height = 200, .caption = false});
  for (const auto& [name, caption, tip] : {std::tuple{"lblLong", longOne, ""}, std::tuple{"lblShort", shortOne, ""},
                                          std::tuple{"lblOwnTip", longOne, "own tip"}}) {
    w.add({.name = name, .kind = Kind::Label, .x = 10, .y = 10, .width = 200, .height = 15, .caption = caption,
           .align = Align::Center, .font = {"DejaVu Sans", 9}, .tooltip = tip, .shrinkToFit = true});
  }
  w.add({.name = "btnLong", .kind = Kind::OwnerButton, .x = 10, .y = 40, .width = 200, .height = 24,
         .caption = longOne, .font = {"DejaVu Sans", 12}, .shrinkToFit = true});
  w.widget()->grab();
  setButtonPainter(nullptr);

  auto* label = qobject_cast<QLabel*>(w.control("lblLong")->widget());
  ASSERT_NE(label, nullptr);
  const std::string shown = label->text().toStdString();
  EXPECT_EQ(property(*w.control("lblLong"), "fontsize"), "6");
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << shown;
  EXPECT_EQ(shown.substr(0, 20), longOne.substr(0, 20));
  EXPECT_EQ(label->text().back(), QChar(0x2026)) << shown;
  EXPECT_EQ(label->toolTip().toStdString(), longOne);
  // One that fits keeps its text and gets no tip; a tip of its own stays.
  EXPECT_EQ(w.control("lblShort")->caption(), shortOne);
  EXPECT_EQ(w.control("lblShort")->widget()->toolTip(), QString());
  EXPECT_EQ(w.control("lblOwnTip")->widget()->toolTip(), QStringLiteral("own tip"));

  QWidget* button = w.control("btnLong")->widget();
  EXPECT_EQ(button->toolTip().toStdString(), longOne);
  ASSERT_FALSE(painted.empty());
  const QString caption = qs(painted.back());
  EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), button->width() - 2) << painted.back();
  EXPECT_EQ(painted.back().substr(0, 20), longOne.substr(0, 20));
  EXPECT_EQ(caption.back(), QChar(0x2026)) << painted.back();
  EXPECT_EQ(w.control("btnLong")->caption(), longOne) << "the button keeps its whole caption";
  w.release();
}

// A caption given after the control was made is fitted too, each time from
// the size the control was given, and a check box fits its caption beside
// its box in the face it had, only smaller.
TEST(Controls, CaptionsFitWhenGivenLaterAndCheckBoxesFitTheirs) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinFit", .width = 400, .height = 200, .caption = false});
  Control& label = w.add({.name = "lblLater", .kind = Kind::Label, .x = 10, .y = 10, .width = 120, .height = 30,
                          .font = {"DejaVu Sans", 12}, .shrinkToFit = true});
  const std::string wide = "Вопрос номер 123"_s;
  label.setCaption(wide);
  auto* l = qobject_cast<QLabel*>(label.widget());
  ASSERT_NE(l, nullptr);
  EXPECT_LT(label.fontSize(), 12);
  EXPECT_EQ(l->text(), qs(wide)) << "whole, not shortened";
  EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
  label.setCaption("12");
  EXPECT_EQ(label.fontSize(), 12) << "a caption that fits gets the given size back";

  const std::string caption = "Установить на протокол атрибут \"только для чтения\""_s;
  Control& box = w.add({.name = "chkLong", .kind = Kind::CheckBox, .x = 10, .y = 50, .width = 250, .height = 22,
                        .caption = caption, .shrinkToFit = true});
  auto* b = qobject_cast<QCheckBox*>(box.widget());
  ASSERT_NE(b, nullptr);
  const QFont plain = w.add({.name = "chkPlain", .kind = Kind::CheckBox, .x = 10, .y = 80, .width = 250,
                             .height = 22, .caption = caption}).widget()->font();
  EXPECT_LT(b->font().pointSizeF(), plain.pointSizeF());
  EXPECT_EQ(QFontInfo(b->font()).family(), QFontInfo(plain).family());
  EXPECT_EQ(b->text(), qs(caption));
  QStyleOptionButton opt;
  opt.initFrom(b);
  EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()),
            b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width());
  w.release();
}

// Rows of grids and browses are as high as a line of their own font, the
// font they are made with and one given later.
TEST(Controls, GridAndBrowseRowsHoldTheirFont) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinRows", .width = 400, .height = 300, .caption = false});
  std::vector<std::string> rows{"x", "y"};
  for (const auto& [name, kind] : {std::pair{"GridBig", Kind::Grid}, std::pair{"BrwBig", Kind::Browse}}) {
    Control& c = w.add({.name = name, .kind = kind, .width = 150, .height = 200, .items = {""},
                        .font = {"DejaVu Serif", 20, true},
                        .source = {[&] { return int(rows.size()); }, [&](int r, int) { return rows[r - 1]; }}});
    if (kind == Kind::Grid) c.setRows({{"x"}, {"y"}});
    auto* v = qobject_cast<QTableView*>(c.widget());
    ASSERT_NE(v, nullptr);
    EXPECT_GE(v->rowHeight(1), QFontMetrics(v->font()).height()) << name;
    c.setFont({"DejaVu Serif", 30, true});
    EXPECT_GE(v->rowHeight(1), QFontMetrics(v->font()).height()) << name << " after a larger font";
  }
  w.release();
}

// A column named to show its values whole is as wide as its widest cell and
// heading, whenever its rows change and when its font grows, never narrower
// than its width; other columns keep theirs. Grids and browses alike.
TEST(Controls, WholeColumnsShowTheirValuesWhole) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinWhole", .width = 500, .height = 300, .caption = false});
  // the last column takes the room left, as every grid's does
  std::vector<std::vector<std::string>> rows{{"1", "16.12.2024", "16.12.2024", ""}};
  for (const auto& [name, kind] : {std::pair{"GridDates", Kind::Grid}, std::pair{"BrwDates", Kind::Browse}}) {
    Control& c = w.add({.name = name, .kind = kind, .width = 400, .height = 200,
                        .items = {"N", "Date", "Other", ""}, .font = {"DejaVu Sans", 9},
                        .columnWidths = {200, 20, 20, 20}, .wholeColumns = {1, 2},
                        .source = {[&] { return int(rows.size()); },
                                   [&](int r, int col) { return rows[r - 1][col - 1]; }}});
    auto* v = qobject_cast<QTableView*>(c.widget());
    ASSERT_NE(v, nullptr);
    const auto cut = [&] {
      std::vector<std::string> found;
      velmora::testutil::cut_detail::checkCells(found, *v);
      return found;
    };
    if (kind == Kind::Grid) c.setRows(rows);
    else c.refresh();
    EXPECT_EQ(v->columnWidth(0), 200) << name << ": never narrower than given";
    ASSERT_EQ(cut().size(), 1u) << name;
    EXPECT_EQ(cut()[0].substr(0, std::string(name).size() + 9), std::string(name) + " column 3") << cut()[0];
    c.setFont({"DejaVu Sans", 20});
    ASSERT_EQ(cut().size(), 1u) << name << " after a larger font";
    EXPECT_EQ(cut()[0].substr(0, std::string(name).size() + 9), std::string(name) + " column 3") << cut()[0];
    rows.push_back({"2", "116.12.2024", "", ""});
    if (kind == Kind::Grid) c.addRow(rows.back());
    else c.refresh();
    EXPECT_EQ(cut().size(), 1u) << name << " after a wider value came";
  }
  w.release();
}

// A view asks its model for any index: Ctrl+C copies the current cell when
// there is none, and a view asks again before it has heard that its
// source's rows changed. A browse asks its source only for rows it holds:
// keys typed into an empty browse and into one whose source shrank unheard.
TEST(Controls, ABrowseAsksItsSourceOnlyForRowsItHolds) {
  TestDriver d;
  struct Case {
    const char* name;
    std::size_t before, after;  // rows when shown, and after the source changed
  } cases[] = {{"empty", 0, 0}, {"shrunk", 3, 1}, {"emptied", 3, 0}};
  const std::pair<int, int> keys[] = {{'C', key::Ctrl}, {'R', 0},        {key::Down, 0},     {key::End, 0},
                                      {key::PageDown, 0}, {' ', 0},      {key::Return, 0},   {key::Insert, key::Ctrl}};
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= c.before; ++i) rows.push_back("row " + std::to_string(i));
    std::vector<int> strays;  // rows asked that the source does not hold
    auto held = [&](int r) {
      const bool in = r >= 1 && r <= int(rows.size());
      if (!in) strays.push_back(r);
      return in;
    };
    Window& w = defineWindow({.name = "WinKeys", .width = 300, .height = 200, .caption = false});
    Control& b = w.add({.name = "Brw", .kind = Kind::Browse, .width = 200, .height = 150, .items = {"Rows"},
                        .source = {[&] { return int(rows.size()); },
                                   [&](int r, int) { return held(r) ? rows[std::size_t(r - 1)] : std::string(); },
                                   [&](int r) -> std::optional<Color> {
                                     held(r);
                                     return std::nullopt;
                                   }}});
    w.show();
    if (c.before > 0) {
      ASSERT_TRUE(d.choose("WinKeys", "Brw", int(c.before))) << c.name;
    }
    rows.resize(c.after);
    for (const auto& [k, mods] : keys) {
      ASSERT_TRUE(d.key("WinKeys", k, mods, "Brw")) << c.name;
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(b.cell(int(c.before) + 1, 1), "") << c.name;
    if (c.before > 0) {
      EXPECT_EQ(b.cell(int(c.before), 1), "") << c.name;
    }
    EXPECT_TRUE(strays.empty()) << c.name << ": row " << strays.front() << " asked";
    b.refresh();
    EXPECT_EQ(b.rowCount(), int(c.after)) << c.name;
    w.release();
  }
}

// The program may drop what a browse's source reads as soon as its window
// is released, while the window's widgets wait for the event loop to delete
// them and may take queued events until then (the layout a view was to do
// after its rows changed, a change of font). The source is asked nothing
// after the release, and the widgets find their control whole.
TEST(Controls, AReleasedWindowsBrowseAsksItsSourceNothing) {
  TestDriver d;
  auto rows = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"one", "two"});
  bool released = false;
  int askedAfter = 0;
  Window& w = defineWindow({.name = "WinGone", .width = 300, .height = 200, .caption = false});
  Control& b = w.add({.name = "Brw", .kind = Kind::Browse, .width = 200, .height = 150, .items = {"A", "B"},
                      .wholeColumns = {1},
                      .source = {[&] {
                                   askedAfter += released;
                                   return int(rows->size());
                                 },
                                 [&](int r, int) {
                                   askedAfter += released;
                                   return (*rows)[std::size_t(r - 1)];
                                 }}});
  w.show();
  QCoreApplication::processEvents();
  QPointer<QWidget> view = b.widget();
  rows->push_back("three");
  b.refresh();  // the view lays itself out again later
  w.release();
  released = true;
  rows.reset();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(view) << "deleted only when the event loop deletes it";
  view->setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
  QCoreApplication::processEvents();
  EXPECT_EQ(askedAfter, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view);
}

// A caption too wide for one line in a label high enough for two wraps
// there whole at the size it was given; where two lines are too high for
// that size, it takes a smaller one.
TEST(Controls, CaptionFitsOnTheLinesItsLabelHolds) {
  TestDriver d;
  Window& w = defineWindow({.name = "WinFit", .width = 400, .height = 200, .caption = false});
  const std::string hint = "Установите маркер в зону правильного ответа"_s;
  for (const auto& [name, height] : {std::pair{"lblTwoLines", 44}, std::pair{"lblShallow", 26}}) {
    Control& c = w.add({.name = name, .kind = Kind::Label, .x = 10, .y = 10, .width = 180, .height = height,
                        .caption = hint, .font = {"DejaVu Sans", 10}, .shrinkToFit = true});
    auto* l = qobject_cast<QLabel*>(c.widget());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), qs(hint)) << name;
    std::vector<std::string> cut;
    velmora::testutil::cut_detail::check(cut, *l, l->text(), l->contentsRect(), l->wordWrap());
    EXPECT_TRUE(cut.empty()) << cut.front();
    if (height == 44) EXPECT_EQ(c.fontSize(), 10) << name;
    else EXPECT_LT(c.fontSize(), 10) << name;
  }
  w.release();
}

TEST(Controls, ReleasedWindowsAreGoneAndNamesReusable) {
  TestDriver d;
  int released = 0;
  defineWindow({.name = "WinA", .onRelease = [&] { ++released; }});
  defineWindow({.name = "WinB"});
  EXPECT_EQ(openWindows(), (std::vector<std::string>{"WinA", "WinB"}));
  defineWindow({.name = "WinA"});  // replaces the open one
  EXPECT_EQ(released, 1);
  EXPECT_EQ(openWindows(), (std::vector<std::string>{"WinB", "WinA"}));
  findWindow("WinB")->release();
  processEvents();
  EXPECT_EQ(openWindows(), (std::vector<std::string>{"WinA"}));
}

TEST(Controls, ResizableWindowKeepsItsBoundsAndReportsEverySize) {
  TestDriver d;
  int sizes = 0;
  Window& w = defineWindow({.name = "WinSized", .width = 300, .height = 200, .resizable = true,
                            .onSize = [&] { ++sizes; }, .minWidth = 300, .maxWidth = 300,
                            .minHeight = 120});
  w.add({.name = "tb", .kind = Kind::ToolBar,
         .tools = {{.name = "butNew", .picture = "", .caption = "Новый"_s, .click = [] {}}}});
  w.show();
  sizes = 0;
  w.resize(500, 50);  // the width is fixed and the height has a floor
  EXPECT_EQ(w.width(), 300);
  EXPECT_EQ(w.height(), 120);
  EXPECT_EQ(w.widget()->findChild<QWidget*>("client")->height(), 120);
  w.widget()->resize(300, 260);  // as the frame does it
  EXPECT_EQ(w.widget()->findChild<QWidget*>("client")->height(), 260);
  EXPECT_GE(sizes, 2);
  EXPECT_EQ(property(*findControl("WinSized", "butNew"), "caption"), "Новый"_s);
}

// A window may give the focus to a label (its title, so no button shows the
// focus); the label's text stays where it was drawn, so a shadow drawn as a
// second label a little apart stays apart as drawn.
TEST(Controls, LabelDrawsItsTextInOnePlaceWithOrWithoutTheFocus) {
  struct Case {
    const char* what;
    Font font;
    Align align;
    int width, height;
    std::string caption;
  } cases[] = {
      {"a large bold title, centred", {.name = "Times", .size = 28, .bold = true}, Align::Center, 260, 40,
       "Velmora-KD"},
      {"a line on the left", {.name = "Times", .size = 12}, Align::Left, 200, 22, "Группа"_s},
      {"two lines, centred", {.name = "Times", .size = 11}, Align::Center, 260, 40, "Первая строка\r\nвторая"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    Window& w = defineWindow({.name = "WinTitle", .width = 300, .height = 120, .caption = false});
    for (const char* name : {"lblFocused", "lblPlain"})
      w.add({.name = name, .kind = Kind::Label, .x = 10, .y = name[3] == 'F' ? 5 : 60, .width = c.width,
             .height = c.height, .caption = c.caption, .align = c.align, .font = c.font});
    w.show();
    ASSERT_TRUE(d.focus("WinTitle", "lblFocused"));
    processEvents();
    QWidget* focused = findControl("WinTitle", "lblFocused")->widget();
    ASSERT_TRUE(focused->hasFocus());
    const QImage withFocus = focused->grab().toImage();
    const QImage without = findControl("WinTitle", "lblPlain")->widget()->grab().toImage();
    EXPECT_EQ(withFocus, without);
  }
}

// A status bar's parts take the widths given to them; the parts without one
// share what is left of the window, a text longer than its part cut.
TEST(Controls, StatusBarPartsTakeTheirWidths) {
  const std::string kLongPath = "/home/author/" + std::string(150, 'x') + "/proj.rtf";
  const struct {
    const char* what;
    std::vector<int> widths;
    std::vector<int> fixed;  // the parts that must have exactly their width (0: shares)
  } cases[] = {
      {"a path, then row, column and date", {0, 80, 80, 84}, {0, 80, 80, 84}},
      {"no widths: all share", {}, {0, 0, 0, 0}},
      {"a shorter list: the parts beyond share", {120}, {120, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    Window& w = defineWindow({.name = "WinStatus", .width = 600, .height = 200});
    w.add({.name = "StatusBar", .kind = Kind::StatusBar, .items = {kLongPath, "Row", "Col", "01.01.2024"},
           .itemWidths = c.widths});
    w.show();
    processEvents();
    const std::vector<std::string> shown = velmora::text::splitPlain(d.read("WinStatus", "StatusBar", "itemwidths"), ",");
    ASSERT_EQ(shown.size(), 4u);
    int sharing = -1;
    for (std::size_t i = 0; i < 4; ++i) {
      const int width = std::stoi(shown[i]);
      if (c.fixed[i] > 0) EXPECT_EQ(width, c.fixed[i]) << i;
      else if (sharing < 0) sharing = width;
      else EXPECT_NEAR(width, sharing, 1) << i;  // the sharing parts are alike
    }
    EXPECT_GT(sharing, 80);
  }
}

// A combo box made to fit its entries shows the longest whole in its font's
// metrics; one wide enough already keeps its width.
TEST(Controls, AComboFitToItsEntriesShowsTheLongestWhole) {
  const struct {
    const char* what;
    int width;
    double size;
    std::vector<std::string> items;
    bool widened;
  } cases[] = {
      {"too narrow for 100%", 40, 11, {"500%", "100%", "10%"}, true},
      {"a long Russian entry", 60, 10, {"Без изменения"_s, "Центр"_s}, true},
      {"wide enough already", 200, 9, {"75%"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    Window& w = defineWindow({.name = "WinCombo", .width = 400, .height = 100});
    w.add({.name = "cboFit", .kind = Kind::ComboBox, .x = 10, .y = 10, .width = c.width, .height = 24,
           .items = c.items, .font = {"Arial", c.size}, .fitText = true});
    w.show();
    processEvents();
    auto* box = qobject_cast<QComboBox*>(findControl("WinCombo", "cboFit")->widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width() > c.width, c.widened);
    EXPECT_EQ(d.read("WinCombo", "cboFit", "width"), std::to_string(box->width()));
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    const QRect area = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i)
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), area.width() - 2) << i;
  }
}
