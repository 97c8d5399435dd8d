// The count behind "does any piece move / any cell blast": kept through assignment, copies and
// destruction, so that a count of 0 always means that no live object holds the value.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/board/CountedValue.h"

namespace {

struct TestTag;
using Moving = CountedValue<TestTag, int, 1>;

TEST(CountedValue, CountsTheLiveHoldersOfTheValue) {
  ASSERT_EQ(Moving::holders(), 0);
  {
    Moving a;  // starts uncounted
    Moving b = 1;
    EXPECT_EQ(Moving::holders(), 1);
    a = 1;
    a = 1;  // the same value again is not counted twice
    EXPECT_EQ(Moving::holders(), 2);
    b = 2;
    EXPECT_EQ(Moving::holders(), 1);
    Moving c = a;  // a copy holds the value too
    EXPECT_EQ(Moving::holders(), 2);
    c = b;  // assigned from one that does not hold it
    EXPECT_EQ(Moving::holders(), 1);
    EXPECT_EQ(int(a), 1);
    EXPECT_EQ(int(c), 2);
    {
      std::vector<std::unique_ptr<Moving>> many;
      for (int k = 0; k < 5; ++k) many.push_back(std::make_unique<Moving>(k % 2));
      EXPECT_EQ(Moving::holders(), 1 + 2);
    }
    EXPECT_EQ(Moving::holders(), 1);  // destroyed holders leave the count
  }
  EXPECT_EQ(Moving::holders(), 0);
}

}  // namespace
