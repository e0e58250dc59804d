#include "payroll/contracts/contractstore.h"

#include <map>
#include <set>
#include <utility>

#include "base/amount/amountrange.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "firms/calendar.h"
#include "ownertax/taxscale.h"
#include "payroll/compute/yearlimit.h"
#include "payroll/lists/limitsettle.h"
#include "payroll/records/monthreduction.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "payroll/records/taxmonths.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

dao::Variant MonthKey(int month) { return dao::Variant(static_cast<std::int16_t>(month)); }

// The highest number of the month in an open recordset over index numb.
int NextNumberIn(dao::CdbRecordset& rs, int docMonth) {
  rs.Seek("<", {MonthKey(docMonth + 1)});
  if (rs.GetNoMatch()) return 1;
  std::int16_t mth = 0;
  ReadFieldAsShort(rs, "doc_mth", &mth);
  if (static_cast<std::uint16_t>(mth) != docMonth) return 1;
  std::int32_t n = 0;
  ReadFieldAsLong(rs, "number", &n);
  return n + 1;
}

// A row of another person with the month and number.
bool NumberTakenByOther(dao::CdbRecordset& rs, int docMonth, int number, std::int32_t employeeId) {
  rs.Seek(">=", {MonthKey(docMonth), dao::Variant(static_cast<std::int32_t>(number))});
  for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
    std::int16_t mth = 0;
    std::int32_t n = 0, ee = 0;
    ReadFieldAsShort(rs, "doc_mth", &mth);
    ReadFieldAsLong(rs, "number", &n);
    if (static_cast<std::uint16_t>(mth) != docMonth || n != number) return false;
    ReadFieldAsLong(rs, "ee_id", &ee);
    if (ee != employeeId) return true;
  }
  return false;
}

std::string ContractMonthText(int docMonth) { return FormatMonthYear(docMonth / 12, docMonth % 12 + 1); }

}  // namespace

int NextContractNumber(std::int32_t firmId, int docMonth) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "numb", dao::dbReadOnly);
    return NextNumberIn(rs, docMonth);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return 0;
  }
}

bool BillWhole(const ContractRec& rec, const std::string& person) {
  const std::string figure = rec.NullFigure();
  if (figure.empty()) return true;
  const PackedDate date = rec.bill_date != 0 ? rec.bill_date : rec.doc_date;
  ShowTotalOutOfRange(
      "„" + figure + "” rachunku nr " + std::to_string(rec.number) + " pracownika " + person,
      FormatMonthYear(PackedYear(date), PackedMonth(date)), "Rachunek nie został zapisany.");
  return false;
}

BillFault CheckBillForSaving(const ContractRec& r) {
  if (r.from_date != 0 && r.from_date < r.doc_date)
    return {
        "Data początkowa okresu wykonywania nie może być wcześniejsza niż data podpisania umowy",
        2320};
  if (r.thru_date != 0 && r.thru_date < r.from_date) return {LoadStringId(65271), 2320};
  if (r.bill_date != 0 && r.bill_date < r.from_date)
    return {"Data rachunku nie może być wcześniejsza niż data początkowa okresu wykonywania", 2322};
  constexpr const char* kCorrection =
      " Rachunek poprawia się, zmieniając go, albo wystawia się osobny rachunek.";
  const struct {
    const CAmount& amount;
    const char* what;
    int control;
  } amounts[] = {{r.doc_amt, "Kwota brutto umowy", 2318},
                 {r.bill_amt, "Kwota brutto rachunku", 2329},
                 {r.podst_emeryt, "Podstawa składek emerytalnej i rentowych", 2330},
                 {r.podst_chorob, "Podstawa składki chorobowej", 2331}};
  for (const auto& a : amounts)
    if (a.amount.IsNegative())
      return {std::string(a.what) + " nie może być ujemna." + kCorrection, a.control};
  // A treaty lowers the tax of art. 29, never raises it.
  if (r.IsArt29() && r.HasResidenceCertificate() &&
      (r.rt_umowa.GetValue() < 0 || kArt29Rate.GetValue() < r.rt_umowa.GetValue()))
    return {"Stawka podatku z umowy o unikaniu podwójnego opodatkowania nie może być wyższa niż 20% (art. 29 "
            "ust. 1 pkt 1 ustawy o podatku dochodowym)",
            2384};
  return {};
}

