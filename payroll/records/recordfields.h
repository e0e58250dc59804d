#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"
#include "database/fields/fieldhelpers.h"
#include "platform/dao/dao.h"

// Field helpers the payroll's records share.

// A Date column as a PackedDate (null: 0), and back (0: null).
PackedDate ReadPackedDate(platform::dao::CdbRecordset& rs, std::string_view column);
void WritePackedDate(platform::dao::CdbRecordset& rs, std::string_view column, PackedDate date);
// The value WritePackedDate gives a column, for a statement's parameter.
platform::dao::Variant PackedDateValue(PackedDate date);
// A text column cut to its width in characters.
std::string ReadFieldText(platform::dao::CdbRecordset& rs, std::string_view column,
                          std::size_t width);
// The same two of the field at an ordinal (CdbRecordset::FieldIndex), for
// a walk that finds its fields once.
PackedDate PackedDateAt(platform::dao::CdbRecordset& rs, int ordinal);
void TextAt(platform::dao::CdbRecordset& rs, int ordinal, std::size_t width, std::string& out);
// A day as a seek key of a Date column.
platform::dao::Variant DateKey(PackedDate day);
PackedDate FirstDayPacked(const CMonth& month);
// After a seek or move of a table over rows keyed by ee_id: the current row
// is one of the employee's.
bool IsEmployeeRow(platform::dao::CdbRecordset& rs, std::int32_t employeeId);
// Opens a table of the firm's database with its index (the handle keeps the
// database open).
class DbRef;
platform::dao::CdbRecordset OpenFirmTable(DbRef& db, std::int32_t firmId, const std::string& table,
                                          const std::string& index, int options);

// The months a parameters table's rows start in ("from_date"; a row without
// one left out) while more holds for the row of the recordset open gives;
// false on a database error (shown), the months empty then.
bool ReadStartMonths(const std::function<platform::dao::CdbRecordset()>& open,
                     const std::function<bool(platform::dao::CdbRecordset&)>& more,
                     std::vector<CMonth>& months);

// The rows of a table of dated rows keyed by ee_id ("from_date", or none)
// that start by a day, by one statement: one employee's (only) or
// everyone's, each employee's in the order given (the table and the order
// are the caller's constants).
template <typename Row>
void ReadEmployeeRowsBy(platform::dao::CdbDatabase& db, const char* table, const char* order,
                        PackedDate startsBy, const std::int32_t* only,
                        std::map<std::int32_t, std::vector<Row>>& rows) {
  rows.clear();
  std::vector<platform::dao::Variant> values = {DateKey(startsBy)};
  if (only) values.emplace_back(*only);
  const std::string sql = std::string("SELECT * FROM ") + table +
                          " WHERE (from_date <= ? OR from_date IS NULL)" +
                          (only ? " AND ee_id = ? ORDER BY " : " ORDER BY ee_id, ") + order;
  platform::dao::CdbRecordset rs =
      db.OpenRecordset(sql, platform::dao::dbOpenForwardOnly, platform::dao::dbReadOnly, values);
  FieldOrdinals fields;
  const int id = rs.GetEOF() ? 0 : rs.FieldIndex("ee_id");
  for (; !rs.GetEOF(); rs.MoveNext()) rows[LongAt(rs, id)].emplace_back().Read(rs, fields);
}
