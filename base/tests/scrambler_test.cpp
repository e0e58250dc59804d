#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/scrambler/scrambler.h"

namespace {

bool IsUpperHexText(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

// Stored passwords and tokens depend on these exact forms: a change of any
// constant makes every stored value unreadable. (Values checked against a
// separate implementation of the same steps.)
TEST(Scrambler, StoredFormsStayFixed) {
  EXPECT_EQ(ScrambleString(7, "tajne"), ScrambleString(7, "tajne"));
  EXPECT_EQ(ScrambleString(0, "admin"), "38A4230A951");
  EXPECT_EQ(ScrambleString(12, ""), "844B08B6D90");
  EXPECT_EQ(UnscrambleString("0123456789ABCDEF", 0x12345678u, true), "AE74579CC4DCF904");
}

TEST(Scrambler, ScrambleStringShapes) {
  for (std::uint32_t seed : {0u, 1u, 12u, 0xFFFFu, 0x10000u, 0xDEADBEEFu}) {
    const std::string empty = ScrambleString(seed, "");
    const std::string five = ScrambleString(seed, "abcde");
    ASSERT_EQ(empty.size(), 11u);
    ASSERT_EQ(five.size(), 11u);
    EXPECT_NE(empty[0], five[0]) << seed;
    EXPECT_TRUE(IsUpperHexText(empty) && IsUpperHexText(five));
    // Texts differing only in the last character differ only in the last two digits.
    const std::string other = ScrambleString(seed, "abcdf");
    EXPECT_EQ(other.substr(0, 9), five.substr(0, 9));
    EXPECT_NE(other.substr(9), five.substr(9));
  }
  EXPECT_NE(ScrambleString(1, "hasło"), ScrambleString(2, "hasło"));
  // One byte per character of the Windows-1250 form.
  EXPECT_EQ(ScrambleString(1, "żółć").size(), 9u);
}

TEST(Scrambler, TokensComeBackOnlyWithTheirSeed) {
  std::mt19937 rng(4);
  const char* hex = "0123456789ABCDEF";
  for (std::size_t len = 0; len <= 64; len += 4) {
    std::string token;
    for (std::size_t i = 0; i < len; ++i) token += hex[rng() % 16];
    const std::uint32_t seed = rng();
    const std::string stored = UnscrambleString(token, seed, true);
    ASSERT_EQ(stored.size(), token.size());
    EXPECT_TRUE(IsUpperHexText(stored));
    EXPECT_EQ(UnscrambleString(stored, seed, false), token) << len;
    if (len >= 8) {
      EXPECT_NE(stored, token);
      EXPECT_NE(UnscrambleString(stored, seed + 1, false), token) << len;
    }
  }
  for (const char* notHex : {"0123456789abcdef", "012345", "0123 567", "ZZZZ", "01234567G"})
    for (bool toStored : {true, false}) EXPECT_EQ(UnscrambleString(notHex, 5, toStored), notHex);
  EXPECT_EQ(UnscrambleString("", 5, true), "");
}
