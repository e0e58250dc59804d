#include "ownertax/advances/advanceprint.h"

#include <string>
#include <vector>

#include "base/dates/monthnames.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "firms/address.h"
#include "firms/firmservices.h"
#include "ledger/print/printout.h"
#include "ownertax/advances/simplified.h"

namespace {

using printout::Field;

std::string Shown(CAmount a, int decimals = 2, bool zero = true) {
  return a.FormatEx(true, decimals, zero, false, true);
}

// The owner's document of a printout, portrait.
printout::Document OwnerDocument(std::int32_t ownerId) {
  return printout::Document(printout::Subject::Owner, ownerId, false, GetOwnerNameById(ownerId));
}

// The lines under the source table: a label at 50, its amount right-aligned
// to 550, 12 points apart, rules under some.
class ComputationLines {
 public:
  ComputationLines(printout::Layers& page, double y) : page_(page), y_(y) {}
  // The line; a zero amount is left out unless always. True when printed.
  bool Line(const std::string& label, CAmount amount, bool always = false) {
    if (amount.IsZero() && !always) return false;
    y_ -= 12;
    page_.text.ShowText(50, y_, label);
    page_.text.ShowFieldText(450, y_, 100, Shown(amount), 1);
    return true;
  }
  void Rule() { page_.Line(50, y_ - 3, 550, y_ - 3); }

 private:
  printout::Layers& page_;
  double y_;
};

std::string ReliefNames(const PIT5Base& s) {
  std::vector<std::string> names;
  if (s.returnRelief) names.push_back("na powrót do Polski");
  if (s.familyRelief) names.push_back("dla rodziny");
  if (s.workingPensionerRelief) names.push_back("dla pracującego emeryta");
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " i " : ", ";
    text += names[i];
  }
  return text;
}

// The source table of the computation from y down; the last rule's y.
double SourceTable(printout::Layers& page, const PIT5Base& s, double y) {
  static constexpr double kX[5] = {50, 286, 352, 418, 484};
  static constexpr double kW[5] = {232, 62, 62, 62, 62};
  static const char* const kHeads[5] = {"Żródło przychodów", "Przychód", "Koszty", "Dochód", "Strata"};
  PdfPage& t = page.text;
  const double top = y;
  page.Line(50, y, 550, y);
  for (int c = 0; c < 5; ++c) t.ShowFieldText(kX[c], y - 9, kW[c], kHeads[c], 2);
  y -= 12;
  page.Line(50, y, 550, y);
  CAmount revenue, costs;
  auto row = [&](const std::string& name, CAmount r, CAmount k, CAmount income, CAmount loss) {
    y -= 12;
    Field(t, kX[0] + 2, y + 3, kW[0] - 4, name, 0);
    const CAmount cells[4] = {r, k, income, loss};
    for (int c = 0; c < 4; ++c) Field(t, kX[c + 1], y + 3, kW[c + 1] - 2, Shown(cells[c], 2, false), 1);
    page.Line(50, y, 550, y);
  };
  auto lines = [&](const CIncomeSrcList& list) {
    for (const IncomeSourceLine& l : list) {
      row(l.name, l.revenue, l.costs, l.Income(), l.Loss());
      revenue += l.revenue;
      costs += l.costs;
    }
  };
  lines(s.GetBusinessSources());
  if (const CIncomeSrcList* rental = s.GetRentalSources()) lines(*rental);
  const CAmount zero;
  row("razem", revenue, costs, costs < revenue ? revenue - costs : zero,
      revenue < costs ? costs - revenue : zero);
  for (double x : {50.0, 284.0, 350.0, 416.0, 482.0, 550.0}) page.Line(x, top, x, y);
  return y;
}

}  // namespace

