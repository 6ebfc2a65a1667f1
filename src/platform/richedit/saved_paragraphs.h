// What a document gave when last written as RTF, so that the next write
// does afresh only what changed since.
//
// The whole document (a save) is kept whole, with where each paragraph's
// bytes began, and the stretch of the document changed since: the next save
// takes the bytes before and after that stretch as they are and writes only
// the paragraphs inside it afresh, without visiting the others.
//
// The paragraphs of a part (a copy to the clipboard) are kept each on its
// paragraph. Any change the document reports over a paragraph (text,
// character or paragraph format, undo and redo alike) drops what it keeps;
// a change to the font and colour tables drops all.
#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtf/model.h"
#include "platform/rtf/writer.h"

namespace velmora::richedit {

class SavedParagraphs {
 public:
  // Follows the changes of `doc`. The document
  // reports its changes only while it has a layout, so it is given one.
  explicit SavedParagraphs(QTextDocument& doc);
  ~SavedParagraphs();
  SavedParagraphs(const SavedParagraphs&) = delete;
  SavedParagraphs& operator=(const SavedParagraphs&) = delete;

  // The document followed; null once it is gone.
  const QTextDocument* document() const { return doc_.data(); }

  // The bytes a whole paragraph gave, written from the state `before`,
  // and the state they left.
  struct Entry {
    rtf::PieceWriter::State before, after;
    std::string bytes;
  };

  // A number for the tables of `head` (and the words that decide how runs
  // read them) as they are now: it changes whenever they differ from what
  // they were when last asked.
  std::uint64_t tables(const rtf::Document& head);
  // What `block` gave with tables `tables` from the writer state `now`, or null.
  const Entry* find(const QTextBlock& block, std::uint64_t tables, const rtf::PieceWriter::State& now) const;
  void keep(QTextBlock block, std::uint64_t tables, Entry e);

  // Where a paragraph's bytes begin in the whole document as written.
  struct Mark {
    int position = 0;                // of the paragraph's first character
    std::size_t offset = 0;          // of its first byte
    rtf::PieceWriter::State before;  // the writer's state there
  };
  // The whole document as last written: the bytes of its pieces (the head
  // is not among them) and one mark for each paragraph. The marks before
  // `gap` count from the document's start, the others from its end (the
  // characters and bytes after the paragraph's start), so that the marks on
  // either side of a change keep their numbers through it.
  struct Whole {
    std::uint64_t tables = 0;  // the tables written with; 0 when nothing is kept
    std::string bytes;
    int characters = 0;           // the document's characters when written
    rtf::PieceWriter::State end;  // the writer's state after the last piece
    std::vector<Mark> marks;
    std::size_t gap = 0;
    // The changes since: the first `cleanHead` characters and the last
    // `cleanTail` ones are as they were written.
    int cleanHead = INT_MAX, cleanTail = INT_MAX;
    // The characters the changes added, less those they removed: a length
    // that differs shows a change that went unreported.
    int grown = 0;

    bool changed() const { return cleanHead != INT_MAX; }
    // Mark i counted from the start, or from the end.
    Mark fromStart(std::size_t i) const;
    Mark fromEnd(std::size_t i) const;
    // Makes the marks before `at` count from the start and the others from the end.
    void moveGap(std::size_t at);
  };
  Whole& whole() { return whole_; }

 private:
  QPointer<QTextDocument> doc_;
  QMetaObject::Connection changes_;
  std::vector<rtf::Font> fonts_;
  std::vector<rtf::Color> colors_;
  int codePage_ = 0;
  int defaultFont_ = 0;  // the face of runs that name none
  std::uint64_t tables_ = 0;
  Whole whole_;
};

}  // namespace velmora::richedit
