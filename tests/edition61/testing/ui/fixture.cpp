/*
 * Builds a throwaway program folder for testing-window tests: a fresh temporary directory is laid
 * out, given a work folder and program state, then seeded with protocol templates, results tables
 * and settings. Each helper opens its own short-lived dbf engine on the WRK tables, so no table
 * stays open between calls. The free functions build working tests and pictures and drive the
 * testing window through the test driver.
 */
#include "edition61/testing/ui/fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "edition61/results/results_tables.h"

using namespace velmora;

namespace {

// mkdtemp fills in the XXXXXX of the writable buffer in place; a layout failure is reported, but
// the path is still returned.
fs::path freshFolder() {
  std::string t = (fs::temp_directory_path() / "velmora-testui-XXXXXX").string();
  fs::path root = ::mkdtemp(t.data());
  const sys::Status laid = edition61::layOutProgramFolder(root.string());
  EXPECT_TRUE(laid) << laid.text;
  return root;
}

}  // namespace

// Adds no results tables, templates or settings; it only makes sure the work folder exists and
// creates the program's folders from the new state.
ProgramFolder::ProgramFolder(fs::path laidOut) : root(std::move(laidOut)) {
  fs::create_directories(root / "work");
  st =
      edition61::makeProgramState((root / "Velmora").string(), (root / "work").string(), 1280, 1024, "user", "STATION");
  edition61::createProgramFolders(st);
}

// Delegating first means the folder is laid out before the templates are copied; settings are
// read, changed and written back, so the other fields keep their values.
ProgramFolder::ProgramFolder() : ProgramFolder(freshFolder()) {
  for (const char* f : {"prti1.rtf", "prts1.rtf"})
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "dist" / "DOCUM" / f, root / "DOCUM" / f,
                  fs::copy_options::overwrite_existing);
  dbf::Engine e;
  EXPECT_TRUE(edition61::createResultsTables(e, root / "WRK"));
  frame::Settings s = settings();
  s.PATH_PRG = root.string();
  s.WRK_REG = 2;
  s.Q_AUTO = false;
  s.T_REP = 5;
  settings(s);
}

ProgramFolder::~ProgramFolder() {
  std::error_code ec;
  fs::remove_all(root, ec);
}

// Writes into the table's first record; an ASSERT failure returns before the commit.
void ProgramFolder::settings(const frame::Settings& s) {
  dbf::Engine e;
  dbf::Table* t = e.open((root / "WRK" / "TPTL").string(), "SETT", false);
  ASSERT_TRUE(t);
  t->top();
  edition61::writeSettings(*t, s);
  t->commit();
}

// A table that cannot be opened yields default-constructed settings.
frame::Settings ProgramFolder::settings() {
  dbf::Engine e;
  dbf::Table* t = e.open((root / "WRK" / "TPTL").string(), "SETT", true, true);
  if (!t) return {};
  t->top();
  return edition61::readSettings(*t);
}

// Persons get ids P1, P2 and so on, in order; the numbering restarts on each call.
void ProgramFolder::roster(const std::vector<std::pair<std::string, std::string>>& groups,
                           const std::vector<std::pair<std::string, std::string>>& persons) {
  dbf::Engine e;
  dbf::Table* g = e.open((root / "WRK" / "GRP").string(), "GRP", false);
  dbf::Table* p = e.open((root / "WRK" / "STD").string(), "STD", false);
  ASSERT_TRUE(g && p);
  for (auto& [id, name] : groups) {
    ASSERT_TRUE(g->append());
    g->set("ID_", id);
    g->set("NAME_", name);
  }
  int n = 0;
  for (auto& [id, name] : persons) {
    ASSERT_TRUE(p->append());
    p->set("ID_STD", "P" + std::to_string(++n));
    p->set("ID_G", id);
    p->set("STD_", name);
  }
  e.closeAll();
}

void ProgramFolder::writeTest(const std::string& file, const testfiles::WorkingTest& t) {
  ASSERT_EQ(testfiles::writeWorkingTest(st.testsFolder + file, t, velmora::testfiles::Edition::v61).code, 0);
}

// A table that cannot be opened gives an empty vector.
std::vector<std::map<std::string, std::string>> ProgramFolder::rows(const std::string& table) {
  std::vector<std::map<std::string, std::string>> out;
  dbf::Engine e;
  dbf::Table* t = e.open((root / "WRK" / table).string(), "", true, true);
  if (!t) return out;
  for (t->top(); !t->eof(); t->skip()) {
    std::map<std::string, std::string> r;
    for (std::size_t i = 0; i < t->fields().size(); ++i)
      r[t->fields()[i].name] = text::trimAll(t->getAt(static_cast<int>(i)));
    out.push_back(std::move(r));
  }
  return out;
}

testfiles::QuestionPage page(int n, const std::string& html) { return {n, html}; }

// One section, "Main", counts all the lines and has `minutes` as its limit; question numbers 1 and
// 2 get the pages "<p>Q1</p>" and "<p>Q2</p>".
testfiles::WorkingTest sampleTest(const std::string& title, std::vector<testfiles::QuestionLine> lines,
                                  int minutes, const std::string& rule) {
  testfiles::WorkingTest t;
  t.comment = {title, testfiles::makeCreator(testfiles::Edition::v61, {2024, 5, 6}),
               {{1, "Main", static_cast<int>(lines.size()), 0, minutes}}};
  t.questions = std::move(lines);
  t.content.style = std::string(testfiles::styleBlock());
  t.content.description = "<p>Description of the test</p>";
  for (auto& q : t.questions) t.content.questions.push_back({q.number, "<p>Q" + std::to_string(q.number) + "</p>"});
  t.content.rule = rule;
  return t;
}

// A 120x80 picture gets a one-pixel black line across row 40.
void writePicture(const fs::path& path, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(220, 230, 250));
  for (int x = 0; x < w; ++x) img.setPixel(x, h / 2, qRgb(0, 0, 0));
  ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
}

velmora::edition61::TestingWindow& openTester(ProgramFolder& f) {
  velmora::edition61::TestingWindow* t = nullptr;
  const sys::Status opened = velmora::edition61::openTesting(f.st, t);
  EXPECT_TRUE(opened) << opened.text;
  return *t;
}

// The name is typed into cboFio, then the test is chosen by its position in cboTema.
void choose(gui::TestDriver& d, const std::string& name, int test) {
  ASSERT_TRUE(d.type(velmora::edition61::kWinTest, "cboFio", name));
  ASSERT_TRUE(d.choose(velmora::edition61::kWinTest, "cboTema", test));
}

// The row is selected before the double click, which opens it.
void openQuestion(gui::TestDriver& d, int row) {
  ASSERT_TRUE(d.choose(velmora::edition61::kWinTest, "Grid1", row));
  ASSERT_TRUE(d.dblclick(velmora::edition61::kWinTest, "Grid1"));
}
