#include "payroll/print/billsummary.h"

#include <cstdio>

#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ledger/print/printout.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/records/parms.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

using S = BillSum;

struct SummaryColumn {
  const char* line1;
  const char* line2;
  double width;
  S sum;  // kCount: the month or the number of bills
};
constexpr S kNone = S::kCount;
constexpr SummaryColumn kBefore2022[] = {
    {"", "M-c", 24, kNone},
    {"", "Ile", 13, kNone},
    {"Kwota r-ku", "brutto", 48, S::kAmount},
    {"Składka", "emerytalna", 44, S::kEePension},
    {"Składka", "rentowa", 44, S::kEeDisability},
    {"Składka", "chorobowa", 44, S::kSickness},
    {"Przychód", "z PPK", 44, S::kPpkRevenue},
    {"Przychód", "całkowity", 48, S::kRevenue},
    {"Koszty", "", 44, S::kCost},
    {"Podstawa", "opodatkowania", 50, S::kTaxBase},
    {"Podatek", "należny", 44, S::kTaxDue},
    {"Zdrowotne", "odliczane", 44, S::kHealthDeducted},
    {"Zaliczka", "na podatek", 44, S::kAdvance},
    {"Dodatki", "", 44, S::kAdditions},
    {"Zdrowotne", "potrącone", 44, S::kHealthWithheld},
    {"Wpłata", "na PPK", 44, S::kEePpk},
    {"Wypłata", "", 48, S::kPayment},
};
constexpr SummaryColumn kFrom2022[] = {
    {"", "M-c", 24, kNone},
    {"", "Ile", 13, kNone},
    {"Kwota r-ku", "brutto", 48, S::kAmount},
    {"Składka", "emerytalna", 44, S::kEePension},
    {"Składka", "rentowa", 44, S::kEeDisability},
    {"Składka", "chorobowa", 44, S::kSickness},
    {"Składka", "zdrowotna", 44, S::kHealth},
    {"Przychód", "z PPK", 44, S::kPpkRevenue},
    {"Przychód", "całkowity", 48, S::kRevenue},
    {"Koszty", "", 44, S::kCost},
    {"Podstawa", "opodatkowania", 50, S::kTaxBase},
    {"Podatek", "należny", 44, S::kTaxDue},
    {"Przedłużenie", "terminu", 44, S::kDeferred},
    {"Zaliczka", "na podatek", 44, S::kAdvance},
    {"Dodatki", "", 44, S::kAdditions},
    {"Wpłata", "na PPK", 44, S::kEePpk},
    {"Wypłata", "", 48, S::kPayment},
};
constexpr int kSummaryColumns = 17;
constexpr double kSummaryLeft = 30, kSummaryRight = 813, kHeadTop = 522, kHeadBottom = 501, kSummaryBottom = 33;

std::string SummaryFigure(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

// One line of a kind: the number of bills and the sums.
void DrawLine(printout::Layers& l, const SummaryColumn* columns, const double* xs, const BillSummaryCell& cell,
              int kind, double y) {
  if (kind == 1) l.Band(58, y - 3, kSummaryRight - 58, 12);
  if (cell.bills != 0) l.text.ShowFieldText(xs[1], y, columns[1].width, std::to_string(cell.bills), 1);
  for (int c = 2; c < kSummaryColumns; ++c)
    printout::Field(l.text, xs[c], y, columns[c].width, SummaryFigure(cell[columns[c].sum]), 1);
}

}  // namespace

int BillSummaryKind(const ContractRec& bill) {
  if (bill.IsFlatRate()) return 2;
  return bill.HasFlag(contractflag::kCopyright) ? 1 : 0;
}

void BillSummaryCell::Add(const ContractRec& r) {
  ContractCalc c;
  c.Compute(r);
  ++bills;
  auto add = [this](S s, const CAmount& v) { sums[static_cast<std::size_t>(s)] += v; };
  add(S::kAmount, r.bill_amt);
  add(S::kEePension, c.ee_pension);
  add(S::kEeDisability, c.ee_disability);
  add(S::kSickness, c.sickness);
  add(S::kHealth, c.health);
  add(S::kPpkRevenue, r.er_ppk);
  add(S::kRevenue, c.revenue);
  add(S::kCost, r.cost);
  add(S::kTaxBase, c.tax_base);
  add(S::kTaxDue, r.tax_due);
  add(S::kHealthDeducted, c.health_deducted);
  add(S::kDeferred, r.cut2022);
  add(S::kAdvance, c.advance);
  add(S::kAdditions, r.bonus1 + r.bonus2);
  add(S::kHealthWithheld, r.zdrow_potrac);
  add(S::kEePpk, c.ee_ppk);
  add(S::kPayment, c.net_pay);
}

