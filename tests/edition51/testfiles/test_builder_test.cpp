/*
 * Exercises the classic-edition test builder from end to end, driving loadProject and APPLP
 * against a temporary program folder. Project renders an editor-style RTF project from editable
 * fields. Folder lays out TESTS, PROJECT/phys.rtf and the media folder PROJECT/phys, and gives a
 * BuildPlace; its build() loads the project and runs APPLP. The tests then check the report's
 * outcome (Stopped, Refused, Built or Cancelled), its message and log HTML, and whether the test
 * file, log file and rewritten project exist. Built tests are read back through
 * tf::readWorkingTest or the shared testing loader.
 */
#include "edition51/testfiles/test_builder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../platform/sys/temp_folder.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/media_folder.h"
#include "edition61/builder/builder.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/test_format.h"
#include "core/testing/loading.h"
#include "core/testing/test_content.h"

using namespace velmora::edition51;
using namespace velmora::text::literals;
namespace tf = velmora::testfiles;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps RTF and media bytes exactly as given. The temporary stream is flushed and
// closed at the end of the statement.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// A missing file leaves the stream failed, so this returns an empty string rather than throwing.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every generated project starts with this prologue: a windows-1251 code page, a Cyrillic-charset
// font and a colour table. The tags that follow therefore sit after \pard\f0\fs20, as in an
// editor's file.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 ";

// One [QUE] block of the project. Its key is answer:points:section; for example, "S Moscow:2:2" is
// a text answer worth 2 points in section 2.
struct Question {
  std::string text;  // RTF of the question's text
  std::string key;   // the [DETAIL] content
};

// A project as the editor writes one: tags typed as text, one per paragraph.
struct Project {
  // With every field at its default, the project builds (see the empty-rule check and the
  // missing-picture test).
  std::string title = "Physics";
  std::string header = "[HEADER]";  // the first title tag as written
  // Section lines are number:name:question count:pick:minutes, separated by \par. The defaults
  // give each section exactly the one question whose key names it.
  std::string sections = "1:First part:1:0:0\\par 2:Second:1:0:5";
  // Percent thresholds with grades. A last entry with threshold 0 stops the build, as the first
  // test shows.
  std::string rule = "PROC:90=5:70=4:50=3";
  // The second question refers to plan.gif inline, with ~name:R:50~, and its key puts it in
  // section 2.
  std::vector<Question> questions = {{"Which is right?", "0100:1:1"}, {"Capital ~plan.gif:R:50~", "S Moscow:2:2"}};
  std::string end = "\\par }";  // what follows the last question's closing "[QUE]"
  // Assembles the tags in the order the editor writes them. The closing [QUE] of the last question
  // gets no \par, so `end` alone decides what follows it.
  std::string rtf() const {
    std::string s = kHead + header + " " + title + " [HEADER]\\par [DESCR] About the test \\par [DESCR]\\par "
                    "[SECTION]\\par " + sections + "\\par [SECTION]\\par [RESULT] " + rule + " [RESULT]\\par ";
    for (std::size_t i = 0; i < questions.size(); ++i) {
      const Question& q = questions[i];
      s += "[QUE] " + q.text + "\\par [DETAIL] " + q.key + " [DETAIL]\\par [QUE]";
      // \par goes only between questions, which keeps the text after the last marker under each
      // test's control.
      if (i + 1 < questions.size()) s += "\\par ";
    }
    return s + end;
  }
};

