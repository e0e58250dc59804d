/*
 * Adds up the rows of a payroll list and prints the sums as a one-page table in three sections.
 * LoadPrintedRows supplies the rows, SumPayrollRows turns them into a PayrollSums, and
 * PrintPayrollSummary lays that out from top to bottom with a running y. The payout date, not the
 * list month, decides both how income is split into taxed and exempt and which lines of the third
 * section appear.
 */
#include "base/dates/month.h"
#include "ledger/print/printout.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/print/payrollprint.h"

namespace {

constexpr double kX0 = 122, kX1 = 438, kMid = 322;
constexpr double kLabelX = 126, kLabelW = 192, kAmountX = 326, kAmountW = 108;

struct SummaryLine {
  const char* label;
  CAmount PayrollSums::* value;
  PrintedWhen when;
  bool indented = false;
};

// The third section: health, income, tax and the deductions.
constexpr SummaryLine kSummaryTaxLines[] = {
    {"podstawa zdrowotnego", &PayrollSums::healthBase, PrintedWhen::kAlways},
    {"ubezpieczenie zdrowotne", &PayrollSums::health, PrintedWhen::kHealthNotDeducted},
    {"przychody z PPK", &PayrollSums::ppkRevenue, PrintedWhen::kAlways},
    {"przychody po odliczeniu składek", &PayrollSums::income, PrintedWhen::kAlways},
    {"w tym nieopodatkowane", &PayrollSums::untaxed, PrintedWhen::kAlways, true},
    {"ulga dla klasy średniej", &PayrollSums::middleClass, PrintedWhen::kMiddleClassRelief},
    {"koszty uzyskania", &PayrollSums::cost, PrintedWhen::kAlways},
    {"dochody zwolnione", &PayrollSums::exempt, PrintedWhen::kAlways},
    {"dochody opodatkowane", &PayrollSums::taxed, PrintedWhen::kAlways},
    {"podatek należny", &PayrollSums::taxDue, PrintedWhen::kAlways},
    {"ubezpieczenie zdrowotne", &PayrollSums::health, PrintedWhen::kHealthDeducted},
    {"zdrowotne odliczone", &PayrollSums::healthDeducted, PrintedWhen::kHealthDeducted},
    {"przedłużenie terminów poboru", &PayrollSums::deferred, PrintedWhen::kDeferral},
    {"zaliczki na podatek", &PayrollSums::advance, PrintedWhen::kAlways},
    {"obniżki zaliczek", &PayrollSums::advanceCut, PrintedWhen::kAlways},
    {"podwyżki zaliczek", &PayrollSums::advanceRaise, PrintedWhen::kAlways},
    {"zwroty nadpłat", &PayrollSums::refund, PrintedWhen::kAlways},
    {"zdrowotne potrącone", &PayrollSums::healthWithheld, PrintedWhen::kHealthDeducted},
    {"zasiłki rodzinne", &PayrollSums::family, PrintedWhen::kAlways},
    {"zasiłki pielęgnacyjne", &PayrollSums::care, PrintedWhen::kAlways},
    {"dodatki i potrącenia", &PayrollSums::additions, PrintedWhen::kAlways},
    {"na związki zawodowe", &PayrollSums::unions, PrintedWhen::kAlways},
    {"wpłaty na PPK", &PayrollSums::ppk, PrintedWhen::kAlways},
};

// Zeros are asked for explicitly by two callers, the employer's total and the payment, both set in
// the large font.
std::string Sum(const CAmount& a, bool showZero = false) { return a.FormatEx(true, 2, showZero, false, true); }

}  // namespace

