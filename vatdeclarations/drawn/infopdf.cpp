#include "vatdeclarations/drawn/infopdf.h"

#include <string>
#include <vector>

#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/text/datetext.h"
#include "edeclarations/kit/edekkit.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/drawn/formpages.h"
#include "vatdeclarations/info/vat27.h"
#include "vatdeclarations/info/vatue.h"
#include "vatdeclarations/info/vatuek.h"

namespace infopdf {

constexpr double kL = 29;
constexpr double kR = 568;
constexpr double kW = kR - kL;

const char* const kElectronicOnly =
    "INFORMACJA JEST SKŁADANA WYŁĄCZNIE ZA POMOCĄ ŚRODKÓW KOMUNIKACJI ELEKTRONICZNEJ";
const char* const kLightFields =
    "POLA JASNE WYPEŁNIA PODATNIK, POLA CIEMNE WYPEŁNIA URZĄD SKARBOWY. PRZED WYPEŁNIENIEM "
    "ZAPOZNAĆ SIĘ Z OBJAŚNIENIAMI.";
const char* const kOfficeNote =
    "Przez urząd, do którego jest adresowana informacja rozumie się urząd skarbowy, przy pomocy "
    "którego właściwy dla podatnika naczelnik urzędu skarbowego wykonuje swoje zadania.";

std::string Whole(CAmount a) { return a.FormatEx(true, 0, true, false, true); }
std::string TwoDecimals(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

// A labelled box: the label small at its top, the value below.
void LabelledBox(FormPages& p, double x, double y, double w, double h, const std::string& label,
                 const std::string& value, double valueSize = 10) {
  p.Box(x, y, w, h, true);
  p.Field(x + 2, y + 2, w - 4, h - 11);
  p.Text(x + 3, y + h - 8, 6.5, false, label);
  if (!value.empty()) p.Text(x + 6, y + 4, valueSize, false, value);
}

// A band with a part's title.
void PartTitle(FormPages& p, double y, const std::string& title) {
  p.Box(kL, y - 14, kW, 14, true);
  p.Text(kL + 3, y - 10, 9, true, title);
}

struct FirstPageTexts {
  const char* symbol;
  std::vector<const char*> title;
  const char* note;
  std::vector<const char*> legal;
  std::vector<const char*> composer;
  const char* partA;
  const char* field6;
  const char* who1;
  const char* who2;
  const char* field8;
};

// Fields 1 to 8 of the first page of the EU information forms, and at its
// foot the older form's note on the office; y ends below part B.
void DrawInfoFirstPage(FormPages& p, const FirstPageTexts& t, const InfoHeader& h,
                       const std::string& identity, bool officeNote) {
  const bool ref = GetProgramSettings().printRef;
  LabelledBox(p, kL, 774, 250, 24, "1. Identyfikator podatkowy NIP podatnika",
              "PL  " + SpaceOutLetters(h.taxpayer.nip));
  LabelledBox(p, kL + 250, 774, 170, 24, "2. Nr dokumentu", ref ? h.refNo : std::string(), 7);
  LabelledBox(p, kL + 420, 774, kW - 420, 24, "3. Status", "");
  LabelledBox(p, kL, 750, 80, 24, "4. Miesiąc", SpaceOutLetters(std::to_string(h.lastMonth)));
  LabelledBox(p, kL + 80, 750, 80, 24, "5. Rok", SpaceOutLetters(std::to_string(h.year)));
  if (p.Shading()) {
    char colour[48];
    const double c = 0.5 + 0.05 * p.Backlite();
    std::snprintf(colour, sizeof colour, "%lf %lf 1 rg\n", c, c);
    p.shade.AppendString(colour);
    p.shade.Rectangle(kL + 160, 700, kW - 160, 74);
    p.shade.Fill();
    DrawPdfRoundMark(p.shade, 192, 712, p.Backlite());
  }
  p.TextCentered(kL + 160, kW - 160, 756, 14, true, t.symbol);
  double y = 744;
  for (const char* line : t.title) {
    p.TextCentered(kL + 160, kW - 160, y, 9, true, line);
    y -= 10;
  }
  y = 690;
  if (t.note) {
    p.Text(kL + 3, y, 7, false, t.note);
    y -= 10;
  }
  p.Text(kL + 3, y, 7, true, "Podstawa prawna:");
  for (const char* line : t.legal) {
    p.Text(kL + 75, y, 7, false, line);
    y -= 9;
  }
  if (!t.composer.empty()) {
    p.Text(kL + 3, y, 7, true, "Składający:");
    for (const char* line : t.composer) {
      p.Text(kL + 75, y, 6.5, false, line);
      y -= 9;
    }
  }
  y = 626;
  PartTitle(p, y, t.partA);
  LabelledBox(p, kL, y - 42, kW, 28, t.field6, "");
  p.Text(kL + 3 + 200, y - 22, 6, false, "1)");
  p.TextFitted(kL + 20, y - 38, 512, 10, false, h.officeName);
  y -= 48;
  PartTitle(p, y, "B. DANE IDENTYFIKACYJNE PODATNIKA");
  p.Text(kL + 3, y - 22, 6.5, false, t.who1);
  p.Text(kL + 3, y - 30, 6.5, false, t.who2);
  p.Box(kL, y - 58, kW, 24, true);
  p.Text(kL + 3, y - 42, 6.5, false, "7. Rodzaj podatnika");
  p.Text(kL + 3, y - 50, 6.5, false, "(zaznaczyć właściwy kwadrat):");
  p.CheckBox(kL + 150, y - 52, !h.taxpayer.natural);
  p.Text(kL + 164, y - 51, 8, false, "1. podatnik niebędący osobą fizyczną");
  p.CheckBox(kL + 350, y - 52, h.taxpayer.natural);
  p.Text(kL + 364, y - 51, 8, false, "2. osoba fizyczna");
  LabelledBox(p, kL, y - 86, kW, 28, t.field8, "");
  p.TextFitted(kL + 20, y - 82, 512, 10, false, identity);
  if (officeNote) p.Text(kL + 3, 14, 5.5, false, std::string("1) ") + kOfficeNote);
}

// The signature part: first name, surname, phone, date (spaced out).
void DrawSignature(FormPages& p, double top, const char* title, int first, const InfoHeader& h,
                   double height) {
  PartTitle(p, top, title);
  const double w = kW / 4;
  const double y = top - 14 - 28;
  LabelledBox(p, kL, y, w, 28, std::to_string(first) + ". Imię", h.firstName);
  LabelledBox(p, kL + w, y, w, 28, std::to_string(first + 1) + ". Nazwisko", h.surname);
  LabelledBox(p, kL + 2 * w, y, w, 28, std::to_string(first + 2) + ". Telefon kontaktowy",
              h.phone);
  LabelledBox(p, kL + 3 * w, y, w, 28,
              std::to_string(first + 3) + ". Data wypełnienia (dzień - miesiąc - rok)  2)",
              SpaceOutLetters(FormatDateDMY(CDate(h.fillDate))), 8);
  LabelledBox(p, kL, top - height, kW, height - 42,
              std::to_string(first + 4) + ". Podpis podatnika lub osoby reprezentującej podatnika",
              "");
}

void DrawClosing(FormPages& p, double top, const std::vector<std::string>& explanations) {
  double y = top - 12;
  p.Text(kL + 3, y, 8, true, "Objaśnienia");
  for (const std::string& line : explanations) {
    y -= 9;
    p.Text(kL + 6, y, 6.5, false, line);
  }
  y -= 14;
  p.Text(kL + 3, y, 8, true, "Pouczenie");
  y -= 9;
  p.Text(kL + 6, y, 6.5, false, kStatementText);
  p.y = y - 6;
}

// The call-off stock part, printed empty (the program keeps no such
// movements): three title lines, four column heads and letters.
void DrawCallOffPart(FormPages& p, double top, double height, const char* const title[3],
                     const char* returnHead1, const char* returnHead2) {
  p.Box(kL, top - height, kW, height, true);
  for (int i = 0; i < 3; ++i) p.Text(kL + 3, top - 11 - 10 * i, 9, true, title[i]);
  const double cols[5] = {51, 99, 257, 413, kR};
  const char* heads[4][2] = {{"Kod", "kraju"},
                             {"Numer identyfikacyjny", "VAT kontrahenta"},
                             {"Numer identyfikacyjny", "VAT kontrahenta zastąpionego"},
                             {returnHead1, returnHead2}};
  const char* letters[4] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    p.TextCentered(cols[i], cols[i + 1] - cols[i], top - 52, 6.5, false, heads[i][0]);
    p.TextCentered(cols[i], cols[i + 1] - cols[i], top - 60, 6.5, false, heads[i][1]);
    p.TextCentered(cols[i], cols[i + 1] - cols[i], top - height + 3, 6, false, letters[i]);
    p.Rule(cols[i], top - height, cols[i], top - 44);
  }
}

// ---- VAT-UE (4) and (5) ----

struct UeGrid {
  double cols[5];  // right edges: number, a, b, c, d
  double numberX;  // the number's x (column b)
  double amountRight;
};

void UeHeader(FormPages& p, double top, double height, const std::string& title, bool withD,
              const UeGrid& g, const char* amountHead) {
  p.Box(kL, top - height, kW, height, true);
  p.Text(kL + 3, top - 11, 9, true, title);
  const double heads = top - height + 22;
  p.TextCentered(g.cols[0], g.cols[1] - g.cols[0], heads + 8, 6.5, false, "Kod");
  p.TextCentered(g.cols[0], g.cols[1] - g.cols[0], heads, 6.5, false, "kraju");
  p.TextCentered(g.cols[1], g.cols[2] - g.cols[1], heads + 4, 7, false,
                 "Numer identyfikacyjny VAT kontrahenta");
  const double cRight = withD ? g.cols[3] : kR;
  p.TextCentered(g.cols[2], cRight - g.cols[2], heads + 4, 7, false, amountHead);
  if (withD) {
    p.TextCentered(g.cols[3], kR - g.cols[3], heads + 8, 6.5, false, "Transakcje");
    p.TextCentered(g.cols[3], kR - g.cols[3], heads, 6.5, false, "trójstronne");
  }
  const char* letters[4] = {"a", "b", "c", "d"};
  const double rights[4] = {g.cols[1], g.cols[2], cRight, kR};
  double left = g.cols[0];
  for (int i = 0; i < (withD ? 4 : 3); ++i) {
    p.TextCentered(left, rights[i] - left, top - height + 3, 6, false, letters[i]);
    p.Rule(left, top - height, left, top - height + 32);
    left = rights[i];
  }
}

void UeRow(FormPages& p, double y, int number, const VatUeRow& r, bool withD, const UeGrid& g,
           double height) {
  std::string country, id;
  SplitVatUeKey(r.key, country, id);
  p.Box(kL, y, g.cols[0] - kL, height, true);
  p.TextRight(g.cols[0] - 8, y + 7, 9, false, std::to_string(number) + ".");
  p.Text(g.cols[0] + 15, y + 7, 10, false, SpaceOutLetters(country));
  p.Text(g.numberX, y + 7, 10, false, id);
  const double cRight = withD ? g.cols[3] : kR;
  p.TextRight(cRight - 4, y + 7, 10, false, Whole(r.amount));
  if (withD) p.CheckBox(g.cols[3] + 33, y + 6, r.triangular != 0);
  p.Rule(kL, y, kR, y);
  for (double x : {g.cols[0], g.cols[1], g.cols[2]}) p.Rule(x, y, x, y + height);
  if (withD) p.Rule(g.cols[3], y, g.cols[3], y + height);
  p.Rule(kR, y, kR, y + height);
  p.Rule(kL, y, kL, y + height);
}

// What the first pages of VAT-UE and VAT-UEK share: the title after its
// first line, who fills which part of field 8, and field 8.
void SetEuFirstPageTexts(FirstPageTexts& t, const char* firstTitleLine, bool five) {
  t.title = {firstTitleLine, "WEWNĄTRZWSPÓLNOTOWYCH TRANSAKCJACH"};
  if (five) {
    t.title.push_back("I PRZEMIESZCZENIACH TOWARÓW W PROCEDURZE");
    t.title.push_back("MAGAZYNU TYPU CALL-OFF STOCK");
  }
  t.who1 = five ? "* - dotyczy podmiotów niebędących osobami fizycznymi"
                : "* - dotyczy podatników niebędących osobami fizycznymi";
  t.who2 = five ? "** - dotyczy podmiotów będących osobami fizycznymi"
                : "** - dotyczy podatników będących osobami fizycznymi";
  t.field8 = five ? "8. Nazwa pełna * / Nazwisko, pierwsze imię, data urodzenia **"
                  : "8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia **";
}

void VatUeLayout(FormPages& p, const VatUeForm& f) {
  const bool five = f.fifth;
  FirstPageTexts t;
  t.symbol = "VAT-UE";
  SetEuFirstPageTexts(t, "INFORMACJA PODSUMOWUJĄCA O DOKONANYCH", five);
  t.note = nullptr;
  t.legal = {five ? "Art.100 ustawy z dnia 11 marca 2004 r. o podatku od towarów i usług (Dz. U. "
                    "z 2020 r. poz. 106, z późn. zm.), zwanej dalej ”ustawą”."
                  : "Art.100 ustawy z dnia 11 marca 2004 r. o podatku od towarów i usług (Dz. U. "
                    "z 2016 r. poz. 710, z późn. zm ), zwanej dalej ”ustawą”."};
  t.composer = {
      "Podatnicy   podatku   od   towarów  i  usług   oraz   osoby  prawne  niebędące  podatnikami  "
      "w  rozumieniu   art. 15  ustawy  -",
      "zarejestrowani  jako  podatnicy  VAT  UE,  dokonujący  wewnątrzwspólnotowej  dostawy  "
      "towarów,  wewnątrzwspólnotowego"};
  if (five) {
    t.composer.push_back(
        "nabycia  towarów,  wewnątrzwspólnotowego  świadczenia  usług  lub  dokonujący  "
        "przemieszczenia  towarów  w  procedurze");
    t.composer.push_back(
        "magazynu typu call-off stock na terytorium państwa członkowskiego inne niż terytorium "
        "kraju.");
  } else {
    t.composer.push_back("nabycia towarów lub wewnątrzwspólnotowego świadczenia usług.");
  }
  t.partA = "A. MIEJSCE SKŁADANIA INFORMACJI";
  t.field6 = "6. Urząd skarbowy, do którego jest adresowana informacja";
  DrawInfoFirstPage(p, t, f.h, f.IdentityLine(), !five);

  const UeGrid g = five ? UeGrid{{51, 105, 319, 490, kR}, 109, 486}
                        : UeGrid{{51, 101, 319, 490, kR}, 105, 486};
  const double rowH = 21;
  const char* titles[3] = {"C. INFORMACJA O WEWNĄTRZWSPÓLNOTOWYCH DOSTAWACH TOWARÓW",
                           "D. INFORMACJA O WEWNĄTRZWSPÓLNOTOWYCH NABYCIACH TOWARÓW",
                           "E. INFORMACJA O WEWNĄTRZWSPÓLNOTOWYM ŚWIADCZENIU USŁUG"};
  const char* amountHead = five ? "Łączna wartość transakcji w zł" : "Kwota transakcji w zł";
  // Breaks: before a row, before the D and E headers (the older edition
  // measures from y - 39).
  auto rowBreak = [&](double y) { return five ? y < 60 : y - 39 < rowH; };
  p.y = five ? 481 : 462;
  for (int part = 0; part < 3; ++part) {
    const bool withD = part < 2;
    const double height = part == 0 ? (five ? 55 : 51) : part == 1 ? (five ? 55 : 51) : (five ? 48 : 45);
    if (part > 0) {
      const bool brk = five ? p.y < (part == 1 ? 97 : 90) : p.y - 39 < (part == 1 ? 54 : 48);
      if (brk) p.Break();
      DrawPdfBandBox(static_cast<int>(kL), static_cast<int>(kW), static_cast<int>(p.y - 3),
                     p.lines);
      p.y -= 3;
    }
    UeHeader(p, p.y, height, titles[part], withD, g, amountHead);
    p.y -= height;
    const VatUeRowList& rows = f.parts[static_cast<std::size_t>(part)];
    for (std::size_t i = 0; i < rows.Count(); ++i) {
      if (rowBreak(p.y)) {
        p.Break();
        UeHeader(p, p.y, height, titles[part], withD, g, amountHead);
        p.y -= height;
      }
      p.y -= rowH;
      UeRow(p, p.y, static_cast<int>(i + 1), rows[i], withD, g, rowH);
    }
  }
  // The new page before G follows the position before F (the older form has
  // no F and measures from its own position).
  double beforeF = p.y;
  if (five) {
    if (p.y < 118) p.Break();
    beforeF = p.y;
    DrawPdfBandBox(static_cast<int>(kL), static_cast<int>(kW), static_cast<int>(p.y - 3), p.lines);
    static const char* const kTitle[3] = {
        "F. INFORMACJA O PRZEMIESZCZENIACH TOWARÓW W PROCEDURZE MAGAZYNU TYPU",
        "CALL-OFF STOCK NA TERYTORIUM PAŃSTWA CZŁONKOWSKIEGO INNE NIŻ", "TERYTORIUM KRAJU"};
    DrawCallOffPart(p, p.y - 3, 76, kTitle, "Powrotne przemieszczenie", "");
    p.y -= 79;
  }
  const double signature = 72;
  if (five ? beforeF < 190 : p.y - 39 < 72) p.Break();
  DrawPdfBandBox(static_cast<int>(kL), static_cast<int>(kW), static_cast<int>(p.y - 3), p.lines);
  const double gTop = p.y - 3;
  DrawSignature(p, gTop,
                five ? "G. PODPIS PODATNIKA LUB OSOBY REPREZENTUJĄCEJ PODATNIKA"
                     : "F. PODPIS PODATNIKA LUB OSOBY REPREZENTUJĄCEJ PODATNIKA",
                9, f.h, signature);
  p.y = gTop - signature;
  if (five ? gTop < 227 : p.y - 39 < 88) p.Break();
  std::vector<std::string> notes;
  if (five) {
    notes = {"1) Przez urząd skarbowy, do którego jest adresowana informacja, rozumie się urząd "
             "skarbowy, przy pomocy którego właściwy dla podatnika",
             "    naczelnik urzędu skarbowego wykonuje swoje zadania.",
             "2) Pole nieobowiązkowe.",
             "Wiersze w części C, D, E i F stanowią listę rozwijalną."};
  } else {
    notes = {"Wiersze w części C, D i E stanowią listę rozwijalną."};
  }
  DrawClosing(p, p.y, notes);
}

// ---- VAT-UEK (4) and (5) ----

struct UekGrid {
  double cols[5];  // right edges: number, side, a, b, c (d follows to kR)
  double aX;
  double bX;
  double checkX;
};

void UekHeader(FormPages& p, double top, double height, const std::string& title, bool withD,
               const UekGrid& g, const char* idHead, const char* amountHead) {
  p.Box(kL, top - height, kW, height, true);
  p.Text(kL + 3, top - 12, 10, true, title);
  const double heads = top - height + 12;
  p.TextCentered(g.cols[1], g.cols[2] - g.cols[1], heads + 10, 6.5, false, "Kod");
  p.TextCentered(g.cols[1], g.cols[2] - g.cols[1], heads + 3, 6.5, false, "kraju");
  p.TextCentered(g.cols[2], g.cols[3] - g.cols[2], heads + 6, 7, false, idHead);
  const double cRight = withD ? g.cols[4] : kR;
  p.TextCentered(g.cols[3], cRight - g.cols[3], heads + 6, 7, false, amountHead);
  if (withD) {
    p.TextCentered(g.cols[4], kR - g.cols[4], heads + 10, 6.5, false, "Transakcje");
    p.TextCentered(g.cols[4], kR - g.cols[4], heads + 3, 6.5, false, "trójstronne");
  }
  const char* letters[4] = {"a", "b", "c", "d"};
  const double lefts[4] = {g.cols[1], g.cols[2], g.cols[3], g.cols[4]};
  const double rights[4] = {g.cols[2], g.cols[3], cRight, kR};
  for (int i = 0; i < (withD ? 4 : 3); ++i) {
    p.TextCentered(lefts[i], rights[i] - lefts[i], top - height + 2, 6, false, letters[i]);
    p.Rule(lefts[i], top - height, lefts[i], top - height + 26);
  }
}

void UekRow(FormPages& p, double y, int number, const VatUekRow& r, bool withD, const UekGrid& g) {
  constexpr double h = 46;
  std::string country, id;
  SplitVatUeKey(r.key, country, id);
  p.Box(kL, y, g.cols[0] - kL, h, true);
  p.TextRight(g.cols[0] - 4, y + h / 2 - 3, 9, false, std::to_string(number) + ".");
  p.Box(g.cols[0], y, g.cols[1] - g.cols[0], h, true);
  p.Text(g.cols[0] + 4, y + h - 16, 8, false, "Było");
  p.Text(g.cols[0] + 4, y + 7, 8, false, "Jest");
  const double cRight = withD ? g.cols[4] : kR;
  auto side = [&](double lineY, bool exists, CAmount amount, std::uint8_t triangular) {
    if (exists) {
      p.Text(g.aX, lineY, 10, false, SpaceOutLetters(country));
      p.Text(g.bX, lineY, 10, false, id);
      p.TextRight(cRight - 4, lineY, 10, false, Whole(amount));
    }
    if (withD) p.CheckBox(g.checkX, lineY - 1, exists && triangular);
  };
  side(y + h - 16, r.HasWas(), r.wasAmount, r.triangular);
  side(y + 7, r.HasIs(), r.isAmount, r.IsTriangular());
  p.Rule(g.cols[0], y + h / 2, kR, y + h / 2);
  p.Rule(kL, y, kR, y);
  p.Rule(kL, y + h, kR, y + h);
  for (int i = 1; i < (withD ? 5 : 4); ++i) p.Rule(g.cols[i], y, g.cols[i], y + h);
  p.Rule(kR, y, kR, y + h);
}

void VatUekLayout(FormPages& p, const VatUekForm& f) {
  const bool five = f.fifth;
  FirstPageTexts t;
  t.symbol = "VAT-UEK";
  SetEuFirstPageTexts(t, "KOREKTA INFORMACJI PODSUMOWUJĄCEJ O DOKONANYCH", five);
  t.note = five ? "Formularz należy złożyć, jeżeli we wcześniej złożonej informacji "
                  "podsumowującej popełniono błąd."
                : "Formularz należy złożyć, jeżeli we wcześniej złożonej Informacji "
                  "podsumowującej popełniono błąd.";
  t.legal = {five ? "Art.101 ustawy z dnia 11 marca 2004 r. o podatku od towarów i usług (Dz. U. "
                    "z 2020 r. poz. 106, z późn. zm.)."
                  : "Art.101 ustawy z dnia 11 marca 2004 r. o podatku od towarów i usług (Dz. U. "
                    "z 2016 r. poz. 710, z późn. zm.), zwanej dalej “ustawą”."};
  t.partA = five ? "A.  MIEJSCE SKŁADANIA KOREKTY INFORMACJI" : "A. MIEJSCE SKŁADANIA KOREKTY INFORMACJI";
  t.field6 = five ? "6. Urząd skarbowy, do którego jest adresowana korekta informacji"
                  : "6. Urząd skarbowy, do którego jest adresowana informacja";
  DrawInfoFirstPage(p, t, f.h, f.IdentityLine(), !five);

  const UekGrid g{{51, 86, 129, 347, 496}, 97, 133, 526};
  const char* titles[3] = {"C. KOREKTA INFORMACJI O WEWNĄTRZWSPÓLNOTOWYCH DOSTAWACH TOWARÓW",
                           "D. KOREKTA INFORMACJI O WEWNĄTRZWSPÓLNOTOWYCH NABYCIACH TOWARÓW",
                           "E. KOREKTA INFORMACJI O WEWNĄTRZWSPÓLNOTOWYM ŚWIADCZENIU USŁUG"};
  const char* idHead = five ? "Numer identyfikacyjny VAT kontrahenta"
                            : "Numer Identyfikacyjny VAT kontrahenta";
  const char* amountHead = five ? "Łączna wartość transakcji w zł" : "Kwota transakcji w zł";
  const double header = five ? 50 : 43;
  const double headerSpace = five ? 53 : 46;
  const double rowH = 46;
  const double gap = 4;
  p.y = five ? 441 + headerSpace : 462;
  for (int part = 0; part < 3; ++part) {
    const bool withD = part < 2;
    if (part > 0 && p.y < (five ? 92 : 85)) p.Break();
    UekHeader(p, p.y, header, titles[part], withD, g, idHead, amountHead);
    p.y -= headerSpace;
    bool firstOnPage = true;
    const VatUekRowList& rows = f.parts[static_cast<std::size_t>(part)];
    for (std::size_t i = 0; i < rows.Count(); ++i) {
      const bool brk = withD ? p.y - 39 < rowH + gap : p.y < 85;
      if (brk) {
        p.Break();
        firstOnPage = true;
      }
      if (!firstOnPage) p.y -= gap;
      firstOnPage = false;
      p.y -= rowH;
      UekRow(p, p.y, static_cast<int>(i + 1), rows[i], withD, g);
    }
  }
  double beforeSignature = p.y;
  if (five) {
    if (p.y < 120) p.Break();
    beforeSignature = p.y;
    static const char* const kTitle[3] = {
        "F. KOREKTA INFORMACJI O PRZEMIESZCZENIACH TOWARÓW W PROCEDURZE",
        "MAGAZYNU TYPU CALL-OFF STOCK NA TERYTORIUM PAŃSTWA CZŁONKOWSKIEGO",
        "INNE NIŻ TERYTORIUM KRAJU"};
    DrawCallOffPart(p, p.y - 3, 78, kTitle, "Powrotne", "przemieszczenie");
    p.y -= 81;
  }
  const double signature = five ? 72 : 66;
  if (five ? beforeSignature < 192 : p.y < 105) p.Break();
  const double beforeG = p.y;
  DrawSignature(p, p.y - 3,
                five ? "G. PODPIS PODATNIKA LUB OSOBY REPREZENTUJĄCEJ PODATNIKA"
                     : "F. PODPIS PODATNIKA LUB OSOBY REPREZENTUJĄCEJ PODATNIKA",
                9, f.h, signature - 3);
  p.y -= signature;
  if (beforeG < (five ? 227 : 182)) p.Break();
  std::vector<std::string> notes;
  if (five)
    notes = {"1) Przez urząd skarbowy, do którego jest adresowana informacja, rozumie się urząd "
             "skarbowy, przy pomocy którego właściwy dla podatnika naczelnik",
             "    urzędu skarbowego wykonuje swoje zadania.", "2) Pole nieobowiązkowe.",
             "Wiersze w części C, D, E i F stanowią listę rozwijalną."};
  else
    notes = {"Wiersze w części C, D i E stanowią listę rozwijalną."};
  DrawClosing(p, p.y, notes);
}

// ---- VAT-27 (2) ----

constexpr double k27Cols[5] = {51, 93, 366, 473, kR};

void Vat27Header(FormPages& p, const char* title, const char* subtitle) {
  const double top = p.y - 3;
  p.Box(kL, top - 49, kW, 49, true);
  p.Text(kL + 3, top - 13, 12, true, title);
  p.text.SelectFont(true, true, false, 12);
  const double at = kL + 3 + p.text.TextWidth(title);
  p.Text(at, top - 13, 9, false, subtitle);
  const char* heads[4][3] = {{"Nastąpiła", "zmiana", "danych"},
                             {"Nazwa lub nazwisko i imię nabywcy", "", ""},
                             {"Identyfikator podatkowy", "NIP nabywcy", ""},
                             {"Łączna wartość", "transakcji w zł, gr", ""}};
  const char* letters[4] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    const double left = k27Cols[i];
    const double width = k27Cols[i + 1] - left;
    for (int l = 0; l < 3; ++l)
      if (*heads[i][l]) p.TextCentered(left, width, top - 24 - 7 * l, 7, true, heads[i][l]);
    p.TextCentered(left, width, top - 47, 6, false, letters[i]);
    p.Rule(left, top - 49, left, top - 20);
  }
  p.y = top - 49;
}

