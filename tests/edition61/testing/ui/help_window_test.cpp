// The testing help: the program's RTF text shown formatted in a read-only
// rich-edit box that a click anywhere closes.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/gui/test_driver.h"
#include "platform/richedit/box.h"
#include "edition61/testing/ui/fixture.h"


TEST(TestingHelp, ShowsTheHelpTextFormattedAndClosesOnAClick) {
  ProgramFolder f;
  gui::TestDriver d;
  openTester(f);
  bool shown = false;
  d.answer("WinHlp", [&](gui::Window& help) {
    gui::Control* slot = help.control("Edit_1");
    ASSERT_TRUE(slot && slot->hostWidget());
    auto* box = slot->hostWidget()->findChild<richedit::RichEditBox*>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 240, 220));
    QTextDocument* doc = box->document();
    // Cyrillic read in the font's code page; headings bold, the title centred.
    const QTextCursor heading = doc->find(QString::fromUtf8("Порядок работы"));
    ASSERT_FALSE(heading.isNull()) << box->toPlainText().toStdString();
    EXPECT_GE(heading.charFormat().fontWeight(), QFont::Bold);
    const QTextCursor body = doc->find(QString::fromUtf8("двойным щелчком"));
    ASSERT_FALSE(body.isNull());
    EXPECT_LT(body.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(doc->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(doc->firstBlock().text(), QString("Velmora-KD"));
    shown = true;
    ASSERT_TRUE(d.press("WinHlp", "lbl_1"));
  });
  ASSERT_TRUE(d.press(kWinTest, "btnHelp"));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(d.faults().empty());
}