// One payout date picks the health rule for the whole list. Whichever branch a row takes below,
// taxed and exempt together grow by its tax_base, so the two sums add up to the whole base.
PayrollSums SumPayrollRows(const std::vector<PayrollEntry>& rows, PackedDate payout) {
  PayrollSums s;
  const bool healthNotDeducted = !PayrollRulesOf(PackedYear(payout), PackedMonth(payout)).healthDeducted;
  for (const PayrollEntry& e : rows) {
    s.basic += e.basic_salary;
    s.holiday += e.urlopowe;
    s.bonus += e.premia_brutto;
    for (const CAmount& b : e.bonus) s.additionsZus += b;
    s.outsideZus += e.poza_zus;
    s.sick += e.sick_pay;
    s.benefits += e.zasilki_zus;
    s.gross += e.gross;
    s.zusBase += e.podst_zus;
    s.healthBase += e.podst_zdrow;
    s.ppkRevenue += e.dochod1;
    s.income += e.income;
    s.middleClass += e.kl_sr;
    s.cost += e.cost;
    s.taxDue += e.tax_due;
    s.healthDeducted += e.zdrow_odl;
    s.deferred += e.cut2022;
    s.advance += e.zal;
    s.advanceCut += e.obniz_zal;
    s.advanceRaise += e.podwyz_zal;
    s.refund += e.zwrot;
    s.unions += e.unions;
    s.family += e.zasil_rodzin;
    s.care += e.zasil_pieleg;
    s.healthWithheld += e.zdrow_potrac;
    s.payment += e.payment;
    s.erPension += e.er_emeryt;
    s.erDisability += e.er_rent;
    s.accident += e.wypad;
    s.fp += e.fp;
    s.fgsp += e.fgsp;
    s.eePension += e.ee_emeryt;
    s.eeDisability += e.ee_rent;
    s.sickness += e.chorob;
    s.health += e.zdrow;
    s.ppk += e.ee_ppk;
    s.additions += e.dodatek1 + e.dodatek2;
    if (healthNotDeducted) {
      // With a relief the base is split: a tax_base of 5000 and a dochod0 of 1000 add 1000 to
      // taxed and 4000 to exempt. Without one the whole base is taxed.
      if (e.ulgi != 0) {
        s.taxed += e.dochod0;
        s.exempt += e.tax_base - e.dochod0;
      } else {
        s.taxed += e.tax_base;
      }
    } else if (e.tax_due.IsZero() && CAmount() < e.zdrow) {
      s.exempt += e.tax_base;
    } else {
      s.taxed += e.tax_base;
    }
    // Independent of the split above: it sums the income of tax-free rows, not their tax base.
    if (e.tax_free) s.untaxed += e.income;
  }
  return s;
}

std::string PayrollSummarySubtitle(const PayrollFilter& filter, PackedDate payout) {
  std::string s;
  if (filter.on) {
    // Each character of groups is one group, so the length chooses singular or plural. Groups "AB"
    // with zusOnly give "grupy AB, tylko obciążone ZUS, data wypłaty: " and the date; with the
    // filter off, the date stands alone.
    if (!filter.groups.empty()) s = (filter.groups.size() == 1 ? "grupa " : "grupy ") + filter.groups;
    if (filter.zusOnly) s += (s.empty() ? "" : ", ") + std::string("tylko obciążone ZUS");
  }
  if (!s.empty()) s += ", ";
  return s + "data wypłaty: " + FormatPackedDate(payout, true);
}

