#include "ledger/print/bookanalyses.h"
#include "ledger/amounts.h"

#include "base/amount/numberformat.h"
#include "base/msgbox/msgbox.h"
#include "documents/sums/monthsums.h"
#include "ledger/print/printout.h"
#include "ledger/stock/stocktake.h"
#include "shell/app/apphelpers.h"

namespace {

using namespace ledgeramount;

std::string Percent(double v) { return FormatDoubleLocale(v, 2) + " % "; }

// A page of one analysis: the text stream and its rules.
struct OnePage {
  PdfPage rules{8192}, text{16384};
  OnePage() {
    rules.SetLineWidth(0);
    text.BeginText();
  }
  void Line(double x1, double y, double x2) {
    rules.MoveTo(x1, y);
    rules.LineTo(x2, y);
  }
  void Print(std::int32_t firmId, const char* name, const std::string& title) {
    text.EndText();
    rules.Stroke();
    PdfPage page = text;
    page.Assign(rules);
    printout::Document doc(printout::Subject::Firm, firmId, false);
    if (!doc.Open(name)) return;
    doc.AddPage(page);
    doc.Finish(title, name);
  }
};

// The trade margin and profitability pages: Courier 12 at 83 %, amounts in
// the box from 448, 96 wide, with " zł".
struct CourierPage : OnePage {
  CourierPage(const std::string& firmName, const std::string& title) {
    text.SelectFont(false, false, false, 12);
    text.SetHorizontalScale(83);
    text.ShowText(80, 788, firmName);
    text.SelectFont(false, true, false, 12);
    text.ShowFieldText(80, 764, 464, title, 2);
    text.SelectFont(false, false, false, 12);
  }
  void Row(double x, double y, const std::string& label, const std::string& value) {
    text.ShowText(x, y, label);
    if (!value.empty()) text.ShowFieldText(448, y, 96, value, 1);
  }
  void Row(double x, double y, const std::string& label, CAmount value) {
    Row(x, y, label, Grouped(value) + " zł");
  }
};

}  // namespace

bool LoadBookFigures(std::int32_t firmId, int year, int firstMonth, int lastMonth, BookFigures& out) {
  out = BookFigures();
  MonthSumsArray sums(firmId, year, firstMonth, lastMonth);
  if (!sums.Compute(true)) return false;
  for (int m = firstMonth; m <= lastMonth; ++m) {
    const MonthSums& s = sums[m];
    out.sales += s.pz2;
    out.otherRevenue += s.pz6;
    out.purchases += s.pz7;
    out.incidental += s.pz8;
    out.otherExpenses += s.pz10 + s.pz11;
  }
  GetStockTakeRange(firmId, year, firstMonth, lastMonth, out.opening, out.closing);
  return true;
}

void ReportTradeMarginRange(const std::string& firmName, std::int32_t firmId, int year,
                            int firstMonth, int lastMonth) {
  const int answer = MsgBox("Czy zaliczyć do sprzedaży pozostałe przychody?",
                            MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer == IDCANCEL) return;
  const bool withOther = answer == IDYES;
  BookFigures f;
  if (!LoadBookFigures(firmId, year, firstMonth, lastMonth, f)) return;
  const CAmount S = withOther ? f.sales + f.otherRevenue : f.sales;
  const CAmount Z = f.purchases + f.opening - f.closing;
  const CAmount M = S - Z;

  const std::string title = "Marża handlowa za " + FormatMonthRangeYear(year, firstMonth, lastMonth);
  CourierPage p(firmName, title);
  double F;
  if (withOther) {
    p.Row(80, 728, "S. Sprzedaż:", "");
    p.Row(98, 716, "+ sprzedaż towarów i usług", f.sales);
    p.Row(98, 704, "+ pozostałe przychody", f.otherRevenue);
    p.Line(448, 700, 544);
    p.Line(448, 699, 544);
    F = 687;
    p.text.ShowFieldText(448, F, 96, Grouped(S) + " zł", 1);
  } else {
    F = 728;
    p.Row(80, F, "S. Sprzedaż towarów i usług", S);
  }
  p.Row(80, F - 24, "Z. Zakupy:", "");
  p.Row(98, F - 36, "+ zakupy towarów handlowych i materiałów", f.purchases);
  p.Row(98, F - 48, "+ wartość spisu z natury na początek okresu", f.opening);
  p.Row(98, F - 60, "- wartość spisu z natury na koniec okresu", f.closing);
  p.Line(448, F - 64, 544);
  p.Line(448, F - 65, 544);
  p.text.ShowFieldText(448, F - 77, 96, Grouped(Z) + " zł", 1);
  p.Row(80, F - 101, "M. Marża handlowa (S - Z)", M);
  double y = F - 113;
  if (Positive(Z)) {
    p.Row(98, y, "\"od stu\"      ((S - Z) / Z)", Percent(M.Ratio(Z) * 100));
    y -= 12;
  }
  if (Positive(S)) p.Row(98, y, "\" w stu\"      ((S - Z) / S)", Percent(M.Ratio(S) * 100));
  p.Print(firmId, "Marza", title);
}

