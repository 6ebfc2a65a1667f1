/*
 * Builds and runs the modal settings dialog. Its first tab shows the settings record, the desktop
 * launcher boxes, a password link and a save button, and the caller's callback fills the other
 * tabs. A binding table ties each first-page control to one Settings field: showSettings reads it
 * when the dialog opens and settingsFromDialog reads it when saving. runSettingsDialog opens SETT,
 * asks the password, opens GRP and then STD, runs the window and closes what it opened. Saving
 * writes the record first and changes the launchers only when that succeeds.
 */
#include "edition61/frame/ui/settings_dialog.h"

#include <variant>

#include "core/frame/program_identity.h"
#include "edition61/frame/table_open.h"
#include "edition61/frame/ui/desktop_links.h"
#include "edition61/frame/ui/login.h"
#include "edition61/frame/ui/set_password.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/sys/files.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using frame::guiColour;
using frame::showMessage;
using frame::Settings;

using namespace velmora::text::literals;

namespace {

// Which control of the first page shows which field: radio groups and the
// drop-down list by item number, spinners by value, check boxes ticked.
struct Binding {
  const char* control;
  // Either an int field, copied as the control's number, or a bool field, stored as 1 or 0 and
  // read back as true for any nonzero number.
  std::variant<int Settings::*, bool Settings::*> member;
};
// Each control named here is created by Page1::build, so the dialog must be built before
// showSettings or settingsFromDialog runs.
const std::vector<Binding>& bindings() {
  static const std::vector<Binding> b = {
      {"cboScr", &Settings::SIZE_SCR}, {"rgMix", &Settings::Q_MIX},   {"rgInd", &Settings::Q_IND},
      {"rgSel", &Settings::Q_SEL},     {"chkTimer", &Settings::T_TIME}, {"SpRepQ", &Settings::Q_REP},
      {"SpRepT", &Settings::T_REP},    {"chkAuto", &Settings::Q_AUTO}, {"chkHint", &Settings::Q_HINT},
      {"chkStat", &Settings::T_STAT},  {"chkSect", &Settings::T_SECT}, {"chkPrtI", &Settings::P_ISET},
      {"chkPrtS", &Settings::P_SSET},  {"SpPrtI", &Settings::P_INUM},  {"SpPrtS", &Settings::P_SNUM},
      {"chkPrtR", &Settings::P_READ},
  };
  return b;
}

void showSettings(gui::Window& w, const Settings& s) {
  for (const Binding& b : bindings()) {
    gui::Control* c = w.control(b.control);
    // For example, SpRepQ showing 2 sets Q_REP to 2, and chkTimer shows 1 when T_TIME is true.
    if (auto m = std::get_if<int Settings::*>(&b.member)) c->setNumber(s.**m);
    else c->setNumber(s.*std::get<bool Settings::*>(b.member) ? 1 : 0);
  }
}

// Lays out the first tab; it holds references to the state and the window, so it is used only
// while both live.
struct Page1 {
  const ProgramState& st;
  gui::Window& w;
  gui::Font frameTitle() const { return {"Arial", 10, true}; }

  void add(gui::ControlDesc d) {
    // Every control goes onto page 1 of the tab control, not directly onto the window.
    d.parentControl = kParamTabs;
    d.page = 1;
    w.add(d);
  }
  void frame(const std::string& name, const std::string& title, int x, int y, int width, int height,
             bool bold) {
    add({.name = name, .kind = gui::Kind::Frame, .x = x, .y = y, .width = width, .height = height,
         .caption = title, .fore = guiColour(st.textColour), .font = bold ? frameTitle() : gui::Font{"Arial", 9}});
  }
  void radio(const std::string& name, const std::string& title, std::vector<std::string> items, int y,
             const std::string& tip = "") {
    // A frame grows with its items: three items give 25 + 66 = 91, so rgMix's frame at 36 ends at
    // 127, just above rgInd at 135.
    const int height = 25 + 22 * static_cast<int>(items.size());
    frame(name + "Frm", title, 22, y, 346, height, false);
    // The group starts 20 below the frame's top and ends 6 above its bottom, which leaves room for
    // the frame title.
    add({.name = name, .kind = gui::Kind::RadioGroup, .x = 34, .y = y + 20, .width = 325,
         .height = height - 26, .items = std::move(items), .tooltip = tip});
  }
  // Check boxes and the spinners' labels stand where the layout puts them; a
  // caption wider in the face in use than its box takes a smaller font.
  void check(const std::string& name, const std::string& caption, int x, int y, int width = 330) {
    add({.name = name, .kind = gui::Kind::CheckBox, .x = x, .y = y, .width = width, .height = 22,
         .caption = caption, .shrinkToFit = true});
  }
  void spinner(const std::string& name, const std::string& label, int x, int y, int labelWidth, int min,
               int max, const std::string& tip = "") {
    add({.name = name + "Lbl", .kind = gui::Kind::Label, .x = x, .y = y + 2, .width = labelWidth,
         .height = 20, .caption = label, .transparent = true, .shrinkToFit = true});
    // The spinner follows its label after a 5-pixel gap; SpRepQ's spinner stands at 26 + 275 + 5 =
    // 306.
    add({.name = name, .kind = gui::Kind::Spinner, .x = x + labelWidth + 5, .y = y, .width = 55,
         .height = 24, .min = min, .max = max, .tooltip = tip});
  }

