#include "payroll/records/priorsums.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/amount/amountrange.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "ownertax/taxscale.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/compute/yearlimit.h"
#include "payroll/records/limityear.h"
#include "payroll/records/monthreduction.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

void PriorSums::Add(const PriorSums& o) {
  exempt += o.exempt;
  taxed += o.taxed;
  zus += o.zus;
  inna += o.inna;
  ppk += o.ppk;
  def += o.def;
  fpBase += o.fpBase;
  ppkPay += o.ppkPay;
  reduction += o.reduction;
}

namespace {

bool UnderExemptingRelief(const PayrollEntry& r, int payoutYear) {
  if (r.ulgi != 0) return true;
  // Rows written before the reliefs had their column.
  return payoutYear < 2022 && r.tax_due.IsZero() && CAmount() < r.zdrow;
}

}  // namespace

void AddPayrollRowTaxSums(PriorSums& s, const PayrollEntry& r, int payoutMonth) {
  const int year = payoutMonth / 12;
  if (!UnderExemptingRelief(r, year)) {
    s.taxed += r.tax_base;
    return;
  }
  s.taxed += r.dochod0;
  // The benefits a relief does not exempt are no part of its limit.
  s.exempt = std::min(GetYouthReliefLimit(year), s.exempt + r.ReliefRevenue(year));
}

namespace {

// What an earlier list gives the sums, by list month.
struct EarlierList {
  int payoutMonth;
  bool tax, zus, ppk;
  bool fundMonth;  // of the ZUS month itself: its rows join the Labour Fund's month
};

// The columns the sums read: a query of these alone reads far less than
// whole rows.
constexpr const char* kSumsQuery =
    "SELECT mth, PESEL, tax_free, ulgi, tax_due, zdrow, tax_base, dochod0, gross, dochod1, "
    "cut2022, podst_zus, podst_zus_inna, er_ppk, zasilki_zus, zasilki_macierz, basic_salary, urlopowe, "
    "premia_brutto, job_days, rt_fp FROM payroll WHERE mth >= ? AND mth <= ?";
// One person's rows only: both of his keys.
constexpr const char* kPersonFilter = " AND (PESEL = ? OR PESEL = ?)";

void ReadSumColumns(dao::CdbRecordset& rs, PayrollEntry& r) {
  r.PESEL = ReadFieldText(rs, "PESEL", 11);
  std::uint8_t flag = 0;
  ReadFieldBool(rs, "tax_free", &flag);
  r.tax_free = flag != 0;
  ReadFieldByte(rs, "ulgi", &r.ulgi);
  ReadFieldByte(rs, "job_days", &r.job_days);
  std::int16_t fpRate = 0;
  ReadFieldShort(rs, "rt_fp", &fpRate);
  r.rt_fp = CRatio(fpRate);
  for (const auto& [column, member] :
       {std::pair{"tax_due", &PayrollEntry::tax_due}, std::pair{"zdrow", &PayrollEntry::zdrow},
        std::pair{"tax_base", &PayrollEntry::tax_base},
        std::pair{"dochod0", &PayrollEntry::dochod0}, std::pair{"gross", &PayrollEntry::gross},
        std::pair{"dochod1", &PayrollEntry::dochod1}, std::pair{"cut2022", &PayrollEntry::cut2022},
        std::pair{"podst_zus", &PayrollEntry::podst_zus},
        std::pair{"podst_zus_inna", &PayrollEntry::podst_zus_inna},
        std::pair{"er_ppk", &PayrollEntry::er_ppk}, std::pair{"zasilki_zus", &PayrollEntry::zasilki_zus},
        std::pair{"zasilki_macierz", &PayrollEntry::zasilki_macierz},
        std::pair{"basic_salary", &PayrollEntry::basic_salary}, std::pair{"urlopowe", &PayrollEntry::urlopowe},
        std::pair{"premia_brutto", &PayrollEntry::premia_brutto}})
    GetAmountField(rs, column, r.*member);
}

}  // namespace

bool AnyBillDated(dao::CdbDatabase& db, PackedDate from, PackedDate to) {
  return !db.OpenRecordset("SELECT rowid FROM contract WHERE bill_date >= ? AND bill_date <= ? LIMIT 1",
                           dao::dbOpenForwardOnly, dao::dbReadOnly, {DateKey(from), DateKey(to)})
              .GetEOF();
}

