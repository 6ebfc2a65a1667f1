// The container writer's name for the one atomic whole-file writer of the
// program (platform/sys/atomic_writer.h): a temporary file beside the target
// renamed over it when complete.
#pragma once
#include <string>

#include "platform/sys/atomic_writer.h"

namespace velmora::testfiles {

class AtomicFile : public sys::AtomicWriter {
 public:
  // `target` is a path on disk (UTF-8).
  explicit AtomicFile(std::string target) : sys::AtomicWriter(std::move(target)) {}
};

}  // namespace velmora::testfiles
