#pragma once

// 128-bit arithmetic of the rate computations, so that products of amounts,
// mantissas and powers of ten stay exact.
using U128 = unsigned __int128;

// 10^n for n from 0 to 38 (the largest that fits), else 0.
inline U128 Pow10U128(int n) {
  if (n < 0 || n > 38) return 0;
  U128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
