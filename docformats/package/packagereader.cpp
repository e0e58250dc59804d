#include "docformats/package/packagereader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bank/currency/ratetext.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "base/xml/xmldate.h"
#include "docformats/package/packageforms.h"
#include "docformats/xmltree.h"
#include "documents/record/doccodes.h"
#include "vatrates/rates/vatrates.h"

namespace {

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimmedCopy(std::string_view t) {
  while (!t.empty() && IsXmlBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsXmlBlank(t.back())) t.remove_suffix(1);
  return std::string(t);
}

// The words of a list, separated by blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsXmlBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsXmlBlank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The values of one document: each read whole, a value not read told in the
// document's result with its element.
struct Values {
  std::string_view file;
  ImportResult& result;

  // A value with elements inside it is no value.
  bool Mixed(const XmlNode& e, std::string_view element) const {
    if (e.kids.empty()) return false;
    Told(ElementPlace(file, element), e.text, ReadAnswer::NotRead("wartość zawiera element " + e.kids.front().name));
    return true;
  }
  CAmount Amount(const XmlNode& e, std::string_view element) const {
    if (Mixed(e, element)) return CAmount();
    return ImportAmount(e.text, AmountForm(), ElementPlace(file, element), result);
  }
  PackedDate Date(const XmlNode& e, std::string_view element) const {
    if (Mixed(e, element)) return 0;
    DateForm form;
    form.timeAfter = true;
    return ImportDate(e.text, form, ElementPlace(file, element), result);
  }
  // A month "YYYY-MM" as a MonthIndex (16 bits: up to the year 5461).
  std::uint16_t Month(const XmlNode& e, std::string_view element) const {
    if (Mixed(e, element)) return 0;
    DateForm form;
    form.pattern = "YYYY-MM";
    const PackedDate first = ImportDate(e.text, form, ElementPlace(file, element), result);
    if (!first) return 0;
    if (PackedYear(first) * 12 + PackedMonth(first) - 1 > 0xFFFF) {
      result.SetUnreadValue(DescribeUnreadValue(ElementPlace(file, element).Text(), e.text,
                                                ReadAnswer::NotRead("miesiąc poza zakresem")));
      return 0;
    }
    MonthIndex m;
    return m.SetFromPackedDate(first);
  }
  // One of the codes the writer writes (blanks around dropped); a text that is
  // none of them is told and gives nothing.
  std::optional<std::size_t> Code(const XmlNode& e, std::string_view element,
                                  std::initializer_list<std::string_view> codes) const {
    if (Mixed(e, element)) return std::nullopt;
    return Indexed(ReadOutsideCode, e.text, ElementPlace(file, element), codes);
  }
  std::int32_t Rate(const XmlNode& e, std::string_view element) const {
    if (Mixed(e, element)) return 0;
    return ImportExchangeRate(e.text, '.', ElementPlace(file, element), result);
  }
  void Told(const ValuePlace& at, std::string_view value, const ReadAnswer& answer) const {
    result.SetUnreadValue(DescribeUnreadValue(at.Text(), value, answer));
  }
  // The index of the text among the choices by read, or nothing after telling.
  using ChoiceReading = ReadAnswer (*)(std::string_view, std::initializer_list<std::string_view>, std::size_t&);
  std::optional<std::size_t> Indexed(ChoiceReading read, std::string_view text, const ValuePlace& at,
                                     std::initializer_list<std::string_view> choices) const {
    std::size_t index = 0;
    const ReadAnswer answer = read(text, choices, index);
    if (answer) return index;
    Told(at, text, answer);
    return std::nullopt;
  }
  // One of the words the writer writes in an element (blanks around and
  // letter case are the writer's); any other text is told and gives nothing.
  std::optional<std::size_t> Word(const XmlNode& e, std::string_view element,
                                  std::initializer_list<std::string_view> words) const {
    if (Mixed(e, element)) return std::nullopt;
    return Indexed(ReadOutsideWord, e.text, ElementPlace(file, element), words);
  }
  // The same of an attribute; nothing, untold, when the attribute is absent
  // (the format's default holds only then).
  std::optional<std::size_t> AttrWord(const XmlNode& e, std::string_view element, std::string_view name,
                                      std::initializer_list<std::string_view> words) const {
    std::string text;
    if (!e.Attr(name, text)) return std::nullopt;
    return Indexed(ReadOutsideWord, text, AttributePlace(file, element, name), words);
  }
  // A flag attribute: "tak" or "nie"; absent is no.
  bool Flag(const XmlNode& e, std::string_view element, std::string_view name) const {
    return AttrWord(e, element, name, {"tak", "nie"}).value_or(1) == 0;
  }
  // A currency code: three letters (either case), blanks around.
  std::string Currency(const XmlNode& e, std::string_view element) const {
    if (Mixed(e, element)) return {};
    std::string code = TrimmedCopy(e.text);
    const bool letters = code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                         });
    if (letters) {
      for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      return code;
    }
    Told(ElementPlace(file, element), e.text, ReadAnswer::NotRead("to nie jest kod waluty (trzy litery)"));
    return {};
  }
  // Procedure marks, one word each, by the set that parse knows ("?" the
  // writer's name of a mark it does not know, adding nothing); an unknown
  // word is told and adds nothing.
  std::int32_t Marks(const XmlNode& e, std::string_view element, std::int32_t (*parse)(std::string_view)) const {
    if (Mixed(e, element)) return 0;
    std::int32_t marks = 0;
    for (std::string w : Words(e.text)) {
      for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (w == "?") continue;
      const std::int32_t bit = parse(w);
      if (!bit) {
        Told(ElementPlace(file, element), e.text, ReadAnswer::NotRead("nieznane oznaczenie „" + w + "”"));
        return 0;
      }
      marks |= bit;
    }
    return marks;
  }
  // An element or attribute of another namespace (the package has none), or
  // an element holding both text and elements (markup inside a value).
  bool OutOfShape(const XmlNode& e, std::string_view element) const {
    if (!e.kids.empty() && e.text.find_first_not_of(" \t\r\n") != std::string::npos) {
      Told(ElementPlace(file, element), e.text, ReadAnswer::NotRead("wartość zawiera element " + e.kids.front().name));
      return true;
    }
    if (!e.ns.empty()) {
      Told(ElementPlace(file, element), e.ns, ReadAnswer::NotRead("element z obcej przestrzeni nazw"));
      return true;
    }
    if (!e.foreignAttrs.empty()) {
      Told(AttributePlace(file, element, e.foreignAttrs.front().first), e.foreignAttrs.front().second,
           ReadAnswer::NotRead("atrybut z obcej przestrzeni nazw"));
      return true;
    }
    if (element == "dokument") return false;  // its children are named from it
    for (const XmlNode& k : e.kids)
      if (OutOfShape(k, std::string(element) + "/" + k.name)) return true;
    return false;
  }
};


