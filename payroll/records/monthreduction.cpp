#include "payroll/records/monthreduction.h"

#include <algorithm>

#include "database/fields/fieldhelpers.h"
#include "ownertax/taxscale.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

bool MonthSharesReduction(int taxMonth) {
  return PayrollRulesOf(taxMonth / 12, taxMonth % 12 + 1).reducingInContracts;
}

CAmount MonthlyReduction(CAmount reducingAmount, int count, int divisor) {
  if (count == 0) return CAmount();
  CAmount d = reducingAmount;
  if (count == 2) d += reducingAmount;
  if (divisor != 0) d.MulDiv(1, static_cast<std::uint16_t>(divisor + 1)).Round(2);
  return d;
}

void NameReductionItem(dao::CdbDatabase& db, LimitItem& item) {
  if (item.employeeId == 0) return;
  dao::CdbRecordset ee =
      db.OpenRecordset("SELECT nazwisko, imie1 FROM ee WHERE id = ?", dao::dbOpenSnapshot,
                       dao::dbForwardOnly, {dao::Variant(item.employeeId)});
  if (ee.GetEOF()) return;
  item.surname = ReadFieldText(ee, "nazwisko", 30);
  item.firstName = ReadFieldText(ee, "imie1", 15);
}

CAmount ReductionTakenBefore(const std::vector<ReductionItem>& items, const LimitPlace& place) {
  CAmount sum;
  for (const ReductionItem& i : items)
    if (i.item.place < place) sum += i.taken;
  return sum;
}

namespace {

bool Wanted(const std::set<std::int32_t>* employees, std::int32_t id) {
  return employees == nullptr || employees->count(id) != 0;
}

void SortByPlace(ReductionMonth& month) {
  for (auto& [person, items] : month)
    std::stable_sort(
        items.begin(), items.end(),
        [](const ReductionItem& a, const ReductionItem& b) { return a.item.place < b.item.place; });
}

}  // namespace

bool LoadReductionMonth(dao::CdbDatabase& db, PayRefTable& refs, int taxMonth,
                        const std::set<std::int32_t>* employees, ReductionMonth& out, bool bills) {
  out.clear();
  if (!refs.IsLoaded() && !refs.Load()) return false;
  std::vector<std::pair<int, PackedDate>> lists;  // list month, payout date
  for (bool more = refs.Begin(taxMonth, taxMonth, PayRefTable::kByPayout, 0); more;
       more = refs.Next())
    if (refs.GetCurrentMonth() == taxMonth) lists.emplace_back(refs.listMonth, refs.payoutDate);
  for (const auto& [listMonth, payoutDate] : lists) {
    dao::CdbRecordset rs = db.OpenRecordset(
        "SELECT PESEL, basic, ee_id, nazwisko, imie, tax_free, pomn_zal FROM payroll WHERE mth = ?",
        dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(static_cast<std::int16_t>(listMonth))});
    // Its fields found once: the list may be long.
    const int eeAt = rs.GetEOF() ? 0 : rs.FieldIndex("ee_id");
    const int freeAt = rs.GetEOF() ? 0 : rs.FieldIndex("tax_free");
    const int basicAt = rs.GetEOF() ? 0 : rs.FieldIndex("basic");
    const int keyAt = rs.GetEOF() ? 0 : rs.FieldIndex("PESEL");
    const int surnameAt = rs.GetEOF() ? 0 : rs.FieldIndex("nazwisko");
    const int nameAt = rs.GetEOF() ? 0 : rs.FieldIndex("imie");
    const int takenAt = rs.GetEOF() ? 0 : rs.FieldIndex("pomn_zal");
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ReductionItem r;
      LimitItem& i = r.item;
      i.employeeId = LongAt(rs, eeAt);
      if (!Wanted(employees, i.employeeId)) continue;
      if (BoolAt(rs, freeAt)) continue;
      i.additional = !BoolAt(rs, basicAt);
      TextAt(rs, keyAt, 11, i.key);
      TextAt(rs, surnameAt, 30, i.surname);
      TextAt(rs, nameAt, 15, i.firstName);
      i.listMonth = listMonth;
      i.month = taxMonth;
      i.place = RowPlace(payoutDate, listMonth, i.additional, i.key);
      r.taken = AmountAt(rs, takenAt);
      out[LimitPersonOf(i)].push_back(std::move(r));
    }
  }
  if (!bills) {
    SortByPlace(out);
    return true;
  }
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT rowid AS rid, ee_id, nazwisko, imie, bill_date, doc_mth, doc_day, number, ryczalt, "
      "pomn_zal "
      "FROM contract WHERE bill_date >= ? AND bill_date <= ?",
      dao::dbOpenSnapshot, dao::dbForwardOnly,
      {DateKey(MakePackedDate(taxMonth / 12, taxMonth % 12 + 1, 1)),
       DateKey(LastDayOfMonthIndex(taxMonth))});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ReductionItem b;
    LimitItem& i = b.item;
    i.bill = true;
    ReadFieldAsLong(rs, "ee_id", &i.employeeId);
    if (!Wanted(employees, i.employeeId)) continue;
    std::uint8_t flat = 0;
    ReadFieldBool(rs, "ryczalt", &flat);
    if (flat != 0) continue;
    ReadLimitBill(rs, i);
    i.month = taxMonth;
    i.place = BillPlace(i.billDate, i.rowid);
    GetAmountField(rs, "pomn_zal", b.taken);
    out[LimitPersonOf(i)].push_back(std::move(b));
  }
  SortByPlace(out);
  return true;
}

