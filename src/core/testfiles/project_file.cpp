/*
 * Stores a project text as a bzip2 stream whose leading bytes are overwritten by the project
 * signature, and reads it back by restoring the bzip2 stream head before decompressing.
 * writeProjectFile and readProjectFile add whole-file disk access around that pair; the reader
 * also records the file's date.
 */
#include "core/testfiles/project_file.h"

#include "platform/bz/bz.h"
#include "platform/sys/files.h"

namespace velmora::testfiles {

namespace {
constexpr std::string_view kStreamHead = "BZh9";
}

std::string encodeProject(std::string_view projectText) {
  std::string out;
  // An empty result stands for failure, so writeProjectFile writes nothing then.
  if (bz::compress(projectText, out) != bz::kOk || out.size() < kStreamHead.size()) return {};
  out.replace(0, kProjectSignature.size(), kProjectSignature);
  return out;
}

ProjectRead decodeProject(std::string_view bytes, std::size_t cap, Signature signature) {
  ProjectRead r;
  if (signature == Signature::Checked && bytes.substr(0, kProjectSignature.size()) != kProjectSignature) {
    r.status = ProjectReadStatus::NotAProject;
    return r;
  }
  if (bytes.size() < kStreamHead.size()) {
    r.status = ProjectReadStatus::Damaged;
    return r;
  }
  std::string stream(bytes);
  // Encoding overwrote the stream head with the signature; writing "BZh9" back is what lets bzip2
  // accept the stream again.
  stream.replace(0, kStreamHead.size(), kStreamHead);
  if (bz::decompress(stream, r.text, cap) != bz::kOk) {
    // The partial text is dropped so a damaged project never yields half a text.
    r.text.clear();
    r.status = ProjectReadStatus::Damaged;
    return r;
  }
  r.status = ProjectReadStatus::Ok;
  return r;
}

bool writeProjectFile(const std::filesystem::path& pathWithoutExtension, std::string_view projectText) {
  std::string bytes = encodeProject(projectText);
  if (bytes.empty()) return false;
  std::filesystem::path target = pathWithoutExtension;
  target += std::string(kProjectExtension);
  return sys::disk::writeWholeFile(target, bytes).ok();
}

// CREATEBHT: writes the project file.
bool CREATEBHT(const std::filesystem::path& pathWithoutExtension, std::string_view projectText) {
  return writeProjectFile(pathWithoutExtension, projectText);
}

ProjectRead readProjectFile(const std::filesystem::path& file, std::size_t cap, Signature signature) {
  auto bytes = sys::disk::readWholeFile(file, kProjectTextCap);
  if (!bytes) return {};
  ProjectRead r = decodeProject(*bytes, cap, signature);
  // The date is taken even when decoding reports the file damaged.
  r.date = sys::disk::fileDate(file);
  return r;
}

}  // namespace velmora::testfiles
