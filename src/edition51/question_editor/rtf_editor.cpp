// WinRTF: the window of the RTF question editor with its tool bar, context
// menu and status bar, and the operations its tool bar runs on the box.
#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QPixmap>
#include <QTextDocument>

#include "edition51/question_editor/editor_tables.h"
#include "edition51/question_editor/project_files.h"
#include "edition51/question_editor/rtf_session.h"
#include "edition51/question_editor/tool_pictures.h"
#include "edition51/question_editor/window_parts.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/unsaved_changes.h"
#include "platform/richedit/convert.h"
#include "platform/sys/files.h"
#include "platform/text/literal.h"

namespace velmora::edition51::question_editor {

namespace rich = velmora::richedit;
using namespace text::literals;

namespace {

// The most characters the box holds.
constexpr int kMostCharacters = 510000;

// The window's designed size: buildWindow scales the height by heightScale and also makes this
// width the window's largest.
constexpr int kWidth = 740, kHeight = 570;
// What the box leaves free of the window; for example a 740 by 570 window gives a 728 by 465 box
// in fitBoxToWindow.
constexpr int kBoxMarginWidth = 12, kBoxMarginHeight = 105;
constexpr int kToolTop = 2, kBoxTop = 36;
// Picture buttons are 29 by 28 and each moves the next one 31 to the right; style labels are 30
// square and each moves it 32.
constexpr int kPictureWidth = 29, kPictureHeight = 28, kStyleSide = 30;
constexpr int kSwatchWidth = 28, kSwatchHeight = 18;
// The status bar's row, column and date parts; the file's path takes the rest.
constexpr int kRowPartWidth = 80, kColumnPartWidth = 80, kDatePartWidth = 84;
constexpr gui::Color kWhite{255, 255, 255};
// Indexed by style number minus 1 (1 bold, 2 italic, 3 underline), the same order as the session's
// styles array.
constexpr std::array<const char*, 3> kStyleLabels{"Btn_Bold", "Btn_Italic", "Btn_Under"};

// Null before WinRTF exists or when no control has the name, so the helpers can run while the
// window is still being built.
gui::Control* control(const RtfSession& s, const char* name) { return s.WinRTF ? s.WinRTF->control(name) : nullptr; }

void enable(const RtfSession& s, const char* name, bool on) {
  if (gui::Control* c = control(s, name)) c->setEnabled(on);
}

void focusBack(RtfSession& s) {
  if (s.box) rich::backRtf(*s.box);
}

// A tool bar action that does nothing while a size or colour change runs.
gui::Handler tool(RtfSession& s, std::function<void(RtfSession&)> action) {
  // The session is captured by address, so it must outlive the window; editProjectFile keeps it
  // alive by running the window inside its own scope.
  RtfSession* sp = &s;
  return [sp, action] {
    // A click that arrives while applyChosenSizeOrColour is changing and restoring the selection
    // is dropped.
    if (sp->settingFormat) return;
    action(*sp);
  };
}

void showStyle(RtfSession& s, int which, bool on) {
  // The styles array keeps the state that toggleStyle flips next, so it is updated even when the
  // label is not found.
  s.styles[static_cast<std::size_t>(which - 1)] = on;
  gui::Control* label = control(s, kStyleLabels[which - 1]);
  if (!label) return;
  // The letter is bold when on; italic or underline comes from which label it is, not from its
  // state.
  gui::Font f{"Verdana", 16, on, which == 2, which == 3};
  label->setFont(f);
  // Only the second colour is set: white when the style is on, the context's medium colour when
  // off; the first colour is left as it is.
  label->setColors(std::nullopt, on ? kWhite : frame::guiColour(s.ctx->colours[1]));
}

void fitBoxToWindow(RtfSession& s) {
  if (!s.WinRTF) return;
  const int w = s.WinRTF->width(), h = s.WinRTF->height();
  // std::max keeps each side at least 1 when the window is shrunk below the margins.
  if (gui::Control* box = control(s, "EditRTF")) box->resize(std::max(1, w - kBoxMarginWidth), std::max(1, h - kBoxMarginHeight));
  // The one-pixel rule under the tool bar follows the window's width.
  if (gui::Control* line = control(s, "LblL1")) line->resize(w, 1);
}

void fillColourList(gui::Control& list) {
  auto* combo = qobject_cast<QComboBox*>(list.widget());
  // A control that is not a Qt combo box gets no swatches.
  if (!combo) return;
  combo->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
  const auto colours = ACOLORRGB();
  // Stops at the shorter of the entries and the colour table; the list is built with one empty
  // entry per colour, so both match.
  for (int i = 0; i < combo->count() && i < static_cast<int>(colours.size()); ++i)
    combo->setItemIcon(i, QIcon(QPixmap::fromImage(rich::createColorBmp(kSwatchWidth, kSwatchHeight,
                                                                          colours[static_cast<std::size_t>(i)].number(), 0))));
}

// Copies the table's views into owned strings for the combo items.
std::vector<std::string> texts(std::span<const std::string_view> list) {
  return {list.begin(), list.end()};
}

void buildToolBar(RtfSession& s) {
  registerToolPictures();
  gui::Window& w = *s.WinRTF;
  const auto tip = [&s](EditorMenuText id) { return s.t(id); };
  // x is the running left edge; each control added moves it right past its width and a small gap.
  int x = 2;
  const auto pictureButton = [&](const char* name, const char* picture, std::string tooltip, gui::Handler click) {
    gui::ControlDesc d = ownerButton(w, name, x, kToolTop, kPictureWidth, kPictureHeight, "", std::move(click));
    d.picture = picture;
    d.tooltip = std::move(tooltip);
    w.add(d);
    x += kPictureWidth + 2;
  };
  // tool() wraps the action so it is ignored during a size or colour change; focusBack then
  // returns focus to the box.
  pictureButton("Btn_Save", "SAVE", tip(EditorMenuText::Save), tool(s, [](RtfSession& s) {
                  saveBoxToProject(s);
                  focusBack(s);
                }));
  std::vector<std::string> zooms;
  for (const ZoomEntry& z : ARATIOZOOM()) zooms.emplace_back(z.caption);
  // `fit`: widened where the longest entry would be cut in the box's font.
  const auto combo = [&](const char* name, int width, double size, std::vector<std::string> items, std::string tooltip,
                         gui::Events on, bool fit = false) {
    const gui::Control& c = w.add({.name = name, .kind = gui::Kind::ComboBox, .x = x, .y = kToolTop + 2, .width = width,
                                   .height = 24, .items = std::move(items), .font = {"Arial", size},
                                   .tooltip = std::move(tooltip), .on = std::move(on), .fitText = fit});
    // Uses the width the control really got, which fitText may have widened, so the next control
    // does not overlap it.
    x += c.width() + 4;
  };
  // A face, size or colour is applied when its list closes, not at each move
  // through the list; closing it without a new choice applies the shown one.
  combo("Combo_1", 160, 11, texts(ALISTFONT()), tip(EditorMenuText::Font), {.listClosed = tool(s, [](RtfSession& s) {
                                                            applyChosenFace(s);
                                                            focusBack(s);
                                                          })});
  combo("Combo_2", 45, 11, texts(ASIZEFONT()), tip(EditorMenuText::FontSize), {.listClosed = tool(s, [](RtfSession& s) {
                                                          applyChosenSizeOrColour(s, 1);
                                                          focusBack(s);
                                                        })});
  // One empty caption per colour; fillColourList then gives each entry its colour swatch as an
  // icon.
  combo("cboCLR", 53, 9, std::vector<std::string>(ACOLORRGB().size()), tip(EditorMenuText::FontColour),
        {.listClosed = tool(s, [](RtfSession& s) {
           applyChosenSizeOrColour(s, 2);
           focusBack(s);
         })});
  fillColourList(*w.control("cboCLR"));
  const std::array<gui::Color, 3> letterColours{gui::Color{0, 0, 164}, gui::Color{0, 0, 196}, gui::Color{0, 0, 196}};
  const std::array<const char*, 3> letters{"B", "I", "U"};
  const std::array<EditorMenuText, 3> styleTips{EditorMenuText::Bold, EditorMenuText::Italic,
                                                EditorMenuText::Underline};
  // which runs from 1 to 3, the numbers toggleStyle and showStyle take.
  for (int i = 0; i < 3; ++i) {
    const int which = i + 1;
    w.add({.name = kStyleLabels[static_cast<std::size_t>(i)], .kind = gui::Kind::Label, .x = x, .y = kToolTop,
           .width = kStyleSide, .height = kStyleSide, .caption = letters[static_cast<std::size_t>(i)],
           .fore = letterColours[static_cast<std::size_t>(i)], .back = frame::guiColour(s.ctx->colours[1]),
           .align = gui::Align::Center, .font = {"Verdana", 16, false, which == 2, which == 3},
           .tooltip = tip(styleTips[static_cast<std::size_t>(i)]), .on = {.click = tool(s, [which](RtfSession& s) { toggleStyle(s, which); })},
           .sunken = true});
    x += kStyleSide + 2;
  }
  // The comma operator runs the box operation and then returns focus to the box.
  pictureButton("Btn_Copy", "COPY", tip(EditorMenuText::Copy), tool(s, [](RtfSession& s) { rich::copyRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Paste", "PASTLE", tip(EditorMenuText::Paste), tool(s, [](RtfSession& s) { rich::pasteRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Cut", "CUT", tip(EditorMenuText::Cut), tool(s, [](RtfSession& s) { rich::cutRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Clear", "CLEAR", tip(EditorMenuText::Clear), tool(s, [](RtfSession& s) { rich::clearRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Undo", "UNDO", tip(EditorMenuText::Undo), tool(s, [](RtfSession& s) { rich::undoRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Redo", "REDO", tip(EditorMenuText::Redo), tool(s, [](RtfSession& s) { rich::redoRtf(*s.box), focusBack(s); }));
  pictureButton("Btn_Find", "FIND", tip(EditorMenuText::Find), tool(s, [](RtfSession& s) {
                  findInBox(s);
                  focusBack(s);
                }));
  // Find starts disabled; updateButtonsAndStatus enables it on its first run, which loading the
  // box performs at the latest.
  enable(s, "Btn_Find", false);
  x += 2;
  // 62 wide, or as wide as "100%" and the other entries need to show whole.
  combo("Combo_3", 62, 11, zooms, tip(EditorMenuText::Zoom), {.change = tool(s, [](RtfSession& s) { applyChosenZoom(s); })},
        true);
  RtfSession* sp = &s;
  // Not wrapped by tool(), so closing still answers while a format change runs.
  pictureButton("Btn_Close", "EXIT", s.t(StartText::Exit), [sp] { closeAskingToSave(*sp); });

  // showingFormat makes the change handlers ignore these starting choices: Comic Sans MS, size 10,
  // the first colour and no zoom.
  s.showingFormat = true;
  w.control("Combo_1")->setNumber(faceEntry("Comic Sans MS"));
  w.control("Combo_2")->setNumber(sizeEntry(10));
  w.control("cboCLR")->setNumber(1);
  w.control("Combo_3")->setNumber(kZoomOffEntry);
  s.showingFormat = false;
}

std::vector<gui::MenuItem> contextMenu(RtfSession& s) {
  RtfSession* sp = &s;
  // back decides whether focus returns to the box after the action; ItPict and ItSymbol pass
  // false.
  const auto item = [&s, sp](const char* name, EditorMenuText text, std::function<void(RtfSession&)> action, bool back = true) {
    return gui::MenuItem{.name = name, .caption = s.t(text),
                         .action = [sp, action, back] {
                           action(*sp);
                           if (back) focusBack(*sp);
                         }};
  };
  // The empty items separate groups; Up, Down and Centre shift the selection by 80, -80 and 0
  // twips.
  return {
      item("ItQue", EditorMenuText::InsertQuestion, [](RtfSession& s) { insertQuestion(s); }),
      item("ItPict", EditorMenuText::InsertImage, [](RtfSession& s) { insertPicture(s); }, false),
      item("ItWave", EditorMenuText::InsertSound, [](RtfSession& s) { insertSound(s); }),
      item("ItHint", EditorMenuText::InsertHint, [](RtfSession& s) { insertHint(s); }),
      item("ItPlan", EditorMenuText::InsertPlan, [](RtfSession& s) { insertPlan(s); }),
      {},
      item("ItC_Copy", EditorMenuText::Copy, [](RtfSession& s) { rich::copyRtf(*s.box); }),
      item("ItC_Cut", EditorMenuText::Cut, [](RtfSession& s) { rich::cutRtf(*s.box); }),
      item("ItC_Paste", EditorMenuText::Paste, [](RtfSession& s) { rich::pasteRtf(*s.box); }),
      {},
      item("ItUp", EditorMenuText::SymbolUp, [](RtfSession& s) { raiseOrLowerCharacters(s, 80); }),
      item("ItDown", EditorMenuText::SymbolDown, [](RtfSession& s) { raiseOrLowerCharacters(s, -80); }),
      item("ItCenter", EditorMenuText::SymbolCentre, [](RtfSession& s) { raiseOrLowerCharacters(s, 0); }),
      {},
      item("ItSymbol", EditorMenuText::SymbolPalette, [](RtfSession& s) { showSymbolPalette(s); }, false),
  };
}

void buildWindow(RtfSession& s) {
  RtfSession* sp = &s;
  // The height follows KH, for example 570 at 1.0 and 627 at 1.1 after truncation; the box takes
  // this height less 105.
  const int height = static_cast<int>(kHeight * s.ctx->heightScale);
  gui::Window& w = gui::defineWindow({
      .name = "WinRTF",
      .kind = gui::WindowKind::Modal,
      .x = 50,
      .y = 0,
      .width = kWidth,
      .height = height,
      .title = s.t(EditorText::ProjectEditor),
      .sysMenu = false,
      .resizable = true,
      .back = frame::guiColour(s.ctx->colours[1]),
      .icon = "VRKDI",
      // A close asked by the desktop takes the close button's road: unsaved
      // changes are asked about first.
      .closeRule = gui::CloseRule::OwnRoad,
      .onCloseAsked = [sp] { closeAskingToSave(*sp); },
      .onSize = [sp] { fitBoxToWindow(*sp); },
      .maxWidth = kWidth,
      .toolTipBack = frame::guiColour(s.ctx->colours[2]),
      .toolTipText = kWhite,
  });
  // Stored before the tool bar is built, because control() and enable() find the controls through
  // WinRTF.
  s.WinRTF = &w;
  buildToolBar(s);
  w.add({.name = "LblL1", .kind = gui::Kind::Label, .x = 0, .y = kBoxTop - 2, .width = kWidth, .height = 1,
         .back = kWhite});
  gui::Control& host = w.add({.name = "EditRTF", .kind = gui::Kind::Host, .x = 6, .y = kBoxTop,
                              .width = kWidth - kBoxMarginWidth, .height = height - kBoxMarginHeight});
  // A bare pointer placed in the host; s.box refers to it for as long as the session runs.
  auto* box = new rich::RichEditBox;
  box->setContextMenuPolicy(Qt::NoContextMenu);  // the window's own menu shows instead
  host.placeInHost(box);
  s.box = box;
  // The host carries the window's own menu, so updateButtonsAndStatus can enable its copy, cut and
  // paste items by name.
  host.setContextMenu(contextMenu(s));
  box->setMaxLength(kMostCharacters);
  // Typing, pasting or inserting past the limit changes nothing; the author
  // is told why.
  QObject::connect(box, &rich::RichEditBox::lengthRefused, box, [sp] {
    sp->message(std::string("Текст не добавлен: в проекте может быть не больше "_w) + std::to_string(kMostCharacters) +
                std::string(" символов"_w));
  });
  // Today's date as day.month.year for the last part of the status bar.
  const std::string today = QDate::currentDate().toString("dd.MM.yyyy").toStdString();
  // A width of 0 lets the path part take whatever the row, column and date parts leave.
  w.add({.name = "StatusBar", .kind = gui::Kind::StatusBar,
         .items = {s.projectFile, "  Row.:  ", "  Col.:  ", today}, .font = {"Arial", 8},
         .itemWidths = {0, kRowPartWidth, kColumnPartWidth, kDatePartWidth}});
  // Moving the caret or changing the selection refreshes both the format shown in the tool bar and
  // the buttons.
  QObject::connect(box, &QTextEdit::cursorPositionChanged, box, [sp] {
    showFormatAtCaret(*sp);
    updateButtonsAndStatus(*sp);
  });
  // Same refresh for a selection change that leaves the caret where it was.
  QObject::connect(box, &QTextEdit::selectionChanged, box, [sp] {
    showFormatAtCaret(*sp);
    updateButtonsAndStatus(*sp);
  });
  QObject::connect(box, &QTextEdit::textChanged, box, [sp] { updateButtonsAndStatus(*sp); });
  // Undo, Redo and Save follow the document: its history and modified flag
  // also change without the text or the caret (a size or colour change
  // empties the history, a save clears the flag).
  QTextDocument* doc = box->document();
  for (auto changed : {&QTextDocument::undoAvailable, &QTextDocument::redoAvailable,
                       &QTextDocument::modificationChanged})
    QObject::connect(doc, changed, box, [sp] { updateButtonsAndStatus(*sp); });
}

}  // namespace

// Shows the message with the context's application name as the box's title.
void RtfSession::message(const std::string& text) const { frame::showMessage(ctx->appName, text); }
// Zero or less in the context falls back to the desktop's size; the same holds for the height
// below.
int RtfSession::screenWidth() const { return ctx->screenWidth > 0 ? ctx->screenWidth : gui::screenWidth(); }
int RtfSession::screenHeight() const { return ctx->screenHeight > 0 ? ctx->screenHeight : gui::screenHeight(); }

void loadIntoBox(RtfSession& s, const std::string& text) {
  // The caret goes to the start and the tool bar shows its format before the text is loaded.
  rich::setSelRange(*s.box, 0, 0);
  showFormatAtCaret(s);
  // Text written with the default charset reads as Cyrillic, as every read
  // of a project takes it; a save then writes it in the Cyrillic charset.
  s.box->loadRtf(withProjectCharset(text, s.texts->charsetRtf));
  // Loading counts as no change: Save starts disabled and closing asks nothing until the author
  // edits.
  rich::modifyRtf(*s.box, 1);
  updateButtonsAndStatus(s);
}

void selectStartQuestion(RtfSession& s, long n) {
  // Zero or a negative number selects nothing, and the caret stays at the start.
  if (n <= 0) return;
  const QuestionPosition p = questionPosition(s, n);
  // An all-zero position means the question was not found; the first five characters are selected
  // instead.
  if (p == QuestionPosition{}) {
    rich::setSelRange(*s.box, 0, 5);
    return;
  }
  // From the opening line's first character to five past the closing line's first; for example
  // open at 120 and close at 480 selects 120 to 485.
  rich::setSelRange(*s.box, p.openPos, p.closePos + 5);
}

bool saveBoxToProject(RtfSession& s) {
  // On failure the function returns before the flag is cleared, so the modified flag and savedOnce
  // stay as they were and closing still asks.
  if (const sys::Status saved = saveProjectFile(s.projectFile, s.box->saveRtf(), *s.texts); !saved) {
    s.message(saved.text);
    updateButtonsAndStatus(s);
    return false;
  }
  // Clears the modified flag, which disables Save and lets the window close without asking.
  rich::modifyRtf(*s.box, 1);
  s.savedOnce = true;
  updateButtonsAndStatus(s);
  return true;
}

// Asks only when the text is modified; settleUnsavedChanges returning false keeps the window open,
// for example after a failed save.
void closeAskingToSave(RtfSession& s) {
  // A save that fails keeps the window open, so the text is not lost;
  // closing the question box counts as "Нет".
  if (rich::modifyRtf(*s.box) &&
      !frame::settleUnsavedChanges(s.ctx->appName, s.t(EditorText::SaveChanges),
                                   {s.t(ButtonText::Yes), s.t(ButtonText::No)},
                                   [&s] { return saveBoxToProject(s); }, frame::ClosedQuestion::Drops))
    return;
  s.WinRTF->close();
}

void toggleStyle(RtfSession& s, int which) {
  // Flips the state the tool bar shows, not the selection's own format; showFormatAtCaret keeps
  // the two in step whenever the caret moves.
  const bool on = !s.styles[static_cast<std::size_t>(which - 1)];
  showStyle(s, which, on);
  switch (which) {
    // Any value other than 1 or 2 falls through to underline.
    case 1: rich::setFontBoldRtf(*s.box, on); break;
    case 2: rich::setFontItalicRtf(*s.box, on); break;
    default: rich::setFontUnderlineRtf(*s.box, on); break;
  }
  focusBack(s);
}

void applyChosenFace(RtfSession& s) {
  if (s.showingFormat) return;
  const int n = control(s, "Combo_1")->number();
  // Entries are numbered from 1 into ALISTFONT; a number below 1 means nothing is chosen, so
  // nothing is applied.
  if (n < 1) return;
  // A face the box will not apply is reported to the author, not passed over.
  if (!rich::setFontNameRtf(*s.box, ALISTFONT()[static_cast<std::size_t>(n - 1)]))
    s.message(s.t(EditorText::FontNotChangeable));
}

void applyChosenZoom(RtfSession& s) {
  if (s.showingFormat) return;
  const int n = control(s, "Combo_3")->number();
  if (n < 1) return;
  const ZoomEntry& z = ARATIOZOOM()[static_cast<std::size_t>(n - 1)];
  // The entry's numerator over its denominator is the zoom ratio handed to the box.
  rich::setZoom(*s.box, z.numerator, z.denominator);
}

void applyChosenSizeOrColour(RtfSession& s, int which) {
  if (s.showingFormat) return;
  const int n = control(s, which == 1 ? "Combo_2" : "cboCLR")->number();
  if (n < 1) return;
  // The selection is remembered so it can be set back after the format change.
  const rich::SelRange remembered = rich::getSelRange(*s.box);
  // With nothing selected there is no character to change; the undo
  // history is emptied all the same.
  if (remembered.start == remembered.end) {
    rich::clearUndoBuffer(*s.box);
    return;
  }
  // settingFormat holds off tool bar actions and keeps showFormatAtCaret from resetting the colour
  // list while the format changes.
  s.settingFormat = true;
  rich::FontInfo f;
  int mask = 0;
  if (which == 1) {
    // Size entries are text converted with stoi, so the entry "12" gives size 12.
    f.size = std::stoi(std::string(ASIZEFONT()[static_cast<std::size_t>(n - 1)]));
    mask = rich::kMaskSize;
  } else {
    f.color = ACOLORRGB()[static_cast<std::size_t>(n - 1)].number();
    mask = rich::kMaskColor;
  }
  // Only the one attribute changes, so every character keeps its own face,
  // style and the other of size and colour.
  rich::setFontRtf(*s.box, 1, f, mask);
  // The undo history is emptied after each size or colour change; the document's undoAvailable
  // signal then disables Undo.
  rich::clearUndoBuffer(*s.box);
  rich::setSelRange(*s.box, remembered.start, remembered.end);
  s.settingFormat = false;
}

void showFormatAtCaret(RtfSession& s) {
  if (!s.box || !s.WinRTF) return;
  const rich::FontInfo f = rich::getFontRtf(*s.box, 1);
  showStyle(s, 1, f.bold);
  showStyle(s, 2, f.italic);
  showStyle(s, 3, f.underline);
  // showingFormat makes the lists' handlers ignore these changes; a face or size missing from the
  // lists leaves its list as it was.
  s.showingFormat = true;
  if (int n = faceEntry(f.face); n > 0) control(s, "Combo_1")->setNumber(n);
  if (int n = sizeEntry(f.size); n > 0) control(s, "Combo_2")->setNumber(n);
  // The colour list is left alone during a size or colour change, so it keeps the colour just
  // chosen.
  if (!s.settingFormat) control(s, "cboCLR")->setNumber(colourEntry(f.color));
  s.showingFormat = false;
}

void updateButtonsAndStatus(RtfSession& s) {
  if (!s.box || !s.WinRTF) return;
  rich::RichEditBox& box = *s.box;
  // Find is enabled on every update.
  enable(s, "Btn_Find", true);
  enable(s, "Btn_Undo", rich::canUndo(box));
  enable(s, "Btn_Redo", rich::canRedo(box));
  // Copy, Cut and Clear need at least one selected character; the context menu's copy and cut
  // follow the same rule.
  const bool selected = rich::rangeSelRtf(box) > 0;
  for (const char* name : {"Btn_Copy", "Btn_Cut", "Btn_Clear"}) enable(s, name, selected);
  enable(s, "Btn_Paste", rich::canPaste(box));
  if (gui::Control* host = control(s, "EditRTF")) {
    host->setMenuItemEnabled("ItC_Copy", selected);
    host->setMenuItemEnabled("ItC_Cut", selected);
    host->setMenuItemEnabled("ItC_Paste", rich::canPaste(box));
  }
  enable(s, "Btn_Save", rich::modifyRtf(box));
  // linePos gives a zero-based row and column, so the status bar adds one: the first character
  // shows as row 1, column 1.
  s.caret = rich::linePos(box);
  if (gui::Control* bar = control(s, "StatusBar")) {
    bar->setStatusText(2, "  Row.: " + std::to_string(s.caret.line + 1));
    bar->setStatusText(3, "  Col.: " + std::to_string(s.caret.column + 1));
  }
}

bool raiseOrLowerCharacters(RtfSession& s, int offsetTwips) {
  // Applies to the selected length: 80 raises the characters, -80 lowers them and 0 returns them
  // to the baseline.
  return rich::setYFontRtf(*s.box, rich::rangeSelRtf(*s.box), offsetTwips);
}

bool editProjectFile(const QuestionEditorContext& context) {
  // The application and the button painter are set up before any window is defined.
  gui::ensureApplication();
  frame::installButtonPainter();
  RtfSession s;
  s.ctx = &context;
  // Without texts from the context, the built-in tables are kept inside the session, so the texts
  // pointer stays valid while it runs.
  if (context.texts) {
    s.texts = context.texts;
  } else {
    s.ownTexts = builtInTexts();
    s.texts = &s.ownTexts;
  }
  s.projectFile = context.projectFile;
  s.mediaFolder = mediaFolderOf(context.projectFile);
  // A project that is there but cannot be read is not opened: an empty box
  // saved over it would lose the questions.
  std::string text;
  // A missing file opens an empty box that a save then creates; only a file that exists but cannot
  // be read stops the editor here.
  if (!sys::readWholeFile(s.projectFile, kMostProjectBytes, text) && sys::fileExists(s.projectFile)) {
    frame::showMessage(context.appName, s.t(GeneratorMsg::FileMissing) + "\r\n" + s.projectFile);
    return false;
  }
  buildWindow(s);
  loadIntoBox(s, text);
  // A longer project is opened whole, never cut: a save then writes all of
  // it. Only adding to it is refused until enough is taken out.
  if (rich::textLength(*s.box->document()) > kMostCharacters)
    s.message(std::string("Проект длиннее "_w) + std::to_string(kMostCharacters) +
              std::string(" символов: он открыт целиком, но добавить текст можно, только когда часть удалена"_w));
  // Runs after the load, so the question is looked up in the loaded lines.
  selectStartQuestion(s, context.question);
  focusBack(s);
  // run blocks until the window closes, and every handler reaches the session through its address
  // meanwhile.
  s.WinRTF->run();
  // True when at least one save succeeded, whatever was chosen at the final close.
  return s.savedOnce;
}

}  // namespace velmora::edition51::question_editor
