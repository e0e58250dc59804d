#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A Windows colour value, 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef MakeRgb(unsigned r, unsigned g, unsigned b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct MarkingColors {
  ColorRef background = 0;
  ColorRef text = 0;
  bool operator==(const MarkingColors&) const = default;
};

// One colour marking: a short description and, when set, its own colours. Its
// record in a palette file is 48 bytes: the description as Windows-1250 text of
// at most 30 bytes with a NUL (31 bytes), the colours flag (1 byte), the
// background and text colours (little-endian, 4 bytes each) and 8 zero bytes.
struct MarkingEntry {
  static constexpr std::size_t kRecordSize = 48;
  static constexpr std::size_t kMaxDescription = 30;
  using Record = std::array<unsigned char, kRecordSize>;

  std::string description;  // UTF-8
  bool hasColors = false;
  ColorRef background = 0;
  ColorRef text = 0;

  // Its colours when set, else the default colours.
  MarkingColors GetColors() const;
  // Stores both colours and sets the flag.
  void SetColors(ColorRef newBackground, ColorRef newText);

  Record ToRecord() const;
  static MarkingEntry FromRecord(const unsigned char* record);
};
