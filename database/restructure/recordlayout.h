#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// The fixed layouts of legacy records (packed, little-endian) and their
// carrying into the fields of a row.

enum class LegacyKind {
  Date,    // PackedDate, 4 bytes (day, month, year of 16 bits); 0 is Null
  Amount,  // the stored CAmount, 8 bytes; the null amount is Null
  Ratio,   // the stored CRatio, 2 bytes, written unchanged
  Flag,    // 1 byte: 1 yes, else no
  Byte,    // 1 byte, unchanged
};

struct LegacyField {
  int offset;
  LegacyKind kind;
  const char* field;
};

// Writes the fields of the layout from the record's bytes into the row being
// edited or added (the buffer holds at least every field's bytes).
void WriteLegacyFields(platform::dao::CdbRecordset& rs, const unsigned char* record,
                       const std::vector<LegacyField>& layout);

// The widest end of the layout's fields: the record length they need.
int LegacyLayoutSpan(const std::vector<LegacyField>& layout);
