#pragma once

// An amount written with '.' ("12.34") of the employer forms' tests.
#include <gtest/gtest.h>

#include "base/amount/amount.h"

inline CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}
