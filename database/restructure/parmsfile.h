#pragma once

#include <string>
#include <vector>

#include "database/restructure/recordlayout.h"
#include "platform/dao/dao.h"

// The statutory payroll parameters of a generation-38 folder: parms.tsu (in
// the folder's root, key 1 the date from which a record applies) into the
// main database's table parms.

// The layout of a parms.tsu record (bytes 0 to 150; read into 256 bytes).
const std::vector<LegacyField>& ParmsRecordLayout();
inline constexpr int kParmsRecordBuffer = 256;

// Appends a row of parms for every record, in date order; nothing when the
// file is missing. The PPK rates, which the file does not hold, stay Null.
// A record-file error (RecordFileError) or a database error passes on; a
// repeated date or the date 0 is refused by the table's primary key.
void ConvertParmsFile(platform::dao::CdbDatabase& main, const std::string& folder);
