#include "docformats/optima/optimareader.h"

#include "base/msgbox/msgbox.h"
#include "docformats/xmltree.h"
#include "documents/record/doccodes.h"
#include "firms/address.h"
#include "platform/win/collate.h"

namespace {
namespace optimaxml {

const DateForm kDate = [] {
  DateForm f;
  f.timeAfter = true;
  f.emptyIsNull = true;
  return f;
}();


struct Entry {
  DocRecord d;
  ImportResult result;
  std::vector<DocPayment> payments;
  std::vector<ImportVatLine> lines;
  bool sale = false;
  bool skipped = false;
  bool internal = false;
  bool intraEu = false;
  bool triangular = false;
  bool farmer = false;
  std::string names, country, nip, street, house, flat, town, postal;
  std::string_view file;

  // An element's amount, rounded to 2 decimals; a value not read is told.
  CAmount Amount(const XmlNode& e, std::string_view element) {
    return ImportAmount(e.text, AmountForm(), ElementPlace(file, element), result).Round(2);
  }
  PackedDate Date(std::string_view text, std::string_view element) {
    return ImportDate(text, kDate, ElementPlace(file, element), result);
  }
};

// The amounts of one VAT item; true when they went to the basic rate as a
// sale whose output VAT the buyer settles.
bool ReadItem(const XmlNode& item, Entry& e) {
  DocRecord& d = e.d;
  std::string status;
  const XmlNode* rate = nullptr;
  CAmount net, vat;
  for (const XmlNode& k : item.kids) {
    if (k.name == "STAWKA_VAT") rate = &k;
    if (k.name == "STATUS_VAT") status = k.text;
    if (k.name == "NETTO_SYS2") net = e.Amount(k, "POZYCJA/NETTO_SYS2");
    if (k.name == "VAT_SYS2") vat = e.Amount(k, "POZYCJA/VAT_SYS2");
    if (k.name == "NETTO_SYS") {
      if (item.KidText("KOLUMNA_KPR") == "Zaszłości")
        d.freeColumnAmount += e.Amount(k, "POZYCJA/NETTO_SYS");
      else
        d.bookAmount += e.Amount(k, "POZYCJA/NETTO_SYS");
    }
    if (!e.sale && k.name == "RODZAJ_ZAKUPU") {
      const std::string kind = platform::win::ToUpperPl(k.text);
      if (kind == "INNE") d.group = 4;
      // A fixed asset goes to the VAT register alone, as the entry posts it.
      if (kind == "ŚRODKI TRWAŁE" || kind == "NIERUCHOMOŚCI") d.group = 5, d.inBook = 0;
      if (kind == "PALIWO") d.vatFlags |= vatflag::kFuel;
      if (kind == "ŚRODKI TRANSPORTU") d.vatFlags |= vatflag::kVehicles;
    }
    if (!e.sale && k.name == "ODLICZENIA_VAT" && k.text == "nie") d.deductVat = 0, d.netToBook = 0;
  }
  if (net.IsZero() && vat.IsZero()) return false;
  if (e.sale && !e.internal && d.vatDueKind != 0) {
    d.netBasic += net;
    if (!vat.IsZero()) e.result.SetError(12, "VAT został odrzucony");
    return true;
  }
  const std::int64_t hundredths =
      rate ? ImportPercent(rate->text, AmountForm(), ElementPlace(e.file, "POZYCJA/STAWKA_VAT"), e.result) : 0;
  if (hundredths != 0) {
    for (ImportVatLine& l : e.lines)
      if (l.rate == hundredths) {
        l.net += net, l.vat += vat;
        return false;
      }
    if (e.lines.size() < kMaxImportVatLines && hundredths > 0 && hundredths <= 10000)
      e.lines.push_back({net, vat, static_cast<std::uint16_t>(hundredths)});
    else
      e.result.SetError(10, "");
  } else if (status == "zwolniona") {
    d.netExempt += net;
  } else if (status == "nie podlega") {
    d.netNotSubject += net;
  } else {
    d.netZero += net;
  }
  return false;
}

void ReadItems(const XmlNode& items, Entry& e) {
  DocRecord& d = e.d;
  e.lines.clear();
  bool basic = false;
  for (const XmlNode& item : items.kids)
    if (item.name == "POZYCJA") basic = ReadItem(item, e) || basic;
  if (basic) {
    d.inVat = d.netBasic.IsZero() ? 0 : 1;
  } else {
    DistributeVatLines(d, e.result, e.farmer, e.lines);
    d.inVat = !e.lines.empty() || !d.netZero.IsZero() || !d.netNotSubject.IsZero() || !d.netExempt.IsZero();
  }
  if (!d.freeColumnAmount.IsZero()) d.SetRemarks("zaliczka");
}

void ReadPayments(const XmlNode& payments, Entry& e) {
  for (const XmlNode& p : payments.kids) {
    if (p.name != "PLATNOSC") continue;
    DocPayment pay;
    pay.date = e.Date(p.KidText("TERMIN_PLAT"), "PLATNOSC/TERMIN_PLAT");
    const XmlNode* amount = p.Kid("KWOTA_PLN_PLAT");
    if (amount) pay.amount = e.Amount(*amount, "PLATNOSC/KWOTA_PLN_PLAT");
    pay.currency = "PLN";
    pay.rate1 = pay.rate2 = 10;
    const std::string form = p.KidText("FORMA_PLATNOSCI_PLAT");
    for (std::uint8_t m : {3, 2, 1})
      if (form == DocPayment::GetMethodName(m)) pay.method = m;
    if (pay.date == 0 || pay.amount.IsZero()) continue;
    if (e.payments.size() < static_cast<std::size_t>(kMaxDocPayments))
      e.payments.push_back(pay);
    else
      e.result.SetError(12, "więcej niż 256 płatności");
  }
}

void ReadJpkCodes(const XmlNode& codes, Entry& e) {
  DocRecord& d = e.d;
  for (const XmlNode& code : codes.kids) {
    if (code.name != "KOD_JPK") continue;
    for (const XmlNode& k : code.kids) {
      if (k.name != "KOD") continue;
      if (!e.sale) {
        if (const std::uint8_t t = ParsePurchaseDocType(k.text))
          d.jpkDocType = t;
        else
          d.proc |= ParseProcedureMarkOld(k.text);
      } else if (const std::uint8_t t = ParseSalesDocType(k.text)) {
        d.jpkDocType = t;
      } else if (k.text.starts_with("GTU_")) {
        const auto n = ImportInteger(std::string_view(k.text).substr(4), 1, 13, ElementPlace(e.file, "KOD_JPK/KOD"),
                                     e.result);
        if (n >= 1 && n <= 13) d.GTU |= 1 << (n - 1);
      } else {
        d.proc |= ParseProcedureMark(k.text);
      }
    }
  }
}

// One register entry; false when it is passed over.
bool ReadEntry(const XmlNode& doc, const DocImportContext& c, Entry& e) {
  DocRecord& d = e.d;
  d.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.lumpSumRate);
  d.inBook = 1, d.inVat = 1, d.subKind = 1, d.specialForm = 2, d.netToBook = 1;
  if (e.sale) {
    d.group = 1;
  } else {
    d.group = 2, d.salesRelation = 1, d.deductVat = 1, d.vatDueKind = 0;
  }
  for (const XmlNode& k : doc.kids) {
    const std::string& t = k.text;
    if (k.name == "DATA_WYSTAWIENIA" || (!e.sale && k.name == "DATA_WPLYWU")) {
      d.DocDate = d.DataVAT = d.receiptDate = d.entryDate = d.InvDate = e.Date(t, k.name);
    } else if (k.name == "TERMIN") {
      d.AgeDate = e.Date(t, k.name);
    } else if (k.name == "NUMER") {
      d.SetNumber(t);
      if (e.sale && !c.importReceipts && (t.starts_with("PA/") || t.starts_with("PAKOR/"))) return false;
    } else if (k.name == "WEWNETRZNA") {
      e.internal = platform::win::ToUpperPl(t) == "TAK";
      if (e.internal && !e.sale) return false;
    } else if (k.name == "EKSPORT") {
      const std::string v = platform::win::ToUpperPl(t);
      if (v.starts_with("WEWNĄTRZUNIJNY")) e.intraEu = true;
      if (v == "WEWNĄTRZUNIJNY TRÓJSTRONNY") e.triangular = true;
      if (v == "TAK" || v == "TAK-ZWROTY") {
        if (e.sale)
          d.zeroRateKind = 1;
        else
          d.vatDueKind = 2;
      }
      if (v == "PODATNIKIEM JEST NABYWCA") d.vatDueKind = 3;
    } else if (k.name == "NAZWA1" || k.name == "NAZWA2" || k.name == "NAZWA3") {
      if (!t.empty()) e.names += (e.names.empty() ? "" : " ") + t;
    } else if (k.name == "NIP_KRAJ") {
      e.country = t == "PL" ? "" : t;
    } else if (k.name == "NIP") {
      e.nip = t;
    } else if (k.name == "ULICA") {
      e.street = t;
    } else if (k.name == "NR_DOMU") {
      e.house = t;
    } else if (k.name == "NR_LOKALU") {
      e.flat = t;
    } else if (k.name == "MIASTO") {
      e.town = t;
    } else if (k.name == "KOD_POCZTOWY") {
      e.postal = t;
    } else if (!e.sale && k.name == "ROLNIK") {
      e.farmer = platform::win::ToUpperPl(t) == "TAK";
    } else if (k.name == "POZYCJE") {
      ReadItems(k, e);
    } else if (k.name == "PLATNOSCI") {
      ReadPayments(k, e);
    } else if (k.name == "KODY_JPK") {
      ReadJpkCodes(k, e);
    }
  }
  if (e.sale && e.internal && (d.vatDueKind == 3 || e.intraEu)) {
    d.group = 2, d.inBook = 0;
    if (e.intraEu) d.vatDueKind = 1;
    if (e.triangular) d.vatFlags |= vatflag::kTriangular;
  } else if (!e.sale && (d.vatDueKind == 3 || e.intraEu)) {
    d.vatDueKind = 0, d.deductVat = 0;
  } else if (e.sale && !e.internal && e.intraEu) {
    d.zeroRateKind = 2;
    d.vatFlags |= vatflag::kArt100;
    if (e.triangular) d.vatFlags |= vatflag::kTriangular;
  }
  CheckImportMonth(d, e.result, c, true);
  d.DeriveOrd(c.salesNumberPattern);
  if (!e.nip.empty()) d.SetContractorNip(e.country + e.nip);
  d.SetContractorName(e.names);
  d.SetContractorAddress(JoinCommaSeparated(JoinPrefixedValue(e.postal, e.town),
                                            FormatStreetLine(e.street, e.house, e.flat)));
  if (d.description.empty()) d.SetDescriptionFromKind();
  return true;
}

}  // namespace optimaxml
}  // namespace

