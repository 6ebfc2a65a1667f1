// The page services against the real engine, offscreen. One program, one
// engine start; every case makes its own view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"

using namespace velmora::web;
using namespace velmora::text::literals;
namespace text = velmora::text;

namespace {

// Qt takes paths as UTF-8, while the tests build them in the code page.
std::string utf8Of(std::string_view cp1251) { return text::toUtf8(cp1251); }

// The view is sized and shown before it gets a page.
std::unique_ptr<Browser> newBrowser() {
  auto b = std::make_unique<Browser>();
  b->resize(800, 600);
  b->show();
  return b;
}

// A browser showing the page, loaded.
std::unique_ptr<Browser> showing(std::string_view html) {
  auto b = newBrowser();
  // An "about:" address carries the HTML itself; the check is EXPECT rather than ASSERT because
  // gtest's ASSERT works only in functions returning void, so a failed load still hands back the
  // browser.
  b->navigate(std::string("about:") + std::string(html));
  EXPECT_TRUE(b->waitForPage());
  return b;
}

// The selected text as the page sees it.
std::string selectedText(Browser& b) {
  auto v = b.runScript("window.getSelection().toString()");
  // The script's string comes back as UTF-16 and is turned into the code page; "<failed>" is
  // returned when the script gives no value, so a comparison with it fails visibly.
  return v ? text::fromUtf16(v->toString().toStdU16String()) : "<failed>";
}

void writeFile(const QString& path, std::string_view bytes) {
  // The bytes are written unchanged, so code-page text stays in the code page; a failed ASSERT
  // here returns only from this function, not from the test.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

TEST(Browser, InlinePageWithRussianTextRoundTrips) {
  auto b = newBrowser();
  // The ready state is 0 before any navigation and 4 once the page has loaded.
  EXPECT_EQ(b->readyState(), 0);
  b->navigate(
      "about: <body oncontextmenu=\"return false\">  <CENTER><BR><BR><BR>Добро пожаловать! Ёжик "
      "№5</CENTER></body>"_w);
  ASSERT_TRUE(b->waitForPage());
  EXPECT_EQ(b->readyState(), 4);
  // Each BR becomes a CR LF in the text and the leading blanks vanish from it, but the HTML keeps
  // the blanks and writes tag names in capitals.
  EXPECT_EQ(b->bodyInnerText().value_or("?"), "\r\n\r\n\r\nДобро пожаловать! Ёжик №5"_w);
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"),
            "  <CENTER><BR><BR><BR>Добро пожаловать! Ёжик №5</CENTER>"_w);
}

TEST(Browser, LocalFileResolvesRelativePicturesAgainstItsFolder) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // A folder with a Russian name and a blank, as project folders have.
  const std::string folder = text::fromUtf8(tmp.path().toStdString()) + std::string("/Проект 1"_w);
  // The temporary path comes as UTF-8 and is turned into the code page before the Russian name is
  // added; Qt gets the UTF-8 form of the whole path.
  const QString qfolder = QString::fromStdString(utf8Of(folder));
  ASSERT_TRUE(QDir().mkpath(qfolder));
  // A picture 7 pixels wide, so a natural width of 7 can only come from this file.
  QImage pic(7, 5, QImage::Format_RGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(qfolder + "/рис.png"));
  // No charset in the file: the page is read as windows-1251 all the same.
  writeFile(qfolder + "/st.htm",
            "<html><body id=\"edt\">Вопрос <IMG src=\"рис.png\" hspace=5 vspace=5></body></html>"_w);

  auto b = newBrowser();
  // A bare path with no "about:" loads the file from disk.
  b->navigate(folder + "/st.htm");
  ASSERT_TRUE(b->waitForPage());
  EXPECT_EQ(b->bodyInnerText().value_or("?"), "Вопрос "_w);
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"),
            std::string("Вопрос <IMG src=\"file://"_w) + folder + std::string("/рис.png\" hspace=\"5\" vspace=\"5\">"_w));
  // The picture did load from the file's folder.
  auto width = b->runScript("document.images[0].naturalWidth");
  ASSERT_TRUE(width);
  EXPECT_EQ(width->toInt(), 7);

  // Assigned HTML resolves against the same folder.
  ASSERT_TRUE(b->setBodyInnerHtml("<img src=\"рис.png\"><a href=\"#top\">к началу</a>"_w));
  // The lower-case tags that were assigned come back in capitals, and the fragment link stays
  // relative.
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"),
            "<IMG src=\"file://" + folder + std::string("/рис.png\"><A href=\"#top\">к началу</A>"_w));
}

