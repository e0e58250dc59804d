#include "ledger/print/summaries.h"
#include "ledger/amounts.h"

#include <array>
#include <vector>

#include "base/amount/amountrange.h"
#include "base/dates/monthnames.h"
#include "documents/install/documentsinstall.h"
#include "documents/sums/monthsums.h"
#include "ledger/print/printout.h"
#include "ledger/print/ryczalt.h"
#include "ledger/print/taxbookprint.h"
#include "ledger/stock/stocktake.h"
#include "shell/app/apphelpers.h"

namespace {

using namespace ledgeramount;

using printout::Col;
using printout::Field;


// The firm's head lines from y down, 12 points apart; the last baseline.
double HeadLines(PdfPage& t, double x, double right, double y, const FirmHead& head) {
  t.ShowFieldText(x, y, right - x, head.fullName, 0);
  y -= 12;
  t.ShowText(x, y, head.address);
  if (!head.nip.empty()) {
    y -= 12;
    t.ShowText(x, y, "NIP " + head.nip);
  }
  if (!head.regon.empty()) {
    y -= 12;
    t.ShowText(x, y, "REGON " + head.regon);
  }
  return y;
}

}  // namespace

int ResearchColumnState(int year, PackedDate businessStart) {
  const auto y = static_cast<std::int16_t>(year);
  if (y < 2016) return -1;
  if (y > 2016) return 1;
  return businessStart != 0 && businessStart >= MakePackedDate(2016, 4, 8) ? 1 : 0;
}

