/*
 * Collects one person's year from payroll rows, contract bills and leave rows and draws it on one
 * or two pages. CollectRmuaYear files rows and bills by month in GroupMonth, keeps amounts apart
 * by title and sums them once the reading is over. PrintRmuaYearly loads its data before it opens
 * the document, then DrawGroup and DrawBreaks write over a form that both pages share. The
 * coordinate tables and the numbers in the drawing functions describe one grid, so a column moved
 * in one place must move in the other.
 */
#include "payroll/print/rmuayearly.h"

#include <cstdio>
#include <map>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ledger/print/printout.h"
#include "payroll/contracts/contract.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

enum class YearFont { kTitle, kBold7, kPlain6, kNarrow9, kPlain10 };
struct YearText {
  double x, y;
  YearFont font;
  const char* text;
};
// Column headings stand in the bands above the month rows, 449 down to 425 and 269 down to 245.
// The title ends in a space because PrintRmuaYearly writes the year behind it, at x 409 on the
// same baseline.
constexpr YearText kYearTexts[] = {
    {132, 559, YearFont::kTitle, "INFORMACJA DLA UBEZPIECZONEGO ZA ROK "},
    {35, 547, YearFont::kBold7, "DANE PŁATNIKA"},
    {37, 539, YearFont::kPlain6, "Nazwa skrócona"}, {304, 539, YearFont::kPlain6, "NIP"},
    {371, 539, YearFont::kPlain6, "REGON"},          {37, 519, YearFont::kPlain6, "Nazwisko"},
    {170, 519, YearFont::kPlain6, "Imię"},           {304, 519, YearFont::kPlain6, "PESEL"},
    {371, 519, YearFont::kPlain6, "Data urodzenia"},
    {35, 487, YearFont::kBold7, "DANE UBEZPIECZONEGO"},
    {37, 479, YearFont::kPlain6, "Nazwisko"}, {170, 479, YearFont::kPlain6, "Imię"},
    {371, 479, YearFont::kPlain6, "Kod oddziału NFZ"},
    {37, 440, YearFont::kNarrow9, "m-c"},               {62, 439, YearFont::kNarrow9, "Kod tytułu"},
    {54, 429, YearFont::kNarrow9, "ubezpieczenia"},     {121, 439, YearFont::kNarrow9, "Wymiar"},
    {113, 429, YearFont::kNarrow9, "czasu pracy"},      {220, 440, YearFont::kNarrow9, "Podstawy wymiaru składek"},
    {167, 428, YearFont::kNarrow9, "emerytalne, rent."}, {232, 428, YearFont::kNarrow9, "chorobowe, wypad."},
    {317, 428, YearFont::kNarrow9, "zdrowotne"},        {380, 439, YearFont::kNarrow9, "Łączna kwota"},
    {390, 429, YearFont::kNarrow9, "składek"},
    {37, 260, YearFont::kNarrow9, "m-c"},
    {88, 260, YearFont::kNarrow9, "Składki finansowane przez ubezpieczonego"},
    {295, 260, YearFont::kNarrow9, "Składki finansowane przez płatnika"},
    {60, 248, YearFont::kNarrow9, "emerytalne"}, {120, 248, YearFont::kNarrow9, "rentowe"},
    {170, 248, YearFont::kNarrow9, "chorobowe"}, {226, 248, YearFont::kNarrow9, "zdrowotne"},
    {280, 248, YearFont::kNarrow9, "emerytalne"}, {340, 248, YearFont::kNarrow9, "rentowe"},
    {389, 248, YearFont::kNarrow9, "wypadkowe"},
    {39, 82, YearFont::kPlain6, "Oświadczam, że dane zawarte w formularzu są zgodne ze stanem prawnym i faktycznym."},
    {38, 75, YearFont::kPlain6,
     "Jestem świadom(a) odpowiedzialności karnej za zeznanie nieprawdy lub zatajenie prawdy."},
    {62, 31, YearFont::kPlain6, "data wypełnienia"},
    {155, 31, YearFont::kPlain6, "podpis płatnika lub osoby upoważnionej"},
    {321, 31, YearFont::kPlain6, "pieczątka adresowa płatnika"},
    {447, 561, YearFont::kBold7, "ŚWIADCZENIA I WYNAGRODZENIA CHOROBOWE ORAZ PRZERWY W OPŁACANIU SKŁADEK"},
    {449, 549, YearFont::kNarrow9, "m-c"}, {515, 549, YearFont::kNarrow9, "Kod"},
    {534, 549, YearFont::kNarrow9, "Opis"}, {780, 549, YearFont::kNarrow9, "Kwota"},
    {467, 553, YearFont::kPlain6, "Od"},    {465, 547, YearFont::kPlain6, "dnia"},
    {483, 553, YearFont::kPlain6, "Do"},    {481, 547, YearFont::kPlain6, "dnia"},
    {497, 553, YearFont::kPlain6, "Ilość"}, {499, 547, YearFont::kPlain6, "dni"},
};