namespace {

// The monthly reducing amount of the scale of the month (1/12 of the amount
// art. 27 ust. 1 takes off the tax of the year), for files that hold no
// payroll parameters.
CAmount ScaleReducingAmount(int year, int month) {
  const std::int64_t yearly =
      -static_cast<std::int64_t>(FindTaxScale(year, month).brackets[0].taxAtThreshold);
  return CAmount::FromRaw(yearly * 100 / 12);
}

// The tax of a base at the scale's lowest rate of the month.
CAmount LowestRateTax(CAmount base, int year, int month) {
  base.Round(0);
  return BillTimes(base,
                   CRatio(static_cast<std::int16_t>(FindTaxScale(year, month).brackets[0].rate)));
}

// What a stored item took: all of the reduction where tax remained, else the
// tax it had before the reduction.
CAmount Taken(CAmount reduction, CAmount taxDue, CAmount taxBefore) {
  if (reduction.IsZero()) return CAmount();
  return CAmount() < taxDue ? reduction : std::min(reduction, taxBefore);
}

}  // namespace

bool HoldsStoredReductions(dao::CdbDatabase& db) {
  for (const char* table : {"payroll", "contract"}) {
    dao::CdbRecordset rs =
        db.OpenRecordset(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE pomn_zal <> 0",
                         dao::dbOpenSnapshot, dao::dbForwardOnly);
    if (LongFromVariant(rs.FieldValue("n")) != 0) return true;
  }
  return false;
}

void FillStoredReductions(dao::CdbDatabase& db) {
  PayRefTable refs(0);
  refs.LoadFrom(db);
  dao::CdbRecordset parms = db.OpenRecordset("eeparms", dao::dbOpenTable);
  parms.SetIndex("PrimaryKey");
  dao::CdbRecordset rows = db.OpenRecordset("payroll", dao::dbOpenTable);
  // The table as the upgrade finds it: without the columns later steps add.
  FieldOrdinals fields(true);
  for (rows.MoveFirst(); !rows.GetEOF(); rows.MoveNext()) {
    PayrollEntry r;
    r.Read(rows, fields);
    std::int16_t mth = 0;
    ReadFieldShort(rows, "mth", &mth);
    const int list = static_cast<std::uint16_t>(mth);
    bool found = false;
    if (r.tax_free || r.additional || r.ee_id == 0 ||
        !refs.PayoutDateOf(list / 12, list % 12 + 1, &found))
      continue;
    const int payout = MonthOfPacked(refs.payoutDate);
    if (!MonthSharesReduction(payout)) continue;
    MonthIndex l, z, p;
    l.value = static_cast<std::uint16_t>(list);
    z.value = static_cast<std::uint16_t>(refs.zusMonth);
    p.value = static_cast<std::uint16_t>(payout);
    EeParmsRec ee;
    ee.ReadForPayroll(parms, r.ee_id, &l, &z, &p);
    const int year = payout / 12, month = payout % 12 + 1;
    const int count = ee.b17_75 != 0 || ee.nie_zal != 0 ? 0 : ee.odl_wolna;
    const CAmount reduction =
        MonthlyReduction(ScaleReducingAmount(year, month), count, ee.dziel_wolna);
    const CAmount taken = Taken(reduction, r.tax_due,
                                LowestRateTax(r.ulgi != 0 ? r.dochod0 : r.tax_base, year, month));
    if (taken.IsZero()) continue;
    rows.Edit();
    WriteFieldAmount(rows, "pomn_zal", &taken);
    rows.Update();
  }
  dao::CdbRecordset bills = db.OpenRecordset("contract", dao::dbOpenTable);
  for (bills.MoveFirst(); !bills.GetEOF(); bills.MoveNext()) {
    ContractRec b;
    b.Read(bills);
    if (b.bill_date == 0 || b.IsFlatRate()) continue;
    const int billMonth = MonthOfPacked(b.bill_date);
    if (!MonthSharesReduction(billMonth)) continue;
    std::int32_t id = 0;
    ReadFieldAsLong(bills, "ee_id", &id);
    MonthIndex m;
    m.value = static_cast<std::uint16_t>(billMonth);
    EeParmsRec ee;
    ee.ReadForPayroll(parms, id, &m, &m, &m);
    if (ee.b17_75 == 0) continue;
    const int year = billMonth / 12, month = billMonth % 12 + 1;
    const CAmount reduction =
        MonthlyReduction(ScaleReducingAmount(year, month), ee.odl_wolna, ee.dziel_wolna);
    ContractCalc c;
    c.Compute(b);
    const CAmount before = b.ulgi != 0 ? CAmount()
                           : b.HasFlag(contractflag::kWyzszaStawka) && HasTaxScale(year, month)
                               ? BillTimes(c.tax_base, GetScaleHigherRate(year, month))
                               : LowestRateTax(c.tax_base, year, month);
    const CAmount taken = Taken(reduction, b.tax_due, before);
    if (taken.IsZero()) continue;
    bills.Edit();
    WriteFieldAmount(bills, "pomn_zal", &taken);
    bills.Update();
  }
}
