// The JPK_V7M and JPK_V7K files of other programs: their register rows as
// documents of the firm.
#include <algorithm>
#include <array>
#include <map>

#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "base/xml/xmldate.h"
#include "documents/record/doccodes.h"
#include "edeclarations/kit/runprogress.h"
#include "firms/net/regon.h"
#include "firms/net/vies.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/import/importreader.h"
#include "jpk/import/jpkimport.h"
#include "jpk/v7/v7data.h"
#include "vatdeclarations/rates/vatrates.h"

namespace {

using Fields = JpkRowFields;
using Amounts = std::array<CAmount, 64>;

void SalesRow(const Fields& fields, const JpkImportContext& c,
              std::vector<ImportedDocument>& list) {
  DocRecord first;
  first.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.initValue);
  first.inVat = 1;
  first.group = 1;
  first.subKind = 1;
  Amounts k{};
  CAmount marginRest;
  std::string prefix;
  bool vatDateSet = false;
  PackedDate paymentDate = 0;
  bool correction = false;
  for (const auto& [name, text] : fields) {
    if (name == "KodKrajuNadaniaTIN") {
      prefix = text;
    } else if (name == "NrKontrahenta") {
      first.SetContractorNip(prefix + text);
    } else if (name == "NazwaKontrahenta") {
      first.SetContractorName(text);
    } else if (name == "DowodSprzedazy") {
      first.SetNumber(text);
    } else if (name == "DataWystawienia") {
      first.InvDate = first.AgeDate = ParseXmlDate(text);
      if (!vatDateSet) first.DocDate = first.DataVAT = first.InvDate;
    } else if (name == "DataSprzedazy") {
      if (const PackedDate d = ParseXmlDate(text)) {
        first.DocDate = first.DataVAT = d;
        vatDateSet = true;
      }
    } else if (name == "TypDokumentu") {
      first.jpkDocType = ParseSalesDocType(text);
    } else if (name.rfind("GTU_", 0) == 0) {
      const int n = std::atoi(name.c_str() + 4);
      if (text == "1" && n >= 1 && n <= 13) first.GTU |= 1 << (n - 1);
    } else if (name == "KorektaPodstawyOpodt") {
      if (text == "1") {
        correction = true;
        first.sprz_kor = first.DocDate;
        first.DocDate = first.DataVAT = PackedLastDayOfMonth(c.year, c.month);
      }
    } else if (name == "TerminPlatnosci") {
      first.AgeDate = ParseXmlDate(text);
    } else if (name == "DataZaplaty") {
      paymentDate = ParseXmlDate(text);
    } else if (name == "SprzedazVAT_Marza") {
      marginRest += JpkAmount(text);
    } else if (const int n = JpkKNumber(name); n >= 0) {
      k[static_cast<std::size_t>(n)] = JpkAmount(text);
      marginRest -= k[static_cast<std::size_t>(n)];
    } else if (const std::int32_t bit = ParseProcedureMark(name); bit && text == "1") {
      first.proc |= bit;
    }
  }
  const PackedDate later = std::max(first.DocDate, first.InvDate);
  first.entryDate = later;
  first.receiptDate = correction ? paymentDate : later;
  first.vatRateSet =
      static_cast<std::uint8_t>(VatScaleForMonth(JpkMonthIndex(first.InvDate ? first.InvDate : first.DocDate)) + 1);
  ImportResult result;
  JpkMonthCheck(first, result, c, false);

  std::array<DocRecord, 11> docs;
  docs.fill(first);
  std::array<bool, 11> used{};
  auto K = [&](int n) { return k[static_cast<std::size_t>(n)]; };
  DocRecord& d1 = docs[0];
  auto put = [&](int i) -> DocRecord& {
    used[static_cast<std::size_t>(i)] = true;
    return docs[static_cast<std::size_t>(i)];
  };
  if (!K(10).IsZero()) put(0).netExempt = K(10);
  if (!K(15).IsZero() || !K(16).IsZero()) {
    put(0).netSuperReduced = K(15);
    d1.vatSuperReduced = K(16);
  }
  if (!K(17).IsZero() || !K(18).IsZero()) {
    put(0).netReduced = K(17);
    d1.vatReduced = K(18);
  }
  if (!K(19).IsZero() || !K(20).IsZero()) {
    put(0).netBasic = K(19);
    d1.vatBasic = K(20);
  }
  int ns = 0;  // the not-subject sequence
  if (!K(12).IsZero()) {
    DocRecord& d = put(ns++);
    d.netNotSubject = K(12);
    d.vatFlags |= vatflag::kArt100;
  }
  if (const CAmount rest = K(11) - K(12); !rest.IsZero()) put(ns++).netNotSubject = rest;
  if ((first.proc & (procmark::kMR_T | procmark::kMR_UZ)) && marginRest > CAmount())
    put(ns++).netNotSubject = marginRest;
  int zs = 0;  // the zero-rate sequence
  if (!K(14).IsZero()) {
    DocRecord& d = put(zs++);
    d.netZero = K(14);
    d.zeroRateArt129 = 1;
    d.zeroRateKind = 0;
  }
  const struct {
    CAmount amount;
    std::uint8_t kind;
  } zeros[] = {{K(13) - K(14), 0}, {K(21), 2}, {K(22), 1}};
  for (const auto& z : zeros)
    if (!z.amount.IsZero()) {
      DocRecord& d = put(zs++);
      d.netZero = z.amount;
      d.zeroRateKind = z.kind;
    }
  int next = std::max({ns, zs, used[0] ? 1 : 0});
  const struct {
    int net;
    std::uint8_t dueKind;
    bool art28b;
  } reverse[] = {{23, 1, false}, {25, 4, false}, {27, 2, false}, {29, 2, true}, {31, 3, false}};
  for (const auto& r : reverse) {
    if (K(r.net).IsZero() && K(r.net + 1).IsZero()) continue;
    if (next >= 11) break;
    DocRecord& d = put(next++);
    d.netBasic = K(r.net);
    d.vatBasic = K(r.net + 1);
    d.vatDueKind = r.dueKind;
    if (r.art28b) d.vatFlags |= vatflag::kArt28b;
    d.group = 2;
    d.subKind = 1;
  }
  for (int i = 0; i < 11; ++i)
    if (used[static_cast<std::size_t>(i)]) JpkAddImported(docs[static_cast<std::size_t>(i)], result, c, list);
}

