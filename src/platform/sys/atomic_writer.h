// A whole file written beside its target under a temporary name and renamed
// over the target when complete: a failed write leaves the old file whole,
// and readers at other stations see the old file or the new one, never a
// part. Every whole-file writer of the program goes through this one class.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/held_folder.h"
#include "platform/sys/status.h"

namespace velmora::sys {

// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with an error
// instead of ending the process by SIGXFSZ, so the failure is reported and
// the temporary file removed. Called at program start and by every writer.
void ignoreFileSizeSignal();

// A writer's temporary file is named "." + the target's name + ".~vltmp~"
// + the writing machine + "~" + its process number + "~" + six random
// letters or digits. Its name ends in neither the target's extension nor
// any other, so it matches no "*.ext" list of other stations. Where the
// whole would pass 255 bytes, it carries only the beginning of the target's
// name (cut between two UTF-8 characters), so every name a folder takes can
// be saved; the writer and the rename know the target by its full name.
//
// The machine as such names carry it: 16 hex digits, a digest of the host
// name, the boot (the kernel's boot id) and the process's pid namespace.
// Stations cloned from one image share their host name, and every machine's
// first pid namespace has the same number, so a process number means
// something only within the boot and the namespace that made it.
std::string machineName(std::string_view host, std::string_view boot, unsigned long long pidSpace);
const std::string& thisMachine();

// The writer a temporary name tells: its machine and process number.
struct TemporaryOwner {
  std::string machine;
  long pid = 0;
};
// The writer of `name` when it is exactly a temporary name of this writer;
// nothing for any other name (a user's ".thesis.odt.~backup"). Names of
// the older form, whose machine was the host name without the boot, are
// not taken for ours: no sweep can prove their writer gone.
std::optional<TemporaryOwner> temporaryOwner(std::string_view name);
bool isTemporaryName(std::string_view name);

// Temporary files of a writer that ended before its commit (a station
// killed mid-write) would stay for ever. Only such a file provably dead is
// removed: a regular file whose name is exactly a temporary name written
// on `machine` (this machine in this boot; another is passed only to model
// one) by a process that no longer runs here. Another machine's file, and
// one of this host made in another boot, is never touched, whatever its
// age: its process number says nothing here, and a clock running ahead
// makes no live file old. A folder is swept after a write to it, at most
// once an hour per folder and process, and only where the boot is known.
// Removes such leftovers from `folder` (as the disk spells it) now; the
// number removed.
int removeLeftoverTemporaryFiles(const std::string& folder, const std::string& machine = thisMachine());

class AtomicWriter {
 public:
  // `target` is the name as the disk spells it (UTF-8; sys::diskName turns a
  // program text into one). Its folder is held as HeldFolder::ofFile holds
  // it (below a guarded folder no link is followed), and everything after
  // is done from that folder's descriptor. The temporary file is made at
  // once in it under a temporary name (above) that tells `machine` and this
  // process, with O_EXCL. A target that is a link, a FIFO, a device, a
  // socket or a folder is refused (Status::refusal) and left as it is. A
  // replaced file keeps its permission bits (never a set-user-ID or
  // set-group-ID bit); a new one gets the program's new-file mode, and in a
  // folder the stations share its group the owner's rights
  // (shared_folder.h). The mode is given on the temporary file's
  // descriptor, before the file takes the target's name.
  explicit AtomicWriter(std::string target, const std::string& machine = thisMachine());
  // The same for the file `name` (a disk name) of a folder held open.
  AtomicWriter(const HeldFolder& folder, const std::string& name, const std::string& machine = thisMachine());
  ~AtomicWriter();  // removes the temporary file unless committed
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Gives the new file `mode` instead (no set-user-ID or set-group-ID bit).
  bool setMode(mode_t mode);
  // The mode the new file gets.
  mode_t mode() const { return mode_; }
  // Whether a regular file had the target's name when the writer started
  // (the new file then keeps its mode).
  bool replacing() const { return replacing_; }

  bool ok() const { return fd_ >= 0 && !failed_; }
  // Success while nothing failed (or once committed), else the failure
  // with the errno of the first call that failed, or the refusal of the
  // target.
  Status status() const;
  bool write(std::string_view bytes);
  // Writes at an offset of the new file (a header filled in afterwards).
  bool writeAt(std::uint64_t offset, std::string_view bytes);
  // Copies exactly `size` bytes of the file at `source` (disk name), or of
  // an open file from `offset` on; a file that is shorter fails the write.
  // The kernel copies between the files where it can.
  bool copyFrom(const std::string& source, std::uint64_t size);
  bool copyFrom(int sourceFd, std::uint64_t offset, std::uint64_t size);

  // Starts writing what the file holds so far to the disk without waiting,
  // so that a flushing commit after more writes has less left to wait for.
  void startWriteBack();

  // The new file's descriptor until the commit (to lock a duplicate of it
  // before the file takes the target's name), else -1.
  int fd() const { return fd_; }

  // Closes the new file and renames it over the target, after flushing the
  // data and the folder entry to the disk when `flush` (a file others rely
  // on); false leaves the target as it was. A target that has become a
  // link, a FIFO, a device, a socket or a folder meanwhile is refused. Without `replace` the new file
  // takes the name only while no file has it (errno EEXIST otherwise): of
  // stations making one missing file at once, exactly one succeeds and the
  // others keep the winner's file.
  bool commit(bool flush = true, bool replace = true);

 private:
  void start(const HeldFolder& folder, const std::string& name, const std::string& machine);
  void fail(int error);
  // The target's refusal when it is there and no regular file, else success.
  Status checkTarget() const;

  Descriptor folder_;        // the target's folder
  std::string folderPath_;   // its path as the disk spells it, ending with "/"
  std::string name_, temp_;  // the target's and the temporary file's names in it
  int fd_ = -1;
  mode_t mode_ = 0;
  bool replacing_ = false;
  bool failed_ = false;
  int error_ = 0;  // errno of the first call that failed
  Status refused_;  // the target's refusal, or a folder that cannot be held
  bool committed_ = false;
};

}  // namespace velmora::sys
