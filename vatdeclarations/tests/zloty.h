#pragma once

// An amount in złoty (the tests' literals are exact to the grosz).
#include <cstdint>

#include "base/amount/amount.h"

inline CAmount Zl(double v) {
  return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000 + (v < 0 ? -0.5 : 0.5)));
}