namespace {

// The lists whose Labour Fund the bill (dated now, and before) changed.
bool StaleFundListsOfDates(std::int32_t firmId, std::int32_t employeeId, PackedDate now, PackedDate was,
                           std::string& told) {
  if (now != 0 && !StaleLabourFundLists(firmId, employeeId, MonthOfPacked(now), told)) return false;
  if (was != 0 && (now == 0 || MonthOfPacked(was) != MonthOfPacked(now)))
    return StaleLabourFundLists(firmId, employeeId, MonthOfPacked(was), told);
  return true;
}

void TellStaleFundLists(const std::string& told) {
  if (told.empty()) return;
  MsgBox("Rachunek zmienia składkę na Fundusz Pracy na liście płac osoby:\n" + told +
             "\nPrzelicz tę listę (\"Przelicz listę\"): do tego czasu rozliczenie ZUS za ten miesiąc nie powstanie.",
         MB_OK | MB_ICONINFORMATION);
}

}  // namespace

ContractSaveResult SaveContract(const ContractSaveRequest& q, ContractRec& rec,
                                std::vector<std::uint8_t>* savedBookmark) {
  if (const BillFault fault = CheckBillForSaving(rec); !fault.message.empty()) {
    const PackedDate date = rec.bill_date != 0 ? rec.bill_date : rec.doc_date;
    MsgBox("Rachunek z " + FormatPackedDate(date, true) + " do umowy nr " +
               FormatContractNumber(rec.number, rec.doc_date) + " pracownika " + q.surname + " " +
               q.firstName + ": " + fault.message + "\nRachunek nie został zapisany.",
           MB_OK | MB_ICONEXCLAMATION);
    return ContractSaveResult::kRefused;
  }
  try {
    DbRef db;
    OpenFirmDatabase(db, q.firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    if (!BillWhole(rec, q.surname + " " + q.firstName)) return ContractSaveResult::kRefused;
    // The later items of the person's years for the yearly limit: of the
    // bill's date, and of the date it had when it was stored before.
    LimitSettlement settlement({q.firmId, q.deferralAfter10January});
    const std::set<std::int32_t> person{q.employeeId};
    if (rec.bill_date != 0) {
      settlement.Watch(PackedYear(rec.bill_date), &person);
      settlement.WatchTaxMonth(MonthOfPacked(rec.bill_date), &person);
    }
    PackedDate was = 0;
    if (!q.bookmark.empty()) {
      dao::CdbRecordset stored = OpenFirmTable(db, q.firmId, "contract", "", dao::dbReadOnly);
      stored.SetBookmark(q.bookmark);
      was = ReadPackedDate(stored, "bill_date");
      if (was != 0) {
        settlement.Watch(PackedYear(was), &person);
        settlement.WatchTaxMonth(MonthOfPacked(was), &person);
      }
    }
    if (!settlement.Begin()) return ContractSaveResult::kFailed;
    if (q.yearSumsDate != 0) {
      // The dialog read them before the lock.
      BillYearSums now;
      if (!LoadBillYearSums(q.firmId, q.employeeId, q.yearSumsDate, q.bookmark, now))
        return ContractSaveResult::kFailed;
      if (!(now == q.yearSums)) return ContractSaveResult::kSumsChanged;
    }
    const int month = rec.DocMonth();
    if (month != q.loadedMonth || rec.number != q.loadedNumber) {
      dao::CdbRecordset numbers = OpenFirmTable(db, q.firmId, "contract", "numb", dao::dbReadOnly);
      if (NumberTakenByOther(numbers, month, rec.number, q.employeeId)) {
        if (!q.bookmark.empty()) {
          MsgBox("Nie można zmienić numeru umowy na " + std::to_string(rec.number) + ", bo w " + ContractMonthText(month) +
                     " jest już umowa o tym numerze z innym pracownikiem",
                 MB_OK | MB_ICONEXCLAMATION);
          return ContractSaveResult::kRefused;
        }
        const int next = NextNumberIn(numbers, month);
        if (MsgBox("Jest już umowa o numerze " + std::to_string(rec.number) + " w " + ContractMonthText(month) +
                       " z innym pracownikiem.\nBieżąca umowa zostanie zapisana z kolejnym wolnym numerem tj. " +
                       std::to_string(next),
                   MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
          return ContractSaveResult::kRefused;
        rec.number = static_cast<std::int16_t>(next);
      }
    }
    dao::CdbRecordset rs = OpenFirmTable(db, q.firmId, "contract", "", 0);
    if (q.bookmark.empty()) {
      rs.AddNew();
      SetFieldLong(rs, "ee_id", q.employeeId);
    } else {
      rs.SetBookmark(q.bookmark);
      rs.Edit();
    }
    rec.Write(rs);
    SetFieldString(rs, "nazwisko", CutToChars(q.surname, 30));
    SetFieldString(rs, "imie", CutToChars(q.firstName, 15));
    rs.Update();
    const std::vector<std::uint8_t> saved = q.bookmark.empty() ? rs.GetLastModified() : q.bookmark;
    const std::int64_t savedRowid = dao::CdbRecordset::TableBookmarkRowid(saved);
    LimitSettleReport report;
    if (!settlement.Finish([&](const LimitItem& i) { return i.bill && i.rowid == savedRowid; }, report))
      return ContractSaveResult::kFailed;
    std::string fund;
    if (!StaleFundListsOfDates(q.firmId, q.employeeId, rec.bill_date, was, fund)) return ContractSaveResult::kFailed;
    transaction.Commit();
    if (savedBookmark != nullptr) *savedBookmark = saved;
    report.Tell();
    TellStaleFundLists(fund);
    std::vector<int> taxMonths = report.taxMonths;
    for (const PackedDate d : {rec.bill_date, was})
      if (d != 0) taxMonths.push_back(MonthOfPacked(d));
    TellTaxMonthsChanged(q.firmId, taxMonths);
    return ContractSaveResult::kSaved;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return ContractSaveResult::kFailed;
  }
}

bool DeleteContract(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                    bool deferralAfter10January) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "", 0);
    rs.SetBookmark(bookmark);
    const PackedDate date = ReadPackedDate(rs, "bill_date");
    LimitSettlement settlement({firmId, deferralAfter10January});
    const std::set<std::int32_t> person{employeeId};
    if (date != 0) {
      settlement.Watch(PackedYear(date), &person);
      settlement.WatchTaxMonth(MonthOfPacked(date), &person);
    }
    if (!settlement.Begin()) return false;
    rs.Delete();
    LimitSettleReport report;
    if (!settlement.Finish([](const LimitItem&) { return false; }, report)) return false;
    std::string fund;
    if (!StaleFundListsOfDates(firmId, employeeId, date, 0, fund)) return false;
    transaction.Commit();
    report.Tell();
    TellStaleFundLists(fund);
    std::vector<int> taxMonths = report.taxMonths;
    if (date != 0) taxMonths.push_back(MonthOfPacked(date));
    TellTaxMonthsChanged(firmId, taxMonths);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

namespace {

// The relief sums of the person's other bills of the year up to the date,
// and the pension bases of those that stand before the bill (at self).
void AddBillSums(dao::CdbDatabase& db, std::int32_t employeeId, PackedDate billDate, const LimitPlace& self,
                 std::int64_t selfRowid, BillYearSums& out) {
  const int year = PackedYear(billDate);
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT rowid AS rid, * FROM contract WHERE ee_id = ? AND bill_date >= ? AND bill_date <= ?",
      dao::dbOpenSnapshot, dao::dbForwardOnly,
      {dao::Variant(employeeId), DateKey(MakePackedDate(year, 1, 1)), DateKey(billDate)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::int64_t rowid = LongFromVariant(rs.FieldValue("rid"));
    if (rowid == selfRowid) continue;
    ContractRec r;
    r.Read(rs);
    if (r.bill_date == 0) continue;
    if (r.BearsPensionInsurance() && BillPlace(r.bill_date, rowid) < self) out.pensionBaseBefore += r.podst_emeryt;
    if (r.IsFlatRate()) continue;
    if (r.CostKind() == ContractCostKind::kAuthor) out.authorCosts += r.cost;
    if (r.ulgi == 0) continue;
    if (r.tax_due.IsZero()) {
      out.exemptRevenue += r.bill_amt + r.er_ppk;
    } else {
      // A taxed part means the yearly limit was used up by this bill.
      const CAmount limit = GetYouthReliefLimit(year);
      if (out.exemptRevenue < limit) out.exemptRevenue = limit;
    }
  }
}

}  // namespace

bool LoadBillYearSums(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate,
                      const std::vector<std::uint8_t>& exclude, BillYearSums& out) {
  out = BillYearSums();
  if (billDate == 0) return true;
  const int year = PackedYear(billDate);
  PayRefTable refs(firmId);
  if (!refs.Load()) return false;
  try {
    DbRef db;
    // The bill stands at its date after the stored bills of the day before
    // it (a new one after all of them).
    const std::int64_t selfRowid = exclude.empty() ? kNewBillRowid : dao::CdbRecordset::TableBookmarkRowid(exclude);
    const LimitPlace self = BillPlace(billDate, selfRowid);
    OpenFirmDatabase(db, firmId);
    AddBillSums(*db.GetDatabase(), employeeId, billDate, self, selfRowid, out);
    PriorSums taxSums;
    const int billMonth = MonthOfPacked(billDate);
    // The lists paid in the year up to the bill's month (the reliefs) and
    // those whose rows came before the bill in its ZUS year (the limit).
    struct List {
      int payoutMonth = 0;
      bool tax = false, zus = false;
    };
    std::map<int, List> lists;
    for (bool more = refs.Begin(year * 12, billMonth, PayRefTable::kByPayout | PayRefTable::kByZus, 0); more;
         more = refs.Next()) {
      const int pm = refs.GetCurrentMonth();
      List l{pm, pm / 12 == year && pm <= billMonth,
             refs.zusMonth / 12 == year && ListPlace(PayrollMoment(refs.payoutDate, refs.zusMonth), refs.listMonth) < self};
      if (l.tax || l.zus) lists[refs.listMonth] = l;
    }
    for (const auto& [listMonth, l] : lists) {
      dao::CdbRecordset rows = db.GetDatabase()->OpenRecordset(
          "SELECT * FROM payroll WHERE mth = ? AND ee_id = ?", dao::dbOpenSnapshot, 0,
          {MonthKey(listMonth), dao::Variant(employeeId)});
      for (; !rows.GetEOF(); rows.MoveNext()) {
        PayrollEntry r;
        r.Read(rows);
        if (l.tax && !r.tax_free) AddPayrollRowTaxSums(taxSums, r, l.payoutMonth);
        if (l.zus) out.pensionBaseBefore += r.podst_zus + r.podst_zus_inna;
      }
    }
    out.exemptRevenue += taxSums.exempt;
    if (MonthSharesReduction(billMonth)) {
      const std::set<std::int32_t> person{employeeId};
      ReductionMonth month;
      if (!LoadReductionMonth(*db.GetDatabase(), refs, billMonth, &person, month)) {
        out = BillYearSums();
        return false;
      }
      for (const auto& [key, items] : month)
        out.reductionBefore += ReductionTakenBefore(items, self);
    }
  } catch (const dao::CdbException& e) {
    out = BillYearSums();
    ShowDaoError(e);
    return false;
  }
  return true;
}

namespace {

// The person's Labour Fund month at the payer (month a MonthIndex): the
// bases of his bills of the month that bear the fund (the row of exclude
// left out) and of his rows of the lists of that ZUS month, converted to a
// full month; his PPK pay of the month; his rows, with their list months.
// False after a failure (shown).
struct FundMonth {
  CAmount base, ppkPay;
  std::vector<std::pair<int, PayrollEntry>> rows;
};
bool ReadFundMonth(std::int32_t firmId, std::int32_t employeeId, int month,
                   const std::vector<std::uint8_t>& exclude, FundMonth& out) {
  out = FundMonth();
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  const PackedDate last = LastDayOfMonthIndex(month);
  PayRefTable refs(firmId);
  if (!refs.Load()) return false;
  std::vector<std::pair<int, int>> lists;  // list month, its working days
  for (bool more = refs.Begin(month, month, PayRefTable::kByZus, 0); more; more = refs.Next()) {
    Calendar calendar;
    if (ReadCalendarFile(firmId, refs.listMonth / 12, calendar) == 0) return false;
    lists.emplace_back(refs.listMonth, calendar.NormDays(refs.listMonth % 12 + 1));
  }
  try {
    DbRef db;
    dao::CdbRecordset bills = OpenFirmTable(db, firmId, "contract", "bill", dao::dbReadOnly);
    bills.Seek(">=", {dao::Variant(employeeId), DateKey(first)});
    for (; IsEmployeeRow(bills, employeeId); bills.MoveNext()) {
      if (ReadPackedDate(bills, "bill_date") > last) break;
      if (!exclude.empty() && bills.GetBookmark() == exclude) continue;
      ContractRec r;
      r.Read(bills);
      if (r.rt_fp.GetValue() != 0) out.base += r.bill_amt;
      if (r.rt_ee_emeryt.GetValue() != 0 || r.rt_er_emeryt.GetValue() != 0) out.ppkPay += r.bill_amt;
    }
    for (const auto& [listMonth, workdays] : lists) {
      dao::CdbRecordset rows = db.GetDatabase()->OpenRecordset(
          "SELECT * FROM payroll WHERE mth = ? AND ee_id = ?", dao::dbOpenSnapshot, 0,
          {MonthKey(listMonth), dao::Variant(employeeId)});
      for (; !rows.GetEOF(); rows.MoveNext()) {
        PayrollEntry r;
        r.Read(rows);
        if (r.rt_fp.GetValue() != 0) out.base += r.FullMonthBase(workdays);
        out.ppkPay += r.podst_zus;
        out.rows.emplace_back(listMonth, std::move(r));
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

}  // namespace

bool LoadBillLabourFundMonth(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate,
                             const std::vector<std::uint8_t>& exclude, CAmount& out,
                             CAmount* ppkPay) {
  out = CAmount();
  if (ppkPay) *ppkPay = CAmount();
  if (billDate == 0) return true;
  FundMonth month;
  if (!ReadFundMonth(firmId, employeeId, MonthOfPacked(billDate), exclude, month)) return false;
  out = month.base;
  if (ppkPay) *ppkPay = month.ppkPay;
  return true;
}

bool StaleLabourFundLists(std::int32_t firmId, std::int32_t employeeId, int month, std::string& told) {
  FundMonth m;
  if (!ReadFundMonth(firmId, employeeId, month, {}, m)) return false;
  if (m.rows.empty()) return true;
  ParmsRec parms;
  MonthIndex at;
  at.value = static_cast<std::uint16_t>(month);
  // Without the month's parameters nothing can be decided (nor the list
  // computed): nothing is told.
  const int found = ParmsHistory::Find(parms, &at, &at, nullptr);
  if (found < 0) return false;
  if (found == 0) return true;
  const bool due = LabourFundDue(m.base, parms.placa_min);
  std::set<std::pair<int, bool>> lists;
  std::string who;
  for (const auto& [listMonth, row] : m.rows)
    if (row.LabourFundStale(due)) {
      lists.emplace(listMonth, row.additional);
      who = row.nazwisko + " " + row.imie;
    }
  for (const auto& [listMonth, additional] : lists)
    told += std::string(told.empty() ? "" : "\n") + (additional ? "dodatkowa lista płac za " : "lista płac za ") +
            MonthIndexText(listMonth) + " (" + who + "): składka na Fundusz Pracy jest teraz " +
            (due ? "należna" : "nienależna") + ", bo suma podstaw osoby w miesiącu wynosi " +
            m.base.FormatEx(true, 2, true, false, true) + " zł wobec minimalnego wynagrodzenia " +
            parms.placa_min.FormatEx(true, 2, true, false, true) + " zł (" + LabourFundProvision(month) + ")";
  return true;
}

bool PreviousMonthPpkRevenue(std::int32_t firmId, std::int32_t employeeId, PackedDate billDate, CAmount& out) {
  const int previous = MonthOfPacked(billDate) - 1;
  const PackedDate first = MakePackedDate(previous / 12, previous % 12 + 1, 1);
  const PackedDate last = LastDayOfMonthIndex(previous);
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "bill", dao::dbReadOnly);
    CAmount sum;
    rs.Seek(">=", {dao::Variant(employeeId), DateKey(first)});
    for (; IsEmployeeRow(rs, employeeId); rs.MoveNext()) {
      if (ReadPackedDate(rs, "bill_date") > last) break;
      ContractRec r;
      r.Read(rs);
      ContractCalc c;
      c.Compute(r);
      sum += c.er_ppk;
    }
    out = sum;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool FirmBillParameters::Load(PackedDate date, BillParameters& out) {
  const CMonth month(PackedYear(date), PackedMonth(date));
  BillParameters p;
  MonthIndex m;
  m.value = static_cast<std::uint16_t>(PackedYear(date) * 12 + PackedMonth(date) - 1);
  if (!ParmsHistory::Lookup(p.parms, &m, &m)) return false;
  p.ee.Clear();
  if (p.ee.LoadAt(firmId_, employeeId_, month) < 0) return false;
  if (!LoadBillYearSums(firmId_, employeeId_, date, bookmark_, p.year)) return false;
  if (!LoadBillLabourFundMonth(firmId_, employeeId_, date, bookmark_, p.fpOtherBase,
                               &p.ppkOtherPay))
    return false;
  out = p;
  return true;
}

void ForEachComputedBill(std::int32_t firmId, std::int32_t employeeId, PackedDate first, PackedDate last,
                         const std::function<void(const ContractRec&, const ContractCalc&)>& take) {
  ForEachComputedBill(firmId, employeeId, first, last,
                      [&](const ContractRec& b, const ContractCalc& c,
                          const std::vector<std::uint8_t>&) { take(b, c); });
}

void ForEachComputedBill(std::int32_t firmId, std::int32_t employeeId, PackedDate first,
                         PackedDate last,
                         const std::function<void(const ContractRec&, const ContractCalc&,
                                                  const std::vector<std::uint8_t>&)>& take) {
  DbRef db;
  OpenFirmDatabase(db, firmId);
  std::vector<platform::dao::Variant> params;
  if (employeeId != 0) params.push_back(platform::dao::Variant(employeeId));
  params.push_back(DateKey(first));
  params.push_back(DateKey(last));
  platform::dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      employeeId != 0 ? "SELECT rowid AS rid, * FROM contract WHERE ee_id = ? AND bill_date >= ? "
                        "AND bill_date <= ? "
                        "ORDER BY bill_date, rowid"
                      : "SELECT rowid AS rid, * FROM contract WHERE bill_date >= ? AND bill_date "
                        "<= ? ORDER BY bill_date, rowid",
      platform::dao::dbOpenSnapshot, platform::dao::dbForwardOnly, params);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ContractRec b;
    b.Read(rs);
    ContractCalc calc;
    calc.Compute(b);
    take(b, calc, dao::CdbRecordset::TableRowidBookmark(LongFromVariant(rs.FieldValue("rid"))));
  }
}
