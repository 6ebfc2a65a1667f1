// A projects folder, a working folder and the classic editor's context for
// the window tests, with the driver that stands in for the person.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../platform/sys/temp_folder.h"
#include "edition51/editor/ui/editor.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

namespace classic_editor_fixture {

using namespace velmora;
using namespace velmora::edition51::editor;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

inline const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard ";

// A question block as the editor writes it, each tag on a line of its own.
inline std::string question(const std::string& detail, const std::string& body) {
  return "[QUE]\\par [DETAIL] " + detail + " [DETAIL]\\par " + body + "\\par [QUE]\\par ------\\par ";
}

inline std::string project(const std::string& title, const std::vector<std::string>& questions,
                           const std::string& sections = "1:Part:2:2:0") {
  std::string t = kHead + "[HEADER] " + title + " [HEADER]\\par [DESCR]\\par About " + title +
                  "\\par [DESCR]\\par [RESULT]\\par BALL:3=5\\par [RESULT]\\par [SECTION]\\par " + sections +
                  "\\par [SECTION]\\par ------\\par ";
  for (const std::string& q : questions) t += q;
  return t + "}";
}

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
inline void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ClassicEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(projects());
    fs::create_directories(work());
    ctx.programFolder = folder.path() + "/";
    ctx.projectsFolder = projects();
    ctx.workFolder = work();
  }
  void TearDown() override { session.reset(); }

  std::string projects() const { return folder.path() + "/PROJECT/"; }
  std::string work() const { return folder.path() + "/work/"; }

  void open() {
    session = openEditor(ctx);
    ASSERT_TRUE(session->browser->waitForPage());
  }
  std::string read(const char* control, const char* property = "value") { return d.read("WinGen", control, property); }

  // The next message box: its text is recorded and `button` pressed.
  void box(const char* button = nullptr) {
    d.answer("WinMsg", [this, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, 2);
  }
  // The next input form: fields set in order from Control_01 on, then saved.
  void form(std::vector<std::string> values) {
    d.answer("WinEdit", [this, values](gui::Window& w) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        w.control("Control_" + (n.size() < 2 ? "0" + n : n))->setValue(values[i]);
      }
      d.press("WinEdit", "BUTTON_1");
    });
  }

  testutil::TempFolder folder;
  EditorContext ctx;
  gui::TestDriver d;
  std::unique_ptr<EditorSession> session;
  std::vector<std::string> boxes;
};

}  // namespace classic_editor_fixture

using namespace classic_editor_fixture;
