// The JPK_V7M and JPK_V7K files of other programs: their register rows as
// documents of the firm.
#include <algorithm>
#include <array>
#include <map>

#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "base/validators/polishnumbers.h"
#include "documents/entry/vatperiodrules.h"
#include "documents/record/doccodes.h"
#include "edeclarations/kit/runprogress.h"
#include "firms/net/regon.h"
#include "firms/net/vies.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/import/importreader.h"
#include "jpk/import/jpkimport.h"
#include "jpk/sheet/v7rules.h"
#include "jpk/v7/v7data.h"
#include "vatrates/rates/vatrates.h"

namespace {

using Fields = JpkRowFields;
using Amounts = std::array<CAmount, 64>;

// The room of NrKontrahenta and NrDostawcy in the schema.
constexpr std::size_t kTaxNumberChars = 50;

CAmount& At(Amounts& k, int n) { return k[static_cast<std::size_t>(n)]; }

// A row's party as the file gives it: KodKrajuNadaniaTIN and the number.
struct Party {
  std::string country;
  std::string number;
};

bool ReadCountry(const std::string& name, const std::string& text, std::string& country) {
  const bool code =
      text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z';
  if (!code) return JpkRefuseValue(name, text);
  country = text;
  return true;
}

// A Polish NIP whose check digit is wrong: ten digits (dashes allowed) with
// no country or "PL".
bool IsBadNip(const Party& p) {
  if (!p.country.empty() && p.country != "PL") return false;
  if (p.number.find_first_not_of("0123456789-") != std::string::npos) return false;
  return DigitsOnly(p.number).size() == 10 && !IsValidNip(p.number, false);
}

// What the rows of the file add up to: their counts and tax as the control
// sums count them, and their K_ amounts as the declaration's positions take
// them (sales to a fiscal receipt left out).
struct RowTotals {
  long sales = 0, purchases = 0;
  CAmount salesTax, purchaseTax;
  Amounts k{};
};

// The control part of a register and the declaration's positions as the
// file states them.
struct Declared {
  bool salesCtrl = false, purchaseCtrl = false, declaration = false;
  long sales = 0, purchases = 0;
  CAmount salesTax, purchaseTax;
  std::map<int, CAmount> positions;
  CAmount P(int n) const {
    auto it = positions.find(n);
    return it == positions.end() ? CAmount() : it->second;
  }
};

std::string XmlAmount(CAmount a, int decimals) { return FormatAmountVariant(a, 2, decimals, true); }

// Every child of a row is one its schema names.
bool RowOfItsSchema(int variant, const char* row, bool sales, const JpkRowFields& fields) {
  const std::vector<std::string>& known = JpkV7RowElements(variant, sales);
  for (const auto& [name, text] : fields)
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      MsgBox("Nieznany element " + name + " w wierszu " + row);
      return false;
    }
  return true;
}

// A row's KSeF number or marker (variant (3)): one of them, as the schema's
// choice has it; a number that is no KSeF number, a mark that is not 1 or a
// second reference refuses the file.
bool ReadKsefReference(const std::string& name, const std::string& text, const char* row,
                       DocRecord& doc, bool& seen) {
  if (seen) {
    MsgBox(std::string("Wiersz ") + row + " ma więcej niż jedno z NrKSeF, OFF, BFK, DI (" + name + ")");
    return false;
  }
  seen = true;
  if (name == "NrKSeF") {
    if (!ValidateKsefNumber(text).empty()) return JpkRefuseValue(name, text);
    doc.ref = text;
    return true;
  }
  if (!JpkReadMark(name, text)) return false;
  doc.ksefMark = V7KsefMarkOfName(name);
  return true;
}

// The deposit tax of art. 17b of the VAT act (K_360 of variant (3)) has no
// place in a document: a row with it refuses the file, named.
bool ReadDepositTax(const std::string& name, const std::string& text, const Fields& fields) {
  CAmount amount;
  if (!JpkReadAmount(name, text, amount)) return false;
  if (amount.IsZero()) return true;
  MsgBox("Program nie obsługuje kwoty " + name +
         " (podatek od niezwróconej kaucji, art. 17b ustawy o VAT) z " +
         JpkRowPlace("SprzedazWiersz", "LpSprzedazy", fields) + ".");
  return false;
}