bool PrintAdvanceComputation(const PIT5Base& s) {
  if (s.year < 2019 && s.month == 12 && s.paysTaxInstead) {
    MsgBox("Nie można wyliczyć zaliczki bo zaznaczono że podatnik zaliczki nie wpłaca",
           MB_OK | MB_ICONINFORMATION);
    return false;
  }
  const bool quarter = s.IsQuarterly() && s.IsQuarterEnd();
  const std::string period = quarter ? std::to_string(s.month / 3) + ". kwartał " + std::to_string(s.year) + " roku"
                                     : FormatMonthYear(s.year, s.month);
  const std::string title = std::string("Wyliczenie zaliczki na podatek dochodowy") +
                            (s.isPit5 ? "" : " wg stawki 19%") + " za " + period;
  const std::string report = quarter ? "PIT5K" : (s.isPit5 ? "PIT5" : "PIT5L");
  printout::Document doc = OwnerDocument(s.ownerId);
  if (!doc.Open(report)) return false;

  printout::Layers page(false);
  PdfPage& t = page.text;
  const AdvanceTaxpayer& p = s.taxpayer;
  t.SelectFont(PdfFont::Helvetica, 9);
  t.ShowText(50, 779, "NIP: " + p.nip);
  t.ShowText(50, 767, p.firstName + " " + p.surname);
  t.ShowText(50, 755, JoinCommaSeparated(p.Town().empty() ? std::string() : JoinPrefixedValue(p.PostalCode(), p.Town()),
                                         FormatStreetLine(p.Street(), p.House(), p.Flat())));
  t.ShowFieldText(50, 731, 500, p.taxOffice, 1);
  t.SelectFont(PdfFont::Helvetica, 11);
  t.ShowFieldText(50, 695, 500, title, 2);
  t.SelectFont(PdfFont::Helvetica, 9);
  const double y = SourceTable(page, s, 671);

  const bool q = s.IsQuarterly();
  const bool pastFirst = s.month > (q ? 3 : 1);
  ComputationLines l(page, y - 6);
  bool any = false;
  any |= l.Line("Ulga dla klasy średniej", s.middleClassRelief);
  any |= l.Line("Dochód zwolniony na podstawie art.21 ust.1 pkt 63a ustawy", s.exemptIncome);
  any |= l.Line("Straty z lat ubiegłych lub związane z powodziami", s.lossesTotal);
  any |= l.Line("Składki na ubezpieczenia społeczne", s.socialContrib);
  any |= l.Line("Składki na ubezpieczenie zdrowotne", s.healthContribFromIncome);
  any |= l.Line("Odliczenia wg art.26 ust.1 pkt 5-6a i 9 ustawy", s.art26Deductions);
  any |= l.Line("Wydatki mieszkaniowe - " + s.housingDescription, s.housingExpenses);
  any |= l.Line("Inne odliczenia - " + s.otherDeductionsDescription, s.otherDeductions);
  any |= l.Line("Dodatkowa obniżka na podstawie rozp. RM z 24 I 1995 r.", s.additionalReduction);
  any |= l.Line("Dochód zwolniony od podatku (specjalne strefy ekonomiczne)", s.zoneExemptIncome);
  if (any) {
    l.Line("Dochód po odliczeniach", s.incomeAfterDeductions, true);
    l.Rule();
  }
  l.Line("Kwoty zwiększające podstawę opodatkowania", s.baseIncreases);
  l.Line("Ulga " + ReliefNames(s), s.reliefExemptIncome);
  l.Line("Podstawa obliczenia podatku", s.taxBase, true);
  l.Rule();
  l.Line(std::string("Podatek od podstawy wg ") +
             (s.isPit5 ? "skali określonej w art.27 ustawy" : "zasad z art.30c ustawy"),
         s.taxOnBase, true);
  l.Rule();
  bool taxDeductions = false;
  taxDeductions |= l.Line("Składki na ubezpieczenie zdrowotne", s.healthContribFromTax);
  taxDeductions |= l.Line("Ulgi inwestycyjne sprzed 1992 r., dotąd niewykorzystane", s.investmentRelief);
  taxDeductions |= l.Line("Ulgi za wyszkolenie uczniów", s.trainingRelief);
  taxDeductions |= l.Line("Inne odliczenia - " + s.otherTaxDeductionsDescription, s.otherTaxDeductions);
  if (taxDeductions) {
    l.Line("Podatek po odliczeniach", s.taxAfterDeductions, true);
    l.Rule();
  }
  if (pastFirst)
    l.Line(std::string("Suma należnych zaliczek za poprzednie ") + (q ? "kwartały" : "miesiące"),
           s.previousAdvancesDue);
  l.Line(std::string("Należna zaliczka za ") + (q ? "kwartał" : "miesiąc"), s.advanceDue, true);
  if (pastFirst) l.Line("Suma należnych zaliczek od początku roku", s.advancesDueToDate);
  l.Rule();
  if (!s.limitationUsedNow.IsZero()) {
    std::string label = "Ograniczenie poboru zaliczek";
    if (!s.decisionNumber.empty() || s.decisionDate != 0) {
      label += " (decyzja";
      if (!s.decisionNumber.empty()) label += " nr " + s.decisionNumber;
      if (s.decisionDate != 0) label += " z dnia " + FormatPackedDate(s.decisionDate, true);
      label += ")";
    }
    l.Line(label, s.decisionAmount);
    if (pastFirst)
      l.Line(std::string("kwota zrealizowana w poprzednich ") + (q ? "kwartałach" : "miesiącach"),
             s.limitationUsedBefore);
    l.Line(std::string("kwota do zrealizowania w rozliczanym ") + (q ? "kwartale" : "miesiącu"),
           s.limitationUsedNow);
    l.Rule();
    if (!s.inventoryLumpSum.IsZero()) {
      l.Line("Zaliczka po ograniczeniu", s.advanceAfterLimitation, true);
      l.Rule();
    }
  }
  l.Line("Należny ryczałt od dochodu z remanentu likwidacyjnego", s.inventoryLumpSum);
  l.Line("Kwota do zapłaty", s.amountToPay, true);
  l.Rule();
  if (l.Line("Odsetki wg art.22e ust.1 pkt 4 i ust.2 ustawy", s.interest)) l.Rule();

  doc.AddPage(page.Join(), title.c_str());
  return doc.Finish(title, report);
}

