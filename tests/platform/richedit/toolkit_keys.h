// Checks that what the box works out a deleting key takes (key_removal.h)
// is what the toolkit's own text control takes with that key, for every
// binding the desktop gives the keys that take text.
#pragma once
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextCursor>
#include <QTextEdit>
#include <string>

#include "platform/richedit/key_removal.h"

namespace toolkit_keys {

// The keys that take text: Backspace and Delete with and without Shift,
// and every binding of the standard sequences that take text.
inline QList<QKeyCombination> deletingKeys() {
  QList<QKeyCombination> keys{QKeyCombination(Qt::Key_Backspace), QKeyCombination(Qt::ShiftModifier, Qt::Key_Backspace),
                              QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete)};
  for (const QKeySequence::StandardKey k :
       {QKeySequence::Backspace, QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Cut})
    for (const QKeySequence& s : QKeySequence::keyBindings(k))
      if (!keys.contains(s[0])) keys.push_back(s[0]);
  return keys;
}

// For each key, at every caret and over selections made either way, in a
// text of words, blanks, punctuation, a tab, a line break and paragraphs
// (an empty one among them).
inline void checkKeysTakeWhatTheToolkitTakes() {
  const QString text = QStringLiteral("one two,  three\tfour\u2028five  \n\nsix Жёлтый.\nseven");
  for (const QKeyCombination key : deletingKeys()) {
    const std::string name = QKeySequence(key).toString().toStdString();
    for (int anchor = 0; anchor <= text.size(); ++anchor)
      for (const int length : {0, 3, -4}) {
        const int position = anchor + length;
        if (position < 0 || position > text.size()) continue;
        QTextEdit edit;
        edit.resize(300, 200);
        edit.setPlainText(text);
        QTextCursor c(edit.document());
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        QKeyEvent e(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        const velmora::richedit::KeyRemoval r = velmora::richedit::removedByKey(&e, c);
        QString want = edit.toPlainText();
        if (r.kind != velmora::richedit::KeyRemoval::Kind::None) want.remove(r.from, r.to - r.from);
        QApplication::sendEvent(&edit, &e);
        ASSERT_EQ(edit.toPlainText().toStdString(), want.toStdString())
            << name << " with the anchor at " << anchor << " and the caret at " << position;
      }
  }
}

}  // namespace toolkit_keys
