#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/kdx/tsvline.h"

// The columns of a table file, declared once for its writer and its reader:
// each the database field it carries (empty where the file's own code makes
// and takes the column), the kind it is written and read in, and the width
// a text keeps. The export writes them in order, the import reads them so.

namespace kdx {

struct FileColumn {
  std::string field;
  ColumnKind kind = ColumnKind::Text;
  int width = 0;  // characters kept of a text (0: all)
  int bits = 0;   // an integer kept in its low 8 or 16 bits (0: as read)
  // A text this program's earliest archives held in Windows-1250 (a line or
  // a memo as its kind is), though it is UTF-8 now. Archives without the
  // label's line "utf8" may hold either, the same in the whole file
  // (OlderTextsOfFile).
  bool olderWindows1250 = false;
  // Its texts never hold a character Windows-1250 lacks (the program's own
  // codes, or texts taken from Windows-1250 data).
  bool windows1250Characters = false;
};

using FileColumns = std::vector<FileColumn>;

// An integer of an 8-bit or a 16-bit member, written signed or unsigned.
inline FileColumn ByteColumn(std::string field) { return {std::move(field), ColumnKind::Integer, 0, 8}; }
inline FileColumn ShortColumn(std::string field) { return {std::move(field), ColumnKind::Integer, 0, 16}; }

// The fields the columns take (a currency three).
int FieldCountOf(const FileColumns& columns);

// The first field of the column carrying the database field, -1 for none.
int FieldOf(const FileColumns& columns, std::string_view field);

}  // namespace kdx