void PrintBookSummaryRange(std::int32_t firmId, const FirmHead& head, PackedDate businessStart,
                           int year, int firstMonth, int lastMonth) {
  int state = ResearchColumnState(year, businessStart);
  MonthSumsArray sums(firmId, year, state == 0 ? 1 : firstMonth, lastMonth);
  if (!sums.Compute(true)) return;
  if (state == 0) {
    state = -1;
    for (int m = 1; m <= lastMonth; ++m)
      if (sums[m].br) state = 1;
  }
  const bool rd = state == 1;
  const int columns = rd ? 10 : 9;

  // Columns 7 to 14 and 16 of a month; the total of the months, whole or
  // told before anything is printed.
  const auto monthValues = [&sums](int m) {
    const BookColumns c = BookColumnsOfSums(sums[m]);
    std::array<CAmount, 10> v{};
    for (int i = 0; i < 8; ++i) v[static_cast<std::size_t>(i + 1)] = c[static_cast<std::size_t>(i)];
    v[9] = c[9];
    return v;
  };
  const std::string consequence = "Podsumowanie nie zostało wydrukowane.";
  // A month's row (columns 9 and 14 add two columns) or the total.
  const auto whole = [&](const std::array<CAmount, 10>& v, const std::string& period) {
    AmountRangeCheck check;
    for (int i = 1; i < columns; ++i)
      check.Whole(v[static_cast<std::size_t>(i)],
                  [i] { return "Suma kolumny " + std::to_string(i == 9 ? 16 : i + 6); });
    return !check.Tell(period, consequence);
  };
  std::array<CAmount, 10> total{};
  for (int m = firstMonth; m <= lastMonth; ++m) {
    const std::array<CAmount, 10> v = monthValues(m);
    if (!whole(v, FormatMonthYear(year, m))) return;
    for (std::size_t i = 0; i < v.size(); ++i) total[i] = total[i] + v[i];
  }
  if (!whole(total, SumsPeriodText(year, firstMonth, lastMonth))) return;
  // The income of the book's year counts the change of stock from an
  // opening no one typed: said under the table.
  FirmStockTakes stock;
  if (!LoadBookStockTakes(firmId, year, stock)) return;

  printout::Document doc(printout::Subject::Firm, firmId, true);
  if (!doc.Open("PKPR_Okr")) return;
  const std::string title =
      "Podsumowanie księgi przychodów i rozchodów za " + FormatMonthRangeYear(year, firstMonth, lastMonth);
  const double T = 584, R = rd ? 738 : 668;
  static constexpr Col kCols[10] = {{73, 24, 100},  {103, 64, 170}, {173, 64, 240}, {243, 68, 314},
                                    {317, 64, 384}, {387, 64, 454}, {457, 64, 524}, {527, 64, 594},
                                    {597, 68, 668}, {671, 64, 738}};
  PdfPage rules(8192), t(16384);
  rules.SetLineWidth(0);
  auto line = [&](double x1, double y1, double x2, double y2) {
    rules.MoveTo(x1, y1);
    rules.LineTo(x2, y2);
  };
  t.BeginText();
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(83);
  const double H = HeadLines(t, 70, R, T - 42, head);
  t.SelectFont(true, true, false, 12);
  t.SetHorizontalScale(100);
  t.ShowFieldText(70, H - 16, R - 70, title, 2);
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(90);

  const double U = H - 32;
  line(70, U, R, U);
  auto head1 = [&](int i, double y, const char* s, double w = 0) {
    t.ShowFieldText(kCols[i].x, y, w ? w : kCols[i].w, s, 2);
  };
  t.ShowFieldText(103, U - 12, 314 - 3 - 103, "Przychód", 2);
  head1(4, U - 12, "Zakup towarów");
  head1(5, U - 12, "Koszty");
  t.ShowFieldText(457, U - 12, 668 - 3 - 457, "Wydatki (koszty)", 2);
  line(100, U - 15, 314, U - 15);
  line(454, U - 15, 668, U - 15);
  head1(4, U - 24, "handlowych");
  head1(5, U - 24, "uboczne");
  head1(1, U - 27, "wartość");
  head1(2, U - 27, "pozostałe");
  head1(3, U - 27, "razem");
  head1(6, U - 27, "wynagrodzenia");
  head1(7, U - 27, "pozostałe");
  head1(8, U - 27, "razem");
  head1(4, U - 36, "i materiałów");
  head1(5, U - 36, "zakupu");
  head1(1, U - 39, "sprzedanych");
  head1(2, U - 39, "przychody");
  head1(3, U - 39, "przychód");
  head1(6, U - 39, "w gotówce");
  head1(7, U - 39, "wydatki");
  head1(8, U - 39, "wydatki");
  head1(4, U - 48, "wg cen zakupu");
  head1(0, U - 51, "M-c");
  head1(1, U - 51, "towarów i usług");
  head1(3, U - 51, "(7 + 8)");
  head1(6, U - 51, "i naturze");
  head1(8, U - 51, "(12 + 13)");
  if (rd) {
    head1(9, U - 10, "Koszty");
    head1(9, U - 19, "działalności");
    head1(9, U - 28, "badawczo-");
    head1(9, U - 37, "rozwojowej,");
    t.SelectFont(true, false, false, 6);
    head1(9, U - 45, "o których mowa");
    head1(9, U - 51, "w art.26e ustawy o PIT");
  }
  line(100, U - 54, R, U - 54);
  t.SelectFont(true, false, false, 7);
  t.SetHorizontalScale(100);
  for (int i = 1; i < columns; ++i) head1(i, U - 62, i == 9 ? "16" : std::to_string(i + 6).c_str());
  line(70, U - 64, R, U - 64);
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(90);

  double P = U - 64;
  auto row = [&](const std::string& label, const std::array<CAmount, 10>& v) {
    t.ShowFieldText(kCols[0].x, P - 12, kCols[0].w, label, 1);
    for (int i = 1; i < columns; ++i)
      Field(t, kCols[i].x, P - 12, kCols[i].w, GroupedOrBlank(v[static_cast<std::size_t>(i)]), 1);
    line(70, P - 16, R, P - 16);
    P -= 16;
  };
  for (int m = firstMonth; m <= lastMonth; ++m) row(GetMonthAbbrev(m), monthValues(m));
  row("razem", total);
  for (double x : {70.0, 100.0, 314.0, 384.0, 454.0, 668.0}) line(x, P, x, U);
  if (rd) line(738, P, 738, U);
  for (double x : {170.0, 240.0, 524.0, 594.0}) line(x, P, x, U - 16);
  if (stock.openingAssumed)
    t.ShowText(70, P - 14,
               "Spisu z natury na początek roku " + std::to_string(year) +
                   " nie wpisano: w roku rozpoczęcia działalności przyjęto go w wysokości 0,00 zł "
                   "(art. 24 ust. 2 ustawy o PIT).");

  t.EndText();
  rules.Stroke();
  rules.Assign(t);
  doc.AddPage(rules);
  doc.Finish(title, "PKPR_Okr");
}

