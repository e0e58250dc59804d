#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exchange/kdx/tsvline.h"

// A column taken from a stored binary record (a declaration's block, an
// owner's parameter file) by its byte offset, little-endian, as data.

namespace kdx {

struct BlockField {
  enum Kind {
    Number8,   // the byte, always written
    Int8,      // the byte, empty for 0
    Number16,  // signed 16 bits, always written
    Int16,     // signed 16 bits, empty for 0
    UInt16,    // unsigned 16 bits, empty for 0
    Hex8,      // the byte in hexadecimal
    Hex16,     // unsigned 16 bits in hexadecimal
    Flag,      // the byte not 0
    BitFlag,   // bit `width` of the byte
    Amount,    // 8-byte CAmount
    Text,      // zero-ended Windows-1250 text of at most `width` bytes (0: to the end)
    Date,      // 4-byte PackedDate
  } kind;
  int offset;
  int width = 0;
};

// Appends the fields of the record; a field past its end is empty.
void PutBlockFields(std::span<const std::uint8_t> record, const std::vector<BlockField>& fields,
                    TsvLine& line);
// The reverse: the line's fields from `first` on into the record (a text cut
// to leave its terminator); a field past the record's end is passed over.
void TakeBlockFields(const TsvFields& line, int first, const std::vector<BlockField>& fields,
                     std::span<std::uint8_t> record);

}  // namespace kdx
