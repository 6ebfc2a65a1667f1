// The editor's window opened on a program folder of its own, driven by name
// offscreen with the real page engine; the editor tests share it.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "clock_wait.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/frame/program_state.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/launch.h"
#include "platform/sys/paths.h"
#include "platform/sys/temp_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/test_format.h"

using namespace velmora;
using namespace velmora::text::literals;
namespace fs = std::filesystem;
using gui::TestDriver;

namespace editor_fixture {


inline const std::string kSmall = "[HEADER] Малый тест [HEADER][DESCR] Описание <b>малого</b> [DESCR]"
                             "[SECTION] 1:Раздел:1:0:0* [SECTION][RESULT][RESULT]"
                             "[QUE] Столица? [DETAIL]SМосква:1:1[DETAIL] [QUE]<HR>"_s;

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(edition61::layOutProgramFolder(folder.path()));
    st = edition61::makeProgramState(folder.path() + "/Velmora", folder.path() + "/tmp", 1280, 1024, "user", "comp");
    ASSERT_NE(engine.open(st.workFolder + "TPTL.dbf", "SETT"), nullptr);
    programViewer = sys::textViewer();
    sys::setTextViewer({"/bin/sh", "-c", "printf '%s' \"$0\" > '" + viewerRecord() + "'"});
  }
  void TearDown() override {
    session.reset();
    // The program's own viewer again, so a later test that opens a log
    // does not try to run the log itself.
    sys::setTextViewer(programViewer);
  }
  std::vector<std::string> programViewer;

  std::string viewerRecord() const { return folder / "viewer.txt"; }
  fs::path projectFolder(std::string_view name) const { return sys::diskName(st.projectsFolder + std::string(name)); }

  void makeProject(std::string_view name, std::string_view text) {
    fs::create_directories(projectFolder(name));
    ASSERT_TRUE(testfiles::CREATEBHT(projectFolder(name) / sys::diskName(name), text));
  }
  std::string projectText(std::string_view name) {
    return testfiles::readProjectFile(projectFolder(name) / sys::diskName(std::string(name) + ".bht")).text;
  }

  void open() {
    session = edition61::openEditor(st, engine);
    ASSERT_TRUE(session->browser->waitForPage());
  }
  // The small project opened and put into edit mode.
  void editSmallProject() {
    makeProject("Альфа"_w, kSmall);
    open();
    ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
    ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  }
  std::string page() { return session->browser->bodyInnerHtml().value_or("<failed>"); }
  std::string read(const char* control, const char* property = "value") {
    return d.read("WinGen", control, property);
  }

  // The next message box: its text is recorded and `button` pressed ("But1"
  // is the first of two; none closes it as "Ok" does).
  void box(const char* button = nullptr) {
    d.answer("WinMsg", [this, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, 2);
  }

  // The new-project form filled and saved.
  void newProjectForm(std::string_view title, std::string_view description, int sections, int questions,
                      std::string_view name) {
    d.answer("WinEdit", [=, this](gui::Window& w) {
      w.control("Control_01")->setValue(std::string(title));
      w.control("Control_02")->setValue(std::string(description));
      w.control("Control_03")->setValue(std::to_string(sections));
      w.control("Control_04")->setValue(std::to_string(questions));
      w.control("Control_06")->setValue(std::string(name));
      d.press("WinEdit", "BUTTON_1");
    });
  }

  // Selects the first match of `what` in the page.
  void selectInPage(std::string_view what) {
    web::TextRange r = session->browser->elementTextRange("edt");
    ASSERT_TRUE(session->browser->findText(r, what));
    ASSERT_TRUE(session->browser->select(r));
  }

  // What the text viewer was started with, waiting up to `ms` for it: a
  // short `ms` to see that none is started.
  std::string viewerStarted(int ms = 60000) {
    testutil::pollUntil([&] { return fs::exists(viewerRecord()); }, std::chrono::milliseconds(ms));
    std::ifstream f(viewerRecord());
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  testutil::TempFolder folder;
  edition61::ProgramState st;
  dbf::Engine engine;
  TestDriver d;
  std::unique_ptr<edition61::EditorSession> session;
  std::vector<std::string> boxes;
};

}  // namespace editor_fixture

using namespace editor_fixture;
