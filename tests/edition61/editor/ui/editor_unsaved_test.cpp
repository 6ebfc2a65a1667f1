// Unsaved edits of the editable page are asked about before anything drops
// them: opening a project from the list, the window's close, and the new and
// copy buttons that open another project. Each road is tried with each
// answer, offscreen with the real page engine and typed keys.
#include "edition61/editor/ui/editor_fixture.h"

#include <QTest>

namespace {

const std::string kQuestion = "Сохранить изменения ?"_s;

class UnsavedEdits : public EditorWindow {
 protected:
  // Two projects, the first opened and put into edit mode.
  void editFirstOfTwo() {
    session.reset();
    makeProject("Альфа"_w, kSmall);
    makeProject("Бета"_w, kSmall);
    saved = projectText("Альфа"_w);
    open();
    ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
    ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
    ASSERT_TRUE(session->pageEditable);
  }

  // `text` typed on the keyboard at the end of the page; waits until the
  // page shows it.
  void typeAtEnd(const std::string& text) {
    web::Browser* b = session->browser;
    session->WinGen->activate();
    b->setFocus();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The page takes keys once its document has the focus.
    auto focused = [b] {
      return b->runScript("document.body.focus(); document.hasFocus() && document.activeElement === document.body")
          .value_or(QVariant(false))
          .toBool();
    };
    while (!focused() && std::chrono::steady_clock::now() < deadline) QTest::qWait(20);
    ASSERT_TRUE(focused()) << "the page never took the focus";
    ASSERT_TRUE(b->runScript("var s=getSelection(); s.selectAllChildren(document.body); s.collapseToEnd(); 1"));
    // The keys go where the page engine takes them: the end of the chain
    // of focus proxies under the page's widget.
    QWidget* target = b;
    while (target->focusProxy()) target = target->focusProxy();
    QTest::keyClicks(target, QString::fromStdString(text));
    while (page().find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
      QTest::qWait(20);
    ASSERT_NE(page().find(text), std::string::npos) << "the page never showed the typed text: " << page();
  }

  // The question answered: "But1" (Да), "But2" (Нет), or none (the box
  // closed without a choice).
  void answerQuestion(const char* button) {
    d.answer("WinMsg", [this, button](gui::Window& w) {
      boxes.push_back(w.control("lblMess")->value());
      if (button) d.press("WinMsg", button);
    }, 0);
  }

  std::string saved;  // the first project's file as made
};

// A road that would drop the page: `prepare` queues the windows it opens when
// it goes on, `go` takes it, `wentOn` tells whether it did.
struct Road {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> go;
  std::function<bool()> wentOn;
};

enum class Answer { NotAsked, Yes, No, Closed };

struct Case {
  const char* what;
  const char* typed;   // typed into the page; none for no edit
  bool savedFirst;     // the tool bar's save pressed after typing
  Answer answer;
  bool refused;        // the save of "Да" is refused (the typed text breaks the tags)
};

}  // namespace

TEST_F(UnsavedEdits, EveryRoadThatDropsThePageAsksFirst) {
  const Road roads[] = {
      {"double click on another project", [] {},
       [this] {
         ASSERT_TRUE(d.choose("WinGen", "Grid1", 2));
         ASSERT_TRUE(d.dblclick("WinGen", "Grid1"));
       },
       [this] { return session->projects.openRow == 2 && !session->pageEditable; }},
      {"double click on the project being edited", [] {},
       [this] { ASSERT_TRUE(d.dblclick("WinGen", "Grid1")); },
       [this] { return session->projects.openRow == 1 && !session->pageEditable; }},
      {"the window's close", [] {},
       [this] { ASSERT_TRUE(d.closeByUser("WinGen")); },
       [this] { return gui::findWindow("WinGen") == nullptr && session->WinGen == nullptr; }},
      {"a new project", [this] { newProjectForm("Гамма"_w, "", 1, 1, "Гамма"_w); },
       [this] { ASSERT_TRUE(d.press("WinGen", "butNew")); },
       [this] { return session->projects.openRow == 3 && !session->pageEditable; }},
      {"a copy",
       [this] {
         d.answer("WinEdit", [this](gui::Window& w) {
           w.control("Control_01")->setValue("Копия"_s);
           d.press("WinEdit", "BUTTON_1");
         });
       },
       [this] { ASSERT_TRUE(d.press("WinGen", "butCopy")); },
       [this] { return session->projects.openRow == 3 && !session->pageEditable; }},
  };
  const Case cases[] = {
      {"no edit", nullptr, false, Answer::NotAsked, false},
      {"edit saved with the tool bar", "typed", true, Answer::NotAsked, false},
      {"Да saves and goes on", "typed", false, Answer::Yes, false},
      {"Да whose save is refused stays", "[typed", false, Answer::Yes, true},
      {"Нет drops the edit and goes on", "typed", false, Answer::No, false},
      {"the question closed stays", "typed", false, Answer::Closed, false},
  };
  for (const Road& road : roads)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(road.name) + ": " + c.what);
      ASSERT_NO_FATAL_FAILURE(editFirstOfTwo());
      if (c.typed) {
        ASSERT_NO_FATAL_FAILURE(typeAtEnd(c.typed));
      }
      if (c.savedFirst) {
        ASSERT_TRUE(d.press("WinGen", "SAVE"));
        EXPECT_NE(projectText("Альфа"_w).find(c.typed), std::string::npos);
      }
      const std::string fileBefore = projectText("Альфа"_w);
      const std::size_t faultsBefore = d.faults().size();
      boxes.clear();
      const bool goesOn = c.answer == Answer::NotAsked || (c.answer == Answer::Yes && !c.refused) ||
                          c.answer == Answer::No;
      switch (c.answer) {
        case Answer::NotAsked: break;
        case Answer::Yes: answerQuestion("But1"); break;
        case Answer::No: answerQuestion("But2"); break;
        case Answer::Closed: answerQuestion(nullptr); break;
      }
      if (c.refused) answerQuestion(nullptr);  // the refusal's message
      if (goesOn) road.prepare();
      ASSERT_NO_FATAL_FAILURE(road.go());

