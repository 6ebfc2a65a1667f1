// The example a new program folder can start with: one group with one
// person, and one test built by the test builder from an example project
// that uses every answer kind, a hint, a picture, a sound and a plan picture
// with its answer zone.
#pragma once
#include <filesystem>
#include <string>

namespace velmora::layout {

// Name of the example project and test (windows-1251).
std::string exampleName();

// Lays the example out in `folder` (a program folder with its WRK tables)
// from the project text and media in `source` (project.htm in UTF-8 and the
// media files beside it): PROJECT/<name>/ with the project file and media,
// TESTS/<name>.vrd built from it, and the example group in the roster.
// Does nothing and succeeds when the project folder, the test file or any
// group is already there, so an existing folder is never changed.
bool layOutExample(const std::filesystem::path& folder, const std::filesystem::path& source, std::string* error);

}  // namespace velmora::layout
