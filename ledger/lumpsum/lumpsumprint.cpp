#include "ledger/lumpsum/lumpsumprint.h"

#include "documents/lumpsum/lumpsumrates.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "ledger/print/printout.h"

std::string LumpSumGridText(CAmount amount) { return amount.FormatEx(true, 2, false, false, true); }

void PrintLumpSumComputation(const LumpSumComputation& c) {
  const int year = c.year();
  const int columns = RateColumnCount(year);
  const int w = (827 - 214) / (columns + 1);
  const std::string title = "Obliczenie podatku dochodowego zryczałtowanego za " + c.PeriodText();
  const auto& rows = c.summaryRows();
  const auto n = static_cast<int>(rows.size());

  PdfPage rules(8192), t(16384);
  rules.SetLineWidth(0);
  t.BeginText();
  t.SelectFont(true, false, false, 10);
  t.ShowText(40, 532, c.owner().displayName);
  t.SelectFont(true, true, false, 12);
  t.ShowFieldText(40, 508, (columns + 1) * w + 144, title, 2);
  t.SelectFont(true, false, false, 10);
  auto box = [&](int k) { return 186.0 + k * w; };
  t.ShowFieldText(42, 478, 140, "Stawki ryczałtu:", 0);
  for (int k = 0; k < columns; ++k)
    t.ShowFieldText(box(k), 478, w - 4, GetLumpSumRateText(year, RatePositionOfColumn(year, k)), 1);
  t.ShowFieldText(box(columns), 478, w - 4, "Razem", 1);
  double y = 478;
  for (const LumpSumGridRow& row : rows) {
    y -= 16;
    t.ShowFieldText(42, y, 140, row.label, 0);
    for (int k = 0; k < columns; ++k) {
      const int p = RatePositionOfColumn(year, k);
      printout::Field(t, box(k), y, w - 4, LumpSumGridText(row.amounts[static_cast<std::size_t>(p)]), 1);
    }
    if (row.hasTotal) printout::Field(t, box(columns), y, w - 4, LumpSumGridText(row.total), 1);
  }
  auto shown = [](CAmount a) { return a.FormatEx(true, 2, true, false, true); };
  t.ShowText(42, y - 24, "Odliczenia od ryczałtu:");
  t.ShowFieldText(box(columns), y - 24, w - 4, shown(c.taxDeductions()), 1);
  t.SelectFont(true, true, false, 12);
  t.ShowText(42, y - 38, "Ryczałt do wpłacenia:");
  t.ShowFieldText(box(columns), y - 38, w - 4, shown(c.due()), 1);
  t.EndText();

  const double bottom = 490 - 16.0 * (n + 1);
  const double right = 184.0 + (columns + 1) * w;
  for (double x : {40.0, 184.0}) {
    rules.MoveTo(x, 490);
    rules.LineTo(x, bottom);
  }
  for (int k = 1; k <= columns + 1; ++k) {
    rules.MoveTo(184.0 + k * w, 490);
    rules.LineTo(184.0 + k * w, bottom);
  }
  for (int j = 0; j <= n + 1; ++j) {
    rules.MoveTo(40, 490 - 16.0 * j);
    rules.LineTo(right, 490 - 16.0 * j);
  }
  rules.Stroke();
  rules.Assign(t);

  printout::Document doc(printout::Subject::Owner, c.owner().ownerId, true);
  if (!doc.Open("Ryczalt")) return;
  doc.AddPage(rules, title.c_str());
  doc.Finish(title, "Ryczalt");
}
