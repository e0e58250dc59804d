/*
 * Holds the arithmetic, checks and texts of the JPK_V7 sheet as functions of the values passed in.
 * The result positions form a chain: ComputeV7P37P38 stops after its two sums, so ComputeV7P48 or
 * ComputeV7P51 has to follow it, and from there the calls run on to P_62. Limits that the chain
 * would cut off at zero are reported by CheckV7Declaration. Periods are compared as month numbers,
 * year * 12 + month - 1, with a quarter represented by its last month. FillV7Form prints the
 * finished positions under their own numbers.
 */
#include "jpk/sheet/v7rules.h"

#include <algorithm>
#include <cstdio>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/lines.h"
#include "base/validators/email.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldom.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/xml/storedvalues.h"
#include "jpk/v7/v7data.h"

namespace {

CAmount Zero() { return CAmount::FromRaw(0); }
// A null (past the range) stays null: the file's check tells it.
CAmount NotBelowZero(CAmount a) { return a.IsNegative() ? Zero() : a; }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "żółw" is 4 although it
// takes 7 bytes.
std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The byte offset of the character at that count.
std::size_t Utf8Offset(std::string_view text, std::size_t chars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first byte of a character is counted, so the offset cannot fall inside a letter: in
    // "żal" the character at count 1 starts at byte 2. A text with no character at that count
    // gives its full size.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (n == chars) return i;
      ++n;
    }
  }
  return text.size();
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last part is joined with " i " and the earlier ones with commas: "a, b i c".
    if (i) out += i + 1 == parts.size() ? " i " : ", ";
    out += parts[i];
  }
  return out;
}

