/*
 * Prints one page for each row of a payroll list, with the contributions due, the benefits and
 * breaks of the month and the pay. PrintRmuaWithPay prepares the payer, the code wordings and the
 * blank form once, and the form becomes a single stream that the pages share. The stream of each
 * page holds text alone, placed to fall into the boxes and ruled rows of that form. The coordinate
 * tables, the ruling loops in RmuaForm and the positions in the printing loop therefore have to
 * change together.
 */
#include <cstdio>
#include <map>

#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "ledger/print/printout.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

enum class FormFont { kBold10, kBold7, kPlain9, kPlain6 };

// Positions count from the bottom left corner of the page, as usual in PDF, so a larger y stands
// higher. The y is the baseline of the text.
struct FormText {
  double x, y;
  FormFont font;
  const char* text;
};

// Both statements are printed twice, in the payer's part at 252 and 241 and in the insured
// person's part at 118 and 107, so a change of wording reaches both.
constexpr const char* kStatement1 =
    "Oświadczam, że dane zawarte w formularzu są zgodne ze stanem prawnym i faktycznym.";
constexpr const char* kStatement2 =
    "Jestem świadom(a) odpowiedzialności karnej za zeznanie nieprawdy lub zatajenie prawdy.";

constexpr FormText kFormTexts[] = {
    {240, 795, FormFont::kBold10, "ZUS RMUA oraz płaca za"},
    {24, 773, FormFont::kBold7, "DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK / PRACODAWCY"},
    {26, 765, FormFont::kPlain6, "Nazwa skrócona"},
    {392, 765, FormFont::kPlain6, "NIP"},
    {484, 765, FormFont::kPlain6, "REGON"},
    {26, 745, FormFont::kPlain6, "Nazwisko"},
    {209, 745, FormFont::kPlain6, "Imię"},
    {392, 745, FormFont::kPlain6, "PESEL"},
    {484, 745, FormFont::kPlain6, "Data urodzenia (dd/mm/rrrr)"},
    {24, 712, FormFont::kBold7, "DANE IDENTYFIKACYJNE OSOBY UBEZPIECZONEJ / PRACOWNIKA"},
    {26, 704, FormFont::kPlain6, "Nazwisko"},
    {209, 704, FormFont::kPlain6, "Imię"},
    {392, 704, FormFont::kPlain6, "Kod tytułu ubezpieczenia"},
    {484, 704, FormFont::kPlain6, "Wymiar czasu pracy"},
    {24, 669, FormFont::kBold7, "ZESTAWIENIE NALEŻNYCH SKŁADEK NA UBEZPIECZENIA SPOŁECZNE I ZDROWOTNE"},
    {26, 658, FormFont::kPlain9, "Ubezpieczenie"},
    {273, 658, FormFont::kPlain9, "emerytalne"},
    {342, 658, FormFont::kPlain9, "rentowe"},
    {398, 658, FormFont::kPlain9, "chorobowe"},
    {458, 658, FormFont::kPlain9, "wypadkowe"},
    {522, 658, FormFont::kPlain9, "zdrowotne"},
    {26, 645, FormFont::kPlain9, "Podstawa wymiaru składki"},
    {26, 631, FormFont::kPlain9, "Składka finansowana przez ubezpieczonego"},
    {26, 617, FormFont::kPlain9, "Składka finansowana przez płatnika"},
    {24, 592, FormFont::kBold7, "ŚWIADCZENIA I WYNAGRODZENIA CHOROBOWE ORAZ PRZERWY W OPŁACANIU SKŁADEK"},
    {26, 580, FormFont::kPlain9, "Kod"},
    {46, 580, FormFont::kPlain9, "Opis"},
    {363, 580, FormFont::kPlain9, "Kwota"},
    {291, 584, FormFont::kPlain6, "Od"},
    {290, 578, FormFont::kPlain6, "dnia"},
    {306, 584, FormFont::kPlain6, "Do"},
    {305, 578, FormFont::kPlain6, "dnia"},
    {319, 584, FormFont::kPlain6, "Ilość"},
    {321, 578, FormFont::kPlain6, "dni"},
    {403, 592, FormFont::kBold7, "PŁACA"},
    {24, 263, FormFont::kBold7, "OŚWIADCZENIE PŁATNIKA SKŁADEK"},
    {26, 252, FormFont::kPlain9, kStatement1},
    {26, 241, FormFont::kPlain9, kStatement2},
    {93, 191, FormFont::kPlain6, "data wypełnienia"},
    {245, 191, FormFont::kPlain6, "podpis płatnika lub osoby upoważnionej"},
    {444, 191, FormFont::kPlain6, "pieczątka adresowa płatnika"},
    {24, 149, FormFont::kBold7, "DANE IDENTYFIKACYJNE ORAZ OŚWIADCZENIE OSOBY UBEZPIECZONEJ"},
    {537, 149, FormFont::kBold7, "ZUS RMUA"},
    {26, 141, FormFont::kPlain6, "Nazwisko"},
    {209, 141, FormFont::kPlain6, "Imię"},
    {392, 141, FormFont::kPlain6, "Kod oddziału NFZ"},
    {484, 141, FormFont::kPlain6, "Okres rozliczeniowy (mm/rrrr)"},
    {26, 118, FormFont::kPlain9, kStatement1},
    {26, 107, FormFont::kPlain9, kStatement2},
    {78, 57, FormFont::kPlain6, "podpis osoby ubezpieczonej"},
    {245, 57, FormFont::kPlain6, "podpis płatnika lub osoby upoważnionej"},
    {444, 57, FormFont::kPlain6, "pieczątka adresowa płatnika"},
};