bool Ask(const std::string& text, unsigned type, int yes) { return MsgBox(text, type) == yes; }

bool CheckHeader(const XmlNode& root, const DocImportContext& c, std::string_view file, bool& skipKsef) {
  std::string v;
  if (root.Attr("wersja", v)) {
    // A version that is no number counts as 0.
    long version = 0;
    if (!ReadOutsideInteger(v, version, -99999L, 99999L)) version = 0;
    if (version > 18 &&
        !Ask("Importowany plik XML został wygenerowany nowszą wersją programu.\nCzęść zawartych w "
             "nim informacji może nie zostać uwzględniona.",
             MB_OKCANCEL | MB_ICONEXCLAMATION, IDOK))
      return false;
    if (version < 12 &&
        !Ask("Importowany plik XML został wygenerowany znacznie starszą wersją programu.\nZ "
             "definicji nie zawiera pewnych danych lub dekretacji, które można wprowadzić bieżącą "
             "wersją programu.",
             MB_OKCANCEL, IDOK))
      return false;
  }
  const auto other = [](std::string_view what) {
    return Ask(FormatStringId(32972, {what}), MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, IDYES);
  };
  // A word the whole file hangs on: one the writer writes (blanks around and
  // letter case are the writer's), else the file is refused naming it.
  std::optional<std::size_t> word;
  const auto read = [&](std::string_view name, std::initializer_list<std::string_view> words) {
    word.reset();
    std::string text;
    if (!root.Attr(name, text)) return true;
    std::size_t index = 0;
    const ReadAnswer answer = ReadOutsideWord(text, words, index);
    if (!answer) {
      MsgBox(DescribeUnreadValue(AttributePlace(file, "paczka", name).Text(), text, answer), MB_OK | MB_ICONSTOP);
      return false;
    }
    word = index;
    return true;
  };
  if (!root.ns.empty() || !root.foreignAttrs.empty()) {
    const bool element = !root.ns.empty();
    MsgBox(DescribeUnreadValue(
               (element ? ElementPlace(file, "paczka") : AttributePlace(file, "paczka", root.foreignAttrs[0].first))
                   .Text(),
               element ? root.ns : root.foreignAttrs[0].second,
               ReadAnswer::NotRead(element ? "element z obcej przestrzeni nazw" : "atrybut z obcej przestrzeni nazw")),
           MB_OK | MB_ICONSTOP);
    return false;
  }
  const bool book = c.registerKind == regkind::kBook || c.registerKind == regkind::kBookVat;
  if (!read("ksiega", {"tak", "nie"})) return false;
  if (word) {
    if (book && *word == 1 && !other("ryczałtowej")) return false;
    if (!book && *word == 0 && !other("na księdze")) return false;
  }
  const bool vat = c.registerKind == regkind::kLumpSumVat || c.registerKind == regkind::kBookVat;
  if (!read("VAT", {"tak", "nie"})) return false;
  if (word) {
    if (vat && *word == 1 && !other("poza VAT")) return false;
    if (!vat && *word == 0 && !other("VAT-owskiej")) return false;
  }
  if (root.Attr("miesiac", v)) {
    char month[32];
    std::snprintf(month, sizeof month, "%d-%02d", c.year, c.month);
    if (v != month &&
        !Ask(FormatStringId(32974, {v, CMonth(c.year, c.month).Format()}),
             MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, IDYES))
      return false;
  }
  if (!read("KSeF", {"demo"})) return false;
  const bool demo = word.has_value();
  if (demo != c.ksefTest) {
    if (!Ask(std::string("Jeśli importowany plik zawiera numery KSeF, to będą pominięte, bo pochodzą ze "
                         "środowiska ") +
                 (demo ? "demo" : "produkcyjnego") + " KSeF - innego niż ustawiono w danych firmy",
             MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, IDOK))
      return false;
    skipKsef = true;
  }
  return true;
}

