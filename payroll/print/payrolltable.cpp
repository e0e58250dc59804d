#include <algorithm>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ledger/print/printout.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/eerec.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

bool LoadPrintedRows(const PayrollPrintSetup& setup, std::vector<PayrollEntry>& rows) {
  if (!LoadPayrollMonth(setup.firmId, setup.listMonth, rows)) return false;
  std::erase_if(rows, [&](const PayrollEntry& r) { return !setup.filter.Passes(r); });
  return true;
}

bool LoadRowsToPrint(const PayrollPrintSetup& setup, std::vector<PayrollEntry>& rows) {
  if (!LoadPrintedRows(setup, rows)) return false;
  if (!rows.empty()) return true;
  MsgBox("Nie ma czego drukować", 0);
  return false;
}

void GetPayrollPersonId(std::int32_t firmId, const PayrollEntry& row, std::string& kind, std::string& number) {
  kind.clear();
  number.clear();
  if (row.PESEL.empty()) return;
  if (row.PESEL[0] != '*') {
    kind = "PESEL";
    number = row.PESEL;
    return;
  }
  EeRec ee;
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "ee", "id", dao::dbReadOnly);
    rs.Seek("=", {dao::Variant(static_cast<std::int32_t>(std::atol(row.PESEL.c_str() + 1)))});
    if (rs.GetNoMatch()) return;
    ee.Read(rs);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  const std::pair<const char*, const std::string*> ids[] = {
      {"PESEL", &ee.PESEL}, {"dowód osobisty", &ee.dow_osob_nr}, {"paszport", &ee.passport}};
  for (const auto& [name, value] : ids)
    if (!value->empty()) {
      kind = name;
      number = *value;
      return;
    }
}

std::string FormatPayrollPersonId(std::int32_t firmId, const PayrollEntry& row, bool peselLabel) {
  std::string kind, number;
  GetPayrollPersonId(firmId, row, kind, number);
  if (kind.empty()) return {};
  if (kind == "PESEL") return (peselLabel ? "PESEL " : "") + number;
  return kind + " " + number;
}

bool IsPrintedFor(PrintedWhen when, PackedDate payout) {
  const PayrollYearRules& rules = PayrollRulesOf(PackedYear(payout), PackedMonth(payout));
  switch (when) {
    case PrintedWhen::kAlways: return true;
    case PrintedWhen::kHealthNotDeducted: return !rules.healthDeducted;
    case PrintedWhen::kHealthDeducted: return rules.healthDeducted;
    case PrintedWhen::kMiddleClassRelief: return rules.middleClassRelief;
    case PrintedWhen::kDeferral: return rules.deferralLimit != 0;
  }
  return false;
}

void SqueezeToFit(PdfPage& page, const std::string& text, double room, int baseScale) {
  page.SetHorizontalScale(baseScale);
  const int width = static_cast<int>(page.TextWidth(text) + 1);
  const int fit = static_cast<int>(room);
  if (width > fit) page.SetHorizontalScale((baseScale * fit + width / 2) / width);
}