      std::vector<std::string> expected;
      if (c.answer != Answer::NotAsked) expected.push_back(kQuestion);
      if (c.refused) expected.push_back("Несоответствие количества [ ]"_s);
      EXPECT_EQ(boxes, expected);
      EXPECT_EQ(d.pendingAnswers(), 0u);
      if (c.answer == Answer::Yes && !c.refused) {
        EXPECT_NE(projectText("Альфа"_w).find(c.typed), std::string::npos) << projectText("Альфа"_w);
        if (std::string(road.name) == "a copy") {
          EXPECT_NE(projectText("Копия"_w).find(c.typed), std::string::npos) << "the copy lacks the saved edit";
        }
      } else {
        EXPECT_EQ(projectText("Альфа"_w), fileBefore);
      }
      if (goesOn) {
        EXPECT_TRUE(road.wentOn());
      } else {
        // The page still holds the edit, editable, and the list shows its project.
        ASSERT_NE(gui::findWindow("WinGen"), nullptr);
        EXPECT_TRUE(session->pageEditable);
        EXPECT_EQ(session->projects.openRow, 1);
        EXPECT_EQ(read("Grid1"), "1");
        EXPECT_NE(page().find(c.typed), std::string::npos) << page();
        // The edit still counts as unsaved: the next try asks again, and
        // "Нет" goes on with the file as it was.
        boxes.clear();
        answerQuestion("But2");
        road.prepare();
        ASSERT_NO_FATAL_FAILURE(road.go());
        EXPECT_EQ(boxes, std::vector<std::string>{kQuestion});
        EXPECT_TRUE(road.wentOn());
        EXPECT_EQ(projectText("Альфа"_w), fileBefore);
      }
      EXPECT_EQ(d.faults().size(), faultsBefore) << d.faults().back();
      session.reset();
      for (const std::string& name : {"Альфа"_s, "Бета"_s, "Гамма"_s, "Копия"_s}) fs::remove_all(projectFolder(name));
    }
}

// The source view's save as the project takes the page's edits with it, and
// deleting the project is asked about by its own question: neither asks
// about saving, nor does the window's close afterwards.
TEST_F(UnsavedEdits, SourceViewSaveAndDeletionAskNothingMore) {
  ASSERT_NO_FATAL_FAILURE(editFirstOfTwo());
  ASSERT_NO_FATAL_FAILURE(typeAtEnd("typed"));
  d.answer("WinHtml", [this](gui::Window&) { ASSERT_TRUE(d.press("WinHtml", "butSave")); });
  answerQuestion("But2");  // "bht": the view's text becomes the project
  ASSERT_TRUE(d.key("WinGen", 'H', gui::key::Alt, "Grid1"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0], kQuestion);
  EXPECT_NE(projectText("Альфа"_w).find("typed"), std::string::npos) << projectText("Альфа"_w);
  EXPECT_FALSE(session->pageEditable);

  ASSERT_TRUE(d.press("WinGen", "BUTEDT"));
  ASSERT_NO_FATAL_FAILURE(typeAtEnd("more"));
  answerQuestion("But1");
  ASSERT_TRUE(d.press("WinGen", "butDel"));
  EXPECT_EQ(boxes, (std::vector<std::string>{boxes[0], "Удалить проект Альфа"_s}));
  EXPECT_FALSE(fs::exists(projectFolder("Альфа"_w)));

  ASSERT_TRUE(d.closeByUser("WinGen"));
  EXPECT_EQ(gui::findWindow("WinGen"), nullptr);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}
