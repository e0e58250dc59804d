// JPK_VAT files of other programs: register rows as documents.
#include <array>
#include <cmath>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"
#include "base/xml/xmldate.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/import/importreader.h"
#include "jpk/import/jpkimport.h"
#include "vatrates/rates/vatrates.h"

namespace {

// The three tables and kFirstPurchase run in parallel, indexed by the zero-based variant, so
// variant text "1" is index 0. Version "1-0" stands there twice, so a header is recognised only
// when text, version and namespace all agree at the same index.
constexpr const char* kVatNs[3] = {"http://jpk.mf.gov.pl/wzor/2016/03/09/03094/",
                                   "http://jpk.mf.gov.pl/wzor/2016/10/26/10261/",
                                   "http://jpk.mf.gov.pl/wzor/2017/11/13/1113/"};
constexpr const char* kVatVariantText[3] = {"1", "2", "3"};
constexpr const char* kVatVersion[3] = {"1-0", "1-0", "1-1"};
// K number of the first purchase net amount; its tax and a second net and tax pair follow
// directly. Index 0 gives K_42/K_43 and K_44/K_45, the others K_43/K_44 and K_45/K_46.
constexpr int kFirstPurchase[3] = {42, 43, 43};

// The eight marks of the VAT block in their order.
void SetMarks(DocRecord& d, std::uint8_t inBook, std::uint8_t group, std::uint8_t deductVat) {
  d.inBook = inBook;
  d.inVat = 1;
  d.group = group;
  d.subKind = 1;
  d.specialForm = 2;
  d.salesRelation = 1;
  d.deductVat = deductVat;
  d.netToBook = 1;
}

// State of one import, kept across the rows of a file. The context and the list are held by
// reference and must outlive it. variant stays -1 until the header is recognised; Sales and
// Purchase need it set, because it picks the element names and indexes kFirstPurchase.
struct VatImport {
  const JpkImportContext& c;
  std::vector<ImportedDocument>& list;
  int variant = -1;
  JpkRowWarnings warnings{};

