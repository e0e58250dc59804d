/*
 * Draws the health contribution tables of a payer's record and works out the block height that has
 * to hold them. DrawOwnerHealthTable stacks up to two Grid tables downwards, the month's and then
 * the settlement of the year before, with lines going to one page stream and texts to another.
 * InsuredBlockHeight does not measure the drawing: it repeats the conditions and row sizes as
 * constants, so a change to rows, gaps or the closing note has to be made in both functions.
 */
#include <cstdio>
#include <vector>

#include "docgen/pdf/pdfpage.h"
#include "zus/dra/draprint.h"
#include "zus/dra/zusdra.h"

namespace {

constexpr double kRow = 12;
// Frame draws the dividing line through the middle of this gap: with left at 0, the line at 121
// separates a column ending at 119 from one starting at 123.
constexpr double kGap = 4;


// Columns from the left edge with the gap after each; their left edges.
std::vector<double> Columns(double left, const std::vector<double>& widths) {
  std::vector<double> xs;
  double x = left;
  for (double w : widths) {
    xs.push_back(x);
    x += w + kGap;
  }
  return xs;
}

// A table of header and rows: lines between the columns over its height and
// after the header and each row; the texts of a row right-aligned.
struct Grid {
  // Grid is filled by position, and g and t share a type, as do xs and ws, so swapping either pair
  // still compiles. Frame calls back() on xs and ws, so neither may be empty.
  PdfPage& g;
  PdfPage& t;
  std::vector<double> xs, ws;
  double top;
  int rows;

  void Frame() {
    const double right = xs.back() + ws.back();
    // y grows upwards, so the table extends down from top: two rows under a header at top 700 end
    // at 664.
    const double bottom = top - kRow * (rows + 1);
    for (std::size_t i = 1; i < xs.size(); ++i) {
      g.MoveTo(xs[i] - kGap / 2, top);
      g.LineTo(xs[i] - kGap / 2, bottom);
    }
    for (int r = 1; r <= rows + 1; ++r) {
      g.MoveTo(xs.front(), top - kRow * r);
      g.LineTo(right, top - kRow * r);
    }
  }
  void Header(const std::vector<std::string>& texts) {
    t.SetHorizontalScale(83);
    for (std::size_t i = 0; i < texts.size(); ++i)
      t.ShowFieldText(xs[i], top - 9, ws[i], texts[i], i == 0 ? 0 : 2);
    t.SetHorizontalScale(100);
  }
  // Index 0 is the row right under the header: with top 700 its baseline is 700 - 12 - 9 = 679.
  // Columns without a value stay blank, and values beyond the last column are dropped.
  void Row(int index, const std::string& label, int labelScale, const std::vector<std::string>& values) {
    const double y = top - kRow * (index + 1) - 9;
    t.SetHorizontalScale(labelScale);
    t.ShowFieldText(xs[0], y, ws[0], label, 0);
    t.SetHorizontalScale(100);
    for (std::size_t i = 0; i < values.size() && i + 1 < xs.size(); ++i)
      if (!values[i].empty()) t.ShowFieldText(xs[i + 1], y, ws[i + 1], values[i], 1);
  }
};

const char* PitLabel(bool linear) {
  return linear ? "zasady ogólne, podatek liniowy" : "zasady ogólne, podatek wg skali";
}

}  // namespace

