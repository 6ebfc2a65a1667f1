#include "platform/sys/modules.h"

#include <gtest/gtest.h>

#include <string>

using velmora::sys::loadModuleEntry;

namespace {

// A module is found beside the program first, then along the library path;
// what cannot be found or has no such entry is told with the names involved.
TEST(Modules, FindsTheEntryOrTellsWhyNot) {
  struct Case {
    const char* file;
    const char* symbol;
    bool found;
    const char* errorHas;  // when not found
  };
  const Case cases[] = {
      {"velmora_probe_module.so", "velmoraProbe", true, ""},  // beside the test program
      {"libm.so.6", "cos", true, ""},                           // on the library path
      {"velmora_probe_module.so", "noSuchEntry", false, "has no entry noSuchEntry"},
      {"velmora_absent_module.so", "velmoraProbe", false,
       "cannot load the module velmora_absent_module.so (not beside the program nor on its library path)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.symbol);
    const velmora::sys::ModuleEntry e = loadModuleEntry(c.file, c.symbol);
    EXPECT_EQ(e.address != nullptr, c.found) << e.error;
    if (c.found) {
      EXPECT_EQ(e.error, "");
    } else {
      EXPECT_NE(e.error.find(c.errorHas), std::string::npos) << e.error;
    }
  }
  const auto probe = reinterpret_cast<int (*)()>(loadModuleEntry("velmora_probe_module.so", "velmoraProbe").address);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(), 42);
}

}  // namespace
