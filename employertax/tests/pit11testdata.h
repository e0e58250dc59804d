#pragma once

// Amounts and the golden files of the PIT-11 tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/amount/amount.h"

inline CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

inline std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KALDER_SOURCE_DIR) + "/employertax/tests/data/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
