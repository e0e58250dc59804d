#pragma once

// An amount of the tests written exactly as its decimal text, with '.'
// ("12345.50"); a text that does not read fails the test.
#include <gtest/gtest.h>

#include "base/amount/amount.h"

inline CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}
