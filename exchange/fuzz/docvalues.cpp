#include "exchange/fuzz/docvalues.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <optional>

#include "docgen/forms/formfile.h"
#include "documents/record/doccodes.h"
#include "exchange/fuzz/mutator.h"

namespace kdx::fuzz {

namespace {

// A broken rule: the value and the rule to the error stream (a finding of
// scripts/fuzz names them), then the abort the driver stops on.
[[noreturn]] void Broken(const char* rule, const std::string& value, const std::string& detail = {}) {
  std::fprintf(stderr, "value probe: %s: \"%s\" %s\n", rule, value.c_str(), detail.c_str());
  std::abort();
}

std::string_view Trimmed(std::string_view t) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// What a value's text says, worked out here on its own: a value (the raw
// amount or the packed date), no value, an empty text, or a text whose
// reading this check leaves to the reader (a time of day after a date).
struct Meaning {
  enum Kind { kValue, kNone, kEmpty, kOpen } kind = kNone;
  std::int64_t value = 0;
};

// Digits with at most one separator and at most four decimals other than
// zero, an optional sign; within a 64-bit count of ten-thousandths.
Meaning AmountMeaning(std::string_view text, bool commaToo) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return {Meaning::kEmpty};
  std::size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '-' || t[0] == '+') ++i;
  unsigned __int128 raw = 0;
  int digits = 0, decimals = -1;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if ((c == '.' || (commaToo && c == ',')) && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!IsDigit(c)) return {};
    ++digits;
    if (decimals >= 0 && ++decimals > 4) {
      if (c != '0') return {};
      continue;
    }
    if (raw < (static_cast<unsigned __int128>(1) << 100)) raw = raw * 10 + static_cast<unsigned>(c - '0');
  }
  if (digits == 0) return {};
  for (int d = decimals < 0 ? 0 : std::min(decimals, 4); d < 4; ++d) raw *= 10;
  if (raw > static_cast<unsigned __int128>(INT64_MAX)) return {};
  const auto value = static_cast<std::int64_t>(raw);
  return {Meaning::kValue, negative ? -value : value};
}

int DaysOf(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The date as the pattern writes it ('Y', 'M', 'D' digits, any other
// character itself), a day that exists in the years 1 to 9999.
Meaning DateMeaning(std::string_view text, std::string_view pattern, bool timeAfter) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return {Meaning::kEmpty};
  if (t.size() < pattern.size()) return {};
  int y = 0, m = 0, d = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == 'Y' || p == 'M' || p == 'D') {
      if (!IsDigit(t[i])) return {};
      int& part = p == 'Y' ? y : p == 'M' ? m : d;
      part = part * 10 + (t[i] - '0');
    } else if (t[i] != p) {
      return {};
    }
  }
  const bool real = y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= DaysOf(y, m);
  if (t.size() > pattern.size()) return {timeAfter && real ? Meaning::kOpen : Meaning::kNone};
  if (!real) return {};
  return {Meaning::kValue, static_cast<std::int64_t>(MakePackedDate(y, m, d))};
}

// Decimal digits after blanks and an optional sign, capped past 1000 (the
// values looked for are small); nothing for any other text.
std::optional<long> SignedDecimal(std::string_view t) {
  std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  long value = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return std::nullopt;
    if (value < 1000) value = value * 10 + (t[i] - '0');
  }
  return t[0] == '-' ? -value : value;
}

// A day of May 2024: decimal digits, an optional sign.
Meaning DayMeaning(std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return {Meaning::kEmpty};
  const std::optional<long> day = SignedDecimal(t);
  if (!day || *day < 1 || *day > 31) return {};
  return {Meaning::kValue, static_cast<std::int64_t>(MakePackedDate(2024, 5, static_cast<int>(*day)))};
}

enum class Kind { kAmount, kDate, kDay, kCode, kMark, kMarks };

// A code of a format: one of its texts, after the XML's blanks when blanks
// is set, each with what the document then holds.
struct Code {
  const char* text;
  std::int64_t held;
};

std::string AsciiLower(std::string_view t) {
  std::string out(t);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The texts a code's slot takes, one of them the sample; with caseless the
// letters' case is the writer's.
Meaning CodeMeaning(std::string_view text, const std::vector<Code>& codes, bool blanks, bool caseless) {
  const std::string_view t = blanks ? Trimmed(text) : text;
  if (Trimmed(text).empty()) return {Meaning::kEmpty};
  for (const Code& c : codes)
    if (t == c.text || (caseless && AsciiLower(t) == AsciiLower(c.text))) return {Meaning::kValue, c.held};
  return {};
}

// A list of marks, one word each between blanks, each one of the codes
// (any case): the sum of what they hold; a word of none is no value.
Meaning MarksMeaning(std::string_view text, const std::vector<Code>& codes) {
  std::int64_t held = 0;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  bool any = false;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i == start) break;
    const Meaning word = CodeMeaning(text.substr(start, i - start), codes, false, true);
    if (word.kind != Meaning::kValue) return {};
    held |= word.value;
    any = true;
  }
  if (!any) return {Meaning::kEmpty};
  return {Meaning::kValue, held};
}

