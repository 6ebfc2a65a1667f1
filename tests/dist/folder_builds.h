// The builds of both editions in a laid-out program folder, as their
// editors ask for them: a project of PROJECT built into TESTS, the build's
// log written at the folder's top.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"
#include "platform/sys/paths.h"

namespace velmora::testing {

// Edition 6.1's build of PROJECT/<name>/ of `folder`.
inline edition61::BuildResult build61In(const std::filesystem::path& folder, const std::string& name) {
  edition61::BuildRequest request;
  request.name = name;
  request.projectFolder = folder / "PROJECT" / sys::Path::fromText(name);
  request.testsFolder = folder / "TESTS";
  request.programFolder = folder;
  return edition61::buildTestFile(request, [](std::string_view) { return true; });
}

// Edition 5.1's build of PROJECT/<file> of `folder`.
inline edition51::BuildReport build51In(const std::filesystem::path& folder, const std::string& file) {
  edition51::BuildPlace place;
  place.testsFolder = sys::Path(folder / "TESTS").text() + "/";
  place.programFolder = sys::Path(folder).text() + "/";
  return edition51::buildTestFromProject(
      edition51::loadProject(sys::Path(folder / "PROJECT" / file).text(), place.texts), place);
}

}  // namespace velmora::testing