struct V7Import {
  const JpkImportContext& c;
  std::vector<ImportedDocument>& list;
  RowTotals totals;
  PackedDate monthStart = 0;
  int variant = 0;
  bool quarterly = false;  // a JPK_V7K
  JpkRowWarnings warnings{};
  // The output tax points of the file's acquisitions whose input the buyer
  // deducts (intra-Community acquisitions, imports of services, supplies
  // where the buyer is the taxpayer: art. 86 ust. 10b pkt 2 and 3), by their
  // supplier and document: the earliest of a row.
  std::map<std::string, PackedDate> outputPoints{};

  bool SalesRow(const Fields& fields);
  bool PurchaseRow(const Fields& fields);
  // The checks of the file against its rows; each disagreement as a line.
  std::vector<std::string> Disagreements(const Declared& d) const;

 private:
  // A row of the chosen month whose dates lie in an earlier month is
  // registered in the chosen month, its own dates kept (the register date
  // is the issue date when that lies in the month, else the month's first
  // day). A row of a later month is moved or marked as designed. A purchase
  // received more than three periods before the chosen month is past the
  // deduction's time (art. 86 ust. 11): it is registered in the month of
  // receipt, whose settlement then needs its correction (ust. 13), told;
  // unless it is the input of an acquisition declared late (DeclaredLate).
  void PlaceInMonth(DocRecord& doc, ImportResult& result) const;
  // Documents the registers take by their event date (the other transactions
  // of tax due, purchases for margin sales) are booked in the file's month,
  // its VAT period. The dates the row gives stay: a purchase keeps its
  // purchase and receipt dates, a tax due its issue date and, as the date of
  // the sale it reports, its own date of sale. A tax due whose tax point lies
  // in an earlier month is booked there, told: its output tax arose then
  // (art. 20 ust. 5 for an intra-Community acquisition; the delivery or the
  // service the row dates, art. 19a ust. 1, for the others).
  // An import of goods (art. 33a) is the customs document's: its tax arises
  // with the customs debt (art. 19a ust. 9), on the document's date, whatever
  // date of sale the row gives.
  void EventInMonth(DocRecord& doc, ImportResult* result = nullptr) const {
    if (doc.DocDate >= monthStart) return;
    if (result && doc.group != 1 && doc.vatDueKind) {
      const PackedDate point = TaxPointOf(doc);
      if (point < monthStart) {
        doc.DocDate = doc.DataVAT = point;
        result->SetError(6,
                         CMonth(PackedYear(point), PackedMonth(point)).Format() +
                             (doc.vatDueKind == 1   ? " (obowiązek podatkowy WNT, art. 20 ust. 5)"
                              : doc.vatDueKind == 4 ? " (obowiązek podatkowy z importu towarów, "
                                                      "art. 19a ust. 9)"
                                                    : " (obowiązek podatkowy, art. 19a ust. 1)"));
        return;
      }
    }
    if (doc.group != 1 && doc.vatDueKind && !doc.sprz_kor) doc.sprz_kor = doc.DocDate;
    doc.DocDate = doc.DataVAT = monthStart;
  }
  static PackedDate TaxPointOf(const DocRecord& doc) {
    if (doc.vatDueKind == 1) return AcquisitionTaxPoint(doc.DocDate, doc.InvDate);
    if (doc.vatDueKind == 4 && doc.InvDate) return doc.InvDate;
    return doc.DocDate;
  }
  static std::string AcquisitionKey(const DocRecord& doc) {
    return doc.GetVatIdKey() + "\t" + doc.GetNumber();
  }
  // The input of such an acquisition whose output tax the file declares only
  // after the three months from the end of its tax point's month (the
  // file's month begins after them): it is deducted in the current period
  // (art. 86 ust. 10i), the file's, not with the output in its tax point's.
  bool DeclaredLate(const DocRecord& purchase) const {
    const auto it = outputPoints.find(AcquisitionKey(purchase));
    if (it == outputPoints.end()) return false;
    const int point = PackedYear(it->second) * 12 + PackedMonth(it->second) - 1;
    return c.year * 12 + c.month - 1 > point + 3;
  }
};

