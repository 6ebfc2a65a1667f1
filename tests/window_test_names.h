// The names every window test uses: the test driver and its windows, the
// windows-1251 literals and the file system. The test framework comes
// first, before these names can make its own ambiguous.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::text::literals;
using velmora::gui::TestDriver;
using velmora::gui::Window;

// A windows-1251 literal as a string.
inline std::string S(std::string_view v) { return std::string(v); }
