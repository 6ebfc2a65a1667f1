// The dBASE III file layout, written once and used by the reader and the
// writer: the 32-byte file header, the 32-byte field descriptors ended by
// 0x0D, records led by a delete flag, and 0x1A after the last record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace velmora::dbf::format {

inline constexpr uint8_t kVersion = 0x03;
inline constexpr uint8_t kHeaderEnd = 0x0D;
inline constexpr uint8_t kFileEnd = 0x1A;
inline constexpr char kLive = ' ';
inline constexpr char kDeleted = '*';
inline constexpr std::size_t kFixedHeader = 32;
inline constexpr std::size_t kDescriptor = 32;
inline constexpr int kMaxCharWidth = 1000;
inline constexpr int kMaxNumWidth = 20;

// What the file header says, plus each field's offset inside a record.
struct Layout {
  std::vector<FieldDef> fields;
  std::vector<uint32_t> offsets;  // byte offset of each field in a record (after the flag)
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
};

// Checks the definitions a table is created with; "" when they are sound,
// else what is wrong. Names come back upper-cased.
std::string checkFields(std::vector<FieldDef>& fields);

// The layout of a new table with these (checked) fields.
Layout makeLayout(const std::vector<FieldDef>& fields);

// The header bytes (file header, descriptors, 0x0D) of a table holding
// `count` records, dated `date`.
std::string encodeHeader(const Layout& layout, uint32_t count, const text::Date& date);

// The ten bytes that change with every append: date and record count.
std::string encodeCountAndDate(uint32_t count, const text::Date& date);
inline constexpr std::size_t kCountAndDateOffset = 1;

// Reads the layout from a file's first bytes. `head` holds at least the
// first min(fileSize, 32 + 32*256 + 1) bytes. nullopt with `error` set when
// the header is damaged or the file is too short for it.
std::optional<Layout> parseHeader(std::string_view head, uint64_t fileSize, std::string& error);

// The header's record count, read from bytes 4..7.
uint32_t headerCount(std::string_view head);

// Records a reader may trust: the header's count, but never more than the
// file holds (a writer stopped in the middle of an append leaves a count
// ahead of the data or data ahead of the count).
uint32_t usableCount(uint32_t headerCount, uint64_t fileSize, const Layout& layout);

// Largest header a file can have: 255 descriptors.
inline constexpr std::size_t kMaxHeader = kFixedHeader + 255 * kDescriptor + 1;

}  // namespace velmora::dbf::format