// A program folder with TESTS and a project "phys" whose media folder holds
// the files given.
struct Folder {
  velmora::testutil::TempFolder t;
  std::string projectFile;
  // The project file sits beside a media folder of the same base name. Each media file gets a
  // fixed 13-byte GIF-style header followed by its own name, so no two files have the same
  // content. The explicit length is needed because the header holds NUL bytes, which a plain
  // C-string constructor would stop at.
  Folder(const Project& p, const std::vector<std::string>& media = {"plan.gif", "ring.wav"}) {
    fs::create_directories(t / "TESTS");
    fs::create_directories(t / "PROJECT/phys");
    projectFile = t / "PROJECT/phys.rtf";
    write(projectFile, p.rtf());
    for (const std::string& m : media)
      write(t / ("PROJECT/phys/" + m), std::string("GIF89a\x14\x00\x0A\x00\x80\x00\x00", 13) + m);
  }
  // Both folder paths end in a slash. The web address contains '&', which the log test expects
  // escaped. confirmReplace gives the same answer to every prompt.
  BuildPlace place(bool replace = true) const {
    BuildPlace b;
    b.testsFolder = t / "TESTS/";
    b.programFolder = t.path() + "/";
    b.webAddress = "https://velmora.example/?a=1&b=2";
    b.confirmReplace = [replace](std::string_view) { return replace; };
    return b;
  }
  // Loads the project afresh on every call, so each build sees the file as it is on disk at that
  // moment.
  BuildReport build(bool replace = true) const {
    return APPLP(loadProject(projectFile, builtInTexts()), place(replace));
  }
  // The built test takes the project's base name with the .vrd extension.
  std::string test() const { return t / "TESTS/phys.vrd"; }
  std::string log() const { return t / "projectlog.html"; }
};

// Each case breaks one field of an otherwise valid project and expects the build to stop with that
// exact message.
TEST(ClassicBuilder, ProjectProblemsStopWithTheirMessageAndWriteNothing) {
  struct Case {
    const char* what;
    void (*change)(Project&);
    std::string message;
  } cases[] = {
      {"empty title", [](Project& p) { p.title = ""; }, "Ошибка заголовка файла"_s},
      {"title the comment can't carry", [](Project& p) { p.title = "a:b"; }, "Ошибка заголовка файла"_s},
      {"no sections", [](Project& p) { p.sections = ""; }, "Отсутствует [SECTION]"_s},
      {"section line in error", [](Project& p) { p.sections = "1:First:1:0:0\\par 2:Second:1"; },
       "Раздел -> Error"_s},
      {"pick above total", [](Project& p) { p.sections = "1:First:1:0:0\\par 2:Second:1:2:0"; },
       "Second\r\n" + "Выбрать>Всего"_s},
      {"zero threshold in the last entry", [](Project& p) { p.rule = "PROC:90=5:0=2"; },
       "Отсутствует [RESULT]"_s},
  };
  // A fresh folder per case keeps one case's files from leaking into the next.
  for (const Case& c : cases) {
    Project p;
    c.change(p);
    Folder f(p);
    const BuildReport r = f.build();
    EXPECT_EQ(r.outcome, tf::BuildOutcome::Stopped) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    // A stopped build writes neither a test nor a log.
    EXPECT_FALSE(fs::exists(f.test())) << c.what;
    EXPECT_FALSE(fs::exists(f.log())) << c.what;
    // The project file must still hold the original bytes, so a stop never writes the loaded text
    // back.
    EXPECT_EQ(read(f.projectFile), p.rtf()) << c.what;
  }
  // An empty grading rule passes.
  Project p;
  // An empty rule is accepted, unlike a rule whose last threshold is 0.
  p.rule = "";
  EXPECT_EQ(Folder(p).build().outcome, tf::BuildOutcome::Built);
}

