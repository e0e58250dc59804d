#pragma once

#include <string>

#include "platform/dao/dao.h"

// The goods text file: one item a line, 20 TAB-separated fields,
// Windows-1250, CR LF; amounts with '.' and two decimals, quantities with
// four, line breaks of the description as the byte 0xFF.

// Writes every item in code order; a TAB, CR or LF inside a field and the
// character with the line-break mark's byte become blanks, so the file reads
// back field for field. "Eksport zakończony pomyślnie" on success; a file or
// database error is shown and gives false.
bool ExportGoods(platform::dao::CdbDatabase& db, const std::string& path);

struct GoodsImportCounts {
  int created = 0;
  int duplicates = 0;
  int faulty = 0;
  std::string lastCode;  // the last row added, for positioning the list
};

// Adds an item for each line: lines of fewer than 20 fields, with an empty
// code or a code of more than 10 characters that is not 11 to 14 digits, or
// with an amount, quantity or number that does not read whole or passes its
// column's range are faulty and skipped (the summary names the first); a code
// already stored is a duplicate. Reports the counts. A file over Kalder.ini
// [Towary] "ImportMaxMB" megabytes (default 100) is refused unread. A file
// error or a database error other than a duplicate ends it (shown); false
// then.
bool ImportGoods(platform::dao::CdbDatabase& db, const std::string& path, GoodsImportCounts& counts);