// The JPK's mark: an XML byte of the value 1 (blanks around, a sign and
// leading zeros are the XML's); held as 1.
Meaning MarkMeaning(std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return {Meaning::kEmpty};
  if (SignedDecimal(t) != 1) return {};
  return {Meaning::kValue, 1};
}

// One value of a format's sample file: the text the sample writes, what
// reads it, the file around it and where the document keeps it.
struct Slot {
  const char* sample;
  Kind kind;
  std::function<std::string(const std::string& value)> file;
  std::function<std::int64_t(const DocRecord&)> held;
  bool commaToo = false;        // amounts: "," as well as "."
  bool emptyIsZero = false;     // an empty field holds zero (amounts, codes, marks)
  int decimals = -1;            // amounts: the reader rounds to so many
  const char* pattern = "YYYY-MM-DD";  // dates
  bool timeAfter = false;       // dates: a time may follow (its reading is the reader's)
  std::size_t width = 0;        // a fixed column's width, 0 for none
  bool emptySkipped = false;    // the format passes over a line whose value is empty
  std::vector<Code> codes = {};  // codes: the texts taken (an empty text holds 0 when emptyIsZero)
  bool blanks = true;           // codes: blanks around are the XML's
  bool caseless = false;        // codes: the letters' case is the writer's (words mutated so)
};

struct Probe {
  std::string_view forbidden;
  char shift = '\0';
  std::vector<Slot> slots;
};

