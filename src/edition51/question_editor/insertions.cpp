// The insertions of the editor's context menu: a new question, a hint, a
// sound, a picture reference and a plan picture with its answer zone, each
// written into the box where its question's lines stand.
#include "edition51/frame/core_texts.h"
#include "edition51/frame/image_size.h"
#include "edition51/question_editor/project_files.h"
#include "edition51/question_editor/rtf_session.h"
#include "edition51/question_editor/window_parts.h"
#include "edition51/ui/window_top.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/editor/media_names.h"
#include "core/editor/ui/zone_window.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/file_dialog.h"
#include "platform/sys/files.h"
#include "platform/gui/sound.h"
#include "platform/text/strings.h"

namespace velmora::edition51::question_editor {

namespace rich = velmora::richedit;

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The two leading spaces indent the caption inside the window's top strip.
std::string title(const RtfSession& s, EditorMenuText menuText) { return "  " + s.t(menuText); }
std::vector<std::string> formButtons(const RtfSession& s) {
  // The order matters: askRecord's first button, Save, is the one that confirms the form.
  return {s.t(ButtonText::Save), s.t(ButtonText::Cancel)};
}
std::string chooseFileText(const RtfSession& s) {
  return s.t(GeneratorText::Choose) + " " + s.t(NounText::File);
}
std::string missingQuestion(const RtfSession& s, const std::string& n) {
  return s.t(GeneratorMsg::NoQuestion) + n;
}

// The question with its closing line, or none after the message: a missing
// question, or one whose closing line is missing (an insertion needs a
// line to go before).
std::optional<QuestionPosition> closedQuestion(const RtfSession& s, long n, const std::string& numberText) {
  // Because the closing tag is counted only after the opening one, a closed question has always
  // been opened too, so checking closed alone is enough.
  const QuestionLines q = findQuestion(boxLines(*s.box), n);
  if (!q.closed) {
    s.message(missingQuestion(s, numberText));
    return std::nullopt;
  }
  return q.pos;
}

// Inserts the text at a position as one undoable step; false when the box
// refused it (it would pass the box's limit).
bool insertAt(RtfSession& s, int position, std::string_view text) {
  // Collapsing the selection to one point makes replaceSel insert without deleting any text around
  // it.
  rich::setSelRange(*s.box, position, position);
  return rich::replaceSel(*s.box, text);
}

long number(const frame::InputValue& v) { return static_cast<long>(v.number); }

// The seven answer types: the list text and its type letter.
struct TypeEntry {
  char letter;
  EditorText text;
};
// A type's list position, counted from 1, indexes this array after clamping. The blank letter of
// the first entry still yields a DETAIL line, with the placeholder that markup picks for ' '.
constexpr std::array<TypeEntry, 7> kTypes{{{' ', EditorText::ChooseOption},
                                           {'S', EditorText::TypeLine},
                                           {'N', EditorText::TypeNumber},
                                           {'D', EditorText::TypeDate},
                                           {'R', EditorText::SetOrder},
                                           {'I', EditorText::SetMatch},
                                           {'P', EditorText::SetPosition}}};

// Plan pictures are chosen with the plan media filter, which is narrower than the general picture
// filter.
std::string gifFilter(const RtfSession& s) { return mediaFilter(MediaKind::Plan, *s.texts); }

}  // namespace

// The three callables hold a pointer to the box and read it live, so the box must outlive the
// LineSource. Counts and offsets reflect any text inserted since it was made.
LineSource boxLines(const rich::RichEditBox& box) {
  const rich::RichEditBox* b = &box;
  return {[b] { return rich::getLineCount(*b); }, [b](int line) { return rich::getLine(*b, line); },
          [b](int line) { return rich::getLineIndex(*b, line); }};
}

// The position is returned whether or not the question was found; callers that need a whole
// question go through closedQuestion instead.
QuestionPosition questionPosition(const RtfSession& s, long n) { return findQuestion(boxLines(*s.box), n).pos; }

bool questionHasObject(const RtfSession& s, std::string_view word, const QuestionPosition& pos) {
  return objectInQuestion(boxLines(*s.box), pos, word);
}

