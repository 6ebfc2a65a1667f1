// How a run ended. Each edition stores its own code for it (edition.h).
#pragma once

namespace velmora::testing {

enum class EndKind {
  Stopped = 1,      // the person stopped it
  TimeLimit = 2,    // the time allowed ran out
  AllAnswered = 3,  // every question was answered
};

}  // namespace velmora::testing