void Vat27Row(FormPages& p, int number, const Vat27BuyerItem& item, int variant) {
  const double y = p.y - 20;
  p.Box(kL, y, k27Cols[0] - kL, 20, true);
  p.TextRight(43, y + 6, 8, true, std::to_string(number));
  p.CheckBox(56, y + 5, item.changed != 0);
  p.Text(70, y + 6, 8, false, "Tak");
  p.Text(96, y + 6, 10, false, item.name[static_cast<std::size_t>(variant)], 83);
  p.Text(370, y + 6, 10, false, item.nip);
  p.TextRight(560, y + 6, 10, false, TwoDecimals(item.amount[static_cast<std::size_t>(variant)]));
  p.Rule(kL, y, kR, y);
  for (double x : k27Cols) p.Rule(x, y, x, y + 20);
  p.Rule(kL, y, kL, y + 20);
  p.y = y;
}

void Vat27SumRow(FormPages& p, const char* position, CAmount sum) {
  const double y = p.y - 20;
  p.Box(kL, y, 473 - kL, 20, true);
  p.Text(380, y + 11, 7, true, "Razem");
  p.Text(380, y + 3, 7, false, "Suma kwot z kolumny d.");
  p.Text(476, y + 12, 7, true, position);
  p.TextRight(560, y + 4, 10, false, TwoDecimals(sum));
  p.Rule(473, y, 473, y + 20);
  p.Rule(kR, y, kR, y + 20);
  p.Rule(473, y, kR, y);
  p.y = y;
}