std::string XmlText(const std::string& v) {
  std::string out;
  for (const char c : v) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::int64_t Raw(CAmount a) { return a.GetRaw(); }

const Probe& ProbeOf(DocFormat format) {
  static const std::map<DocFormat, Probe> probes = [] {
    std::map<DocFormat, Probe> p;
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const auto net = [](const DocRecord& d) { return Raw(d.netBasic); };
    const auto book = [](const DocRecord& d) { return Raw(d.bookAmount); };
    const auto date = [](const DocRecord& d) { return static_cast<std::int64_t>(d.DocDate); };
    {
      const std::string d = "D\t10\t123,00\tFV/1\t\tFirma\tProsta 5\t\t\t\tzakup\r\n";
      Probe& m = p[DocFormat::kMkx];
      m.forbidden = "\r\n";
      m.shift = '\t';
      m.slots = {
          {"123,00", Kind::kAmount,
           [](const std::string& v) { return "D\t10\t" + v + "\tFV/1\t\tFirma\tProsta 5\t\t\t\tzakup\r\n"; }, book,
           true},
          {"100,00", Kind::kAmount, [d](const std::string& v) { return d + "V\t22\t" + v + "\t23,00\t0\r\n"; }, net,
           true},
          {"10", Kind::kDay,
           [](const std::string& v) { return "D\t" + v + "\t123,00\tFV/1\t\tFirma\tProsta 5\t\t\t\tzakup\r\n"; },
           date},
      };
    }
    {
      const auto dok = [](const std::string& date, const std::string& amount) {
        std::string s = "\"DOK\";\"FVS\";;\"FV/1\";;" + date + ";;;" + amount + ";K1;;\"5260250274\"";
        for (int i = 12; i < 18; ++i) s += ";";
        return s + ";\"FVS\"\r\n";
      };
      const auto vat = [](const std::string& net) {
        std::string s = "\"VAT\";\"ZW\";;;;" + net + ";23.00;;;;;";
        for (int i = 12; i < 39; ++i) s += ";";
        return s + ";23.00;\r\n";
      };
      Probe& a = p[DocFormat::kAm];
      a.forbidden = ";\r\n";
      a.slots = {
          {"150.00", Kind::kAmount, [dok](const std::string& v) { return dok("2024-05-10", v); }, book, false, true},
          {"2024-05-10", Kind::kDate, [dok](const std::string& v) { return dok(v, "150.00"); }, date},
          {"100.00", Kind::kAmount, [dok, vat](const std::string& v) { return dok("2024-05-10", "150.00") + vat(v); },
           net, false, true},
      };
    }
    {
      Probe& a = p[DocFormat::kAms];
      // A line end, a comment and the braces of a section end or make a line.
      a.forbidden = "\r\n/{}";
      a.slots = {
          {"10.00", Kind::kAmount,
           [](const std::string& v) { return "Dokument{\r\n data = 2024-05-10\r\n kwota = " + v + "\r\n}\r\n"; }, book,
           false, true},
          {"2024-05-10", Kind::kDate,
           [](const std::string& v) { return "Dokument{\r\n data = " + v + "\r\n kwota = 1\r\n}\r\n"; }, date,
           false, false, -1, "YYYY-MM-DD", false, 0, true},
      };
    }
    {
      std::string info = "[INFO]\r\n\"1.11\",0,1250";
      for (int i = 3; i < 24; ++i) info += i == 10 ? "," : ",0";
      const auto file = [info](const std::string& date, const std::string& net) {
        std::string header = "[NAGLOWEK]\r\n";
        for (int i = 0; i < 61; ++i)
          header += std::string(i ? "," : "") + (i == 0    ? "\"FS\""
                                                 : i == 1  ? "1"
                                                 : i == 6  ? "\"FS 1\""
                                                 : i == 21 ? date
                                                 : i == 29 ? "123.00"
                                                 : i == 46 ? "\"PLN\""
                                                           : "");
        return info + "\r\n" + header + "\r\n[ZAWARTOSC]\r\n\"23\",23.00," + net + ",23.00,123.00\r\n";
      };
      Probe& e = p[DocFormat::kEpp];
      // A comma and a quotation mark are the format's own; a comma inside a
      // value cannot be told from a field's end.
      e.forbidden = ",\"\r\n";
      e.slots = {
          {"100.00", Kind::kAmount, [file](const std::string& v) { return file("20240510", v); }, net, false, true,
           2},
          {"20240510", Kind::kDate, [file](const std::string& v) { return file(v, "100.00"); }, date, false, false,
           -1, "YYYYMMDD", true},
      };
    }
    {
      const auto line = [](std::size_t column, std::size_t width, const std::string& v) {
        std::string s(699, ' ');
        s.replace(25, 8, "20240510");
        s.replace(33, 4, "FV/1");
        s.replace(558, 6, "100.00");
        s.replace(570, 5, "23.00");
        s.replace(672, 2, "FV");
        std::string field = v.substr(0, width);
        field.resize(width, ' ');
        s.replace(column, width, field);
        return "\r\n" + s + "\r\n\xFF\r\n";
      };
      Probe& k = p[DocFormat::kKpm];
      k.forbidden = "\r\n";
      k.slots = {
          {"100.00", Kind::kAmount, [line](const std::string& v) { return line(558, 12, v); }, net, false, true, -1,
           "", false, 12},
          {"20240510", Kind::kDate, [line](const std::string& v) { return line(25, 8, v); }, date, false, false, -1,
           "YYYYMMDD", false, 8},
      };
    }
    {
      const auto file = [xml](const std::string& date, const std::string& net) {
        return xml + "<ROOT><REJESTRY_SPRZEDAZY_VAT><REJESTR_SPRZEDAZY_VAT><DATA_WYSTAWIENIA>" + XmlText(date) +
               "</DATA_WYSTAWIENIA><NUMER>FV/1</NUMER><POZYCJE><POZYCJA><STAWKA_VAT>23.00</STAWKA_VAT><NETTO_SYS2>" +
               XmlText(net) + "</NETTO_SYS2><VAT_SYS2>23.00</VAT_SYS2></POZYCJA></POZYCJE></REJESTR_SPRZEDAZY_VAT>"
                              "</REJESTRY_SPRZEDAZY_VAT></ROOT>";
      };
      Probe& o = p[DocFormat::kOptima];
      o.slots = {
          {"100.00", Kind::kAmount, [file](const std::string& v) { return file("2024-05-10", v); }, net, false, false,
           2},
          {"2024-05-10", Kind::kDate, [file](const std::string& v) { return file(v, "100.00"); }, date, false, false,
           -1, "YYYY-MM-DD", true},
      };
    }
    {
      const auto file = [xml](const std::string& date, const std::string& net) {
        return xml + "<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument><data>" + XmlText(date) +
               "</data><numer>FV/1</numer><rejVAT><suma stawka=\"podst\"><netto>" + XmlText(net) +
               "</netto><VAT>23.00</VAT></suma></rejVAT></dokument></paczka>";
      };
      // A purchase booked with a share of its cost and the health mark.
      const auto booked = [xml](const std::string& share, const std::string& mark) {
        return xml + "<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument dekret=\"zakup\"><data>2024-05-10"
                     "</data><numer>FV/1</numer><ksieguj><razem>100.00</razem><procent>" + XmlText(share) +
               "</procent><np_zdrow>" + XmlText(mark) + "</np_zdrow></ksieguj></dokument></paczka>";
      };
      // A purchase's book entry with its free column.
      const auto freeColumn = [xml](const std::string& v) {
        return xml + "<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument dekret=\"zakup\"><data>2024-05-10"
                     "</data><numer>FV/1</numer><ksieguj><razem>100.00</razem><kolumna_wolna>" + XmlText(v) +
               "</kolumna_wolna></ksieguj></dokument></paczka>";
      };
      // A purchase's VAT entry with a word of an attribute or an element.
      const auto entry = [xml](const std::string& attrs, const std::string& body, const std::string& dekret) {
        return xml + "<paczka wersja=\"18\" miesiac=\"2024-05\"><dokument dekret=\"" + dekret +
               "\"><data>2024-05-10</data><numer>FV/1</numer><rejVAT" + attrs + ">" + body +
               "<suma stawka=\"podst\"><netto>100.00</netto><VAT>23.00</VAT></suma></rejVAT></dokument></paczka>";
      };
      const auto attr = [](const std::string& name, const std::string& v) {
        std::string quoted;
        for (const char c : v) quoted += c == '"' ? '?' : c;
        return " " + name + "=\"" + XmlText(quoted) + "\"";
      };
      const std::vector<Code> marks = {{"MPP", 1},    {"MR_T", 2},      {"MR_UZ", 4},          {"TP", 16},
                                       {"EE", 32},    {"SW", 64},       {"TT_WNT", 128},       {"TT_D", 256},
                                       {"I_42", 512}, {"I_63", 1024},   {"B_SPV", 2048},       {"B_SPV_DOSTAWA", 4096},
                                       {"B_MPV_PROWIZJA", 8192},        {"WSTO_EE", 0x4000},   {"IED", 0x8000},
                                       {"?", 0}};
      Probe& k = p[DocFormat::kPackage];
      k.slots = {
          {"100.00", Kind::kAmount, [file](const std::string& v) { return file("2024-05-10", v); }, net},
          {"2024-05-10", Kind::kDate, [file](const std::string& v) { return file(v, "100.00"); }, date, false, false,
           -1, "YYYY-MM-DD", true},
          {"12.34", Kind::kAmount, freeColumn, [](const DocRecord& d) { return Raw(d.freeColumnAmount); }},
          {"75", Kind::kCode, [booked](const std::string& v) { return booked(v, "1"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.vehicleMode); }, false, false, -1, "", false,
           0, false, {{"75", 3}, {"20", 4}}},
          {"1", Kind::kCode, [booked](const std::string& v) { return booked("20", v); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.np_zdrow); }, false, false, -1, "", false, 0,
           false, {{"1", 1}}},
          // Words and flags: blanks around and letter case are the writer's.
          {"nie", Kind::kCode, [entry, attr](const std::string& v) { return entry(attr("odlicz", v), "", "zakup"); },
           [](const DocRecord& d) {
             return static_cast<std::int64_t>(d.deductVat ? 0
                                              : d.vatFlags & vatflag::kFuel     ? 2
                                              : d.vatFlags & vatflag::kVehicles ? 3
                                                                                : 1);
           },
           false, false, -1, "", false, 0, false, {{"nie", 1}, {"paliwa", 2}, {"pojazdy", 3}}, true, true},
          {"WN", Kind::kCode, [entry, attr](const std::string& v) { return entry(attr("nalezny", v), "", "zakup"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.vatDueKind); }, false, false, -1, "", false, 0,
           false, {{"WN", 1}, {"IU", 2}, {"DPN", 3}, {"IT", 4}}, true, true},
          {"brutto", Kind::kCode, [entry, attr](const std::string& v) { return entry(attr("do_ksiegi", v), "", "zakup"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.netToBook == 0); }, false, false, -1, "", false,
           0, false, {{"brutto", 1}}, true, true},
          {"50", Kind::kCode,
           [entry](const std::string& v) { return entry("", "<pojazd><odlicz>" + XmlText(v) + "</odlicz></pojazd>", "zakup"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.vehicleMode); }, false, false, -1, "", false, 0,
           false, {{"50", 2}}, true, true},
          {"MPP TP", Kind::kMarks,
           [entry](const std::string& v) { return entry("", "<ProcSprz>" + XmlText(v) + "</ProcSprz>", "sprz"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.proc); }, false, true, -1, "", false, 0, false,
           marks, true, true},
      };
    }
    {
      const auto file = [xml](const std::string& date, const std::string& net) {
        return xml + "<dokumenty><dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>" +
               XmlText(date) +
               "</data-wystawienia></naglowek><podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-23</symbol>"
               "<wartosc>" +
               XmlText(net) + "</wartosc></kwota></kwoty></podsumowanie-fk></dokument></dokumenty>";
      };
      // A purchase naming its contractor's card.
      const auto carded = [xml](const std::string& card) {
        return xml + "<dokumenty><kartoteki><kartoteka><lp>1</lp><nazwa1>A</nazwa1></kartoteka></kartoteki>"
                     "<dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>2024-05-10"
                     "</data-wystawienia><kontrahent>" + XmlText(card) + "</kontrahent></naglowek>"
                     "<podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-23</symbol><wartosc>100.00</wartosc></kwota>"
                     "</kwoty></podsumowanie-fk></dokument></dokumenty>";
      };
      Probe& m = p[DocFormat::kMarlo];
      m.slots = {
          {"100.00", Kind::kAmount, [file](const std::string& v) { return file("2024-05-10", v); }, net},
          {"2024-05-10", Kind::kDate, [file](const std::string& v) { return file(v, "100.00"); }, date},
          // No reference is no contractor; a reference to no card is told.
          {"1", Kind::kCode, carded,
           [](const DocRecord& d) { return static_cast<std::int64_t>(!d.GetContractorName().empty()); }, false, true,
           -1, "", false, 0, false, {{"1", 1}}},
      };
    }
    {
      // A sales row of March 2024 with a mark and a kind of document.
      const auto row = [xml](const std::string& mark, const std::string& kind) {
        return xml + "<JPK xmlns=\"http://crd.gov.pl/wzor/2021/12/27/11148/\"><Naglowek><KodFormularza "
                     "kodSystemowy=\"JPK_V7M (2)\" wersjaSchemy=\"1-0E\">JPK_VAT</KodFormularza><WariantFormularza>2"
                     "</WariantFormularza><Rok>2024</Rok><Miesiac>3</Miesiac></Naglowek><Podmiot1 rola=\"Podatnik\">"
                     "<OsobaNiefizyczna><NIP>5260250274</NIP><PelnaNazwa>Firma</PelnaNazwa></OsobaNiefizyczna>"
                     "</Podmiot1><Ewidencja><SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>7740001454"
                     "</NrKontrahenta><NazwaKontrahenta>N</NazwaKontrahenta><DowodSprzedazy>F/1</DowodSprzedazy>"
                     "<DataWystawienia>2024-03-05</DataWystawienia><TypDokumentu>" + XmlText(kind) +
               "</TypDokumentu><GTU_06>" + XmlText(mark) + "</GTU_06><K_19>100.00</K_19><K_20>23.00</K_20>"
                     "</SprzedazWiersz></Ewidencja></JPK>";
      };
      Probe& v = p[DocFormat::kJpkV7];
      v.slots = {
          {"1", Kind::kMark, [row](const std::string& m) { return row(m, "RO"); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.GTU == 1 << 5); }},
          // An xsd:string: its blanks are its own.
          {"RO", Kind::kCode, [row](const std::string& k) { return row("1", k); },
           [](const DocRecord& d) { return static_cast<std::int64_t>(d.jpkDocType); }, false, false, -1, "", false, 0,
           false, {{"FP", 1}, {"WEW", 2}, {"RO", 3}}, false},
      };
    }
    return p;
  }();
  return probes.at(format);
}