void ReadBookEntry(const XmlNode& e, bool lumpSumFirm, int dekret, DocRecord& d, const Values& v) {
  if (lumpSumFirm) {
    // "20%" and "17%" of older writers, "N", then the writer's table (codes
    // 1 to 9: "2" is 17 %, "1" is 20 %, "2.0%" the 2 %).
    if (const auto rate = v.AttrWord(e, "ksieguj", "ryczalt",
                                     {"20%", "17%", "N", "3.0%", "5.5%", "8.5%", "2", "1", "10%", "14%", "12%",
                                      "2.0%"})) {
      if (*rate == 0)
        d.lumpSumRate = 5;
      else if (*rate == 1)
        d.lumpSumRate = 4;
      else if (*rate == 2)
        d.lumpSumRate = PackedYear(d.DocDate) <= 2020 ? 3 : 131;
      else
        d.lumpSumRate = static_cast<std::uint8_t>(*rate - 2);
    }
  }
  for (const XmlNode& k : e.kids) {
    if (k.name == "razem") {
      d.totalAmount = v.Amount(k, "ksieguj/razem");
      d.bookAmount = d.totalAmount;
    } else if (k.name == "procent") {
      // The writer writes "75" or "20"; anything else is no share of the cost.
      if (const auto share = v.Code(k, "ksieguj/procent", {"75", "20"})) {
        d.vehicleMode = *share == 0 ? 3 : 4;
        d.bookAmount.MulDiv(*share == 0 ? 75 : 20, 100).Round(2);
      } else {
        d.vehicleMode = 1;
      }
    } else if (k.name == "kwota") {
      d.bookAmount = v.Amount(k, "ksieguj/kwota");
    } else if (k.name == "kolumna_wolna") {
      d.freeColumnAmount = v.Amount(k, "ksieguj/kolumna_wolna");
    } else if (k.name == "kasowo") {
      // The writer's mark "1", as np_zdrow's.
      if (v.Code(k, "ksieguj/kasowo", {"1"})) d.kaso_pit = true;
    } else if (k.name == "np_zdrow") {
      if (v.Code(k, "ksieguj/np_zdrow", {"1"}) && dekret <= 7) d.np_zdrow = true;
    } else if (k.name == "data" && lumpSumFirm) {
      d.entryDate = v.Date(k, "ksieguj/data");
    } else if (k.name == "opis_BR" && !lumpSumFirm) {
      d.SetRdDescription(k.text);
    }
  }
}