struct FormBox {
  double x, y, w, h;
};
// The point is the lower left corner: the first box runs from 24 to 574 across and from 731 up to
// 771.
constexpr FormBox kFormBoxes[] = {
    {24, 731, 550, 40}, {24, 690, 550, 20}, {24, 284, 366, 306},
    {403, 284, 171, 306}, {24, 189, 550, 72}, {24, 55, 550, 92},
};

struct FormLine {
  double x1, y1, x2, y2;
};
// The slanted lines cross out three cells where no contribution is stated: the payer's share of
// sickness, the insured person's share of accident and the payer's share of health. The long ones
// serve two cells each: the one from 390, 613 to 512, 641 passes the corner at 451, 627. The
// amounts in PrintRmuaWithPay skip the same three cells.
constexpr FormLine kFormLines[] = {
    // The payer.
    {24, 751, 574, 751}, {207, 731, 207, 751}, {390, 731, 390, 771}, {482, 731, 482, 771},
    // The insured person.
    {207, 690, 207, 710}, {299, 690, 299, 710}, {390, 690, 390, 710}, {482, 690, 482, 710},
    // The contributions.
    {24, 667, 574, 667}, {24, 655, 574, 655}, {24, 641, 574, 641}, {24, 627, 574, 627}, {24, 613, 574, 613},
    {24, 613, 24, 667}, {264, 613, 264, 667}, {390, 613, 390, 667}, {512, 613, 512, 667}, {574, 613, 574, 667},
    {327, 613, 327, 641}, {327, 655, 327, 667}, {451, 613, 451, 641}, {451, 655, 451, 667},
    {390, 613, 512, 641}, {390, 627, 451, 613}, {451, 641, 574, 613}, {512, 613, 574, 627},
    // Breaks and benefits, pay.
    {44, 284, 44, 590}, {288, 284, 288, 590}, {303, 284, 303, 590}, {318, 284, 318, 590}, {333, 284, 333, 590},
    {517, 302, 517, 590},
    // The statements.
    {390, 189, 390, 261}, {24, 127, 574, 127}, {207, 127, 207, 147}, {299, 127, 299, 147},
    {482, 127, 482, 147}, {390, 55, 390, 147},
};

void SelectFormFont(PdfPage& t, FormFont f) {
  switch (f) {
    case FormFont::kBold10: t.SelectFont(true, true, false, 10); return;
    case FormFont::kBold7: t.SelectFont(true, true, false, 7); return;
    case FormFont::kPlain9: t.SelectFont(true, false, false, 9); return;
    case FormFont::kPlain6: t.SelectFont(true, false, false, 6); return;
  }
}