// The mutations' randomness, all of it from the input: the same input gives
// the same value.
std::mt19937_64 RandomOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint32_t> words(1 + size / 4);
  for (std::size_t i = 0; i < size; ++i) words[i / 4] |= static_cast<std::uint32_t>(data[i]) << (8 * (i % 4));
  std::seed_seq seed(words.begin(), words.end());
  return std::mt19937_64(seed);
}

Meaning MeaningOf(const Slot& slot, const std::string& value) {
  switch (slot.kind) {
    case Kind::kAmount:
      return AmountMeaning(value, slot.commaToo);
    case Kind::kDate:
      return DateMeaning(value, slot.pattern, slot.timeAfter);
    case Kind::kDay:
      return DayMeaning(value);
    case Kind::kCode:
      return CodeMeaning(value, slot.codes, slot.blanks, slot.caseless);
    case Kind::kMark:
      return MarkMeaning(value);
    case Kind::kMarks:
      return MarksMeaning(value, slot.codes);
  }
  return {};
}

}  // namespace

std::string MutateValue(std::string value, std::mt19937_64& random, std::string_view forbidden, char shift) {
  static const char* const kHostile[] = {"NaN",        "-",          "1e400",   "99999999999999999999",
                                         "2024-02-30", "0000-00-00", "12,345,67", "1 000,00",
                                         "1 000.00",   "dziesięć zł", "+",       ".",
                                         "",           "20240230",   "1E5",     "0x10"};
  static const char kInserted[] = "0123456789.,- +eE'x";
  static const char kLetters[] = "aeOlIxZ";
  const auto pick = [&random](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  const auto digitAt = [&]() -> std::size_t {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < value.size(); ++i)
      if (IsDigit(value[i])) at.push_back(i);
    return at.empty() ? std::string::npos : at[pick(at.size())];
  };
  const int times = 1 + static_cast<int>(pick(3));
  for (int n = 0; n < times; ++n) {
    switch (pick(10)) {
      case 0:  // a digit turned into a letter
        if (const std::size_t at = digitAt(); at != std::string::npos) value[at] = kLetters[pick(sizeof kLetters - 1)];
        break;
      case 1:  // a separator swapped
        for (std::size_t i = 0; i < value.size(); ++i)
          if (value[i] == '.' || value[i] == ',' || value[i] == '-') {
            static const char kSeparators[] = ".,-/ ";
            value[i] = kSeparators[pick(sizeof kSeparators - 1)];
            break;
          }
        break;
      case 2:  // a character inserted
        value.insert(pick(value.size() + 1), 1, kInserted[pick(sizeof kInserted - 1)]);
        break;
      case 3:  // the no-break space of grouping
        value.insert(pick(value.size() + 1), "\xC2\xA0");
        break;
      case 4:  // a character deleted
        if (!value.empty()) value.erase(pick(value.size()), 1);
        break;
      case 5:  // a run of digits
        if (const std::size_t at = digitAt(); at != std::string::npos)
          value.insert(at, std::string(1 + pick(24), static_cast<char>('0' + pick(10))));
        break;
      case 6:  // a value of the list that no field holds
        value = kHostile[pick(std::size(kHostile))];
        break;
      case 7:  // another digit: still a value, to be read exactly
        if (const std::size_t at = digitAt(); at != std::string::npos) value[at] = static_cast<char>('0' + pick(10));
        break;
      case 8:  // the fields shifted by one more separator
        value.insert(pick(value.size() + 1), 1, shift ? shift : ' ');
        break;
      default:  // a sign or blanks around
        value = (pick(2) ? "-" : " ") + value + (pick(2) ? " " : "");
        break;
    }
  }
  for (char& c : value)
    if (forbidden.find(c) != std::string_view::npos) c = '?';
  return value;
}