struct YearLine {
  double x1, y1, x2, y2;
};
// Lines outside the regular pattern that YearlyRmuaForm draws in loops. Some stop short of a
// table's top so that a heading can span columns: those at 230 and 299 end at 437, which leaves
// one cell from 161 to 370 above the three bases.
constexpr YearLine kYearLines[] = {
    {35, 525, 436, 525}, {168, 505, 168, 525}, {302, 505, 302, 545}, {369, 505, 369, 545},
    {168, 465, 168, 485}, {302, 465, 302, 485}, {369, 465, 369, 485},
    {161, 437, 370, 437}, {230, 281, 230, 437}, {299, 281, 299, 437},
    {51, 257, 436, 257}, {106, 101, 106, 257}, {161, 101, 161, 257}, {216, 101, 216, 257},
    {326, 101, 326, 257}, {381, 101, 381, 257},
    {282, 29, 282, 89}, {447, 545, 803, 545},
};
struct YearBox {
  double x, y, w, h;
};
constexpr YearBox kYearBoxes[] = {{35, 505, 401, 40}, {35, 465, 401, 20}, {35, 29, 401, 60}, {447, 29, 356, 530}};

// Each case sets the scale along with the font, because PDF keeps the horizontal scale until it is
// set again: text after the title would otherwise stay stretched to 120 percent.
void SelectYearFont(PdfPage& t, YearFont f) {
  switch (f) {
    case YearFont::kTitle: t.SelectFont(true, true, false, 10); t.SetHorizontalScale(120); return;
    case YearFont::kBold7: t.SelectFont(true, true, false, 7); t.SetHorizontalScale(100); return;
    case YearFont::kPlain6: t.SelectFont(true, false, false, 6); t.SetHorizontalScale(100); return;
    case YearFont::kNarrow9: t.SelectFont(true, false, false, 9); t.SetHorizontalScale(83); return;
    case YearFont::kPlain10: t.SelectFont(true, false, false, 10); t.SetHorizontalScale(100); return;
  }
}

// The blank form "RMUA12", drawn once and shared by the pages.
PdfPage YearlyRmuaForm() {
  // Lines and text are gathered apart because PDF allows no path drawing inside a text object.
  // Line width 0 means the thinnest line the device can draw.
  PdfPage lines(16384), text(32768);
  lines.SetLineWidth(0);
  for (const YearBox& b : kYearBoxes) lines.Rectangle(b.x, b.y, b.w, b.h);
  for (const YearLine& l : kYearLines) {
    lines.MoveTo(l.x1, l.y1);
    lines.LineTo(l.x2, l.y2);
  }
  auto across = [&](double y) {
    lines.MoveTo(35, y);
    lines.LineTo(436, y);
  };
  auto vertical = [&](double x, double from, double to) {
    lines.MoveTo(x, from);
    lines.LineTo(x, to);
  };
  // Both month tables have the same horizontal rules, the lower one 180 points down. The rule at
  // 425 and those from 413 to 281 in steps of 12 bound twelve rows; shifted, they run from 245 to
  // 101.
  for (const double shift : {0.0, 180.0}) {
    across(449 - shift);
    across(425 - shift);
    for (double y = 413; y >= 281; y -= 12) across(y - shift);
  }
  for (double x : {35, 51, 106, 161, 370, 436}) vertical(x, 281, 449);
  for (double x : {35, 51, 271, 436}) vertical(x, 101, 269);
  for (double x : {463, 479, 495, 511, 532, 748}) vertical(x, 29, 559);
  lines.Stroke();
  text.BeginText();
  for (const YearText& t : kYearTexts) {
    SelectYearFont(text, t.font);
    text.ShowText(t.x, t.y, t.text);
  }
  SelectYearFont(text, YearFont::kPlain10);
  for (int m = 1; m <= 12; ++m) {
    const double x = m >= 10 ? 38 : 43;
    // The baseline lies 2 points above the rule under its row: January gets 415 over 413, December
    // 283 over 281. DrawGroup repeats both formulas, so a change here must be made there too.
    text.ShowText(x, 427 - 12.0 * m, std::to_string(m));
    text.ShowText(x, 247 - 12.0 * m, std::to_string(m));
  }
  text.EndText();
  PdfPage form = lines;
  form.Assign(text);
  return form;
}

