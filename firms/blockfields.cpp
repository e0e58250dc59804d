#include "firms/blockfields.h"

#include "platform/win/codepage.h"

namespace {

using platform::win::CodePage;

std::string EncodeCut(std::string_view text, std::size_t width) {
  std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  if (bytes.size() > width) bytes.resize(width);
  // A zero byte inside the text would end the field early.
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

}  // namespace

std::string GetBlockText(const std::uint8_t* block, std::size_t offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(block + offset);
  std::size_t n = 0;
  while (n <= width && p[n] != '\0') ++n;
  if (n > width) n = width;
  return platform::win::ToUtf8(std::string_view(p, n), CodePage::Windows1250);
}

void SetBlockText(std::uint8_t* block, std::size_t offset, std::size_t width,
                  std::string_view text) {
  const std::string bytes = EncodeCut(text, width);
  const std::uint8_t* field = block + offset;
  if (field[bytes.size()] == 0 && std::memcmp(field, bytes.data(), bytes.size()) == 0) return;
  std::memset(block + offset, 0, width + 1);
  std::memcpy(block + offset, bytes.data(), bytes.size());
}

std::string CutToBlockWidth(std::string_view text, std::size_t width) {
  return platform::win::ToUtf8(EncodeCut(text, width), CodePage::Windows1250);
}