bool CollectBillSummary(const BillSummarySetup& setup, BillSummary& out) {
  out = BillSummary{};
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, setup.firmId, "contract", "bill", dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(setup.employeeId), DateKey(MakePackedDate(setup.year, 1, 1))});
    for (; IsEmployeeRow(rs, setup.employeeId); rs.MoveNext()) {
      ContractRec r;
      r.Read(rs);
      if (PackedYear(r.bill_date) != setup.year) break;
      out[static_cast<std::size_t>(PackedMonth(r.bill_date) - 1)][static_cast<std::size_t>(BillSummaryKind(r))].Add(r);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string FlatRateLimitWarning(const std::vector<int>& months) {
  if (months.empty()) return {};
  std::string text = "W ";
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (i > 0) text += i + 1 == months.size() ? " i " : ", ";
    text += GetMonthAbbrev(months[i]);
  }
  return text + " przekroczono miesięczny limit przychodu objętego ryczałtem";
}

bool PrintBillSummary(const BillSummarySetup& setup) {
  BillSummary sums;
  if (!CollectBillSummary(setup, sums)) return false;
  std::vector<int> over;
  for (int m = 1; m <= 12; ++m) {
    ParmsRec parms;
    if (parms.LoadForMonth(CMonth(setup.year, m)) < 0) return false;
    if (parms.prog_ryczaltu < sums[static_cast<std::size_t>(m - 1)][2][S::kAmount]) over.push_back(m);
  }
  if (!over.empty() && MsgBox(FlatRateLimitWarning(over), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) return false;

  printout::Document doc(printout::Subject::Firm, setup.firmId, true);
  if (!doc.Open("RkiUmow")) return false;
  const SummaryColumn* columns = PayrollRulesOf(setup.year, 12).healthDeducted ? kBefore2022 : kFrom2022;
  double xs[kSummaryColumns], ends[kSummaryColumns];
  double x = kSummaryLeft;
  for (int c = 0; c < kSummaryColumns; ++c) {
    xs[c] = x + 2;
    ends[c] = xs[c] + columns[c].width + 2;
    x = ends[c];
  }
  printout::Layers l(true);
  char title[96];
  std::snprintf(title, sizeof title, "Zestawienie rachunków do umów za rok %d", setup.year);
  l.text.SelectFont(true, true, false, 12);
  l.text.SetHorizontalScale(100);
  l.text.ShowFieldText(kSummaryLeft, 531, kSummaryRight - kSummaryLeft, title, 2);
  l.text.SelectFont(true, false, false, 8);
  l.text.SetHorizontalScale(83);
  const char* legend[] = {"Pierwszy wiersz w każdym miesiącu dotyczy", "przychodów z osobiście wykonywanej działalności,",
                          "drugi (szary) - praw autorskich,", "trzeci - podatku zryczałtowanego."};
  for (int i = 0; i < 4; ++i) l.text.ShowText(660, 559 - 9.0 * i, legend[i]);
  l.text.SelectFont(true, false, false, 9);
  const std::pair<const char*, std::string> head[] = {
      {"firma:", setup.firmName}, {"pracownik:", setup.firstName + " " + setup.surname}, {"PESEL:", setup.pesel}};
  for (int i = 0; i < 3; ++i) {
    l.text.ShowFieldText(kSummaryLeft, 555 - 12.0 * i, 36, head[i].first, 1);
    l.text.ShowText(68, 555 - 12.0 * i, head[i].second);
  }
  l.Line(kSummaryLeft, kHeadTop, kSummaryRight, kHeadTop);
  for (int c = 0; c < kSummaryColumns; ++c) {
    l.text.ShowFieldText(xs[c], 513, columns[c].width, columns[c].line1, 2);
    l.text.ShowFieldText(xs[c], 504, columns[c].width, columns[c].line2, 2);
  }
  l.Line(kSummaryLeft, kHeadBottom, kSummaryRight, kHeadBottom);

  std::array<BillSummaryCell, 3> totals{};
  for (int m = 0; m < 12; ++m) {
    l.text.ShowText(32, 480 - 36.0 * m, GetMonthAbbrev(m + 1));
    const double y = 492 - 36.0 * m;
    for (int k = 0; k < 3; ++k) {
      const BillSummaryCell& cell = sums[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
      DrawLine(l, columns, xs, cell, k, y - 12.0 * k);
      BillSummaryCell& total = totals[static_cast<std::size_t>(k)];
      total.bills += cell.bills;
      for (std::size_t s = 0; s < cell.sums.size(); ++s) total.sums[s] += cell.sums[s];
    }
    l.Line(kSummaryLeft, y - 27, kSummaryRight, y - 27);
  }
  l.text.ShowText(32, 48, "Razem");
  for (int k = 0; k < 3; ++k) DrawLine(l, columns, xs, totals[static_cast<std::size_t>(k)], k, 60 - 12.0 * k);
  l.Line(kSummaryLeft, kSummaryBottom, kSummaryRight, kSummaryBottom);
  l.Line(kSummaryLeft, kSummaryBottom, kSummaryLeft, kHeadTop);
  for (int c = 0; c < kSummaryColumns; ++c) l.Line(ends[c], kSummaryBottom, ends[c], kHeadTop);
  doc.AddPage(l.Join());
  return doc.Finish(title, "RkiUmow");
}
