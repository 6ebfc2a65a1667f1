// What a key takes from the text of a text box, worked out as the toolkit's
// own text control takes it, before the key reaches the control: the
// rich-edit box looks at it first and takes that text itself where it
// reaches a table.
#pragma once
#include <QKeyEvent>
#include <QTextCursor>

namespace velmora::richedit {

struct KeyRemoval {
  enum class Kind {
    None,       // the key takes no text (it types, moves, or does something else)
    Selection,  // it takes the selection ([from, to): what the selection spans then)
    Backward,   // it takes [from, to) before the caret, which stands at `to`
    Forward,    // it takes [from, to) after the caret, which stands at `from`
  };
  Kind kind = Kind::None;
  int from = 0, to = 0;
};

// What the key `e` takes with the cursor `c`: Backspace and Delete, with
// and without Shift, and every standard key sequence of the desktop that
// takes text (delete, cut, delete to a word's start or end, to the line's
// end...). Typing over a selection and Enter are not among them.
KeyRemoval removedByKey(const QKeyEvent* e, const QTextCursor& c);

}  // namespace velmora::richedit
