/*
 * Builds monthly tables of a firm's contract bills and PPK payments and shows them through
 * ReportData. The two contract reports read bills with ReadMonthBills, run ContractCalc on them
 * and gather the results in memory before any row is written. The payroll report walks the payroll
 * table itself and writes a row when the person changes, which makes it depend on index order.
 * Cells go in by position, so the order of the Add calls must follow the order of the columns.
 */
#include "payroll/print/firmreports.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// The bills of the month under the flat rate or not, in bill-date order,
// each with its person's ee_id; false after a database failure (shown).
// The reader returns false to stop.
bool ReadMonthBills(std::int32_t firmId, int year, int month, bool flatRate,
                    const std::function<bool(dao::CdbRecordset&, const ContractRec&)>& take) {
  // Both bounds belong to the month. LastDayOfMonthIndex takes months counted from year 0: March
  // 2023 is 2023 * 12 + 3 - 1 = 24278.
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = LastDayOfMonthIndex(year * 12 + month - 1);
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "pit", dao::dbReadOnly);
    // The seek lands on the month's first bill of the wanted kind or on whatever follows it, so
    // the loop must test both the kind and the date. The index runs by kind and then date, which
    // lets the first mismatch end the scan.
    rs.Seek(">=", {dao::Variant(flatRate), DateKey(first)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      ContractRec r;
      r.Read(rs);
      if (r.IsFlatRate() != flatRate || r.bill_date > last) break;
      // A reader that stops early is no failure: the function still returns true.
      if (!take(rs, r)) break;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void AddPpkColumns(ReportData& report) {
  report.AddColumn("Nazwisko pracownika", 30, 0, 0, 2);
  report.AddColumn("Imię", 20, 0, 0, 2);
  report.AddColumn("Wpłata pracownika", 20, 1, 1, 2);
  report.AddColumn("Wpłata pracodawcy", 20, 1, 1, 2);
}

void AddPpkRow(ReportData& report, const std::string& surname, const std::string& firstName, const CAmount& ee,
               const CAmount& er) {
  report.AddRow();
  report.AddText(surname);
  report.AddText(firstName);
  report.AddAmount(ee);
  report.AddAmount(er);
}

}  // namespace

bool PrintContractTaxReport(std::int32_t firmId, const std::string& firmName, int year, int month, bool flatRate) {
  // Stays zero for advances, and under the flat rate unless LoadForMonth returns 1; zero later
  // leaves the threshold column out.
  CAmount threshold;
  if (flatRate) {
    ParmsRec parms;
    const int found = parms.LoadForMonth(CMonth(year, month));
    if (found < 0) return false;
    if (found == 1) threshold = parms.prog_ryczaltu;
  }
  struct Entry {
    PackedDate docDate, billDate;
    int number;
    CAmount amount, advance;
    std::int32_t eeId;
  };
  std::vector<Entry> entries;
  std::map<std::int32_t, std::string> names;
  bool cut = false;
  const bool read = ReadMonthBills(firmId, year, month, flatRate, [&](dao::CdbRecordset& rs, const ContractRec& r) {
    // Tested before the bill is added, so exactly 1024 bills fit without a warning and the 1025th
    // sets cut.
    if (entries.size() == kContractTaxReportRows) {
      cut = true;
      return false;
    }
    std::int32_t eeId = 0;
    ReadFieldAsLong(rs, "ee_id", &eeId);
    if (!names.count(eeId)) names[eeId] = ReadFieldText(rs, "nazwisko", 30) + " " + ReadFieldText(rs, "imie", 15);
    ContractCalc c;
    c.Compute(r);
    entries.push_back({r.doc_date, r.bill_date, r.number, r.bill_amt, c.advance, eeId});
    return true;
  });
  if (!read) return false;
  if (entries.empty()) {
    MsgBox("Zestawienie jest puste", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // Orders by the contract's year, month and number but not its day: number 2 of 30 March comes
  // before number 3 of 1 March. Bills equal in all three keep their bill-date order, thanks to the
  // stable sort. The limit was applied earlier, so a cut list holds the first bills by bill date,
  // not by contract number.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tuple(PackedYear(a.docDate), PackedMonth(a.docDate), a.number) <
           std::tuple(PackedYear(b.docDate), PackedMonth(b.docDate), b.number);
  });
  if (cut) {
    char text[128];
    std::snprintf(text, sizeof text, "Jest za dużo umów. Zestawienie będzie zawierać tylko %zu pierwszych.",
                  kContractTaxReportRows);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) return false;
  }
  ReportData report;
  report.title = firmName + " - " + (flatRate ? "ryczałt" : "zaliczki") + " od umów o dzieło i zleceń za " +
                 FormatMonthYear(year, month);
  report.AddColumn("Pracownik", 30, 0, 0, 2);
  report.AddColumn("Nr umowy", 12, 0, 0, 2);
  report.AddColumn("Data umowy", 12, 0, 0, 2);
  report.AddColumn("Data r-ku", 12, 0, 0, 2);
  report.AddColumn("Brutto", 12, 1, 1, 2);
  report.AddColumn(flatRate ? "Ryczałt" : "Zaliczka", 11, 1, 1, 2);
  const bool withThreshold = !threshold.IsZero();
  if (withThreshold) report.AddColumn("Przekroczony próg ryczałtu?", 10, 0, 0, 2);
  std::map<std::int32_t, CAmount> running;
  for (const Entry& e : entries) {
    report.AddRow();
    report.AddText(names[e.eeId]);
    report.AddText(FormatContractNumber(e.number, e.docDate));
    report.AddDate(e.docDate);
    report.AddDate(e.billDate);
    report.AddAmount(e.amount);
    report.AddAmount(e.advance);
    if (withThreshold) {
      CAmount& sum = running[e.eeId];
      // The sum follows the printed order. Reaching the threshold doesn't pass it: with a
      // threshold of 200, one person's bills of 120, 80 and 10 add up to 120, 200 and 210, and the
      // third alone is checked.
      sum += e.amount;
      report.AddCheck(threshold < sum);
    }
  }
  report.Show("ZalUmow", false, firmId, 0);
  return true;
}