// The blank form, one stream shared by every page.
PdfPage RmuaForm() {
  // Kept apart until the end, since path drawing may not stand inside a PDF text object.
  PdfPage lines(16384), text(32768);
  lines.SetLineWidth(0);
  for (const FormBox& b : kFormBoxes) lines.Rectangle(b.x, b.y, b.w, b.h);
  for (const FormLine& l : kFormLines) {
    lines.MoveTo(l.x1, l.y1);
    lines.LineTo(l.x2, l.y2);
  }
  // From 576 down to 300 there are 24 rules, and so 24 rows, the last closed by the bottom of the
  // box at 284. The breaks are written from 567 in steps of 12, which puts each baseline 9 below
  // its rule.
  for (double y = 576; y >= 300; y -= 12) {
    lines.MoveTo(24, y);
    lines.LineTo(390, y);
  }
  // Again 24 rules, but these lie under their text: the pay lines start at 581, 3 above the first
  // rule. The strip below 302 takes the amount to pay when all rows are used.
  for (double y = 578; y >= 302; y -= 12) {
    lines.MoveTo(403, y);
    lines.LineTo(574, y);
  }
  // The solid lines are stroked before the dash is set for the cut at 169, or they would come out
  // dashed too.
  lines.Stroke();
  lines.AppendString("[2 2] 1 d\n");
  lines.MoveTo(24, 169);
  lines.LineTo(574, 169);
  lines.Stroke();
  // The streams of a page share one graphics state, so the dash must not be left on for the stream
  // that follows.
  lines.AppendString("[] 0 d\n");
  text.BeginText();
  text.SetHorizontalScale(100);
  for (const FormText& t : kFormTexts) {
    SelectFormFont(text, t.font);
    text.ShowText(t.x, t.y, t.text);
  }
  text.EndText();
  PdfPage form = lines;
  form.Assign(text);
  return form;
}

// The person's identifier: its kind and number.
std::pair<std::string, std::string> RmuaPersonId(std::int32_t firmId, const PayrollEntry& e) {
  // A leading '*' marks an employee number in place of the identifier: "*123" loads employee 123.
  // The record then gives the first of PESEL, NIP, identity card and passport that is filled in.
  // If the record can't be loaded or holds none of them, the caption stays PESEL and the number
  // blank.
  if (e.PESEL.empty() || e.PESEL[0] != '*') return {"PESEL", e.PESEL};
  EeRec ee;
  if (!ee.Load(firmId, std::atoi(e.PESEL.c_str() + 1))) return {"PESEL", ""};
  if (!ee.PESEL.empty()) return {"PESEL", ee.PESEL};
  if (!ee.NIP.empty()) return {"NIP", DigitsOnly(ee.NIP)};
  if (!ee.dow_osob_nr.empty()) return {"Dowód osobisty", ee.dow_osob_nr};
  if (!ee.passport.empty()) return {"Paszport", ee.passport};
  return {"PESEL", ""};
}

// A zero is left blank unless showZero is set, as it is for the amount to pay.
std::string Amount(const CAmount& a, bool showZero = false) { return a.FormatEx(true, 2, showZero, false, true); }

}  // namespace

// If the firm can't be loaded, the fields stay as constructed. For a firm that is not a legal
// person the owner's name, PESEL and birth date are added, and the owner's NIP replaces the one
// taken from the firm.
RmuaPayer LoadRmuaPayer(std::int32_t firmId) {
  RmuaPayer p;
  FirmRecord firm;
  if (!firm.Load(firmId)) return p;
  p.name = firm.ShortName();
  p.nip = firm.Nip();
  p.regon = firm.Regon();
  OwnerRecord owner;
  if (!firm.IsLegalPerson() && GetOwnerShareInFirm(firmId, &owner)) {
    p.surname = owner.Surname();
    p.firstName = owner.FirstName();
    p.pesel = owner.Pesel();
    p.nip = owner.Nip();
    const PackedDate b = owner.BirthDate();
    // A zero date means none is known, and the box stays empty. Otherwise 5 March 1980 becomes
    // 05/03/1980.
    if (b != 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%02d/%02d/%04d", PackedDay(b), PackedMonth(b), PackedYear(b));
      p.birth = text;
    }
  }
  return p;
}

// Gives the wordings for codes that begin with 1 or 3. A code that is not in the map is still
// printed on the form, only without a description.
std::map<std::string, std::string> ReadRmuaCodeTexts() {
  std::map<std::string, std::string> codes;
  const DictFileResult dict = ReadDictionaryFile(DictionaryPath("leave2"));
  // An error is shown but does not stop the printing: the entries that were read are still used.
  if (dict.error) ShowFileException(*dict.error);
  for (const DictEntry& d : dict.entries) {
    // A text in parentheses stands where the code list's wording is not
    // known: the form leaves the line without one.
    if (d.text.empty() || d.text.front() == '(') continue;
    // The test for an empty code must come before its first character is looked at. When a code
    // occurs twice, emplace keeps the first wording.
    if (!d.code.empty() && (d.code[0] == '1' || d.code[0] == '3')) codes.emplace(d.code, d.text);
  }
  return codes;
}