int DrawOwnerHealthTable(const ZusDra& dra, const ZusInsuredRec& rec, PdfPage& graphics, PdfPage& text, double left,
                         double top) {
  text.SelectFont(PdfFont::Helvetica, 7);
  double y = top;
  if (rec.pitHealthKind != 0 || rec.lumpHealthKind != 0) {
    const int n = (rec.pitHealthKind != 0) + (rec.lumpHealthKind != 0);
    const std::vector<double> ws = {119, 59, 59, 56};
    Grid grid{graphics, text, Columns(left, ws), ws, y, n};
    grid.Frame();
    grid.Header({"Zdrowotne wg form opodatkowania", rec.pitHealthKind == 0 ? "Przychód" : "Dochód", "Podstawa",
                 "Składka"});
    int row = 0;
    if (rec.pitHealthKind != 0)
      grid.Row(row++, PitLabel(rec.pitHealthKind == 2), 100,
               {FormatDraAmount(rec.pitIncome), FormatDraAmount(rec.pitHealthBase), FormatDraAmount(rec.pitHealth)});
    // The record holds no lump-sum base of its own, so the row shows what the other form leaves:
    // healthBase 9000 with pitHealthBase 5000 gives 4000.
    if (rec.lumpHealthKind != 0)
      grid.Row(row++, rec.lumpHealthKind == 2 ? "ryczałt, zeszłoroczny przychód" : "ryczałt, tegoroczny przychód", 83,
               {FormatDraAmount(rec.lumpRevenue), FormatDraAmount(InsuredHealthBaseBeyondPit(rec)), FormatDraAmount(InsuredHealthBeyondPit(rec))});
    y -= kRow * (n + 1) + 6;
  }
  const ZusAnnualHealth* pit = rec.annualPit.get();
  const ZusAnnualHealth* lump = rec.annualLump.get();
  if (pit || lump) {
    const bool both = pit && lump;
    const int n = (pit != nullptr) + (lump != nullptr);
    std::vector<double> ws = {119, 59, 59, 56, 56, 48};
    if (both) ws.push_back(48);
    Grid grid{graphics, text, Columns(left, ws), ws, y, n};
    grid.Frame();
    char title[64];
    std::snprintf(title, sizeof title, "Rozliczenie zdrowotnego za %d r.", dra.year - 1);
    std::vector<std::string> head = {title, pit ? "Dochód" : "Przychód", "Podstawa", "Składka", "Suma należnych",
                                     "Do dopłaty"};
    if (both) head.push_back("Razem");
    grid.Header(head);
    const auto values = [](const ZusAnnualHealth& h) {
      return std::vector<std::string>{FormatDraAmount(h.income), FormatDraAmount(h.base), FormatDraAmount(h.due), FormatDraAmount(h.paid),
                                      FormatDraAmount(h.due - h.paid)};
    };
    int row = 0;
    std::vector<std::string> last;
    if (pit) {
      last = values(*pit);
      // A record with switched2022 set gets the tax scale label even when its linear flag is set.
      grid.Row(row++, PitLabel(pit->linear && !pit->switched2022), 83, last);
    }
    if (lump) {
      last = values(*lump);
      // The joint balance stands only in the lump-sum row, the last one drawn. An overpayment
      // under one form lowers it: 800 still due and 100 overpaid give 700.
      if (both) last.push_back(FormatDraAmount((pit->due - pit->paid) + (lump->due - lump->paid)));
      grid.Row(row++, "ryczałt", 83, last);
    }
    y -= kRow * (n + 1);
    if ((pit && pit->switched2022) || (lump && lump->switched2022)) {
      char line[96];
      std::snprintf(line, sizeof line, "Zmiana formy opodatkowania w %d r. od %s", dra.year - 1, "stycznia");
      text.SelectFont(PdfFont::HelveticaOblique, 7);
      text.SetHorizontalScale(83);
      double right = left;
      for (double w : ws) right += w + kGap;
      text.ShowFieldText(left, y - 9, right - left, line, 2);
      text.SetHorizontalScale(100);
      text.SelectFont(PdfFont::Helvetica, 7);
    }
  }
  return 1;
}

int InsuredBlockHeight(const ZusDra& dra, const ZusInsuredRec& rec) {
  if (dra.year < 2022) return 74;
  switch (rec.kind) {
    case ZusInsuredRec::kCooperating:
      return 74;
    case ZusInsuredRec::kEmployee:
      return 92;
    default:
      break;
  }
  const int kinds = (rec.pitHealthKind != 0) + (rec.lumpHealthKind != 0);
  // These constants match the drawing: one monthly row takes 12 * 2 + 6 = 30, and 74 + 30 is 92 +
  // 12; two rows take 42, giving 116. The annual table adds 30 or 42 likewise, and its note 12
  // more.
  int h = kinds == 0 ? 74 : 92 + 12 * kinds;
  if (rec.annualPit && rec.annualLump)
    h += 42;
  else if (rec.annualPit || rec.annualLump)
    h += 30;
  if ((rec.annualPit && rec.annualPit->switched2022) || (rec.annualLump && rec.annualLump->switched2022)) h += 12;
  return h;
}
