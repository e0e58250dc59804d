#include "payroll/records/priorsums.h"

#include <map>
#include <utility>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ownertax/taxscale.h"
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
  if (r.dochod0.IsZero()) {
    s.exempt += r.gross + r.dochod1;
  } else {
    // A taxed part means the yearly limit was used up by this row.
    const CAmount limit = GetYouthReliefLimit(year);
    if (s.exempt < limit) s.exempt = limit;
  }
}

namespace {

// What an earlier list gives the sums, by list month.
struct EarlierList {
  int payoutMonth;
  bool tax, zus, ppk;
};

// The columns the sums read: a query of these alone reads far less than
// whole rows.
constexpr const char* kSumsQuery =
    "SELECT mth, PESEL, tax_free, ulgi, tax_due, zdrow, tax_base, dochod0, gross, dochod1, "
    "cut2022, podst_zus, "
    "podst_zus_inna, er_ppk FROM payroll WHERE mth >= ? AND mth <= ?";

void ReadSumColumns(dao::CdbRecordset& rs, PayrollEntry& r) {
  r.PESEL = ReadFieldText(rs, "PESEL", 11);
  std::uint8_t flag = 0;
  ReadFieldBool(rs, "tax_free", &flag);
  r.tax_free = flag != 0;
  ReadFieldByte(rs, "ulgi", &r.ulgi);
  for (const auto& [column, member] :
       {std::pair{"tax_due", &PayrollEntry::tax_due}, std::pair{"zdrow", &PayrollEntry::zdrow},
        std::pair{"tax_base", &PayrollEntry::tax_base},
        std::pair{"dochod0", &PayrollEntry::dochod0}, std::pair{"gross", &PayrollEntry::gross},
        std::pair{"dochod1", &PayrollEntry::dochod1}, std::pair{"cut2022", &PayrollEntry::cut2022},
        std::pair{"podst_zus", &PayrollEntry::podst_zus},
        std::pair{"podst_zus_inna", &PayrollEntry::podst_zus_inna},
        std::pair{"er_ppk", &PayrollEntry::er_ppk}})
    GetAmountField(rs, column, r.*member);
}

}  // namespace

bool PriorListSums::Build(PayRefTable& refs, int payoutMonth, int zusMonth) {
  map_.clear();
  const int taxYear = payoutMonth / 12;
  const int zusYear = zusMonth / 12;
  if (!refs.IsLoaded() && !refs.Load()) return false;
  std::map<int, EarlierList> lists;
  for (bool more = refs.Begin(zusYear * 12, payoutMonth,
                              PayRefTable::kByPayout | PayRefTable::kByZus, listMonth_);
       more; more = refs.Next()) {
    const int m = refs.listMonth;
    if (m == listMonth_) continue;
    const int pm = refs.GetCurrentMonth();
    const bool tax = pm / 12 == taxYear && pm <= payoutMonth;
    const bool zus = refs.zusMonth / 12 == zusYear && refs.zusMonth <= zusMonth;
    const bool ppk = refs.ppkMonth == listMonth_;
    if (tax || zus || ppk) lists[m] = {pm, tax, zus, ppk};
  }
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId_);
    if (!lists.empty()) {
      dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
          kSumsQuery, dao::dbOpenSnapshot, dao::dbForwardOnly,
          {dao::Variant(static_cast<std::int16_t>(lists.begin()->first)),
           dao::Variant(static_cast<std::int16_t>(lists.rbegin()->first))});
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
          if (l.payoutMonth >= 2022 * 12 && l.payoutMonth <= 2022 * 12 + 5) s.def += r.cut2022;
        }
        if (l.zus) {
          s.zus += r.podst_zus;
          s.inna += r.podst_zus_inna;
        }
        if (l.ppk) s.ppk += r.er_ppk;
      }
    }
    AddBillReliefs(db, taxYear, payoutMonth);
  } catch (const dao::CdbException& e) {
    map_.clear();
    ShowDaoError(e);
    return false;
  }
  return true;
}

void PriorListSums::AddBillReliefs(DbRef& db, int taxYear, int payoutMonth) {
  // The reliefs' yearly limit is one for the lists and the contract bills:
  // the bills of the tax year up to the payout month count under the ID key.
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      "SELECT ee_id, bill_amt, er_ppk, tax_due FROM contract WHERE ulgi <> 0 AND ryczalt = 0 AND "
      "bill_date >= ? "
      "AND bill_date <= ?",
      dao::dbOpenSnapshot, dao::dbReadOnly,
      {DateKey(MakePackedDate(taxYear, 1, 1)), DateKey(LastDayOfMonthIndex(payoutMonth))});
  const CAmount limit = GetYouthReliefLimit(taxYear);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    PriorSums& s = map_[NoPeselKey(LongFromVariant(rs.FieldValue("ee_id")))];
    if (AmountFromVariant(rs.FieldValue("tax_due")).IsZero())
      s.exempt +=
          AmountFromVariant(rs.FieldValue("bill_amt")) + AmountFromVariant(rs.FieldValue("er_ppk"));
    else if (s.exempt < limit)
      s.exempt = limit;  // the bill that crossed the limit used it up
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