  void build(const std::string& linkFolder, const std::function<void()>& save,
             const std::function<void()>& password) {
    // Left: testing.
    frame("frmTest", " Параметры тестирования "_s, 10, 8, 370, 532, true);
    radio("rgMix", " Порядок следования вопросов в списке "_s,
          {"По номерам в тесте"_s, "Перемешать с показом номеров по порядку"_s,
           "Перемешать с показом номеров по тесту"_s},
          36, "Отображение вопросов в списке"_s);
    radio("rgInd", " Индикация отвеченных вопросов "_s,
          {"Без индикации"_s, "Отвеченный вопрос"_s, "Правильно - неправильно"_s}, 135,
          "Изменяет цвет отвеченных вопросов "_s);
    radio("rgSel", " Выбор вопросов "_s, {"Все вопросы"_s, "Выбрать случайным образом"_s}, 234);
    check("chkTimer", "  Установить ограничение времени"_s, 26, 317);
    check("chkAuto", "  Автоматический переход на следующий вопрос"_s, 26, 345);
    check("chkHint", "  Разрешить пользоваться подсказкой"_s, 26, 373);
    check("chkStat", "  Включить показ статистики"_s, 26, 401);
    check("chkSect", "  Ручной выбор разделов теста"_s, 26, 429);
    // The last two numbers are the spinner's range: SpRepQ goes down to 0, while SpRepT starts at
    // 1.
    spinner("SpRepQ", "Разрешенное количество попыток на вопрос"_s, 26, 466, 275, 0, 3,
            "При значении 0 запрещен выбор вопроса пока не будет дан ответ"_s);
    spinner("SpRepT", "Разрешенное количество прохождений теста"_s, 26, 500, 275, 1, 99);

    // Right: protocols.
    frame("frmProt", " Параметры протокола тестирования "_s, 392, 8, 362, 190, true);
    check("chkPrtI", "Индивидуальный протокол"_s, 408, 36, 200);
    spinner("SpPrtI", "Шаблон"_s, 620, 34, 55, 1, 99);
    check("chkPrtS", "Списочный протокол"_s, 408, 76, 200);
    spinner("SpPrtS", "Шаблон"_s, 620, 74, 55, 1, 99);
    check("chkPrtR", "Установить на протокол атрибут \"только для чтения\""_s, 402, 118, 348);

    // Right: the rest.
    frame("frmMore", " Дополнительно "_s, 392, 210, 362, 260, true);
    // The list stands under its label, wide enough for its longest choice.
    add({.name = "lblScr", .kind = gui::Kind::Label, .x = 408, .y = 232, .width = 170, .height = 20,
         .caption = "Размер окна программы"_s, .transparent = true});
    add({.name = "cboScr", .kind = gui::Kind::ComboBox, .x = 408, .y = 254, .width = 230, .height = 24,
         .items = windowSizeChoices()});
    // The three launcher boxes stand 30 apart, at 290, 320 and 350, below the list and above the
    // password link at 398.
    int y = 290;
    for (const DesktopLink& link : desktopLinks()) {
      check(link.checkBox, link.caption, 408, y, 340);
      // Each box starts ticked when its launcher file exists in linkFolder (the desktop when it is
      // empty), so saving without changes leaves the files as they are.
      w.control(link.checkBox)->setNumber(sys::fileExists(desktopLinkFile(link, linkFolder)) ? 1 : 0);
      y += 30;
    }
    // A label serves as the password link; its click runs the password callback given to build.
    add({.name = "ButPwl", .kind = gui::Kind::Label, .x = 408, .y = 398, .width = 200, .height = 22,
         .caption = " Сменить пароль "_s, .fore = guiColour(st.textColour), .transparent = true,
         .font = {"Lucida Console", 11, false, false, true}, .on = {.click = password}});
    w.control("ButPwl")->setCursor(gui::Cursor::Hand);

    add({.name = "ButSave", .kind = gui::Kind::Button, .x = 614, .y = 512, .width = 140, .height = 25,
         .caption = "Сохранить"_s, .font = {"Arial", 10}, .on = {.click = save}});
  }
};

}  // namespace

// A choice's position in this list is the number cboScr stores in SIZE_SCR, so the order carries
// meaning.
const std::vector<std::string>& windowSizeChoices() {
  static const std::vector<std::string> c = {" 800 x 600 px"_s, " 1024 x 768 px"_s,
                                             " 1280 x 720 px"_s, " Во весь экран"_s,
                                             "Пропорционально экрана"_s};
  return c;
}