// keyProblems judges only the answer part of a key, chosen by its leading type letter, together
// with the plan name. It returns the problem strings in order, and an empty list when the key is
// fine.
TEST(ClassicBuilder, AnswerKeyChecksByType) {
  const auto texts = builtInTexts();
  const std::string notMatching = "Не соответствует ответу"_s, badFormat = "Неверный формат ответа"_s;
  struct Case {
    std::string answer, plan;
    std::vector<std::string> problems;
  } cases[] = {
      {"S Moscow", "", {}},
      {"S", "", {" S - " + notMatching}},
      {"N 12.5", "", {}},
      {"N 0", "", {" N - " + notMatching}},
      {"N 0=5", "", {" N - " + notMatching}},  // value 0, whatever follows
      {"N 20=10", "", {}},                     // no range order check
      {"D 12.04.1961", "", {}},
      {"D 1961", "", {" D - " + notMatching}},
      {"R 312", "", {}},
      {"R 0", "", {" R - " + notMatching}},
      {"R 1234567891", "", {" R - " + badFormat + " >9"}},
      {"I 2131", "", {}},
      {"I x", "", {" I - " + notMatching}},
      {"P 1 2 3 4", "plan.gif", {}},
      {"P 1 2 3", "", {" P - " + notMatching, " P -  " + "Отсутствует"_s + " PLAN"}},
      {"0101", "", {}},
      {"0000", "", {" " + "Отсутствует правильный ответ"_s}},
      {"0100000001", "", {" " + badFormat + " >9"}},
      {"01x", "", {" " + badFormat}},
      {"V 2=a,b", "", {" " + badFormat}},  // this edition has no list or formula keys
      {"Z 1,2=3*4", "", {" " + badFormat}},
  };
  // The answer string is streamed on failure so a broken case can be told apart from the others.
  for (const Case& c : cases) EXPECT_EQ(keyProblems(c.answer, c.plan, texts), c.problems) << c.answer;
}

// Builds a three-question project and checks the log, the rewritten project and every part of the
// read-back test.
TEST(ClassicBuilder, BuildsTheTestRewritesTheProjectAndLogsAsHtml) {
  Project p;
  p.header = "[HEA{\\b DER]}";  // a tag that formatting broke apart
  p.title = "A<b> & C";
  p.questions[0].text = "Which is right? [WAVE] ring.wav [WAVE]";
  // Adds a third question to section 1 with a hint.
  p.questions.push_back({"Order [HINT] think [HINT]", "R 3 1 2:1:1"});
  // Section 1 now holds two questions, so its count becomes 2 and the counts still match.
  p.sections = "1:First part:2:0:0\\par 2:Second:1:0:5";
  Folder f(p);
  const LoadedProject loaded = loadProject(f.projectFile, builtInTexts());
  EXPECT_EQ(loaded.questionCount, 3);
  const BuildReport r = APPLP(loaded, f.place());
  ASSERT_EQ(r.outcome, tf::BuildOutcome::Built) << r.logHtml;
  EXPECT_TRUE(r.projectSaved);
  EXPECT_EQ(read(f.projectFile), loaded.text);
  EXPECT_NE(loaded.text.find("[HEADER]"), std::string::npos);

  // The log page: everything taken from the project or settings is escaped.
  EXPECT_EQ(read(f.log()), r.logHtml);
  EXPECT_NE(r.logHtml.find("Тема: A&lt;b&gt; &amp; C Файл проекта: phys.rtf<br>"_s), std::string::npos);
  EXPECT_NE(r.logHtml.find("v5.1  https://velmora.example/?a=1&amp;b=2<br>"), std::string::npos);
  EXPECT_NE(r.logHtml.find("<br><font color=green><b>Test Ok! </b></font>  Файл phys.vrd"_s),
            std::string::npos);
  EXPECT_TRUE(r.logHtml.ends_with("</font></body></html>"));

  const auto test = tf::readWorkingTest(f.test(), tf::Edition::v51);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->comment.title, "A<b> & C");
  // This creator string is what madeByEdition51 recognises.
  EXPECT_EQ(test->comment.creator, "Velmora-KD=5.1=vr10~htmdb");
  EXPECT_TRUE(tf::madeByEdition51(test->comment.creator));
  EXPECT_EQ(test->comment.sections,
            (std::vector<tf::Section>{{1, "First part", 2, 0, 0}, {2, "Second", 1, 0, 5}}));
  // The first four fields follow from the keys: question number, section, position within the
  // section, and points. Question 3 is the second question in section 1, hence the values 1 and 2.
  EXPECT_EQ(test->questions, (std::vector<tf::QuestionLine>{{1, 1, 1, "1", ' ', "0100", "ring.wav", ""},
                                                            {2, 2, 1, "2", 'S', "Moscow", "", ""},
                                                            {3, 1, 2, "1", 'R', "312", "", ""}}));
  // The picture keeps the reference's upper-cased name, bare, and is packed
  // under that name; the sound under the name the key gives.
  std::vector<std::string> media = test->media;
  // Sorting makes the check independent of the order in which media were packed.
  std::sort(media.begin(), media.end());
  // The picture comes from ~plan.gif:R:50~ in question 2 and is stored as PLAN.GIF. The sound
  // comes from the [WAVE] tag in question 1.
  EXPECT_EQ(media, (std::vector<std::string>{"PLAN.GIF", "ring.wav"}));
  const std::string& q2 = test->content.questions[1].html;
  EXPECT_NE(q2.find("src=\"PLAN.GIF\""), std::string::npos) << q2;
  // half the size the picture's header gives (20 x 10)
  EXPECT_NE(q2.find("align=\"right\"  height=5 width=10 src="), std::string::npos) << q2;
  // The page may name the picture only by its bare packed name, never by a file: path.
  EXPECT_EQ(q2.find("file:"), std::string::npos) << q2;
  // Tag text from the project must not survive into the question page.
  EXPECT_EQ(test->content.questions[0].html.find("[WAVE]"), std::string::npos);
  EXPECT_EQ(test->content.questions[0].html.find("[DETAIL]"), std::string::npos);
  // The [HINT] in question 3 shows up on its page as an element with id="obv".
  EXPECT_NE(test->content.questions[2].html.find("id=\"obv\""), std::string::npos);
  EXPECT_NE(test->content.description.find("About the test"), std::string::npos);
  EXPECT_TRUE(test->content.style.starts_with("<style type=\"text/css\">"));
  EXPECT_NE(test->content.style.find(".fnt1 {"), std::string::npos);
  // The rule line is stored exactly as the project gave it.
  EXPECT_EQ(test->content.rule, "PROC:90=5:70=4:50=3");
  ASSERT_EQ(r.sections.size(), 2u);
  // found counts the questions actually assigned to section 1, which is 2 here.
  EXPECT_EQ(r.sections[0].found, 2);
  EXPECT_EQ(r.pictures, std::vector<std::string>{"PLAN.GIF"});
}