PackedDate PayrollMoment(PackedDate payoutDate, int zusMonth) {
  return std::min(payoutDate, LastDayOfMonthIndex(zusMonth));
}

bool PriorListSums::Build(PayRefTable& refs, PackedDate payoutDate, int zusMonth, const Person* only) {
  map_.clear();
  const int payoutMonth = MonthOfPacked(payoutDate);
  const int taxYear = payoutMonth / 12;
  const int zusYear = zusMonth / 12;
  // The rows of this list stand here among the person's items of the year.
  const LimitPlace place = ListPlace(PayrollMoment(payoutDate, zusMonth), listMonth_);
  if (!refs.IsLoaded() && !refs.Load()) return false;
  std::map<int, EarlierList> lists;
  for (bool more = refs.Begin(zusYear * 12, payoutMonth,
                              PayRefTable::kByPayout | PayRefTable::kByZus, listMonth_);
       more; more = refs.Next()) {
    const int m = refs.listMonth;
    if (m == listMonth_) continue;
    const int pm = refs.GetCurrentMonth();
    const bool tax = pm / 12 == taxYear && pm <= payoutMonth;
    const bool zus =
        refs.zusMonth / 12 == zusYear && ListPlace(PayrollMoment(refs.payoutDate, refs.zusMonth), m) < place;
    const bool ppk = refs.ppkMonth == listMonth_;
    if (tax || zus || ppk) lists[m] = {pm, tax, zus, ppk, refs.zusMonth == zusMonth};
  }
  // The working days of the other lists of the ZUS month, for the Labour
  // Fund's conversion to a full month.
  std::map<int, int> workdays;
  for (auto& [m, l] : lists) {
    if (!l.fundMonth) continue;
    Calendar calendar;
    if (ReadCalendarFile(firmId_, m / 12, calendar) == 0) return false;
    workdays[m] = calendar.NormDays(m % 12 + 1);
  }
  PayrollPersonKeys keys;
  if (only) keys.Set(only->pesel, only->employeeId);
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId_);
    // Several statements, one lock of the file (inside the list's
    // transaction nothing more is held).
    const dao::CdbReadHold hold(*db.GetDatabase());
    if (!lists.empty() && (!only || keys.count > 0)) {
      std::vector<dao::Variant> values = {dao::Variant(static_cast<std::int16_t>(lists.begin()->first)),
                                          dao::Variant(static_cast<std::int16_t>(lists.rbegin()->first))};
      std::string sql = kSumsQuery;
      if (only) {
        sql += kPersonFilter;
        values.emplace_back(keys.keys[0]);
        values.emplace_back(keys.keys[static_cast<std::size_t>(keys.count - 1)]);
      }
      dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly, values);
      for (; !rs.GetEOF(); rs.MoveNext()) {
        std::int16_t mth = 0;
        ReadFieldShort(rs, "mth", &mth);
        const auto list = lists.find(static_cast<std::uint16_t>(mth));
        if (list == lists.end()) continue;
        const EarlierList& l = list->second;
        PayrollEntry r;
        ReadSumColumns(rs, r);
        PriorSums& s = map_[r.PESEL];
        if (l.tax && !r.tax_free) {
          AddPayrollRowTaxSums(s, r, l.payoutMonth);
          if (PayrollRulesOf(l.payoutMonth / 12, l.payoutMonth % 12 + 1).deferralLimit != 0) s.def += r.cut2022;
        }
        if (l.zus) {
          s.zus += r.podst_zus;
          s.inna += r.podst_zus_inna;
        }
        if (l.fundMonth && r.rt_fp.GetValue() != 0) s.fpBase += r.FullMonthBase(workdays[list->first]);
        if (l.fundMonth) s.ppkPay += r.podst_zus;
        if (l.ppk) s.ppk += r.er_ppk;
      }
    }
    // A firm without bills in the years the sums take prepares none of the
    // bills' statements.
    const PackedDate billsFrom = MakePackedDate(std::min(taxYear, zusYear), 1, 1);
    const PackedDate billsTo =
        std::max(LastDayOfMonthIndex(payoutMonth), MakePackedDate(zusYear, 12, 31));
    const bool known = billlessFrom_ != 0 && billlessFrom_ <= billsFrom && billsTo <= billlessTo_;
    const bool bills = !known && AnyBillDated(*db.GetDatabase(), billsFrom, billsTo);
    if (bills) {
      AddBillReliefs(db, taxYear, payoutMonth, only);
      AddBillLabourFundBases(db, zusMonth, only);
      AddBillPensionBases(db, zusYear, place, only);
    }
    AddMonthReductions(db, refs, payoutDate, only, bills);
  } catch (const dao::CdbException& e) {
    map_.clear();
    ShowDaoError(e);
    return false;
  }
  if (!Whole(payoutMonth, zusMonth)) {
    map_.clear();
    return false;
  }
  return true;
}

