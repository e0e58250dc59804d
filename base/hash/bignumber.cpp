#include "base/hash/bignumber.h"

#include <vector>

std::string BigNumberToDecimal(const unsigned char* bytes, std::size_t length) {
  // Decimal digits, least significant first: the sum and the place value 256^i.
  std::vector<unsigned char> sum;
  std::vector<unsigned char> place{1};
  for (std::size_t i = 0; i < length; ++i) {
    unsigned carry = 0;
    for (std::size_t k = 0; k < place.size() || carry; ++k) {
      if (k == sum.size()) sum.push_back(0);
      const unsigned v = sum[k] + (k < place.size() ? place[k] * unsigned{bytes[i]} : 0) + carry;
      sum[k] = static_cast<unsigned char>(v % 10);
      carry = v / 10;
    }
    carry = 0;
    for (unsigned char& d : place) {
      const unsigned v = d * 256u + carry;
      d = static_cast<unsigned char>(v % 10);
      carry = v / 10;
    }
    for (; carry; carry /= 10) place.push_back(static_cast<unsigned char>(carry % 10));
  }
  while (!sum.empty() && sum.back() == 0) sum.pop_back();
  if (sum.empty()) return "0";
  std::string text;
  for (auto it = sum.rbegin(); it != sum.rend(); ++it) text += static_cast<char>('0' + *it);
  return text;
}