void insertQuestion(RtfSession& s) {
  const std::vector<testfiles::CountedSection>& sections = s.ctx->sections;
  // Without a section the [DETAIL] line would have no section number.
  if (sections.empty()) {
    s.message(s.t(TestingMsg::NoSectionChosen));
    return;
  }
  std::vector<std::string> sectionNames, typeNames;
  // The section list keeps the order of ctx->sections, so list entry k is sections[k - 1].
  for (const testfiles::CountedSection& r : sections) sectionNames.push_back(r.name);
  // Each entry reads as the letter, a dash and the text, e.g. "N- " plus the number type's name.
  // The blank entry is shown as "  - " instead.
  for (const TypeEntry& t : kTypes)
    typeNames.push_back((t.letter == ' ' ? std::string("  - ") : std::string(1, t.letter) + "- ") +
                        s.t(t.text));
  const auto values = frame::askRecord(
      title(s, EditorMenuText::InsertQuestion),
      {frame::listField(s.t(NounText::Section), sectionNames, 1), frame::listField(s.t(NounText::AnswerType), typeNames, 1),
       frame::numberField(s.t(NounText::Points), 0, "9999"),
       frame::textField(s.t(NounText::Test) + "-" + s.t(NounText::Question), "", 400)},
      1, formButtons(s));
  // A cancelled form gives no values, and nothing is written.
  if (!values) return;
  // Clamping keeps a list answer of 0, or one past the end, inside the vector. For example, 0
  // becomes 1.
  const long section = std::clamp<long>(number((*values)[0]), 1, static_cast<long>(sections.size()));
  const long type = std::clamp<long>(number((*values)[1]), 1, static_cast<long>(kTypes.size()));
  // The block stores the section's own number from ctx->sections, not its position in the list.
  const std::string block = questionBlock(kTypes[static_cast<std::size_t>(type - 1)].letter, number((*values)[2]),
                                          sections[static_cast<std::size_t>(section - 1)].number,
                                          (*values)[3].text);
  // Unlike the hint, sound and plan insertions, a new question is not placed before another
  // question's line. It goes wherever this -1, -1 selection puts the caret.
  rich::setSelRange(*s.box, -1, -1);
  rich::replaceSel(*s.box, block);
}

void insertHint(RtfSession& s) {
  const auto values = frame::askRecord(
      title(s, EditorMenuText::InsertHint),
      {frame::numberField(s.t(NounText::QuestionNumber), 1, "999"), frame::textField(s.t(NounText::Hint), "", 300)},
      1, formButtons(s));
  if (!values) return;
  const long n = number((*values)[0]);
  // The number text is appended to the missing-question message, e.g. " N7".
  const std::optional<QuestionPosition> q = closedQuestion(s, n, " N" + std::to_string(n));
  if (!q) return;
  // A question takes one hint. The check is a substring search over its lines, so "HINT" in typed
  // text also counts.
  if (questionHasObject(s, "HINT", *q)) {
    s.message(s.t(EditorText::ObjectExists));
    return;
  }
  // closePos is the start of the closing [QUE] line, so the hint lands after the question's text
  // and before its closing tag.
  insertAt(s, q->closePos, hintBlock((*values)[1].text));
}

