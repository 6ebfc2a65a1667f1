// The RTF each paragraph of a document gave when it was last written, kept
// on the paragraph so that the next save writes afresh only the paragraphs
// changed since. Any change the document reports over a paragraph (text,
// character or paragraph format, undo and redo alike) drops what it keeps;
// a change to the font and colour tables drops all.
#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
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

 private:
  QPointer<QTextDocument> doc_;
  QMetaObject::Connection changes_;
  std::vector<rtf::Font> fonts_;
  std::vector<rtf::Color> colors_;
  int codePage_ = 0;
  int defaultFont_ = 0;  // the face of runs that name none
  std::uint64_t tables_ = 0;
};

}  // namespace velmora::richedit