void PurchaseRow(const Fields& fields, const JpkImportContext& c,
                 std::vector<ImportedDocument>& list) {
  DocRecord first;
  first.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.initValue);
  first.inVat = 1;
  first.group = 2;
  first.subKind = 1;
  Amounts k{};
  std::string prefix;
  CAmount margin;
  for (const auto& [name, text] : fields) {
    if (name == "KodKrajuNadaniaTIN") {
      prefix = text;
    } else if (name == "NrDostawcy") {
      first.SetContractorNip(prefix + text);
    } else if (name == "NazwaDostawcy") {
      first.SetContractorName(text);
    } else if (name == "DowodZakupu") {
      first.SetNumber(text);
    } else if (name == "DataZakupu") {
      const PackedDate d = ParseXmlDate(text);
      first.InvDate = first.AgeDate = first.receiptDate = first.DocDate = first.DataVAT = d;
    } else if (name == "DataWplywu") {
      const PackedDate d = ParseXmlDate(text);
      first.receiptDate = first.DocDate = first.DataVAT = d;
    } else if (name == "DokumentZakupu") {
      first.jpkDocType = ParsePurchaseDocType(text);
    } else if (name == "ZakupVAT_Marza") {
      margin = JpkAmount(text);
      if (!margin.IsZero()) first.proc |= procmark::kMR_UZ;
    } else if (const int n = JpkKNumber(name); n >= 0) {
      k[static_cast<std::size_t>(n)] = JpkAmount(text);
    } else if (const std::int32_t bit = ParseProcedureMarkOld(name); bit && text == "1") {
      first.proc |= bit;
    }
  }
  first.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(JpkMonthIndex(first.DocDate)) + 1);
  ImportResult result;
  JpkMonthCheck(first, result, c, false);
  DocRecord docs[2] = {first, first};
  ImportResult results[2] = {result, result};
  bool used[2] = {false, false};
  int next = 0;
  int otherIndex = -1;
  CAmount nets;
  const struct {
    int net;
    std::uint8_t group;
  } pairs[] = {{40, 5}, {42, 2}};
  for (const auto& p : pairs) {
    const CAmount net = k[static_cast<std::size_t>(p.net)];
    const CAmount vat = k[static_cast<std::size_t>(p.net + 1)];
    if (net.IsZero() && vat.IsZero()) continue;
    DocRecord& d = docs[next];
    d.group = p.group;
    if (!PlaceAmountsByRate(d, net, vat)) results[next].SetError(10, "");
    nets += net;
    used[next] = true;
    if (p.group == 2) otherIndex = next;
    ++next;
  }
  if (!margin.IsZero() && margin != nets) {
    int i = otherIndex;
    if (i < 0 && next < 2) {
      i = next++;
      docs[i].group = 2;
    }
    if (i >= 0) {
      docs[i].netNotSubject += margin - nets;
      used[i] = true;
    }
  }
  for (int i = 0; i < 2; ++i)
    if (used[i]) JpkAddImported(docs[i], results[i], c, list);
}