namespace {

// The question before a different media file of the chosen name is
// replaced, with the buttons "Да" and "Нет".
std::function<bool(std::string_view)> askReplace(RtfSession& s) {
  // The returned function keeps a pointer to the session, which must outlive every call to it.
  const RtfSession* sp = &s;
  return [sp](std::string_view question) {
    // Only the first button, Yes, counts as consent; closing the box any other way counts as No.
    return frame::showMessage(sp->ctx->appName, question,
                              {sp->t(ButtonText::Yes), sp->t(ButtonText::No)}) == 1;
  };
}

// The file row of the sound and picture windows: the label, the path box
// and its button, which runs `choose`.
void fileRow(RtfSession& s, gui::Window& w, int top, std::function<void()> choose) {
  w.add({.name = "lblFile", .kind = gui::Kind::Label, .x = 20, .y = top, .width = 300, .height = 20,
         .caption = chooseFileText(s), .transparent = true});
  // The path box is read-only, so a path can only come from the button's file dialog.
  w.add({.name = "txtFP", .kind = gui::Kind::TextBox, .x = 20, .y = top + 22, .width = 400, .height = 25,
         .readOnly = true});
  w.add({.name = "btnFP", .kind = gui::Kind::Button, .x = 422, .y = top + 22, .width = 28, .height = 25,
         .caption = "...", .on = {.click = std::move(choose)}});
}

// The buttons "Save" and "Cancel"; "Save" first runs `keep`, which reads
// the window's fields before it closes.
void saveCancel(RtfSession& s, gui::Window& w, int y, std::function<void()> keep) {
  gui::Window* self = &w;
  const gui::Color back = frame::guiColour(s.ctx->colours[0]);
  // Save runs keep before close(1), so the caller's variables are filled before run() returns 1.
  gui::ControlDesc save = ownerButton(w, "But1", w.width() / 2 - 110, y, 100, 20, s.t(ButtonText::Save),
                                      [self, keep] {
                                        keep();
                                        self->close(1);
                                      });
  save.back = back;
  w.add(save);
  gui::ControlDesc cancel = ownerButton(w, "But2", w.width() / 2 + 10, y, 100, 20, s.t(ButtonText::Cancel),
                                        [self] { self->close(0); });
  cancel.back = back;
  w.add(cancel);
}

// For example, 75500 ms gives 75 s and "1:15", 5000 gives "0:05", and a negative position gives
// "0:00".
std::string minutesAndSeconds(int ms) {
  const int seconds = std::max(0, ms) / 1000;
  const std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

// The player of the chosen sound, 330 x 30, on the picture "FW" in a grey
// frame: play and stop, and the position shown while it plays.
void soundPlayer(gui::Window& w, int top, const std::string& path) {
  constexpr int kLeft = 20, kWidth = 430, kHeight = 70, kPlayerWidth = 330, kPlayerHeight = 30;
  constexpr common::Colour kGrey{128, 128, 128};
  const std::string* pathp = &path;
  gui::Window* self = &w;
  w.add({.name = "FW", .kind = gui::Kind::Image, .x = kLeft, .y = top, .width = kWidth, .height = kHeight,
         .picture = "FW", .stretch = true});
  frame::addLabelFrame(w, "lblFW", top - 1, kLeft - 1, top + kHeight, kLeft + kWidth, 1, {kGrey, kGrey});
  // The player is centred in the picture: x = 20 + (430 - 330) / 2 = 70, and y = top + 20.
  const int x = kLeft + (kWidth - kPlayerWidth) / 2, y = top + (kHeight - kPlayerHeight) / 2;
  w.add({.name = "Play1", .kind = gui::Kind::Label, .x = x, .y = y, .width = kPlayerWidth, .height = kPlayerHeight,
         .back = gui::Color{60, 60, 60}});
  // Wingdings 224 is an arrow to the right; Symbol 183 a bullet.
  w.add({.name = "btnPlay", .kind = gui::Kind::Button, .x = x + 3, .y = y + 3, .width = 34, .height = 24,
         .caption = "\xE0", .font = {"Wingdings", 12}, .on = {.click = [pathp, self] {
           // The lambda reads the caller's path string at click time, so a file chosen later is
           // the one played. The timer starts only when playback began.
           if (!pathp->empty() && gui::playSound(*pathp)) self->control("tmrPlay")->start();
         }}});
  w.add({.name = "btnStop", .kind = gui::Kind::Button, .x = x + 40, .y = y + 3, .width = 34, .height = 24,
         .caption = "\xB7", .font = {"Symbol", 12}, .on = {.click = [] { gui::stopSound(); }}});
  w.add({.name = "lblPos", .kind = gui::Kind::Label, .x = x + 80, .y = y + 5, .width = kPlayerWidth - 86,
         .height = 20, .caption = "0:00 / 0:00", .fore = gui::Color{255, 255, 255}, .transparent = true,
         .align = gui::Align::Right, .font = {"Arial", 9}});
  // The timer is off until Play succeeds. It then refreshes the position every 250 ms and switches
  // itself off once the sound stops.
  w.add({.name = "tmrPlay", .kind = gui::Kind::Timer, .interval = 250, .enabled = false, .on = {.timer = [self] {
           self->control("lblPos")->setCaption(minutesAndSeconds(gui::soundPosition()) + " / " +
                                               minutesAndSeconds(gui::soundDuration()));
           if (!gui::soundPlaying()) self->control("tmrPlay")->stop();
         }}});
}

gui::Window& dialogWindow(RtfSession& s, const char* name, int width, int height, std::string stripText,
                          double fontSize) {
  gui::Window& w = gui::defineWindow({.name = name, .kind = gui::WindowKind::Modal, .width = width, .height = height,
                                      .caption = false, .back = frame::guiColour(s.ctx->colours[1])});
  addWindowTop(w, stripText);
  // Only controls that exist at this point get the font, that is, those of the top strip. Controls
  // added later keep their own font.
  for (const std::string& c : w.controlNames()) w.control(c)->setFont({"Arial", fontSize});
  return w;
}

}  // namespace

bool insertSound(RtfSession& s) {
  gui::Window& w = dialogWindow(s, "WinWave", 470, 230, "   " + s.t(EditorMenuText::InsertSound), 11);
  gui::Window* self = &w;
  w.add({.name = "lblQue", .kind = gui::Kind::Label, .x = 20, .y = 32, .width = 90, .height = 22,
         .caption = s.t(NounText::Question) + " N", .transparent = true});
  // The number box accepts at most three digits.
  w.add({.name = "txtNQue", .kind = gui::Kind::TextBox, .x = 115, .y = 30, .width = 50, .height = 24, .caption = "1",
         .mode = gui::TextMode::Masked, .mask = "999"});
  // SELECTWAVE: a chosen file replaces the path; a cancelled dialog keeps it.
  std::string path;
  // If the window is cancelled, n keeps 1, but it is then never used.
  long n = 1;
  std::string* pathp = &path;
  long* np = &n;
  RtfSession* sp = &s;
  // The chooser writes into path, which the player and the later copy both read.
  fileRow(s, w, 62, [sp, self, pathp] {
    if (auto f = gui::chooseOpenFile("", "", mediaFilter(MediaKind::Sound, *sp->texts))) {
      *pathp = *f;
      self->control("txtFP")->setValue(*f);
    }
  });
  soundPlayer(w, 115, path);
  // atol gives 0 for empty or non-numeric text, and closedQuestion then reports the question as
  // missing.
  saveCancel(s, w, 195, [self, np] { *np = std::atol(text::trim(self->control("txtNQue")->value()).c_str()); });
  w.center();
  const int result = w.run();
  // Playback is stopped whatever button closed the window, so no sound outlives it.
  gui::stopSound();
  if (result != 1) return false;
  // The copy happens before the question is checked, and asks through askReplace before
  // overwriting a different file of the same name.
  const MediaFile media = copyIntoMediaFolder(path, s.mediaFolder, *s.texts, askReplace(s));
  if (!media.ok()) {
    // Only a non-empty message is shown; an empty one ends the insertion silently.
    if (!media.message.empty()) s.message(media.message);
    return false;
  }
  // The file stays in the media folder even when the question refuses it.
  const std::optional<QuestionPosition> q = closedQuestion(s, n, " N " + std::to_string(n));
  if (!q) return false;
  if (questionHasObject(s, "WAVE", *q)) {
    s.message(s.t(EditorText::ObjectExists));
    return false;
  }
  // The result is false when the box refuses the line, so the caller can tell a written sound from
  // a refused one.
  return insertAt(s, q->closePos, waveLine(media.name));
}

bool insertPicture(RtfSession& s) {
  gui::Window& w = dialogWindow(s, "WinPictQ", 470, 470, title(s, EditorMenuText::InsertImage), 10);
  gui::Window* self = &w;
  std::string path;
  std::string* pathp = &path;
  RtfSession* sp = &s;
  // SELECTPICTQ: the chosen picture is shown with its size.
  fileRow(s, w, 30, [sp, self, pathp] {
    // A cancelled dialog leaves the path, picture and size caption as they were.
    auto f = gui::chooseOpenFile("", "", mediaFilter(MediaKind::Picture, *sp->texts));
    if (!f) return;
    *pathp = *f;
    self->control("txtFP")->setValue(*f);
    self->control("Image1")->setPicture(*f);
    const sys::PictureSize size = GETIMAGESIZE(*f);  // -1 x -1 for a file it cannot read
    self->control("lblSize")->setCaption(sp->t(NounText::Size) + " " + std::to_string(size.width) + " x " +
                                         std::to_string(size.height) + " pix");
  });
  w.add({.name = "Image1", .kind = gui::Kind::Image, .x = 20, .y = 82, .width = 430, .height = 250, .stretch = true});
  constexpr common::Colour kGrey{128, 128, 128};
  // The frame sits one pixel outside the image on every side: from (19, 81) to (450, 332).
  frame::addLabelFrame(w, "lblImage", 81, 19, 82 + 250, 20 + 430, 1, {kGrey, kGrey});
  w.add({.name = "lblSize", .kind = gui::Kind::Label, .x = 20, .y = 336, .width = 430, .height = 18,
         .transparent = true, .font = {"Times New Roman", 9, true}});
  w.add({.name = "frmParam", .kind = gui::Kind::Frame, .x = 20, .y = 358, .width = 430, .height = 70,
         .caption = " " + s.t(EditorText::Parameters) + " "});
  w.add({.name = "lblAlign", .kind = gui::Kind::Label, .x = 30, .y = 380, .width = 90, .height = 20,
         .caption = s.t(EditorText::Placement), .transparent = true});
  w.add({.name = "cboAlign", .kind = gui::Kind::ComboBox, .x = 125, .y = 378, .width = 120, .height = 24,
         .items = {s.t(EditorText::Unchanged), s.t(EditorText::Left) + " - L", s.t(EditorText::Right) + " - R",
                   s.t(EditorText::Centre) + " - C"}});
  // Entry 1, Unchanged, yields no alignment letter.
  w.control("cboAlign")->setNumber(1);
  w.add({.name = "lblMa", .kind = gui::Kind::Label, .x = 270, .y = 380, .width = 100, .height = 20,
         .caption = s.t(EditorMenuText::Zoom) + " %", .transparent = true});
  w.add({.name = "txtMa", .kind = gui::Kind::TextBox, .x = 375, .y = 378, .width = 50, .height = 24,
         .caption = "100", .mode = gui::TextMode::Masked, .mask = "999"});
  char align = 0;
  long scale = 100;
  char* alignp = &align;
  long* scalep = &scale;
  saveCancel(s, w, 440, [self, alignp, scalep] {
    gui::Control* list = self->control("cboAlign");
    const std::string entry = list->text();
    *alignp = list->number() > 1 && !entry.empty() ? entry.back() : 0;
    *scalep = std::atol(text::trim(self->control("txtMa")->value()).c_str());
  });
  w.center();
  if (w.run() != 1) return false;
  const MediaFile media = copyIntoMediaFolder(path, s.mediaFolder, *s.texts, askReplace(s));
  if (!media.ok()) {
    if (!media.message.empty()) s.message(media.message);
    return false;
  }
  // The reference is not tied to a question: it replaces the current selection in the box.
  return rich::replaceSel(*s.box, pictureReference(media.name, align, scale));
}

void insertPlan(RtfSession& s) {
  RtfSession* sp = &s;
  const auto values = frame::askRecord(
      title(s, EditorMenuText::InsertPlan),
      {frame::numberField(s.t(NounText::QuestionNumber), 1, "999"),
       frame::actionField(chooseFileText(s), "",
                          [sp] { return gui::chooseOpenFile("", "", gifFilter(*sp)).value_or(""); })},
      1, formButtons(s));
  if (!values) return;
  const long n = number((*values)[0]);
  const std::string path = text::trim((*values)[1].text);
  // Each check below can end the insertion with a message. Nothing is copied into the media folder
  // until every check and the zone window have passed.
  const std::optional<QuestionPosition> q = closedQuestion(s, n, " N" + std::to_string(n));
  if (!q) return;
  if (std::optional<std::string> refusal = checkMediaChoice(path, *s.texts)) {
    s.message(*refusal);
    return;
  }
  if (questionHasObject(s, "PLAN", *q)) {
    s.message(s.t(EditorText::ObjectExists));
    return;
  }
  // The size is read from the file itself, and a file that fails to read ends with its message.
  const GifSize gif = readGifSize(path);
  if (!gif.ok) {
    s.message(gif.message);
    return;
  }
  // A plan too large for the screen is refused before the zone window opens.
  if (auto refusal = editor::planSizeRefusal(gif.size.width, gif.size.height, s.screenWidth(), s.screenHeight(),
                                             ClassicCoreTexts(*s.texts))) {
    s.message(*refusal);
    return;
  }
  editor::ZoneChoice choice;
  editor::showPlanWindow(path, gif.size, choice,
                         {s.t(EditorText::RightAnswerZone), s.t(EditorText::PlanAndChoice), s.t(EditorText::PlanOnly),
                          s.t(EditorText::EndUnchanged)});
  // Closing the zone window without a choice leaves both the box and the media folder untouched.
  if (choice.outcome == editor::ZoneOutcome::Nothing) return;
  const MediaFile media = copyIntoMediaFolder(path, s.mediaFolder, *s.texts, askReplace(s));
  if (!media.ok()) {
    if (!media.message.empty()) s.message(media.message);
    return;
  }
  rich::RichEditBox& box = *s.box;
  // If the box refuses the [PLAN] line, the DETAIL line is left unchanged as well.
  if (!insertAt(s, q->closePos, planLine(media.name))) return;
  if (choice.outcome == editor::ZoneOutcome::PlanAndZone) {
    // The [PLAN] line has pushed the closing line down by one: its old
    // number is now the [PLAN] line, the last one to look at.
    for (int line = q->openLine + 1; line <= q->closeLine; ++line) {
      const std::string old = rich::getLine(box, line);
      // Only the first line containing "DETAIL" is handled. The loop breaks after it whether or
      // not planDetailLine could rewrite it.
      if (old.find("DETAIL") == std::string::npos) continue;
      if (std::optional<std::string> key = planDetailLine(old, choice.zone)) {
        // The selection spans the old line's text from its first character, so the rewritten line
        // replaces exactly that text.
        const int from = rich::getLineIndex(box, line);
        rich::setSelRange(box, from, from + static_cast<int>(old.size()));
        rich::replaceSel(box, *key);
      }
      break;
    }
  }
}

}  // namespace velmora::edition51::question_editor
