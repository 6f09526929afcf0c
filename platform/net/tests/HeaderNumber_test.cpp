/*
 * Checks that ReadHeaderNumber takes the decimal digits at the start of a value, after blanks and
 * an optional '+'. With no leading digits it succeeds with 0, and a value above the given limit is
 * refused.
 */
#include "platform/net/HeaderNumber.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(HeaderNumberTest, LeadingDecimalDigitsAndZeroWithoutThem) {
  struct Case {
    const char* text;
    uint64_t value;
  };
  const Case cases[] = {
      {"1234", 1234}, {"  42", 42},  {"+7", 7}, {"12abc", 12}, {"4 4", 4},
      {"abc", 0},     {"", 0},       {"-3", 0}, {"0x10", 0},   {"4294967295", 4294967295u},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that every successful case overwrites the value, even when the result
    // is 0.
    uint64_t value = 99;
    EXPECT_TRUE(ReadHeaderNumber(c.text, 0xFFFFFFFFull, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // Beyond the limit the value is refused and left alone.
  uint64_t value = 99;
  // 4294967296 is one more than the limit, so the call fails.
  EXPECT_FALSE(ReadHeaderNumber("4294967296", 0xFFFFFFFFull, &value));
  EXPECT_FALSE(ReadHeaderNumber("99999999999999999999999", UINT64_MAX, &value));
  EXPECT_EQ(value, 99u);
  EXPECT_TRUE(ReadHeaderNumber("18446744073709551615", UINT64_MAX, &value));
  EXPECT_EQ(value, UINT64_MAX);
}

}  // namespace
}  // namespace platform::net