std::string MutateWord(std::string word, std::mt19937_64& random, const std::vector<std::string>& others) {
  const auto pick = [&random](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  const auto letterAt = [&]() -> std::size_t {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < word.size(); ++i)
      if ((word[i] >= 'a' && word[i] <= 'z') || (word[i] >= 'A' && word[i] <= 'Z')) at.push_back(i);
    return at.empty() ? std::string::npos : at[pick(at.size())];
  };
  static const char* const kBlanks[] = {" ", "  ", "\t", "\n", " \n "};
  static const char kInserted[] = "aeOlIxZ0 5,%+-_";
  const int times = 1 + static_cast<int>(pick(3));
  for (int n = 0; n < times; ++n) {
    switch (pick(10)) {
      case 0:  // one letter's case changed: still the word
        if (const std::size_t at = letterAt(); at != std::string::npos) word[at] = static_cast<char>(word[at] ^ 0x20);
        break;
      case 1:  // the whole word in capitals or small letters: still the word
        for (char& c : word)
          if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c = static_cast<char>(pick(2) ? (c & ~0x20) : (c | 0x20));
        break;
      case 2:  // blanks around: still the word
        word = std::string(pick(2) ? kBlanks[pick(std::size(kBlanks))] : "") + word +
               (pick(2) ? kBlanks[pick(std::size(kBlanks))] : "");
        break;
      case 3:  // a letter replaced
        if (const std::size_t at = letterAt(); at != std::string::npos) word[at] = static_cast<char>('a' + pick(26));
        break;
      case 4:  // a character inserted
        word.insert(pick(word.size() + 1), 1, kInserted[pick(sizeof kInserted - 1)]);
        break;
      case 5:  // a character deleted
        if (!word.empty()) word.erase(pick(word.size()), 1);
        break;
      case 6:  // another word of the format
        if (!others.empty()) word = others[pick(others.size())];
        break;
      case 7:  // a blank inside
        word.insert(pick(word.size() + 1), " ");
        break;
      case 8:  // a zero before
        word = "0" + word;
        break;
      default:  // two words joined by a comma
        if (!others.empty()) word += "," + others[pick(others.size())];
        break;
    }
  }
  return word;
}

