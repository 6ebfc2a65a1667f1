#include "one_name.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>

#include "platform/dbf/writers_out.h"
#include "platform/sys/atomic_writer.h"

namespace velmora::layout {

namespace {

// Long enough for any station's write of a row to end; a station that holds
// a table longer (a pack of a huge table) is waited for by laying out again.
constexpr std::chrono::seconds kStationsWait{30};

}  // namespace

sys::Status giveOneName(const sys::HeldFolder& folder, const std::string& name, bool linksNeedAccess,
                        bool* copied) {
  *copied = false;
  const std::string shown = folder.pathOf(name);
  sys::Descriptor in;
  if (sys::Status opened = folder.openForReading(name, in); !opened)
    return opened.error == ENOENT ? sys::Status::success() : opened;
  struct stat st {};
  if (sys::Status seen = sys::examine(in.get(), st); !seen) {
    seen.text = shown + ": " + seen.text;
    return seen;
  }
  if (st.st_nlink <= 1) return sys::Status::success();
  if (!linksNeedAccess)
    return sys::Status::failure(sys::SysCode::Refused,
                                shown + " is a file of several names, and this system lets any user link any file "
                                        "(fs.protected_hardlinks is not 1), so it may be another's file: left as it "
                                        "is; remove its other name (find -samefile finds it) and lay the folder out "
                                        "again",
                                EMLINK);
  const dbf::WritersHeldOut still(in.get(), kStationsWait);
  if (!still.held())
    return sys::Status::failure(sys::SysCode::Failed,
                                shown + " has a second name and a station keeps changing it: left as it is; lay the "
                                        "folder out again when the stations are idle",
                                EAGAIN);
  // Read again under the hold: a row appended before it is copied too.
  if (sys::Status seen = sys::examine(in.get(), st); !seen) {
    seen.text = shown + ": " + seen.text;
    return seen;
  }
  sys::AtomicWriter out(folder, name);
  if (out.ok()) {
    // The copy is the table as its stations know it: its owner, its group,
    // its mode (what a second name gains nobody is also lost by no one).
    if (sys::Status given = sys::setOwnerAndMode(out.fd(), st.st_uid, st.st_gid, st.st_mode & 07777); !given) {
      given.text = shown + ": " + given.text;
      return given;
    }
  }
  if (out.copyFrom(in.get(), 0, static_cast<std::uint64_t>(st.st_size))) {
    // Renamed over the name only while it is still the file copied.
    struct stat now {};
    if (::fstatat(folder.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != st.st_dev ||
        now.st_ino != st.st_ino)
      return sys::Status::failure(sys::SysCode::Failed, shown + " changed while it was copied: left as it is", EAGAIN);
    out.commit(/*flush=*/true, /*replace=*/true);
  }
  if (sys::Status written = out.status(); !written) {
    written.text = shown + ": not given a name of its own: " + written.text;
    return written;
  }
  *copied = true;
  return sys::Status::success();
}

}  // namespace velmora::layout