TEST(Browser, PageShownFromAFolderIsThatFoldersFileOrFromMemoryWhenItCannotBeWritten) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const std::string folder = text::fromUtf8(tmp.path().toStdString());
  const std::string page("<html><body bgcolor=\"#e8eeff\">Пусто</body></html>"_w);
  struct Case {
    std::string folder;
    bool fromFile;
  } cases[] = {{folder, true}, {folder + std::string("/нет такой"_w), false}};
  // The second folder is never made, so nothing can be written there and the page must come from
  // memory.
  for (const Case& c : cases) {
    auto b = newBrowser();
    // An older file of that name is replaced.
    if (c.fromFile) writeFile(QString::fromStdString(utf8Of(c.folder + "/blank.html")), "old");
    // The page is written into the folder and loaded from there when that is possible; the
    // read-back below checks that the written bytes equal the page.
    b->navigateHtmlInFolder(page, c.folder, "blank.html");
    ASSERT_TRUE(b->waitForPage());
    EXPECT_EQ(b->bodyInnerText().value_or("?"), "Пусто"_w) << c.folder;
    EXPECT_EQ(b->url().isLocalFile(), c.fromFile) << c.folder;
    if (!c.fromFile) continue;
    EXPECT_EQ(b->url().toLocalFile().toStdString(), utf8Of(c.folder + "/blank.html"));
    QFile f(QString::fromStdString(utf8Of(c.folder + "/blank.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), page);
  }
}

TEST(Browser, InnerHtmlAssignedAndReadBack) {
  auto b = showing("<html><body></body></html>");
  ASSERT_TRUE(b->setBodyInnerHtml("<b>Жирный</b> <br> текст &amp; [QUE]"_w));
  // The entity stays escaped in the HTML but reads as & in the text, and the BR with the blanks
  // around it becomes one CR LF.
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "<B>Жирный</B> <BR> текст &amp; [QUE]"_w);
  EXPECT_EQ(b->bodyInnerText().value_or("?"), "Жирный\r\nтекст & [QUE]"_w);
}

TEST(Browser, DocumentWriteFillsAFreshEmptyPage) {
  auto b = showing("<html><body></body></html>");
  // The written document replaces the empty one rather than landing inside its body.
  ASSERT_TRUE(b->documentWrite("<html><body><h3>Итог: 5 из 7</h3></body></html>"_w));
  EXPECT_EQ(b->bodyInnerText().value_or("?"), "Итог: 5 из 7"_w);
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "<H3>Итог: 5 из 7</H3>"_w);
}

TEST(Browser, EditingCommandsActOnTheSelection) {
  auto b = showing("<body id=\"edt\" contenteditable=\"true\">один два три</body>"_w);
  EXPECT_EQ(b->selectionType(), "None");

  // The range spans the element; findText narrows it to the match, and select makes that match the
  // page's selection.
  TextRange r = b->elementTextRange("edt");
  ASSERT_TRUE(r.valid());
  ASSERT_TRUE(b->findText(r, "два"_w));
  ASSERT_TRUE(b->select(r));
  EXPECT_EQ(b->selectionType(), "Text");
  EXPECT_TRUE(b->execCommand("Bold"));
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "один <B>два</B> три"_w);

  TextRange sel = b->selectionRange();
  EXPECT_EQ(b->rangeText(sel).value_or("?"), "два"_w);
  EXPECT_EQ(b->rangeHtmlText(sel).value_or("?"), "<B>два</B>"_w);
  // The pasted HTML replaces the selected bold word, tags and all.
  ASSERT_TRUE(b->pasteHtml(sel, "<BR>[QUE]"));
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "один <BR>[QUE] три"_w);
  EXPECT_EQ(b->selectionType(), "None");  // the caret stands after the pasted HTML

  // Delete removes selected content only.
  EXPECT_FALSE(b->clearSelection());
  // After the paste only a caret is left, so clearSelection had nothing to delete; a new range is
  // found for the next step.
  TextRange r2 = b->elementTextRange("edt");
  ASSERT_TRUE(b->findText(r2, " три"_w));
  ASSERT_TRUE(b->select(r2));
  // The blank before the word was part of the match, so it goes too.
  EXPECT_TRUE(b->clearSelection());
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "один <BR>[QUE]"_w);

  // A value-taking command.
  b->setBodyInnerHtml("красный"_w);
  TextRange r3 = b->elementTextRange("edt");
  ASSERT_TRUE(b->findText(r3, "красный"_w) && b->select(r3));
  EXPECT_TRUE(b->execCommand("ForeColor", false, "#FF4000"));
  // The colour is stored in lower case in a FONT tag.
  EXPECT_EQ(b->bodyInnerHtml().value_or("?"), "<FONT color=\"#ff4000\">красный</FONT>"_w);
}