int ProbeDocumentValue(DocFormat format, const std::uint8_t* data, std::size_t size, const DocReader& read,
                       std::string_view file) {
  const Probe& probe = ProbeOf(format);
  std::mt19937_64 random = RandomOf(data, size);
  const Slot& slot = probe.slots[size ? data[0] % probe.slots.size() : 0];
  std::string value;
  if ((slot.kind == Kind::kCode || slot.kind == Kind::kMarks) && (slot.caseless || random() % 2)) {
    std::vector<std::string> others;
    for (const Code& c : slot.codes) others.emplace_back(c.text);
    value = MutateWord(slot.sample, random, others);
    for (char& c : value)
      if (probe.forbidden.find(c) != std::string_view::npos) c = '?';
  } else {
    value = MutateValue(slot.sample, random, probe.forbidden, probe.shift);
  }
  if (slot.width) value.resize(std::min(value.size(), slot.width));
  std::vector<ImportedDocument> list;
  const bool answer = read(slot.file(value), list);
  // The reader's answer is whether documents were read.
  if (answer != !list.empty()) Broken("the answer is not whether documents were read", value);
  // A field separator inside the value shifts the fields: never a value.
  const Meaning meaning =
      probe.shift && value.find(probe.shift) != std::string::npos ? Meaning{} : MeaningOf(slot, value);
  if (meaning.kind == Meaning::kOpen) return 0;
  const bool refused = list.empty();
  if (list.size() > 1) Broken("more than the one document", value);
  const ImportResult* result = refused ? nullptr : &list[0].result;
  // A report names the file.
  if (result && result->unread && result->text.rfind(std::string(file) + ", ", 0) != 0)
    Broken("a report without its file", value, result->text);
  const bool reported = refused || result->unread;
  bool valued = meaning.kind == Meaning::kValue;
  std::int64_t expected = meaning.value;
  if (meaning.kind == Meaning::kEmpty) {
    if (slot.emptySkipped) return 0;
    if (slot.emptyIsZero) {
      valued = true;
      expected = 0;
    } else {
      // No value: told by the designed codes (no day, no amount) or as a
      // value not read.
      if (!refused && result->code == 0) Broken("no value and no word of it", value);
      return 0;
    }
  }
  if (!valued) {
    if (!reported) Broken("not a value, yet read", value, std::to_string(slot.held(list[0].document)));
    return 0;
  }
  if (slot.kind == Kind::kAmount && slot.decimals >= 0) expected = CAmount::FromRaw(expected).Round(slot.decimals).GetRaw();
  if (refused) Broken("a value, yet the file refused", value);
  if (result->unread) {
    // Read, but adding up past an amount's range.
    if (result->text.find("suma kwot poza zakresem") == std::string::npos)
      Broken("a value, yet reported", value, result->text);
    return 0;
  }
  if (slot.held(list[0].document) != expected)
    Broken("not read exactly", value,
           std::to_string(slot.held(list[0].document)) + " instead of " + std::to_string(expected));
  return 0;
}