// Each case swaps in a faulty second question. The build must refuse, write the log and rewrite
// the project, but write no test.
TEST(ClassicBuilder, QuestionAndMediaProblemsAreLoggedAndNoTestIsWritten) {
  const std::string absent = "Отсутствует"_s;
  struct Case {
    const char* what;
    Question second;
    std::string logged;
  } cases[] = {
      {"answer without points and section", {"Capital", "S Moscow"}, absent + " " + "Раздел"_s + "N 0"},
      {"no key", {"Capital", ""}, " " + absent + " [DETAIL]"},
      {"short answer", {"Capital", "S:2:2"}, "Отсутствует информация об ответе"_s},
      {"missing sound", {"Capital [WAVE] bell.wav [WAVE]", "S Moscow:2:2"}, "Отсутствует файл "_s + " bell.wav"},
      {"a name with mark-up characters", {"Capital [WAVE] a&b<i>.wav [WAVE]", "S Moscow:2:2"},
       "Отсутствует файл "_s + " a&b.wav"},
      {"sound of another format", {"Capital [WAVE] plan.gif [WAVE]", "S Moscow:2:2"},
       "Вопрос должен иметь вид"_s + " plan.gif"},
      {"plan of another format", {"Capital [PLAN] ring.wav [PLAN]", "P 1 2 3 4:2:2"},
       "Вопрос должен иметь вид"_s + " ring.wav"},
      {"plan named nowhere", {"Capital PLAN here", "S Moscow:2:2"}, " " + absent + " [PLAN]"},
      {"plan outside the media folder", {"Capital [PLAN] ../plan.gif [PLAN]", "S Moscow:2:2"},
       "Отсутствует файл "_s + " ../plan.gif"},
  };
  for (const Case& c : cases) {
    Project p;
    p.questions[1] = c.second;
    Folder f(p);
    // A real plan.gif one level above the media folder shows that "../plan.gif" is refused even
    // though the file exists.
    write(f.t / "PROJECT/plan.gif", "GIF89a");
    const BuildReport r = f.build();
    EXPECT_EQ(r.outcome, tf::BuildOutcome::Refused) << c.what;
    // Each logged problem is kLogErrorMark followed by the HTML-escaped message. The mark-up case
    // expects the name to be logged without its "<i>".
    EXPECT_NE(r.logHtml.find(std::string(kLogErrorMark) + velmora::text::htmlEscape(c.logged)), std::string::npos)
        << c.what << "\n" << r.logHtml;
    EXPECT_NE(r.logHtml.find("<br><font color=red><b>Test ERROR! </b></font>"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(f.test())) << c.what;
    // Unlike a stop, a refusal still saves the project and leaves the log file.
    EXPECT_TRUE(r.projectSaved) << c.what;
    EXPECT_TRUE(fs::exists(f.log())) << c.what;
  }
}

// A symbolic link found anywhere on the path to a media file fails the build, even when its target
// is a readable file.
TEST(ClassicBuilder, NoMediaFolderMediaFileOrFolderOnTheWayIsFollowedThroughALink) {
  // Each case moves one entry of PROJECT/phys/ring.wav out of the program
  // folder and puts a link in its place; the sound is a private file.
  struct Case {
    const char* linked;  // below the program folder
    tf::BuildOutcome outcome;
  };
  const Case cases[] = {
      {"PROJECT/phys", tf::BuildOutcome::Stopped},           // the media folder
      {"PROJECT/phys/ring.wav", tf::BuildOutcome::Refused},  // a media file
      {"PROJECT", tf::BuildOutcome::Stopped},                // a folder on the way
  };
  for (const Case& c : cases) {
    Project p;
    p.questions[1] = {"Capital [WAVE] ring.wav [WAVE]", "S Moscow:2:2"};
    Folder f(p);
    // The sound gets owner-only permissions, so the only way to reach it from outside is through
    // the link.
    write(f.t / "PROJECT/phys/ring.wav", "private bytes");
    fs::permissions(f.t / "PROJECT/phys/ring.wav", fs::perms::owner_read | fs::perms::owner_write);
    const std::string linked = f.t / c.linked;
    // The entry is moved to a sibling "elsewhere" folder and a link takes its old path. The files
    // stay reachable, but only through the link.
    const std::string moved = f.t / ("elsewhere/" + fs::path(linked).filename().string());
    fs::create_directories(f.t / "elsewhere");
    fs::rename(linked, moved);
    fs::create_symlink(moved, linked);

    const BuildReport r = f.build();
    EXPECT_EQ(r.outcome, c.outcome) << c.linked << "\n" << r.logHtml;
    // A linked folder stops the build with this message. A linked file only refuses the build, and
    // the message appears escaped in the log.
    const std::string refusal = tf::linkRefusal(linked);
    if (c.outcome == tf::BuildOutcome::Stopped) EXPECT_EQ(r.message, refusal) << c.linked;
    else EXPECT_NE(r.logHtml.find(velmora::text::htmlEscape(refusal)), std::string::npos) << r.logHtml;
    EXPECT_FALSE(fs::exists(f.test())) << c.linked;
  }
}

// Section 1 declares 2 questions, but only the first question names it, so the build is refused
// with 2 <> 1 in the log.
TEST(ClassicBuilder, SectionCountsMustMatch) {
  Project p;
  p.sections = "1:First part:2:0:0\\par 2:Second:1:0:5";
  Folder f(p);
  const BuildReport r = f.build();
  EXPECT_EQ(r.outcome, tf::BuildOutcome::Refused);
  EXPECT_NE(r.logHtml.find(velmora::text::htmlEscape("Раздел N1 Количество вопросов 2 <> 1"_s)),
            std::string::npos)
      << r.logHtml;
}

// Only ring.wav is present, so PLAN.GIF is missing. The log names its full path under the media
// folder, and the test is still built.
TEST(ClassicBuilder, AMissingPictureIsLoggedWithItsPathAndTheTestStillWritten) {
  Folder f(Project{}, {"ring.wav"});
  const BuildReport r = f.build();
  EXPECT_EQ(r.outcome, tf::BuildOutcome::Built) << r.logHtml;
  EXPECT_NE(r.logHtml.find("<br>" + std::string(kLogErrorMark) + "Отсутствует "_s + f.t.path() +
                           "/PROJECT/phys/PLAN.GIF"),
            std::string::npos)
      << r.logHtml;
  EXPECT_TRUE(fs::exists(f.test()));
}

// An existing test is replaced only after confirmReplace returns true.
TEST(ClassicBuilder, AnExistingTestIsReplacedOnlyWhenAsked) {
  Folder f(Project{});
  write(f.test(), "old");
  std::string asked;
  BuildPlace place = f.place();
  // Records the prompt text and declines the replacement.
  place.confirmReplace = [&asked](std::string_view m) {
    asked = m;
    return false;
  };
  const BuildReport kept = APPLP(loadProject(f.projectFile, builtInTexts()), place);
  // Declining cancels the build: the old file is kept and no log is written.
  EXPECT_EQ(kept.outcome, tf::BuildOutcome::Cancelled);
  EXPECT_EQ(asked, "Генерация была проведена ранее"_s);
  EXPECT_EQ(read(f.test()), "old");
  EXPECT_FALSE(fs::exists(f.log()));

  // With the answer set to yes, the same folder builds and the result reads back.
  EXPECT_EQ(f.build(true).outcome, tf::BuildOutcome::Built);
  EXPECT_TRUE(tf::readWorkingTest(f.test(), tf::Edition::v51));
}

// A question holding a table (as an office suite writes one) keeps the
// cells' text on its page in the built test, each row on its own line.
TEST(ClassicBuilder, TableCellsReachTheBuiltTest) {
  // VELMORA_TEST_DATA points to the checked-in sample files; this one was saved by an office
  // suite.
  std::ifstream in(fs::path(VELMORA_TEST_DATA) / "rtf" / "lo_formats.rtf", std::ios::binary);
  const std::string suite{std::istreambuf_iterator<char>(in), {}};
  // The span runs from the first row definition to the end of the last row.
  const std::size_t from = suite.find("\\trowd"), to = suite.rfind("\\row");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  Project p;
  // The +4 keeps the closing "\row" itself in the cut.
  p.questions[0].text = "Table:\\par " + suite.substr(from, to + 4 - from) + "\\pard After";
  Folder f(p);
  const BuildReport r = f.build();
  ASSERT_EQ(r.outcome, tf::BuildOutcome::Built) << r.logHtml;
  const auto test = tf::readWorkingTest(f.test(), tf::Edition::v51);
  ASSERT_TRUE(test);
  std::string page = test->content.questions[0].html;
  // Runs of text in different styles are split by font spans, one class per style numbered from 1.
  // Removing the boundaries between them lets the cell text be matched as one string.
  for (std::size_t k = 1; k <= r.styles.size(); ++k)
    page = velmora::text::replaceAll(page, "</span><span class=\"fnt" + std::to_string(k) + "\">", "");
  // Cells are separated by tabs and rows end in \r, so both rows must appear in order.
  EXPECT_NE(page.find("ячейка один"_s + "\tcell two\r" + "три"_s + "\t4\r"), std::string::npos) << page;
}

// The builder works on the project as loaded and writes its text back: a
// file saved after the loading (by the question editor, a question transfer
// or another station) is never written over with the older text, whether
// the save came before the build or while it ran.
TEST(ClassicBuilder, AProjectFileSavedAfterTheLoadingIsNeverWrittenOver) {
  Project newer;
  newer.questions.push_back({"Saved later", "0010:1:1"});
  newer.sections = "1:First part:2:0:0\\par 2:Second:1:0:5";
  // Runs once with the newer save made before the build, and once with it made while the build
  // runs.
  for (const bool duringBuild : {false, true}) {
    SCOPED_TRACE(duringBuild ? "saved while the build ran" : "saved before the build");
    Folder f(Project{});
    const LoadedProject loaded = loadProject(f.projectFile, builtInTexts());
    BuildPlace place = f.place();
    // An existing test makes the builder ask confirmReplace, and the callback saves the newer
    // project at that moment, after the build has started.
    if (duringBuild) {
      write(f.test(), "old");
      place.confirmReplace = [&f, &newer](std::string_view) {
        write(f.projectFile, newer.rtf());
        return true;
      };
    } else {
      write(f.projectFile, newer.rtf());
    }
    const BuildReport r = APPLP(loaded, place);
    // Either way the newer file is kept and the report names it in the message.
    EXPECT_FALSE(r.projectSaved);
    EXPECT_EQ(read(f.projectFile), newer.rtf());
    EXPECT_EQ(r.message, "Файл проекта изменился после загрузки и не перезаписан"_s + "\r\n" + f.projectFile);
    // A save made before the build stops it before any test is written. When the save happens
    // during the build, the outcome is not checked.
    if (!duringBuild) {
      EXPECT_EQ(r.outcome, tf::BuildOutcome::Stopped);
      EXPECT_FALSE(fs::exists(f.test()));
    }
    // Loaded again, the saved question is built.
    const BuildReport again = APPLP(loadProject(f.projectFile, builtInTexts()), f.place());
    ASSERT_EQ(again.outcome, tf::BuildOutcome::Built) << again.logHtml;
    EXPECT_TRUE(again.projectSaved);
    EXPECT_NE(read(f.projectFile).find("Saved later"), std::string::npos);
  }
  // Building twice from one loading writes the repaired text twice: the
  // text the builder wrote itself is no newer save.
  Project broken;
  broken.header = "[HEA{\\b DER]}";
  Folder f(broken);
  const LoadedProject loaded = loadProject(f.projectFile, builtInTexts());
  // The first build writes the repaired text. The second build, from the same loading, must still
  // see that file as its own and save it again.
  ASSERT_EQ(APPLP(loaded, f.place()).outcome, tf::BuildOutcome::Built);
  const BuildReport second = APPLP(loaded, f.place());
  EXPECT_EQ(second.outcome, tf::BuildOutcome::Built) << second.message;
  EXPECT_TRUE(second.projectSaved);
}

// The repaired text is written back only over a file that does not hold it
// yet: a file that holds it already is left as it is (the same file, not
// written again), and the build counts it as saved.
TEST(ClassicBuilder, AProjectFileHoldingTheRepairedTextIsNotWrittenAgain) {
  Project broken;
  broken.header = "[HEA{\\b DER]}";  // repaired by the loading
  struct Case {
    const char* what;
    Project project;
    bool firstWrites;  // the first build writes the file
  } cases[] = {{"a project needing no repair", Project{}, false}, {"a repaired project", broken, true}};
  // Uses the inode number as a file identity: a build that puts a new file in place shows up as a
  // changed id.
  const auto fileId = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f(c.project);
    const LoadedProject loaded = loadProject(f.projectFile, builtInTexts());
    // The loaded text differs from the file's bytes only when the loading repaired something.
    EXPECT_EQ(loaded.text != loaded.fileBytes, c.firstWrites);
    ino_t last = fileId(f.projectFile);
    for (int build = 1; build <= 2; ++build) {
      const BuildReport r = APPLP(loaded, f.place());
      ASSERT_EQ(r.outcome, tf::BuildOutcome::Built) << r.logHtml;
      EXPECT_TRUE(r.projectSaved) << build;
      EXPECT_EQ(read(f.projectFile), loaded.text) << build;
      const ino_t now = fileId(f.projectFile);
      // The id may change only on the first build, and only for the repaired project. The second
      // build finds the text already in place and leaves the file alone.
      EXPECT_EQ(now != last, build == 1 && c.firstWrites) << build;
      last = now;
    }
  }
}