std::string YearAmount(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

// A group's month by title, and the codes and working times it shows.
struct GroupMonth {
  std::map<std::string, TitleMonth> titles;
  RmuaYearMonth shown;
};

// Files the code and time as basic or additional, then adds the amounts to the row's title if
// RowJoinsTitleMonth accepts it. Empty codes and zero times overwrite nothing, so the last filled
// value is shown. Code and time are taken even from a row whose amounts do not join.
void AddListRow(GroupMonth& m, const PayrollEntry& e) {
  if (!e.tytul_ub.empty()) (e.additional ? m.shown.additionalCode : m.shown.code) = e.tytul_ub;
  if (e.time.numerator != 0) (e.additional ? m.shown.additionalTime : m.shown.time) = e.time;
  if (RowJoinsTitleMonth(e)) m.titles[e.tytul_ub].AddRow(e);
}

// The month's figures: its titles' months summed.
RmuaYearMonth Shown(const GroupMonth& m) {
  // Starting from m.shown carries the codes and times along. Figures is asked of a title as a
  // whole, so this must run after the last row and bill.
  RmuaYearMonth r = m.shown;
  for (const auto& [title, month] : m.titles) r += month.Figures();
  return r;
}

// The months of a group into its page.
void DrawGroup(PdfPage& t, const std::array<RmuaYearMonth, 12>& months, unsigned mask, bool lists) {
  for (int m = 1; m <= 12; ++m) {
    if (!(mask & (1u << (m - 1)))) continue;
    const RmuaYearMonth& r = months[static_cast<std::size_t>(m - 1)];
    double y = 427 - 12.0 * m;
    // Code and time fall back to the additional rows separately: a month with a basic code but a
    // zero basic time shows that code with the additional time. Bills set no working time, so
    // their page leaves the column empty.
    t.ShowText(53, y, r.code.empty() ? r.additionalCode : r.code);
    if (lists) t.ShowText(108, y, (r.time.numerator != 0 ? r.time : r.additionalTime).Format(true));
    printout::Field(t, 163, y, 65, YearAmount(r.pensionBase), 1);
    printout::Field(t, 232, y, 65, YearAmount(r.sicknessBase), 1);
    printout::Field(t, 301, y, 67, YearAmount(r.healthBase), 1);
    printout::Field(t, 372, y, 62, YearAmount(r.Total()), 1);
    y = 247 - 12.0 * m;
    const std::pair<double, const CAmount*> lower[] = {
        {53, &r.eePension}, {108, &r.eeDisability}, {163, &r.sickness}, {218, &r.health},
        {273, &r.erPension}, {328, &r.erDisability}, {383, &r.accident},
    };
    for (const auto& [x, amount] : lower) printout::Field(t, x, y, 51, YearAmount(*amount), 1);
  }
}

// The breaks and benefits month by month; false when they did not fit.
bool DrawBreaks(PdfPage& t, PdfPage& rules, const std::array<std::vector<StatedBreak>, 12>& months,
                const std::map<std::string, std::string>& codes) {
  double y = 535;
  int lines = 0;
  for (int m = 1; m <= 12; ++m) {
    const std::vector<StatedBreak>& items = months[static_cast<std::size_t>(m - 1)];
    for (const StatedBreak& b : items) {
      // The 42nd line has its baseline at 535 - 41 * 12 = 43 and its rule at 41, above the box's
      // lower edge at 29. On the next one the function gives up, and the lines already written
      // stay on the page.
      if (++lines > 42) return false;
      if (&b == &items.front()) t.ShowFieldText(449, y, 12, std::to_string(m), 1);
      const std::string numbers[] = {std::to_string(PackedDay(b.from)), std::to_string(PackedDay(b.to)), b.days};
      const double xs[] = {465, 481, 497};
      for (int k = 0; k < 3; ++k) t.ShowFieldText(xs[k], y, 12, numbers[k], 1);
      t.ShowText(513, y, b.code);
      const auto code = codes.find(b.code);
      if (code != codes.end()) {
        // The font and scale must be set before TextWidth, so that the text is measured as it will
        // be printed. The normal font comes back below for the amount and the next line.
        t.SelectFont(true, false, false, 9);
        t.SetHorizontalScale(68);
        if (t.TextWidth(code->second) > 212.0) {
          t.ShowFieldText(534, y + 1, 206, code->second, 0);
          t.ShowFieldText(534, y + 1, 212, "...", 1);
        } else {
          t.ShowFieldText(534, y + 1, 212, code->second, 0);
        }
        SelectYearFont(t, YearFont::kPlain10);
      }
      printout::Field(t, 750, y, 51, YearAmount(b.amount), 1);
      // This rule leaves out the month column, which ends at 463; the short rule after the loop
      // closes that column once per month. By then y is 12 lower, so y + 10 there equals the last
      // y - 2 here.
      rules.MoveTo(463, y - 2);
      rules.LineTo(803, y - 2);
      y -= 12;
    }
    if (!items.empty()) {
      rules.MoveTo(447, y + 10);
      rules.LineTo(463, y + 10);
    }
  }
  return true;
}

}  // namespace