// Fills out with the person's breaks for one month. True with an empty list means there is nothing
// to state, and false means a database error that has already been shown.
bool ReadRmuaBreaks(std::int32_t firmId, std::int32_t employeeId, int listMonth, std::vector<StatedBreak>& out) {
  out.clear();
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    LeaveRows leave;
    leave.Read(*db.GetDatabase(), LastDayOfMonthIndex(listMonth), &employeeId);
    // Without leave there are no breaks to state, so the two further queries are saved.
    if (leave.Of(employeeId).empty()) return true;
    const std::vector<EmploymentPeriod> employments = ReadEmployments(*db.GetDatabase(), employeeId);
    // Whether the person's rows of the list paid benefits (a payer who pays
    // none states their code and period only).
    dao::CdbRecordset paid = db.GetDatabase()->OpenRecordset(
        "SELECT zasilki_zus FROM payroll WHERE mth = ? AND ee_id = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(static_cast<std::int16_t>(listMonth)), dao::Variant(employeeId)});
    bool benefitsPaid = false;
    // A person can have several rows in the month. One with a non-zero benefit is enough, so the
    // loop stops there.
    for (; !paid.GetEOF() && !benefitsPaid; paid.MoveNext()) benefitsPaid = !AmountAt(paid, 0).IsZero();
    out = StatedBreaks(leave.Of(employeeId), listMonth, listMonth, employments.empty() ? nullptr : &employments,
                       benefitsPaid);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // A result that was only partly built must not reach the form.
    out.clear();
    return false;
  }
  return true;
}

// The order here is the order on the form, which has 24 ruled rows. The list has 22 lines in any
// case; the relief, the deferral, the deducted health contribution and a separate line for union
// dues come on top.
std::vector<std::pair<std::string, CAmount>> RmuaPayLines(const PayrollEntry& e, PackedDate payout) {
  std::vector<std::pair<std::string, CAmount>> lines = {
      {"wynagrodzenie podstawowe", e.basic_salary},
      {"wynagrodzenie urlopowe", e.urlopowe},
      {"premia brutto", e.premia_brutto},
  };
  for (std::size_t i = 0; i < 4; ++i)
    lines.emplace_back(e.bonus_descr[i].empty() ? "dodatek podlegający ZUS i PIT" : e.bonus_descr[i], e.bonus[i]);
  lines.emplace_back(e.poza_zus_descr.empty() ? "dodatek poza ZUS, podlega PIT" : e.poza_zus_descr, e.poza_zus);
  const int year = PackedYear(payout);
  const PayrollYearRules& rules = PayrollRulesOf(year, PackedMonth(payout));
  // Besides adding its own line, the deferral makes the union dues share a row. With the deferral
  // and the relief, and no deducted health contribution, the list reaches exactly 24 lines, and a
  // line for the dues would be the 25th.
  const bool deferral = rules.deferralLimit != 0;
  lines.insert(lines.end(), {{"wynagrodzenie chorobowe", e.sick_pay},
                             {"zasiłki ZUS", e.zasilki_zus},
                             {"suma wynagrodzenia", e.gross},
                             {"przychód z PPK", e.dochod1},
                             {kIncomeAfterContributionsText, e.income}});
  // The relief's line stands the whole year it was taken in.
  if (PayrollRulesOf(year, 1).middleClassRelief) lines.emplace_back("ulga dla klasy średniej", e.kl_sr);
  lines.insert(lines.end(), {{"koszty uzyskania", e.cost}, {kTaxBaseAfterContributionsText, e.tax_base}, {"podatek należny", e.tax_due}});
  if (deferral) lines.emplace_back("przedłużenie terminu poboru", e.cut2022);
  if (rules.healthDeducted) lines.emplace_back("zdrowotne odliczone", e.zdrow_odl);
  lines.emplace_back("zaliczka na podatek", e.zal);
  if (rules.healthDeducted) lines.emplace_back("zdrowotne potrącone", e.zdrow_potrac);
  lines.insert(lines.end(), {{"zasiłek rodzinny", e.zasil_rodzin}, {"zasiłek pielęgnacyjny", e.zasil_pieleg}});
  // Remembers where the two additions start, since the number of lines before them depends on the
  // rules of the year.
  const std::size_t firstAddition = lines.size();
  for (const auto& [descr, amount] : {std::pair{&e.dodatek1_descr, e.dodatek1}, std::pair{&e.dodatek2_descr, e.dodatek2}})
    lines.emplace_back(descr->empty() ? (amount < CAmount() ? "potrącenie z wypłaty" : "dodatek do wypłaty") : *descr,
                       amount);
  if (deferral) {
    // The union dues share the places of the additions.
    if (!e.unions.IsZero()) {
      // References into the vector, valid because nothing is appended while they are in use. The
      // second addition moves up if the first is zero, which frees its place for the dues.
      // Additions of 0 and 50 with dues of 20 give 50 and 20 under their own names. Additions of
      // 100 and 50 leave no free place, so the second line becomes 70 under a common name.
      auto& one = lines[firstAddition];
      auto& two = lines[firstAddition + 1];
      if (one.second.IsZero()) {
        one = two;
        two.second = CAmount();
      }
      if (two.second.IsZero())
        two = {"na związki zawodowe", e.unions};
      else
        two = {"inne dodatki i potrącenia", two.second + e.unions};
    }
  } else {
    lines.emplace_back("na związki zawodowe", e.unions);
  }
  lines.emplace_back("wpłata na PPK", e.ee_ppk);
  return lines;
}

