// The printout "Kor_VAT" of the yearly correction.
#include "base/app/apphelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/sums/monthsums.h"
#include "firms/periods.h"
#include "vatrates/deduction/deductionratio.h"
#include "vatregisters/print/registerpage.h"
#include "vatregisters/print/yearlycorrection.h"

namespace dao = platform::dao;

namespace {

std::string WholeText(CAmount a, bool showZero) { return a.FormatEx(true, 0, showZero, false, true); }

void DrawCorrection(vatreg::RegisterPage& page, const std::string& firmName, int year,
                    const YearlyCorrectionInput& in, const YearlyCorrection& r) {
  std::vector<double> widths;
  for (int chars : {5, 13, 13, 12, 13, 13, 12}) widths.push_back(static_cast<int>((chars * 5976 + 999) / 1000));
  const vatreg::ColumnTable c(40, widths);
  PdfPage& t = page.text();
  PdfPage& bg = page.background();
  bg.SetGray("0.9");
  bg.Rectangle(c.start(), 674, c.width(), 54);
  bg.Fill();
  bg.SetGray("0.0");
  t.SelectFont(true, true, false, 12);
  t.SetHorizontalScale(100);
  t.ShowFieldText(c.start(), 752, c.width(),
                  "Korekta podatku odliczonego za rok " + std::to_string(year), 2);
  t.SelectFont(true, false, false, 12);
  t.SetHorizontalScale(83);
  t.ShowText(40, 788, firmName);
  auto over = [&](int first, int last, double y, const char* text) {
    vatreg::ShowCentredOver(t, c, first, last, y, text);
  };
  over(1, 3, 715, "Podatek naliczony od nabycia środków trwałych");
  over(4, 6, 715, "Podatek naliczony od pozostałych nabyć");
  over(1, 2, 697, "wg proporcji obrotów");
  over(4, 5, 697, "wg proporcji obrotów");
  const char* titles[] = {"M-c", "prognozowanej", "obliczonej", "korekta",
                          "prognozowanej", "obliczonej", "korekta"};
  for (int i = 0; i < 7; ++i) over(i, i, 679, titles[i]);
  for (int m = 1; m <= 12; ++m) {
    const double y = 679 - 18 * m;
    t.ShowFieldText(c[0].x, y, c[0].width, std::to_string(m), 1);
    for (int k = 0; k < 6; ++k)
      t.ShowFieldText(c[k + 1].x, y, c[k + 1].width,
                      WholeText(r.months[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(k)], false), 1);
  }
  t.ShowText(c[0].x, 445, "Razem");
  for (int k = 0; k < 6; ++k)
    t.ShowFieldText(c[k + 1].x, 445, c[k + 1].width, WholeText(r.totals[static_cast<std::size_t>(k)], true), 1);
  auto percent = [](CRatio p) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d%%", p.GetValue() / 100);
    return std::string(buffer);
  };
  t.ShowText(40, 403, "Proporcja obrotów prognozowana:");
  t.ShowFieldText(190, 403, 30, percent(in.projected), 1);
  t.ShowText(40, 390, "Proporcja obrotów obliczona:");
  t.ShowFieldText(190, 390, 30, percent(in.computed), 1);
  page.lines().SetLineWidth(1);
  page.HLine(c.start(), c.end(), 736);
  page.HLine(c[1].left(), c.end(), 710);
  // Under "wg proporcji obrotów" (its baseline is 697).
  page.HLine(c[1].left(), c[2].right, 694);
  page.HLine(c[4].left(), c[5].right, 694);
  for (double y = 674; y >= 440; y -= 18) page.HLine(c.start(), c.end(), y);
  page.VLine(c.start(), 736, 440);
  for (int i = 0; i < 7; ++i) {
    const double top = i == 0 ? 736 : (i == 3 || i == 6) ? 736 : (i == 1 || i == 4) ? 694 : 710;
    page.VLine(c[i].right, i == 6 ? 736 : top, 440);
  }
}

}  // namespace

void ReportYearlyInputVatCorrection(std::int32_t firmId, const std::string& firmName, int year) {
  if (CheckYearSupported(2005, year)) return;
  YearlyCorrectionInput in;
  in.year = year;
  {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    if (ref.IsEmpty()) return;
    try {
      in.projected = ReadDeductionRatio(*ref.GetDatabase(), year - 1, nullptr, 1);
      in.computed = ReadDeductionRatio(*ref.GetDatabase(), year, nullptr, 0);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
  }
  MonthSumsArray sums(firmId, year, 1, 12);
  if (!sums.Compute(true)) return;
  for (int m = 1; m <= 12; ++m) {
    const MonthSums& s = sums[m];
    const auto i = static_cast<std::size_t>(m - 1);
    in.fixedByRatio[i] = s.pv13_2;
    in.fixedInFull[i] = s.pv11_2;
    in.otherByRatio[i] = s.pv13_1;
    in.otherInFull[i] = s.pv11_1;
  }
  in.periodEnds = VatPeriodEndMonths(firmId, year);
  const YearlyCorrection r = ComputeYearlyCorrection(in);
  const std::string title = "Korekta podatku odliczonego za rok " + std::to_string(year);
  vatreg::RunPrintout([&] {
    vatreg::RegisterDocument doc(firmId, false);
    if (!doc.Open("Kor_VAT")) return;
    vatreg::RegisterPage page(false);
    DrawCorrection(page, firmName, year, in, r);
    doc.AddPage(page.Join());
    doc.Finish(title, "Kor_VAT");
  });
}