void V7Import::PlaceInMonth(DocRecord& doc, ImportResult& result) const {
  if (doc.DocDate >= monthStart || !doc.DocDate) {
    JpkMonthCheck(doc, result, c, false);
    return;
  }
  const bool issuedInMonth =
      PackedYear(doc.InvDate) == c.year && PackedMonth(doc.InvDate) == c.month;
  doc.DataVAT = issuedInMonth ? doc.InvDate : monthStart;
  // Purchases deducted when paid (MK, VAT_RR) have periods of their own.
  if (doc.group == 1 || doc.jpkDocType == kJpkMK || doc.jpkDocType == kJpkVatRR) return;
  if (DeclaredLate(doc)) return;
  const int last = LastDeductionMonth(doc.DocDate, c.year, quarterly);
  if (c.year * 12 + c.month - 1 <= last) return;
  doc.DataVAT = doc.DocDate;
  const CMonth until = CMonth::FromMonthIndex(static_cast<std::uint16_t>(last));
  result.SetError(6, CMonth(PackedYear(doc.DocDate), PackedMonth(doc.DocDate)).Format() +
                         " (odliczenie tylko do " + until.Format() + ", art. 86 ust. 11)");
}

bool V7Import::SalesRow(const Fields& fields) {
  if (!RowOfItsSchema(variant, "SprzedazWiersz", true, fields)) return false;
  DocRecord first;
  first.Init(c.registerKind, monthStart, c.initValue);
  first.inVat = 1;
  first.group = 1;
  first.subKind = 1;
  Amounts k{};
  CAmount marginRest;
  Party party;
  bool vatDateSet = false;
  PackedDate paymentDate = 0;
  bool correction = false;
  bool ksef = false;
  for (const auto& [name, text] : fields) {
    PackedDate date = 0;
    if (name == "KodKrajuNadaniaTIN") {
      if (!ReadCountry(name, text, party.country)) return false;
    } else if (name == "NrKontrahenta") {
      if (!JpkReadText(name, text, kTaxNumberChars)) return false;
      party.number = text;
      first.SetContractorTaxId(party.country, text);
    } else if (name == "NazwaKontrahenta") {
      first.SetContractorName(text);
    } else if (name == "DowodSprzedazy") {
      first.SetNumber(text);
    } else if (name == "DataWystawienia") {
      if (!JpkReadDate(name, text, date)) return false;
      first.InvDate = first.AgeDate = date;
      if (!vatDateSet) first.DocDate = first.DataVAT = first.InvDate;
    } else if (name == "DataSprzedazy") {
      if (!JpkReadDate(name, text, date)) return false;
      first.DocDate = first.DataVAT = date;
      vatDateSet = true;
    } else if (name == "NrKSeF" || V7KsefMarkOfName(name)) {
      if (!ReadKsefReference(name, text, "SprzedazWiersz", first, ksef)) return false;
    } else if (name == "K_360") {
      if (!ReadDepositTax(name, text, fields)) return false;
    } else if (name == "TypDokumentu") {
      // An xsd:string of the schema: its blanks are its own.
      first.jpkDocType = ParseSalesDocType(text);
      if (!first.jpkDocType) return JpkRefuseValue(name, text);
    } else if (const int n = JpkGtuNumber(name)) {
      if (!JpkReadMark(name, text)) return false;
      first.GTU |= 1 << (n - 1);
    } else if (name == "KorektaPodstawyOpodt") {
      if (!JpkReadMark(name, text)) return false;
      correction = true;
      first.sprz_kor = first.DocDate;
      first.DocDate = first.DataVAT = PackedLastDayOfMonth(c.year, c.month);
    } else if (name == "TerminPlatnosci") {
      if (!JpkReadDate(name, text, date)) return false;
      first.AgeDate = date;
    } else if (name == "DataZaplaty") {
      if (!JpkReadDate(name, text, paymentDate)) return false;
    } else if (name == "SprzedazVAT_Marza") {
      CAmount margin;
      if (!JpkReadAmount(name, text, margin)) return false;
      marginRest += margin;
    } else if (const int n = JpkKNumber(name); n >= 0) {
      if (!JpkReadAmount(name, text, At(k, n))) return false;
      marginRest -= At(k, n);
    } else if (const std::int32_t bit = ParseProcedureMark(name)) {
      if (!JpkReadMark(name, text)) return false;
      first.proc |= bit;
    }
  }
  SprzedazRow row;
  for (int n = 10; n <= 36; ++n) row.K(n) = At(k, n);
  row.docType = first.jpkDocType;
  ++totals.sales;
  totals.salesTax += row.ControlTax();
  if (first.jpkDocType != kJpkFP)
    for (int n = 10; n <= 36; ++n) At(totals.k, n) += At(k, n);

  const PackedDate later = std::max(first.DocDate, first.InvDate);
  first.entryDate = later;
  first.receiptDate = correction ? paymentDate : later;
  first.vatRateSet = static_cast<std::uint8_t>(
      VatScaleForMonth(JpkMonthIndex(first.InvDate ? first.InvDate : first.DocDate)) + 1);
  const std::string place = JpkRowPlace("SprzedazWiersz", "LpSprzedazy", fields);
  std::string note;
  warnings.CheckSaleAmounts(k, JpkV7SalePairs(), place, note);
  ImportResult result;
  if (IsBadNip(party)) result.SetError(8, party.number);
  if (!note.empty()) result.SetError(12, note);
  PlaceInMonth(first, result);

  std::array<DocRecord, 11> docs;
  docs.fill(first);
  std::array<ImportResult, 11> results;
  results.fill(result);
  std::array<bool, 11> used{};
  auto K = [&](int n) { return At(k, n); };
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
  // The rest of a margin sale is part of its value, no supply outside the
  // country: kept where the declaration's P_11 does not count it.
  if ((first.proc & (procmark::kMR_T | procmark::kMR_UZ)) && !marginRest.IsZero()) {
    DocRecord& d = put(ns++);
    d.netNotSubject = marginRest;
    d.vatFlags |= vatflag::kNotSubjectNoDeduction;
  }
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
    const auto at = static_cast<std::size_t>(next);
    DocRecord& d = put(next++);
    d.netBasic = K(r.net);
    d.vatBasic = K(r.net + 1);
    d.vatDueKind = r.dueKind;
    if (r.art28b) d.vatFlags |= vatflag::kArt28b;
    // The output VAT alone: the purchase, its deduction and its cost come
    // with the file's own purchase row.
    d.group = 2;
    d.subKind = 1;
    d.deductVat = 0;
    d.specialForm = 1;
    d.inBook = 0;
    if (r.dueKind != 4) {
      const PackedDate point = TaxPointOf(d);
      const auto [it, added] = outputPoints.try_emplace(AcquisitionKey(d), point);
      if (!added && point < it->second) it->second = point;
    }
    EventInMonth(d, &results[at]);
  }
  for (int i = 0; i < 11; ++i)
    if (used[static_cast<std::size_t>(i)] &&
        !JpkAddImported(docs[static_cast<std::size_t>(i)], results[static_cast<std::size_t>(i)], c,
                        list, place))
      return false;
  return true;
}