  bool Add(DocRecord& doc, const ImportResult& result, const std::string& place) {
    return JpkAddImported(doc, result, c, list, place);
  }
  // False when a value was refused (told).
  bool Sales(const JpkRowFields& fields);
  // The domestic reverse charge (K_31) ended with October 2019 (art. 17 ust.
  // 1 pkt 7 and 8 of the VAT act repealed from 1.11.2019), and its supplier
  // charges no tax: a tax of the row without its base can only be the
  // supply's.
  void CheckBuyerLiableSupply(const JpkRowWarnings::Amounts& k, PackedDate date,
                              const std::string& place, std::string& note);
  bool Purchase(const JpkRowFields& fields);
};

// Turns one sales row into up to 11 documents that share its dates, number and contractor. The
// fields are read into a common record first, then the amounts are spread over copies of it, since
// one document has room for a single zero rate kind and a single due kind. A row with no amounts
// gives no document.
bool VatImport::Sales(const JpkRowFields& fields) {
  DocRecord first;
  first.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.initValue);
  SetMarks(first, 1, 1, 1);
  // Indexed by K number, so k[19] is K_19. Amounts the row doesn't have stay zero, which the code
  // below reads as absent.
  std::array<CAmount, 64> k{};
  // Lets DataSprzedazy win for the sale and VAT dates in whichever order the two elements come.
  // Issued on 5 March and sold on 28 February: InvDate is 5 March, DocDate and DataVAT are 28
  // February. Without DataSprzedazy the issue date serves for all.
  bool vatDateSet = false;
  for (const auto& [name, text] : fields) {
    PackedDate date = 0;
    if (name == "DataWystawienia") {
      if (!JpkReadDate(name, text, date)) return false;
      first.InvDate = first.AgeDate = date;
      if (!vatDateSet) first.DocDate = first.DataVAT = first.InvDate;
    } else if (name == "DataSprzedazy") {
      if (!JpkReadDate(name, text, date)) return false;
      first.DocDate = first.DataVAT = date;
      vatDateSet = true;
    } else if (name == (variant == 0 ? "NrDokumentu" : "DowodSprzedazy")) {
      first.SetNumber(text);
    } else if (name == (variant == 0 ? "NazwaNabywcy" : "NazwaKontrahenta")) {
      first.SetContractorName(text);
    } else if (name == (variant == 0 ? "AdresNabywcy" : "AdresKontrahenta")) {
      first.SetContractorAddress(text);
    } else if (variant >= 1 && name == "NrKontrahenta") {
      first.SetContractorNip(text);
    } else if (const int n = JpkKNumber(name); n >= 0) {
      if (!JpkReadAmount(name, text, k[static_cast<std::size_t>(n)])) return false;
    }
  }
  first.receiptDate = std::max(first.DocDate, first.InvDate);
  first.vatRateSet =
      static_cast<std::uint8_t>(VatScaleForMonth(JpkMonthIndex(first.InvDate ? first.InvDate : first.DocDate)) + 1);
  const std::string place = JpkRowPlace("SprzedazWiersz", "LpSprzedazy", fields);
  std::string note;
  // The supply where the buyer is the taxpayer first: its tax of a row
  // without the base is told with what it means.
  CheckBuyerLiableSupply(k, first.DocDate, place, note);
  warnings.CheckSaleAmounts(k, JpkVatSalePairs(), place, note);
  // One result serves the whole row, so each document made from it carries the same messages.
  ImportResult result;
  JpkMonthCheck(first, result, c, false);
  if (!note.empty()) result.SetError(12, note);
  // Eleven slots suffice: zero rates take at most four, sharing them with the not-subject and
  // domestic amounts, and the special table adds at most seven.
  std::array<DocRecord, 11> docs;
  docs.fill(first);
  std::array<bool, 11> used{};
  auto K = [&](int n) { return k[static_cast<std::size_t>(n)]; };
  // Marks a slot for adding and returns it. A repeated call doesn't reset the slot, so several
  // kinds of amounts can meet in one document.
  auto put = [&](int i) -> DocRecord& {
    used[static_cast<std::size_t>(i)] = true;
    return docs[static_cast<std::size_t>(i)];
  };
  // K_10 is the base of the offsets below: f + 5 is K_15, f + 9 is K_19.
  const int f = 10;
  DocRecord& d1 = docs[0];
  if (!K(f).IsZero()) put(0).netExempt = K(f);
  if (!K(f + 5).IsZero() || !K(f + 6).IsZero()) {
    put(0).netSuperReduced = K(f + 5);
    d1.vatSuperReduced = K(f + 6);
  }
  if (!K(f + 9).IsZero() || !K(f + 10).IsZero()) {
    put(0).netBasic = K(f + 9);
    d1.vatBasic = K(f + 10);
  }
  // K_17 and K_18 may mix the reduced and the taxi rate, and only the tax can tell them apart. Tax
  // that matches either rate to the grosz settles it; otherwise the share of the taxi rate is
  // worked out from the effective rate.
  const CAmount n7 = K(f + 7), v7 = K(f + 8);
  if (!n7.IsZero() || !v7.IsZero()) {
    put(0);
    const auto era = static_cast<std::uint8_t>(d1.GetVatRateEra());
    const CRatio r1 = VatRateForCode(vatcode::kReduced, era);
    const CRatio r11 = VatRateForCode(vatcode::kTaxi, era);
    d1.netReduced = n7;
    d1.vatReduced = v7;
    if (MulAmountByRatio(n7, r1).Round(2) == v7) {
    } else if (MulAmountByRatio(n7, r11).Round(2) == v7) {
      d1.netReduced = d1.vatReduced = CAmount();
      d1.netTaxi = n7;
      d1.vatTaxi = v7;
    } else if (!n7.IsZero()) {
      const double a = r1.GetValue() / 10000.0, b = r11.GetValue() / 10000.0;
      // Share of the net at the taxi rate. With rates of 8% and 4%, net 1000.00 and tax 60.00:
      // (0.06 - 0.08) / (0.04 - 0.08) = 0.5, so 500.00 with tax 20.00 goes to taxi and 500.00 with
      // 40.00 stays reduced. Equal rates give -1, which means no split.
      const double w = b != a ? (v7.ToDouble() / n7.ToDouble() - a) / (b - a) : -1;
      // A share under 1% or beyond 101% leaves everything at the reduced rate as set above; from
      // 99% up the whole amount counts as taxi.
      if (w >= 0.01 && w <= 1.01) {
        if (w >= 0.99) {
          d1.netReduced = d1.vatReduced = CAmount();
          d1.netTaxi = n7;
          d1.vatTaxi = v7;
        } else {
          const CAmount net11 = MultiplyAmountByDouble(n7, w).Round(2);
          const CAmount vat11 = MulAmountByRatio(net11, r11).Round(2);
          d1.netTaxi = net11;
          d1.vatTaxi = vat11;
          // The reduced part is what remains, not a separate calculation, so both parts add up
          // exactly to K_17 and K_18.
          d1.netReduced = n7 - net11;
          d1.vatReduced = v7 - vat11;
        }
      }
    }
  }
  // The not-subject and the zero rate amounts each count slots from 0, so they share documents
  // with each other and with the domestic amounts where they can.
  int ns = 0;
  if (!K(f + 2).IsZero()) {
    DocRecord& d = put(ns++);
    d.netNotSubject = K(f + 2);
    d.vatFlags |= vatflag::kArt100;
  }
  // K_12 is contained in K_11, so only the difference is left to enter. K_11 of 1000.00 with K_12
  // of 300.00 gives one document of 300.00 with the kArt100 flag and one of 700.00 without it.
  if (const CAmount rest = K(f + 1) - K(f + 2); !rest.IsZero()) put(ns++).netNotSubject = rest;
  int zs = 0;
  if (!K(f + 4).IsZero()) {
    DocRecord& d = put(zs++);
    d.netZero = K(f + 4);
    d.zeroRateArt129 = 1;
    d.zeroRateKind = 0;
  }
  // K_13 likewise contains K_14, which has its own document above; K_21 and K_22 stand alone. Each
  // amount needs its own slot because zeroRateKind differs.
  const struct {
    CAmount amount;
    std::uint8_t kind;
  } zeros[] = {{K(f + 3) - K(f + 4), 0}, {K(f + 11), 2}, {K(f + 12), 1}};
  for (const auto& z : zeros)
    if (!z.amount.IsZero()) {
      DocRecord& d = put(zs++);
      d.netZero = z.amount;
      d.zeroRateKind = z.kind;
    }
  // First slot above those taken so far. The special entries must not share a document, as
  // SetMarks would overwrite the marks of the amounts already there.
  int next = std::max({ns, zs, used[0] ? 1 : 0});
  // net is the K number of the base; with pair the tax is in the next K. K_31 alone has no tax
  // field and is the only one marked as a sale.
  const struct {
    int net;
    bool pair;
    std::uint8_t dueKind;
    bool art28b;
    bool art17;
    bool sale;
  } special[] = {{23, true, 1, false, false, false}, {25, true, 4, false, false, false},
                 {27, true, 2, false, false, false}, {29, true, 2, true, false, false},
                 {31, false, 3, false, false, true}, {32, true, 3, false, false, false},
                 {34, true, 3, false, true, false}};
  for (const auto& s : special) {
    const CAmount net = K(s.net), vat = s.pair ? K(s.net + 1) : CAmount();
    if (net.IsZero() && vat.IsZero()) continue;
    if (next >= 11) break;
    DocRecord& d = put(next++);
    d.netExempt = d.netSuperReduced = d.vatSuperReduced = d.netBasic = d.vatBasic = CAmount();
    SetMarks(d, 0, s.sale ? 1 : 2, s.sale ? 1 : 0);
    // The basic rate fields take the amounts whatever the actual rate, with the tax just as the
    // file gives it.
    d.netBasic = net;
    d.vatBasic = vat;
    d.vatDueKind = s.dueKind;
    if (s.art28b) d.vatFlags |= vatflag::kArt28b;
    // The buyer's acquisition under art. 17 ust. 1 pkt 7 or 8 (K_34). The
    // supplier's K_31 tells goods from services nowhere: taken as goods
    // (pkt 7), the entry may make them services.
    if (s.art17) d.docFlags |= docflag::kArt17Point7or8;
  }
  // When Add fails, documents of earlier slots may already be in the list; the caller clears it.
  for (int i = 0; i < 11; ++i)
    if (used[static_cast<std::size_t>(i)] && !Add(docs[static_cast<std::size_t>(i)], result, place))
      return false;
  return true;
}