TEST(Browser, EditableBodyCanBeSwitchedOn) {
  auto b = showing("<body>abc</body>");
  auto editable = [&] { return b->runScript("document.body.isContentEditable")->toBool(); };
  EXPECT_FALSE(editable());
  ASSERT_TRUE(b->setBodyEditable(true));
  EXPECT_TRUE(editable());
}

TEST(Browser, PictureOrTableSelectedAsAnObject) {
  auto b = showing(
      "<body id=\"edt\" contenteditable=\"true\">а <IMG src=\"x.gif\" width=10 height=10 "
      "align=left> б <TABLE border=1><TR><TD>в</TD></TR></TABLE></body>"_w);
  // With no object selected, the tag name is empty and attribute changes report failure.
  EXPECT_EQ(b->controlTagName(), "");
  EXPECT_FALSE(b->controlSetAttribute("align", "right"));

  // Clicking a picture in the editable body selects it as an object.
  ASSERT_TRUE(b->runScript("document.images[0].click()"));
  EXPECT_EQ(b->selectionType(), "Control");
  EXPECT_EQ(b->controlTagName(), "IMG");
  EXPECT_TRUE(b->controlRemoveAttribute("align"));
  EXPECT_TRUE(b->controlSetAttribute("hspace", "5"));
  // The engine's own outerHTML keeps lower-case names, unlike bodyInnerHtml, and shows align
  // removed and hspace added.
  EXPECT_EQ(b->runScript("document.images[0].outerHTML")->toString(),
            "<img src=\"x.gif\" width=\"10\" height=\"10\" hspace=\"5\">");

  ASSERT_TRUE(b->runScript("document.querySelector('table').click()"));
  EXPECT_EQ(b->controlTagName(), "TABLE");
  EXPECT_TRUE(b->controlSetAttribute("rules", "all"));
  EXPECT_EQ(b->runScript("document.querySelector('table').getAttribute('rules')")->toString(), "all");

  // Selected text is no object.
  TextRange r = b->elementTextRange("edt");
  ASSERT_TRUE(b->findText(r, "б"_w) && b->select(r));
  EXPECT_EQ(b->selectionType(), "Text");
  EXPECT_EQ(b->controlTagName(), "");
  EXPECT_FALSE(b->controlRemoveAttribute("border"));
}

TEST(Browser, FindWalksThroughTheMatchesFromTheTop) {
  auto b = showing(
      "<body id=\"edt\"><p>Кот и <b>ко</b>т.</p><p>Ещё КОТ.</p><p>конец</p></body>"_w);
  // The element is found without regard to case, the text too; a match may
  // cross tags.
  TextRange r = b->elementTextRange("EDT");
  // EDT is given in capitals, though the id is edt.
  ASSERT_TRUE(r.valid());
  std::vector<std::string> found;
  // Each findText moves r onto the next match; collapsing r to its end after selecting makes the
  // next search start past this match, while the selection still holds it; the ASSERT_LT stops a
  // loop that never ends.
  while (b->findText(r, "кот"_w)) {
    ASSERT_TRUE(b->select(r));
    ASSERT_TRUE(b->collapse(r, false));
    ASSERT_TRUE(b->scrollIntoView(r));
    found.push_back(selectedText(*b));
    ASSERT_LT(found.size(), 10u);
  }
  // The second match runs across the </b>, and "конец" is no match.
  EXPECT_EQ(found, (std::vector<std::string>{std::string("Кот"_w), std::string("кот"_w), std::string("КОТ"_w)}));
  // Once the matches are used up, searching again finds nothing; the search does not wrap to the
  // top.
  EXPECT_FALSE(b->findText(r, "кот"_w));
  EXPECT_FALSE(b->elementTextRange("nothing").valid());

  // A range of a page that was replaced is no longer used.
  b->navigate("about:<body id=edt>кот</body>"_w);
  ASSERT_TRUE(b->waitForPage());
  EXPECT_FALSE(b->findText(r, "кот"_w));
  EXPECT_TRUE(b->findText(b->elementTextRange("edt"), "кот"_w));
}

