/*
 * Converts between table columns and the payroll's own values: a null date is 0 in memory and 0
 * goes back as null. Reads by column name and by ordinal follow the same rules, so either gives
 * equal results. Only ReadStartMonths catches database errors here; from the other functions they
 * pass to the caller.
 */
#include "payroll/records/recordfields.h"

#include "base/dates/date.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

PackedDate ReadPackedDate(dao::CdbRecordset& rs, std::string_view column) {
  CDate d;
  GetDateField(rs, column, d);
  return d.IsNull() ? 0 : d.ToPacked();
}

void WritePackedDate(dao::CdbRecordset& rs, std::string_view column, PackedDate date) {
  rs.SetField(column, PackedDateValue(date));
}

dao::Variant PackedDateValue(PackedDate date) {
  const CDate d = date ? CDate(date) : CDate();
  double ole = 0;
  // A date that ToOleDate refuses is stored as null too, with no error told.
  return !d.IsNull() && d.ToOleDate(&ole) ? dao::Variant::Date(ole) : dao::Variant::Null();
}

std::string ReadFieldText(dao::CdbRecordset& rs, std::string_view column, std::size_t width) {
  std::string text;
  ReadFieldString(rs, column, &text);
  // Bytes are never fewer than characters, so only a longer text needs the cut: five two-byte
  // letters are 10 bytes yet fit a width of 8 whole.
  if (text.size() > width) text = CutToChars(text, width);
  return text;
}

PackedDate PackedDateAt(dao::CdbRecordset& rs, int ordinal) {
  const CDate d = DateAt(rs, ordinal);
  return d.IsNull() ? 0 : d.ToPacked();
}

void TextAt(dao::CdbRecordset& rs, int ordinal, std::size_t width, std::string& out) {
  TextAt(rs, ordinal, out);
  if (out.size() > width) out = CutToChars(out, width);
}

// Has no null for 0, unlike PackedDateValue: the day must be a real one.
dao::Variant DateKey(PackedDate day) { return dao::Variant::Date(CDate(day).ToOleDateValue()); }

PackedDate FirstDayPacked(const CMonth& month) { return FirstDayOfMonth(month).ToPacked(); }

bool IsEmployeeRow(dao::CdbRecordset& rs, std::int32_t employeeId) {
  if (rs.GetNoMatch() || rs.GetBOF() || rs.GetEOF()) return false;
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "ee_id", &id);
  return id == employeeId;
}

dao::CdbRecordset OpenFirmTable(DbRef& db, std::int32_t firmId, const std::string& table,
                                const std::string& index, int options) {
  // A handle already open is used as it stands, and firmId is then ignored.
  if (db.IsEmpty()) OpenFirmDatabase(db, firmId);
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(table, dao::dbOpenTable, options);
  if (!index.empty()) rs.SetIndex(index);
  return rs;
}

bool ReadStartMonths(const std::function<dao::CdbRecordset()>& open,
                     const std::function<bool(dao::CdbRecordset&)>& more,
                     std::vector<CMonth>& months) {
  months.clear();
  try {
    dao::CdbRecordset rs = open();
    // The loop makes no end test of its own, so more must return false at the end of the
    // recordset.
    for (; more(rs); rs.MoveNext()) {
      const PackedDate d = ReadPackedDate(rs, "from_date");
      if (d != 0) months.push_back(MonthOfPackedDate(d));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    months.clear();
    return false;
  }
  return true;
}