bool ReadOptimaXmlFile(const std::string& path, const DocImportContext& c, std::vector<ImportedDocument>& list) {
  using namespace optimaxml;
  const std::size_t start = list.size();
  if (!CheckImportFileSize(path)) return false;
  const std::string file = ImportFileName(path);
  const XmlFileOutcome outcome = ReadXmlElements(
      path, 3,
      [](const XmlNode& root) {
        if (root.name == "ROOT") return true;
        MsgBox("To nie jest plik z dokumentami z Optimy", MB_ICONSTOP);
        return false;
      },
      [&](const XmlNode& doc, const std::string& parent) {
        const bool sale = parent == "REJESTRY_SPRZEDAZY_VAT" && doc.name == "REJESTR_SPRZEDAZY_VAT";
        if (!sale && !(parent == "REJESTRY_ZAKUPU_VAT" && doc.name == "REJESTR_ZAKUPU_VAT")) return;
        Entry e;
        e.sale = sale;
        e.file = file;
        if (ReadEntry(doc, c, e)) list.emplace_back(e.d, std::move(e.payments), e.result);
      });
  if (outcome == XmlFileOutcome::kUnreadable) MsgBox("Nie udało się odczytać pliku XML", MB_ICONSTOP);
  if (outcome == XmlFileOutcome::kRead) CheckImportedSums(list, start, file);
  return FinishImport(list, start, outcome != XmlFileOutcome::kRead,
                      "Plik nie zawiera dokumentów podlegających importowi");
}
