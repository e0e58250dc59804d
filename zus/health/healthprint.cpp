#include "zus/health/healthprint.h"

#include <vector>

#include "base/dates/monthnames.h"
#include "ledger/print/printout.h"
#include "zus/health/healthcolumns.h"
#include "zus/health/zdrowpit.h"
#include "zus/health/zdrowppe.h"

using healthcol::Abs;

namespace {

// Two decimals, regional separators, grouping; zero left empty.
std::string Cell(CAmount a) { return a.FormatEx(true, 2, false, false, true); }

// A heading of word groups, one a line, bottom-aligned above y.
void Heading(PdfPage& t, double x, double y, double w, const std::vector<std::string>& lines) {
  double at = y + 9.0 * static_cast<double>(lines.size() - 1);
  for (const std::string& l : lines) {
    t.ShowFieldText(x, at, w, l, 2);
    at -= 9;
  }
}

void OwnerLines(PdfPage& t, double x, double y, const HealthPrintOwner& o) {
  t.SelectFont(PdfFont::Helvetica, 9);
  t.ShowText(x, y, o.firstName + " " + o.surname);
  t.ShowText(x, y - 11, "NIP: " + o.nip);
  t.ShowText(x, y - 22, "PESEL: " + o.pesel);
}

}  // namespace

bool PrintZdrowPit(const ZdrowPitModel& model, const HealthPrintOwner& owner) {
  const ZdrowPitSet& s = model.sets[0];
  const int year = model.Year();
  const std::string title = "Składki na ubezpieczenie zdrowotne od " + FormatMonthYear(year, 2) + " do " +
                            FormatMonthYear(year + 1, 1);
  printout::Document doc(printout::Subject::Owner, model.OwnerId(), true);
  if (!doc.Open("ZdrowPIT")) return false;
  printout::Layers page(false);
  PdfPage& t = page.text;
  const double left = 120, month = 42, col = 63, gap = 6;
  auto colX = [&](int c) { return left + month + gap + c * (col + gap); };
  const double right = colX(7) - gap;
  double y = 560;
  OwnerLines(t, left, y, owner);
  y -= 44;
  t.SelectFont(PdfFont::HelveticaBold, 11);
  t.ShowFieldText(colX(0), y, right - colX(0), title, 2);
  y -= 13;
  t.SelectFont(PdfFont::Helvetica, 9);
  std::string form = std::string("zasady ogólne, podatek ") + (s.linear ? "liniowy" : "wg skali");
  if (((s.active >> 11) & 1u) && s.linear13 != s.linear)
    form += " (od " + std::to_string(year + 1) + " r. - " + (s.linear13 ? "liniowy" : "wg skali") + ")";
  t.ShowFieldText(colX(0), y, right - colX(0), form, 2);
  y -= 60;
  t.SelectFont(PdfFont::Helvetica, 7);
  const std::vector<std::vector<std::string>> heads = {
      {"Dochód/strata", "narastająco", "do miesiąca", "poprzedniego"},
      {"Korekta", "dochodu", "za miesiąc", "poprzedni"},
      {"Składki", "społeczne ZUS", "opłacone", "w miesiącu", "poprzednim"},
      {"Dochód", "za miesiąc", "poprzedni", "pomniejszony", "o składki", "społeczne ZUS"},
      {"Podstawa", "wymiaru", "składki"},
      {"za miesiąc"},
      {"narastająco"}};
  for (int c = 0; c < 7; ++c) Heading(t, colX(c), y, col, heads[static_cast<std::size_t>(c)]);
  t.ShowFieldText(colX(5), y + 12, 2 * col + gap, "Składka zdrowotna", 2);
  page.Line(left, y - 4, right, y - 4);
  for (int k = 0; k < 12; ++k) {
    y -= 10;
    const int m = k == 11 ? 1 : k + 2;
    std::string label = GetMonthAbbrev(m);
    if (k == 0) label += std::to_string(year);
    if (k == 11) label += std::to_string(year + 1);
    t.ShowFieldText(left, y, month, label, 0);
    if ((s.active >> k) & 1u) {
      const CAmount cells[7] = {s.income[k], model.adj[static_cast<std::size_t>(k)], s.soc[k], s.net[k],
                                s.basis[k],  s.contrib[k], s.cumul[k]};
      for (int c = 0; c < 7; ++c) printout::Field(t, colX(c), y, col, Cell(cells[c]), 1);
    }
    page.Line(left, y - 3, right, y - 3);
  }
  for (int c = 0; c <= 7; ++c) page.Line(colX(c) - gap / 2, y - 3, colX(c) - gap / 2, y + 130);
  y -= 30;
  t.SelectFont(PdfFont::HelveticaBold, 11);
  t.ShowFieldText(colX(0), y, right - colX(0), "Rozliczenie za rok " + std::to_string(year), 2);
  t.SelectFont(PdfFont::Helvetica, 9);
  if (s.linear && s.sw2022) t.ShowFieldText(colX(0), y - 11, right - colX(0), "podatek wg skali", 2);
  y -= 70;
  t.SelectFont(PdfFont::Helvetica, 7);
  const std::vector<std::vector<std::string>> yearHeads = {
      {"Dochód roczny", "/", "strata roczna"},
      {"Korekta", "rocznego", "dochodu"},
      {"Składki", "społeczne ZUS", "opłacone", "w roku"},
      {"Dochód", "roczny", "pomniejszony", "o składki", "społeczne ZUS"},
      {"Roczna", "podstawa", "wymiaru", "składki"},
      {"Roczna", "składka", "zdrowotna"},
      {"Kwota", "do", s.diff.IsNegative() ? "zwrotu" : "dopłaty"}};
  for (int c = 0; c < 7; ++c) Heading(t, colX(c), y, col, yearHeads[static_cast<std::size_t>(c)]);
  page.Line(colX(0), y - 4, right, y - 4);
  y -= 10;
  const CAmount annual[7] = {s.aIncome, model.annualAdj, s.aSoc, s.aNet, s.aBasis, s.aContrib, Abs(s.diff)};
  for (int c = 0; c < 7; ++c) printout::Field(t, colX(c), y, col, Cell(annual[c]), 1);
  page.Line(colX(0), y - 3, right, y - 3);
  doc.AddPage(page.Join(), title.c_str());
  return doc.Finish(title, "ZdrowPIT");
}