namespace {

// The sums by their names; tax: of the tax year up to the payout month,
// else of the ZUS year up to the ZUS month.
struct SumName {
  CAmount PriorSums::*member;
  const char* name;
  bool tax;
};
constexpr SumName kSumNames[] = {
    {&PriorSums::exempt, "Suma przychodów zwolnionych wcześniejszych list płac", true},
    {&PriorSums::taxed, "Suma dochodów wcześniejszych list płac", true},
    {&PriorSums::def, "Suma zaliczek odroczonych wcześniejszych list płac", true},
    {&PriorSums::zus, "Suma podstaw składek emerytalnej i rentowej wcześniejszych list płac", false},
    {&PriorSums::inna, "Suma podstaw składek u innych płatników", false},
    {&PriorSums::ppk, "Suma wpłat pracodawcy na PPK", false},
    {&PriorSums::fpBase, "Suma podstaw składki na Fundusz Pracy", false},
};

}  // namespace

bool PriorListSums::Whole(int payoutMonth, int zusMonth) const {
  for (const auto& [key, sums] : map_)
    for (const SumName& n : kSumNames) {
      if (!(sums.*n.member).IsNull()) continue;
      const int month = n.tax ? payoutMonth : zusMonth;
      ShowTotalOutOfRange(n.name, SumsPeriodText(month / 12, 1, month % 12 + 1),
                          "Lista płac nie została policzona.");
      return false;
    }
  return true;
}

namespace {

// The bills of one person only, or of everyone.
std::string BillFilter(const PriorListSums::Person* only, std::vector<dao::Variant>& values) {
  if (!only) return {};
  values.emplace_back(only->employeeId);
  return " AND ee_id = ?";
}

}  // namespace

void PriorListSums::AddBillReliefs(DbRef& db, int taxYear, int payoutMonth, const Person* only) {
  // The reliefs' yearly limit is one for the lists and the contract bills:
  // the bills of the tax year up to the payout month count under the ID key.
  std::vector<dao::Variant> values = {DateKey(MakePackedDate(taxYear, 1, 1)),
                                      DateKey(LastDayOfMonthIndex(payoutMonth))};
  const std::string filter = BillFilter(only, values);
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      "SELECT ee_id, bill_amt, er_ppk, tax_due FROM contract WHERE ulgi <> 0 AND ryczalt = 0 AND "
      "bill_date >= ? AND bill_date <= ?" +
          filter,
      dao::dbOpenSnapshot, dao::dbReadOnly, values);
  const CAmount limit = GetYouthReliefLimit(taxYear);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    PriorSums& s = map_[NoPeselKey(LongFromVariant(rs.FieldValue("ee_id")))];
    if (AmountFromVariant(rs.FieldValue("tax_due")).IsZero())
      s.exempt = std::min(limit, s.exempt + AmountFromVariant(rs.FieldValue("bill_amt")) +
                                     AmountFromVariant(rs.FieldValue("er_ppk")));
    else if (s.exempt < limit)
      s.exempt = limit;  // the bill that crossed the limit used it up
  }
}

void PriorListSums::AddBillAmounts(DbRef& db, const std::string& column, const std::string& condition,
                                   PackedDate from, PackedDate to, CAmount PriorSums::*member, const Person* only) {
  std::vector<dao::Variant> values = {DateKey(from), DateKey(to)};
  const std::string filter = BillFilter(only, values);
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      "SELECT ee_id, " + column + " FROM contract WHERE " + condition + filter, dao::dbOpenSnapshot,
      dao::dbReadOnly, values);
  for (; !rs.GetEOF(); rs.MoveNext())
    map_[NoPeselKey(LongFromVariant(rs.FieldValue("ee_id")))].*member += AmountFromVariant(rs.FieldValue(column));
}

