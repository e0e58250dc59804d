#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"

// Income sources: firms kept in the program (rows of Firma) and separate
// sources entered for owners (rows of Zrd, their monthly figures in ZrdStat).

// The part of an income source that its list items begin with.
struct IncomeSrcRec {
  std::uint8_t isFirm = 0;  // 1 a row of Firma, 0 a row of Zrd
  std::int32_t id = 0;
  std::uint8_t generalRules = 0;  // taxed on general rules (the tax book)
  std::uint8_t privateRental = 0;
  CDate startDate;
  CDate endDate;
  std::string name;
  std::string kind;   // kind of activity
  std::string place;  // place of activity
  std::string nip;
  std::string regon;
};

// Lump-sum revenue positions of ZrdStat, in slot order; position 9 (2 %,
// column Income9_) came last, so the others keep their places.
inline constexpr int kLumpSumPositions = 10;
inline constexpr int kLumpSumPosition2 = 9;
// The first tax year of the 2 % rate (its law: documents/lumpsum/lumpsumrates.h).
inline constexpr int kLumpSum2FirstYear = 2016;

// What a firm's own monthly figures are, computed from its books by the
// document register, which installs it at start.
class FirmFiguresSource {
 public:
  virtual ~FirmFiguresSource() = default;
  // The nine lump-sum revenue amounts of each month by rate position.
  virtual bool LumpSumIncome(std::int32_t firmId, int year, CAmount out[12][kLumpSumPositions]) = 0;
  // Revenue and costs of each month; decemberFlag changes how December is
  // read from 2012 on.
  virtual bool RevenueCosts(std::int32_t firmId, int year, CAmount revenues[12], CAmount costs[12],
                            bool decemberFlag) = 0;
  // Revenue and costs of each month; with stocktaking the change between
  // stocktakings is added to the costs of the month of the later one.
  virtual bool MonthFigures(std::int32_t firmId, int year, bool withStocktaking,
                            CAmount revenues[12], CAmount costs[12]) = 0;
  // The revenue and costs of the book rows of a month dated from its first
  // day to lastDay (no stocktaking change). One without the books refuses,
  // told.
  virtual bool RevenueCostsThrough(std::int32_t firmId, int year, int month, int lastDay, CAmount& revenue,
                                   CAmount& costs);
};
// Installs the source (null removes it); returns the previous one.
FirmFiguresSource* SetFirmFiguresSource(FirmFiguresSource* source);

// The lump-sum revenue of a source by month and rate position (Income20,
// IncomeX, Income1, Income2, Income3, Income10, Income6, Income7, Income8,
// Income9),
// zero first. A separate source reads its row of ZrdStat for the year (a
// missing row leaves zeros); a firm asks the installed FirmFiguresSource and
// is false without one. A database error is shown and gives false.
bool LoadZrdStatIncome(std::int32_t sourceId, int year, CAmount out[12][kLumpSumPositions],
                       bool isFirm);

// Monthly revenue (Przych) and costs (Koszty) of a source for the income-tax
// returns, zero first; a firm's through FirmFiguresSource::RevenueCosts.
bool LoadZrdStatRevenueCosts(std::int32_t sourceId, int year, CAmount revenues[12],
                             CAmount costs[12], bool isFirm, bool decemberFlag);

// The monthly revenue and costs of a source as LoadZrdStatRevenueCosts
// gives them, within the days first to last of the year: the months outside
// are zero and a month they cut takes a firm's book rows dated within them
// (the rest of the month, its stocktaking change among it, goes with its
// later days). A separate source has no dated rows: a month cut that holds
// figures is refused, told with the source's name. False after a failure
// told.
bool LoadRevenueCostsOfDays(const IncomeSrcRec& source, int year, PackedDate first, PackedDate last,
                            bool decemberFlag, CAmount revenues[12], CAmount costs[12]);

// Monthly revenue and costs of a source for the health contributions: a
// separate source's revenue is Przych less pnpz (revenue not counted there);
// a firm's through FirmFiguresSource::MonthFigures.
bool GetSourceMonthFigures(bool isFirm, bool withStocktaking, std::int32_t sourceId, int year,
                           CAmount revenues[12], CAmount costs[12]);