int ProbeXmlShape(const ShapeRules& rules, const std::uint8_t* data, std::size_t size,
                  const std::function<ShapeOutcome(const std::string& bytes)>& read) {
  // The leaves of the sample: elements without attributes holding text only.
  struct Leaf {
    std::size_t start, end;  // of "<name>text</name>"
    std::string name, text;
  };
  std::vector<Leaf> leaves;
  const std::string& x = rules.sample;
  for (std::size_t at = x.find('<'); at != std::string::npos; at = x.find('<', at + 1)) {
    const std::size_t close = x.find('>', at);
    if (close == std::string::npos) break;
    const std::string name = x.substr(at + 1, close - at - 1);
    if (name.empty() || name.find_first_of(" /?!\"=") != std::string::npos) continue;
    const std::size_t textEnd = x.find('<', close);
    if (textEnd == std::string::npos || x.compare(textEnd, name.size() + 3, "</" + name + ">") != 0) continue;
    leaves.push_back({at, textEnd + name.size() + 3, name, x.substr(close + 1, textEnd - close - 1)});
  }
  if (leaves.empty()) Broken("a sample without leaves", rules.sample.substr(0, 40));
  std::mt19937_64 random = RandomOf(data, size);
  const Leaf& leaf = leaves[static_cast<std::size_t>(random() % leaves.size())];
  const std::string open = "<" + leaf.name + ">", end = "</" + leaf.name + ">";
  const bool blankText = Trimmed(leaf.text).empty();
  std::string mutated;
  std::optional<ShapeOutcome> expected;
  const char* kind = "";
  switch (random() % 5) {
    case 0: {  // given twice, the copy's text the same or another
      if (std::find(rules.repeatable.begin(), rules.repeatable.end(), leaf.name) != rules.repeatable.end())
        return 0;
      std::string copy = leaf.text;
      if (random() % 2) copy = MutateValue(copy, random, "<>&", '\0');
      mutated = open + leaf.text + end + open + copy + end;
      expected = rules.repeated;
      kind = "given twice";
      break;
    }
    case 1:  // in another namespace, the default one
      mutated = "<" + leaf.name + " xmlns=\"urn:x-fuzz\">" + leaf.text + end;
      expected = rules.foreign;
      kind = "in another namespace";
      break;
    case 2:  // in another namespace, under a prefix
      mutated = "<f:" + leaf.name + " xmlns:f=\"urn:x-fuzz\">" + leaf.text + "</f:" + leaf.name + ">";
      expected = rules.foreign;
      kind = "under a prefix of another namespace";
      break;
    case 3:  // markup beside the value's text
      if (blankText) return 0;
      mutated = open + (random() % 2 ? leaf.text + "<x/>" : "<x/>" + leaf.text) + end;
      expected = rules.mixed;
      kind = "holding markup";
      break;
    default:  // an element the format does not know beside it
      if (leaf.name.rfind(rules.unknownBeside, 0) != 0) return 0;
      mutated = open + leaf.text + end + "<K_99>1</K_99>";
      expected = rules.unknown;
      kind = "beside an unknown element";
      break;
  }
  const std::string bytes = x.substr(0, leaf.start) + mutated + x.substr(leaf.end);
  const ShapeOutcome outcome = read(bytes);
  if (!expected) return 0;
  if (outcome != *expected) {
    static const char* const kNames[] = {"refused", "reported", "read"};
    Broken("an element's shape not judged by the format's rule", leaf.name,
           std::string(kind) + ": " + kNames[static_cast<int>(outcome)] + " instead of " +
               kNames[static_cast<int>(*expected)]);
  }
  return 0;
}