// Returns false if the rows can't be loaded or the document can't be opened. A person whose breaks
// can't be read still gets a page.
bool PrintRmuaWithPay(const PayrollPrintSetup& setup) {
  std::vector<PayrollEntry> rows;
  if (!LoadRowsToPrint(setup, rows)) return false;
  // The list month counts months from year 0, with January as 0: 24290 / 12 is 2024 and the
  // remainder 2 means March, printed as 03/2024.
  const int listYear = setup.listMonth / 12, listMonthOfYear = setup.listMonth % 12 + 1;
  char monthText[16];
  std::snprintf(monthText, sizeof monthText, "%02d/%04d", listMonthOfYear, listYear);
  const RmuaPayer payer = LoadRmuaPayer(setup.firmId);
  const std::map<std::string, std::string> codes = ReadRmuaCodeTexts();

  printout::Document doc(printout::Subject::Firm, setup.firmId, false);
  if (!doc.Open("RMUA")) return false;
  // Added once, and possible only after Open. The number returned is used again for each page, so
  // the form is stored a single time however many people are printed.
  const std::uint16_t form = doc.pdf().AddContentStream(RmuaForm());
  // Keeps the warning below to one message for the whole run, not one for each person.
  bool toldTooLong = false;
  for (const PayrollEntry& e : rows) {
    PdfPage t(32768);
    t.BeginText();
    t.SetHorizontalScale(100);
    t.SelectFont(true, true, false, 10);
    t.ShowText(361, 795, monthText);
    t.SelectFont(true, false, false, 10);
    const std::pair<std::string, std::pair<double, double>> head[] = {
        {payer.name, {26, 754}},      {payer.nip, {392, 754}},   {payer.regon, {484, 754}},
        {payer.surname, {26, 734}},   {payer.firstName, {209, 734}}, {payer.pesel, {392, 734}},
        {payer.birth, {484, 734}},
    };
    for (const auto& [text, at] : head) t.ShowText(at.first, at.second, text);
    // The caption goes with the number because the kind of identifier varies. The blank form
    // leaves its place at 301 empty in both parts.
    const auto [idKind, idNumber] = RmuaPersonId(setup.firmId, e);
    t.SelectFont(true, false, false, 6);
    t.ShowText(301, 704, idKind);
    t.ShowText(301, 141, idKind);
    t.SelectFont(true, false, false, 10);
    // The same person is named in the upper part and again below the cut at 169.
    for (const double y : {693.0, 130.0}) {
      t.ShowText(26, y, e.nazwisko);
      t.ShowText(209, y, e.imie);
      t.ShowText(301, y, idNumber);
    }
    t.ShowText(392, 693, e.tytul_ub);
    // Additional rows state neither working time nor, further down, breaks.
    if (!e.additional) t.ShowText(484, 693, e.time.Format(true));
    t.ShowText(392, 130, e.oddz_nfz);
    t.ShowText(484, 130, monthText);
    // The base for pension and disability insurance is one amount, so its field spans both
    // columns, 122 wide from 266. The base for sickness and accident does the same from 392.
    const struct {
      CAmount value;
      double x, y, w;
      int align;
    } boxes[] = {
        {e.podst_emeryt, 266, 645, 122, 2}, {e.ee_emeryt, 266, 631, 59, 1}, {e.er_emeryt, 266, 617, 59, 1},
        {e.ee_rent, 329, 631, 59, 1},       {e.er_rent, 329, 617, 59, 1},   {e.podst_zus, 392, 645, 118, 2},
        {e.chorob, 390, 631, 59, 1},        {e.wypad, 451, 617, 59, 1},     {e.podst_zdrow, 513, 645, 59, 1},
        {e.zdrow, 513, 631, 59, 1},
    };
    for (const auto& b : boxes) printout::Field(t, b.x, b.y, b.w, Amount(b.value), b.align);
    t.SelectFont(true, false, false, 9);

    std::vector<StatedBreak> breaks;
    if (!e.additional) ReadRmuaBreaks(setup.firmId, e.ee_id, setup.listMonth, breaks);
    if (breaks.size() > kRmuaBreakLines && !toldTooLong) {
      // The form has room for 24: the rest would be lost without a word.
      MsgBox("Lista świadczeń i przerw jest zbyt długa", MB_OK | MB_ICONEXCLAMATION);
      toldTooLong = true;
    }
    double y = 567;
    // Stops at the last ruled row, at 567 - 23 * 12 = 291. Breaks beyond it are not printed, which
    // is what the message above announces.
    for (std::size_t i = 0; i < breaks.size() && i < kRmuaBreakLines; ++i, y -= 12) {
      const StatedBreak& b = breaks[i];
      t.ShowText(26, y, b.code);
      const auto code = codes.find(b.code);
      if (code != codes.end()) {
        t.SetHorizontalScale(75);
        // The column has 240 units, from 46 to 286, just short of the rule at 288. A longer
        // wording gets a field of 234, which leaves the last 6 for the dots.
        if (t.TextWidth(code->second) > 240.0) {
          t.ShowFieldText(46, y, 234, code->second, 0);
          t.ShowFieldText(46, y, 240, "...", 1);
        } else {
          t.ShowFieldText(46, y, 240, code->second, 0);
        }
        t.SetHorizontalScale(100);
      }
      // Days alone are enough, as the month stands in the heading. Each field is 11 wide and ends
      // 2 before the next rule, for example 290 + 11 = 301 before 303.
      const std::string numbers[] = {std::to_string(PackedDay(b.from)), std::to_string(PackedDay(b.to)), b.days};
      const double xs[] = {290, 305, 320};
      for (int k = 0; k < 3; ++k) t.ShowFieldText(xs[k], y, 11, numbers[k], 1);
      printout::Field(t, 335, y, 53, Amount(b.amount), 1);
    }

    const auto pay = RmuaPayLines(e, setup.payoutDate);
    // Amounts and labels are written in two passes, so the scale changes once and not on each row.
    // Both must start at 581 and step by 12 to stay level.
    y = 581;
    for (const auto& [label, amount] : pay) {
      printout::Field(t, 519, y, 53, Amount(amount), 1);
      y -= 12;
    }
    t.SetHorizontalScale(75);
    y = 581;
    for (const auto& [label, amount] : pay) {
      // Greys the label of a zero line, whose amount is left blank, and sets black again at once
      // because the colour would carry over to the next row.
      if (amount.IsZero()) t.SetGray("0.5");
      t.ShowFieldText(405, y, 110, label, 0);
      if (amount.IsZero()) t.SetGray("0.0");
      y -= 12;
    }
    // Follows the last pay line, 4 lower than another row would stand, to make room for the larger
    // type. With 24 lines this is 289, still above the bottom of the box at 284.
    y = 577 - 12.0 * static_cast<double>(pay.size());
    t.ShowText(405, y, "do wypłaty w dniu " + FormatPackedDate(setup.payoutDate));
    t.SelectFont(true, false, false, 12);
    t.SetHorizontalScale(100);
    t.ShowFieldText(519, y, 53, Amount(e.payment, true), 1);
    t.EndText();
    // The form comes first, so the text is painted over it. The text object has to be closed
    // before the stream is added.
    const std::uint16_t streams[] = {form, doc.pdf().AddContentStream(t)};
    doc.pdf().AddPageOfStreams(streams, 2);
  }
  return doc.Finish("ZUS RMUA oraz płaca za " + CMonth(listYear, listMonthOfYear).Format(true), "RMUA");
}
