/*
 * Prints payslips for a payroll list, either one person per landscape page in two copies or
 * several people side by side. Both entry points go through PrintSlips, which loads the rows,
 * opens the document and calls the layout it was given. The layout fills a SlipPage by way of
 * DrawPayslip and adds the finished page to the document. What a slip says is decided in SlipLines
 * from the tables above it and the payout date, apart from how it is drawn.
 */
#include "base/dates/month.h"
#include "ledger/print/printout.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/eeparms.h"

#include <utility>

namespace {

struct SlipLine {
  std::string label;
  CRatio rate;
  CAmount amount;
  bool note = false;  // a text without an amount, printed in full colour
};

// The exempting reliefs of the row by name: under them the tax lines may
// show nothing (art. 21 ust. 1 pkt 148 and 152-154 of the PIT act).
constexpr std::pair<std::uint8_t, const char*> kReliefNotes[] = {
    {1, "zwolnienie z PIT do 26 lat"},
    {eeulga::kReturn, "zwolnienie z PIT: ulga na powrót"},
    {eeulga::kFamily, "zwolnienie z PIT: ulga dla rodzin 4+"},
    {eeulga::kWorkingPensioner, "zwolnienie z PIT: ulga dla pracujących seniorów"},
};

// Fields are named by pointer to member, so one table serves whichever entry is drawn. A null rate
// becomes a zero ratio in SlipLines, and DrawPayslip prints no rate for zero.
struct SlipComponent {
  const char* label;
  CAmount PayrollEntry::* amount;
  CRatio PayrollEntry::* rate;
  // Lets a contribution change its place with the payout date: the health contribution is listed
  // above the income under kHealthNotDeducted and below the tax due under kHealthDeducted.
  PrintedWhen when;
};

constexpr SlipComponent kSlipHead[] = {
    {"wynagrodzenie podstawowe", &PayrollEntry::basic_salary, nullptr, PrintedWhen::kAlways},
    {"wynagrodzenie urlopowe", &PayrollEntry::urlopowe, nullptr, PrintedWhen::kAlways},
    {"premia brutto", &PayrollEntry::premia_brutto, nullptr, PrintedWhen::kAlways},
};

// After the bonuses and the pay outside contributions.
constexpr SlipComponent kSlipBody[] = {
    {"wynagrodzenie chorobowe", &PayrollEntry::sick_pay, nullptr, PrintedWhen::kAlways},
    {"zasiłki ZUS", &PayrollEntry::zasilki_zus, nullptr, PrintedWhen::kAlways},
    {"suma wynagrodzenia", &PayrollEntry::gross, nullptr, PrintedWhen::kAlways},
    {"podstawa ZUS", &PayrollEntry::podst_zus, nullptr, PrintedWhen::kAlways},
    {"ubezp. emerytalne", &PayrollEntry::ee_emeryt, &PayrollEntry::rt_ee_emeryt, PrintedWhen::kAlways},
    {"ubezp. rentowe", &PayrollEntry::ee_rent, &PayrollEntry::rt_ee_rent, PrintedWhen::kAlways},
    {"ubezp. chorobowe", &PayrollEntry::chorob, &PayrollEntry::rt_chorob, PrintedWhen::kAlways},
    {"podstawa zdrowotnego", &PayrollEntry::podst_zdrow, nullptr, PrintedWhen::kAlways},
    {"ubezp. zdrowotne", &PayrollEntry::zdrow, &PayrollEntry::rt_zdrow, PrintedWhen::kHealthNotDeducted},
    {"przychód z PPK", &PayrollEntry::dochod1, nullptr, PrintedWhen::kAlways},
    {kIncomeAfterContributionsText, &PayrollEntry::income, nullptr, PrintedWhen::kAlways},
    {"ulga dla klasy średniej", &PayrollEntry::kl_sr, nullptr, PrintedWhen::kMiddleClassRelief},
    {"koszty uzyskania", &PayrollEntry::cost, nullptr, PrintedWhen::kAlways},
    {kTaxBaseAfterContributionsText, &PayrollEntry::tax_base, nullptr, PrintedWhen::kAlways},
    {"podatek należny", &PayrollEntry::tax_due, nullptr, PrintedWhen::kAlways},
    {"ubezp. zdrowotne", &PayrollEntry::zdrow, &PayrollEntry::rt_zdrow, PrintedWhen::kHealthDeducted},
    {"zdrowotne odliczone", &PayrollEntry::zdrow_odl, &PayrollEntry::rt_zdrow_odl, PrintedWhen::kHealthDeducted},
    {"przedłużenie terminu poboru", &PayrollEntry::cut2022, nullptr, PrintedWhen::kDeferral},
    {"zaliczka na podatek", &PayrollEntry::zal, nullptr, PrintedWhen::kAlways},
    {"zdrowotne potrącone", &PayrollEntry::zdrow_potrac, nullptr, PrintedWhen::kHealthDeducted},
    {"zasiłek rodzinny", &PayrollEntry::zasil_rodzin, nullptr, PrintedWhen::kAlways},
    {"zasiłek pielęgnacyjny", &PayrollEntry::zasil_pieleg, nullptr, PrintedWhen::kAlways},
};

// Zero amounts and unnamed bonuses keep their rows, so the row count depends on the payout date
// and the relief bits alone, and slips without relief notes line up side by side.
std::vector<SlipLine> SlipLines(const PayrollEntry& e, PackedDate payout) {
  std::vector<SlipLine> lines;
  auto add = [&](const SlipComponent& c) {
    if (IsPrintedFor(c.when, payout)) lines.push_back({c.label, c.rate ? e.*c.rate : CRatio(), e.*c.amount});
  };
  for (const SlipComponent& c : kSlipHead) add(c);
  for (std::size_t i = 0; i < 4; ++i)
    lines.push_back({e.bonus_descr[i].empty() ? "dodatek podlegający ZUS i PIT" : e.bonus_descr[i], {}, e.bonus[i]});
  lines.push_back({e.poza_zus_descr.empty() ? "dodatek poza ZUS, podlega PIT" : e.poza_zus_descr, {}, e.poza_zus});
  for (const SlipComponent& c : kSlipBody) {
    add(c);
    // The notes follow the tax advance, which they explain. Several set bits give several notes.
    // Without the zal entry in kSlipBody none would be printed.
    if (c.amount != &PayrollEntry::zal) continue;
    for (const auto& [bit, text] : kReliefNotes)
      if (e.ulgi & bit) lines.push_back({text, {}, {}, true});
  }
  for (const auto& [descr, amount] : {std::pair{&e.dodatek1_descr, &e.dodatek1}, std::pair{&e.dodatek2_descr, &e.dodatek2}}) {
    // The sign names an addition that has no description: -50 reads as a deduction, 50 and also 0
    // as an addition.
    const char* fallback = *amount < CAmount() ? "potrącenie z wypłaty" : "dodatek do wypłaty";
    lines.push_back({descr->empty() ? fallback : *descr, {}, *amount});
  }
  lines.push_back({"na związki zawodowe", {}, e.unions});
  lines.push_back({"wpłata na PPK", e.rt_ee_ppk, e.ee_ppk});
  return lines;
}

// The dash pattern applies at the moment of stroking, so the stroke must come before the reset. A
// path still pending in lines would be dashed as well.
void CuttingLine(PdfPage& lines, double x) {
  lines.AppendString("[2 2] 1 d\n");
  lines.MoveTo(x, printout::kLandscapeBottom);
  lines.LineTo(x, printout::kLandscapeTop);
  lines.Stroke();
  lines.AppendString("[] 0 d\n");
}

// One landscape page of payslips: its text and lines.
struct SlipPage {
  // Text and lines grow in two streams because PDF allows no path drawing inside a text object.
  // Width 0 asks for the thinnest line the device can draw.
  SlipPage() : text(32768), lines(16384) {
    text.BeginText();
    lines.SetLineWidth(0);
  }
  // To be called once, after the last slip, since it writes the end of the text object into the
  // member itself.
  PdfPage Finish() {
    text.EndText();
    PdfPage page = text;
    page.Assign(lines);
    return page;
  }
  PdfPage text;
  PdfPage lines;
};

// The rows are loaded before the document is opened, so a failed load leaves no document half
// made. Either failure returns false without calling draw.
template <typename Draw>
bool PrintSlips(const PayrollPrintSetup& setup, const char* stem, Draw draw) {
  std::vector<PayrollEntry> rows;
  if (!LoadRowsToPrint(setup, rows)) return false;
  printout::Document doc(printout::Subject::Firm, setup.firmId, true);
  if (!doc.Open(stem)) return false;
  const std::string month = CMonth::FromMonthIndex(static_cast<std::uint16_t>(setup.listMonth)).Format(true);
  const std::string title = "Płaca za " + month + ", data wypłaty: " + FormatPackedDate(setup.payoutDate, true);
  draw(doc, rows, title);
  return doc.Finish("Lista płac (odcinki) za " + month, stem);
}

}  // namespace