void PriorListSums::AddBillLabourFundBases(DbRef& db, int zusMonth, const Person* only) {
  // A mandate at the payer joins the person's month for the Labour Fund:
  // the bills dated in the ZUS month that bear the fund, at their amount.
  AddBillAmounts(db, "bill_amt", "rt_fp <> 0 AND bill_date >= ? AND bill_date <= ?",
                 MakePackedDate(zusMonth / 12, zusMonth % 12 + 1, 1), LastDayOfMonthIndex(zusMonth),
                 &PriorSums::fpBase, only);
  // The PPK pay of the month takes every bill of it that bears pension
  // insurance, PPK or not: the limit counts the pay from all sources.
  AddBillAmounts(db, "bill_amt",
                 "(rt_ee_emeryt <> 0 OR rt_er_emeryt <> 0) AND bill_date >= ? AND bill_date <= ?",
                 MakePackedDate(zusMonth / 12, zusMonth % 12 + 1, 1), LastDayOfMonthIndex(zusMonth),
                 &PriorSums::ppkPay, only);
}

void PriorListSums::AddBillPensionBases(DbRef& db, int zusYear, const LimitPlace& place, const Person* only) {
  // The yearly limit of the pension and disability base is one for every
  // title of the person at the payer (yearlimit.h): the bills of the ZUS year
  // that bear pension insurance and stand before the list's rows count before
  // them, at the pension base they bore.
  std::vector<dao::Variant> values = {DateKey(MakePackedDate(zusYear, 1, 1)), DateKey(MakePackedDate(zusYear, 12, 31))};
  const std::string filter = BillFilter(only, values);
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      std::string("SELECT rowid AS rid, ee_id, bill_date, podst_emeryt FROM contract WHERE bill_date >= ? AND "
                  "bill_date <= ? AND ") +
          kBillBearsPensionSql + filter,
      dao::dbOpenSnapshot, dao::dbReadOnly, values);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (!(BillPlace(ReadPackedDate(rs, "bill_date"), LongFromVariant(rs.FieldValue("rid"))) < place)) continue;
    map_[NoPeselKey(LongFromVariant(rs.FieldValue("ee_id")))].zus += AmountFromVariant(rs.FieldValue("podst_emeryt"));
  }
}

void PriorListSums::AddMonthReductions(DbRef& db, PayRefTable& refs, PackedDate payoutDate,
                                       const Person* only, bool bills) {
  const int taxMonth = MonthOfPacked(payoutDate);
  if (!MonthSharesReduction(taxMonth)) return;
  std::set<std::int32_t> one;
  if (only) one.insert(only->employeeId);
  ReductionMonth read;
  const ReductionMonth* month = &read;
  if (knownMonth_ != nullptr && !only && knownTaxMonth_ == taxMonth)
    month = knownMonth_;
  else  // the references are loaded: Build read them first
    LoadReductionMonth(*db.GetDatabase(), refs, taxMonth, only ? &one : nullptr, read, bills);
  const LimitPlace place = ListPlace(payoutDate, listMonth_);
  for (const auto& [person, items] : *month)
    for (const ReductionItem& i : items) {
      // The list's own rows are the command's.
      if (!i.item.bill && i.item.listMonth == listMonth_) continue;
      if (!(i.item.place < place)) continue;
      map_[i.item.bill ? NoPeselKey(i.item.employeeId) : i.item.key].reduction += i.taken;
    }
}

void PriorListSums::Lookup(const std::string& pesel, std::int32_t employeeId,
                           PriorSums& out) const {
  out.Clear();
  PayrollPersonKeys keys;
  keys.Set(pesel, employeeId);
  for (int i = 0; i < keys.count; ++i) {
    const auto it = map_.find(keys.keys[static_cast<std::size_t>(i)]);
    if (it != map_.end()) out.Add(it->second);
  }
}

bool LoadPersonPriorSums(std::int32_t firmId, int listMonth, const std::string& pesel, std::int32_t employeeId,
                         PriorSums& out) {
  out.Clear();
  PayRefTable refs(firmId);
  bool found = false;
  if (!refs.PayoutDateOf(listMonth / 12, listMonth % 12 + 1, &found)) return false;
  const PackedDate payoutDate = refs.payoutDate;
  const int zusMonth = refs.zusMonth;
  PriorListSums sums(firmId, listMonth);
  const PriorListSums::Person person{pesel, employeeId};
  if (!sums.Build(refs, payoutDate, zusMonth, &person)) return false;
  sums.Lookup(pesel, employeeId, out);
  return true;
}
