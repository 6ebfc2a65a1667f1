// The toolkit's own dialogs speak Russian once a program's application
// object is made: the file chooser's buttons and its folder caption.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/gui/application.h"

using velmora::gui::Application;

TEST(ToolkitTexts, FileChooserSpeaksRussianAfterStart) {
  int argc = 1;
  char name[] = "velmora";
  char* argv[] = {name, nullptr};
  Application app(argc, argv);
  // The chooser the program opens: the toolkit's own, not the desktop's.
  QFileDialog chooser(nullptr, QStringLiteral("t"), QStringLiteral("/"));
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
  auto* buttons = chooser.findChild<QDialogButtonBox*>();
  auto* lookIn = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_TRUE(buttons && lookIn);
  ASSERT_TRUE(buttons->button(QDialogButtonBox::Open) && buttons->button(QDialogButtonBox::Cancel));
  EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QString::fromUtf8("&Открыть"));
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
  EXPECT_EQ(lookIn->text(), QString::fromUtf8("Перейти к:"));
}