// The addresses of the documents' contractors from the REGON register and
// VIES; false when a service failed or the user cancelled.
bool LookUpAddresses(std::vector<ImportedDocument>& list) {
  std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Pobieranie adresów kontrahentów...");
  progress->SetRange(static_cast<int>(list.size()));
  std::map<std::string, std::string> cache;
  ViesClient vies;
  bool viesOpen = false;
  bool ok = true;
  int i = 0;
  for (ImportedDocument& item : list) {
    DocRecord& doc = item.document;
    std::string country, number;
    SplitCountryPrefix(doc.GetContractorVatId(), country, number);
    const std::string key = country + "\t" + number + "\t" + doc.GetContractorName();
    auto it = cache.find(key);
    std::string address;
    if (it != cache.end()) {
      address = it->second;
    } else {
      bool answered;
      if (!country.empty() && country != "PL" && IsValidEuVatNumber(country + number, false)) {
        if (!viesOpen) viesOpen = vies.Open();
        answered = viesOpen && vies.LookupAddress(country, number, address);
      } else {
        answered = RegonAddressByNip(number, doc.GetContractorName(), address);
      }
      if (!answered) {
        ok = false;
        break;
      }
      cache[key] = address;
    }
    if (address == kViesInvalidMarker)
      item.result.SetError(12, "numer VAT jest nieważny wg VIES");
    else if (!address.empty())
      doc.SetContractorAddress(address);
    progress->SetPos(++i);
    if (i % 10 == 0 && progress->Pump()) {
      ok = false;
      break;
    }
  }
  if (viesOpen) vies.Close();
  return ok;
}

}  // namespace

bool ImportJpkV7(const std::string& path, const JpkImportContext& c,
                 std::vector<ImportedDocument>& out) {
  out.clear();
  std::vector<ImportedDocument> list;
  JpkImportReader r;
  if (!r.Open(path)) return false;
  JpkPullReader& in = r.reader();
  std::string section, systemCode, version, formText;
  int fileYear = 0, fileMonth = 0, variant = -1;
  bool headerDone = false, stopRegisters = false, inRow = false;
  bool natural = false, firstChild = true;
  std::string nip, firstName, surname, fullName;
  Fields fields;
  for (;;) {
    const JpkPullReader::Event e = r.NextBelowRoot("To nie jest plik JPK_V7");
    if (e == JpkPullReader::Event::kError) return false;
    if (e == JpkPullReader::Event::kEof) break;
    const bool start = e == JpkPullReader::Event::kStart;
    const std::string& name = in.LocalName();
    const int depth = in.Depth();
    if (depth == 2) {
      if (start) {
        section = name;
        if (section == "Ewidencja" && !headerDone) {
          MsgBox("To nie jest plik JPK_V7");
          return false;
        }
        continue;
      }
      if (section == "Naglowek") {
        headerDone = true;
        for (int v = 0; v < 2 && variant < 0; ++v)
          for (int q = 0; q < 2 && variant < 0; ++q)
            if (V7VariantOfCodes(q == 1, systemCode, version) == v &&
                r.rootNamespace() == V7VariantOf(v).formNamespace[q])
              variant = v;
        if (variant < 0) return JpkRefuseVersion(systemCode.empty() ? "wybranego JPK_V7" : systemCode, version);
        if ((fileYear != c.year || fileMonth != c.month) &&
            !JpkAcceptOtherMonth("Ten JPK_V7 zawiera faktury z miesiąca " + FormatMonthYear(fileYear, fileMonth)))
          return false;
      } else if (section == "Podmiot1") {
        const std::string description = natural ? "osoby fizycznej " + firstName + " " + surname
                                                : "firmy \"" + fullName + "\"";
        if (!JpkAcceptFirmNip(c, nip, description)) return false;
      }
      section.clear();
      continue;
    }
    if (section == "Naglowek" && depth == 3) {
      if (start && name == "KodFormularza") {
        systemCode = in.Attribute("kodSystemowy");
        version = in.Attribute("wersjaSchemy");
      } else if (!start && name == "KodFormularza") {
        if (in.Text() != "JPK_VAT") {
          MsgBox("To nie jest plik JPK_V7");
          return false;
        }
      } else if (!start && name == "Rok") {
        fileYear = std::atoi(in.Text().c_str());
      } else if (!start && name == "Miesiac") {
        fileMonth = std::atoi(in.Text().c_str());
      }
    } else if (section == "Podmiot1") {
      if (start && depth == 3 && firstChild) {
        natural = name == "OsobaFizyczna";
        firstChild = false;
      } else if (!start && depth == 4) {
        const std::string text = ImportedText(in.Text());
        if (name == "NIP") nip = text;
        else if (name == "ImiePierwsze") firstName = text;
        else if (name == "Nazwisko") surname = text;
        else if (name == "PelnaNazwa") fullName = text;
      }
    } else if (section == "Ewidencja" && !stopRegisters) {
      if (depth == 3 && start) {
        if (name == "ZakupWiersz" && c.salesOnly) {
          stopRegisters = true;
          continue;
        }
        inRow = name == "SprzedazWiersz" || name == "ZakupWiersz";
        fields.clear();
      } else if (depth == 4 && !start && inRow) {
        fields.emplace_back(name, ImportedText(in.Text()));
      } else if (depth == 3 && !start && inRow) {
        if (name == "SprzedazWiersz")
          SalesRow(fields, c, list);
        else
          PurchaseRow(fields, c, list);
        inRow = false;
      }
    }
  }
  if (list.empty()) {
    MsgBox("W pliku nie jest zapisany żaden dokument", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (c.lookUpAddresses && !LookUpAddresses(list)) return false;
  out = std::move(list);
  return true;
}
