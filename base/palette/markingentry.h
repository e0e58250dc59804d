#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/palette/colorref.h"

struct MarkingColors {
  COLORREF background = 0;
  COLORREF text = 0;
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
  COLORREF background = 0;
  COLORREF text = 0;

  // Its colours when set, else the default colours.
  MarkingColors GetColors() const;
  // Stores both colours and sets the flag.
  void SetColors(COLORREF newBackground, COLORREF newText);

  Record ToRecord() const;
  static MarkingEntry FromRecord(const unsigned char* record);
};