// Only warns: the amounts stay as read. Text put in note ends up as error 12 on the documents of
// the row.
void VatImport::CheckBuyerLiableSupply(const JpkRowWarnings::Amounts& k, PackedDate date,
                                       const std::string& place, std::string& note) {
  if (k[31].IsZero()) return;
  if (date >= kBuyerLiableSupplyEnd)
    warnings.Add("K_31 " + place + " ma datę " + FormatPackedDate(date) +
                     ", a dostawy, dla których podatnikiem jest nabywca zgodnie z art. 17 ust. 1 "
                     "pkt 7 i 8 ustawy o VAT, są tylko do 31 października 2019 r.",
                 "K_31 po październiku 2019 r.", note);
  // Tests the tax fields K_16, K_18 and K_20 against their bases and tells only the first hit.
  // K_19 empty with K_20 of 230.00 is told; with a base in K_19 the row may hold an ordinary sale
  // as well, so it passes.
  for (const std::size_t base : {15u, 17u, 19u}) {
    const CAmount tax = k[base + 1];
    if (tax.IsZero() || !k[base].IsZero()) continue;
    warnings.Add("K_31 " + place + " ma podatek bez jego podstawy (K_" + std::to_string(base + 1) +
                     " " + JpkAmountText(tax) +
                     "), a dostawca, gdy podatnikiem jest nabywca, nie nalicza podatku",
                 "K_31 z podatkiem", note);
    break;
  }
}