// Starts from an empty year. After a database failure out may already hold some month bits and
// breaks but no sums, so its content counts only when the result is true.
bool CollectRmuaYear(const RmuaYearlySetup& setup, RmuaYear& out) {
  out = RmuaYear{};
  const int year = setup.year;
  PayrollPersonKeys keys;
  keys.Set(setup.pesel, setup.employeeId);
  PayRefTable refs(setup.firmId);
  if (!refs.Load()) return false;
  std::array<GroupMonth, 12> lists, bills;
  // By calendar month: whether its list's rows or a bill insured the person,
  // and whether the list's rows paid benefits.
  std::array<bool, 12> insured{}, benefitsPaid{};
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, setup.firmId, "payroll", "main", dao::dbReadOnly);
    // A month index is year * 12 plus the month counted from 0: 2024 gives 24288 to 24299, and the
    // remainder by 12 is the slot. Rows are looked up by the list's own month but filed under its
    // ZUS month, so several lists can meet in one slot.
    for (bool more = refs.Begin(year * 12, year * 12 + 11, PayRefTable::kByZus, 0); more; more = refs.Next()) {
      // Without this test a list of another year would land in one of this year's slots through
      // the remainder.
      if (refs.zusMonth / 12 != year) continue;
      const int m = refs.zusMonth % 12;
      ForEachPersonRow(rs, refs.listMonth, keys, [&](const PayrollEntry& e) {
        AddListRow(lists[static_cast<std::size_t>(m)], e);
        out.listMonths |= 1u << m;
      });
    }
    for (std::size_t m = 0; m < 12; ++m)
      ForEachPersonRow(rs, year * 12 + static_cast<int>(m), keys, [&](const PayrollEntry& e) {
        insured[m] = true;
        if (!e.zasilki_zus.IsZero()) benefitsPaid[m] = true;
      });
    const PackedDate first = MakePackedDate(year, 1, 1), last = MakePackedDate(year, 12, 31);
    dao::CdbRecordset contracts =
        OpenFirmTable(db, setup.firmId, "contract", "bill", dao::dbReadOnly);
    // The index runs by employee and bill date, so the walk begins at the year's first bill and
    // can stop at the first one after December 31.
    contracts.Seek(">=", {dao::Variant(setup.employeeId), DateKey(first)});
    for (; IsEmployeeRow(contracts, setup.employeeId); contracts.MoveNext()) {
      ContractRec r;
      r.Read(contracts);
      if (r.bill_date > last) break;
      const auto m = static_cast<std::size_t>(PackedMonth(r.bill_date) - 1);
      ContractCalc c;
      c.Compute(r);
      if (BillJoinsTitleMonth(c, year)) insured[m] = true;
      // The lists must be read by now, since a bill joins only a title that a list row has already
      // opened in that month. A joined bill leaves billMonths alone, so it alone gives the month
      // no row among the bills.
      auto joined = lists[m].titles.find(r.tytul_ub);
      if (BillJoinsTitleMonth(c, year) && joined != lists[m].titles.end()) {
        joined->second.AddBill(r, c);
        continue;
      }
      // Bills of different titles in one month are summed, while the code shown is that of the
      // last one read.
      bills[m].shown.code = r.tytul_ub;
      bills[m].titles[r.tytul_ub].AddBill(r, c);
      out.billMonths |= 1u << m;
    }
    LeaveRows leave;
    leave.Read(*db.GetDatabase(), last, &setup.employeeId);
    LeaveList rows(leave.Of(setup.employeeId).rbegin(), leave.Of(setup.employeeId).rend());
    if (!rows.empty()) {
      const std::vector<EmploymentPeriod> employments = ReadEmployments(*db.GetDatabase(), setup.employeeId);
      // A benefit on days only a contract of mandate insures him, as the
      // RSA states it: by its code and period.
      std::vector<InsuredContract> contracts;
      // This vector hides the recordset of bills of the same name. Without employments it stays
      // empty, and StatedBreaks gets a null pointer in place of the periods.
      if (!employments.empty()) contracts = ReadSicknessInsuredContracts(*db.GetDatabase(), setup.employeeId);
      for (std::size_t m = 0; m < 12; ++m) {
        if (!insured[m]) continue;
        const int month = year * 12 + static_cast<int>(m);
        out.breaks[m] =
            StatedBreaks(rows, month, month, employments.empty() ? nullptr : &employments, benefitsPaid[m]);
        for (ContractBenefit& c : StatedContractBenefits(rows, month, month, contracts, employments))
          out.breaks[m].push_back(std::move(c.stated));
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  for (std::size_t m = 0; m < 12; ++m) {
    out.lists[m] = Shown(lists[m]);
    out.bills[m] = Shown(bills[m]);
  }
  return true;
}

bool PrintRmuaYearly(const RmuaYearlySetup& setup) {
  EeRec ee;
  if (!ee.Load(setup.firmId, setup.employeeId)) return false;
  // The first number found is used: PESEL, NIP, identity card, passport. With none of them the
  // label stays PESEL and the number is empty.
  std::string idKind = "PESEL", idNumber = setup.pesel;
  if (idNumber.empty()) {
    if (!ee.NIP.empty())
      idKind = "NIP", idNumber = DigitsOnly(ee.NIP);
    else if (!ee.dow_osob_nr.empty())
      idKind = "Dowód osobisty", idNumber = ee.dow_osob_nr;
    else if (!ee.passport.empty())
      idKind = "Paszport", idNumber = ee.passport;
  }
  const RmuaPayer payer = LoadRmuaPayer(setup.firmId);
  const std::map<std::string, std::string> codes = ReadRmuaCodeTexts();
  RmuaYear data;
  if (!CollectRmuaYear(setup, data)) return false;

  printout::Document doc(printout::Subject::Firm, setup.firmId, true);
  if (!doc.Open("RMUA")) return false;
  const std::uint16_t form = doc.pdf().AddContentStream(YearlyRmuaForm());
  PdfPage pages[2] = {PdfPage(32768), PdfPage(32768)};
  for (PdfPage& t : pages) {
    t.BeginText();
    SelectYearFont(t, YearFont::kTitle);
    t.ShowText(409, 559, std::to_string(setup.year));
    SelectYearFont(t, YearFont::kPlain10);
    const std::string payerNip = DigitsOnly(payer.nip);
    const std::pair<const std::string*, std::pair<double, double>> head[] = {
        {&payer.name, {37, 528}},      {&payerNip, {304, 528}},        {&payer.regon, {371, 528}},
        {&payer.surname, {37, 508}},   {&payer.firstName, {170, 508}}, {&payer.pesel, {304, 508}},
        {&payer.birth, {371, 508}},    {&setup.surname, {37, 468}},    {&setup.firstName, {170, 468}},
        {&idNumber, {304, 468}},       {&ee.oddzial_NFZ, {371, 468}},
    };
    for (const auto& [text, at] : head) t.ShowText(at.first, at.second, *text);
    t.SelectFont(true, false, false, 6);
    t.ShowText(304, 479, idKind);
    SelectYearFont(t, YearFont::kPlain10);
  }
  DrawGroup(pages[0], data.lists, data.listMonths, true);
  DrawGroup(pages[1], data.bills, data.billMonths, false);
  // With bills alone the first page is dropped and the second takes the breaks; with neither lists
  // nor bills the first page prints with empty month rows.
  const bool first = data.listMonths != 0 || data.billMonths == 0, second = data.billMonths != 0;
  PdfPage rules(16384);
  rules.SetLineWidth(0);
  if (!DrawBreaks(pages[first ? 0 : 1], rules, data.breaks, codes))
    MsgBox("Lista świadczeń i przerw jest zbyt długa", MB_OK | MB_ICONEXCLAMATION);
  rules.Stroke();
  bool rulesUsed = false;
  for (int p = 0; p < 2; ++p) {
    if (!(p == 0 ? first : second)) continue;
    PdfPage& t = pages[p];
    // The text object has to end before rules is appended, because rules holds paths. rulesUsed
    // gives them to the first page printed, the same one DrawBreaks wrote on.
    t.EndText();
    if (!rulesUsed) {
      t.AppendPage(rules);
      rulesUsed = true;
    }
    const std::uint16_t streams[] = {form, doc.pdf().AddContentStream(t)};
    doc.pdf().AddPageOfStreams(streams, 2);
  }
  char title[160];
  std::snprintf(title, sizeof title, "RMUA %d - %s %s", setup.year, setup.surname.c_str(), setup.firstName.c_str());
  return doc.Finish(title, "RMUA");
}