bool PrintPpkPayrollReport(std::int32_t firmId, const std::string& firmName, int year, int month) {
  ReportData report;
  report.title = "Raport dla PPK z listy płac za " + FormatMonthYear(year, month);
  PayRefTable refs(firmId);
  bool found = false;
  if (refs.Load() && refs.PayoutDateOf(year, month, &found))
    report.title += ", data wypłaty: " + FormatPackedDate(refs.payoutDate);
  report.subtitle = firmName;
  report.showCounter = true;
  AddPpkColumns(report);
  const int listMonth = year * 12 + month - 1;
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "browse", dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(listMonth))});
    PayrollEntry person;
    CAmount ee, er;
    bool open = false;
    // Writes the finished person, skipping the state before the first row and people whose two
    // sums are both zero.
    auto flush = [&] {
      if (open && !(ee.IsZero() && er.IsZero())) AddPpkRow(report, person.nazwisko, person.imie, ee, er);
    };
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      if (static_cast<std::uint16_t>(mth) != listMonth) break;
      PayrollEntry e;
      e.Read(rs);
      // Rows of a person are merged while they stand next to each other; the PESEL keeps namesakes
      // apart.
      if (!open || e.nazwisko != person.nazwisko || e.imie != person.imie || e.PESEL != person.PESEL) {
        flush();
        person = e;
        ee = er = CAmount();
        open = true;
      }
      ee += e.ee_ppk;
      er += e.er_ppk;
    }
    // No later row closes the last person, so this must follow the loop.
    flush();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  report.Show("PPK", false, firmId, 0);
  return true;
}

bool PrintPpkContractReport(std::int32_t firmId, const std::string& firmName, int year, int month) {
  // Descending by surname, first name (bytes) and ID, as the list keeps them.
  using Key = std::tuple<std::string, std::string, std::int32_t>;
  std::map<Key, std::pair<CAmount, CAmount>, std::greater<Key>> people;
  // ReadMonthBills reads one kind per call; both passes add to the same map, so a person with
  // bills of both kinds gets a single row.
  for (const bool flatRate : {false, true}) {
    const bool read = ReadMonthBills(firmId, year, month, flatRate, [&](dao::CdbRecordset& rs, const ContractRec& r) {
      ContractCalc c;
      c.Compute(r);
      // Must come before the map is touched, since people[...] would create an entry and print a
      // row of zeros.
      if (c.ee_ppk.IsZero() && c.er_ppk.IsZero()) return true;
      std::int32_t eeId = 0;
      ReadFieldAsLong(rs, "ee_id", &eeId);
      auto& sums = people[{ReadFieldText(rs, "nazwisko", 30), ReadFieldText(rs, "imie", 15), eeId}];
      sums.first += c.ee_ppk;
      sums.second += c.er_ppk;
      return true;
    });
    if (!read) return false;
  }
  if (people.empty()) {
    MsgBox("Raport jest pusty", MB_OK);
    return false;
  }
  ReportData report;
  report.title = "Raport dla PPK z rachunków wystawionych w " + FormatMonthYear(year, month);
  report.subtitle = firmName;
  report.showCounter = true;
  AddPpkColumns(report);
  for (const auto& [key, sums] : people) AddPpkRow(report, std::get<0>(key), std::get<1>(key), sums.first, sums.second);
  report.Show("PPK", false, firmId, 0);
  return true;
}
