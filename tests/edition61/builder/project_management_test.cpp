/*
 * Tests project management: the name check, the template of a new project, and the NEWTEMA,
 * PROJECTCHANGE, PROJECTSAVE, DELTEMA and COPYTEMA operations on a ProjectList. Dialogs answers
 * every dialog from fields set beforehand and records each prompt and message, so a test checks
 * both the result and exactly what the user was shown. The Projects fixture makes a PROJECT folder
 * under a temporary folder. make() writes a project and appends its row, and entries() counts
 * directory entries to show that a refused operation created nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/text/literal.h"
#include "platform/sys/paths.h"
#include "edition61/builder/project_file.h"
#include "edition61/builder/project_management.h"
#include "core/testfiles/builder_checks.h"
#include "core/testfiles/project_text.h"
#include "core/testfiles/temp_folder.h"
#include "edition61/editor/insertion.h"
#include "platform/text/strings.h"

using namespace velmora;
using velmora::testfiles::CREATEBHT;
using velmora::testfiles::plainProjectName;
using velmora::testfiles::ProjectRead;
using velmora::testfiles::readProjectFile;
using namespace velmora::edition61;
using namespace velmora::text::literals;
using velmora::testing_support::readBytes;
using velmora::testing_support::TempFolder;
using velmora::testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

// Dialog answers given in advance; every message shown is kept.
struct Dialogs {
  // An empty form makes NEWTEMA return false, as the cancelled call in NewProjectRefusals shows.
  std::optional<NewProjectForm> form;
  // An empty or blank copy name makes COPYTEMA return false without any message.
  std::optional<std::string> copyName;
  bool confirmAnswer = true;
  std::vector<std::string> messages, confirms, copyTitles;
  // The order is form, copy-name prompt (given its title), confirmation (given its text), and
  // message. The lambdas capture this, so answers changed after get() are seen by later calls, and
  // the result must not outlive this object.
  ProjectDialogs get() {
    return {[this] { return form; },
            [this](std::string_view title) {
              copyTitles.emplace_back(title);
              return copyName;
            },
            [this](std::string_view text) {
              confirms.emplace_back(text);
              return confirmAnswer;
            },
            [this](std::string_view text) { messages.emplace_back(text); }};
  }
};

struct Projects : ::testing::Test {
  TempFolder top;
  ProjectList list;
  Dialogs dialogs;
  void SetUp() override {
    list.root = top.path / "PROJECT";
    fs::create_directory(list.root);
  }
  // A project made by code, with its row in the list.
  void make(const std::string& name, const std::string& text) {
    fs::create_directory(list.root / name);
    ASSERT_TRUE(CREATEBHT(list.root / name / name, text));
    // Rows are appended, so the row numbers used by the tests count from 1 in creation order;
    // openRow 0 means no open row.
    list.projects.push_back({name, list.root / name});
  }
  std::size_t entries(const fs::path& p) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(p)) ++n;
    return n;
  }
};

}  // namespace

// The name is trimmed at both ends, tabs included. An empty or blank name, "." and "..", either
// slash, a drive-like colon, a dot such as in "test.old", or a tab inside the name gives no name.
TEST(ProjectName, OnlyPlainFolderNamesPass) {
  struct Case {
    std::string typed;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {std::string("  Химия 9 "_w), std::string("Химия 9"_w)},
      {"\tbio", std::string("bio")},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"../up", std::nullopt},
      {"a/b", std::nullopt},
      {"a\\b", std::nullopt},
      {"C:", std::nullopt},
      {"test.old", std::nullopt},
      {"tab\tinside", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(plainProjectName(c.typed), c.name) << c.typed;
}

TEST(ProjectTemplate, SectionsQuestionsAndSeparator) {
  // The head is common to every case: T is the title and D the description.
  const std::string head =
      "[HEADER] T [HEADER]  <BR><BR>[DESCR] <BR> D <BR> [DESCR] <BR><BR>[RESULT] <BR><BR> [RESULT] <BR><BR>";
  const std::string que = "[QUE] <BR>[DETAIL] 000000000:0:1 [DETAIL] <BR><BR><BR> [QUE] <BR>";
  struct Case {
    int sections, questions;
    bool separator;
    std::string rest;
  };
  // With 0 or 1 sections the template writes a single section named after the title. With 3
  // sections each is named "Раздел N" followed by its number. "<BR><HR> " always follows the
  // section list, while the separator flag only decides whether each question block is followed by
  // "<HR>".
  const Case cases[] = {
      {0, 0, true, "[SECTION] <BR> 1:T:0:0:0* <BR> [SECTION] <BR><HR> "},
      {1, 2, true, "[SECTION] <BR> 1:T:0:0:0* <BR> [SECTION] <BR><HR> " + que + "<HR>" + que + "<HR>"},
      {3, 1, false,
       "[SECTION] <BR> 1: " + std::string("Раздел N"_w) + "1:0:0:0* <BR> 2: " +
           std::string("Раздел N"_w) + "2:0:0:0* <BR> 3: " + std::string("Раздел N"_w) +
           "3:0:0:0* <BR> [SECTION] <BR><HR> " + que},
  };
  for (const auto& c : cases)
    EXPECT_EQ(projectTemplate("T", "D", c.sections, c.questions, c.separator), head + c.rest)
        << c.sections << " " << c.questions;
}

// A new project of several sections is read whole by what reads its section
// list: each descriptor ends with "*", the builder's checks take every
// section and the question insertion offers every one.
TEST(NewProject, EverySectionIsReadByTheBuilderAndTheInsertion) {
  for (const int sections : {1, 2, 3}) {
    SCOPED_TRACE(sections);
    const std::string text = projectTemplate("T", "D", sections, 1, true);
    const std::string list = testfiles::textBetweenTags(testfiles::TAG_SECTION, text, testfiles::kPlainText);
    // Every descriptor ends with "*", so the count of "*" equals the number of sections and the
    // list's last character is "*".
    EXPECT_EQ(std::count(list.begin(), list.end(), '*'), sections) << list;
    EXPECT_EQ(list.back(), '*') << list;

    const testfiles::ProjectCheck checked = testfiles::checkWholeProject(text, testfiles::buildCheckTexts61());
    // The streamed *checked.message is evaluated only when the expectation fails, that is, only
    // when a message exists.
    EXPECT_FALSE(checked.message) << *checked.message;
    const std::vector<SectionChoice> offered = sectionChoices(text);
    ASSERT_EQ(checked.head.sections.size(), static_cast<std::size_t>(sections));
    ASSERT_EQ(offered.size(), static_cast<std::size_t>(sections));
    for (int i = 1; i <= sections; ++i) {
      const std::string name = sections == 1 ? "T" : "Раздел N"_s + std::to_string(i);
      EXPECT_EQ(checked.head.sections[i - 1].number, i);
      // the builder takes the list without its blanks
      EXPECT_EQ(checked.head.sections[i - 1].name, sections == 1 ? "T" : "РазделN"_s + std::to_string(i));
      EXPECT_EQ(offered[i - 1].number, i);
      // The insertion may keep blanks around the name, so the trimmed name is compared.
      EXPECT_EQ(text::trim(offered[i - 1].name), name);
    }
  }
}

TEST_F(Projects, NewProjectIsCreatedListedAndEscaped) {
  // The fields are title, description, sections, questions, separator and name, as the
  // projectTemplate call below shows. The name " new " is trimmed to "new".
  dialogs.form = NewProjectForm{" A & <B> ", "one\r\ntwo", 1, 1, false, " new "};
  ASSERT_TRUE(NEWTEMA(list, dialogs.get()));
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(list.projects.size(), 1u);
  EXPECT_EQ(list.projects[0].name, "new");
  EXPECT_EQ(list.projects[0].folder, list.root / "new");
  EXPECT_EQ(list.openRow, 1);
  ProjectRead r = readProjectFile(list.root / "new" / "new.bht");
  ASSERT_TRUE(r.ok());
  // The title's &, < and > become entities, and the description's CRLF becomes " <BR>".
  EXPECT_EQ(r.text, projectTemplate("A &amp; &lt;B&gt;", "one <BR>two", 1, 1, false));

  auto opened = PROJECTCHANGE(list, 1, dialogs.get());
  ASSERT_TRUE(opened);
  // The label is the header title, a dash, and half the number of [QUE] markers: one template
  // question has two markers, which gives 1.
  EXPECT_EQ(opened->label, "A &amp; &lt;B&gt; - 1");  // character references stay as written
}

TEST_F(Projects, NewProjectRefusals) {
  make("old", "[QUE][QUE]");
  struct Case {
    NewProjectForm form;
    std::string message;
  };
  // Each form breaks one rule. Each case must end with exactly one message and no project. A name
  // that is already a folder is reported by its plain name.
  const Case cases[] = {
      {{"  ", "", 1, 1, true, "x"}, std::string("Отсутствует наименование теста"_w)},
      {{"T", "", 1, 1, true, " "}, std::string("Отсутствует наименование проекта"_w)},
      {{"T", "", 1, 1, true, "../escape"}, std::string("Недопустимое имя проекта: ../escape"_w)},
      {{"T", "", 1, 1, true, "a.b"}, std::string("Недопустимое имя проекта: a.b"_w)},
      {{"T [QUE]", "", 1, 1, true, "x"},
       std::string("Наименование и описание теста не могут содержать [ ]"_w)},
      {{"T", "see ]", 1, 1, true, "x"},
       std::string("Наименование и описание теста не могут содержать [ ]"_w)},
      {{"T", "", 1, 1, true, "old"}, "old " + std::string("уже существует"_w)},
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    dialogs.form = c.form;
    EXPECT_FALSE(NEWTEMA(list, dialogs.get()));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
  }
  dialogs.form.reset();
  EXPECT_FALSE(NEWTEMA(list, dialogs.get()));
  EXPECT_EQ(list.projects.size(), 1u);
  // A single entry in the root and a single entry in the top folder mean no folder was made by any
  // refusal.
  EXPECT_EQ(entries(list.root), 1u);
  EXPECT_EQ(entries(top.path), 1u);
}

TEST_F(Projects, OpeningShowsTitleAndHalfCountsOrRefusesADamagedFile) {
  // Five [QUE] markers with the <B> tags dropped from the title give the label "Physics - 2.5".
  make("p", "[HEADER] <B>Physics</B> [HEADER][QUE]1[QUE][QUE]2[QUE][QUE]");
  fs::create_directory(list.root / "bad");
  writeBytes(list.root / "bad" / "bad.bht", "BZh9 not a project");
  list.projects.push_back({"bad", list.root / "bad"});

  auto opened = PROJECTCHANGE(list, 1, dialogs.get());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->label, "Physics - 2.5");
  EXPECT_EQ(list.openRow, 1);

  EXPECT_FALSE(PROJECTCHANGE(list, 2, dialogs.get()));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"bad"});
  // The row becomes open even though its file is refused.
  EXPECT_EQ(list.openRow, 2);
  // Row 0 opens nothing and clears the open row.
  EXPECT_FALSE(PROJECTCHANGE(list, 0, dialogs.get()));
  EXPECT_EQ(list.openRow, 0);
}

TEST_F(Projects, SavingRepairsTagsDropsTheFolderPrefixAndRefusesUnpairedBrackets) {
  make("p", "old text");
  const ProjectRow& row = list.projects[0];
  std::string prefix = "file://" + velmora::sys::Path(row.folder).text() + "/";
  EXPECT_TRUE(PROJECTSAVE(row, "[<B>QUE</B>] <IMG src=\"" + prefix + "a.gif\"> [QUE]"));
  EXPECT_EQ(readProjectFile(list.root / "p" / "p.bht").text, "[QUE] <IMG src=\"a.gif\"> [QUE]");

  std::string before = readBytes(list.root / "p" / "p.bht");
  // The text has three "[" and two "]", so it is refused with errno 0 and the file keeps its
  // bytes.
  const velmora::sys::Status refused = PROJECTSAVE(row, "[QUE] one [ more [QUE]");
  EXPECT_TRUE(refused.is(velmora::sys::SysCode::Refused));
  EXPECT_EQ(refused.error, 0);
  EXPECT_EQ(refused.text, std::string("Несоответствие количества [ ]"_w));
  EXPECT_EQ(readBytes(list.root / "p" / "p.bht"), before);
}

// A save that cannot be written tells the file and keeps the write's cause.
TEST_F(Projects, AFailedSaveNamesTheFileAndCarriesTheErrno) {
  make("p", "old text");
  const ProjectRow gone{"p", list.root / "gone"};
  // Save paths go under the row's folder: a missing folder gives ENOENT, and a folder that is
  // really a file gives ENOTDIR.
  const ProjectRow blocked{"p", list.root / "p" / "p.bht"};  // a file where the folder should be
  struct Case {
    const ProjectRow* row;
    int error;
  } cases[] = {{&gone, ENOENT}, {&blocked, ENOTDIR}};
  for (const Case& c : cases) {
    const velmora::sys::Status saved = PROJECTSAVE(*c.row, "[QUE] text [QUE]");
    EXPECT_TRUE(saved.is(velmora::sys::SysCode::Failed)) << c.row->folder << ": " << saved.code;
    EXPECT_EQ(saved.error, c.error) << c.row->folder;
    // The message names the full path of folder/p.bht.
    EXPECT_EQ(saved.text, std::string("Ошибка записи файла "_w) + velmora::sys::Path(c.row->folder / "p.bht").text());
  }
  EXPECT_EQ(readProjectFile(list.root / "p" / "p.bht").text, "old text");
}

TEST_F(Projects, DeletingAsksAndRemovesOnlyTheProjectsOwnFolder) {
  make("a", "x");
  make("b", "y");
  writeBytes(list.root / "b" / "pic.gif", "GIF");
  list.openRow = 2;
  // A declined confirmation deletes nothing. The confirmation names the open row's project.
  dialogs.confirmAnswer = false;
  EXPECT_FALSE(DELTEMA(list, dialogs.get()));
  EXPECT_EQ(dialogs.confirms, std::vector<std::string>{std::string("Удалить проект b"_w)});
  EXPECT_TRUE(fs::exists(list.root / "b" / "pic.gif"));

  dialogs.confirmAnswer = true;
  ASSERT_TRUE(DELTEMA(list, dialogs.get()));
  EXPECT_FALSE(fs::exists(list.root / "b"));
  ASSERT_EQ(list.projects.size(), 1u);
  // After row 2 of two rows is deleted, the open row becomes 1, the one that remains.
  EXPECT_EQ(list.openRow, 1);

  // A project folder that is a link to a folder outside: nothing outside goes.
  fs::create_directory(top.path / "outside");
  writeBytes(top.path / "outside" / "keep.txt", "k");
  fs::create_directory_symlink(top.path / "outside", list.root / "link");
  list.projects.push_back({"link", list.root / "link"});
  // A row whose name is no plain name is refused before anything is asked.
  list.projects.push_back({"..", top.path});
  list.openRow = 3;
  dialogs.confirms.clear();
  EXPECT_FALSE(DELTEMA(list, dialogs.get()));
  EXPECT_TRUE(dialogs.confirms.empty());
  EXPECT_EQ(list.projects.size(), 3u);
  list.openRow = 2;
  // Deleting the linked row succeeds, but nothing inside the link's target is removed.
  EXPECT_TRUE(DELTEMA(list, dialogs.get()));
  EXPECT_TRUE(fs::exists(top.path / "outside" / "keep.txt"));

  // The list is now a and "..". Dropping the ".." row leaves a single row, and deleting it empties
  // the list and clears the open row.
  list.projects.pop_back();
  list.openRow = 1;
  EXPECT_TRUE(DELTEMA(list, dialogs.get()));
  EXPECT_TRUE(list.projects.empty());
  EXPECT_EQ(list.openRow, 0);
}

TEST_F(Projects, CopyingCopiesEveryFileAndRenamesTheProjectFile) {
  make("src", "[HEADER] S [HEADER]");
  writeBytes(list.root / "src" / "src.htm", "<html>");
  writeBytes(list.root / "src" / "a.gif", "GIF89a");
  list.openRow = 1;
  // The blanks around " dst " are trimmed.
  dialogs.copyName = " dst ";
  ASSERT_TRUE(COPYTEMA(list, dialogs.get()));
  EXPECT_EQ(dialogs.copyTitles, std::vector<std::string>{std::string("Копировать проект:  src"_w)});
  EXPECT_EQ(readProjectFile(list.root / "dst" / "dst.bht").text, "[HEADER] S [HEADER]");
  // The project file is renamed after the copy, while every other file keeps its name and bytes.
  EXPECT_FALSE(fs::exists(list.root / "dst" / "src.bht"));
  EXPECT_EQ(readBytes(list.root / "dst" / "src.htm"), "<html>");
  EXPECT_EQ(readBytes(list.root / "dst" / "a.gif"), "GIF89a");
  EXPECT_EQ(list.projects.back().name, "dst");
  // The copy is appended and becomes the open row, number 2.
  EXPECT_EQ(list.openRow, 2);

  list.openRow = 1;
  struct Case {
    std::optional<std::string> typed;
    std::vector<std::string> messages;
  };
  // Cancelling and a blank name refuse silently. An existing copy target is reported by its full
  // folder path with a trailing "/", unlike NEWTEMA's plain name.
  const Case cases[] = {
      {std::nullopt, {}},
      {"  ", {}},
      {"../dst2", {std::string("Недопустимое имя проекта: ../dst2"_w)}},
      {"dst", {velmora::sys::Path(list.root / "dst").text() + "/ " + std::string("уже существует"_w)}},
  };
  for (const auto& c : cases) {
    dialogs.messages.clear();
    dialogs.copyName = c.typed;
    EXPECT_FALSE(COPYTEMA(list, dialogs.get()));
    EXPECT_EQ(dialogs.messages, c.messages);
  }
  // No row was added and no folder was made by the refused copies.
  EXPECT_EQ(list.projects.size(), 2u);
  EXPECT_EQ(entries(list.root), 2u);
  EXPECT_EQ(entries(top.path), 1u);
}
