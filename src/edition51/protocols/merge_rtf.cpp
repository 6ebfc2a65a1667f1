#include "edition51/protocols/merge_rtf.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <system_error>
#include <filesystem>

#include "platform/rtf/code_pages.h"
#include "platform/rtf/lexer.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"

namespace velmora::edition51 {

namespace {

using NumberMap = std::map<int, int>;

// Control words whose number is a colour table index.
bool isColorWord(std::string_view w) {
  static constexpr std::string_view kWords[] = {"cf",      "cb",      "highlight", "chcbpat", "chcfpat",
                                               "clcbpat", "clcfpat", "brdrcf",    "cbpat",   "cfpat",
                                               "trcbpat", "trcfpat", "ulc",       "shdcf",   "shdcb"};
  return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

int mapped(const NumberMap& map, int n) {
  const auto it = map.find(n);
  return it == map.end() ? n : it->second;
}

// RTF as read with its font numbers (\f) and colour indices renumbered.
std::string renumbered(std::string_view rtf, const NumberMap& fonts, const NumberMap& colors) {
  std::string out;
  out.reserve(rtf.size());
  rtf::Lexer lex(rtf);
  std::size_t copied = 0;
  for (;;) {
    const rtf::Token t = lex.next();
    if (t.type == rtf::Token::Type::End) break;
    if (t.type == rtf::Token::Type::Word && t.isWord("bin") && t.hasParam) lex.skipBytes(t.param);
    if (t.type != rtf::Token::Type::Word || !t.hasParam) continue;
    const bool font = t.word == "f";
    if (!font && !isColorWord(t.word)) continue;
    const int to = mapped(font ? fonts : colors, t.param);
    if (to == t.param) continue;
    // The number's digits end where the word's delimiter (if any) begins.
    std::size_t digits = t.begin + 1 + t.word.size();
    if (digits < rtf.size() && rtf[digits] == '-') ++digits;
    while (digits < rtf.size() && rtf[digits] >= '0' && rtf[digits] <= '9') ++digits;
    out.append(rtf.substr(copied, t.begin - copied));
    out += "\\" + std::string(t.word) + std::to_string(to);
    copied = digits;
  }
  out.append(rtf.substr(copied));
  return out;
}

bool symbolFont(const rtf::Document& doc, const rtf::Font& f) {
  return rtf::fontCoding(&f, doc.codePage) == rtf::FontCoding::Symbol;
}

// The fonts and colours of the host are found by what makes them the same
// (a font's name and kind, a colour's value) through maps, so a table of
// tens of thousands of entries merges in time that grows with its length.
NumberMap mergeFonts(rtf::Document& host, const rtf::Document& added) {
  std::map<std::pair<std::string, bool>, int> byName;  // the first font of a name and kind
  std::set<int> numbers;
  long long next = 0;  // past the highest number of the host (a file may use the largest int)
  const auto take = [&](const rtf::Font& h) {
    byName.try_emplace({h.name, symbolFont(host, h)}, h.number);
    numbers.insert(h.number);
    next = std::max(next, static_cast<long long>(h.number) + 1);
  };
  // A number no font of the host uses: past the highest, or the lowest free
  // one when the highest is the largest int.
  int lowestFree = 0;  // only grows: numbers are never given back
  const auto freeNumber = [&] {
    if (next <= std::numeric_limits<int>::max()) return static_cast<int>(next);
    while (numbers.count(lowestFree)) ++lowestFree;
    return lowestFree;
  };
  for (const rtf::Font& h : host.fonts) take(h);
  NumberMap map;
  for (const rtf::Font& f : added.fonts) {
    if (const auto same = byName.find({f.name, symbolFont(added, f)}); same != byName.end()) {
      map[f.number] = same->second;
      continue;
    }
    rtf::Font copy = f;
    if (numbers.count(f.number)) copy.number = freeNumber();
    map[f.number] = copy.number;
    take(copy);
    host.fonts.push_back(std::move(copy));
  }
  return map;
}

NumberMap mergeColors(rtf::Document& host, const rtf::Document& added) {
  // A colour by all it holds: the automatic one apart from every value.
  const auto key = [](const rtf::Color& c) {
    return (c.automatic ? 1u << 24 : 0u) + c.red + 256u * c.green + 65536u * c.blue;
  };
  std::unordered_map<std::uint32_t, int> at;  // the first entry of a value
  for (std::size_t i = 0; i < host.colors.size(); ++i) at.try_emplace(key(host.colors[i]), static_cast<int>(i));
  NumberMap map;
  for (std::size_t i = 0; i < added.colors.size(); ++i) {
    const auto [it, isNew] = at.try_emplace(key(added.colors[i]), static_cast<int>(host.colors.size()));
    map[static_cast<int>(i)] = it->second;
    if (isNew) host.colors.push_back(added.colors[i]);
  }
  return map;
}

}  // namespace

void appendDocument(rtf::Document& host, const rtf::Document& added) {
  const NumberMap fonts = mergeFonts(host, added);
  const NumberMap colors = mergeColors(host, added);
  host.pieces.reserve(host.pieces.size() + added.pieces.size());
  for (rtf::Piece p : added.pieces) {
    p.chars.font = mapped(fonts, p.chars.font);
    p.chars.color = mapped(colors, p.chars.color);
    p.chars.extra = renumbered(p.chars.extra, fonts, colors);
    p.para.extra = renumbered(p.para.extra, fonts, colors);
    if (p.kind == rtf::Piece::Kind::Raw) p.text = renumbered(p.text, fonts, colors);
    host.pieces.push_back(std::move(p));
  }
  host.lastPara = added.lastPara;
  host.lastPara.extra = renumbered(added.lastPara.extra, fonts, colors);
}

std::string newMergeDocument(std::string_view titleRtf) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
         "{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}\\viewkind4\\uc1\\pard\\f1\\fs18 " +
         std::string(titleRtf) + " \\par\\par}";
}

sys::Status appendToRtfFile(const std::string& file, std::string_view text, std::string_view titleRtf,
                            std::size_t maxSize, const std::function<mode_t(mode_t)>& mode) {
  std::string name;
  sys::Status held;
  const sys::HeldFolder folder = sys::HeldFolder::ofFile(file, name, &held);
  if (!folder.ok()) return held;
  rtf::Document host;
  if (folder.kindOf(name) != sys::EntryKind::None) {
    sys::Descriptor opened;
    const sys::Status open = folder.openForReading(name, opened);
    if (open.refusesEntry()) return open;
    std::string bytes;
    const sys::Status read = open ? sys::disk::readOpenFile(opened.get(), maxSize, bytes) : open;
    if (!read) return sys::Status::failure(MergeCode::Unreadable, "the document cannot be read", read.error);
    host = rtf::read(bytes);
  } else {
    host = rtf::read(newMergeDocument(titleRtf));
  }
  appendDocument(host, rtf::read(text));
  sys::AtomicWriter out(folder, name);
  if (out.ok() && mode) out.setMode(mode(out.mode()));
  if (out.write(rtf::write(host))) out.commit();
  sys::Status written = out.status();
  if (!written && written.error == 0) written.error = EIO;
  return written;
}

sys::Status MERGERTF(const std::string& file, std::string_view text, std::string_view titleRtf,
                     std::size_t maxSize) {
  return appendToRtfFile(file, text, titleRtf, maxSize);
}

}  // namespace velmora::edition51