namespace {

// A format's pitch: a whole number (blanks around, a sign) within 64 bits
// gives its width (10, 12 and 17 the writer's names of 100, 83 and 59 %,
// any other number modulo 256 and at least 30), anything else the line's
// fault and the reader's default width.
int ProbeFormPitch(std::mt19937_64& random) {
  const std::string value = MutateValue("12", random, "\t\r\n", '\0');
  std::optional<int> width;
  {
    const std::string_view t = Trimmed(value);
    std::size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const bool negative = !t.empty() && t[0] == '-';
    unsigned __int128 v = 0;
    bool ok = i < t.size();
    for (; ok && i < t.size(); ++i) {
      ok = IsDigit(t[i]);
      if (v <= static_cast<unsigned __int128>(INT64_MAX) + 1) v = v * 10 + static_cast<unsigned>(t[i] - '0');
    }
    const unsigned __int128 limit = static_cast<unsigned __int128>(INT64_MAX) + (negative ? 1 : 0);
    if (ok && v <= limit) {
      const __int128 n = negative ? -static_cast<__int128>(v) : static_cast<__int128>(v);
      if (n == 10 || n == 12 || n == 17) {
        width = n == 10 ? 100 : n == 12 ? 83 : 59;
      } else {
        const int m = static_cast<int>(((n % 256) + 256) % 256);
        width = m < 30 ? 30 : m;
      }
    }
  }
  for (FormReader reader : {FormReader::Editor, FormReader::Printer}) {
    FormFile form;
    const std::vector<FormFileError> errors = form.Read("@kwota\t" + value + "\tR\r\n", reader);
    const CFieldFormat* format = form.formats.Lookup("kwota");
    if (!format) Broken("a format line without its format", value);
    if (width) {
      if (!errors.empty() || format->widthPercent != *width) Broken("a pitch not read exactly", value);
    } else if (errors.size() != 1 || errors[0].line != 1 ||
               format->widthPercent != (reader == FormReader::Printer ? 100 : 83)) {
      Broken("no pitch, yet no fault line or another width", value);
    }
  }
  return 0;
}

}  // namespace

int ProbeFormLength(const std::uint8_t* data, std::size_t size) {
  std::mt19937_64 random = RandomOf(data, size);
  if (size && data[0] % 2) return ProbeFormPitch(random);
  // A TAB is the line's own separator; a line end ends it.
  const std::string value = MutateValue("12.5", random, "\t\r\n", '\0');
  // Millimetres as digits, "." and the tenths, decimals past them zeros; no
  // sign; within an int.
  std::optional<long long> tenths;
  {
    const std::string_view t = Trimmed(value);
    long long mm = 0, tenth = 0;
    int digits = 0, decimals = -1;
    bool ok = !t.empty();
    for (const char c : t) {
      if (c == '.' && decimals < 0) {
        decimals = 0;
      } else if (!IsDigit(c)) {
        ok = false;
      } else if (decimals < 0) {
        ++digits;
        if (mm < 1000000000000LL) mm = mm * 10 + (c - '0');
      } else if (++decimals == 1) {
        ++digits;
        tenth = c - '0';
      } else {
        ++digits;
        ok = ok && c == '0';
      }
    }
    if (ok && digits > 0 && mm * 10 + tenth <= INT_MAX) tenths = mm * 10 + tenth;
  }
  for (FormReader reader : {FormReader::Editor, FormReader::Printer}) {
    FormFile form;
    const std::vector<FormFileError> errors = form.Read("#1\t0\t0\r\nP1\t\t" + value + "\t20\t30\r\n", reader);
    const std::vector<CField>& fields = form.fields.Items();
    if (tenths) {
      if (!errors.empty() || fields.size() != 1 || fields[0].x != *tenths) Broken("a length not read exactly", value);
    } else if (errors.size() != 1 || errors[0].line != 2 || !fields.empty()) {
      Broken("no length, yet no fault line", value);
    }
  }
  return 0;
}

}  // namespace kdx::fuzz
