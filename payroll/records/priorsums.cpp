#include "payroll/records/priorsums.h"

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

bool PriorListSums::Build(PayRefTable& refs, int payoutMonth, int zusMonth) {
  map_.clear();
  const int taxYear = payoutMonth / 12;
  const int zusYear = zusMonth / 12;
  if (!refs.IsLoaded() && !refs.Load()) return false;
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId_, "payroll", "main", dao::dbReadOnly);
    for (bool more = refs.Begin(zusYear * 12, payoutMonth, PayRefTable::kByPayout | PayRefTable::kByZus,
                                listMonth_);
         more; more = refs.Next()) {
      const int m = refs.listMonth;
      if (m == listMonth_) continue;
      const int pm = refs.GetCurrentMonth();
      const bool tax = pm / 12 == taxYear && pm <= payoutMonth;
      const bool zus = refs.zusMonth / 12 == zusYear && refs.zusMonth <= zusMonth;
      const bool ppk = refs.ppkMonth == listMonth_;
      if (!tax && !zus && !ppk) continue;
      rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(m))});
      PriorSums* s = nullptr;
      std::string lastKey;
      for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
        std::int16_t mth = 0;
        ReadFieldShort(rs, "mth", &mth);
        if (static_cast<std::uint16_t>(mth) != m) break;
        PayrollEntry r;
        r.Read(rs);
        if (s == nullptr || r.PESEL != lastKey) {
          s = &map_[r.PESEL];
          lastKey = r.PESEL;
        }
        if (tax && !r.tax_free) {
          AddPayrollRowTaxSums(*s, r, pm);
          if (pm >= 2022 * 12 && pm <= 2022 * 12 + 5) s->def += r.cut2022;
        }
        if (zus) {
          s->zus += r.podst_zus;
          s->inna += r.podst_zus_inna;
        }
        if (ppk) s->ppk += r.er_ppk;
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
      "SELECT ee_id, bill_amt, er_ppk, tax_due FROM contract WHERE ulgi <> 0 AND ryczalt = 0 AND bill_date >= ? "
      "AND bill_date <= ?",
      dao::dbOpenSnapshot, dao::dbReadOnly,
      {DateKey(MakePackedDate(taxYear, 1, 1)), DateKey(LastDayOfMonthIndex(payoutMonth))});
  const CAmount limit = GetYouthReliefLimit(taxYear);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    PriorSums& s = map_[NoPeselKey(LongFromVariant(rs.FieldValue("ee_id")))];
    if (AmountFromVariant(rs.FieldValue("tax_due")).IsZero())
      s.exempt += AmountFromVariant(rs.FieldValue("bill_amt")) + AmountFromVariant(rs.FieldValue("er_ppk"));
    else if (s.exempt < limit)
      s.exempt = limit;  // the bill that crossed the limit used it up
  }
}

void PriorListSums::Lookup(const std::string& pesel, std::int32_t employeeId, PriorSums& out) const {
  out.Clear();
  PayrollPersonKeys keys;
  keys.Set(pesel, employeeId);
  for (int i = 0; i < keys.count; ++i) {
    const auto it = map_.find(keys.keys[static_cast<std::size_t>(i)]);
    if (it != map_.end()) out.Add(it->second);
  }
}
