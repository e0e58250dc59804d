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

// The values of one document: each read whole, a value not read told in the
// document's result with its element.
struct Values {
  std::string_view file;
  ImportResult& result;

  CAmount Amount(const XmlNode& e, std::string_view element) const {
    return ImportAmount(e.text, AmountForm(), ElementPlace(file, element), result);
  }
  PackedDate Date(const XmlNode& e, std::string_view element) const {
    DateForm form;
    form.timeAfter = true;
    return ImportDate(e.text, form, ElementPlace(file, element), result);
  }
  // A month "YYYY-MM" as a MonthIndex (16 bits: up to the year 5461).
  std::uint16_t Month(const XmlNode& e, std::string_view element) const {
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
    std::size_t index = 0;
    const ReadAnswer answer = ReadOutsideCode(e.text, codes, index);
    if (answer) return index;
    result.SetUnreadValue(DescribeUnreadValue(ElementPlace(file, element).Text(), e.text, answer));
    return std::nullopt;
  }
  std::int32_t Rate(const XmlNode& e, std::string_view element) const {
    return ImportExchangeRate(e.text, '.', ElementPlace(file, element), result);
  }
};

std::string FirstThree(const std::string& text) { return text.substr(0, 3); }

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

bool Ask(const std::string& text, unsigned type, int yes) { return MsgBox(text, type) == yes; }

bool CheckHeader(const XmlNode& root, const DocImportContext& c, bool& skipKsef) {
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
  const bool book = c.registerKind == regkind::kBook || c.registerKind == regkind::kBookVat;
  if (root.Attr("ksiega", v)) {
    if (book && v == "nie" && !other("ryczałtowej")) return false;
    if (!book && v == "tak" && !other("na księdze")) return false;
  }
  const bool vat = c.registerKind == regkind::kLumpSumVat || c.registerKind == regkind::kBookVat;
  if (root.Attr("VAT", v)) {
    if (vat && v == "nie" && !other("poza VAT")) return false;
    if (!vat && v == "tak" && !other("VAT-owskiej")) return false;
  }
  if (root.Attr("miesiac", v)) {
    char month[32];
    std::snprintf(month, sizeof month, "%d-%02d", c.year, c.month);
    if (v != month &&
        !Ask(FormatStringId(32974, {v, CMonth(c.year, c.month).Format()}),
             MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, IDYES))
      return false;
  }
  const bool demo = root.Attr("KSeF", v) && v == "demo";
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
  std::string rate;
  if (lumpSumFirm && e.Attr("ryczalt", rate)) {
    if (rate == "20%") {
      d.lumpSumRate = 5;
    } else if (rate == "17%") {
      d.lumpSumRate = 4;
    } else if (rate == "N") {
      d.lumpSumRate = PackedYear(d.DocDate) <= 2020 ? 3 : 131;
    } else {
      for (std::uint8_t code = 1; code <= 8; ++code)
        if (LumpSumRateText(code) == rate) {
          d.lumpSumRate = code;
          break;
        }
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
    } else if (k.name == "kasowo") {
      d.kaso_pit = true;
    } else if (k.name == "np_zdrow") {
      if (v.Code(k, "ksieguj/np_zdrow", {"1"}) && dekret <= 7) d.np_zdrow = true;
    } else if (k.name == "data" && lumpSumFirm) {
      d.entryDate = v.Date(k, "ksieguj/data");
    } else if (k.name == "opis_BR" && !lumpSumFirm) {
      d.SetRdDescription(k.text);
    }
  }
}

void ReadContractor(const XmlNode& e, DocRecord& d) {
  const std::string vat = e.Attr("VAT");
  if (vat == "nie") d.docFlags |= docflag::kNotActiveVatPayer;
  if (vat == "kasa") d.jpkDocType = kJpkFP;
  for (const XmlNode& k : e.kids) {
    if (k.name == "NIP") d.SetContractorNip(k.text);
    if (k.name == "nazwa") d.SetContractorName(k.text);
    if (k.name == "adres") d.SetContractorAddress(k.text);
  }
}

