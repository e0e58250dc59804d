#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "payroll/records/monthreduction.h"

class DbRef;
namespace platform::dao {
class CdbDatabase;
}
struct LimitPlace;
class PayRefTable;
struct PayrollEntry;

// What a person's earlier payroll lists of the year already gave.
struct PriorSums {
  // Revenue exempted by a relief (the young, return, family, pensioner) in
  // the tax year: the relief's yearly limit counts revenue.
  CAmount exempt;
  CAmount taxed;  // taxed income of the tax year
  // Social-insurance base at this payer in the ZUS year that came before the
  // row (yearlimit.h): the rows of the lists whose place is before the
  // list's, the pension bases of the person's bills before it, and for the
  // entry dialog and the commands his rows of the same list before the row;
  // for the yearly limit of the pension and disability base.
  CAmount zus;
  CAmount inna;   // base at other payers in the ZUS year
  CAmount ppk;    // employer PPK contributions that are revenue in this list
  CAmount def;    // advance deferred in January to June 2022
  // The Labour Fund base of the person's other titles at the payer in the
  // ZUS month: the rows of the other lists of that month converted to a full
  // month, and the bills dated in it that bear the fund.
  CAmount fpBase;
  // The PPK pay of the person's other titles at the payer in the ZUS month
  // (the pay the reduced employee rate's limit takes, PPK act art. 27
  // ust. 2): the social-insurance base of the rows of the other lists of
  // that month, and the bills dated in it that bear pension insurance.
  CAmount ppkPay;
  // What the person's rows and bills of the tax month paid before the row
  // took of the month's one reduction of the advance (monthreduction.h):
  // the rows of other lists paid in the month and the bills of the month
  // standing before the list's rows, and for the entry dialog and the
  // commands his rows of the same list before the row.
  CAmount reduction;

  void Clear() { *this = PriorSums(); }
  void Add(const PriorSums& other);
  bool operator==(const PriorSums&) const = default;
};

// The sums of every person's earlier lists for one list month, gathered once
// per list window (and after a change of its payout reference).
class PriorListSums {
 public:
  PriorListSums(std::int32_t firmId, int listMonth) : firmId_(firmId), listMonth_(listMonth) {}

  // One person's rows and bills only (Build of a single person).
  struct Person {
    std::string pesel;
    std::int32_t employeeId = 0;
  };

  // Gathers the sums for the list paid on payoutDate with ZUS month
  // zusMonth (of one person when only is given). False after a database
  // failure (shown), a calendar that cannot be read (shown) or a sum past
  // the amount's range (shown): the map is then empty and must not be used,
  // since partial sums would under-tax.
  bool Build(PayRefTable& refs, PackedDate payoutDate, int zusMonth, const Person* only = nullptr);
  // Everyone's items of the tax month as LoadReductionMonth read them under
  // the lock Build runs under (the caller keeps them): Build of everyone's
  // sums for that month takes them instead of reading them again.
  void UseReductionMonth(int taxMonth, const ReductionMonth* month) {
    knownTaxMonth_ = taxMonth;
    knownMonth_ = month;
  }
  // Days the caller found no bill dated in under that lock: Build does not
  // look again for bills within them.
  void NoBillsIn(PackedDate from, PackedDate to) {
    billlessFrom_ = from;
    billlessTo_ = to;
  }
  // The sums under both of the person's keys.
  void Lookup(const std::string& pesel, std::int32_t employeeId, PriorSums& out) const;
  void Clear() { map_.clear(); }
  int ListMonth() const { return listMonth_; }

 private:
  // False (told) when a sum of the map is past the amount's range.
  bool Whole(int payoutMonth, int zusMonth) const;
  void AddBillReliefs(DbRef& db, int taxYear, int payoutMonth, const Person* only);
  void AddBillLabourFundBases(DbRef& db, int zusMonth, const Person* only);
  void AddBillPensionBases(DbRef& db, int zusYear, const LimitPlace& place, const Person* only);
  // The reductions the person's items of the tax month before the list's
  // rows took (rows keyed as stored, bills under the ID key).
  void AddMonthReductions(DbRef& db, PayRefTable& refs, PackedDate payoutDate, const Person* only,
                          bool bills);
  // Adds the column of the bills the condition picks (its two dates from and
  // to) to the member of their person's sums.
  void AddBillAmounts(DbRef& db, const std::string& column, const std::string& condition, PackedDate from,
                      PackedDate to, CAmount PriorSums::*member, const Person* only);

  std::int32_t firmId_;
  int listMonth_;
  std::unordered_map<std::string, PriorSums> map_;
  int knownTaxMonth_ = 0;
  const ReductionMonth* knownMonth_ = nullptr;
  PackedDate billlessFrom_ = 0, billlessTo_ = 0;
};

// Whether the file holds a bill of anyone dated from to to: a command
// finds none to read without preparing its statements of them. Database
// failures pass.
bool AnyBillDated(platform::dao::CdbDatabase& db, PackedDate from, PackedDate to);

// Where a list's rows stand among the person's bills for the yearly limit of
// the pension and disability base: the payout date, or the last day of the
// ZUS month when the list is paid after it (paid in January for December).
// A bill dated before it came first; one of that day or later comes after.
PackedDate PayrollMoment(PackedDate payoutDate, int zusMonth);

// Adds a row of a list paid in payoutMonth to the tax sums of the year: its
// taxed income, and under an exempting relief the revenue the relief may
// exempt (PayrollEntry::ReliefRevenue), counted up to the relief's yearly
// limit: the row that crossed the limit used it up.
void AddPayrollRowTaxSums(PriorSums& sums, const PayrollEntry& row, int payoutMonth);

// The sums one person's earlier lists and bills give the list of listMonth
// (its payout and ZUS months from the firm's references), as the list's
// rows were computed with them. False after a failure (shown).
bool LoadPersonPriorSums(std::int32_t firmId, int listMonth, const std::string& pesel, std::int32_t employeeId,
                         PriorSums& out);
