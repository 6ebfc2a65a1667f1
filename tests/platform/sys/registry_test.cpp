/*
 * Checks the registry kept in a file under XDG_CONFIG_HOME and the login and host names.
 */
#include <gtest/gtest.h>

#include "platform/sys/identity.h"
#include "platform/sys/registry.h"
#include "temp_folder.h"

using namespace velmora::sys;

TEST(Registry, ValuesPersistPerKeyAndName) {
  velmora::testutil::TempFolder d;
  setenv("XDG_CONFIG_HOME", d.path().c_str(), 1);
  const std::string key = "Software\\Microsoft\\Internet Explorer\\Main";
  // The file lies at Velmora/registry under that folder.
  EXPECT_EQ(registryFile(), d / "Velmora/registry");
  EXPECT_FALSE(registryKeyExists(key));
  EXPECT_FALSE(registryRead(key, "Play_Animations"));
  ASSERT_TRUE(registryWrite(key, "Display Inline Images", "no"));
  ASSERT_TRUE(registryWrite(key, "Play_Animations", "yes"));
  // Overwrites the value written two lines above, so reading it gives "yes".
  ASSERT_TRUE(registryWrite(key, "display inline images", "yes"));  // names ignore case
  // The same name under another key stays separate.
  ASSERT_TRUE(registryWrite("Other", "Play_Animations", "x"));
  EXPECT_TRUE(registryKeyExists(key));
  EXPECT_EQ(registryRead(key, "Display Inline Images"), "yes");
  EXPECT_EQ(registryRead(key, "Play_Animations"), "yes");
  EXPECT_EQ(registryRead("Other", "Play_Animations"), "x");
  // Names with tabs and values with line breaks return Refused.
  EXPECT_TRUE(registryWrite(key, "a\tb", "x").is(SysCode::Refused));
  EXPECT_TRUE(registryWrite(key, "a", "line\nbreak").is(SysCode::Refused));
  unsetenv("XDG_CONFIG_HOME");
}

TEST(Identity, LoginAndHostNames) {
  EXPECT_FALSE(userName().empty());
  EXPECT_FALSE(computerName().empty());
}
