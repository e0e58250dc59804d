#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/kdx/tablestep.h"

// The tables of a firm's folder of the transfer archive as descriptions for
// the one table-restore engine (tablestep.h): the columns, widths and parse
// rules of each file, its noun and its special rules. Widths follow the
// tables the database schema declares, so nothing the program keeps is cut.

namespace kdx {

// Characters from..from+count of a text's characters as UTF-8 (empty past
// its end): one long text spread over several fields.
std::string CharSlice(const std::u32string& chars, std::size_t from, std::size_t count);

// The stored month (year x 12 + month - 1, cut to 16 bits by its field) of
// an archive's year and month columns, 0 when either is 0; the month is not
// checked, so 13 of a year is January of the next.
int StoredMonth(std::int32_t year, std::int32_t month);

// A field's number cut to its low byte.
inline std::uint8_t FieldByte(const TsvFields& f, int i) {
  return static_cast<std::uint8_t>(f.Byte(i));
}

// A table of the object's database: the file, the table, the noun of its
// log lines and its columns.
TableLayout ObjectTable(const char* file, const char* table, const char* noun,
                        std::vector<ColumnLayout> columns);

// A table whose key is the month (monthField) of its first two columns, the
// year and the month, then its named columns.
TableLayout MonthTable(const char* file, const char* table, const char* noun, const char* monthField,
                       const FileColumns& columns);

// kt.tsv into Kontrahent of the firm's database (Object) or of the main
// database (Main, the general step).
TableLayout ContractorsLayout(TargetDb database);

// f1.tsv, f1_wzor.tsv, pzd_rozl.tsv.
std::vector<TableLayout> VehicleLayouts();
// srodek.tsv, ulepsz.tsv, WarAmort.tsv.
std::vector<TableLayout> FixedAssetLayouts();
// equipmnt.tsv through the equipment register's own record.
TableLayout EquipmentLayout();
// BankAcct.tsv, item.tsv.
std::vector<TableLayout> BankAndGoodsLayouts();
// sesh.tsv (firm database), tokens.tsv (main database).
std::vector<TableLayout> KsefLayouts();

}  // namespace kdx
