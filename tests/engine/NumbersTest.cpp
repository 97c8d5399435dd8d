// Whole numbers from the command line: bounds, signs, junk and numbers too long for any type.
#include <gtest/gtest.h>

#include "engine/base/Numbers.h"

// Runs readWholeNumber over a table of texts and ranges, checking the result, the value written
// and the error message. Both bounds are inclusive: 10 passes for 0 to 10 and 11 does not.
TEST(ReadWholeNumber, BoundsAndMessages) {
  struct Case {
    const char* text;
    long min, max;
    bool ok;
    long value;
  } cases[] = {
      {"0", 0, 10, true, 0},
      {"10", 0, 10, true, 10},
      {"11", 0, 10, false, 0},
      {"-1", 0, 10, false, 0},
      {"-3", -5, 5, true, -3},
      {"-6", -5, 5, false, 0},
      {"", 0, 10, false, 0},
      {"-", 0, 10, false, 0},
      {"abc", 0, 10, false, 0},
      {"1e3", 0, 10000, false, 0},
      {" 5", 0, 10, false, 0},
      {"2147483648", 0, ox::kMaxSeed, false, 0},
      {"2147483647", 0, ox::kMaxSeed, true, 2147483647},
      {"99999999999999999999999999999999999999", 0, ox::kMaxFrames, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // -99 lies outside every range in the table, so finding it unchanged proves that a failed read
    // leaves the output alone.
    long v = -99;
    std::string error;
    EXPECT_EQ(ox::readWholeNumber("--n", c.text, c.min, c.max, v, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    } else {
      EXPECT_EQ(v, -99);
      // rfind from position 0 can match only at the start, which makes this a prefix check.
      EXPECT_EQ(error.rfind("--n: expected a whole number from " + std::to_string(c.min) + " to " +
                                std::to_string(c.max) + ", got '",
                            0),
                0u)
          << error;
      // Keeps the message short even when the rejected text is very long.
      EXPECT_LT(error.size(), 120u) << error;
    }
  }
}