// The first letter in capitals (the texts start with a Polish letter or ASCII).
std::string Capitalised(std::string text) {
  // Works on one ASCII byte, 32 being the distance between the cases; a first letter of several
  // bytes is left as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

bool FourDigits(std::string_view code) {
  if (code.size() != 4) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string Amount(CAmount a, bool showZero) { return FormatAmountVariant(a, 0, 0, showZero); }

}  // namespace

void ComputeV7P37P38(V7Positions& p) {
  CAmount p37 = Zero();
  // P_12 and P_14 are missing on purpose: on the form they are parts of P_11 and P_13 and would be
  // counted twice.
  for (int n : {10, 11, 13, 15, 17, 19, 21, 22, 23, 25, 27, 29, 31}) p37 = p37 + p[static_cast<std::size_t>(n)];
  CAmount p38 = Zero();
  for (int n : {16, 18, 20, 24, 26, 28, 30, 32, 33, 34}) p38 = p38 + p[static_cast<std::size_t>(n)];
  // P_35 and P_36 lower the tax due. The result is not held at zero, so a negative P_38 passes on
  // and enlarges the excess: P_38 of -100 with P_48 of 500 makes P_53 600.
  p38 = p38 - p[35] - p[36];
  p[37] = p37;
  p[38] = p38;
}

void ComputeV7P48(V7Positions& p) {
  CAmount p48 = Zero();
  // P_40 and P_42 are left out because they are the net values of the purchases whose tax stands
  // in P_41 and P_43.
  for (int n : {39, 41, 43, 44, 45, 46, 47}) p48 = p48 + p[static_cast<std::size_t>(n)];
  p[48] = p48;
  ComputeV7P51(p);
}

void ComputeV7P51(V7Positions& p) {
  // With P_38 1000, P_48 700, P_49 100 and P_50 0 there are 200 to pay. When the deductions exceed
  // the tax due, this is zero and the excess appears in P_53.
  p[51] = NotBelowZero(p[38] - p[48] - p[49] - p[50]);
  ComputeV7P53(p);
}

void ComputeV7P53(V7Positions& p) {
  // The two terms are held at zero separately, so a negative P_52 cannot eat into the excess. P_48
  // 900, P_38 700 and P_52 50 give 250.
  p[53] = NotBelowZero(p[48] - p[38]) + NotBelowZero(p[52]);
  ComputeV7P62(p);
}

// What is left to carry forward after the refund: 250 less a refund of 100 is 150.
void ComputeV7P62(V7Positions& p) { p[62] = NotBelowZero(p[53] - p[54]); }

int DefaultV7RefundTerm(const V7Positions& p, int variant) {
  // The basic term (art. 87 ust. 2 of the VAT act) while tax is due, else
  // 180 days (art. 87 ust. 5a): "w 60 dni" until variant (3), then "w 40
  // dni", the basic term since the KSeF obligation (variant (3) has no P_57).
  const bool basic = Zero() < p[38];
  // Indexes into the variant's list of refund terms, where the 180 days must follow directly after
  // the basic term. A change to the order of a list has to be matched here, as FillV7Form looks
  // the chosen term up by the same index.
  const int sixty = variant == 0 ? 2 : variant == 1 ? 4 : 3;
  return sixty + (basic ? 0 : 1);
}

V7PreviousPeriod PreviousV7Period(int year, int month, bool quarterly) {
  // Any month of a quarter leads to its last one: May gives ((5 + 2) / 3) * 3 = 6.
  const int last = quarterly ? ((month + 2) / 3) * 3 : month;
  V7PreviousPeriod prev;
  // Counting in months crosses the year without a special case: January 2024 is 24288, one less is
  // 24287, which divides back into 2023 and month 12.
  prev.monthNumber = year * 12 + last - 1 - (quarterly ? 3 : 1);
  prev.year = prev.monthNumber / 12;
  prev.month = prev.monthNumber % 12 + 1;
  prev.end = PackedLastDayOfMonth(prev.year, prev.month);
  return prev;
}

std::string Vat7CarryElement(std::string_view formCode, std::string_view variant) {
  static const struct {
    int vat7, vat7k;
    const char* element;
  } kTable[] = {{20, 14, "P_62"}, {19, 13, "P_62"}, {18, 12, "P_62"}, {17, 11, "P_61"},
                {16, 10, "P_59"}, {15, 9, "P_58"},  {14, 8, "P_55"},  {13, 7, "P_65"},
                {12, 6, "P_65"},  {11, 5, "P_65"},  {10, 4, "P_62"},  {9, 3, "P_59"}};
  // Variants are compared as text, so only the plain decimal form matches; "07" would be unknown.
  const std::string v(variant);
  for (const auto& row : kTable) {
    if ((formCode == "VAT-7" && v == std::to_string(row.vat7)) ||
        (formCode == "VAT-7K" && v == std::to_string(row.vat7k)))
      return row.element;
  }
  return {};
}

bool CarryOfVat7Document(std::string_view xml, CAmount& carry) {
  carry = Zero();
  const XmlElemRef root = ParseXml(xml, "Deklaracja", true);
  if (!root) return false;
  const std::string element = Vat7CarryElement(root.GetDescendantText("KodFormularza"),
                                               root.GetDescendantText("WariantFormularza"));
  if (element.empty()) return false;
  const XmlElemRef value = root.FindDescendant(element);
  // A document without the element is a valid answer of zero, unlike the unknown form above, which
  // gives false.
  if (!value) return true;
  // A carry that cannot be read counts as none, told.
  StoredValues values("poprzednia deklaracja " + root.GetDescendantText("KodFormularza"));
  const CAmount read = values.Amount(element, value.GetText());
  if (!values.AllRead()) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Assigned after the check, so that carry stays zero when the amount could not be read.
  carry = read;
  return true;
}

std::vector<std::string> V7TaxpayerProblems(const V7TaxpayerData& t) {
  // Each with the place where it is entered: the firm's sheet, or the owner's.
  constexpr const char* kFirmId = " (Firmy ▸ Edycja ▸ Identyfikacja ▸ ";
  constexpr const char* kFirmPlace = " (Firmy ▸ Edycja ▸ Miejsce działalności ▸ ";
  constexpr const char* kOwner = " (Właściciele ▸ Edycja ▸ Dane osobowe ▸ ";
  std::vector<std::string> out;
  const auto add = [&](const std::string& what, const char* where, const char* field) {
    out.push_back(what + where + field + ")");
  };
  if (!FourDigits(t.officeCode))
    out.push_back(LoadStringId(65369) + " (Firmy ▸ Edycja ▸ Urząd skarbowy)");
  // A natural person is described by the owner's data, anyone else by the firm's; the e-mail,
  // phone and tax office come from the firm in both cases. An empty NIP is tested before its
  // validity, so it yields one message and not two.
  if (t.natural) {
    if (t.nip.empty())
      add("W danych właściciela firmy brak NIP", kOwner, "NIP");
    else if (!IsValidNip(t.nip, true))
      add("NIP właściciela firmy jest niepoprawny", kOwner, "NIP");
    if (t.firstName.empty()) add("W danych właściciela firmy brak imienia", kOwner, "Imię");
    if (t.surname.empty()) add("W danych właściciela firmy brak nazwiska", kOwner, "Nazwisko");
  } else {
    if (t.nip.empty())
      add("W danych firmy brak NIP", kFirmId, "NIP");
    else if (!IsValidNip(t.nip, true))
      add("NIP firmy jest niepoprawny", kFirmId, "NIP");
    if (t.fullName.empty()) add("W danych firmy brak nazwy pełnej", kFirmId, "Nazwa pełna");
  }
  if (t.email.empty())
    add("W danych firmy brak adresu e-mail", kFirmPlace, "E-mail");
  else if (!ValidateEmailAddress(t.email).empty())
    add("Adres e-mail firmy jest niepoprawny", kFirmPlace, "E-mail");
  // The limit is in characters, not bytes. A missing phone is no problem, as its length is 0.
  if (Utf8Length(t.phone) > 16)
    add("Numer telefonu firmy jest za długi (może mieć max. 16 znaków)", kFirmPlace, "Tel");
  return out;
}

V7Check CheckV7Taxpayer(const V7TaxpayerData& t) {
  const std::vector<std::string> problems = V7TaxpayerProblems(t);
  if (problems.empty()) return {};
  return {JoinStringList(problems, 0), 4323};
}

V7Check CheckV7Declaration(const V7Positions& p, int refundTerm, std::string_view p61) {
  // The first failed check is returned with its own control, so the order decides which message
  // the user sees.
  if (Zero() < p[46]) return {"Kwota wg art.89b ust.1 nie może być dodatnia", 4292};
  // P_49 may use up no more than the tax left after P_48, and P_50 below no more than what P_49
  // leaves. With P_38 1000 and P_48 700, P_49 can reach 300; at 200 it leaves P_50 at most 100.
  if (Max(Zero(), p[38] - p[48]) < p[49]) return {LoadStringId(65128), 4294};
  if (Max(Zero(), p[38] - p[48] - p[49]) < p[50]) return {LoadStringId(65131), 4295};
  if (Zero() < p[54] && refundTerm < 0) return {"Trzeba wybrać termin zwrotu", 4344};
  // The refund must fit in the excess and, next, the part set against future liabilities must fit
  // in the refund: P_60 <= P_54 <= P_53. ComputeV7P62 would otherwise hide too large a refund
  // behind a zero.
  if (p[53] < p[54]) return {LoadStringId(65129), 4299};
  if (p[54] < p[60])
    return {"Kwota na poczet przyszłych zobowiązań podatkowych nie może być większa niż kwota "
            "do zwrotu",
            4365};
  std::string kind(p61);
  // Tabs and line breaks become blanks first, so that a text made of nothing else counts as empty.
  for (char& c : kind)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  if (Zero() < p[60] && NormalizeSpaces(kind).empty())
    return {"Trzeba podać rodzaj przyszłego zobowiązania podatkowego, bo kwota do zaliczenia na "
            "ten poczet jest niezerowa",
            4366};
  return {};
}

std::string V7EditionWarning(std::string_view formName, int year, int month, bool quarterly) {
  const int last = quarterly ? ((month + 2) / 3) * 3 : month;
  // A quarter is judged by its last month, because its declaration covers the period up to there;
  // the last known month itself still passes without a warning.
  if (year * 12 + last - 1 <= kLastKnownV7Month) return {};
  const std::string known = FormatMonthYear(kLastKnownV7Month / 12, kLastKnownV7Month % 12 + 1);
  const std::string period = quarterly
                                 ? std::to_string((month + 2) / 3) + " kw. " + std::to_string(year)
                                 : FormatMonthYear(year, month);
  return "Ta wersja programu zna wzory JPK_V7 obowiązujące do okresu " + known + ". Plik " +
         std::string(formName) + " za " + period +
         " może zostać odrzucony, jeśli za ten okres obowiązuje już nowszy wzór - sprawdź, czy "
         "jest nowsza wersja programu.\nCzy mimo to kontynuować?";
}

std::string V7PersonWarning(bool natural, bool bookWithoutOwner) {
  // Two conditions must meet for the warning: the taxpayer is not a natural person, and the tax
  // book is kept without an owner.
  if (natural || !bookWithoutOwner) return {};
  return "Firma prowadzi księgę przychodów i rozchodów, ale nie ma właściciela, więc w JPK_V7 "
         "podatnik zostanie wykazany jako osoba niefizyczna, pełną nazwą firmy.\nJeśli "
         "podatnikiem jest osoba fizyczna, przypisz firmie właściciela i zaktualizuj dane "
         "podatnika.\nCzy mimo to kontynuować?";
}

std::string V7StaleText(bool taxpayer, bool nipDiffers, bool declaration, bool sales,
                        bool purchases) {
  std::vector<std::string> parts;
  // A differing NIP counts as stale taxpayer data even when the taxpayer flag is off, and adds its
  // own paragraph below.
  if (taxpayer || nipDiffers) parts.push_back("dane podatnika");
  if (declaration) parts.push_back("deklaracja");
  if (sales) parts.push_back("ewidencja sprzedaży");
  if (purchases) parts.push_back("ewidencja zakupów");
  if (parts.empty()) return {};
  std::string text = Join(parts);
  // "dane podatnika" is plural in itself and needs the plural even when alone; a single other part
  // is feminine singular, as in "Deklaracja jest nieaktualna".
  text += parts.front() == "dane podatnika" || parts.size() > 1 ? " są nieaktualne"
                                                                : " jest nieaktualna";
  text = Capitalised(text) + ".\nNieaktualne wartości są w oknie zaznaczone na czerwono.";
  if (nipDiffers)
    text +=
        "\nUwaga: nie można zaktualizować NIP, bo taka korekta jest niedopuszczalna wg KIS. "
        "JPK_V7 złożone z błędnym NIP należy oznaczyć jako złożone omyłkowo, potem utworzyć na "
        "nowo i złożyć JPK_V7 z poprawnym NIP.";
  return text;
}

std::string V7NotUpdatedText(bool sales, bool purchases) {
  std::vector<std::string> parts;
  if (sales) parts.push_back("ewidencja sprzedaży");
  if (purchases) parts.push_back("ewidencja zakupów");
  if (parts.empty()) return {};
  // Both possible parts are singular nouns, so here their number alone decides the grammar.
  return Capitalised(Join(parts) + (parts.size() == 1 ? " jest nieaktualna" : " są nieaktualne")) +
         ". Przed wysłaniem lub zarejestrowaniem korekty trzeba wykonać aktualizację.";
}

std::string V7SheetTitle(bool isNew, std::string_view formName, std::string_view monthText) {
  return std::string(isNew ? "Nowo tworzony " : "") + std::string(formName) + " za " +
         std::string(monthText);
}

std::string V7FormFile(int variant, bool quarterly) {
  const char* const kFiles[2][kV7VariantCount] = {{"VAT7_21", "VAT7_22", "VAT7_23"},
                                                  {"VAT7K15", "VAT7K16", "VAT7K17"}};
  // The clamp keeps the index inside the table: a variant below 0 takes the first form and one
  // past the end the newest.
  return kFiles[quarterly ? 1 : 0][std::clamp(variant, 0, kV7VariantCount - 1)];
}

std::string V7FormTitle(const V7FormData& d, std::string_view monthText) {
  char text[96];
  const V7Variant& v = V7VariantOf(d.variant);
  if (d.quarterly)
    std::snprintf(text, sizeof text, "VAT-7K(%s) za %d kw. %d", v.declVariant[1], (d.month + 2) / 3,
                  d.year);
  else
    std::snprintf(text, sizeof text, "VAT-7(%s) za %.*s", v.declVariant[0],
                  static_cast<int>(monthText.size()), monthText.data());
  return text;
}

std::vector<std::string> V7JustificationLines(std::string_view text) {
  constexpr std::size_t kWidth = 255;
  std::vector<std::string> lines;
  // Blank lines are kept and count towards the 80. An empty text still gives one empty line, so
  // FillV7Form asks for a non-empty text first.
  std::size_t start = 0;
  while (start <= text.size() && lines.size() < 80) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Takes off the carriage return of a CR LF line end, which would otherwise be printed and
    // counted in the width.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A long line goes on in the next ones, broken at its last blank.
    while (Utf8Length(line) > kWidth && lines.size() < 80) {
      const std::size_t cut = Utf8Offset(line, kWidth);
      // The search includes the character just past the width, so a blank there allows a full line
      // of 255 characters.
      std::size_t blank = line.substr(0, cut + 1).find_last_of(' ');
      // A blank at position 0 is not used: taking nothing would leave the line unchanged and the
      // loop without end. The cut falls between characters, as Utf8Offset gives it.
      const std::size_t take = blank == std::string_view::npos || blank == 0 ? cut : blank;
      lines.emplace_back(line.substr(0, take));
      // The blanks at the break are dropped, so a continuation starts with its text.
      line.remove_prefix(take);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    // The rest of a wrapped line is lost when the wrapping has already reached 80 lines.
    if (lines.size() < 80) lines.emplace_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

void FillV7Form(CMakeSth& out, const V7FormData& d) {
  // An amount that formats to an empty text sets no field; showZero decides whether a zero is
  // printed.
  auto field = [&](int n, CAmount a, bool showZero) {
    const std::string text = Amount(a, showZero);
    if (!text.empty()) out.SetField(std::to_string(n), text);
  };
  const V7Positions& p = d.p;
  out.SetField("1", d.nip);
  char period[16];
  // A quarter is printed as one digit and a month as two: May is "2" on the quarterly form and
  // "05" on the monthly one.
  if (d.quarterly)
    std::snprintf(period, sizeof period, "%d", (d.month + 2) / 3);
  else
    std::snprintf(period, sizeof period, "%02d", d.month);
  out.SetField("4", period);
  std::snprintf(period, sizeof period, "%4d", d.year);
  out.SetField("5", period);
  out.SetField("6", d.officeName);
  out.SetCheckField("7", d.correction ? "001" : "010");
  out.SetCheckField("8", d.natural ? "001" : "010");
  out.SetField("9", d.taxpayerText);
  out.SetField("tel", d.phone);
  out.SetField("email", d.email);
  // Entries that are zero stay blank, while the results P_37, P_38, P_48, P_51, P_53 and P_62, and
  // also P_49 and P_50, are printed even as zero.
  for (int n = 10; n <= 36; ++n) field(n, p[static_cast<std::size_t>(n)], false);
  field(37, p[37], true);
  field(38, p[38], true);
  field(39, p[39], false);
  for (int n = 40; n <= 47; ++n) field(n, p[static_cast<std::size_t>(n)], false);
  for (int n = 48; n <= 51; ++n) field(n, p[static_cast<std::size_t>(n)], true);
  field(52, p[52], false);
  field(53, p[53], true);
  field(54, p[54], false);
  if (Zero() < p[54] && d.refundTerm >= 0) {
    // The position of the term is its element's number (P_540 is 540).
    const auto& terms = V7VariantOf(d.variant).refundTerms;
    // The index may have been chosen from another variant's longer list, so it is checked against
    // this one. Adding 2 steps over "P_" in the element's name.
    if (d.refundTerm < static_cast<int>(terms.size()))
      out.SetCheckField(terms[static_cast<std::size_t>(d.refundTerm)].element + 2, "01");
  }
  // The mark, the amount and the kind of liability are printed together or not at all, and only
  // with a refund to take them from.
  if (Zero() < p[54] && Zero() < p[60]) {
    out.SetCheckField("59", "01");
    field(60, p[60], false);
    out.SetField("61", NormalizeSpaces(d.p61));
  }
  field(62, p[62], true);
  const std::pair<int, bool> marks[] = {{63, d.p63}, {64, d.p64}, {65, d.p65}, {66, d.p66}, {67, d.p67}};
  for (const auto& [n, on] : marks) out.SetCheckField(std::to_string(n), on ? "01" : "00");
  // The mark 660 is written from variant (2) on.
  if (d.variant >= 1) out.SetCheckField("660", d.p660 ? "01" : "00");
  field(68, p[68], false);
  field(69, p[69], false);
  // A justification kept from elsewhere is not printed on an original filing.
  if (d.correction && !d.ordzu.empty()) {
    const std::vector<std::string> lines = V7JustificationLines(d.ordzu);
    char name[16];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Numbered from ORDZU01; the limit of 80 lines keeps the number at two digits.
      std::snprintf(name, sizeof name, "ORDZU%02d", static_cast<int>(i + 1));
      out.SetField(name, lines[i]);
    }
  }
}