void ReadContractor(const XmlNode& e, DocRecord& d, const Values& v) {
  if (const auto vat = v.AttrWord(e, "kontrahent", "VAT", {"tak", "nie", "kasa"})) {
    if (*vat == 1) d.docFlags |= docflag::kNotActiveVatPayer;
    if (*vat == 2) d.jpkDocType = kJpkFP;
  }
  for (const XmlNode& k : e.kids) {
    if (k.name == "NIP") d.SetContractorNip(k.text);
    if (k.name == "nazwa") d.SetContractorName(k.text);
    if (k.name == "adres") d.SetContractorAddress(k.text);
  }
}

void ReadVatEntry(const XmlNode& e, int dekret, DocRecord& d, bool& scaleSet, const Values& v) {
  // The writer's words only; an attribute that is absent keeps the default.
  if (const auto odlicz = v.AttrWord(e, "rejVAT", "odlicz", {"nie", "paliwa", "pojazdy"})) {
    d.deductVat = 0;
    if (*odlicz == 1) d.vatFlags |= vatflag::kFuel;
    if (*odlicz == 2) d.vatFlags |= vatflag::kVehicles;
  }
  if (v.AttrWord(e, "rejVAT", "do_ksiegi", {"brutto"})) d.netToBook = 0;
  const bool triangular = v.Flag(e, "rejVAT", "trojkat");
  bool wn = false, zeroF = false;
  const bool sale = dekret <= 2;
  if (!sale) {
    if (const auto sprz = v.AttrWord(e, "rejVAT", "sprz", {"zw", "zw+op"}))
      d.salesRelation = static_cast<std::uint8_t>(*sprz + 2);
    const std::size_t due = v.AttrWord(e, "rejVAT", "nalezny", {"WN", "IU", "DPN", "IT"}).value_or(4);
    if (due == 0) d.vatDueKind = 1, wn = true;
    if (due == 1) {
      d.vatDueKind = 2;
      if (v.Flag(e, "rejVAT", "art28b")) d.vatFlags |= vatflag::kArt28b;
    }
    if (due == 2) {
      d.vatDueKind = 3;
      if (v.AttrWord(e, "rejVAT", "art17ust1pkt", {"7lub8"})) d.docFlags |= docflag::kArt17Point7or8;
    }
    if (due == 3) d.vatDueKind = 4;
    if (v.Flag(e, "rejVAT", "FVMP")) d.jpkDocType = kJpkMK;
    if (dekret == 3 && v.Flag(e, "rejVAT", "pozastrukt")) d.specialForm = 1;
  } else {
    if (dekret == 0 && v.AttrWord(e, "rejVAT", "nalezny", {"DPN"})) {
      d.vatDueKind = 3;
      if (v.AttrWord(e, "rejVAT", "art17ust1pkt", {"8"}))
        d.docFlags |= docflag::kBuyerLiableServices;
    }
    if (d.vatDueKind == 0) {
      std::string margin;
      if (e.Attr("marza", margin)) {
        d.proc |= procmark::kMR_UZ;
        d.SetRemarks(margin);
      }
      if (v.Flag(e, "rejVAT", "wysylka")) d.proc |= procmark::kSW;
    }
    if (v.Flag(e, "rejVAT", "do_par")) d.inBook = 0, d.jpkDocType = kJpkFP;
    if (v.Flag(e, "rejVAT", "split") && d.DocDate >= MakePackedDate(2019, 11, 1)) d.proc |= procmark::kMPP;
  }
  for (const XmlNode& k : e.kids) {
    if (k.name == "data") {
      d.DataVAT = v.Date(k, "rejVAT/data");
    } else if (sale && k.name == "TypSprz") {
      if (const auto type = v.Word(k, "rejVAT/TypSprz", {"FP", "WEW", "RO"}))
        d.jpkDocType = static_cast<std::uint8_t>(*type + 1);
    } else if (sale && k.name == "ProcSprz") {
      d.proc |= v.Marks(k, "rejVAT/ProcSprz", ParseProcedureMark);
    } else if (sale && k.name == "GTU") {
      for (const std::string& w : Words(k.text)) {
        const auto n = ImportInteger(w, 1, 31, ElementPlace(v.file, "rejVAT/GTU"), v.result);
        if (n > 0 && n <= 31) d.GTU |= static_cast<std::int32_t>(1u << (n - 1));
      }
    } else if (sale && k.name == "SprzKor") {
      if (!d.VATZD) d.sprz_kor = v.Date(k, "rejVAT/SprzKor");
    } else if (sale && k.name == "ZD") {
      if (!d.sprz_kor) d.VATZD = v.Month(k, "rejVAT/ZD");
    } else if (!sale && k.name == "TypZak") {
      if (const auto type = v.Word(k, "rejVAT/TypZak", {"MK", "WEW", "VAT_RR"}))
        d.jpkDocType = static_cast<std::uint8_t>(*type + 1);
    } else if (!sale && k.name == "ProcZak") {
      d.proc |= v.Marks(k, "rejVAT/ProcZak", ParseProcedureMarkOld);
    } else if (!sale && k.name == "pojazd") {
      if (d.vehicleMode == 0) d.vehicleMode = 1;
      for (const XmlNode& p : k.kids) {
        if (p.name != "odlicz") continue;
        // The writer's text "50" (a word, as procent's "75": "050" is not it).
        if (!v.Word(p, "rejVAT/pojazd/odlicz", {"50"})) continue;
        if (d.vehicleMode < 2) d.vehicleMode = 2;
        if (v.AttrWord(p, "rejVAT/pojazd/odlicz", "metoda", {"2"})) d.docFlags |= docflag::kUndeductedHalfToBook;
      }
    } else if (k.name == "ksieguj") {
      if (const auto share = v.Word(k, "rejVAT/ksieguj", {"75", "20"})) d.vehicleMode = *share == 0 ? 3 : 4;
    } else if (k.name == "skala") {
      if (const std::uint16_t m = v.Month(k, "rejVAT/skala")) {
        d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
        scaleSet = true;
      }
    } else if (k.name == "suma") {
      // The rate's name after blanks and case: any other name, and none, is
      // the basic rate (older writers' names among them).
      const std::string name = k.Attr("stawka");
      std::string rate = name;
      static const std::initializer_list<std::string_view> kRates = {
          "zw", "NP", "NPBO", "0K", "0R", "0E", "0F", "TAXI", "RR", "5%", "super", "3%", "obniz", "7%", "podst"};
      if (std::size_t index = 0; ReadOutsideWord(name, kRates, index)) rate = std::string(kRates.begin()[index]);
      CAmount net, vat;
      for (const XmlNode& a : k.kids) {
        if (a.name == "netto") net = v.Amount(a, "rejVAT/suma/netto");
        if (a.name == "VAT") vat = v.Amount(a, "rejVAT/suma/VAT");
      }
      if (rate == "zw") {
        d.netExempt = net;
      } else if (rate == "NP" || rate == "NPBO") {
        d.netNotSubject = net;
        const std::size_t ext =
            rate == "NP" && sale ? v.AttrWord(k, "rejVAT/suma", "ext", {"BO", "art100"}).value_or(2) : 2;
        if (rate == "NPBO" || ext == 0) d.vatFlags |= vatflag::kNotSubjectNoDeduction;
        if (ext == 1) d.vatFlags |= vatflag::kArt100;
      } else if (rate == "0K" || rate == "0R" || rate == "0E" || rate == "0F") {
        d.netZero = net;
        d.zeroRateKind = rate == "0E" ? 1 : rate == "0F" ? 2 : 0;
        if (rate == "0K") d.zeroRateArt129 = 0;
        if (rate == "0R") d.zeroRateArt129 = 1;
        if (rate == "0F") zeroF = true;
      } else if (rate == "TAXI") {
        d.netTaxi = net, d.vatTaxi = vat;
      } else if (rate == "RR" || rate == "5%") {
        d.netFarmer = net, d.vatFarmer = vat;
      } else if (rate == "super" || rate == "3%") {
        d.netSuperReduced = net, d.vatSuperReduced = vat;
      } else if (rate == "obniz" || rate == "7%") {
        d.netReduced = net, d.vatReduced = vat;
      } else {
        d.netBasic += net;
        d.vatBasic += vat;
      }
    }
  }
  if (d.vehicleMode >= 2 && !d.netToBook) d.docFlags |= docflag::kUndeductedHalfToBook;
  if (triangular && (wn || zeroF)) d.vatFlags |= vatflag::kTriangular;
}