void PrintRyczaltSummaryRange(std::int32_t firmId, const FirmHead& head, int year, int firstMonth,
                              int lastMonth) {
  MonthSumsArray sums(firmId, year, firstMonth, lastMonth);
  if (!sums.Compute(true)) return;
  const int layout = RyczaltLayoutOfYear(year);
  const bool one = layout == 1;
  const std::string title =
      "Podsumowanie ewidencji przychodów za " + FormatMonthRangeYear(year, firstMonth, lastMonth);

  // Columns: month, rates, total (and the 10 % column in layout 1); revenue
  // at 2 % in the range adds its column after the 3 % one.
  bool rate2 = false;
  for (int m = firstMonth; m <= lastMonth; ++m) rate2 = rate2 || !sums[m].IncomeAt(kLumpSumPosition2).IsZero();
  std::vector<Col> cols;
  std::vector<int> positions;
  std::vector<const char*> rates;
  double left;
  const char* totalText;
  if (one && rate2) {
    left = 60;
    cols = {{62, 22, 86},    {88, 52, 142},  {144, 52, 198}, {200, 52, 254}, {256, 52, 310},
            {312, 52, 366}, {368, 52, 422}, {424, 64, 490}, {492, 52, 546}};
    positions = {0, 1, 2, 3, 4, kLumpSumPosition2};
    rates = {"20%", "17%", "8.5%", "5.5%", "3.0%", "2.0%"};
    totalText = "5+6+7+8+9+10";
  } else if (one) {
    left = 60;
    cols = {{62, 22, 86},   {88, 60, 150},  {152, 60, 214}, {216, 60, 278},
            {280, 60, 342}, {344, 60, 406}, {408, 64, 474}, {476, 60, 538}};
    positions = {0, 1, 2, 3, 4};
    rates = {"20%", "17%", "8.5%", "5.5%", "3.0%"};
    totalText = "5+6+7+8+9";
  } else if (layout == 2) {
    left = 120;
    cols = {{123, 30, 156}, {159, 66, 228}, {231, 66, 300}, {303, 66, 372}, {375, 66, 444},
            {447, 66, 516}, {519, 66, 588}, {591, 66, 660}, {663, 72, 738}};
    positions = {0, 1, 6, 5, 2, 3, 4};
    rates = {"17%", "15%", "8,5% / 12,5%", "10%", "8,5%", "5,5%", "3%"};
    totalText = "(5+6+7+8+9+10+11)";
    if (rate2) {
      cols.back() = {663, 66, 732};
      cols.push_back({735, 72, 810});
      positions.push_back(kLumpSumPosition2);
      rates.push_back("2%");
      totalText = "(5+6+7+8+9+10+11+12)";
    }
  } else if (rate2) {
    left = 60;
    cols = {{63, 29, 95}};
    for (int i = 0; i < 10; ++i) cols.push_back({98.0 + 61 * i, 58, 159.0 + 61 * i});
    cols.push_back({711, 64, 778});
    positions = {0, 1, 7, 6, 8, 5, 2, 3, 4, kLumpSumPosition2};
    rates = {"17%", "15%", "14%", "8,5% / 12,5%", "12%", "10%", "8,5%", "5,5%", "3%", "2%"};
    totalText = "+11+12+13+14)";
  } else {
    left = 60;
    cols = {{63, 29, 95},   {98, 63, 164},  {167, 63, 233}, {236, 63, 302}, {305, 63, 371},
            {374, 63, 440}, {443, 63, 509}, {512, 63, 578}, {581, 63, 647}, {650, 63, 716},
            {719, 64, 786}};
    positions = {0, 1, 7, 6, 8, 5, 2, 3, 4};
    rates = {"17%", "15%", "14%", "8,5% / 12,5%", "12%", "10%", "8,5%", "5,5%", "3%"};
    totalText = "+11+12+13)";
  }
  const auto n = static_cast<int>(positions.size());

  // The months' rows (the rates, their sum, in layout 1 the 10 % column)
  // and their total, whole or told before anything is printed.
  const std::size_t amounts = cols.size() - 1;
  const auto columnName = [](std::size_t i) { return "Suma kolumny " + std::to_string(i + 5); };
  const std::string consequence = "Podsumowanie nie zostało wydrukowane.";
  std::vector<std::vector<CAmount>> monthRows;
  std::vector<CAmount> total(amounts);
  for (int m = firstMonth; m <= lastMonth; ++m) {
    std::vector<CAmount> v(amounts);
    for (int i = 0; i < n; ++i) {
      v[static_cast<std::size_t>(i)] = sums[m].IncomeAt(positions[static_cast<std::size_t>(i)]);
      v[static_cast<std::size_t>(n)] = v[static_cast<std::size_t>(n)] + v[static_cast<std::size_t>(i)];
    }
    if (one) v[static_cast<std::size_t>(n + 1)] = sums[m].IncomeAt(5);
    AmountRangeCheck check;
    for (std::size_t i = 0; i < amounts; ++i) check.Whole(v[i], [&] { return columnName(i); });
    if (check.Tell(FormatMonthYear(year, m), consequence)) return;
    for (std::size_t i = 0; i < amounts; ++i) total[i] = total[i] + v[i];
    monthRows.push_back(std::move(v));
  }
  AmountRangeCheck check;
  for (std::size_t i = 0; i < amounts; ++i) check.Whole(total[i], [&] { return columnName(i); });
  if (check.Tell(SumsPeriodText(year, firstMonth, lastMonth), consequence)) return;

  printout::Document doc(printout::Subject::Firm, firmId, !one);
  if (!doc.Open("EwidOkr")) return;
  const double R = cols.back().rule;
  const Col& lastRate = cols[static_cast<std::size_t>(n)];

  PdfPage rules(8192), t(16384);
  rules.SetLineWidth(0);
  auto line = [&](double x1, double y1, double x2, double y2) {
    rules.MoveTo(x1, y1);
    rules.LineTo(x2, y2);
  };
  auto at = [&](int i, double y, const std::string& s) {
    const Col& c = cols[static_cast<std::size_t>(i)];
    t.ShowFieldText(c.x, y, c.w, s, 2);
  };
  t.BeginText();
  double P, shortRule, topRule;
  if (one) {
    t.SelectFont(false, true, false, 12);
    t.SetHorizontalScale(83);
    t.ShowFieldText(60, 764, R - 60, title, 2);
    t.SelectFont(false, false, false, 12);
    t.SetHorizontalScale(59);
    t.ShowText(60, 788, head.fullName);
    topRule = 748;
    line(60, 748, R, 748);
    t.ShowFieldText(cols[1].x, 736, lastRate.rule - 2 - cols[1].x, "Przychód opodatkowany według stawek", 2);
    at(n + 1, 736, "Ogółem");
    at(n + 2, 736, "Przychód");
    shortRule = 728;
    line(cols[0].rule, 728, lastRate.rule, 728);
    at(n + 1, 724, "przychody");
    at(n + 2, 724, "opodatkowany");
    at(0, 712, "M-c");
    for (int i = 0; i < n; ++i) at(i + 1, 712, rates[static_cast<std::size_t>(i)]);
    at(n + 1, 712, totalText);
    at(n + 2, 712, "10%");
    line(cols[0].rule, 708, R, 708);
    t.SelectFont(false, false, false, 8);
    for (int i = 1; i <= n + 2; ++i) at(i, 700, std::to_string(i + 4));
    line(60, 697, R, 697);
    P = 697;
    t.SelectFont(false, false, false, 12);
  } else {
    const double T = 584;
    double U;
    if (layout == 2) {
      t.SelectFont(true, true, false, 10);
      t.ShowFieldText(120, T - 106, R - 120, title, 2);
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
      t.ShowText(120, T - 82, head.fullName);
      U = T - 122;
      topRule = U;
      line(120, U, R, U);
      t.ShowFieldText(cols[1].x, U - 9, lastRate.rule - 3 - cols[1].x, "Przychody opodatkowane według stawek", 2);
      at(n + 1, U - 9, "Ogółem");
      shortRule = U - 17;
      line(cols[0].rule, U - 17, lastRate.rule, U - 17);
      at(n + 1, U - 18, "przychody");
      at(0, U - 27, "M-c");
      for (int i = 0; i < n; ++i) at(i + 1, U - 27, rates[static_cast<std::size_t>(i)]);
      t.SelectFont(true, false, false, 7);
      t.SetHorizontalScale(100);
      at(n + 1, U - 27, totalText);
      line(cols[0].rule, U - 30, R, U - 30);
      for (int i = 1; i <= n + 1; ++i) at(i, U - 37, std::to_string(i + 4));
      line(120, U - 39, R, U - 39);
      P = U - 39;
    } else {
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
      const double H = HeadLines(t, 60, R, T - 82, head);
      t.SelectFont(true, true, false, 10);
      t.SetHorizontalScale(100);
      t.ShowFieldText(60, H - 24, R - 60, title, 2);
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
      U = H - 40;
      topRule = U;
      line(60, U, R, U);
      t.ShowFieldText(cols[1].x, U - 10, lastRate.rule - 3 - cols[1].x, "Przychody opodatkowane według stawek", 2);
      at(n + 1, U - 10, "Ogółem przychody");
      shortRule = U - 16;
      line(cols[0].rule, U - 16, lastRate.rule, U - 16);
      at(0, U - 26, "M-c");
      for (int i = 0; i < n; ++i) at(i + 1, U - 26, rates[static_cast<std::size_t>(i)]);
      t.SelectFont(true, false, false, 7);
      t.SetHorizontalScale(100);
      at(n + 1, U - 19, "(5+6+7+8+9+10");
      at(n + 1, U - 26, totalText);
      line(cols[0].rule, U - 29, R, U - 29);
      for (int i = 1; i <= n + 1; ++i) at(i, U - 36, std::to_string(i + 4));
      line(60, U - 38, R, U - 38);
      P = U - 38;
    }
    t.SelectFont(true, false, false, 9);
  }

  // Months and the total line.
  const double step = one ? 12 : 9, ruleStep = one ? 16 : 12;
  auto row = [&](const std::string& label, const std::vector<CAmount>& v) {
    const Col& c0 = cols[0];
    t.ShowFieldText(c0.x, P - step, c0.w, label, 1);
    for (std::size_t i = 0; i < amounts; ++i)
      Field(t, cols[i + 1].x, P - step, cols[i + 1].w, GroupedOrBlank(v[i]), 1);
    line(left, P - ruleStep, R, P - ruleStep);
    P -= ruleStep;
  };
  for (int m = firstMonth; m <= lastMonth; ++m)
    row(GetMonthAbbrev(m), monthRows[static_cast<std::size_t>(m - firstMonth)]);
  row("Razem", total);

  line(left, P, left, topRule);
  line(cols[0].rule, P, cols[0].rule, topRule);
  for (int i = 1; i < n; ++i) {
    const double x = cols[static_cast<std::size_t>(i)].rule;
    line(x, P, x, shortRule);
  }
  for (std::size_t i = static_cast<std::size_t>(n); i < cols.size(); ++i) line(cols[i].rule, P, cols[i].rule, topRule);

  t.EndText();
  rules.Stroke();
  rules.Assign(t);
  doc.AddPage(rules);
  doc.Finish(title, "EwidOkr");
}
