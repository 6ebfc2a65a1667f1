/*
 * Runs the tests on the program's own desktop, or offscreen when no X server starts.
 */
#include "desktop_engine_main.h"

#include "engine_main.h"

namespace velmora::testing {
DesktopSession* desktop = nullptr;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing tests needs no desktop, so no X server is started for it.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  velmora::testing::DesktopSession session;
  velmora::testing::desktop = &session;
  if (session.serverUp()) session.useForToolkit();
  else setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return velmora::testing::runTestsWithPageEngine(argc, argv);
}
