// A whole file written beside its target under a temporary name and renamed
// over the target when complete, so a failed write leaves the old file whole
// and readers at other stations never see a half-written file.
#pragma once
#include <string>
#include <string_view>

namespace velmora::testfiles {

class AtomicFile {
 public:
  // `target` is a path on disk (UTF-8). The temporary file is created at once
  // in the target's folder; its name ends ".~" plus six random characters.
  explicit AtomicFile(std::string target);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  bool write(std::string_view bytes);
  // Copies exactly `size` bytes of the file at `source` (UTF-8 path), or of
  // an open file from `offset` on; a file that is shorter fails the write.
  bool copyFrom(const std::string& source, unsigned long long size);
  bool copyFrom(int sourceFd, unsigned long long offset, unsigned long long size);
  // Renames over the target, after flushing the data to disk when `flush`
  // (a file others rely on); false leaves the target as it was.
  bool commit(bool flush = true);

 private:
  std::string target_, temp_;
  int fd_ = -1;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace velmora::testfiles