// Turns one purchase row into at most two documents, one for each net and tax pair that isn't
// empty. A malformed amount in any K field refuses the row, even a field that no document uses.
bool VatImport::Purchase(const JpkRowFields& fields) {
  DocRecord first;
  first.Init(c.registerKind, MakePackedDate(c.year, c.month, 1), c.initValue);
  SetMarks(first, 1, 1, 1);
  first.vatDueKind = 0;
  std::array<CAmount, 64> k{};
  for (const auto& [name, text] : fields) {
    PackedDate d = 0;
    if (name == (variant == 0 ? "DataWplywuFaktury" : "DataWplywu")) {
      if (!JpkReadDate(name, text, d)) return false;
      // Overrides three of the dates DataZakupu has set, as DataWplywu follows it in the row.
      // Bought on 28 January and received on 3 February: InvDate and AgeDate stay in January, the
      // other three move to February. In variant index 0 this is the only date, so it fills
      // InvDate and AgeDate too.
      first.receiptDate = first.DataVAT = first.DocDate = d;
      if (variant == 0) first.InvDate = first.AgeDate = d;
    } else if (variant >= 1 && name == "DataZakupu") {
      if (!JpkReadDate(name, text, d)) return false;
      first.InvDate = first.AgeDate = first.receiptDate = first.DataVAT = first.DocDate = d;
    } else if (name == (variant == 0 ? "NrFaktury" : "DowodZakupu")) {
      first.SetNumber(text);
    } else if (name == (variant == 0 ? "NazwaWystawcy" : "NazwaDostawcy")) {
      first.SetContractorName(text);
    } else if (name == (variant == 0 ? "AdresWystawcy" : "AdresDostawcy")) {
      first.SetContractorAddress(text);
    } else if (name == (variant == 0 ? "NrIdWystawcy" : "NrDostawcy")) {
      first.SetContractorNip(text);
    } else if (const int n = JpkKNumber(name); n >= 0) {
      if (!JpkReadAmount(name, text, k[static_cast<std::size_t>(n)])) return false;
    }
  }
  const std::string place = JpkRowPlace("ZakupWiersz", "LpZakupu", fields);
  std::string note;
  warnings.CheckPairs(k, JpkVatPurchasePairs(variant), place, note);
  ImportResult result;
  JpkMonthCheck(first, result, c, true);
  if (!note.empty()) result.SetError(12, note);
  const int p = kFirstPurchase[variant];
  DocRecord docs[2] = {first, first};
  bool used[2] = {false, false};
  int next = 0;
  const struct {
    int net;
    std::uint8_t inBook;
    std::uint8_t group;
  } pairs[] = {{p, 0, 5}, {p + 2, 1, 2}};
  for (const auto& pr : pairs) {
    const CAmount net = k[static_cast<std::size_t>(pr.net)];
    const CAmount vat = k[static_cast<std::size_t>(pr.net + 1)];
    if (net.IsZero() && vat.IsZero()) continue;
    // Documents are packed from slot 0: a row with only the second pair still uses docs[0], with
    // the marks of that pair.
    DocRecord& d = docs[next];
    d.inBook = pr.inBook;
    d.group = pr.group;
    d.specialForm = 1;
    if (PlaceAmountsByRate(d, net, vat)) d.specialForm = 2;
    used[next++] = true;
  }
  for (int i = 0; i < 2; ++i)
    if (used[i] && !Add(docs[i], result, place)) return false;
  return true;
}

}  // namespace