// Works downwards from top, with the heading, the rows from top - 64 and the amount to pay, while
// the signature line is placed from bottom. The text object of t must be open. Font and scale
// carry over from the slip before, so both are set here before use.
void DrawPayslip(PackedDate payout, const PayrollEntry& e, const std::string& id, const std::string& title, double x,
                 double w, double top, double bottom, int headScale, PdfPage& t, PdfPage& l) {
  const double room = w - 12;
  t.SelectFont(true, true, false, 12);
  t.SetHorizontalScale(headScale);
  t.ShowText(x, top - 12, e.nazwisko);
  t.ShowText(x, top - 24, e.imie);
  t.SelectFont(true, false, false, 10);
  t.ShowText(x, top - 36, id);
  t.ShowText(x, top - 48, title);
  t.SelectFont(true, false, false, 9);
  t.SetHorizontalScale(75);
  const std::vector<SlipLine> lines = SlipLines(e, payout);
  double rowTop = top - 64;
  for (const SlipLine& s : lines) {
    const bool zero = s.amount.IsZero() && !s.note;
    if (zero) t.SetGray("0.5");
    t.ShowFieldText(x, rowTop - 9, room, s.label, 0);
    // The field of the rate is three fifths of the row in whole units: a room of 188 gives 112,
    // one of 150 gives 90.
    if (s.rate.GetValue() != 0)
      t.ShowFieldText(x, rowTop - 9, static_cast<int>(room) * 3 / 5, s.rate.Format(true, true, true, true, false), 1);
    if (zero) t.SetGray("0.0");
    l.MoveTo(x, rowTop - 12);
    l.LineTo(x + room, rowTop - 12);
    rowTop -= 12;
  }
  t.SetHorizontalScale(100);
  // Starts again at the height of the first pass, so that the amounts, at full width, meet their
  // labels, set at 75 percent.
  rowTop = top - 64;
  for (const SlipLine& s : lines) {
    printout::Field(t, x, rowTop - 9, room, s.amount.FormatEx(true, 2, false, false, true), 1);
    rowTop -= 12;
  }
  const double y = rowTop - 16;
  t.SetHorizontalScale(75);
  t.ShowText(x, y, "do wypłaty");
  t.SelectFont(true, false, false, 12);
  t.SetHorizontalScale(100);
  t.ShowFieldText(x, y, room, e.payment.FormatEx(true, 2, true, false, true), 1);
  l.MoveTo(x, bottom + 8);
  l.LineTo(x + room, bottom + 8);
  t.SelectFont(true, false, false, 6);
  t.ShowText(x, bottom + 2, "data i podpis");
  // Strokes the rules of the whole slip before the caller can draw a dashed cutting line, which
  // would otherwise dash them too.
  l.Stroke();
}

