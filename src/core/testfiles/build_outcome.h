// How a build of a project into its working test file ended.
#pragma once

namespace velmora::testfiles {

enum class BuildOutcome {
  Stopped,    // a problem of the project as a whole: `message` is the box text
  Cancelled,  // the author kept the existing test file
  Refused,    // problems were logged; no test file was written
  Built,      // the test file was written
};

}  // namespace velmora::testfiles
