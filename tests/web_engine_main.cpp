// The main of every test program that starts the page engine offscreen.
#include "engine_main.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  return velmora::testing::runTestsWithPageEngine(argc, argv);
}
