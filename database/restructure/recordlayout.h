#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// The version mark owner and firm databases get from the restructuring.
inline constexpr int kRestructuredVersion = 40;

// The fixed layouts of legacy records (packed, little-endian) and their
// carrying into the fields of a row.

enum class LegacyKind {
  Date,    // PackedDate, 4 bytes (day, month, year of 16 bits): WriteLegacyDate
  Amount,  // the stored CAmount, 8 bytes; the null amount is Null
  Ratio,   // the stored CRatio, 2 bytes, written unchanged
  Flag,    // 1 byte: 1 yes, else no
  Byte,    // 1 byte, unchanged
  Short,   // a signed 16-bit integer, unchanged
  Text,    // a Windows-1250 slot of width bytes: at most width - 1 characters
};

struct LegacyField {
  int offset;
  LegacyKind kind;
  const char* field;
  int width = 0;  // of a text slot, its zero byte included
};

// Writes the fields of the layout from the record's bytes into the row being
// edited or added (the buffer holds at least every field's bytes).
void WriteLegacyFields(platform::dao::CdbRecordset& rs, const unsigned char* record,
                       const std::vector<LegacyField>& layout);

// A little-endian value of a record.
template <typename T>
T ReadLegacy(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
// Writes the PackedDate at a record's bytes as the old program did, without
// a check: 0 is Null, a day past its month's end counts on into the next, a
// year outside 100-9999 or a month outside 1-12 gives the date 0
// (1899-12-30).
void WriteLegacyDate(platform::dao::CdbRecordset& rs, const char* field, const unsigned char* at);
// A Windows-1250 text of at most length characters, ended by its first NUL
// (a slot of n bytes holds n - 1 characters and its zero; one without the
// zero is taken to its n - 1 characters, the width of its column).
std::string LegacyText(const unsigned char* at, std::size_t length);

// Reads every record of the legacy file name in the folder (found without
// regard to case) in the order of key 1 into a buffer of size bytes, cleared
// once (bytes past a shorter record keep what the one before left), and hands
// it to each. False, reading nothing, when the file is missing; a record-file
// error passes on as RecordFileError.
// Reads the first bytes of a plain file, at most size; their number. Throws
// FileError when the file cannot be opened or read.
std::size_t ReadLegacyHead(const std::string& path, unsigned char* buffer, std::size_t size);

bool ForEachLegacyRecord(const std::string& folder, const char* name, int size,
                         const std::function<void(const unsigned char*)>& each);

// The files of the folder named prefix, width characters and suffix, without
// regard to case and in that name order, with the number those characters
// give: their leading digits, or with withSign as C's atoi reads them (leading
// blanks and a sign first); no digits give 0. Those numbered 0 are left out.
struct NumberedLegacyFile {
  std::string name;
  int number;
};
std::vector<NumberedLegacyFile> ListNumberedLegacyFiles(const std::string& folder,
                                                        const std::string& prefix,
                                                        const std::string& suffix = {},
                                                        std::size_t width = 2,
                                                        bool withSign = false);
