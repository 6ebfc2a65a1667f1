// A program folder with its WRK tables, the program state for it, a desktop
// folder of its own and the test driver: what every settings dialog test
// starts from.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/work_tables.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "edition61/results/ui/settings_pages.h"

namespace fs = std::filesystem;


class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrsettingsXXXXXX";
    dir = mkdtemp(tmpl);
    const velmora::sys::Status laid = velmora::edition61::layOutProgramFolder(dir);
    ASSERT_TRUE(laid) << laid.text;
    st = velmora::edition61::makeProgramState(dir + "/Velmora", dir + "/tmp", 1280, 1024, "user", "host");
    desktop = dir + "/Desktop";
    fs::create_directory(desktop);
  }
  void TearDown() override {
    engine.closeAll();
    fs::remove_all(dir);
  }

  std::string wrk(const std::string& table) const { return dir + "/WRK/" + table + ".dbf"; }

  // Runs the dialog; `inside` acts while it is open, then it is closed.
  void runDialog(const std::function<void()>& inside) {
    d.answer("WinParam", [&](velmora::gui::Window&) { inside(); }, 0);
    velmora::edition61::openSettings(st, engine, desktop);
    EXPECT_EQ(d.pendingAnswers(), 0u) << "every queued window was run";
  }

  // Answers the next message box, keeping its text, with the given button
  // (1 the first of two, 2 the second or "Ok").
  void answerMessage(int result = 2) {
    d.answer("WinMsg", [this, result](velmora::gui::Window& w) {
      messages.push_back(velmora::gui::property(*w.control("lblMess"), "caption"));
      d.press("WinMsg", result == 1 ? "But1" : "But2");
    }, result);
  }
  // Answers the next input form with these texts typed into its fields
  // (Control_01, Control_02 ...; "" leaves a field as it is) and "BUTTON_1",
  // or cancels it.
  void answerForm(std::vector<std::string> texts, bool cancel = false) {
    d.answer("WinEdit", [this, texts, cancel](velmora::gui::Window&) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) continue;  // the field keeps what the form put there
        const std::string name = "Control_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        EXPECT_TRUE(replace("WinEdit", name, texts[i])) << name;
      }
      d.press("WinEdit", cancel ? "BUTTON_2" : "BUTTON_1");
    }, cancel ? 2 : 1);
  }

  // Selects what the box holds and types over it, as a person does.
  bool replace(const std::string& window, const std::string& control, const std::string& text) {
    return d.key(window, 'A', velmora::gui::key::Ctrl, control) && d.type(window, control, text);
  }

  velmora::frame::Settings record() {
    velmora::dbf::Engine e;
    velmora::dbf::Table* t = e.open(wrk("TPTL"), "SETT", true);
    return t ? velmora::edition61::readSettings(*t) : velmora::frame::Settings{};
  }
  void setPassword(const std::string& value) {
    velmora::dbf::Engine e;
    velmora::dbf::Table* t = e.open(wrk("TPTL"), "SETT", true);
    ASSERT_TRUE(t);
    t->set("PW_32", value);
    t->commit();
  }

  std::string read(const std::string& control, const std::string& property = "value") {
    return d.read("WinParam", control, property);
  }

  std::string dir, desktop;
  velmora::edition61::ProgramState st;
  velmora::dbf::Engine engine;
  velmora::gui::TestDriver d;
  std::vector<std::string> messages;
};