// A test the other edition's builder wrote, read by the shared reader with
// this edition's parameter: the same title, sections, questions and pages.
TEST(ClassicBuilder, ATestOfTheOtherEditionReadsTheSameAsThisEditionsOwn) {
  velmora::testutil::TempFolder t;
  fs::create_directories(t / "PROJECT/p");
  fs::create_directories(t / "TESTS");
  // The project in the other edition's HTML form: one section with two questions, each question
  // closed by <HR>.
  const std::string text =
      "[HEADER] Physics 9 [HEADER] <BR>[DESCR] <P>About</P> [DESCR]<BR>[RESULT] PROC:90=5:50=3:0=2 [RESULT]<BR>"
      "[SECTION] 1:Main:2:0:0* [SECTION]<HR>"
      "[QUE] <P>Which?</P> [DETAIL] 0110:1:1 [DETAIL] [QUE]<HR>"
      "[QUE] <P>Capital?</P> [DETAIL] S Moscow:2:1 [DETAIL] [QUE]<HR>";
  // CREATEBHT writes the project p into its own folder under PROJECT.
  ASSERT_TRUE(tf::CREATEBHT(fs::path(t / "PROJECT/p") / "p", text));
  // The other edition's request holds the project name, project folder, tests folder, program
  // folder and web address.
  velmora::edition61::BuildRequest request{"p", t / "PROJECT/p", t / "TESTS", t.path(), "https://velmora.example/"};
  ASSERT_EQ(velmora::edition61::APPLP(request, {}).outcome, tf::BuildOutcome::Built);
  const std::string file = t / "TESTS/p.vrd";
  const auto own = tf::readWorkingTest(file, tf::Edition::v61);
  const auto classic = tf::readWorkingTest(file, tf::Edition::v51);
  ASSERT_TRUE(own && classic);
  // Read with either edition parameter, the file must yield the same result.
  EXPECT_EQ(*classic, *own);
  EXPECT_EQ(classic->comment.title, "Physics 9");
  // The creator shows that this test was not made by edition 5.1.
  EXPECT_FALSE(tf::madeByEdition51(classic->comment.creator));
  EXPECT_EQ(classic->comment.sections, (std::vector<tf::Section>{{1, "Main", 2, 0, 0}}));
  EXPECT_EQ(classic->questions.size(), 2u);
  EXPECT_NE(classic->content.questions.at(1).html.find("<P>Capital?</P>"), std::string::npos);
}

