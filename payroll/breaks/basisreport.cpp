#include "payroll/breaks/basisreport.h"

#include <array>

#include "base/dates/monthnames.h"
#include "ledger/print/printout.h"

namespace {

struct BasisColumn {
  double x, w, rule;
  std::array<const char*, 3> heading;
};

constexpr std::array<BasisColumn, 9> kBasisColumns = {{
    {47, 36, 86, {"Miesiąc", "", ""}},
    {89, 31, 123, {"Dni", "przepra-", "cowane"}},
    {126, 59, 188, {"Wynagrodzenie", "brutto", "z list płac"}},
    {191, 59, 253, {"Wynagrodzenie", "brutto", "z umów zleceń"}},
    {256, 28, 287, {"Procent", "składek", "społ."}},
    {290, 59, 352, {"Wynagrodzenie", "netto", "z list płac"}},
    {355, 59, 417, {"Kwota do", "przeciętnego", "wynagrodzenia"}},
    {420, 59, 482, {"Wynagrodzenie", "netto", "z umów zleceń"}},
    {485, 59, 547, {"Suma do", "przeciętnego", "wynagrodzenia"}},
}};

std::string BasisMoney(CAmount a, bool showZero = false) { return a.FormatEx(true, 2, showZero, false, true); }

std::string BasisRate(CRatio r) {
  return CAmount::FromParts(0, r.GetValue() * 100).FormatEx(true, 2, true, false, false);
}

}  // namespace

bool PrintBenefitBasis(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                       const BenefitBasisOptions& options, const BenefitBasis& basis) {
  printout::Document doc(printout::Subject::Firm, firmId, false);
  if (!doc.Open("OblZasil")) return false;
  constexpr double T = printout::kPortraitTop;
  printout::Layers l(false);
  PdfPage& t = l.text;
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowText(44, T - 40, person.firstName + " " + person.surname);
  t.ShowText(44, T - 53, "PESEL " + person.pesel);
  t.SelectFont(PdfFont::HelveticaBold, 12);
  t.SetHorizontalScale(100);
  const std::string title =
      std::string("Podstawa wymiaru zasiłku") + (options.contracts ? "" : ", bez umów zleceń");
  t.ShowFieldText(44, T - 77, 503, title, 2);
  t.SelectFont(PdfFont::Helvetica, 8);
  l.Line(44, T - 93, 547, T - 93);
  for (const BasisColumn& c : kBasisColumns)
    for (int i = 0; i < 3; ++i) printout::Field(t, c.x, T - 101 - 9 * i, c.w, c.heading[static_cast<std::size_t>(i)], 2);
  l.Line(44, T - 123, 547, T - 123);
  t.SelectFont(PdfFont::Helvetica, 10);
  const int shown = options.months == 6 ? 6 : 12;
  double top = T - 123;
  for (int k = 0; k < shown; ++k, top -= 15) {
    const int month = basis.lastMonth - k;
    const double y = top - 11;
    printout::Field(t, kBasisColumns[0].x, y, kBasisColumns[0].w,
                    std::to_string(month % 12 + 1) + "/" + std::to_string(month / 12), 1);
    if (k < basis.used) {
      const BasisMonthRow& r = basis.rows[static_cast<std::size_t>(k)];
      const std::string cells[] = {std::to_string(r.jobDays) + " / " + std::to_string(r.reqDays),
                                   BasisMoney(r.gross),
                                   BasisMoney(r.contractGross),
                                   BasisRate(r.rate),
                                   BasisMoney(r.net),
                                   BasisMoney(r.toAverage),
                                   BasisMoney(r.contractNet),
                                   BasisMoney(r.sum)};
      for (std::size_t i = 1; i < kBasisColumns.size(); ++i)
        printout::Field(t, kBasisColumns[i].x, y, kBasisColumns[i].w, cells[i - 1], i == 1 ? 2 : 1);
    }
    l.Line(44, top - 15, 547, top - 15);
  }
  const double bottom = top;
  l.Line(44, bottom, 44, T - 93);
  for (const BasisColumn& c : kBasisColumns) l.Line(c.rule, bottom, c.rule, T - 93);
  double y = bottom - 26;
  t.ShowFieldText(44, y, 141, "Przeciętne wynagrodzenie:", 0);
  t.ShowFieldText(191, y, 59, BasisMoney(basis.average, true), 1);
  if (basis.count > 0)
    t.ShowText(250, y,
               " (= " + BasisMoney(basis.total, true) + " / " + std::to_string(basis.count) +
                   (basis.longerMonths > 0 ? " + " + BasisMoney(basis.longer, true) + " / " +
                                                 std::to_string(basis.longerMonths)
                                           : std::string()) +
                   ")");
  if (basis.longerMonths > 0) {
    y -= 14;
    t.ShowFieldText(44, y, 141, "Składniki za dłuższe okresy:", 0);
    t.ShowFieldText(191, y, 59, BasisMoney(basis.longer, true), 1);
    t.ShowText(250, y, " (po składkach; do przeciętnego 1/" + std::to_string(basis.longerMonths) + ")");
  }
  if (basis.contractTaken) {
    y -= 14;
    t.ShowFieldText(44, y, 141, "Wynagrodzenie z umowy:", 0);
    t.ShowFieldText(191, y, 59, BasisMoney(basis.contractNet, true), 1);
    t.ShowText(250, y, " (pełny miesiąc" +
                           (basis.timeChangedFrom != 0
                                ? " w wymiarze od " + FormatPackedDate(basis.timeChangedFrom, true)
                                : std::string()) +
                           ", brutto " + BasisMoney(basis.contractGross, true) + ")");
  }
  if (basis.source == BasisSource::kMinimum) {
    y -= 14;
    t.ShowText(44, y, "Płaca minimalna za " + FormatMonthYear(benefitMonth / 12, benefitMonth % 12 + 1) + ":");
    t.ShowFieldText(191, y, 59, BasisMoney(basis.minimum, true), 1);
    if (basis.time.numerator != basis.time.denominator)
      t.ShowText(250, y, " dla " + basis.time.Format(false) + " etatu");
  }
  y -= 14;
  t.ShowText(44, y, "Dzienna podstawa wymiaru:");
  t.ShowFieldText(191, y, 59, BasisMoney(basis.daily, true), 1);
  const std::string heading = person.firstName + " " + person.surname + ": " + title;
  doc.AddPage(l.Join(), heading.c_str());
  return doc.Finish(heading, "OblZasil");
}