namespace {

using When = PrintedWhen;

struct TableRow {
  const char* label;
  CAmount PayrollEntry::* value;  // null: the bonus of the index
  CRatio PayrollEntry::* rate;
  When when;
  int bonus = -1;
};

// The amount rows, after the four rows of the person.
constexpr TableRow kAmountRows[] = {
    {"wynagrodzenie podstawowe", &PayrollEntry::basic_salary, nullptr, When::kAlways},
    {"wynagrodzenie urlopowe", &PayrollEntry::urlopowe, nullptr, When::kAlways},
    {"premia brutto", &PayrollEntry::premia_brutto, nullptr, When::kAlways},
    {"dodatek 1", nullptr, nullptr, When::kAlways, 0},
    {"dodatek 2", nullptr, nullptr, When::kAlways, 1},
    {"dodatek 3", nullptr, nullptr, When::kAlways, 2},
    {"dodatek 4", nullptr, nullptr, When::kAlways, 3},
    {"dodatek poza ZUS", &PayrollEntry::poza_zus, nullptr, When::kAlways},
    {"wynagrodzenie chorobowe", &PayrollEntry::sick_pay, nullptr, When::kAlways},
    {"zasiłki ZUS", &PayrollEntry::zasilki_zus, nullptr, When::kAlways},
    {"suma wynagrodzenia", &PayrollEntry::gross, nullptr, When::kAlways},
    {"podstawa ZUS", &PayrollEntry::podst_zus, nullptr, When::kAlways},
    {"ubezpieczenie emerytalne", &PayrollEntry::ee_emeryt, &PayrollEntry::rt_ee_emeryt, When::kAlways},
    {"ubezpieczenie rentowe", &PayrollEntry::ee_rent, &PayrollEntry::rt_ee_rent, When::kAlways},
    {"ubezpieczenie chorobowe", &PayrollEntry::chorob, &PayrollEntry::rt_chorob, When::kAlways},
    {"podstawa zdrowotnego", &PayrollEntry::podst_zdrow, nullptr, When::kAlways},
    {"ubezpieczenie zdrowotne", &PayrollEntry::zdrow, &PayrollEntry::rt_zdrow, When::kHealthNotDeducted},
    {"przychód z PPK", &PayrollEntry::dochod1, nullptr, When::kAlways},
    {kIncomeAfterContributionsText, &PayrollEntry::income, nullptr, When::kAlways},
    {"ulga dla klasy średniej", &PayrollEntry::kl_sr, nullptr, When::kMiddleClassRelief},
    {"koszty uzyskania", &PayrollEntry::cost, nullptr, When::kAlways},
    {kTaxBaseAfterContributionsText, &PayrollEntry::tax_base, nullptr, When::kAlways},
    {"podatek należny", &PayrollEntry::tax_due, nullptr, When::kAlways},
    {"ubezpieczenie zdrowotne", &PayrollEntry::zdrow, &PayrollEntry::rt_zdrow, When::kHealthDeducted},
    {"zdrowotne odliczone", &PayrollEntry::zdrow_odl, &PayrollEntry::rt_zdrow_odl, When::kHealthDeducted},
    {"przedłużenie terminu poboru", &PayrollEntry::cut2022, nullptr, When::kDeferral},
    {"zaliczka na podatek", &PayrollEntry::zal, nullptr, When::kAlways},
    {"zdrowotne potrącone", &PayrollEntry::zdrow_potrac, nullptr, When::kHealthDeducted},
    {"zasiłek rodzinny", &PayrollEntry::zasil_rodzin, nullptr, When::kAlways},
    {"zasiłek pielęgnacyjny", &PayrollEntry::zasil_pieleg, nullptr, When::kAlways},
    {"dodatek do wypłaty", &PayrollEntry::dodatek1, nullptr, When::kAlways},
    {"dodatek do wypłaty", &PayrollEntry::dodatek2, nullptr, When::kAlways},
    {"na związki zawodowe", &PayrollEntry::unions, nullptr, When::kAlways},
    {"wpłata na PPK", &PayrollEntry::ee_ppk, nullptr, When::kAlways},
    {"do wypłaty", &PayrollEntry::payment, nullptr, When::kAlways},
};

CAmount& TableAmount(PayrollEntry& e, const TableRow& r) {
  if (r.value != nullptr) return e.*r.value;
  return e.bonus[static_cast<std::size_t>(r.bonus)];
}

std::string TableMoney(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

constexpr double kLeft = printout::kLandscapeLeft;
constexpr double kTop = printout::kLandscapeTop;
constexpr double kBottom = printout::kLandscapeBottom;
constexpr int kColumnsPerPage = 10;

double RowY(int i) { return kTop - 35 - 12 * i; }

// One page of the table: its labels, columns and rules.
class TablePage {
 public:
  TablePage(const std::string& title, int page, const std::vector<const TableRow*>& rows)
      : rows_(rows), layers_(false) {
    PdfPage& t = layers_.text;
    t.SelectFont(true, false, false, 9);
    SqueezeToFit(t, title, 791, 100);
    t.ShowFieldText(kLeft, kTop - 21, 791, title, 0);
    t.SetHorizontalScale(83);
    t.ShowFieldText(kLeft, kTop - 21, 811, "str." + std::to_string(page), 1);
    layers_.Line(kLeft, kBottom + 12, kLeft, kTop - 26);
    layers_.Line(kLeft + 71, kBottom + 12, kLeft + 71, kTop - 26);
    t.SetHorizontalScale(59);
    const char* person[] = {"nazwisko", "imię", "identyfikator", ""};
    int i = 0;
    for (const char* label : person) t.ShowText(kLeft + 2, RowY(i++), label);
    // A long label ("przychód po odliczeniu składek") narrowed into its column.
    for (const TableRow* r : rows_) {
      SqueezeToFit(t, r->label, 68, 59);
      t.ShowText(kLeft + 2, RowY(i++), r->label);
    }
    t.SetHorizontalScale(59);
    t.ShowText(kLeft + 2, RowY(i), "data i podpis");
  }

  int Columns() const { return columns_; }

  // A column: the person (or "razem" without the rest of the person) and
  // the amounts, with the rates in an employee's column.
  void AddColumn(PayrollEntry& e, const std::string& idKind, const std::string& idNumber, bool totals) {
    PdfPage& t = layers_.text;
    const double x = kLeft + 73 + 74 * columns_++;
    t.SelectFont(true, true, false, 9);
    SqueezeToFit(t, e.nazwisko, 70, 83);
    t.ShowFieldText(x, RowY(0), 70, e.nazwisko, 0);
    t.SelectFont(true, false, false, 9);
    t.SetHorizontalScale(83);
    if (!totals) {
      printout::Field(t, x, RowY(1), 70, e.imie, 0);
      printout::Field(t, x, RowY(2), 70, idKind, 0);
      printout::Field(t, x, RowY(3), 70, idNumber, 0);
    }
    int i = 4;
    for (const TableRow* r : rows_) {
      const bool pay = r->value == &PayrollEntry::payment;
      if (r->rate != nullptr && !totals) {
        t.SetHorizontalScale(67);
        t.ShowFieldText(x, RowY(i), 70, (e.*r->rate).Format(true, true, true, true, false), 0);
      }
      if (pay) t.SelectFont(true, true, false, 9);
      t.SetHorizontalScale(100);
      printout::Field(t, x, RowY(i), 70, TableMoney(TableAmount(e, *r)), 1);
      if (pay) t.SelectFont(true, false, false, 9);
      ++i;
    }
    layers_.Line(x + 72, kBottom + 12, x + 72, kTop - 26);
  }

  PdfPage Finish() {
    const double right = kLeft + 71 + 74 * columns_;
    layers_.Line(kLeft, kTop - 26, right, kTop - 26);
    // Under every row but the identifier's label and the signature.
    const int count = 4 + static_cast<int>(rows_.size());
    for (int i = 0; i < count; ++i)
      if (i != 2) layers_.Line(kLeft, RowY(i) - 3, right, RowY(i) - 3);
    layers_.Line(kLeft, kBottom + 12, right, kBottom + 12);
    return layers_.Join();
  }

 private:
  const std::vector<const TableRow*>& rows_;
  printout::Layers layers_;
  int columns_ = 0;
};

}  // namespace

bool PrintPayrollTable(const PayrollPrintSetup& setup) {
  std::vector<PayrollEntry> people;
  if (!LoadRowsToPrint(setup, people)) return false;
  std::vector<const TableRow*> rows;
  for (const TableRow& r : kAmountRows)
    if (IsPrintedFor(r.when, setup.payoutDate)) rows.push_back(&r);
  const std::string month = CMonth::FromMonthIndex(static_cast<std::uint16_t>(setup.listMonth)).Format(true);
  const std::string title =
      setup.firmName + " - lista płac za " + month + ", data wypłaty: " + FormatPackedDate(setup.payoutDate, true);

  printout::Document doc(printout::Subject::Firm, setup.firmId, true);
  if (!doc.Open("PlaceTab")) return false;
  PayrollEntry totals;
  totals.nazwisko = "razem";
  std::size_t next = 0;
  bool totalsDone = false;
  for (int page = 1; !totalsDone; ++page) {
    TablePage p(title, page, rows);
    for (; next < people.size() && p.Columns() < kColumnsPerPage; ++next) {
      PayrollEntry& e = people[next];
      std::string kind, number;
      GetPayrollPersonId(setup.firmId, e, kind, number);
      p.AddColumn(e, kind, number, false);
      for (const TableRow* r : rows) TableAmount(totals, *r) += TableAmount(e, *r);
    }
    if (next == people.size() && p.Columns() < kColumnsPerPage) {
      p.AddColumn(totals, {}, {}, true);
      totalsDone = true;
    }
    doc.AddPage(p.Finish());
  }
  return doc.Finish("Lista płac (tabela) za " + month, "PlaceTab");
}
