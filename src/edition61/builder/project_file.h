// The project file <name>.bht: the project text compressed whole as one bzip2
// stream whose first four bytes ("BZh9") are overwritten by "vr10".
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sys/status.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"

namespace velmora::testfiles {

inline constexpr std::string_view kProjectSignature = "vr10";
inline constexpr std::string_view kProjectExtension = ".bht";
// Largest project text a reader accepts, and largest project file read: the
// text becomes a test's content, so it has the cap of a test's entry.
inline constexpr std::size_t kProjectTextCap = kTestEntryCap;

enum class ProjectReadStatus {
  Ok,
  Unreadable,    // the file cannot be read
  NotAProject,   // it does not begin with "vr10"
  Damaged,       // the stream does not decompress, or gives more than the cap
};

struct ProjectRead {
  ProjectReadStatus status = ProjectReadStatus::Unreadable;
  std::string text;  // the project text when Ok
  text::Date date;   // date of the file's last change
  bool ok() const { return status == ProjectReadStatus::Ok; }
};

// The project file's bytes for a text; empty when compression fails.
std::string encodeProject(std::string_view projectText);
// Whether a reader looks at the signature. The builder does not: it puts
// "BZh9" in place of the first four bytes whatever they are.
enum class Signature { Checked, Ignored };

// The project text from a project file's bytes.
ProjectRead decodeProject(std::string_view bytes, std::size_t cap = kProjectTextCap,
                          Signature signature = Signature::Checked);

// Writes path + ".bht" through a temporary file in the same folder, so a
// failed write leaves the former project file whole. A failure carries the
// bzip2 code of a failed compression or the failed write's cause and errno.
sys::Status writeProjectFile(const std::filesystem::path& pathWithoutExtension, std::string_view projectText);
// CREATEBHT: writes the project file.
bool CREATEBHT(const std::filesystem::path& pathWithoutExtension, std::string_view projectText);

// Reads only a regular file of at most kProjectTextCap bytes.
ProjectRead readProjectFile(const std::filesystem::path& file, std::size_t cap = kProjectTextCap,
                            Signature signature = Signature::Checked);

}  // namespace velmora::testfiles
