/*
 * A V7Document is written out as a JPK_V7 XML file, monthly or quarterly. WriteXml first decides
 * which parts differ from what was filed, asks the user about a part left out, and refuses null
 * totals before any output. It then streams the header, the taxpayer, the declaration and the
 * registers, taking register rows one at a time from the row store through the row helpers.
 * Trouble found in a row stops the walk and is kept in a string, to be reported after the
 * registers are closed. The order of the calls is the order of the elements in the file.
 */
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/ksefnumbers.h"
#include "base/xml/xmldate.h"
#include "base/xml/xmlstream.h"
#include "documents/record/doccodes.h"
#include "documents/sums/monthsums.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/v7/v7document.h"

namespace {

// K_n, made once: a row asks for some forty names, most for empty amounts.
std::string_view KName(int n) {
  // The array is filled on the first call and lives until the program ends, so the views handed
  // out stay valid. n must be from 0 to 47.
  static const auto kNames = [] {
    std::array<std::string, 48> names;
    for (int i = 0; i < 48; ++i) names[static_cast<std::size_t>(i)] = KFieldName(i);
    return names;
  }();
  return kNames[static_cast<std::size_t>(n)];
}

// A K_n amount written unless zero: most of a row's forty are, and telling
// so costs less than naming them.
void K(XmlStreamWriter& w, int n, CAmount amount) {
  if (!amount.IsZero()) w.Amount(KName(n), amount, 2, false);
}

void Pair(XmlStreamWriter& w, int a, CAmount va, CAmount vb, int decimals) {
  // A base and its tax go out together or not at all: a base of 100.00 with a tax of 0 still
  // writes both, K_15 and K_16 for a = 15.
  if (va.IsZero() && vb.IsZero()) return;
  w.Amount(KName(a), va, decimals, true);
  w.Amount(KName(a + 1), vb, decimals, true);
}

void PPair(XmlStreamWriter& w, int a, CAmount va, CAmount vb) {
  // The same rule for the declaration's pairs, in whole zlotys, hence 0 decimals.
  if (va.IsZero() && vb.IsZero()) return;
  w.Amount("P_" + std::to_string(a), va, 0, true);
  w.Amount("P_" + std::to_string(a + 1), vb, 0, true);
}

void Date(XmlStreamWriter& w, std::string_view name, PackedDate d) { w.Date(name, d); }

// The name of a row's first amount past the amount's range, empty when
// every one is whole.
template <class Row>
std::string NullAmountOf(const Row& r, int firstK, const char* marginName) {
  // The index is turned back into the field's number: with firstK 10, the amount at index 5 is
  // K_15.
  for (std::size_t i = 0; i < r.k.size(); ++i)
    if (r.k[i].IsNull()) return "K_" + std::to_string(firstK + static_cast<int>(i));
  // The margin counts only when the row has one, as only then is it written.
  if (r.margin && r.marginAmount.IsNull()) return marginName;
  return {};
}

void One(XmlStreamWriter& w, std::string_view name, bool set) {
  if (set) w.Leaf(name, "1");
}

// The element names of the head of a register row: the row, its number, the
// party, the document and its two dates.
struct RowHeadNames {
  const char* row;
  const char* lp;
  const char* number;
  const char* name;
  const char* document;
  const char* firstDate;
  const char* secondDate;
};

// The parties' numbers of a file split into country and number: a register
// names the same contractors again and again, and telling an EU VAT number
// costs more than the rest of its row's head.
class CountrySplits {
 public:
  // The country and the rest of a number (SplitCountryPrefix).
  const std::pair<std::string, std::string>& Of(const std::string& number) {
    // The reference returned points into the map. Adding entries leaves it valid, but clearing
    // does not, so it must be used before the next call.
    if (const auto it = known_.find(number); it != known_.end()) return it->second;
    // Emptying the whole map at 4096 numbers bounds its memory; numbers met again are simply split
    // anew.
    if (known_.size() >= 4096) known_.clear();
    std::pair<std::string, std::string> split;
    SplitCountryPrefix(number, split.first, split.second);
    return known_.emplace(number, std::move(split)).first->second;
  }