TEST(ClassicBuilder, TheLastQuestionReachesTheTestWhateverFollowsItsMarker) {
  // Each string is a different trailer after the last question's closing marker, including nested
  // groups, bare braces and CRLF.
  for (const std::string end : {"\\par }", "}", " }", "\r\n}\r\n", "{\\b0 }}", "\\par\\par }"}) {
    Project p;
    p.end = end;
    // Braces in the last question's text check that grouping inside it does not cut the question
    // short.
    p.questions[1].text = "Capital of {\\b France}?";
    Folder f(p);
    const BuildReport r = f.build();
    ASSERT_EQ(r.outcome, tf::BuildOutcome::Built) << end << r.logHtml;

    // Read back by the loading every testing mode shares.
    velmora::testutil::TempFolder work;
    velmora::testing::UnpackedTest unpacked;
    // The built test is unpacked into its own temporary folder.
    ASSERT_EQ(velmora::testing::unpackTest(f.test(), work.path() + "/", unpacked), velmora::testing::LoadStatus::Ok)
        << end;
    // An empty [QUE2][QUE2] pair must not appear in the unpacked content.
    EXPECT_EQ(unpacked.content.find("[QUE2][QUE2]"), std::string::npos) << end;
    velmora::testing::TestingSession s;
    // The content is applied with the classic creator string, the way the testing mode would
    // receive it.
    velmora::testing::applyTestContent(s, unpacked.content, "Velmora-KD=5.1=vr10~htmdb", "<html>", "<body>",
                                       velmora::testing::edition61());
    // Both questions must have a page that carries their own text.
    for (int n : {1, 2}) {
      const std::string page = velmora::testing::questionHtml(s.testContent, n);
      EXPECT_FALSE(page.empty()) << end << " question " << n;
      EXPECT_NE(page.find(n == 1 ? "Which is right?" : "France"), std::string::npos) << end << ": " << page;
    }
  }
}

}  // namespace