bool PrintYearAdvances(const PIT5Base& s, bool flatRate) {
  YearAdvanceTable table{};
  s.GetYearAdvances(table);
  const std::string title = std::string("Dane do deklaracji PIT-36") + (flatRate ? "L" : "") + " za rok " +
                            std::to_string(s.year);
  printout::Document doc = OwnerDocument(s.ownerId);
  if (!doc.Open("PIT36")) return false;
  printout::Layers page(false);
  PdfPage& t = page.text;
  static constexpr double kX[4] = {80, 124, 254, 384};
  static constexpr double kW[4] = {40, 126, 126, 126};
  t.SelectFont(PdfFont::Helvetica, 11);
  t.ShowText(80, 768, s.taxpayer.firstName + " " + s.taxpayer.surname);
  t.ShowText(80, 754, "NIP " + s.taxpayer.nip);
  t.ShowText(80, 740, "PESEL " + s.taxpayer.pesel);
  t.ShowFieldText(80, 714, 434, title, 2);
  page.Line(80, 699, 514, 699);
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowFieldText(kX[0], 686, kW[0], "Miesiąc", 2);
  t.ShowFieldText(kX[1], 688, kW[1], "Zaliczki", 2);
  t.ShowFieldText(kX[2], 686, kW[2], "Zaliczki wpłacone", 2);
  t.ShowFieldText(kX[3], 688, kW[3], "Naliczone odsetki", 2);
  t.SelectFont(PdfFont::Helvetica, 8);
  t.ShowFieldText(kX[1], 679, kW[1], "art.44 ust.1", 2);
  t.ShowFieldText(kX[3], 679, kW[3], "art.22e ust.1 pkt 4 i ust.2", 2);
  page.Line(80, 675, 514, 675);
  t.SelectFont(PdfFont::Helvetica, 10);
  const bool dueBlank = s.advanceKind == 1 && (flatRate || !s.businessAtFlatRate);
  CAmount due, paid, interest;
  double y = 675;
  for (int m = 1; m <= 12; ++m) {
    const AdvanceRow& r = table[static_cast<std::size_t>(m - 1)];
    y -= 16;
    t.ShowFieldText(kX[0], y + 4, kW[0] - 4, std::to_string(m), 1);
    Field(t, kX[1], y + 4, kW[1] - 4, Shown(r.due, 0, !dueBlank), 1);
    Field(t, kX[2], y + 4, kW[2] - 4, Shown(r.paid, 2, false), 1);
    Field(t, kX[3], y + 4, kW[3] - 4, Shown(r.interest, 0, false), 1);
    page.Line(80, y, 514, y);
    due += r.due;
    paid += r.paid;
    interest += r.interest;
  }
  y -= 16;
  t.ShowText(kX[0] + 2, y + 4, "Razem");
  Field(t, kX[1], y + 4, kW[1] - 4, Shown(due, 0, !dueBlank), 1);
  Field(t, kX[2], y + 4, kW[2] - 4, Shown(paid, 2, false), 1);
  Field(t, kX[3], y + 4, kW[3] - 4, Shown(interest, 0, false), 1);
  page.Line(80, y, 514, y);
  for (double x : {80.0, 122.0, 252.0, 382.0, 514.0}) page.Line(x, 699, x, y);
  doc.AddPage(page.Join(), title.c_str());
  return doc.Finish(title, "PIT36");
}