TEST(Browser, ElementIdsIgnoreCaseForThePagesOwnScriptsToo) {
  auto b = showing(
      "<body><div id=\"Obv\" style=\"display:none\">подсказка</div><table><tr><td "
      "onclick=document.getElementById(\"OBV\").style.display=\"block\";>Подсказка</td></tr></"
      "table></body>"_w);
  // Lookups ignore case: "obv" finds the element with id Obv, but "obv1" finds nothing.
  EXPECT_TRUE(b->hasElement("obv"));
  EXPECT_FALSE(b->hasElement("obv1"));
  ASSERT_TRUE(b->runScript("document.querySelector('td').click()"));
  // The page's own handler used "OBV" and this script uses "oBv"; both reach the same element.
  EXPECT_EQ(b->runScript("getComputedStyle(document.getElementById('oBv')).display")->toString(),
            "block");
}

// The program's "Symbol" and "Wingdings" faces are ready before a page's
// first script runs and its first line is laid out: the page's own script
// measures its signs in the face, never in a stand-in that is swapped later.
TEST(Browser, SymbolFacesAreReadyBeforeThePageIsLaidOut) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // The head script records each face with its status while the page is still being parsed; the
  // body script stores the three widths measured during the load.
  const std::string page =
      "<html><head><script>var st = [];"
      "document.fonts.forEach(function (f) { st.push(f.family + ' ' + f.status); });"
      "window.early = st.sort().join();</script></head><body>"
      "<span id=s style=\"font-family:Symbol\">abg</span> <span id=w style=\"font-family:Wingdings\">\xA4\xA4</span>"
      "<span id=p>abg</span>"
      "<script>window.widths = [s, w, p].map(function (e) { return e.getBoundingClientRect().width; });</script>"
      "</body></html>";
  const std::string file = text::fromUtf8(tmp.path().toStdString()) + "/faces.htm";
  writeFile(QString::fromStdString(utf8Of(file)), page);
  struct Case {
    const char* how;
    std::string target;
  } cases[] = {{"inline page", "about:" + page}, {"file", file}};
  // Each page twice in one view: the faces are made from their bytes on the
  // first and taken from the engine's memory on the second.
  for (const Case& c : cases) {
    auto b = newBrowser();
    for (int load = 1; load <= 2; ++load) {
      SCOPED_TRACE(std::string(c.how) + ", load " + std::to_string(load));
      b->navigate(c.target);
      ASSERT_TRUE(b->waitForPage());
      // Sorted and joined, the statuses read at parse time must show both faces already loaded.
      EXPECT_EQ(b->runScript("window.early")->toString().toStdString(), "Symbol loaded,Wingdings loaded");
      // the widths the page measured while it loaded are those of the faces
      const QString now = QStringLiteral("[s, w, p].map(function (e) { return e.getBoundingClientRect().width; })");
      const QVariantList early = b->runScript("window.widths")->toList(), later = b->runScript(now)->toList();
      ASSERT_EQ(early.size(), 3);
      ASSERT_EQ(later.size(), 3);
      // Widths measured during the load must equal those measured now, so no face was swapped in
      // after layout.
      for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(early[i].toDouble(), later[i].toDouble()) << i;
      // the letters in the Symbol face take other room than in the page's own face
      EXPECT_GT(std::abs(early[0].toDouble() - early[2].toDouble()), 2);
    }
  }
}

TEST(Browser, WaitsAreBoundedWhenThePageNeverFinishes) {
  auto b = newBrowser();
  b->setScriptTimeout(500);
  b->navigate("about:<body>a<script>for (;;) {}</script></body>");
  // The page's script never ends, so the wait must run out and report false.
  EXPECT_FALSE(b->waitForPage(1500));
  // The page stays in ready state 1, its body cannot be read and there is no selection.
  EXPECT_EQ(b->readyState(), 1);
  EXPECT_FALSE(b->bodyInnerHtml().has_value());
  EXPECT_EQ(b->selectionType(), "None");
}

TEST(Browser, MissingFileEndsTheLoadWithTheEnginesOwnPage) {
  QTemporaryDir tmp;
  auto b = newBrowser();
  b->navigate(text::fromUtf8(tmp.path().toStdString()) + "/none.htm");
  // A missing file still ends the load, with ready state 4, because the engine shows a page of its
  // own.
  EXPECT_TRUE(b->waitForPage());
  EXPECT_EQ(b->readyState(), 4);
}

TEST(Browser, PrintsToAPdfFile) {
  QTemporaryDir tmp;
  auto b = showing("<body><h1>Протокол</h1><p>Иванов И. И. — 5</p></body>"_w);
  const std::string path = text::fromUtf8(tmp.path().toStdString()) + std::string("/печать.pdf"_w);
  // The file name is in the code page; the result must start with the PDF signature and hold more
  // than 1000 bytes.
  ASSERT_TRUE(b->printToPdf(path));
  QFile f(QString::fromStdString(utf8Of(path)));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 1000);
}