void ReportProfitabilityRange(const std::string& firmName, std::int32_t firmId, int year,
                              int firstMonth, int lastMonth) {
  BookFigures f;
  if (!LoadBookFigures(firmId, year, firstMonth, lastMonth, f)) return;
  const CAmount P = f.sales + f.otherRevenue;
  const CAmount K = f.opening - f.closing + f.purchases + f.incidental + f.otherExpenses;
  const CAmount D = P - K;
  const std::string title =
      "Wskaźniki rentowności za " + FormatMonthRangeYear(year, firstMonth, lastMonth);
  CourierPage p(firmName, title);
  p.Row(80, 728, "P. Przychody", P);
  p.Row(80, 716, "K. Koszty z uwzględnieniem spisów z natury", K);
  p.Row(80, 704, "D. Dochód (P - K)", D);
  p.Row(80, 680, "Wskaźniki:", "");
  double y = 668;
  auto ratio = [&](const char* label, CAmount a, CAmount b) {
    if (!Positive(b)) return;
    p.Row(98, y, label, Percent(a.Ratio(b) * 100));
    y -= 12;
  };
  ratio("D / P", D, P);
  ratio("D / K", D, K);
  ratio("K / P", K, P);
  p.Print(firmId, "Rentwnsc", title);
}

void ReportIncomeWithStockRange(std::int32_t firmId, const FirmHead& head, int year, int firstMonth,
                                int lastMonth) {
  BookFigures f;
  if (!LoadBookFigures(firmId, year, firstMonth, lastMonth, f)) return;
  const CAmount R = f.sales + f.otherRevenue;
  const CAmount K = f.opening + f.purchases + f.incidental + f.otherExpenses - f.closing;
  const CAmount income = R - K;
  const std::string title =
      "Rozliczenie dochodu z remanentem za " + FormatMonthRangeYear(year, firstMonth, lastMonth);
  OnePage p;
  PdfPage& t = p.text;
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(83);
  t.ShowFieldText(40, 788, 524, head.fullName, 0);
  double G = 776;
  t.ShowText(40, G, head.address);
  if (!head.nip.empty()) {
    G = 764;
    t.ShowText(40, G, "NIP " + head.nip);
  }
  if (!head.regon.empty()) {
    G -= 12;
    t.ShowText(40, G, "REGON " + head.regon);
  }
  t.SelectFont(true, true, false, 11);
  t.SetHorizontalScale(100);
  t.ShowFieldText(40, G - 24, 524, title, 2);
  t.SelectFont(true, false, false, 10);
  struct Row {
    double dy;
    const char* label;
    const CAmount* amount;
  };
  const CAmount minusClosing = -f.closing, minusK = -K;
  const Row rows[] = {{48, " 1. Koszty uzyskania przychodów", nullptr},
                      {60, "    + wartość spisu z natury na początku okresu", &f.opening},
                      {72, "    + wydatki na zakup towarów handlowych i materiałów", &f.purchases},
                      {84, "    + koszty uboczne zakupu", &f.incidental},
                      {96, "    - wartość spisu z natury na koniec okresu", &minusClosing},
                      {108, "    + kwota pozostałych wydatków", &f.otherExpenses},
                      {124, " Razem koszty uzyskania przychodów", &K},
                      {148, " 2. Dochód osiągnięty w okresie rozliczeniowym", nullptr},
                      {160, "    + przychody", &R},
                      {172, "    - koszty uzyskania przychodów", &minusK},
                      {188, " DOCHÓD", &income}};
  for (const Row& r : rows) {
    t.ShowText(40, G - r.dy, r.label);
    if (r.amount) t.ShowFieldText(462, G - r.dy, 102, Grouped(*r.amount), 1);
  }
  p.Line(462, G - 112, 564);
  p.Line(462, G - 176, 564);
  p.Print(firmId, "DochZRem", title);
}
