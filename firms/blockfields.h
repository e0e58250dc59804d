#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Typed access to fixed-layout byte blocks kept in files as they lie in
// memory (the firm block, the owner block, the tax-office blocks): texts are
// Windows-1250, at most width characters and a zero byte; numbers are
// little-endian.

// The text of the field of width characters at offset: its bytes up to the
// first zero (or width + 1 bytes), as UTF-8.
std::string GetBlockText(const std::uint8_t* block, std::size_t offset, std::size_t width);

// Stores the text cut to width characters (characters Windows-1250 lacks
// become '?'), a zero byte and zeros to the end of the field. A field that
// already reads as the text is left byte for byte as it is, so bytes after a
// field's zero survive a read and a write.
void SetBlockText(std::uint8_t* block, std::size_t offset, std::size_t width,
                  std::string_view text);

// The text cut to width Windows-1250 characters, as UTF-8 (what a field of
// that width keeps of it).
std::string CutToBlockWidth(std::string_view text, std::size_t width);

template <typename T>
T GetBlockValue(const std::uint8_t* block, std::size_t offset) {
  T value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

template <typename T>
void SetBlockValue(std::uint8_t* block, std::size_t offset, T value) {
  std::memcpy(block + offset, &value, sizeof value);
}

// A block of N bytes with its typed fields.
template <std::size_t N>
struct ByteBlock : std::array<std::uint8_t, N> {
  std::string Text(std::size_t offset, std::size_t width) const {
    return GetBlockText(this->data(), offset, width);
  }
  void SetText(std::size_t offset, std::size_t width, std::string_view text) {
    SetBlockText(this->data(), offset, width, text);
  }
  template <typename T>
  T Get(std::size_t offset) const {
    return GetBlockValue<T>(this->data(), offset);
  }
  template <typename T>
  void Set(std::size_t offset, T value) {
    SetBlockValue(this->data(), offset, value);
  }
};
