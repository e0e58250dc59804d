#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// Field helpers the payroll's records share.

// A Date column as a PackedDate (null: 0), and back (0: null).
PackedDate ReadPackedDate(platform::dao::CdbRecordset& rs, std::string_view column);
void WritePackedDate(platform::dao::CdbRecordset& rs, std::string_view column, PackedDate date);
// The value WritePackedDate gives a column, for a statement's parameter.
platform::dao::Variant PackedDateValue(PackedDate date);
// A text column cut to its width in characters.
std::string ReadFieldText(platform::dao::CdbRecordset& rs, std::string_view column, std::size_t width);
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