bool PrintZdrowPpe(const ZdrowPpeModel& model, const HealthPrintOwner& owner) {
  const ZdrowPpeSet& s = model.sets[0];
  const int year = model.Year();
  const std::string title = "Składki na ubezpieczenie zdrowotne za " + std::to_string(year) + " rok";
  printout::Document doc(printout::Subject::Owner, model.OwnerId(), false);
  if (!doc.Open("ZdrowPPE")) return false;
  printout::Layers page(false);
  PdfPage& t = page.text;
  const double left = 100, month = 40, col = 70, gap = 6;
  auto colX = [&](int c) { return left + month + gap + c * (col + gap); };
  const std::string mark = model.averageKnown ? "" : "*";
  double y = 800;
  OwnerLines(t, left, y, owner);
  y -= 44;
  t.SelectFont(PdfFont::HelveticaBold, 12);
  t.ShowFieldText(left, y, colX(4) - left, title, 2);
  y -= 14;
  t.SelectFont(PdfFont::Helvetica, 9);
  const bool previous = model.basisChoice == 1;
  int columns = 4;
  if (previous) {
    columns = 3;
    t.ShowFieldText(left, y, colX(4) - left,
                    "według przychodu za rok " + std::to_string(year - 1) + " wynoszącego " +
                        s.income0.FormatEx(true, 2, true, false, true) + " zł",
                    2);
  }
  y -= 64;
  t.SelectFont(PdfFont::Helvetica, 7);
  int c = 0;
  if (!previous)
    Heading(t, colX(c++), y, col, {"Przychód", "narastająco", "pomniejszony", "o składki", "społeczne ZUS"});
  Heading(t, colX(c), y + 10, 2 * col + gap, {"Podstawa wg", "przeciętnego", "wynagrodzenia", "wg GUS" + mark});
  Heading(t, colX(c), y, col, {"procent"});
  Heading(t, colX(c + 1), y, col, {"kwota"});
  Heading(t, colX(c + 2), y, col, {"Składka", "zdrowotna", "9%"});
  const double right = colX(columns) - gap;
  page.Line(left, y - 4, right, y - 4);
  for (int k = 0; k < 12; ++k) {
    y -= 10;
    t.ShowFieldText(left, y, month, GetMonthAbbrev(k + 1), 0);
    if ((s.active >> k) & 1u) {
      std::vector<std::string> cells;
      if (previous) {
        cells = {s.percent0.Format(true, false, true, true, true), Cell(s.basis0), Cell(s.contrib0)};
      } else {
        cells = {Cell(s.income[k]), s.percent[k].Format(true, false, true, true, true), Cell(s.basis[k]),
                 Cell(s.contrib[k])};
      }
      for (std::size_t i = 0; i < cells.size(); ++i)
        printout::Field(t, colX(static_cast<int>(i)), y, col, cells[i], 1);
    }
    page.Line(left, y - 3, right, y - 3);
  }
  if (!model.averageKnown) {
    y -= 16;
    t.SetHorizontalScale(83);
    t.ShowText(left, y, mark + " W obliczeniach przyjęto przeciętne wynagrodzenie wysokości " +
                            model.averagePay.FormatEx(true, 2, true, false, true) + " zł zamiast");
    t.ShowText(left, y - 9, "przeciętnego wynagrodzenia za 4. kwartał " + std::to_string(year - 1) +
                                " r., które nie było znane.");
    t.SetHorizontalScale(100);
    y -= 9;
  }
  y -= 30;
  t.SelectFont(PdfFont::HelveticaBold, 11);
  t.ShowFieldText(left, y, colX(5) - left, "Rozliczenie roczne", 2);
  t.SelectFont(PdfFont::Helvetica, 9);
  if (s.sw2022)
    t.ShowFieldText(left, y - 11, colX(5) - left, "zmiana formy opodatkowania na zasady ogólne, wg skali", 2);
  y -= 70;
  t.SelectFont(PdfFont::Helvetica, 7);
  const std::vector<std::vector<std::string>> heads = {
      {s.sw2022 ? "Dochód" : "Przychód", "roczny", "pomniejszony", "o składki", "społeczne ZUS"},
      {"Roczna", "podstawa", "wymiaru", "składki"},
      {"Roczna", "składka", "zdrowotna"},
      {"Suma", "miesięcznych", "należnych", "składek"},
      {"Kwota", "do", s.diff.IsNegative() ? "zwrotu" : "dopłaty"}};
  for (int i = 0; i < 5; ++i) Heading(t, colX(i) - month, y, col, heads[static_cast<std::size_t>(i)]);
  y -= 10;
  const CAmount annual[5] = {s.aNet, s.aBasis, s.aContrib, s.due, Abs(s.diff)};
  for (int i = 0; i < 5; ++i) printout::Field(t, colX(i) - month, y, col, Cell(annual[i]), 1);
  doc.AddPage(page.Join(), title.c_str());
  return doc.Finish(title, "ZdrowPPE");
}
