// A program folder made by code for the testing window: the WRK tables with
// settings, roster and results tables, the protocol templates, and working
// test files written with the test format's own writer.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "platform/gui/test_driver.h"
#include "core/testfiles/test_format.h"
#include "edition61/testing/ui/testing_window.h"
#include "window_test_names.h"

using velmora::edition61::kWinTest;
namespace vt = velmora::testing;
namespace tf = velmora::testfiles;

struct ProgramFolder {
  fs::path root;                       // the program folder
  velmora::edition61::ProgramState st;
  // A folder laid out here, with results tables, templates and settings for the tests.
  ProgramFolder();
  // A folder laid out already, its tables as they are; removed at the end as well.
  explicit ProgramFolder(fs::path laidOut);
  ~ProgramFolder();
  // Writes every field of the settings record.
  void settings(const velmora::frame::Settings& s);
  velmora::frame::Settings settings();
  // Groups and persons of the roster: {group id, group name}, {group id, name}.
  void roster(const std::vector<std::pair<std::string, std::string>>& groups,
              const std::vector<std::pair<std::string, std::string>>& persons);
  // Writes TESTS/<file> (program text) from a working test.
  void writeTest(const std::string& file, const velmora::testfiles::WorkingTest& t);
  std::string tests() const { return st.testsFolder; }
  // Rows of a results table as field -> trimmed value maps.
  std::vector<std::map<std::string, std::string>> rows(const std::string& table);
};

// A question page with its number.
velmora::testfiles::QuestionPage page(int n, const std::string& html);
// A working test of one section holding the given question lines; each
// question's page reads "Q" + its number + " " + `extra`.
velmora::testfiles::WorkingTest sampleTest(const std::string& title,
                                           std::vector<velmora::testfiles::QuestionLine> lines,
                                           int minutes = 0, const std::string& rule = "");
// A PNG picture of the given size written to `path`.
void writePicture(const fs::path& path, int w, int h);

// Opens testing mode on the folder.
velmora::edition61::TestingWindow& openTester(ProgramFolder& f);
// Chooses group, name and test in WinTest (test by its position in the list).
void choose(velmora::gui::TestDriver& d, const std::string& name, int test);
// Double-clicks row `row` of the question list.
void openQuestion(velmora::gui::TestDriver& d, int row);