bool V7Import::PurchaseRow(const Fields& fields) {
  if (!RowOfItsSchema(variant, "ZakupWiersz", false, fields)) return false;
  DocRecord first;
  first.Init(c.registerKind, monthStart, c.initValue);
  first.inVat = 1;
  first.group = 2;
  first.subKind = 1;
  Amounts k{};
  Party party;
  CAmount margin;
  bool ksef = false;
  for (const auto& [name, text] : fields) {
    PackedDate date = 0;
    if (name == "KodKrajuNadaniaTIN") {
      if (!ReadCountry(name, text, party.country)) return false;
    } else if (name == "NrDostawcy") {
      if (!JpkReadText(name, text, kTaxNumberChars)) return false;
      party.number = text;
      first.SetContractorTaxId(party.country, text);
    } else if (name == "NazwaDostawcy") {
      first.SetContractorName(text);
    } else if (name == "DowodZakupu") {
      first.SetNumber(text);
    } else if (name == "DataZakupu") {
      if (!JpkReadDate(name, text, date)) return false;
      first.InvDate = first.AgeDate = first.receiptDate = first.DocDate = first.DataVAT = date;
    } else if (name == "DataWplywu") {
      if (!JpkReadDate(name, text, date)) return false;
      first.receiptDate = first.DocDate = first.DataVAT = date;
    } else if (name == "NrKSeF" || V7KsefMarkOfName(name)) {
      if (!ReadKsefReference(name, text, "ZakupWiersz", first, ksef)) return false;
    } else if (name == "DokumentZakupu") {
      first.jpkDocType = ParsePurchaseDocType(text);
      if (!first.jpkDocType) return JpkRefuseValue(name, text);
    } else if (name == "ZakupVAT_Marza") {
      if (!JpkReadAmount(name, text, margin)) return false;
      if (!margin.IsZero()) first.proc |= procmark::kMR_UZ;
    } else if (const int n = JpkKNumber(name); n >= 0) {
      if (!JpkReadAmount(name, text, At(k, n))) return false;
    } else if (const std::int32_t bit = ParseProcedureMarkOld(name)) {
      if (!JpkReadMark(name, text)) return false;
      first.proc |= bit;
    }
  }
  ++totals.purchases;
  for (int n = 40; n <= 47; ++n) {
    At(totals.k, n) += At(k, n);
    if (n != 40 && n != 42) totals.purchaseTax += At(k, n);
  }
  const std::string place = JpkRowPlace("ZakupWiersz", "LpZakupu", fields);
  std::string note;
  warnings.CheckPairs(k, JpkV7PurchasePairs(), place, note);
  if (c.salesOnly) return true;

  first.vatRateSet = static_cast<std::uint8_t>(VatScaleForMonth(JpkMonthIndex(first.DocDate)) + 1);
  ImportResult result;
  if (IsBadNip(party)) result.SetError(8, party.number);
  if (!note.empty()) result.SetError(12, note);
  PlaceInMonth(first, result);
  DocRecord docs[3] = {first, first, first};
  ImportResult results[3] = {result, result, result};
  bool used[3] = {false, false, false};
  int next = 0;
  CAmount nets;
  const struct {
    int net;
    std::uint8_t group;
  } pairs[] = {{40, 5}, {42, 2}};
  for (const auto& p : pairs) {
    const CAmount net = At(k, p.net);
    const CAmount vat = At(k, p.net + 1);
    if (net.IsZero() && vat.IsZero()) continue;
    DocRecord& d = docs[next];
    d.group = p.group;
    // A fixed asset goes to the VAT register alone, as JPK_VAT's reader and
    // the entry post it.
    if (p.group == 5) d.inBook = 0;
    if (!PlaceAmountsByRate(d, net, vat)) results[next].SetError(10, "");
    nets += net;
    used[next] = true;
    ++next;
  }
  // What the margin purchases exceed the deducted nets by is a purchase for
  // margin sales of its own: without deduction, taken by its event date.
  if (!margin.IsZero() && margin != nets) {
    DocRecord& d = docs[next];
    d.group = 2;
    d.deductVat = 0;
    d.netNotSubject = margin - nets;
    EventInMonth(d);
    used[next] = true;
  }
  for (int i = 0; i < 3; ++i)
    if (used[i] && !JpkAddImported(docs[i], results[i], c, list, place)) return false;
  return true;
}