void ReadVatEntry(const XmlNode& e, int dekret, DocRecord& d, bool& scaleSet, const Values& v) {
  const std::string odlicz = e.Attr("odlicz");
  if (odlicz == "nie" || odlicz == "paliwa" || odlicz == "pojazdy") d.deductVat = 0;
  if (odlicz == "paliwa") d.vatFlags |= vatflag::kFuel;
  if (odlicz == "pojazdy") d.vatFlags |= vatflag::kVehicles;
  if (e.Attr("do_ksiegi") == "brutto") d.netToBook = 0;
  const bool triangular = e.Attr("trojkat") == "tak";
  bool wn = false, zeroF = false;
  const bool sale = dekret <= 2;
  if (!sale) {
    const std::string sprz = e.Attr("sprz");
    if (sprz == "zw") d.salesRelation = 2;
    if (sprz == "zw+op") d.salesRelation = 3;
    const std::string due = e.Attr("nalezny");
    if (due == "WN") d.vatDueKind = 1, wn = true;
    if (due == "IU") {
      d.vatDueKind = 2;
      if (e.Attr("art28b") == "tak") d.vatFlags |= vatflag::kArt28b;
    }
    if (due == "DPN") {
      d.vatDueKind = 3;
      if (e.Attr("art17ust1pkt") == "7lub8") d.docFlags |= docflag::kArt17Point7or8;
    }
    if (due == "IT") d.vatDueKind = 4;
    if (e.Attr("FVMP") == "tak") d.jpkDocType = kJpkMK;
    if (dekret == 3 && e.Attr("pozastrukt") == "tak") d.specialForm = 1;
  } else {
    if (dekret == 0 && e.Attr("nalezny") == "DPN") {
      d.vatDueKind = 3;
      if (e.Attr("art17ust1pkt") == "8") d.docFlags |= docflag::kArt17Point7or8;
    }
    if (d.vatDueKind == 0) {
      std::string margin;
      if (e.Attr("marza", margin)) {
        d.proc |= procmark::kMR_UZ;
        d.SetRemarks(margin);
      }
      if (e.Attr("wysylka") == "tak") d.proc |= procmark::kSW;
    }
    if (e.Attr("do_par") == "tak") d.inBook = 0, d.jpkDocType = kJpkFP;
    if (e.Attr("split") == "tak" && d.DocDate >= MakePackedDate(2019, 11, 1)) d.proc |= procmark::kMPP;
  }
  for (const XmlNode& k : e.kids) {
    if (k.name == "data") {
      d.DataVAT = v.Date(k, "rejVAT/data");
    } else if (sale && k.name == "TypSprz") {
      d.jpkDocType = ParseSalesDocType(k.text);
    } else if (sale && k.name == "ProcSprz") {
      for (const std::string& w : Words(k.text)) d.proc |= ParseProcedureMark(w);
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
      d.jpkDocType = ParsePurchaseDocType(k.text);
    } else if (!sale && k.name == "ProcZak") {
      for (const std::string& w : Words(k.text)) d.proc |= ParseProcedureMarkOld(w);
    } else if (!sale && k.name == "pojazd") {
      if (d.vehicleMode == 0) d.vehicleMode = 1;
      for (const XmlNode& p : k.kids)
        if (p.name == "odlicz" && p.text == "50") {
          if (d.vehicleMode < 2) d.vehicleMode = 2;
          if (p.Attr("metoda") == "2") d.docFlags |= docflag::kUndeductedHalfToBook;
        }
    } else if (k.name == "ksieguj") {
      if (k.text == "75") d.vehicleMode = 3;
      if (k.text == "20") d.vehicleMode = 4;
    } else if (k.name == "skala") {
      if (const std::uint16_t m = v.Month(k, "rejVAT/skala")) {
        d.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(m) + 1);
        scaleSet = true;
      }
    } else if (k.name == "suma") {
      const std::string rate = k.Attr("stawka");
      const std::string ext = k.Attr("ext");
      CAmount net, vat;
      for (const XmlNode& a : k.kids) {
        if (a.name == "netto") net = v.Amount(a, "rejVAT/suma/netto");
        if (a.name == "VAT") vat = v.Amount(a, "rejVAT/suma/VAT");
      }
      if (rate == "zw") {
        d.netExempt = net;
      } else if (rate == "NP" || rate == "NPBO") {
        d.netNotSubject = net;
        if (rate == "NPBO" || (sale && ext == "BO")) d.vatFlags |= vatflag::kNotSubjectNoDeduction;
        if (rate == "NP" && sale && ext == "art100") d.vatFlags |= vatflag::kArt100;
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
    if (k.name == "waluta") p.currency = FirstThree(k.text);
    if (k.name == "kurs1") p.rate1 = v.Rate(k, "zaplata/kurs1");
    if (k.name == "kurs2") p.rate2 = v.Rate(k, "zaplata/kurs2");
    if (k.name == "forma")
      for (std::uint8_t m : {3, 2, 1})
        if (k.text == DocPayment::GetMethodName(m)) {
          p.method = m;
          break;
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
  int dekret = DekretIndex(e.Attr("dekret"));
  if (dekret < 0) dekret = 0;
  if (!Accepted(c.registerKind, dekret)) return;
  DocRecord d;
  d.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
  d.inBook = 0;
  d.inVat = 0;
  ImportResult result;
  const Values v{file, result};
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
      d.cy_code = FirstThree(k.text);
    } else if (k.name == "kurs") {
      d.xrate = v.Rate(k, "kurs");
    } else if (k.name == "data_wystawienia") {
      d.InvDate = v.Date(k, "data_wystawienia");
    } else if (k.name == "termin") {
      d.AgeDate = v.Date(k, "termin");
    } else if (k.name == "kontrahent") {
      ReadContractor(k, d);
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
  if (dekret == 8 && (d.inBook || !d.inVat)) {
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
      path, 2, [&](const XmlNode& root) { return CheckHeader(root, c, skipKsef); },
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
