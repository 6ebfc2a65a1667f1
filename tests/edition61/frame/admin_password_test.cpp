/*
 * Checks that checkPassword admits a typed password against a stored value in one of two forms,
 * the decimal text of a CRC-32 or a "$y$" salted hash from makePasswordValue. Spaces around either
 * side are ignored. A blank stored value admits any typed text. The hash form is case-sensitive,
 * and text in neither form admits nothing.
 */
#include <gtest/gtest.h>

#include "core/common/password_check.h"

using namespace velmora::common;

TEST(AdminPassword, CheckValueForms) {
  // CRC-32 of "123456789" is 0xCBF43926.
  EXPECT_EQ(passwordCrcText("  123456789 "), "3421780262");
  const std::string hashed = *makePasswordValue("секрет");
  struct Case {
    std::string stored, typed;
    bool admitted;
  };
  // A leading zero still matches because the CRC text is compared as a number, while a value too
  // long for any CRC is refused.
  const Case cases[] = {
      {"", "anything", true},
      {"   ", "", true},
      {"3421780262", "123456789", true},
      {"3421780262", "  123456789  ", true},
      {"3421780262  ", "123456789", true},  // as read from a padded field
      {"3421780262", "12345678", false},
      {"03421780262", "123456789", true},   // same number
      {"99999999999999999999999", "x", false},
      {hashed, "секрет", true},
      {hashed, " секрет ", true},
      {hashed, "Секрет", false},
      {hashed, "", false},
      {"$y$garbage", "x", false},
      {"not-a-hash", "not-a-hash", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkPassword(c.stored, c.typed), c.admitted) << c.stored << " / " << c.typed;
}

// Two hashes of one password differ, so a salt is mixed in, yet each still checks.
TEST(AdminPassword, NewValuesAreSaltedHashes) {
  const auto a = makePasswordValue("pass word");
  const auto b = makePasswordValue("pass word");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(a->rfind("$y$", 0), 0u);
  EXPECT_FALSE(isNumericPasswordForm(*a));
  EXPECT_LE(a->size(), 128u);
  EXPECT_TRUE(checkPassword(*a, "pass word"));
  EXPECT_TRUE(checkPassword(*b, "pass word"));
  // A blank password stores as empty, which the table above shows admits anyone.
  EXPECT_EQ(*makePasswordValue("   "), "");
}
