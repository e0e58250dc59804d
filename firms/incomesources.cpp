/*
 * Reads an income source's monthly figures from one of two places: a firm's come from the
 * installed FirmFiguresSource, a separate source's from its ZrdStat row for the year. The loaders
 * zero their output first, so a missing row gives zeros and true, while a missing provider or main
 * database gives false. LoadRevenueCostsOfDays starts from the whole-month figures of
 * LoadZrdStatRevenueCosts and cuts them to a range of days. The provider is one pointer shared by
 * the whole program, so it has to be installed before a firm's figures are asked for.
 */
#include "firms/incomesources.h"

#include <functional>
#include <string>
#include <utility>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

// The static inside the function is set up on first use, so installing works even during start-up
// of other globals. The pointer is not owned: nothing here deletes it, and the object must outlive
// its installation.
FirmFiguresSource*& FiguresSlot() {
  static FirmFiguresSource* source = nullptr;
  return source;
}

// The order is the meaning of the second index of out, so it must match the positions
// FirmFiguresSource fills; Income9_ stands at 9, which is kLumpSumPosition2. The month number is
// appended: position 0 in March is column Income20_3.
constexpr const char* kLumpSumColumns[kLumpSumPositions] = {"Income20_", "IncomeX_", "Income1_", "Income2_",
                                                            "Income3_",  "Income10_", "Income6_", "Income7_",
                                                            "Income8_",  "Income9_"};

// month counts from 1 and is not padded, while the callers' arrays count from 0.
CAmount ZrdStatAmount(dao::CdbRecordset& rs, const char* prefix, int month) {
  return AmountFromVariant(rs.GetField(prefix + std::to_string(month)));
}

// Runs read on the source's row of ZrdStat for the year (nothing when it has
// none); false after a database error (shown).
bool WithZrdStatRow(std::int32_t sourceId, int year,
                    const std::function<void(dao::CdbRecordset&)>& read) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset stat = db->OpenRecordset("ZrdStat", dao::dbOpenTable, dao::dbReadOnly);
    stat.SetIndex("PrimaryKey");
    // The values follow the order of the index fields: the year as a 16-bit number, then the
    // source's ID.
    stat.Seek("=", {dao::Variant(static_cast<std::int16_t>(year)), dao::Variant(sourceId)});
    // No row is not a failure: read is skipped and the caller's zeros stand.
    if (!stat.GetNoMatch()) read(stat);
    return true;
  } catch (const dao::CdbException& e) {
    // An error can come in the middle of read, with some months already filled, so the output
    // counts only when the result is true.
    ShowDaoError(e);
    return false;
  }
}

void ZeroMonths(CAmount revenues[12], CAmount costs[12]) {
  for (int m = 0; m < 12; ++m) revenues[m] = costs[m] = CAmount();
}

}  // namespace

FirmFiguresSource* SetFirmFiguresSource(FirmFiguresSource* source) {
  return std::exchange(FiguresSlot(), source);
}

bool LoadZrdStatIncome(std::int32_t sourceId, int year, CAmount out[12][kLumpSumPositions],
                       bool isFirm) {
  for (int m = 0; m < 12; ++m)
    for (int p = 0; p < kLumpSumPositions; ++p) out[m][p] = CAmount();
  // Without a provider this is false with no message, unlike a database error.
  if (isFirm) return FiguresSlot() && FiguresSlot()->LumpSumIncome(sourceId, year, out);
  return WithZrdStatRow(sourceId, year, [&](dao::CdbRecordset& stat) {
    for (int m = 0; m < 12; ++m)
      for (int p = 0; p < kLumpSumPositions; ++p)
        out[m][p] = ZrdStatAmount(stat, kLumpSumColumns[p], m + 1);
  });
}

bool LoadZrdStatRevenueCosts(std::int32_t sourceId, int year, CAmount revenues[12],
                             CAmount costs[12], bool isFirm, bool decemberFlag) {
  ZeroMonths(revenues, costs);
  if (isFirm)
    return FiguresSlot() &&
           FiguresSlot()->RevenueCosts(sourceId, year, revenues, costs, decemberFlag);
  return WithZrdStatRow(sourceId, year, [&](dao::CdbRecordset& stat) {
    for (int m = 0; m < 12; ++m) {
      revenues[m] = ZrdStatAmount(stat, "Przych_", m + 1);
      costs[m] = ZrdStatAmount(stat, "Koszty_", m + 1);
    }
  });
}