bool PrintPayslipsOnePerPage(const PayrollPrintSetup& setup) {
  return PrintSlips(setup, "PlacOdc2", [&](printout::Document& doc, std::vector<PayrollEntry>& rows,
                                          const std::string& title) {
    // 188 is the room DrawPayslip keeps of a width of 200. Adding half the divisor rounds to the
    // nearest percent, here 87.
    constexpr int kHeadScale = (188 * 1000 + 1080) / 2160;
    for (const PayrollEntry& e : rows) {
      SlipPage page;
      CuttingLine(page.lines, 421);
      const std::string id = FormatPayrollPersonId(setup.firmId, e, true);
      // Two copies of one slip, on either side of the cut at 421. As 565 is 421 + 144, both start
      // 144 into their half.
      for (double x : {144.0, 565.0})
        DrawPayslip(setup.payoutDate, e, id, title, x, 200, printout::kLandscapeTop, printout::kLandscapeBottom,
                    kHeadScale, page.text, page.lines);
      doc.AddPage(page.Finish());
    }
  });
}

bool PrintPayslipsManyPerPage(const PayrollPrintSetup& setup) {
  return PrintSlips(setup, "PlaceOdc", [&](printout::Document& doc, std::vector<PayrollEntry>& rows,
                                          const std::string& title) {
    constexpr int kHeadScale = (150 * 1000 + 1080) / 2160;
    std::size_t next = 0;
    // The inner loop fills a page and is the one place where next advances, so the page must have
    // room for at least one slip of 162, or this loop would not end.
    while (next < rows.size()) {
      SlipPage page;
      double x = printout::kLandscapeLeft;
      CuttingLine(page.lines, x);
      for (; next < rows.size() && x + 162 <= printout::kLandscapeRight; ++next) {
        const PayrollEntry& e = rows[next];
        // The slip starts 6 after the cut and uses 150, which leaves 6 before the next cut at x +
        // 162.
        DrawPayslip(setup.payoutDate, e, FormatPayrollPersonId(setup.firmId, e, true), title, x + 6, 162,
                    printout::kLandscapeTop, printout::kLandscapeBottom, kHeadScale, page.text, page.lines);
        x += 162;
        CuttingLine(page.lines, x);
      }
      doc.AddPage(page.Finish());
    }
  });
}