bool ReadPayment(const DocRecord& d, const XmlNode& e, DocPayment& p, const Values& v) {
  for (const XmlNode& k : e.kids) {
    if (k.name == "data") p.date = v.Date(k, "zaplata/data");
    if (k.name == "kwota") p.amount = v.Amount(k, "zaplata/kwota");
    if (k.name == "waluta") p.currency = v.Currency(k, "zaplata/waluta");
    if (k.name == "kurs1") p.rate1 = v.Rate(k, "zaplata/kurs1");
    if (k.name == "kurs2") p.rate2 = v.Rate(k, "zaplata/kurs2");
    if (k.name == "forma") {
      const std::string methods[] = {DocPayment::GetMethodName(3), DocPayment::GetMethodName(2),
                                     DocPayment::GetMethodName(1)};
      if (const auto m = v.Word(k, "zaplata/forma", {methods[0], methods[1], methods[2]}))
        p.method = static_cast<std::uint8_t>(3 - *m);
    }
  }
  if (p.currency.empty() || p.currency == "PLN") {
    p.currency = "PLN";
    p.rate1 = p.rate2 = 10;
  } else if (p.currency == d.cy_code) {
    p.rate1 = d.xrate;
  }
  return p.date != 0 && !p.amount.IsZero();
}

bool Accepted(int registerKind, int dekret) {
  switch (registerKind) {
    case regkind::kLumpSum:
      return dekret <= 2;
    case regkind::kLumpSumVat:
      return dekret != 9;
    case regkind::kBook:
      return dekret != 8;
    default:
      return true;
  }
}

