#include "platform/win/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/win/utf8.h"

namespace platform::win {
namespace {

const char* IconvName(CodePage cp) {
  switch (cp) {
    case CodePage::Windows1250:
      return "CP1250";
    case CodePage::Cp852:
      return "CP852";
    case CodePage::Iso8859_2:
      break;
  }
  return "ISO-8859-2";
}

// The system's own converter, as an independent check of our tables: the code
// point of a byte, or 0xFFFD when the converter refuses it.
char32_t IconvByteToUnicode(unsigned char byte, CodePage cp) {
  iconv_t cd = iconv_open("UTF-32LE", IconvName(cp));
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in = static_cast<char>(byte);
  unsigned char out[4] = {};
  char* inPtr = &in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = 4;
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return 0xFFFD;
  return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
}

class EveryByte : public ::testing::TestWithParam<CodePage> {};

TEST_P(EveryByte, ConvertsToUtf8AndBackAsTheSystemConverterDoes) {
  const CodePage cp = GetParam();
  ASSERT_EQ(IconvByteToUnicode(0x41, cp), U'A') << "no system converter for " << IconvName(cp);
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto byte = static_cast<unsigned char>(b);
    const char32_t ch = ByteToUnicode(byte, cp);
    EXPECT_EQ(ch, IconvByteToUnicode(byte, cp));
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = ToUtf8(one, cp);
    if (ch == 0xFFFD) {
      ++undefined;
      EXPECT_EQ(utf8, "?");
      continue;
    }
    std::string expected;
    AppendUtf8(expected, ch);
    EXPECT_EQ(utf8, expected);
    EXPECT_EQ(UnicodeToByte(ch, cp), b);
    EXPECT_EQ(FromUtf8(utf8, cp), one);
  }
  EXPECT_EQ(undefined, cp == CodePage::Windows1250 ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(CodePages, EveryByte,
                         ::testing::Values(CodePage::Windows1250, CodePage::Iso8859_2,
                                           CodePage::Cp852));

TEST(CodePage, PolishLettersSitAtTheirOwnBytesInEachCodePage) {
  const std::string letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
  EXPECT_EQ(FromUtf8(letters, CodePage::Windows1250),
            "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_EQ(FromUtf8(letters, CodePage::Iso8859_2),
            "\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF");
  EXPECT_EQ(FromUtf8(letters, CodePage::Cp852),
            "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
  EXPECT_EQ(ToUtf8(FromUtf8(letters, CodePage::Iso8859_2), CodePage::Iso8859_2), letters);
}

TEST(CodePage, UnmappableAndMalformedTextBecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    CodePage cp;
    const char* bytes;
  } cases[] = {
      {"cena 5€", CodePage::Windows1250, "cena 5\x80"},
      {"cena 5€", CodePage::Iso8859_2, "cena 5?"},
      {"日本", CodePage::Windows1250, "??"},
      {"a\xC3", CodePage::Windows1250, "a?"},          // cut-off sequence
      {"\xC0\xAF", CodePage::Windows1250, "??"},       // overlong '/'
      {"\xED\xA0\x80", CodePage::Windows1250, "???"},  // surrogate
      {"x\xF0\x9F\x98\x80y", CodePage::Iso8859_2, "x?y"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8, c.cp), c.bytes) << c.utf8;
  EXPECT_EQ(UnicodeToByte(0x20AC, CodePage::Iso8859_2), -1);
  EXPECT_EQ(UnicodeToByte(0x1F600, CodePage::Windows1250), -1);
}

TEST(CodePage, Utf8CheckAndWindows1250Fallback) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("Zażółć gęślą jaźń \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xB3\xF3\xBF"));      // "łóż" in Windows-1250
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));          // overlong NUL
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));          // cut off

  EXPECT_EQ(Utf8OrWindows1250("łóż"), "łóż");
  EXPECT_EQ(Utf8OrWindows1250("\xB3\xF3\xBF"), "łóż");
}

}  // namespace
}  // namespace platform::win
