/*
 * Copies a chosen media file into the project's media folder. It opens the chosen file, opens the
 * folder, and looks at the entry of the same name there. Depending on that entry it reports a
 * link, reuses an identical file, asks before replacing a different one, or copies. Descriptors
 * are held in Fd, so each early return closes them. The result starts as Failed, and only the
 * paths that reach an answer change it.
 */
#include "core/editor/media_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/editor/media_names.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "core/testfiles/media_folder.h"

namespace velmora::editor {

using namespace velmora::text::literals;

namespace {

// A descriptor closed on every way out.
struct Fd {
  // A negative value means there is nothing to close.
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// pread may return fewer bytes than asked, so the loop continues from the new offset. EINTR is
// retried. An end of file before `size` bytes, or an error, gives false.
bool readFully(int fd, char* at, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, at, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Whether two open regular files hold the same bytes.
bool sameBytes(int a, int b) {
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
  // Files of different size are never read. Equal ones are compared in 64 KiB pieces; for example,
  // 100000 bytes are read as 65536 then 34464.
  std::vector<char> ba(1 << 16), bb(1 << 16);
  for (off_t at = 0; at < sa.st_size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<off_t>(sa.st_size - at, static_cast<off_t>(ba.size())));
    if (!readFully(a, ba.data(), n, at) || !readFully(b, bb.data(), n, at)) return false;
    if (std::char_traits<char>::compare(ba.data(), bb.data(), n) != 0) return false;
    at += static_cast<off_t>(n);
  }
  return true;
}

// The same device and inode means the same file, even when reached by another path. This is
// checked before sameBytes so such a file is not read.
bool sameFile(int a, int b) {
  struct stat sa {}, sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string replaceMediaQuestion(std::string_view name) {
  return std::string("Файл "_w) + std::string(name) +
         std::string(" с другим содержимым уже есть в папке проекта"_w) + "\r\n" + std::string("Заменить ?"_w);
}

MediaCopy copyMediaIntoProject(const std::string& chosen, const std::string& mediaFolder,
                               const std::function<bool(std::string_view question)>& confirmReplace) {
  MediaCopy r;
  // The name is set first, so even a Failed result carries it.
  r.name = fileNameOf(chosen);
  const Fd source{sys::disk::openRegularFile(sys::diskName(chosen))};
  if (source.fd < 0) return r;
  const testfiles::MediaFolder media = testfiles::openMediaFolder(mediaFolder, true);
  // A link is checked before ok(), so it is reported as Link rather than Failed.
  if (!media.link.empty()) {
    r.outcome = MediaCopyOutcome::Link;
    r.link = media.link;
    return r;
  }
  if (!media.ok()) return r;
  const std::string disk = sys::diskName(r.name);
  bool replace = false;
  switch (media.folder.entryKind(disk)) {
    case sys::PlainStep::Missing: break;
    case sys::PlainStep::Link:
      r.outcome = MediaCopyOutcome::Link;
      // The link's path is the folder's text followed by the name.
      r.link = media.folder.text() + r.name;
      return r;
    case sys::PlainStep::NotPlain: return r;
    case sys::PlainStep::Ok: {
      const Fd there{media.folder.openFile(disk)};
      if (there.fd < 0) return r;
      if (sameFile(source.fd, there.fd) || sameBytes(source.fd, there.fd)) {
        r.outcome = MediaCopyOutcome::Used;
        return r;
      }
      // A missing callback counts as "no". The file already there stays.
      if (!confirmReplace || !confirmReplace(replaceMediaQuestion(r.name))) {
        r.outcome = MediaCopyOutcome::Declined;
        return r;
      }
      replace = true;
      break;
    }
  }
  // A failed copy leaves the outcome Failed.
  if (media.folder.copyIn(source.fd, disk, replace)) r.outcome = MediaCopyOutcome::Copied;
  return r;
}

}  // namespace velmora::editor
