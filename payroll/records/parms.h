#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/month.h"
#include "base/dates/packeddate.h"

namespace platform::dao {
class CdbRecordset;
}

// The statutory payroll figures valid from a month: one row of table parms of
// the main database, in force until the next row. Rates are ten-thousandths.
// Every figure comes from the table: no row is built into the program.
struct ParmsRec {
  PackedDate from_date = 0;
  CAmount koszt_prac, koszt_prac2, kwota_wolna;
  CRatio rt_koszt_umow, rt_koszt_autor, rt_platnik, rt_chorob, rt_wypad, rt_zdrow, rt_zdrow_odl;
  std::uint8_t obniz_zdrow = 1;
  CRatio rt_fp, rt_fgsp;
  CAmount max_podst_emeryt, min_podst, min_podst_zdrow, zasil_rodzin1, zasil_rodzin2,
      zasil_rodzin3, zasil_pieleg, placa_min;
  CRatio rt_min_wynagr1{10000}, rt_min_wynagr2{10000}, rt_wynagr_chorob;
  std::uint8_t zal_round = 0;
  CRatio rt_ee_emeryt, rt_er_emeryt, rt_ee_rent, rt_er_rent, rt_ryczalt{1800};
  CAmount prog_ryczaltu = CAmount::FromParts(200, 0);
  CAmount max_podst_chorob;
  CRatio ppk0_ee, ppk0_er, ppk0_ee_min, ppk1_ee_max, ppk1_er_max;

  // Zeroes the record, then fills every figure from the current row (null
  // and other kinds read as 0). Database failures pass to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // Every column but from_date into the row the caller began; the caller
  // sets from_date and updates (the import relies on this split).
  void Write(platform::dao::CdbRecordset& rs) const;

  // The row in force in the month: 1 found (the record holds it), 0 none (the
  // record unchanged), -1 a database failure (shown). From 2022 on
  // rt_zdrow_odl is 0 whatever the row holds.
  int LoadForMonth(const CMonth& month);
  // The record as the row of the month (from_date its first day); false
  // after a database failure (shown).
  bool SaveForMonth(const CMonth& month);
  // Deletes the month's row (true also when there is none); asks nothing.
  bool DeleteForMonth(const CMonth& month);
};

// The months from which parms has rows, in order; false after a database
// failure (shown).
bool LoadParmsMonths(std::vector<CMonth>& months);

// The two groups of the figures: contributions and labour law follow a list's
// ZUS month, taxes and PPK the month of its payout.
enum class ParmsGroup { kTax, kInsurance };

// A figure the payroll reads, as the parameter history describes it.
struct ParmsFieldInfo {
  const char* column;
  const char* label;
  ParmsGroup group;
  // A payroll computation cannot go on while it is 0 (a rate or amount that
  // the law never set to zero).
  bool needed;
};
const std::vector<ParmsFieldInfo>& ParmsFields();

// What a computation lacks: the figures (or the whole group) of a month.
struct ParmsLack {
  std::string what;
  CMonth month;
};

// "Brak parametrów kadrowo-płacowych (...) za miesiąc ...", a line per month.
std::string FormatParmsLacks(const std::vector<ParmsLack>& lacks);

// The figures of one payroll list: insurance from the row in force in the ZUS
// month, taxes and PPK from the row in force in the payout month.
class ParmsHistory {
 public:
  // Fills the record; true when both months have their rows with every needed
  // figure. Otherwise false after the lack (or a database failure) was shown:
  // the computation stops and writes nothing.
  static bool Lookup(ParmsRec& rec, const MonthIndex* zusMonth, const MonthIndex* payoutMonth);
  // The same without the message: 1 complete, 0 lacking (listed), -1 a
  // database failure (shown).
  static int Find(ParmsRec& rec, const MonthIndex* zusMonth, const MonthIndex* payoutMonth,
                  std::vector<ParmsLack>* lacks);
};