// A provider that does not override this still serves whole months; only a range that cuts a month
// reaches it and then fails.
bool FirmFiguresSource::RevenueCostsThrough(std::int32_t, int, int, int, CAmount&, CAmount&) {
  MsgBox("Przychodów i kosztów części miesiąca nie można odczytać z ksiąg", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool LoadRevenueCostsOfDays(const IncomeSrcRec& source, int year, PackedDate first, PackedDate last,
                            bool decemberFlag, CAmount revenues[12], CAmount costs[12]) {
  if (!LoadZrdStatRevenueCosts(source.id, year, revenues, costs, source.isFirm != 0, decemberFlag)) return false;
  const PackedDate yearFirst = MakePackedDate(year, 1, 1), yearLast = MakePackedDate(year, 12, 31);
  // A range covering the whole year needs no dated rows, so a separate source passes here too.
  if (first <= yearFirst && yearLast <= last) return true;
  for (int m = 1; m <= 12; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    const PackedDate monthFirst = MakePackedDate(year, m, 1), monthLast = PackedLastDayOfMonth(year, m);
    // For 10 March to 20 May, January, February and June to December become zero, April stays
    // whole, and March and May go on to be cut.
    if (monthLast < first || last < monthFirst) {
      revenues[i] = costs[i] = CAmount();
      continue;
    }
    const bool fromStart = first <= monthFirst, toEnd = monthLast <= last;
    if (fromStart && toEnd) continue;
    if (!source.isFirm) {
      // A month without figures can be cut anywhere, so only one that holds an amount is refused.
      if (revenues[i].IsZero() && costs[i].IsZero()) continue;
      MsgBox("Źródło przychodów \"" + source.name + "\" nie ma zapisów z datami: jego przychodów i kosztów za " +
                 FormatMonthYear(year, m) + " nie można podzielić według dat dokumentów.",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // The days up to the last one less those before the first; the whole
    // month (with its stocktaking change) when the part runs to its end.
    CAmount upToLast[2] = {revenues[i], costs[i]}, beforeFirst[2];
    FirmFiguresSource* figures = FiguresSlot();
    // upToLast already holds the whole month, so the books are asked only when the range ends
    // before the month does.
    if (!toEnd && (!figures || !figures->RevenueCostsThrough(source.id, year, m, PackedDay(last), upToLast[0],
                                                             upToLast[1])))
      return false;
    // Here first is at least the 2nd, so the day before it is at least 1. For 10 to 20 March the
    // result is the sum through the 20th less the sum through the 9th. When the range starts on
    // the 1st or earlier, beforeFirst stays zero and the subtraction changes nothing.
    if (!fromStart && (!figures || !figures->RevenueCostsThrough(source.id, year, m, PackedDay(first) - 1,
                                                                 beforeFirst[0], beforeFirst[1])))
      return false;
    revenues[i] = upToLast[0] - beforeFirst[0];
    costs[i] = upToLast[1] - beforeFirst[1];
  }
  return true;
}

bool GetSourceMonthFigures(bool isFirm, bool withStocktaking, std::int32_t sourceId, int year,
                           CAmount revenues[12], CAmount costs[12]) {
  ZeroMonths(revenues, costs);
  if (isFirm)
    return FiguresSlot() &&
           FiguresSlot()->MonthFigures(sourceId, year, withStocktaking, revenues, costs);
  // withStocktaking has no effect on a separate source. With Przych_3 of 1000 and pnpz3 of 200,
  // March revenue is 800.
  return WithZrdStatRow(sourceId, year, [&](dao::CdbRecordset& stat) {
    for (int m = 0; m < 12; ++m) {
      revenues[m] = ZrdStatAmount(stat, "Przych_", m + 1) - ZrdStatAmount(stat, "pnpz", m + 1);
      costs[m] = ZrdStatAmount(stat, "Koszty_", m + 1);
    }
  });
}
