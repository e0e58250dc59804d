#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dao/dao.h"

// Told the ID a new row takes, inside the save's transaction and before its
// block file is written; false stops the save (rolled back).
using NewRowHook = std::function<bool(std::int32_t id)>;

// Stores a record kept as a row of a main-database table with index "ID" and
// a block file of its folder, together: in one transaction the row is added
// (id 0; the new ID is read back into id) or edited and its columns written,
// then the block file is written whole. A failure of either rolls the row back
// and is shown; a row to edit that is missing shows notFound. The block of a
// new row whose row did not stay is removed again. A new row's ID is told to
// onNewRow (when given) before anything is written under it.
bool SaveRowAndBlock(const char* table, std::int32_t& id, const char* notFound,
                     const std::function<void(platform::dao::CdbRecordset&)>& writeColumns,
                     const std::function<std::string(std::int32_t)>& blockPath,
                     std::string_view block, const NewRowHook& onNewRow = {});

// Hands the main-database table's row of that ID, read-only and current, to
// read; false when there is no such row, when read is false, or on a database
// error, which is shown.
bool ReadMainRowById(const char* table, std::int32_t id,
                     const std::function<bool(platform::dao::CdbRecordset&)>& read);
// The same of the columns given (a select list of constant names) only.
bool ReadMainRowById(const char* table, std::int32_t id, const char* columns,
                     const std::function<bool(platform::dao::CdbRecordset&)>& read);

// Reads a block file into the first size bytes of block: a missing file leaves
// the block as it is; a shorter one is reported damaged and its bytes taken;
// other file errors are shown.
void ReadBlockFile(const std::string& path, std::uint8_t* block, std::size_t size);

// Makes the row of that ID current on a recordset with index "ID"; ID 0 keeps
// the current row. False when there is no such row (or no current one).
bool SeekRowById(platform::dao::CdbRecordset& rs, std::int32_t id);