 private:
  std::unordered_map<std::string, std::pair<std::string, std::string>> known_;
};

// Opens a register row and writes its head; the row's own elements follow.
template <class Row>
void WriteRowHead(XmlStreamWriter& w, const RowHeadNames& n, const Row& r, std::int64_t lp,
                  PackedDate first, PackedDate second, CountrySplits& splits) {
  // The row's element is left open; the caller closes it with End after its own elements.
  w.Start(n.row);
  w.Leaf(n.lp, std::to_string(lp));
  std::string_view country, rest;
  // Here the first two characters are the country as they stand: "DE123456789" gives "DE" and
  // "123456789". The start of the rest is capped at the number's length because substr throws when
  // it begins past the end, as it would for an empty number.
  if (r.countryApart) {
    country = std::string_view(r.number).substr(0, 2);
    rest = std::string_view(r.number).substr(std::min<std::size_t>(2, r.number.size()));
  } else {
    const auto& split = splits.Of(r.number);
    country = split.first;
    rest = split.second;
  }
  w.Leaf("KodKrajuNadaniaTIN", country);
  w.Leaf(n.number, rest);
  w.Leaf(n.name, r.name);
  w.Leaf(n.document, r.document);
  Date(w, n.firstDate, first);
  Date(w, n.secondDate, second);
}

// Variant (3): the row's KSeF number or marker; a row no document stands
// behind is another document than an invoice.
template <class Row>
void WriteKsefReference(XmlStreamWriter& w, const Row& r) {
  // Exactly one element comes out: the number when there is one, whatever the mark says, otherwise
  // the mark's element or DI.
  if (!r.ksefNumber.empty())
    w.Leaf("NrKSeF", r.ksefNumber);
  else
    w.Leaf(r.ksefMark == v7ksef::kNone ? "DI" : V7KsefMarkName(r.ksefMark), "1");
}

// The message of a row whose KSeF number is none (the schema's TNumerKSeF
// would refuse the file), empty when it has none or a good one.
template <class Row>
std::string BadKsefNumber(const Row& r, const char* symbol, const char* rowKind, std::int64_t lp) {
  if (r.ksefNumber.empty()) return {};
  // The validator answers with the reason for refusal, and an empty reason means the number is
  // good.
  const std::string reason = ValidateKsefNumber(r.ksefNumber);
  if (reason.empty()) return {};
  return JpkFormat("Nie można utworzyć pliku %s, bo dokument nr \"%s\" (%s nr %lld) ma niepoprawny "
                   "numer KSeF \"%s\" (%s).",
                   symbol, r.document.c_str(), rowKind, static_cast<long long>(lp), r.ksefNumber.c_str(),
                   reason.c_str());
}

void WriteSalesRow(XmlStreamWriter& w, const SprzedazRow& r, std::int64_t lp, int variant,
                   CountrySplits& splits) {
  static const RowHeadNames kHead{"SprzedazWiersz",   "LpSprzedazy",    "NrKontrahenta",
                                  "NazwaKontrahenta", "DowodSprzedazy", "DataWystawienia",
                                  "DataSprzedazy"};
  WriteRowHead(w, kHead, r, lp, r.issueDate, r.saleDate, splits);
  if (V7HasKsefReference(variant)) WriteKsefReference(w, r);
  w.Leaf("TypDokumentu", SalesDocTypeName(r.docType));
  // Bit n - 1 stands for group n, with the name padded to two digits: bits 0 and 9 set give GTU_01
  // and GTU_10.
  for (int n = 1; n <= 13; ++n)
    if (r.gtu & (1u << (n - 1))) w.Leaf((n < 10 ? "GTU_0" : "GTU_") + std::to_string(n), "1");
  using namespace v7mark;
  // Variants from 1 on have WSTO_EE and IED where variant 0 has SW and EE. MPP below is likewise
  // for variant 0 only.
  if (variant >= 1) {
    One(w, "WSTO_EE", r.marks & kWSTO_EE);
    One(w, "IED", r.marks & kIED);
  } else {
    One(w, "SW", r.marks & kSW);
    One(w, "EE", r.marks & kEE);
  }
  One(w, "TP", r.marks & kTP);
  One(w, "TT_WNT", r.marks & kTT_WNT);
  One(w, "TT_D", r.marks & kTT_D);
  One(w, "MR_T", r.marks & kMR_T);
  One(w, "MR_UZ", r.marks & kMR_UZ);
  One(w, "I_42", r.marks & kI_42);
  One(w, "I_63", r.marks & kI_63);
  One(w, "B_SPV", r.marks & kB_SPV);
  One(w, "B_SPV_DOSTAWA", r.marks & kB_SPV_DOSTAWA);
  One(w, "B_MPV_PROWIZJA", r.marks & kB_MPV_PROWIZJA);
  if (variant < 1) One(w, "MPP", r.marks & kMPP);
  // Any kind but 0 sets the marker. The date follows only from variant 1 on, as DataZaplaty for
  // kind 2 and TerminPlatnosci for the others.
  if (r.correctionKind) {
    w.Leaf("KorektaPodstawyOpodt", "1");
    if (variant >= 1)
      Date(w, r.correctionKind == 2 ? "DataZaplaty" : "TerminPlatnosci", r.correctionDate);
  }
  for (int n = 10; n <= 14; ++n) K(w, n, r.K(n));
  // The steps of two cover the pairs 15/16, 17/18 and 19/20. K_21 and K_22 are single amounts,
  // which is why the pairs resume at 23 and run to 31/32.
  for (int n = 15; n <= 19; n += 2) Pair(w, n, r.K(n), r.K(n + 1), 2);
  w.Amount("K_21", r.K(21), 2, false);
  w.Amount("K_22", r.K(22), 2, false);
  for (int n = 23; n <= 31; n += 2) Pair(w, n, r.K(n), r.K(n + 1), 2);
  for (int n = 33; n <= 36; ++n) K(w, n, r.K(n));
  if (r.margin) w.Amount("SprzedazVAT_Marza", r.marginAmount, 2, true);
  w.End();
}

void WritePurchaseRow(XmlStreamWriter& w, const ZakupRow& r, std::int64_t lp, int variant,
                      CountrySplits& splits) {
  static const RowHeadNames kHead{"ZakupWiersz", "LpZakupu",   "NrDostawcy", "NazwaDostawcy",
                                  "DowodZakupu", "DataZakupu", "DataWplywu"};
  WriteRowHead(w, kHead, r, lp, r.purchaseDate, r.receiptDate, splits);
  if (V7HasKsefReference(variant)) WriteKsefReference(w, r);
  w.Leaf("DokumentZakupu", PurchaseDocTypeName(r.docType));
  if (variant < 1) One(w, "MPP", r.marks & v7mark::kMPP);
  One(w, "IMP", r.marks & v7mark::kIMP);
  // Two base and tax pairs, then four single amounts that are left out when zero.
  Pair(w, 40, r.K(40), r.K(41), 2);
  Pair(w, 42, r.K(42), r.K(43), 2);
  for (int n = 44; n <= 47; ++n) K(w, n, r.K(n));
  if (r.margin) w.Amount("ZakupVAT_Marza", r.marginAmount, 2, true);
  w.End();
}

}  // namespace

