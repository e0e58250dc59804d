/*
 * Keeps an owner's holiday month of a year as one row of the holidays table, found by owner and
 * year through the primary key. Loading and saving share the same seek, and the month query goes
 * through the loader and compares months. The check and the code proposal touch no database;
 * saving does not run the check itself, so its caller has to run it first.
 */
#include "zus/holidays/holidays.h"

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

dao::CdbDatabase& MainDb() {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) dao::ThrowDaoError(dao::err::kFileNotFound, "MAIN.MDB");
  return *db;
}

// Key values go in the index's order, owner then year. Callers test GetNoMatch before reading,
// editing or deleting, as a failed seek leaves no record to work on.
dao::CdbRecordset SeekYear(dao::CdbDatabase& db, std::int32_t ownerId, int year, int options) {
  dao::CdbRecordset rs = db.OpenRecordset("holidays", dao::dbOpenTable, options);
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {dao::Variant(ownerId), dao::Variant(static_cast<std::int16_t>(year))});
  return rs;
}

}  // namespace

bool LoadHolidayRow(std::int32_t ownerId, int year, HolidayRow& row) {
  row = HolidayRow();
  try {
    dao::CdbRecordset rs = SeekYear(MainDb(), ownerId, year, dao::dbReadOnly);
    if (!rs.GetNoMatch()) {
      const int month = LongFromVariant(rs.GetField("mth"));
      if (month >= 1 && month <= 12) {
        row.month = month;
        ReadFieldString(rs, "code", &row.code);
        row.code = CutToChars(row.code, 4);
        row.noChorob = BoolFromVariant(rs.GetField("no_chorob"));
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // The failure may come after the month was set, so a half-read row is emptied again.
    row = HolidayRow();
    return false;
  }
  return true;
}

int GetContributionHoliday(std::int32_t ownerId, int year, int month, std::string& code, bool& noChorob) {
  code.clear();
  noChorob = false;
  HolidayRow row;
  if (!LoadHolidayRow(ownerId, year, row)) return 0;
  // Without the zero test an absent row would match a call with month 0 and return 1.
  if (row.month == 0 || row.month != month) return -1;
  code = row.code;
  noChorob = row.noChorob;
  return 1;
}

std::string ProposeHolidayCode(const std::string& ownerTitleCode) {
  const std::string head = ownerTitleCode.substr(0, 3);
  if (head == "057") return "0574";
  if (head == "059") return "0594";
  return "0514";
}

std::string CheckHolidayRow(int year, const HolidayRow& row) {
  if (row.month < 0 || row.month > 12) return "Trzeba wybrać miesiąc";
  if (row.month == 0) return {};
  // November 2024 is refused; December 2024 and January 2025 pass.
  if (year < 2024 || (year == 2024 && row.month < 12))
    return "Z wakacji składkowych nie można było korzystać przed grudniem 2024 r.";
  if (ToCodePoints(row.code).size() != 4) return "Nieprawidłowy kod";
  return {};
}

bool SaveHolidayRow(std::int32_t ownerId, int year, const HolidayRow& row) {
  try {
    dao::CdbRecordset rs = SeekYear(MainDb(), ownerId, year, 0);
    // With no row there is nothing to delete, which counts as success.
    if (row.month == 0) {
      if (!rs.GetNoMatch()) rs.Delete();
      return true;
    }
    if (rs.GetNoMatch()) {
      rs.AddNew();
      rs.SetField("wsl_id", dao::Variant(ownerId));
      rs.SetField("yr", dao::Variant(static_cast<std::int16_t>(year)));
    } else {
      rs.Edit();
    }
    rs.SetField("mth", dao::Variant(static_cast<std::uint8_t>(row.month)));
    rs.SetField("code", TextToVariantOrNull(row.code));
    WriteFieldBool(rs, "no_chorob", row.noChorob);
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}
