#pragma once

#include "base/amount/amount.h"

// An amount from its decimal text ("12345.50").
inline CAmount A(const char* text) {
  CAmount a;
  a.Parse(text);
  return a;
}
