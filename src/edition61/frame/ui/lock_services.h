// How a station with windows waits for the tables other stations lock.
#pragma once
#include "core/frame/table_lock.h"

namespace velmora::frame {

// The pauses sleep, and a table that stays locked by another station is
// reported in the stop box.
LockTableServices stopBoxLockServices();

}  // namespace velmora::frame