// One `dokument` into the list, unless the firm's kind does not take it.
void ReadDocument(const XmlNode& e, const DocImportContext& c, bool skipKsef, std::string_view file,
                  std::vector<ImportedDocument>& list) {
  ImportResult result;
  const Values v{file, result};
  // Without dekret a sale; a text that is none of the writer's is told.
  const auto index = v.AttrWord(e, "dokument", "dekret",
                                {kDekretNames[0], kDekretNames[1], kDekretNames[2], kDekretNames[3], kDekretNames[4],
                                 kDekretNames[5], kDekretNames[6], kDekretNames[7], kDekretNames[8], kDekretNames[9]});
  const int dekret = index ? static_cast<int>(*index) : 0;
  if (!result.unread && !Accepted(c.registerKind, dekret)) return;
  if (!v.OutOfShape(e, "dokument"))
    for (const XmlNode& k : e.kids)
      if (v.OutOfShape(k, k.name)) break;
  DocRecord d;
  d.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
  d.inBook = 0;
  d.inVat = 0;
  std::vector<DocPayment> payments;
  bool scaleSet = false;
  const bool lumpSumFirm = c.registerKind == regkind::kLumpSum || c.registerKind == regkind::kLumpSumVat;
  for (const XmlNode& k : e.kids) {
    if (k.name == "numer") {
      std::string n = k.text;
      while (!n.empty() && n.back() == ' ') n.pop_back();
      d.SetNumber(n);
    } else if (k.name == "KSeF") {
      if (skipKsef) continue;
      d.ref = k.text;
      PackedDate issued = 0;
      if (!d.ref.empty() && ValidateKsefNumber(d.ref, &issued).empty()) d.InvDate = issued;
    } else if (k.name == "data") {
      d.DocDate = d.cy_date = v.Date(k, "data");
    } else if (k.name == "data_walut") {
      d.cy_date = v.Date(k, "data_walut");
    } else if (k.name == "waluta") {
      d.cy_code = v.Currency(k, "waluta");
    } else if (k.name == "kurs") {
      d.xrate = v.Rate(k, "kurs");
    } else if (k.name == "data_wystawienia") {
      d.InvDate = v.Date(k, "data_wystawienia");
    } else if (k.name == "termin") {
      d.AgeDate = v.Date(k, "termin");
    } else if (k.name == "kontrahent") {
      ReadContractor(k, d, v);
    } else if (k.name == "konto") {
      d.SetAccount(k.text);
    } else if (k.name == "opis") {
      d.SetDescription(k.text);
    } else if (k.name == "uwagi") {
      d.SetRemarks(k.text);
    } else if (k.name == "ksieguj") {
      d.inBook = 1;
      ReadBookEntry(k, lumpSumFirm, dekret, d, v);
    } else if (k.name == "rejVAT") {
      d.inVat = 1;
      ReadVatEntry(k, dekret, d, scaleSet, v);
    } else if (k.name == "zaplata") {
      d.hasPayments = 1;
      DocPayment p;
      if (!ReadPayment(d, k, p, v)) continue;
      if (payments.size() < static_cast<std::size_t>(kMaxDocPayments))
        payments.push_back(p);
      else
        result.SetError(12, "więcej niż 256 płatności");
    }
  }
  if (!scaleSet) {
    MonthIndex m;
    m.SetFromPackedDate(d.InvDate ? d.InvDate : d.DocDate);
    d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
  }
  if (!d.EnsureVatRateEra()) result.SetError(10, "");
  if (d.inBook && d.totalAmount.IsZero() && !d.bookAmount.IsZero()) {
    if (d.inVat)
      d.ComputeTotals();
    else
      d.totalAmount = d.bookAmount;
  }
  if (!IsForeignCode(d.cy_code)) d.xrate = 10;
  static const struct {
    std::uint8_t group, subKind;  // 0: unchanged
  } kPlaces[] = {{1, 1}, {1, 1}, {1, 2}, {2, 0}, {3, 0}, {4, 3}, {4, 2}, {4, 3}, {5, 0}, {6, 1}};
  d.group = kPlaces[dekret].group;
  if (kPlaces[dekret].subKind) d.subKind = kPlaces[dekret].subKind;
  if (dekret == 1) {
    d.specialForm = 1;
    if (!d.inBook || d.inVat) {
      result.SetError(9, "");
      d.inBook = 1;
      d.inVat = 0;
    }
  }
  // A fixed asset, and any purchase of a lump-sum firm (whose record holds
  // revenue alone, as the document entry posts it), goes to the VAT
  // register only.
  const bool registerOnly = dekret == 8 || (lumpSumFirm && dekret >= 3);
  if (registerOnly && (d.inBook || !d.inVat)) {
    result.SetError(9, "");
    d.inBook = 0;
    d.inVat = 1;
  }
  list.emplace_back(d, std::move(payments), result);
}

}  // namespace

