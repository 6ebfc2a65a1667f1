/*
 * Turns a field list into the bytes of a dBASE III header and reads such a header back into a
 * Layout. checkFields normalizes the fields in place (upper-case names and kinds, fixed widths for
 * D and L) and checks them before makeLayout works out offsets and lengths; encodeHeader then
 * writes that layout with the count and date. parseHeader rebuilds a Layout from bytes read from a
 * file and checks them against the file's size, and usableCount bounds the header's record count
 * by what the file really holds. Every integer is little-endian.
 */
#include "platform/dbf/format.h"

#include <set>

#include "platform/text/cp1251.h"

namespace velmora::dbf::format {

namespace {

void put16(std::string& s, std::size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t get16(std::string_view s, std::size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}

// Built from the highest byte down, so the byte at `at` ends lowest: bytes 01 02 00 00 give
// 0x0201, 513.
uint32_t get32(std::string_view s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

bool validName(std::string_view n) {
  if (n.empty() || n.size() > 10) return false;
  for (char c : n) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  // A name may not begin with a digit: "1A" fails, "_A" passes.
  return !(n[0] >= '0' && n[0] <= '9');
}

}  // namespace

std::string checkFields(std::vector<FieldDef>& fields) {
  if (fields.empty()) return "a table needs at least one field";
  if (fields.size() > 255) return "too many fields";
  std::set<std::string> names;
  // Starts at 1 for the delete flag that leads every record.
  std::size_t length = 1;
  for (auto& f : fields) {
    f.name = text::upper(f.name);
    f.kind = text::upperChar(f.kind);
    if (!validName(f.name)) return "bad field name '" + f.name + "'";
    if (!names.insert(f.name).second) return "field '" + f.name + "' given twice";
    switch (f.kind) {
      case 'C':
        if (f.width < 1 || f.width > kMaxCharWidth) return "bad width of field " + f.name;
        f.decimals = 0;
        break;
      case 'N':
        if (f.width < 1 || f.width > kMaxNumWidth) return "bad width of field " + f.name;
        // Leaves room for a digit and the point: width 5 allows at most 3 decimals ("9.999").
        if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
          return "bad decimals of field " + f.name;
        break;
      case 'D': f.width = 8; f.decimals = 0; break;
      case 'L': f.width = 1; f.decimals = 0; break;
      default: return "unknown kind of field " + f.name;
    }
    length += static_cast<std::size_t>(f.width);
  }
  // The record length is written as 16 bits, so fields and flag together must fit 0xFFFF.
  if (length > 0xFFFF) return "records too long";
  return "";
}

Layout makeLayout(const std::vector<FieldDef>& fields) {
  Layout l;
  l.fields = fields;
  // Offsets count from the first byte after the delete flag, so the first field is at 0.
  uint32_t at = 0;
  for (const auto& f : fields) {
    l.offsets.push_back(at);
    at += static_cast<uint32_t>(f.width);
  }
  l.recordLength = static_cast<uint16_t>(1 + at);
  l.headerLength = static_cast<uint16_t>(kFixedHeader + kDescriptor * fields.size() + 1);
  return l;
}

std::string encodeCountAndDate(uint32_t count, const text::Date& date) {
  std::string s(7, '\0');
  // One byte of years since 1900: 2024 is stored as 124.
  s[0] = static_cast<char>((date.year - 1900) & 0xFF);
  s[1] = static_cast<char>(date.month);
  s[2] = static_cast<char>(date.day);
  put32(s, 3, count);
  return s;
}

std::string encodeHeader(const Layout& layout, uint32_t count, const text::Date& date) {
  std::string h(layout.headerLength, '\0');
  h[0] = static_cast<char>(kVersion);
  h.replace(kCountAndDateOffset, 7, encodeCountAndDate(count, date));
  put16(h, 8, layout.headerLength);
  put16(h, 10, layout.recordLength);
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldDef& f = layout.fields[i];
    std::size_t at = kFixedHeader + i * kDescriptor;
    h.replace(at, f.name.size(), f.name);
    h[at + 11] = f.kind;
    if (f.kind == 'C') {
      // wide character fields keep the width's high byte in the decimals byte
      h[at + 16] = static_cast<char>(f.width & 0xFF);
      h[at + 17] = static_cast<char>((f.width >> 8) & 0xFF);
    } else {
      h[at + 16] = static_cast<char>(f.width);
      h[at + 17] = static_cast<char>(f.decimals);
    }
  }
  h[kFixedHeader + layout.fields.size() * kDescriptor] = static_cast<char>(kHeaderEnd);
  return h;
}

// A header shorter than 8 bytes reads as no records.
uint32_t headerCount(std::string_view head) { return head.size() >= 8 ? get32(head, 4) : 0; }

std::optional<Layout> parseHeader(std::string_view head, uint64_t fileSize, std::string& error) {
  if (head.size() < kFixedHeader + 1) {
    error = "damaged table: file too short";
    return std::nullopt;
  }
  uint8_t version = static_cast<uint8_t>(head[0]);
  // Both 0x03 and 0x83 are read, though encodeHeader writes kVersion.
  if (version != 0x03 && version != 0x83) {
    error = "damaged table: not a dBASE III file";
    return std::nullopt;
  }
  Layout l;
  l.headerLength = static_cast<uint16_t>(get16(head, 8));
  l.recordLength = static_cast<uint16_t>(get16(head, 10));
  // The header must hold at least one descriptor and the end mark, and fit both in the file and in
  // the bytes read.
  if (l.headerLength < kFixedHeader + kDescriptor + 1 || l.headerLength > fileSize ||
      l.headerLength > head.size()) {
    error = "damaged table: bad header length";
    return std::nullopt;
  }
  std::size_t at = kFixedHeader;
  // Starts at 1 for the delete flag; each field's offset is sum - 1, as makeLayout counts them.
  uint32_t sum = 1;
  std::set<std::string> names;
  while (true) {
    if (at >= l.headerLength) {
      error = "damaged table: no end of field list";
      return std::nullopt;
    }
    if (static_cast<uint8_t>(head[at]) == kHeaderEnd) break;
    // A descriptor must fit before the header's end with room left for the end byte.
    if (at + kDescriptor + 1 > l.headerLength) {
      error = "damaged table: no end of field list";
      return std::nullopt;
    }
    std::string_view d = head.substr(at, kDescriptor);
    FieldDef f;
    std::string_view rawName = d.substr(0, 11);
    // The name ends at its first NUL within the 11 name bytes.
    f.name = text::upper(rawName.substr(0, rawName.find('\0')));
    f.kind = text::upperChar(d[11]);
    int len = static_cast<uint8_t>(d[16]);
    int dec = static_cast<uint8_t>(d[17]);
    // 'F' fields are read as 'N'.
    if (f.kind == 'F') f.kind = 'N';
    if (f.kind == 'C') {
      // Reverses encodeHeader: 0xE8 with 0x03 gives 1000.
      f.width = len | (dec << 8);
      f.decimals = 0;
    } else {
      f.width = len;
      f.decimals = dec;
    }
    bool kindOk = f.kind == 'C' || f.kind == 'N' || f.kind == 'D' || f.kind == 'L';
    if (!kindOk || f.width < 1 || f.name.empty() || !names.insert(f.name).second) {
      error = "damaged table: bad field descriptor";
      return std::nullopt;
    }
    l.offsets.push_back(sum - 1);
    sum += static_cast<uint32_t>(f.width);
    l.fields.push_back(std::move(f));
    at += kDescriptor;
  }
  if (l.fields.empty()) {
    error = "damaged table: no fields";
    return std::nullopt;
  }
  // The stored record length must be the delete flag plus every field's width, or the offsets
  // would not match the records.
  if (sum != l.recordLength) {
    error = "damaged table: record length does not match the fields";
    return std::nullopt;
  }
  return l;
}

uint32_t usableCount(uint32_t count, uint64_t fileSize, const Layout& layout) {
  if (fileSize <= layout.headerLength || layout.recordLength == 0) return 0;
  // Whole records the body holds: header 97, record 11, file 131 gives 34 / 11 = 3, so a count of
  // 5 is cut to 3.
  uint64_t held = (fileSize - layout.headerLength) / layout.recordLength;
  return held < count ? static_cast<uint32_t>(held) : count;
}

}  // namespace velmora::dbf::format
