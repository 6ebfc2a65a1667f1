#include "platform/richedit/saved_paragraphs.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <atomic>

namespace velmora::richedit {

namespace {

// Numbers for tables are unique in the process, so what an earlier cache
// left on a document is never taken for what this one kept.
std::uint64_t nextTables() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

struct Kept : QTextBlockUserData {
  SavedParagraphs::Entry entry;
  std::uint64_t tables = 0;
  int revision = 0;  // what the block showed when kept, checked besides the changes seen
  int length = 0;
};

}  // namespace

SavedParagraphs::SavedParagraphs(QTextDocument& doc) : doc_(&doc) {
  doc.documentLayout();
  changes_ =
      QObject::connect(&doc, &QTextDocument::contentsChange, [this, d = &doc](int position, int removed, int added) {
        // The characters after the change keep their distance to the end, those
        // before it their distance to the start. The character after the added
        // ones counts as changed: it starts the paragraph a split or join left.
        // So does the paragraph before the change: whether a table row ends
        // with it depends on the paragraph after it.
        const QTextBlock before = d->findBlock(position).previous();
        whole_.cleanHead = std::min(whole_.cleanHead, before.isValid() ? before.position() : position);
        whole_.cleanTail = std::min(whole_.cleanTail, std::max(0, d->characterCount() - position - added - 1));
        whole_.grown += added - removed;
        // The changed blocks, and the one a split or join left at the end.
        const QTextBlock last = d->findBlock(position + added);
        for (QTextBlock b = d->findBlock(position); b.isValid(); b = b.next()) {
          if (b.userData()) b.setUserData(nullptr);
          if (b == last) break;
        }
      });
}

SavedParagraphs::~SavedParagraphs() { QObject::disconnect(changes_); }

std::uint64_t SavedParagraphs::tables(const rtf::Document& head) {
  if (tables_ == 0 || head.fonts != fonts_ || head.colors != colors_ || head.codePage != codePage_ ||
      head.defaultFont != defaultFont_) {
    fonts_ = head.fonts;
    colors_ = head.colors;
    codePage_ = head.codePage;
    defaultFont_ = head.defaultFont;
    tables_ = nextTables();
  }
  return tables_;
}

const SavedParagraphs::Entry* SavedParagraphs::find(const QTextBlock& block, std::uint64_t tables,
                                                    const rtf::PieceWriter::State& now) const {
  const auto* k = dynamic_cast<const Kept*>(block.userData());
  if (!k || k->tables != tables || k->revision != block.revision() || k->length != block.length() ||
      !(k->entry.before == now))
    return nullptr;
  return &k->entry;
}

void SavedParagraphs::keep(QTextBlock block, std::uint64_t tables, Entry e) {
  auto* k = new Kept;
  k->entry = std::move(e);
  k->tables = tables;
  k->revision = block.revision();
  k->length = block.length();
  block.setUserData(k);
}

namespace {

// A mark counted from the other end of a document of `characters`
// characters and `bytes` bytes: the conversion is its own inverse.
SavedParagraphs::Mark turned(SavedParagraphs::Mark m, int characters, std::size_t bytes) {
  m.position = characters - m.position;
  m.offset = bytes - m.offset;
  return m;
}

}  // namespace

SavedParagraphs::Mark SavedParagraphs::Whole::fromStart(std::size_t i) const {
  return i < gap ? marks[i] : turned(marks[i], characters, bytes.size());
}

SavedParagraphs::Mark SavedParagraphs::Whole::fromEnd(std::size_t i) const {
  return i < gap ? turned(marks[i], characters, bytes.size()) : marks[i];
}

void SavedParagraphs::Whole::moveGap(std::size_t at) {
  for (; gap < at; ++gap) marks[gap] = turned(std::move(marks[gap]), characters, bytes.size());
  for (; gap > at; --gap) marks[gap - 1] = turned(std::move(marks[gap - 1]), characters, bytes.size());
}

}  // namespace velmora::richedit