bool ReadXmlDocumentPackage(const std::string& path, const DocImportContext& c,
                            std::vector<ImportedDocument>& list) {
  const std::size_t start = list.size();
  if (!CheckImportFileSize(path)) return false;
  bool skipKsef = false;
  const std::string file = ImportFileName(path);
  const XmlFileOutcome outcome = ReadXmlElements(
      path, 2, [&](const XmlNode& root) { return CheckHeader(root, c, file, skipKsef); },
      [&](const XmlNode& e, const std::string&) {
        if (e.name == "dokument") ReadDocument(e, c, skipKsef, file, list);
      });
  if (outcome == XmlFileOutcome::kUnreadable) MsgBox("Nie udało się odczytać pliku z dokumentami");
  if (outcome != XmlFileOutcome::kRead) return FinishImport(list, start, true);
  for (std::size_t i = start; i < list.size(); ++i) {
    DocRecord& d = list[i].document;
    ImportResult& r = list[i].result;
    d.receiptDate = std::max({d.DocDate, d.DataVAT, d.InvDate});
    CheckImportMonth(d, r, c);
    const std::string nip = d.GetContractorVatId();
    if (!nip.empty() && !IsValidEuVatNumber(nip, false)) r.SetError(8, "");
    if (d.zeroRateKind != 0) d.proc &= ~procmark::kSW;
  }
  ApplyAccounts(list, start, c);
  CheckImportedSums(list, start, file);
  for (std::size_t i = start; i < list.size(); ++i) list[i].document.DeriveOrd(c.salesNumberPattern);
  return FinishImport(list, start, false);
}