void Vat27Layout(FormPages& p, const Vat27Form& f) {
  const InfoHeader& h = f.h;
  const int v = f.Shown();
  const bool ref = GetProgramSettings().printRef;
  LabelledBox(p, kL, 770, 250, 24, "1. Identyfikator podatkowy NIP podatnika",
              SpaceOutLetters(h.taxpayer.nip));
  if (ref) {
    LabelledBox(p, kL + 250, 770, 170, 24, "2. Nr dokumentu", "");
    p.Text(kL + 256, 774, 10, false, h.refNo, 75);
  } else {
    LabelledBox(p, kL + 250, 770, 170, 24, "2. Nr dokumentu", "");
  }
  LabelledBox(p, kL + 420, 770, kW - 420, 24, "3. Status", "");
  LabelledBox(p, kL, 746, 80, 24, "4. Miesiąc", SpaceOutLetters(std::to_string(h.lastMonth)));
  LabelledBox(p, kL + 80, 746, 80, 24, "5. Rok", SpaceOutLetters(std::to_string(h.year)));
  p.TextCentered(kL + 160, kW - 160, 756, 14, true, "VAT-27");
  p.TextCentered(kL + 160, kW - 160, 742, 10, true,
                 "INFORMACJA PODSUMOWUJĄCA / KOREKTA INFORMACJI PODSUMOWUJĄCEJ");
  p.TextCentered(kL + 160, kW - 160, 732, 9, true, "W OBROCIE KRAJOWYM");
  double y = 716;
  auto lines = [&](const char* head, std::vector<const char*> texts) {
    p.Text(kL + 3, y, 7, true, head);
    for (const char* t : texts) {
      p.Text(kL + 75, y, 6.5, false, t);
      y -= 9;
    }
  };
  lines("Podstawa prawna:",
        {"Art. 101a ust. 1, 4 albo 5 ustawy z dnia 11 marca 2004 r. o podatku od towarów i usług",
         "(Dz. U. z 2016 r. poz. 710, z późn. zm.), zwanej dalej ”ustawą”."});
  lines("Termin składania:",
        {"Do 25. dnia miesiąca, następującego  po  miesiącu, w którym  powstał  obowiązek  "
         "podatkowy  z  tytułu  dokonania",
         "transakcji."});
  lines("Składający:",
        {"Podatnicy   podatku   od   towarów  i  usług   dokonujący   dostawy  towarów   lub   "
         "świadczący  usługi,  dla  których",
         "podatnikiem jest nabywca, w przypadkach, o których mowa w art. 17 ust. 1 pkt 7 i 8 "
         "ustawy."});
  y = 636;
  PartTitle(p, y, "A. MIEJSCE I CEL SKŁADANIA INFORMACJI");
  LabelledBox(p, kL, y - 44, 310, 30, "6. Urząd skarbowy, do którego jest adresowana informacja", "");
  p.Text(kL + 205, y - 22, 6, false, "1)");
  p.TextFitted(kL + 4, y - 40, 303, 10, false, h.officeName);
  p.Box(kL + 310, y - 44, kW - 310, 30, true);
  p.Text(kL + 313, y - 22, 6.5, false, "7. Cel złożenia formularza (zaznaczyć właściwy kwadrat):");
  p.CheckBox(kL + 320, y - 40, !f.correction);
  p.Text(kL + 334, y - 39, 8, false, "1. złożenie informacji");
  p.CheckBox(kL + 430, y - 40, f.correction);
  p.Text(kL + 444, y - 39, 8, false, "2. korekta informacji  2)");
  y -= 50;
  PartTitle(p, y, "B. DANE IDENTYFIKACYJNE PODATNIKA");
  p.Text(kL + 3, y - 22, 6.5, false, "* - dotyczy podatników niebędących osobami fizycznymi");
  p.Text(kL + 3, y - 30, 6.5, false, "** - dotyczy podatników będących osobami fizycznymi");
  p.Box(kL, y - 58, kW, 24, true);
  p.Text(kL + 3, y - 42, 6.5, false, "8. Rodzaj podatnika");
  p.CheckBox(kL + 150, y - 52, !h.taxpayer.natural);
  p.Text(kL + 164, y - 51, 8, false, "1. podatnik niebędący osobą fizyczną");
  p.CheckBox(kL + 350, y - 52, h.taxpayer.natural);
  p.Text(kL + 364, y - 51, 8, false, "2. osoba fizyczna");
  LabelledBox(p, kL, y - 86, kW, 28,
              "9. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia **", "");
  p.TextFitted(kL + 20, y - 82, 512, 10, false, f.IdentityLine());
  p.Text(kL + 3, 17, 5.5, false,
         "1) Przez urząd, do którego jest adresowana informacja/korekta informacji rozumie się "
         "urząd skarbowy, przy pomocy którego właściwy dla podatnika naczelnik urzędu "
         "skarbowego wykonuje swoje zadania.");
  p.Text(kL + 3, 10, 5.5, false,
         "2) Korektę informacji należy złożyć, jeżeli dane zawarte we wcześniej złożonej "
         "informacji podsumowującej wymagają zmiany.");

  p.y = 448 + 3;
  const char* titles[2] = {"C. INFORMACJA O DOSTAWACH TOWARÓW",
                           "D. INFORMACJA O ŚWIADCZONYCH USŁUGACH"};
  const char* subtitles[2] = {", do których ma zastosowanie art. 17 ust. 1 pkt 7 ustawy",
                              ", do których ma zastosowanie art. 17 ust. 1 pkt 8 ustawy"};
  const char* positions[2] = {"10.", "11."};
  for (int l = 0; l < 2; ++l) {
    if (l > 0 && p.y - 39 < 52) p.Break();
    Vat27Header(p, titles[l], subtitles[l]);
    const Vat27BuyerList& list = f.lists[static_cast<std::size_t>(l)];
    for (std::size_t i = 0; i < list.Shown(v); ++i) {
      if (p.y - 39 < 20) p.Break();
      Vat27Row(p, static_cast<int>(i + 1), list.items[i], v);
    }
    if (p.y - 39 < 20) p.Break();
    Vat27SumRow(p, positions[l], list.sum[static_cast<std::size_t>(v)]);
  }
  if (p.y - 39 < 68) p.Break();
  DrawSignature(p, p.y - 3, "E. PODPIS PODATNIKA LUB OSOBY REPREZENTUJĄCEJ PODATNIKA", 12, h, 65);
  p.y -= 68;
  if (p.y - 39 < 140) p.Break();
  DrawClosing(p, p.y,
              {"• Wiersze w części C i D stanowią listę rozwijalną.",
               "• W części C i D informacji:",
               "1) kol. a. wypełnia się tylko, jeśli w poz. 7 zaznaczono kwadrat nr 2 „korekta "
               "informacji”,",
               "2) w kol. c. należy wpisać poprawny identyfikator podatkowy NIP nabywcy towarów "
               "lub usług,",
               "3) w kol. d. należy wpisać łączną wartość dostaw towarów lub świadczonych usług, "
               "dla których podatnikiem jest nabywca zgodnie z art. 17 ust. 1 pkt 7 lub 8 ustawy,",
               "dokonanych w miesiącu, za który jest składana informacja, dla poszczególnych "
               "nabywców."});
}

}  // namespace infopdf

