#include "ownertax/sourceincome.h"

#include "base/dates/monthnames.h"
#include "firms/firmservices.h"
#include "firms/ownerrecord.h"
#include "ledger/print/printout.h"

namespace {

std::string GridText(CAmount a) { return a.FormatEx(true, 2, false, false, true); }

}  // namespace

int LumpSumRateColumn(int year, int k) {
  static constexpr int kUpTo2020[] = {0, 1, 3, 4, 5, 2};
  static constexpr int k2021[] = {0, 1, 4, 5, 6, 3, 2};
  static constexpr int kFrom2022[] = {0, 1, 6, 7, 8, 5, 3, 2, 4};
  const int count = year <= 2020 ? 6 : year == 2021 ? 7 : 9;
  // The 2 %, the lowest rate, after all the others.
  if (k == kLumpSumPosition2 && year >= kLumpSum2FirstYear) return count;
  if (k < 0 || k >= count) return k;
  return year <= 2020 ? kUpTo2020[k] : year == 2021 ? k2021[k] : kFrom2022[k];
}

OwnerIncomeYear ComputeOwnerIncome(const CAmount revenue[12], const CAmount costs[12],
                                   const ShareRatio* shares) {
  OwnerIncomeYear rows;
  auto shareOf = [&](int m) { return shares ? shares[m] : ShareRatio::Whole(); };
  CAmount baseRevenue, baseCosts, prevRevenue, prevCosts;
  for (int m = 0; m < 12;) {
    const ShareRatio share = shareOf(m);
    CAmount runRevenue, runCosts;
    int j = m;
    for (; j < 12 && shareOf(j).Equals(share); ++j) {
      OwnerIncomeMonth& row = rows[static_cast<std::size_t>(j)];
      runRevenue += revenue[j];
      runCosts += costs[j];
      row.share = share.Format();
      row.sourceRevenue = revenue[j];
      row.sourceCosts = costs[j];
      row.revenueCumulative = baseRevenue + ShareOfAmount(runRevenue, share);
      row.costsCumulative = baseCosts + ShareOfAmount(runCosts, share);
      row.revenue = row.revenueCumulative - prevRevenue;
      row.costs = row.costsCumulative - prevCosts;
      row.income = row.revenue - row.costs;
      row.incomeCumulative = row.revenueCumulative - row.costsCumulative;
      prevRevenue = row.revenueCumulative;
      prevCosts = row.costsCumulative;
    }
    baseRevenue += ShareOfAmount(runRevenue, share);
    baseCosts += ShareOfAmount(runCosts, share);
    m = j;
  }
  return rows;
}

OwnerLumpSumYear ComputeOwnerLumpSum(const CAmount revenue[12][kLumpSumPositions],
                                     const ShareRatio* shares) {
  OwnerLumpSumYear rows;
  auto shareOf = [&](int m) { return shares ? shares[m] : ShareRatio::Whole(); };
  for (int m = 0; m < 12; ++m) rows[static_cast<std::size_t>(m)].share = shareOf(m).Format();
  for (int k = 0; k < kLumpSumPositions; ++k) {
    CAmount base;
    for (int m = 0; m < 12;) {
      const ShareRatio share = shareOf(m);
      CAmount run;
      int j = m;
      for (; j < 12 && shareOf(j).SameValue(share); ++j) {
        OwnerLumpSumMonth& row = rows[static_cast<std::size_t>(j)];
        run += revenue[j][k];
        row.cumulative[static_cast<std::size_t>(k)] = base + ShareOfAmount(run, share);
        row.monthly[static_cast<std::size_t>(k)] = ShareOfAmount(revenue[j][k], share);
      }
      base += ShareOfAmount(run, share);
      m = j;
    }
  }
  return rows;
}

bool PrintOwnerIncome(std::int32_t ownerId, int year, const std::string& sourceName,
                      const std::string& nip, const OwnerIncomeYear& rows) {
  printout::Document doc(printout::Subject::Owner, ownerId, true, GetOwnerNameById(ownerId));
  if (!doc.Open("Przych")) return false;
  printout::Layers page(false);
  PdfPage& t = page.text;
  std::string title = "Dochód ze źródła " + sourceName;
  if (!nip.empty()) title += " (NIP " + nip + ")";
  t.SelectFont(PdfFont::HelveticaBold, 12);
  t.ShowFieldText(60, 540, 700, title, 2);
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowFieldText(60, 524, 700, "rok " + std::to_string(year), 2);
  OwnerRecord owner;
  double y = 500;
  if (owner.Load(ownerId)) {
    t.ShowText(60, y, owner.FirstName() + " " + owner.Surname());
    t.ShowText(60, y - 12, "NIP " + owner.Nip());
    y -= 24;
  }
  static constexpr double kWidths[10] = {30, 71, 71, 46, 71, 78, 71, 77, 71, 77};
  static const char* const kTitles[10] = {"M-c", "Przychód źródła", "Koszty źródła", "Udział", "Przychód",
                                          "Przychód narast.", "Koszty", "Koszty narast.", "Dochód",
                                          "Dochód narast."};
  t.SelectFont(PdfFont::Helvetica, 8);
  y -= 16;
  double x = 60;
  page.Line(60, y + 12, 60 + 4 * 10 + 740, y + 12);
  for (int c = 0; c < 10; ++c) {
    t.ShowFieldText(x + 2, y, kWidths[c] - 4, kTitles[c], 2);
    x += kWidths[c] + 4;
  }
  page.Line(60, y - 4, 60 + 4 * 10 + 740, y - 4);
  for (int m = 0; m < 12; ++m) {
    const OwnerIncomeMonth& r = rows[static_cast<std::size_t>(m)];
    y -= 16;
    const std::string cells[10] = {GetMonthAbbrev(m + 1), GridText(r.sourceRevenue), GridText(r.sourceCosts), r.share,
                                   GridText(r.revenue), GridText(r.revenueCumulative), GridText(r.costs),
                                   GridText(r.costsCumulative), GridText(r.income), GridText(r.incomeCumulative)};
    x = 60;
    for (int c = 0; c < 10; ++c) {
      printout::Field(t, x + 2, y, kWidths[c] - 4, cells[c], c == 0 ? 0 : 1);
      x += kWidths[c] + 4;
    }
  }
  page.Line(60, y - 4, 60 + 4 * 10 + 740, y - 4);
  doc.AddPage(page.Join(), "Dochód ze źródła");
  return doc.Finish(title, "Przych");
}