std::vector<std::string> V7Import::Disagreements(const Declared& d) const {
  std::vector<std::string> out;
  auto count = [&](const char* what, const char* where, long stated, long rows) {
    if (stated != rows)
      out.push_back(std::string(what) + " w " + where + " (" + std::to_string(stated) +
                    ") nie zgadza się z liczbą wierszy (" + std::to_string(rows) + ")");
  };
  auto sum = [&](const char* what, const char* where, CAmount stated, CAmount rows) {
    if (stated != rows)
      out.push_back(std::string(what) + " w " + where + " (" + XmlAmount(stated, 2) +
                    ") nie zgadza się z sumą wierszy (" + XmlAmount(rows, 2) + ")");
  };
  if (d.salesCtrl) {
    count("LiczbaWierszySprzedazy", "SprzedazCtrl", d.sales, totals.sales);
    sum("PodatekNalezny", "SprzedazCtrl", d.salesTax, totals.salesTax);
  }
  if (d.purchaseCtrl) {
    count("LiczbaWierszyZakupow", "ZakupCtrl", d.purchases, totals.purchases);
    sum("PodatekNaliczony", "ZakupCtrl", d.purchaseTax, totals.purchaseTax);
  }
  if (d.declaration) {
    // P_51 as the rows give it, with the declaration's own entries.
    V7Positions p{};
    for (int n = 10; n <= 47; ++n) {
      CAmount sum = totals.k[static_cast<std::size_t>(n)];
      p[static_cast<std::size_t>(n)] = sum.Round(0);
    }
    for (int n : {39, 49, 50}) p[static_cast<std::size_t>(n)] = d.P(n);
    ComputeV7P37P38(p);
    ComputeV7P48(p);
    if (p[51] != d.P(51))
      out.push_back("P_51 deklaracji (" + XmlAmount(d.P(51), 0) +
                    ") nie zgadza się z kwotą wynikającą z wierszy (" + XmlAmount(p[51], 0) + ")");
  }
  return out;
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
    // A number whose foreign country stays apart (no EU VAT number) is in
    // neither register.
    const std::string apart = doc.GetTaxIdCountry();
    const bool registered = apart.empty() || apart == "PL";
    const std::string key = doc.GetVatIdKey() + "\t" + doc.GetContractorName();
    auto it = cache.find(key);
    std::string address;
    if (registered && it != cache.end()) {
      address = it->second;
    } else if (registered) {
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
  // The schemas repeat only the register rows.
  r.HoldToSchemaShape({"SprzedazWiersz", "ZakupWiersz"});
  XmlPullReader& in = r.reader();
  V7Import im{c, list, {}, MakePackedDate(c.year, c.month, 1)};
  Declared declared;
  std::string section, systemCode, version;
  long fileYear = 0, fileMonth = 0;
  int variant = -1;
  bool headerDone = false, inRow = false;
  bool natural = false, firstChild = true;
  std::string nip, firstName, surname, fullName;
  Fields fields;
  for (;;) {
    const XmlPullReader::Event e = r.NextBelowRoot("To nie jest plik JPK_V7");
    if (e == XmlPullReader::Event::kError) return false;
    if (e == XmlPullReader::Event::kEof) break;
    const bool start = e == XmlPullReader::Event::kStart;
    const std::string& name = in.LocalName();
    const int depth = in.Depth();
    if (depth == 2) {
      if (start) {
        section = name;
        if (section == "Ewidencja" && !headerDone) {
          MsgBox("To nie jest plik JPK_V7");
          return false;
        }
        // A quarter's declaration sums the rows of its three months, a file
        // holds one month's: its P_51 is no figure of the file's rows.
        if (section == "Deklaracja") declared.declaration = !im.quarterly;
        continue;
      }
      if (section == "Naglowek") {
        headerDone = true;
        for (int v = 0; v < kV7VariantCount && variant < 0; ++v)
          for (int q = 0; q < 2 && variant < 0; ++q)
            if (V7VariantOfCodes(q == 1, systemCode, version) == v &&
                r.rootNamespace() == V7VariantOf(v).formNamespace[q]) {
              variant = v;
              im.quarterly = q == 1;
            }
        if (variant < 0)
          return JpkRefuseVersion(systemCode.empty() ? "wybranego JPK_V7" : systemCode, version);
        im.variant = variant;
        if ((fileYear != c.year || fileMonth != c.month) &&
            !JpkAcceptOtherMonth(
                "Ten JPK_V7 zawiera faktury z miesiąca " +
                FormatMonthYear(static_cast<int>(fileYear), static_cast<int>(fileMonth))))
          return false;
      } else if (section == "Podmiot1") {
        const std::string description =
            natural ? "osoby fizycznej " + firstName + " " + surname : "firmy \"" + fullName + "\"";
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
        if (!JpkReadNumber(name, in.Text(), 1900, 2200, fileYear)) return false;
      } else if (!start && name == "Miesiac") {
        if (!JpkReadNumber(name, in.Text(), 1, 12, fileMonth)) return false;
      }
    } else if (section == "Podmiot1") {
      if (start && depth == 3 && firstChild) {
        natural = name == "OsobaFizyczna";
        firstChild = false;
      } else if (!start && depth == 4) {
        const std::string text = ImportedText(in.Text());
        if (name == "NIP")
          nip = text;
        else if (name == "ImiePierwsze")
          firstName = text;
        else if (name == "Nazwisko")
          surname = text;
        else if (name == "PelnaNazwa")
          fullName = text;
      }
    } else if (section == "Deklaracja") {
      // The positions in whole złoty; P_61 is a text.
      const int n = name.rfind("P_", 0) == 0 ? std::atoi(name.c_str() + 2) : -1;
      if (!start && depth == 4 && n >= 10 && n <= 69 && n != 61 &&
          name == "P_" + std::to_string(n) &&
          !JpkReadAmount(name, in.Text(), declared.positions[n], 0))
        return false;
    } else if (section == "Ewidencja") {
      if (depth == 3 && start) {
        inRow = name == "SprzedazWiersz" || name == "ZakupWiersz";
        fields.clear();
      } else if (depth == 4 && !start && inRow) {
        fields.emplace_back(name, ImportedText(in.Text()));
      } else if (depth == 4 && !start) {
        const std::string& text = in.Text();
        bool ok = true;
        if (name == "LiczbaWierszySprzedazy") {
          ok = JpkReadNumber(name, text, 0, 999999999, declared.sales);
          declared.salesCtrl = true;
        } else if (name == "PodatekNalezny") {
          ok = JpkReadAmount(name, text, declared.salesTax);
        } else if (name == "LiczbaWierszyZakupow") {
          ok = JpkReadNumber(name, text, 0, 999999999, declared.purchases);
          declared.purchaseCtrl = true;
        } else if (name == "PodatekNaliczony") {
          ok = JpkReadAmount(name, text, declared.purchaseTax);
        }
        if (!ok) return false;
      } else if (depth == 3 && !start && inRow) {
        const bool ok = name == "SprzedazWiersz" ? im.SalesRow(fields) : im.PurchaseRow(fields);
        if (!ok) {
          list.clear();
          return false;
        }
        inRow = false;
      }
    }
  }
  if (list.empty()) {
    MsgBox("W pliku nie jest zapisany żaden dokument", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  im.warnings.Tell();
  // Disagreements of the file with its own rows do not stop the import: the
  // rows are what is booked, and the user is told of each.
  const std::vector<std::string> disagreements = im.Disagreements(declared);
  if (!disagreements.empty()) {
    std::string text = "Plik zawiera niezgodności z własnymi wierszami:";
    for (const std::string& line : disagreements) text += "\n- " + line;
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  if (c.lookUpAddresses && !LookUpAddresses(list)) return false;
  out = std::move(list);
  return true;
}

const std::vector<std::string>& JpkV7RowElements(int variant, bool sales) {
  // The children of SprzedazWiersz and ZakupWiersz in Schemat_JPK_V7M(1)_v1-1,
  // Schemat_JPK_V7M(2)_v1-0E and Schemat_JPK_V7M(3)_v1-0E (the quarterly
  // schemas have the same rows).
  static const auto rows = [] {
    std::vector<std::string> sales[kV7VariantCount], purchases[kV7VariantCount];
    const std::vector<std::string> ksef = {"NrKSeF", "OFF", "BFK", "DI"};
    for (int v = 0; v < kV7VariantCount; ++v) {
      std::vector<std::string>& s = sales[v];
      s = {"LpSprzedazy", "KodKrajuNadaniaTIN", "NrKontrahenta", "NazwaKontrahenta", "DowodSprzedazy",
           "DataWystawienia", "DataSprzedazy"};
      if (V7HasKsefReference(v)) s.insert(s.end(), ksef.begin(), ksef.end());
      s.push_back("TypDokumentu");
      for (int g = 1; g <= 13; ++g) s.push_back(std::string(g < 10 ? "GTU_0" : "GTU_") + std::to_string(g));
      if (v == 0)
        s.insert(s.end(), {"SW", "EE"});
      else
        s.insert(s.end(), {"WSTO_EE", "IED"});
      s.insert(s.end(), {"TP", "TT_WNT", "TT_D", "MR_T", "MR_UZ", "I_42", "I_63", "B_SPV", "B_SPV_DOSTAWA",
                         "B_MPV_PROWIZJA"});
      if (v == 0) s.push_back("MPP");
      s.push_back("KorektaPodstawyOpodt");
      if (v >= 1) s.insert(s.end(), {"TerminPlatnosci", "DataZaplaty"});
      for (int k = 10; k <= 36; ++k) s.push_back("K_" + std::to_string(k));
      if (v >= 2) s.push_back("K_360");
      s.push_back("SprzedazVAT_Marza");
      std::vector<std::string>& p = purchases[v];
      p = {"LpZakupu", "KodKrajuNadaniaTIN", "NrDostawcy", "NazwaDostawcy", "DowodZakupu", "DataZakupu",
           "DataWplywu"};
      if (V7HasKsefReference(v)) p.insert(p.end(), ksef.begin(), ksef.end());
      p.push_back("DokumentZakupu");
      if (v == 0) p.push_back("MPP");
      p.push_back("IMP");
      for (int k = 40; k <= 47; ++k) p.push_back("K_" + std::to_string(k));
      p.push_back("ZakupVAT_Marza");
    }
    return std::make_pair(std::vector<std::vector<std::string>>(sales, sales + kV7VariantCount),
                          std::vector<std::vector<std::string>>(purchases, purchases + kV7VariantCount));
  }();
  const std::size_t v = static_cast<std::size_t>(std::clamp(variant, 0, kV7VariantCount - 1));
  return sales ? rows.first[v] : rows.second[v];
}
