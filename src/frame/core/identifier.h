// Identifiers of test runs and persons, shared by both editions, under the
// names the frame's code uses.
#pragma once
#include "common/identifier.h"

namespace velmora::frame {

using common::CREATEID;
using common::CREATEIDUNIQUE;
using common::IdClock;
using common::stationClock;

}  // namespace velmora::frame