bool PrintPayrollSummary(const PayrollPrintSetup& setup) {
  std::vector<PayrollEntry> rows;
  // Sums of part of the rows would pass for the whole list: none then.
  if (!LoadPrintedRows(setup, rows)) return false;
  const PayrollSums s = SumPayrollRows(rows, setup.payoutDate);
  printout::Document doc(printout::Subject::Firm, setup.firmId, false);
  if (!doc.Open("SumaPlac")) return false;
  // The title names the list month, which can differ from the month of the payout date in the
  // subtitle.
  const std::string title =
      "Podsumowanie listy płac za " + CMonth::FromMonthIndex(static_cast<std::uint16_t>(setup.listMonth)).Format(true);
  PdfPage t(32768), l(16384);
  t.BeginText();
  l.SetLineWidth(0);
  auto across = [&](double y) {
    l.MoveTo(kX0, y);
    l.LineTo(kX1, y);
  };
  auto vertical = [&](double x, double from, double to) {
    l.MoveTo(x, from);
    l.LineTo(x, to);
  };
  constexpr double top = printout::kPortraitTop;
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(100);
  t.ShowText(kX0, top - 33, setup.firmName);
  t.SelectFont(true, false, false, 16);
  t.ShowFieldText(kX0, top - 73, kX1 - kX0, title, 2);
  t.SelectFont(PdfFont::HelveticaOblique, 8);
  t.ShowFieldText(kX0, top - 89, kX1 - kX0, PayrollSummarySubtitle(setup.filter, setup.payoutDate), 2);
  // y is the upper edge of the next row. A row writes its text 12 below that edge, moves y down by
  // 16 and draws its lower rule there, so the nine pay rows take 144 points.
  double y = top - 110;
  across(y);

  // Pay components.
  t.SelectFont(true, false, false, 12);
  const std::pair<const char*, CAmount> pay[] = {
      {"wynagrodzenie podstawowe", s.basic},        {"wynagrodzenie urlopowe", s.holiday},
      {"premie", s.bonus},                           {"dodatki podlegające ZUS i PIT", s.additionsZus},
      {"dodatki poza ZUS, podlegające PIT", s.outsideZus}, {"wynagrodzenie chorobowe", s.sick},
      {"zasiłki ZUS", s.benefits},                   {"razem wynagrodzenie", s.gross},
      {"podstawa ZUS", s.zusBase},
  };
  const double section1 = y;
  for (const auto& [label, amount] : pay) {
    t.ShowFieldText(kLabelX, y - 12, kLabelW, label, 0);
    printout::Field(t, kAmountX, y - 12, kAmountW, Sum(amount), 1);
    y -= 16;
    across(y);
  }
  // The vertical borders come after the rows because the section's height is known only then. The
  // next section starts 16 points lower, which leaves a gap without side borders.
  for (double x : {kX0, kMid, kX1}) vertical(x, y, section1);

  // ZUS contributions.
  y -= 16;
  across(y);
  const double section2 = y;
  t.ShowFieldText(kLabelX, y - 12, 76, "Składki ZUS", 0);
  t.ShowFieldText(kX0 + 88, y - 12, kAmountW, "pracodawcy", 1);
  t.ShowFieldText(kAmountX, y - 12, kAmountW, "pracowników", 1);
  y -= 16;
  across(y);
  const struct {
    const char* label;
    CAmount er, ee;
  } zus[] = {
      {"emerytalne", s.erPension, s.eePension}, {"rentowe", s.erDisability, s.eeDisability},
      {"chorobowe", {}, s.sickness},           {"wypadkowe", s.accident, {}},
      {"FP", s.fp, {}},                         {"FGŚP", s.fgsp, {}},
  };
  CAmount erTotal, eeTotal;
  for (const auto& z : zus) {
    t.ShowFieldText(kLabelX, y - 12, 76, z.label, 0);
    printout::Field(t, kX0 + 88, y - 12, kAmountW, Sum(z.er), 1);
    printout::Field(t, kAmountX, y - 12, kAmountW, Sum(z.ee), 1);
    erTotal += z.er;
    eeTotal += z.ee;
    y -= 16;
    across(y);
  }
  // The totals row is 21 high instead of 16 to hold the larger font, so its text sits 16 below the
  // edge. The font goes back to 12 afterwards for the section that follows.
  t.ShowFieldText(kLabelX, y - 16, 76, "razem", 0);
  printout::Field(t, kAmountX, y - 16, kAmountW, Sum(eeTotal), 1);
  t.SelectFont(true, false, false, 16);
  t.ShowFieldText(kX0 + 88, y - 16, kAmountW, Sum(erTotal, true), 1);
  t.SelectFont(true, false, false, 12);
  y -= 21;
  across(y);
  for (double x : {kX0, kX0 + 84, kMid, kX1}) vertical(x, y, section2);

  // Health, income, tax, deductions and the payment.
  y -= 16;
  across(y);
  const double section3 = y;
  double leftTop = section3;  // the left border runs from here down
  // The health contribution stands twice in the table under different conditions: before the
  // income with kHealthNotDeducted, after the tax due with kHealthDeducted. Since lines may be
  // skipped, the section's height depends on the payout date.
  for (const SummaryLine& line : kSummaryTaxLines) {
    if (!IsPrintedFor(line.when, setup.payoutDate)) continue;
    t.ShowFieldText(line.indented ? kX0 + 16 : kLabelX, y - 12, kLabelW, line.label, 0);
    printout::Field(t, kAmountX, y - 12, kAmountW, Sum(s.*line.value), 1);
    // An indented row moves its left border 12 points to the right. The outer border is drawn down
    // to this row's upper edge and resumes from leftTop below it; the last piece is drawn after
    // the payment row.
    if (line.indented) {
      vertical(kX0, leftTop, y);
      vertical(kX0 + 12, y, y - 16);
      leftTop = y - 16;
    }
    y -= 16;
    across(y);
  }
  t.ShowFieldText(kLabelX, y - 16, kLabelW, "do wypłaty", 0);
  t.SelectFont(true, false, false, 16);
  t.ShowFieldText(kAmountX, y - 16, kAmountW, Sum(s.payment, true), 1);
  y -= 21;
  across(y);
  vertical(kX0, leftTop, y);
  for (double x : {kMid, kX1}) vertical(x, y, section3);
  t.EndText();
  // The text object must be ended and the gathered lines stroked before the two parts are put
  // together, since PDF paints a path only when told to.
  l.Stroke();
  PdfPage page = t;
  page.Assign(l);
  doc.AddPage(page);
  return doc.Finish(title, "SumaPlac");
}
