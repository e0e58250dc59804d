#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "platform/dao/dao.h"

// What the health tables' readers, models and printouts share.
namespace healthcol {

// A column of a monthly series ("income" and 5: "income5").
inline std::string Nth(const char* prefix, int n) { return prefix + std::to_string(n); }

// Bit k of a month mask.
inline bool Bit(std::uint16_t mask, int k) { return ((mask >> k) & 1u) != 0; }

// The amount without its sign (the difference shown as to pay or to refund).
inline CAmount Abs(CAmount a) { return a.IsNegative() ? -a : a; }

// An amount as a Currency value.
inline platform::dao::Variant Money(CAmount a) { return platform::dao::Variant::Currency(a.GetRaw()); }

// The year's row of a health table (yr): edited when it exists, else added
// with its year. Errors pass to the caller.
inline platform::dao::CdbRecordset YearRowForWriting(platform::dao::CdbDatabase& db, const std::string& table,
                                                     int year) {
  const platform::dao::Variant yr(static_cast<std::int16_t>(year));
  platform::dao::CdbRecordset rs =
      db.OpenRecordset("SELECT * FROM " + table + " WHERE yr = ?", platform::dao::dbOpenDynaset, 0, {yr});
  if (rs.GetEOF()) {
    rs.AddNew();
    rs.SetField("yr", yr);
  } else {
    rs.Edit();
  }
  return rs;
}

}  // namespace healthcol
