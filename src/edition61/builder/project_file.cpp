/*
 * Turns project text into the .bht bytes and back. Encoding compresses the whole text into one
 * bzip2 stream and overwrites the stream head with the project signature; decoding puts the head
 * back before decompressing under a cap. writeProjectFile and readProjectFile wrap these with
 * whole-file writes and reads, and the read also takes the file's date.
 */
#include "edition61/builder/project_file.h"

#include "platform/bz/bz.h"
#include "platform/sys/files.h"

namespace velmora::testfiles {

namespace {
constexpr std::string_view kStreamHead = "BZh9";
}

namespace {
// The project file's bytes in `out`; the bzip2 code of a failed compression.
int encodeProjectInto(std::string_view projectText, std::string& out) {
  out.clear();
  const int rc = bz::compress(projectText, out);
  // A compression that succeeds but gives fewer bytes than the stream head cannot carry the
  // signature, so it is reported as a data error and writeProjectFile still fails.
  if (rc != bz::kOk || out.size() < kStreamHead.size()) {
    out.clear();
    return rc != bz::kOk ? rc : bz::kDataError;
  }
  // "vr10" and "BZh9" are both four bytes, so the head is swapped in place and the size stays the
  // same.
  out.replace(0, kProjectSignature.size(), kProjectSignature);
  return bz::kOk;
}
}  // namespace

std::string encodeProject(std::string_view projectText) {
  std::string out;
  encodeProjectInto(projectText, out);
  return out;
}

ProjectRead decodeProject(std::string_view bytes, std::size_t cap, Signature signature) {
  ProjectRead r;
  // With Signature::Ignored any four leading bytes are taken and replaced by the head, so only
  // decompression decides whether the bytes are a project.
  if (signature == Signature::Checked && bytes.substr(0, kProjectSignature.size()) != kProjectSignature) {
    r.status = ProjectReadStatus::NotAProject;
    return r;
  }
  if (bytes.size() < kStreamHead.size()) {
    r.status = ProjectReadStatus::Damaged;
    return r;
  }
  std::string stream(bytes);
  stream.replace(0, kStreamHead.size(), kStreamHead);
  if (bz::decompress(stream, r.text, cap) != bz::kOk) {
    r.text.clear();
    r.status = ProjectReadStatus::Damaged;
    return r;
  }
  r.status = ProjectReadStatus::Ok;
  return r;
}

sys::Status writeProjectFile(const std::filesystem::path& pathWithoutExtension, std::string_view projectText) {
  std::string bytes;
  if (const int rc = encodeProjectInto(projectText, bytes); rc != bz::kOk)
    return sys::Status::failure(rc, "the project text does not compress");
  std::filesystem::path target = pathWithoutExtension;
  target += std::string(kProjectExtension);
  return sys::disk::writeWholeFile(target, bytes);
}

// CREATEBHT: writes the project file.
bool CREATEBHT(const std::filesystem::path& pathWithoutExtension, std::string_view projectText) {
  return writeProjectFile(pathWithoutExtension, projectText).ok();
}

ProjectRead readProjectFile(const std::filesystem::path& file, std::size_t cap, Signature signature) {
  std::string bytes;
  // The file is read up to kProjectTextCap whatever `cap` is passed; `cap` limits only the
  // decompressed text. A file that cannot be read gives the default result, with status Unreadable
  // and no date taken.
  if (!sys::disk::readWholeFile(file, kProjectTextCap, bytes)) return {};
  ProjectRead r = decodeProject(bytes, cap, signature);
  r.date = sys::disk::fileDate(file);
  return r;
}

}  // namespace velmora::testfiles
