// What a key takes from the text, worked out before the key reaches the
// toolkit's text control, is what the control then takes: with the key
// bindings of this test's desktop (box_on_desktop_test checks an X
// desktop's).
#include <gtest/gtest.h>

#include "platform/richedit/app.h"
#include "platform/richedit/toolkit_keys.h"

namespace {

TEST(KeyRemoval, IsWhatTheToolkitTakes) {
  ensureApp();
  toolkit_keys::checkKeysTakeWhatTheToolkitTakes();
}

}  // namespace
