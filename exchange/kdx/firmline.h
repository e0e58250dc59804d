#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/kdx/tsvline.h"
#include "firms/firmrecord.h"

// One firm's line of frm.tsv: 86 fields, the firm record with its block and
// the row-only members of table Firma, described once as data so that the
// export writes and the import reads the same columns.

namespace kdx {

inline constexpr int kFirmLineFields = 86;

// Where a field of the line lives.
enum class FirmField {
  Key,          // the firm's ID in the writing database (the archive's folder name)
  Block,        // the firm block at offset: text of width, or an integer of size bytes
  FlagBit,      // a bit of the block's flag word
  Email,        // the long e-mail of the block (written: the long or else the short one)
  PdfPassword,  // the block's PDF password, sealed in the archive
  FullName,
  PostalCode,
  JpgCx,
  JpgCy,
  PpkDate,
  PpkFund,
  ZusShortName,
  Demo1,
  Demo2,
  Token1,  // KSeF tokens: sealed, travelling as stored
  Token2,
  Interval,
  Demo2Pdf,
  CorrectiveBillTitle,
};

struct FirmLineColumn {
  FirmField field;
  ColumnKind kind;
  int width = 0;           // characters of a text
  std::size_t offset = 0;  // in the block
  int size = 0;            // bytes of a block integer (1, 2, 4)
  std::uint32_t mask = 0;  // the flag bit
};

// The 86 columns in their order.
const FirmLineColumn (&FirmLineColumns())[kFirmLineFields];

// What a line carries besides the firm record.
struct FirmLine {
  std::string key;
  FirmRecord record;
  std::int32_t jpgCx = 0;
  std::int32_t jpgCy = 0;
  // The tokens as the Firma row keeps them (sealed; empty for none).
  std::string storedToken1;
  std::string storedToken2;
  // Read: sealed under a key this workstation lacks.
  bool pdfPasswordUnreadable = false;
  bool token1Unreadable = false;
  bool token2Unreadable = false;
};

// Reads the line into a firm record reset to a new firm's defaults: every
// member the line carries is set, also when its field is empty, except the
// corrective bill's title ("RACHUNEK KORYGUJĄCY" for an empty one); the flag
// word's bit 6 (the alias kept in the block) is set. Tokens of an archive
// without the "sealed" mark, scrambled under sourceSeed, come out sealed.
void ReadFirmLine(const TsvFields& fields, bool archiveSealed, std::uint32_t sourceSeed,
                  FirmLine& out);

// The line of a firm; tokens scrambled under databaseSeed (older rows) are
// sealed on the way out.
TsvLine WriteFirmLine(const FirmLine& line, std::uint32_t databaseSeed);

}  // namespace kdx
