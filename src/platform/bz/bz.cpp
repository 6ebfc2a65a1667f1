#include "platform/bz/bz.h"

#include <bzlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace velmora::bz {

namespace {

// Memory mapped straight from the system. What is kept from one stream to
// the next stays out of the allocator's heap: kept there it would hold the
// heap's top, and the program's other large blocks would get fresh pages.
void* mapMemory(std::size_t size) {
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void unmapMemory(void* memory, std::size_t size) {
  if (memory) ::munmap(memory, size);
}

// What one thread keeps between its streams. bzip2's tables take megabytes
// (3.6 MB at block size 9, twice that to compress), and memory fresh from
// the system costs a page fault on each page's first touch, which on some
// machines outweighs the work on the page itself: the tables a stream
// leaves are handed to the next stream of the same thread, and the output
// grows in a buffer kept from one call to the next.
class Workspace {
 public:
  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  ~Workspace() {
    for (const Block& b : kept_) unmapMemory(b.memory, b.size);
    unmapMemory(scratch_, room_);
  }

  // A block of `size` bytes: one kept of that very size, else a new one.
  void* take(std::size_t size) {
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (kept_[i].size != size) continue;
      void* memory = kept_[i].memory;
      kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
      keptBytes_ -= size;
      lent_.push_back({memory, size});
      return memory;
    }
    void* memory = mapMemory(size);
    if (memory) lent_.push_back({memory, size});
    return memory;
  }

  // A block of take() back: kept, the oldest kept ones freed beyond the bound.
  void give(void* memory) {
    auto at = std::find_if(lent_.begin(), lent_.end(), [&](const Block& b) { return b.memory == memory; });
    if (at == lent_.end()) return;
    const Block block = *at;
    lent_.erase(at);
    kept_.insert(kept_.begin(), block);
    keptBytes_ += block.size;
    while (keptBytes_ > kKeptBlocks && !kept_.empty()) {
      keptBytes_ -= kept_.back().size;
      unmapMemory(kept_.back().memory, kept_.back().size);
      kept_.pop_back();
    }
  }

  // The output buffer with room for at least `size` bytes, the first
  // `have` bytes kept; nullptr when no memory is to be had.
  char* scratch(std::size_t size, std::size_t have) {
    if (size <= room_) return scratch_;
    // Doubling keeps the number of moves small while a stream grows.
    const std::size_t grown = std::max(size, room_ * 2);
    if (have == 0) {
      unmapMemory(scratch_, room_);
      scratch_ = static_cast<char*>(mapMemory(grown));
      room_ = scratch_ ? grown : 0;
      return scratch_;
    }
    // the pages move with their bytes: nothing is copied
    void* more = ::mremap(scratch_, room_, grown, MREMAP_MAYMOVE);
    if (more == MAP_FAILED) return nullptr;
    scratch_ = static_cast<char*>(more);
    room_ = grown;
    return scratch_;
  }
  std::size_t room() const { return room_; }

  // After a call: a buffer grown beyond what is worth keeping is let go.
  void trimScratch() {
    if (room_ <= kKeptScratch) return;
    unmapMemory(scratch_, room_);
    scratch_ = nullptr;
    room_ = 0;
  }

 private:
  struct Block {
    void* memory;
    std::size_t size;
  };
  // Enough for the tables of one compression and one decompression.
  static constexpr std::size_t kKeptBlocks = std::size_t(12) << 20;
  static constexpr std::size_t kKeptScratch = std::size_t(16) << 20;
  std::vector<Block> lent_, kept_;
  std::size_t keptBytes_ = 0;
  char* scratch_ = nullptr;
  std::size_t room_ = 0;
};

Workspace& workspace() {
  thread_local Workspace w;
  return w;
}

void* takeBlock(void* opaque, int count, int size) {
  if (count < 0 || size < 0) return nullptr;
  return static_cast<Workspace*>(opaque)->take(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
}

void giveBlock(void* opaque, void* memory) { static_cast<Workspace*>(opaque)->give(memory); }

bz_stream streamOf(Workspace& w) {
  bz_stream s{};
  s.bzalloc = &takeBlock;
  s.bzfree = &giveBlock;
  s.opaque = &w;
  return s;
}

}  // namespace

int compress(std::string_view in, std::string& out) {
  out.clear();
  // bzip2's bound: input + 1% + 600 bytes.
  const std::size_t bound = in.size() + in.size() / 100 + 601;
  if (in.size() > UINT_MAX || bound > UINT_MAX) return BZ_PARAM_ERROR;
  Workspace& w = workspace();
  char* buffer = w.scratch(bound, 0);
  if (!buffer) return BZ_MEM_ERROR;
  bz_stream s = streamOf(w);
  int rc = BZ2_bzCompressInit(&s, 9, 0, 0);
  if (rc != BZ_OK) return rc;
  s.next_in = const_cast<char*>(in.data());
  s.avail_in = static_cast<unsigned int>(in.size());
  s.next_out = buffer;
  s.avail_out = static_cast<unsigned int>(bound);
  // The bound leaves room for any input: one call ends the stream.
  rc = BZ2_bzCompress(&s, BZ_FINISH);
  const std::size_t written = bound - s.avail_out;
  BZ2_bzCompressEnd(&s);
  if (rc == BZ_STREAM_END) out.assign(buffer, written);
  w.trimScratch();
  return rc == BZ_STREAM_END ? kOk : (rc == BZ_FINISH_OK ? BZ_OUTBUFF_FULL : rc);
}

int decompress(std::string_view in, std::string& out, std::size_t cap) {
  out.clear();
  Workspace& w = workspace();
  bz_stream s = streamOf(w);
  int rc = BZ2_bzDecompressInit(&s, 0, 0);
  if (rc != BZ_OK) return rc;
  s.next_in = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t first = in.size() * 4 + 4096;
  if (first > (std::size_t(1) << 24)) first = std::size_t(1) << 24;
  char* buf = w.scratch(std::max<std::size_t>(1, std::min(first, cap)), 0);
  std::size_t have = 0;
  int result = buf ? kOk : BZ_MEM_ERROR;
  while (buf) {
    if (s.avail_in == 0 && inLeft > 0) {
      unsigned int take = inLeft > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(inLeft);
      s.avail_in = take;
      inLeft -= take;
    }
    if (have >= cap) {  // room is used up but the stream goes on
      char probe;
      s.next_out = &probe;
      s.avail_out = 1;
      rc = BZ2_bzDecompress(&s);
      result = (rc == BZ_STREAM_END && s.avail_out == 1) ? kOk : (rc < 0 ? rc : kOutputFull);
      break;
    }
    // The buffer may be larger than the cap, kept from an earlier call.
    if (have == std::min(w.room(), cap)) {
      buf = w.scratch(std::min(cap, have * 2), have);
      if (!buf) { result = BZ_MEM_ERROR; break; }
    }
    std::size_t space = std::min(w.room(), cap) - have;
    if (space > UINT_MAX) space = UINT_MAX;
    s.next_out = buf + have;
    s.avail_out = static_cast<unsigned int>(space);
    rc = BZ2_bzDecompress(&s);
    have += space - s.avail_out;
    if (rc == BZ_STREAM_END) { result = kOk; break; }
    if (rc != BZ_OK) { result = rc; break; }
    if (s.avail_in == 0 && inLeft == 0 && s.avail_out > 0) { result = kUnexpectedEof; break; }
  }
  BZ2_bzDecompressEnd(&s);
  if (result == kOk) out.assign(buf, have);
  w.trimScratch();
  return result;
}

}  // namespace velmora::bz
