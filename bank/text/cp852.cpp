#include "bank/text/cp852.h"

#include <array>

#include "platform/win/codepage.h"

namespace {

using platform::win::CodePage;

// Each byte of 852 as the byte of 1250 with the same character, '?' when 1250
// has none.
std::array<char, 256> BuildCp852ToWin1250Table() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const int mapped = platform::win::UnicodeToByte(
        platform::win::ByteToUnicode(static_cast<unsigned char>(b), CodePage::Cp852),
        CodePage::Windows1250);
    table[static_cast<std::size_t>(b)] = static_cast<char>(mapped < 0 ? '?' : mapped);
  }
  return table;
}

const std::array<char, 256>& Cp852ToWin1250Table() {
  static const std::array<char, 256> table = BuildCp852ToWin1250Table();
  return table;
}

}  // namespace

void ConvertCp852ToWin1250(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = Cp852ToWin1250Table()[static_cast<unsigned char>(*text)];
}

void ConvertCp852ToWin1250(std::string& text) {
  for (char& c : text) c = Cp852ToWin1250Table()[static_cast<unsigned char>(c)];
}