bool PrintVatUePdf(const VatUeForm& f) {
  if (!f.CheckVatNumbers(nullptr, nullptr)) return false;
  FormPages::Frame frame;
  frame.formName = "VAT-UE";
  frame.edition = f.fifth ? "(5)" : "(4)";
  frame.topLines = {f.fifth ? infopdf::kElectronicOnly : infopdf::kLightFields};
  if (!f.fifth) {
    frame.topLines.push_back(infopdf::kElectronicOnly);
    frame.topY = 813;
  }
  return DrawFormPdf("VATUE", f.h.firmId, "VAT-UE za " + FormatMonthYear(f.h.year, f.h.lastMonth),
                     "VAT-UE", frame, [&f](FormPages& p) { infopdf::VatUeLayout(p, f); });
}

bool PrintVatUekPdf(const VatUekForm& f) {
  if (!f.CheckVatNumbers(nullptr, nullptr)) return false;
  FormPages::Frame frame;
  frame.formName = "VAT-UEK";
  frame.edition = f.fifth ? "(5)" : "(4)";
  frame.footerOddX = 460;
  frame.topY = 806;
  frame.contentTop = 804;
  frame.topLines = {f.fifth ? infopdf::kElectronicOnly : infopdf::kLightFields};
  if (!f.fifth) {
    frame.topLines.push_back(infopdf::kElectronicOnly);
    frame.topY = 813;
  }
  return DrawFormPdf("VATUEK", f.h.firmId,
                     "VAT-UEK za " + FormatMonthYear(f.h.year, f.h.lastMonth), "VAT-UEK", frame,
                     [&f](FormPages& p) { infopdf::VatUekLayout(p, f); });
}

bool PrintVat27Pdf(const Vat27Form& f) {
  if (!f.CheckBuyers()) return false;
  FormPages::Frame frame;
  frame.formName = "VAT-27";
  frame.edition = "(2)";
  frame.footerOddX = 460;
  frame.footerWidth = 108;
  frame.topLines = {infopdf::kLightFields, infopdf::kElectronicOnly};
  frame.topY = 813;
  return DrawFormPdf("VAT27", f.h.firmId, "VAT-27 za " + FormatMonthYear(f.h.year, f.h.lastMonth),
                     "VAT-27", frame, [&f](FormPages& p) { infopdf::Vat27Layout(p, f); });
}