bool PrintSimplifiedAdvances(const SimplifiedAdvances& a) {
  const std::string title = "Zaliczki " + std::to_string(a.year) + " w uproszczonej formie";
  printout::Document doc = OwnerDocument(a.ownerId);
  if (!doc.Open("PIT_upro")) return false;
  printout::Layers page(false);
  PdfPage& t = page.text;
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowText(70, 788, a.firstName + " " + a.surname);
  t.ShowText(70, 776, "NIP: " + a.nip);
  t.SelectFont(PdfFont::HelveticaBold, 12);
  t.ShowFieldText(70, 740, 482, title, 2);
  t.SelectFont(PdfFont::Helvetica, 10);
  t.ShowFieldText(70, 716, 181, "Dochód z działalności wykazany w zeznaniu:", 1);
  t.ShowFieldText(251, 716, 70, Shown(a.returnIncome), 1);
  t.ShowFieldText(70, 704, 181, "1/12 kwoty obliczonej od dochodu:", 1);
  t.ShowFieldText(251, 704, 70, Shown(a.twelfth), 1);
  static constexpr double kX[7] = {73, 99, 175, 251, 327, 403, 479};
  static constexpr double kW[7] = {20, 70, 70, 70, 70, 70, 70};
  t.ShowFieldText(99, 676, 146, "Składki na ubezp. zdrowotne", 2);
  t.ShowFieldText(251, 676, 298, "Zaliczki", 2);
  t.ShowFieldText(kX[0], 660, kW[0], "M-c", 2);
  static const char* const kHeads[6] = {"przeniesienie", "w miesiącu", "do wpłaty", "wpłacone",
                                        "narastająco", "nadpłata"};
  for (int c = 0; c < 6; ++c) t.ShowFieldText(kX[c + 1], 660, kW[c + 1], kHeads[c], 1);
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    const double y = 644 - 16.0 * m;
    t.ShowText(kX[0], y, std::to_string(m + 1) + (a.IsSuspended(m) ? "*" : ""));
    const CAmount cells[6] = {a.healthCarried[i], a.healthInMonth[i], a.due[i],
                              a.paidFollowsDue[i] ? a.due[i] : a.paid[i], a.paidCumulative[i],
                              a.Overpayment(m)};
    for (int c = 0; c < 6; ++c) Field(t, kX[c + 1], y, kW[c + 1], Shown(cells[c], 2, false), 1);
  }
  if (a.SuspendedMask() != 0) t.ShowText(70, 448, "* miesiąc zawieszenia (lub braku) działalności");
  for (double x : {70.0, 96.0, 248.0, 552.0}) page.Line(x, 688, x, 464);
  for (double x : {172.0, 324.0, 400.0, 476.0}) page.Line(x, 672, x, 464);
  page.Line(70, 688, 552, 688);
  for (double y = 656; y >= 464; y -= 16) page.Line(70, y, 552, y);
  page.Line(96, 672, 552, 672);
  doc.AddPage(page.Join(), title.c_str());
  return doc.Finish(title.substr(0, 80), "PIT_upro");
}