bool V7Document::WriteDeclarationPart() const {
  if (!HasDeclaration()) return false;
  // The stale flags count only once the document has been rebuilt. A changed taxpayer brings in
  // both parts, while changes made by hand to the declaration bring in only this one.
  return isNew || (rebuilt && (staleTaxpayer || staleDeclaration)) || IsDeclarationEdited();
}

bool V7Document::WriteRegistersPart() const {
  // Stale sales or purchases alone bring in the registers but not the declaration.
  return isNew || (rebuilt && (staleTaxpayer || staleSales || stalePurchases));
}

bool V7Document::WriteXml(JpkTempFile& out) {
  if (!out.stream()) return false;
  if (!WriteXml(out.stream())) return false;
  // Buffered bytes may fail to reach the disk only on closing, so success is not reported before
  // that. The other WriteXml shows its own messages, which leaves just this failure to announce.
  if (out.Close()) return true;
  ShowWriteFailure();
  return false;
}

void V7Document::ShowWriteFailure() const {
  MsgBox(std::string("Nie można zapisać pliku tymczasowego ") +
         (quarterly_ ? "JPK_V7K" : "JPK_V7M") + ".");
}

bool V7Document::WriteXml(std::FILE* out) {
  // Set before anything else, as the namespaces, the row elements and the KSeF checks below all
  // depend on it.
  variant = PeriodVariant();
  const bool withDecl = WriteDeclarationPart();
  const bool withRegs = WriteRegistersPart();
  if (!withDecl && !withRegs) {
    MsgBox("Nie można utworzyć tego JPK, bo nie różni się od złożonych wcześniej");
    return false;
  }
  // Asked only when a declaration exists and is being left out. Cancelling ends here with nothing
  // written.
  if (HasDeclaration() && !withDecl &&
      MsgBox("Utworzony JPK nie będzie zawierał części deklaracyjnej, bo ta nie różni się od "
             "złożonej wcześniej",
             MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return false;
  // At least one part is written by now, so leaving out the registers means the declaration goes
  // alone.
  if (!withRegs &&
      MsgBox("Utworzony JPK nie będzie zawierał części ewidencyjnej, bo ta nie różni się od "
             "złożonej wcześniej",
             MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return false;

  // An amount past the amount's range (null) gives no file: the writer
  // would put the text "błąd" where the schema wants a number.
  const std::string symbol = quarterly_ ? "JPK_V7K" : "JPK_V7M";
  // Returns false so that a caller can show the message and leave in one statement. The
  // declaration's figures are named with the whole period, the registers' with the single month.
  const auto outOfRange = [&](const std::string& figure, bool period) {
    ShowTotalOutOfRange("Kwota " + figure,
                        period ? SumsPeriodText(year_, FirstMonthOfPeriod(), LastMonthOfPeriod())
                               : SumsPeriodText(year_, month_, month_),
                        "Plik " + symbol + " nie został utworzony.");
    return false;
  };
  // Checked before the writer exists, so a null position leaves the output untouched.
  if (withDecl)
    for (int n = 10; n < 70; ++n)
      if (Position(n).IsNull()) return outOfRange("P_" + std::to_string(n), true);
  if (withRegs) {
    // The sum can pass the range even when each row's amount is within it. The rows' own amounts
    // are checked later, as they are streamed.
    if (rows_->ControlSum(V7RowStore::kBooksSales).IsNull())
      return outOfRange("PodatekNalezny", false);
    if (rows_->ControlSum(V7RowStore::kBooksPurchases).IsNull())
      return outOfRange("PodatekNaliczony", false);
  }
  std::string nullInRow;
  std::string badKsef;

  const V7Variant& v = V7VariantOf(variant);
  // Index into the variant's paired values: 0 for the monthly form, 1 for the quarterly one.
  const int q = quarterly_ ? 1 : 0;
  XmlStreamWriter w(out);
  w.Declaration();
  w.Start("JPK");
  w.Attribute("xmlns", v.formNamespace[q]);
  // Attributes must be added before the next Start, while the root's opening tag can still take
  // them.
  if (fileTaxpayer.natural) w.Attribute("xmlns:etd", v.etdNamespace);

  w.Start("Naglowek");
  w.Start("KodFormularza");
  w.Attribute("kodSystemowy", v.systemCode[q]);
  w.Attribute("wersjaSchemy", v.schemaVersion);
  w.Text("JPK_VAT");
  w.End();
  w.Leaf("WariantFormularza", v.variantText);
  w.Leaf("DataWytworzeniaJPK", JpkCreationTime());
  w.Leaf("NazwaSystemu", "Kalder");
  w.Start("CelZlozenia");
  w.Attribute("poz", "P_7");
  w.Text(correction ? "2" : "1");
  w.End();
  w.Leaf("KodUrzedu", taxOfficeCode);
  w.Leaf("Rok", std::to_string(year_));
  w.Leaf("Miesiac", std::to_string(month_));
  w.End();

  w.Start("Podmiot1");
  w.Attribute("rola", "Podatnik");
  const V7Taxpayer& t = fileTaxpayer;
  if (t.natural) {
    w.Start("OsobaFizyczna");
    w.Leaf("NIP", t.nip, true);
    w.Leaf("ImiePierwsze", t.firstName, true);
    w.Leaf("Nazwisko", t.surname, true);
    if (t.birthDate) w.Leaf("DataUrodzenia", FormatXmlDate(t.birthDate), true);
  } else {
    w.Start("OsobaNiefizyczna");
    w.Leaf("NIP", t.nip);
    w.Leaf("PelnaNazwa", t.fullName);
  }
  w.Leaf("Email", t.email);
  w.Leaf("Telefon", t.phone);
  w.End();
  w.End();

  if (withDecl) {
    const V7Declaration& d = declaration;
    // Positions are read through Position, the same source the null check above used. Skip leaves
    // a zero out and Always writes it, both in whole zlotys.
    auto P = [this](int n) { return Position(n); };
    auto Skip = [&](int n) { w.Amount("P_" + std::to_string(n), P(n), 0, false); };
    auto Always = [&](int n) { w.Amount("P_" + std::to_string(n), P(n), 0, true); };
    w.Start("Deklaracja");
    w.Start("Naglowek");
    w.Start("KodFormularzaDekl");
    w.Attribute("kodPodatku", "VAT");
    w.Attribute("kodSystemowy", v.declSystemCode[q]);
    w.Attribute("rodzajZobowiazania", "Z");
    w.Attribute("wersjaSchemy", v.schemaVersion);
    w.Text(quarterly_ ? "VAT-7K" : "VAT-7");
    w.End();
    w.Leaf("WariantFormularzaDekl", v.declVariant[q]);
    // Integer division maps months to quarters: month 3 gives 5 / 3 = 1, month 4 gives 2 and month
    // 12 gives 4.
    if (quarterly_) w.Leaf("Kwartal", std::to_string((month_ + 2) / 3));
    w.End();
    w.Start("PozycjeSzczegolowe");
    for (int n = 10; n <= 14; ++n) Skip(n);
    for (int n = 15; n <= 19; n += 2) PPair(w, n, P(n), P(n + 1));
    Skip(21);
    Skip(22);
    for (int n = 23; n <= 31; n += 2) PPair(w, n, P(n), P(n + 1));
    for (int n = 33; n <= 36; ++n) Skip(n);
    Always(37);
    Always(38);
    Skip(39);
    PPair(w, 40, P(40), P(41));
    PPair(w, 42, P(42), P(43));
    for (int n = 44; n <= 47; ++n) Skip(n);
    Always(48);
    Skip(49);
    Skip(50);
    Always(51);
    Skip(52);
    Always(53);
    // The refund term and P_59 to P_61 hang on a refund in P_54; without one none of them is
    // written, even if P_60 holds an amount.
    if (!P(54).IsZero()) {
      Always(54);
      // The term is an index into the variant's own list. A value outside it, such as -1, writes
      // no term element.
      if (d.refundTerm >= 0 && d.refundTerm < static_cast<int>(v.refundTerms.size()))
        w.Leaf(v.refundTerms[static_cast<std::size_t>(d.refundTerm)].element, "1");
      if (!P(60).IsZero()) {
        w.Leaf("P_59", "1");
        Always(60);
        w.Leaf("P_61", NormalizeSpaces(d.p61));
      }
    }
    Always(62);
    One(w, "P_63", d.p63);
    One(w, "P_64", d.p64);
    One(w, "P_65", d.p65);
    One(w, "P_66", d.p66);
    if (variant >= 1) One(w, "P_660", d.p660);
    One(w, "P_67", d.p67);
    PPair(w, 68, P(68), P(69));
    // The explanation belongs to a correction only; in a first filing any text in it is left out.
    if (correction) w.Leaf("P_ORDZU", d.ordzu);
    w.End();
    w.Leaf("Pouczenia", "1");
    w.End();
  }

  // A row that cannot be read back fails the file, never shortens it.
  bool rowsRead = true;
  if (withRegs) {
    w.Start("Ewidencja");
    // Shared by both registers, so a contractor met in sales is not split again in purchases.
    CountrySplits splits;
    std::int64_t lp = 0;
    // A row's amount past the range, named with the row's number.
    const auto nullIn = [&](const auto& r, int firstK, const char* margin, const char* row) {
      // lp still counts the rows already written, so the row being checked is lp + 1. With two
      // rows written and K_15 null, the text becomes "K_15 wiersza sprzedaży 3".
      nullInRow = NullAmountOf(r, firstK, margin);
      if (!nullInRow.empty()) nullInRow += row + std::to_string(lp + 1);
      return !nullInRow.empty();
    };
    // A KSeF number that is none stops the file, named with its row.
    const auto badKsefIn = [&](const auto& r, const char* row) {
      // Variants without the KSeF element do not write the number, so a bad one does not stop
      // them.
      if (V7HasKsefReference(variant)) badKsef = BadKsefNumber(r, symbol.c_str(), row, lp + 1);
      return !badKsef.empty();
    };
    // Both checks run before the row is written and before lp moves on. Stopping for a null
    // amount, a bad number or a failed writer still returns true here; each of these is tested on
    // its own further down, while false means the row could not be read.
    rowsRead = rows_->ForEachSales(V7RowStore::kBooksSales, [&](const SprzedazRow& r) {
      if (nullIn(r, 10, "SprzedazVAT_Marza", " wiersza sprzedaży ")) return false;
      if (badKsefIn(r, "wiersz sprzedaży")) return false;
      WriteSalesRow(w, r, ++lp, variant, splits);
      return !w.failed();
    });
    w.Start("SprzedazCtrl");
    // Count and sum come from the store, not from the walk; they match the rows above only if the
    // walk ran to its end, and otherwise the file is refused below.
    w.Leaf("LiczbaWierszySprzedazy", std::to_string(rows_->Count(V7RowStore::kBooksSales)));
    w.Amount("PodatekNalezny", rows_->ControlSum(V7RowStore::kBooksSales), 2, true);
    w.End();
    // Purchases are numbered from 1 again.
    lp = 0;
    // Without this test the first good purchase would overwrite the fault found in a sales row
    // with an empty string, and the file would pass. The walk's result is joined with the earlier
    // rowsRead so that a failed sales read is not forgotten.
    if (nullInRow.empty() && badKsef.empty())
      rowsRead = rows_->ForEachPurchases(V7RowStore::kBooksPurchases, [&](const ZakupRow& r) {
        if (nullIn(r, 40, "ZakupVAT_Marza", " wiersza zakupu ")) return false;
        if (badKsefIn(r, "wiersz zakupu")) return false;
        WritePurchaseRow(w, r, ++lp, variant, splits);
        return !w.failed();
      }) && rowsRead;
    w.Start("ZakupCtrl");
    w.Leaf("LiczbaWierszyZakupow", std::to_string(rows_->Count(V7RowStore::kBooksPurchases)));
    w.Amount("PodatekNaliczony", rows_->ControlSum(V7RowStore::kBooksPurchases), 2, true);
    w.End();
    w.End();
  }
  // Faults with a row to name come before the general write failure, so the user learns which
  // document to mend. The output is already partly written by then, and false tells the caller not
  // to use it.
  if (!nullInRow.empty()) return outOfRange(nullInRow, false);
  if (!badKsef.empty()) {
    MsgBox(badKsef, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // All three must hold: the writer finished, every walk could read its rows, and the store has
  // not failed.
  if (w.Finish() && rowsRead && rows_->ok()) return true;
  ShowWriteFailure();
  return false;
}
