#include "core/testfiles/container.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <system_error>
#include <thread>

#include "platform/bz/bz.h"
#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"

namespace velmora::testfiles {

namespace {

constexpr std::string_view kCommentName = "CMNT";
constexpr std::size_t kLengthField = 8;
constexpr std::size_t kMaxDirectory = 99'999'999;  // what 8 digits can give
constexpr std::size_t kMemoryNameWidth = 19;
constexpr std::uint64_t kSmallFile = std::uint64_t{1} << 20;
// Extraction of this many bytes or more uses several threads.
constexpr std::uint64_t kParallelBytes = std::uint64_t{8} << 20;
constexpr std::size_t kMostWorkers = 4;

std::string diskPath(std::string_view path) { return text::toUtf8(path); }

bool readAt(int fd, std::uint64_t offset, std::size_t size, std::string& out) {
  out.resize(size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { out.clear(); return false; }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The first `size` bytes of the file at `disk` (a name as the disk spells
// it), which must be no link: an item names a file to pack as it stands.
bool readDiskFile(const std::string& disk, std::uint64_t size, std::string& out) {
  int fd = sys::disk::openPlainFile(disk);
  if (fd < 0) return false;
  bool good = readAt(fd, 0, static_cast<std::size_t>(size), out);
  ::close(fd);
  return good;
}

// Plain decimal digits, at most 18 of them (so no overflow), nothing else.
std::optional<std::uint64_t> digitsValue(std::string_view s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

std::optional<std::size_t> findItem(const std::vector<ContainerEntry>& items, std::string_view name) {
  // An exact name wins, so a media file whose name merely begins with the
  // asked name never stands in for the entry itself.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return i;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (text::prefixEquals(items[i].name, name)) return i;
  return std::nullopt;
}

sys::Status bzStatus(int rc) { return sys::Status::failure(rc, "the entry does not decompress"); }

// Reads one item's bytes, decompressed when asked.
sys::Status readItem(int fd, const ContainerEntry& item, bool decompress, std::string& data) {
  if (!readAt(fd, item.offset, static_cast<std::size_t>(item.size), data))
    return arhStatus(ArhCode::FileError);
  if (!decompress) return sys::Status::success();
  std::string plain;
  int rc = bz::decompress(data, plain, kArhOutputCap);
  if (rc != bz::kOk) { data.clear(); return bzStatus(rc); }
  data = std::move(plain);
  return sys::Status::success();
}

// One entry to be written: its name and either its bytes or its file.
struct PendingEntry {
  std::string name;
  std::string data;
  std::string file;  // path on disk; empty for in-memory data
  std::uint64_t size = 0;
};

sys::Status pendingFromItem(const std::string& item, std::string_view name, bool compress,
                            PendingEntry& e) {
  if (!item.empty() && item[0] == '~') {
    e.name = text::trimRight(item.substr(1, kMemoryNameWidth));
    if (item.size() > 1 + kMemoryNameWidth) e.data = item.substr(1 + kMemoryNameWidth);
  } else {
    std::size_t slash = item.rfind('/');
    e.name = !name.empty() ? std::string(name)
             : slash == std::string::npos ? item : item.substr(slash + 1);
    e.file = diskPath(item);
    struct stat st;
    if (::lstat(e.file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return arhStatus(ArhCode::FileError);
    e.size = static_cast<std::uint64_t>(st.st_size);
  }
  if (!isPlainEntryName(e.name)) return arhStatus(ArhCode::BadName);
  if (!e.file.empty() && compress) {
    if (!readDiskFile(e.file, e.size, e.data)) return arhStatus(ArhCode::FileError);
    e.file.clear();
  }
  if (compress) {
    std::string packed;
    int rc = bz::compress(e.data, packed);
    if (rc != bz::kOk) return sys::Status::failure(rc, "the entry does not compress");
    e.data = std::move(packed);
  }
  if (e.file.empty()) e.size = e.data.size();
  return sys::Status::success();
}

// Small pieces of a new container gathered into few writes.
struct OutputBuffer {
  static constexpr std::size_t kLimit = std::size_t{1} << 20;
  sys::AtomicWriter& out;
  std::string bytes;
  void add(std::string_view piece) {
    if (bytes.size() + piece.size() > kLimit) flush();
    if (piece.size() >= kLimit) out.write(piece);
    else bytes += piece;
  }
  void flush() {
    if (!bytes.empty()) out.write(bytes);
    bytes.clear();
  }
};

// The failure of a writer that did not commit: a file error, naming the
// entry it refused at the target's name (a link, a FIFO, ...).
sys::Status writeFailure(const sys::AtomicWriter& out) {
  sys::Status failed = arhStatus(ArhCode::FileError);
  if (const sys::Status why = out.status(); why.refusesEntry()) {
    failed.text += ": " + why.text;
    failed.entry = why.entry;
    failed.entryKind = why.entryKind;
  }
  return failed;
}

std::string joinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Writes one entry to `folder` + its name.
sys::Status extractItem(int fd, const ContainerEntry& item, bool decompress, const std::string& folder) {
  std::string name;
  sys::Status held;
  const sys::HeldFolder into = sys::HeldFolder::ofFile(diskPath(joinFolder(folder, item.name)), name, &held);
  if (!into.ok()) return arhStatus(ArhCode::FileError);
  // A link left in the folder is replaced, never written through: the link
  // itself goes first, and the writer refuses whatever takes its place.
  if (into.kindOf(name) == sys::EntryKind::Link) (void)into.remove(name);
  sys::AtomicWriter out(into, name);
  if (decompress) {
    std::string data;
    sys::Status status = readItem(fd, item, decompress, data);
    if (!status.ok()) return status;
    out.write(data);
  } else {
    out.copyFrom(fd, item.offset, item.size);
  }
  // Extracted copies can be made again from the container: no flush.
  return out.commit(false) ? sys::Status::success() : writeFailure(out);
}

}  // namespace

sys::Status arhStatus(ArhCode code) {
  switch (code) {
    case ArhCode::Ok: return sys::Status::success();
    case ArhCode::FileError: return sys::Status::failure(int(code), "the file cannot be opened, read or written");
    case ArhCode::Damaged: return sys::Status::failure(int(code), "the file is no container or a damaged one");
    case ArhCode::BadName: return sys::Status::failure(int(code), "an entry name is no plain file name");
    case ArhCode::NotFound: return sys::Status::failure(int(code), "the container holds no such entry");
  }
  return sys::Status::failure(int(code), "the container cannot be used");
}

bool isPlainEntryName(std::string_view name) {
  // "#" and "^" separate the entries of the directory.
  return sys::isPlainName(name) && name.find_first_of("#^") == std::string_view::npos;
}

sys::Status writeContainer(const std::string& target, const std::vector<std::string>& items,
                           bool compress, std::optional<std::string_view> comment,
                           const std::vector<std::string>& names) {
  std::string note = comment && !comment->empty() ? std::string(*comment) : std::string(" ");
  std::vector<PendingEntry> entries(items.size());
  std::string directory = std::string(kCommentName) + "#" + std::to_string(note.size()) + "^";
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string_view name = i < names.size() ? std::string_view(names[i]) : std::string_view();
    sys::Status status = pendingFromItem(items[i], name, compress, entries[i]);
    if (!status.ok()) return status;
    directory += entries[i].name + "#" + std::to_string(entries[i].size) + "^";
  }
  if (directory.size() > kMaxDirectory) return arhStatus(ArhCode::FileError);

  sys::AtomicWriter out(diskPath(target));
  OutputBuffer buffer{out};
  buffer.add(text::padLeft(std::to_string(directory.size()), kLengthField));
  buffer.add(directory);
  buffer.add(note);
  // A file named by several items (a picture shown by many questions) is
  // read once; small files go through the buffer, large ones are copied by
  // the kernel.
  std::map<std::string, std::string> smallFiles;
  for (const PendingEntry& e : entries) {
    if (e.file.empty()) {
      buffer.add(e.data);
    } else if (e.size <= kSmallFile) {
      auto [at, fresh] = smallFiles.try_emplace(e.file);
      if (fresh && !readDiskFile(e.file, e.size, at->second)) return arhStatus(ArhCode::FileError);
      if (at->second.size() != e.size) return arhStatus(ArhCode::FileError);
      buffer.add(at->second);
    } else {
      buffer.flush();
      const int fd = sys::disk::openPlainFile(e.file);
      if (fd < 0) return arhStatus(ArhCode::FileError);
      out.copyFrom(fd, 0, e.size);
      ::close(fd);
      out.startWriteBack();
    }
  }
  buffer.flush();
  return out.commit() ? sys::Status::success() : writeFailure(out);
}

// CREATEARHFILE: writes a container of files and in-memory items.
sys::Status CREATEARHFILE(const std::string& target, const std::vector<std::string>& items, bool compress,
                          std::optional<std::string_view> comment, const std::vector<std::string>& names) {
  return writeContainer(target, items, compress, comment, names);
}

std::optional<std::vector<ContainerEntry>> readContainerDirectory(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
  std::string field;
  if (fileSize < kLengthField || !readAt(fd, 0, kLengthField, field)) return std::nullopt;
  std::size_t digits = field.find_first_not_of(' ');
  if (digits == std::string::npos) return std::nullopt;
  std::optional<std::uint64_t> length = digitsValue(std::string_view(field).substr(digits));
  if (!length || *length == 0 || *length > fileSize - kLengthField) return std::nullopt;

  std::string directory;
  if (!readAt(fd, kLengthField, static_cast<std::size_t>(*length), directory)) return std::nullopt;
  std::vector<ContainerEntry> items;
  std::uint64_t offset = kLengthField + *length;
  for (const std::string& piece : text::tokens(directory, "^")) {
    std::size_t hash = piece.find('#');
    if (hash == std::string::npos) return std::nullopt;
    std::size_t sizeAt = piece.find_first_not_of('#', hash);
    if (sizeAt == std::string::npos) return std::nullopt;
    std::optional<std::uint64_t> size = digitsValue(std::string_view(piece).substr(sizeAt));
    if (!size || *size > fileSize - offset) return std::nullopt;
    items.push_back({piece.substr(0, hash), offset, *size});
    offset += *size;
  }
  if (items.empty() || items.front().name != kCommentName || offset != fileSize) return std::nullopt;
  return items;
}

// READDESCRARH: reads the directory of an open container.
std::optional<std::vector<ContainerEntry>> READDESCRARH(int fd) { return readContainerDirectory(fd); }

ContainerReader::ContainerReader(const std::string& path)
    : fd_(sys::disk::openRegularFile(diskPath(path))) {
  if (fd_ < 0) {
    status_ = arhStatus(ArhCode::FileError);
    return;
  }
  std::optional<std::vector<ContainerEntry>> items = readContainerDirectory(fd_);
  if (!items) {
    status_ = arhStatus(ArhCode::Damaged);
    return;
  }
  items_ = std::move(*items);
}

ContainerReader::~ContainerReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::vector<ContainerEntry> ContainerReader::entries() const {
  if (items_.empty()) return {};
  return std::vector<ContainerEntry>(items_.begin() + 1, items_.end());
}

const ContainerEntry* ContainerReader::find(std::string_view name) const {
  if (items_.empty()) return nullptr;
  std::optional<std::size_t> i = findItem(items_, name);
  return i ? &items_[*i] : nullptr;
}

sys::Status ContainerReader::readComment(std::string& out) const {
  out.clear();
  if (!ok()) return status_;
  return readItem(fd_, items_.front(), false, out);
}

sys::Status ContainerReader::read(const ContainerEntry& entry, bool decompress, std::string& out) const {
  out.clear();
  if (!ok()) return status_;
  return readItem(fd_, entry, decompress, out);
}

sys::Status ContainerReader::read(std::string_view name, bool decompress, std::string& out) const {
  out.clear();
  if (!ok()) return status_;
  const ContainerEntry* entry = find(name);
  return entry ? readItem(fd_, *entry, decompress, out) : arhStatus(ArhCode::NotFound);
}

sys::Status ContainerReader::extract(const std::vector<std::string>& names, bool decompress,
                                     const std::string& folder) const {
  if (!ok()) return status_;
  std::vector<std::size_t> chosen;
  if (names.empty()) {
    for (std::size_t i = 1; i < items_.size(); ++i) chosen.push_back(i);
  } else {
    for (const std::string& name : names) {
      std::optional<std::size_t> i = findItem(items_, name);
      if (!i) return arhStatus(ArhCode::NotFound);
      chosen.push_back(*i);
    }
  }
  // Only plain names are written, so nothing lands outside the folder; the
  // entries before the first other name are still extracted.
  std::size_t writable = 0;
  std::uint64_t bytes = 0;
  while (writable < chosen.size() && isPlainEntryName(items_[chosen[writable]].name))
    bytes += items_[chosen[writable++]].size;
  const sys::Status rest = writable < chosen.size() ? arhStatus(ArhCode::BadName) : sys::Status::success();
  std::vector<sys::Status> status(writable);
  auto extractOne = [&](std::size_t k) { status[k] = extractItem(fd_, items_[chosen[k]], decompress, folder); };
  // Decompressing, the entries are taken in order and the first that fails
  // ends the extraction: the entries before it stay, none after it is written.
  if (decompress) {
    for (std::size_t k = 0; k < writable; ++k) {
      extractOne(k);
      if (!status[k].ok()) return status[k];
    }
    return rest;
  }
  // Large entries are copied side by side: each goes to a file of its own.
  std::size_t workers = bytes < kParallelBytes ? 1 : std::min<std::size_t>(writable, kMostWorkers);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k = next++; k < writable; k = next++) extractOne(k);
  };
  std::vector<std::thread> helpers;
  try {
    for (std::size_t w = 1; w < workers; ++w) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the threads started and this one do the work.
  }
  work();
  for (std::thread& t : helpers) t.join();
  for (const sys::Status& s : status)
    if (!s.ok()) return s;
  return rest;
}

sys::Status readContainerComment(const std::string& path, std::string& out) {
  out.clear();
  const sys::Status status = ContainerReader(path).readComment(out);
  if (!status.ok()) out.clear();
  return status;
}

std::string FILEFROMARH(const std::string& path) {
  std::string comment;
  (void)readContainerComment(path, comment);  // an unreadable container has no comment
  return comment;
}

sys::Status FILEFROMARH(const std::string& path, const std::vector<std::string>& names,
                        bool decompress, const std::string& folder) {
  return ContainerReader(path).extract(names, decompress, folder);
}

sys::Status readEntryText(const std::string& path, std::string_view name, bool decompress,
                          std::string& out) {
  out.clear();
  const sys::Status status = ContainerReader(path).read(name, decompress, out);
  if (!status.ok()) out.clear();
  return status;
}

// STRFROMARH: gives one entry's bytes, or its failure code as text.
std::string STRFROMARH(const std::string& path, std::string_view name, bool decompress) {
  std::string data;
  const sys::Status status = readEntryText(path, name, decompress, data);
  if (status.ok()) return data;
  // A decompression failure gives the decompressor's code as text; a file
  // that cannot be read, a damaged container or a missing entry give "".
  const bool ownFailure = status.code <= int(ArhCode::FileError);
  return ownFailure ? std::string() : std::to_string(status.code);
}

sys::Status listEntryNames(const std::string& path, std::vector<std::string>& out) {
  out.clear();
  ContainerReader reader(path);
  for (const ContainerEntry& e : reader.entries()) out.push_back(e.name);
  return reader.status();
}

// LISTFILEARH: lists the container's entry names.
std::vector<std::string> LISTFILEARH(const std::string& path) {
  std::vector<std::string> names;
  (void)listEntryNames(path, names);  // an unreadable container lists no entries
  return names;
}

}  // namespace velmora::testfiles