// Reads the file as a stream: children of a row are gathered in fields and the row is processed at
// its end tag. out is emptied at once and filled only on full success, so after false it holds
// nothing.
bool ImportJpkVat(const std::string& path, const JpkImportContext& c,
                  std::vector<ImportedDocument>& out) {
  out.clear();
  std::vector<ImportedDocument> list;
  JpkImportReader r;
  if (!r.Open(path)) return false;
  XmlPullReader& in = r.reader();
  VatImport im{c, list};
  std::string section, version, variantText, nip, name;
  PackedDate from = 0, to = 0;
  bool inRow = false;
  JpkRowFields fields;
  for (;;) {
    const XmlPullReader::Event e = r.NextBelowRoot("To nie jest plik JPK");
    if (e == XmlPullReader::Event::kError) return false;
    if (e == XmlPullReader::Event::kEof) break;
    const bool start = e == XmlPullReader::Event::kStart;
    const std::string& local = in.LocalName();
    const int depth = in.Depth();
    if (depth == 2) {
      if (start) {
        section = local;
        fields.clear();
        inRow = section == "SprzedazWiersz" || section == "ZakupWiersz";
        // A row before a recognised header can't be read, because the variant decides the names of
        // its elements.
        if (inRow && im.variant < 0) {
          MsgBox("To nie jest plik JPK_VAT");
          return false;
        }
        continue;
      }
      if (section == "Naglowek") {
        // Checked at the end tag of the header, when the version attribute, the variant and both
        // dates have all been read.
        for (int v = 0; v < 3 && im.variant < 0; ++v)
          if (variantText == kVatVariantText[v] && version == kVatVersion[v] &&
              r.rootNamespace() == kVatNs[v])
            im.variant = v;
        if (im.variant < 0) return JpkRefuseVersion("JPK_VAT(" + variantText + ")", version);
        if (!JpkAcceptPeriod(c, "JPK_VAT", from, to)) return false;
      } else if (section == "Podmiot1") {
        if (!JpkAcceptFirmNip(c, nip, "firmy \"" + name + "\"")) return false;
      } else if ((section == "SprzedazWiersz" && !im.Sales(fields)) ||
                 (section == "ZakupWiersz" && !c.salesOnly && !im.Purchase(fields))) {
        // One refused row abandons the whole import, including documents of the rows before it.
        // With salesOnly, purchase rows are passed over without reading their values.
        list.clear();
        return false;
      }
      section.clear();
      inRow = false;
      continue;
    }
    if (section == "Naglowek" && depth == 3) {
      if (start && local == "KodFormularza") {
        // The attribute is taken at the start tag, while element texts are taken at the end tag,
        // when they are complete.
        version = in.Attribute("wersjaSchemy");
      } else if (!start) {
        const std::string text = ImportedText(in.Text());
        if (local == "KodFormularza" && text != "JPK_VAT") {
          MsgBox("To nie jest plik JPK_VAT");
          return false;
        }
        if (local == "WariantFormularza" && im.variant < 0) variantText = text;
        else if (local == "DataOd" || local == "DataDo") {
          if (!JpkReadDate(local, text, local == "DataOd" ? from : to)) return false;
        } else if (local == "DomyslnyKodWaluty" && text != "PLN") {
          // Refuses only a currency that is stated and isn't PLN; a header without this element
          // goes on.
          MsgBox("Import jest niemożliwy, bo kwoty w pliku są w obcej walucie");
          return false;
        }
      }
    } else if (section == "Podmiot1" && !start) {
      const std::string text = ImportedText(in.Text());
      // The first value found counts, at whatever depth below Podmiot1 it stands.
      if (local == "NIP" && nip.empty()) nip = text;
      else if (local == "PelnaNazwa" && name.empty()) name = text;
    } else if (inRow && depth == 3 && !start) {
      fields.emplace_back(local, ImportedText(in.Text()));
    }
  }
  // Reached also when the rows have no amounts, or when salesOnly meets a file with purchases
  // alone.
  if (list.empty()) {
    MsgBox("W pliku nie jest zapisany żaden dokument", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // Warnings gathered over all rows are told once, and only when the import succeeds.
  im.warnings.Tell();
  out = std::move(list);
  return true;
}