// s arrives as a copy; fields that no binding names keep its values.
Settings settingsFromDialog(const gui::Window& w, Settings s) {
  for (const Binding& b : bindings()) {
    const int n = w.control(b.control)->number();
    if (auto m = std::get_if<int Settings::*>(&b.member)) s.**m = n;
    else s.*std::get<bool Settings::*>(b.member) = n != 0;
  }
  return s;
}

void saveSettingsDialog(const ProgramState& st, dbf::Table& sett, const gui::Window& w, const std::string& linkFolder) {
  // The dialog's values are laid over the record as currently read, so fields outside the first
  // page keep what is stored.
  const SaveResult r = saveSettingsRecord(sett, settingsFromDialog(w, readSettings(sett)));
  // When the record is not saved, its message is shown and the launchers are left untouched.
  if (!r.saved) {
    showMessage(st.appName, r.message);
    return;
  }
  std::array<bool, 3> ticked{};
  for (std::size_t i = 0; i < ticked.size(); ++i)
    ticked[i] = w.control(desktopLinks()[i].checkBox)->number() != 0;
  const std::vector<std::string> failed = updateDesktopLinks(st, ticked, linkFolder);
  // The settings are saved by this point; only the launchers that failed are listed, one base name
  // per line.
  if (!failed.empty()) {
    std::string text = "Настройки сохранены. Не удалось изменить ярлык:"_s;
    for (const std::string& f : failed) text += "\r\n" + f;
    showMessage(st.appName, text);
  }
}

// SAVEINI: saves the settings dialog's values and the desktop launchers.
void SAVEINI(const ProgramState& st, dbf::Table& sett, const gui::Window& w, const std::string& linkFolder) {
  saveSettingsDialog(st, sett, w, linkFolder);
}

void runSettingsDialog(const ProgramState& st, dbf::Engine& engine, const SettingsPages& pages,
                       const std::string& linkFolder) {
  // A table that cannot be opened is told by its file and why.
  // A station's user who may not change them (a pupil) sees them and is
  // told so when he saves.
  if (const sys::Status opened = openTableAsAllowed(engine, st.workFolder + "TPTL.dbf", "SETT"); !opened) {
    // The failed status's text names the file and the reason.
    showMessage(st.appName, opened.text);
    return;
  }
  dbf::Table* sett = engine.select("SETT");
  // 2 means admitted; any other answer closes SETT and the dialog does not open.
  if (askAdminPassword(*sett, st.appName) != 2) {
    engine.close("SETT");
    return;
  }
  const sys::Status rosterOpen = openTableAsAllowed(engine, st.workFolder + "GRP.dbf", "GRP");
  // STD is opened only when GRP opened; otherwise personsOpen repeats GRP's failed status, so
  // closeAll skips both of them.
  const sys::Status personsOpen =
      rosterOpen ? openTableAsAllowed(engine, st.workFolder + "STD.dbf", "STD") : rosterOpen;
  // Closes only the tables that opened, in reverse order of opening; SETT is open at every call.
  auto closeAll = [&] {
    if (personsOpen) engine.close("STD");
    if (rosterOpen) engine.close("GRP");
    engine.close("SETT");
  };
  if (!rosterOpen || !personsOpen) {
    // Whichever open failed gives the text: GRP's when it failed, otherwise STD's.
    showMessage(st.appName, (rosterOpen ? personsOpen : rosterOpen).text);
    closeAll();
    return;
  }

  gui::Window& w = gui::defineWindow({.name = kWinParam, .kind = gui::WindowKind::Modal, .width = 780,
                                      .height = 630,
                                      .title = st.appName + " - Настройка программы"_s,
                                      .back = guiColour(st.colours[1])});
  w.add({.name = kParamTabs, .kind = gui::Kind::Tabs, .x = 5, .y = 5, .width = 770, .height = 620,
         .items = {" Установка параметров  "_s, " Списки тестируемых лиц "_s,
                   " Список контролирующих тестов "_s},
         .back = guiColour(st.colours[1]), .font = {"Arial", 10}, .pictures = {"TOOLS", "PEOPLE", "LIST"}});
  Page1 page{st, w};
  // Save lays the controls over SETT's record and then updates the launchers; the password link
  // changes the stored password through the same SETT table.
  page.build(
      linkFolder, [&st, sett, &w, linkFolder] { saveSettingsDialog(st, *sett, w, linkFolder); },
      [sett, &st] { changeAdminPassword(*sett, st.appName); });
  // The controls show the record as stored when the dialog opens.
  showSettings(w, readSettings(*sett));
  // An empty pages callback leaves the second and third tabs unfilled.
  if (pages) pages(w);
  w.center();
  // Returns when the modal dialog is closed; the tables stay open until then.
  w.run();
  closeAll();
}

// SETPARAM: opens the settings dialog after the password check.
void SETPARAM(const ProgramState& st, dbf::Engine& engine, const SettingsPages& pages,
              const std::string& linkFolder) {
  runSettingsDialog(st, engine, pages, linkFolder);
}

}  // namespace velmora::edition61
