#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "documents/posting/docprepare.h"
#include "jpk/book/jpkbook.h"
#include "jpk/import/jpkimport.h"
#include "jpk/sheet/v7sheetcore.h"
#include "jpk/tests/jpktest.h"

namespace {

// A JPK_V7M imported into an empty firm, booked as the documents window books
// an import, and built again from those books.
class V7ImportTest : public JpkImportTest {
 protected:
  // What the sheet holds besides the books: the entries typed on the
  // declaration page (position, amount) and the file's own state.
  struct Sheet {
    std::vector<std::pair<int, double>> typed;
    bool correction = false;
    int refundTerm = -1;
    std::string ordzu;
  };

  // The file the sheet makes of the month: the books' figures, the typed
  // entries with their extra rows, the results computed.
  static void Build(V7Document& d, const Sheet& s) {
    d.isNew = d.rebuilt = true;
    d.correction = s.correction;
    ASSERT_TRUE(d.BuildFromBooks(true));
    d.fileTaxpayer = d.booksTaxpayer;
    d.fileSums.Assign(d.booksSums);
    for (auto [n, v] : s.typed) d.declaration.P(n) = A(v);
    d.UpdateExtraSalesRow();
    d.UpdateExtraPurchaseRow();
    d.MarkMarginProcedures();
    RecomputeV7(d, true);
    if (s.refundTerm >= 0) d.declaration.refundTerm = s.refundTerm;
    d.declaration.ordzu = s.ordzu;
  }

  static std::string Xml(V7Document& d) {
    JpkTempFile f;
    EXPECT_TRUE(f.Create("v7", "xml"));
    EXPECT_TRUE(d.WriteXml(f));
    return f.ReadAll();
  }

  // Every document of the firm gone, as in a firm just made.
  void EmptyBooks() {
    for (const char* table : {"doc_pay", "SR", "InputVAT", "pkpir", "sums2", "Ledger"})
      Sql(std::string("DELETE FROM ") + table);
  }


  // The file imported into the month and every document booked.
  std::vector<ImportedDocument> ImportAndBook(const std::string& xml, const JpkImportContext& c) {
    std::vector<ImportedDocument> docs;
    EXPECT_TRUE(ImportJpkV7(File(xml), c, docs)) << answers.lastText();
    std::vector<OutsideDocument> outside;
    for (const ImportedDocument& d : docs) outside.push_back({d.document, d.payments});
    EXPECT_TRUE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, c.year, c.month,
                                     PrepareContext{false, c.year, 0}, outside));
    return docs;
  }

  // The file read back as a stored one gives the rows it was written from
  // (the sheet then sees nothing stale).
  static void ExpectReadBackAsBuilt(const V7Document& built, const std::string& xml) {
    V7Document read(built.firmId(), built.year(), built.month(), built.quarterly());
    ASSERT_TRUE(read.ReadStoredXml(built.quarterly(), xml));
    for (auto [from, to] : {std::pair{V7RowStore::kBooksSales, V7RowStore::kFileSales},
                            std::pair{V7RowStore::kBooksPurchases, V7RowStore::kFilePurchases}}) {
      ASSERT_EQ(read.rows().Count(to), built.rows().Count(from));
      for (std::int64_t i = 0; i < built.rows().Count(from); ++i) {
        SprzedazRow a, b;
        ZakupRow c, d;
        const bool same = from == V7RowStore::kBooksSales
                              ? built.rows().Get(from, i, a) && read.rows().Get(to, i, b) && a == b
                              : built.rows().Get(from, i, c) && read.rows().Get(to, i, d) && c == d;
        EXPECT_TRUE(same) << "row " << i;
      }
    }
  }

  // The register part of a file: its rows and control sums.
  static std::string Registers(const std::string& xml) {
    const std::size_t from = xml.find("<Ewidencja>");
    const std::size_t to = xml.find("</Ewidencja>");
    return from == std::string::npos || to == std::string::npos ? std::string()
                                                                : xml.substr(from, to - from);
  }

};

// Each register row of a file as its document and the KSeF reference the row
// carries: "FV/1=<number>", "FV/2=BFK", or "FV/3=" for a row without one.
std::vector<std::string> KsefReferences(const std::string& xml) {
  static const std::regex row("<(Sprzedaz|Zakup)Wiersz>(.*?)</(Sprzedaz|Zakup)Wiersz>");
  static const std::regex document("<Dowod(Sprzedazy|Zakupu)>([^<]*)</");
  static const std::regex reference("<(NrKSeF|OFF|BFK|DI)>([^<]*)</");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2];
    std::smatch d, r;
    std::regex_search(body, d, document);
    std::string text = d[2].str() + "=";
    if (std::regex_search(body, r, reference)) text += r[1] == "NrKSeF" ? r[2].str() : r[1].str();
    out.push_back(text);
  }
  return out;
}

// The head of a JPK_V7M(2) of March 2024 of the test firm, up to its
// registers; rows and control parts follow.
std::string Head(const std::string& declaration = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<JPK xmlns=\"http://crd.gov.pl/wzor/2021/12/27/11148/\"><Naglowek>"
         "<KodFormularza kodSystemowy=\"JPK_V7M (2)\" wersjaSchemy=\"1-0E\">JPK_VAT</KodFormularza>"
         "<WariantFormularza>2</WariantFormularza><Rok>2024</Rok><Miesiac>3</Miesiac></Naglowek>"
         "<Podmiot1 rola=\"Podatnik\"><OsobaNiefizyczna><NIP>5260250274</NIP>"
         "<PelnaNazwa>Firma</PelnaNazwa></OsobaNiefizyczna></Podmiot1>" +
         declaration + "<Ewidencja>";
}

const std::string kIssued = "<DataWystawienia>2024-03-05</DataWystawienia>";
const std::string kBought = "<DataZakupu>2024-03-05</DataZakupu>";
// As the file's writer dates a purchase: its receipt date written too.
const std::string kBoughtAndReceived = kBought + "<DataWplywu>2024-03-05</DataWplywu>";

std::string SaleRow(const std::string& party, const std::string& body,
                    const std::string& dates = kIssued, int lp = 1) {
  return "<SprzedazWiersz><LpSprzedazy>" + std::to_string(lp) + "</LpSprzedazy>" + party +
         "<NazwaKontrahenta>Nabywca</NazwaKontrahenta><DowodSprzedazy>F/1</DowodSprzedazy>" +
         dates + body + "</SprzedazWiersz>";
}

std::string PurchaseRow(const std::string& party, const std::string& body,
                        const std::string& dates = kBought, int lp = 1) {
  return "<ZakupWiersz><LpZakupu>" + std::to_string(lp) + "</LpZakupu>" + party +
         "<NazwaDostawcy>Dostawca</NazwaDostawcy><DowodZakupu>Z/1</DowodZakupu>" + dates + body +
         "</ZakupWiersz>";
}

const std::string kBuyer =
    "<KodKrajuNadaniaTIN>PL</KodKrajuNadaniaTIN><NrKontrahenta>7740001454</NrKontrahenta>";
const std::string kSeller =
    "<KodKrajuNadaniaTIN>PL</KodKrajuNadaniaTIN><NrDostawcy>9512345675</NrDostawcy>";

std::string SalesCtrl(int rows, const char* tax) {
  return "<SprzedazCtrl><LiczbaWierszySprzedazy>" + std::to_string(rows) +
         "</LiczbaWierszySprzedazy><PodatekNalezny>" + tax + "</PodatekNalezny></SprzedazCtrl>";
}
std::string PurchaseCtrl(int rows, const char* tax) {
  return "<ZakupCtrl><LiczbaWierszyZakupow>" + std::to_string(rows) +
         "</LiczbaWierszyZakupow><PodatekNaliczony>" + tax + "</PodatekNaliczony></ZakupCtrl>";
}

}  // namespace

namespace {

class RoundTrip : public V7ImportTest {
 public:
  // The numbers KSeF gave a sale of the firm's and a supplier's invoice.
  static constexpr const char* kSaleKsef = "5260250274-20260205-0100001AF629-09";
  static constexpr const char* kPurchaseKsef = "9512345675-20260210-0200002BC7D1-9B";
  static Doc Sold(PackedDate date, const char* number, double net, double vat,
                  const char* nip = "7740001454") {
    return SaleDoc(date, number, net, vat, nip);
  }
  static Doc Bought(PackedDate date, const char* number, double net, double vat, int group = 2) {
    Doc d = PurchaseDoc(date, number, net, vat, group);
    d.record.SetContractorNip("9512345675");
    return d;
  }

  // The golden month of the legal person's file.
  void LegalMarch() {
    Doc sale = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
    sale.record.GTU = 1 << 5;
    SaveDocs({sale, Bought(D(2024, 3, 7), "Z/7", 200, 46)}, 3, 2024);
  }

  // The golden month of the natural person's correction: a margin sale.
  void NaturalMarch() {
    MakeNaturalPerson();
    Doc sale = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
    sale.record.proc = procmark::kMR_UZ;
    SaveDocs({sale, Bought(D(2024, 3, 7), "Z/7", 2000, 460)}, 3, 2024);
  }

  // June 2024 with every kind of amount the file's writer makes: each rate,
  // exempt, outside the country (art. 100 and not), the 0 % kinds, margin
  // sales and purchases, the five kinds of tax due with their deductions, a
  // fixed asset, a flat-rate farmer, receipts, internal and summary
  // documents, corrections of the tax base both ways, a late invoice and a
  // late purchase of May, foreign buyers and a supplier (one with a long
  // identifier, others with letters in their numbers), purchase corrections
  // of a few złoty at each rate, and the bad-debt corrections of earlier
  // purchases.
  void EveryKindJune() {
    auto sale = [](int day, const char* number, double net, double vat,
                   const char* nip = "7740001454") {
      return Sold(D(2024, 6, day), number, net, vat, nip);
    };
    Doc basic = sale(3, "FV/1", 1000, 230);
    basic.record.GTU = 1 << 5;
    Doc reduced = sale(3, "FV/2", 0, 0);
    reduced.record.netReduced = A(100);
    reduced.record.vatReduced = A(8);
    reduced.record.proc = procmark::kTP;
    Doc superReduced = sale(4, "FV/3", 0, 0);
    superReduced.record.netSuperReduced = A(200);
    superReduced.record.vatSuperReduced = A(10);
    Doc exempt = sale(4, "FV/4", 0, 0);
    exempt.record.netExempt = A(300);
    Doc art100 = sale(5, "FV/5", 0, 0, "DE123456789");
    art100.record.netNotSubject = A(500);
    art100.record.vatFlags = vatflag::kArt100;
    Doc outside = sale(5, "FV/6", 0, 0, "DE123456789");
    outside.record.netNotSubject = A(150);
    Doc art129 = sale(6, "FV/7", 0, 0);
    art129.record.netZero = A(400);
    art129.record.zeroRateArt129 = 1;
    Doc zero = sale(6, "FV/8", 0, 0);
    zero.record.netZero = A(250);
    Doc supply = sale(7, "FV/9", 0, 0, "DE123456789");
    supply.record.netZero = A(300);
    supply.record.zeroRateKind = 2;
    Doc exported = sale(7, "FV/10", 0, 0, "CHE-123.456.789 MWST (Zurych)");
    exported.record.netZero = A(700);
    exported.record.zeroRateKind = 1;
    // A margin sale of 1230.00 whose margin is 123.00.
    Doc margin = sale(10, "FV/11", 100, 23);
    margin.record.netNotSubject = A(1107);
    margin.record.vatFlags = vatflag::kNotSubjectNoDeduction;
    margin.record.proc = procmark::kMR_T;
    Doc marginUsed = sale(10, "FV/12", 1000, 230);
    marginUsed.record.proc = procmark::kMR_UZ;
    Doc receipt = sale(11, "FV/13", 200, 46);
    receipt.record.jpkDocType = 1;
    Doc summary = sale(11, "RO/1", 50, 11.5, "brak");
    summary.record.jpkDocType = 3;
    Doc internal = sale(12, "WEW/1", 80, 18.4, "brak");
    internal.record.jpkDocType = 2;
    // Corrections of the tax base of sales of January: unpaid (lowering) and
    // paid after all (raising).
    Doc lower = sale(30, "KOR/1", -100, -23);
    lower.record.sprz_kor = D(2024, 1, 15);
    lower.record.AgeDate = D(2024, 2, 15);
    Doc raise = sale(30, "KOR/2", 50, 11.5);
    raise.record.sprz_kor = D(2024, 1, 20);
    raise.record.receiptDate = D(2024, 6, 10);
    // A sale of May invoiced in June, and one of May registered in June.
    Doc late = sale(3, "FV/15", 60, 13.8);
    late.record.DocDate = D(2024, 5, 28);
    Doc lateBoth = Sold(D(2024, 5, 30), "FV/16", 40, 9.2);
    lateBoth.record.DataVAT = D(2024, 6, 1);
    // Foreign buyers whose numbers carry letters: at the end, inside.
    Doc irish = sale(13, "FV/17", 0, 0);
    irish.record.SetContractorTaxId("IE", "6191448RZ");
    irish.record.netZero = A(200);
    irish.record.zeroRateKind = 2;
    Doc chinese = sale(13, "FV/18", 0, 0);
    chinese.record.SetContractorTaxId("CN", "11806287XXXFXZJS98");
    chinese.record.netZero = A(100);
    chinese.record.zeroRateKind = 1;

    // Tax due on purchases, each deducted in full.
    auto due = [](int day, const char* number, double net, double vat, int kind,
                  const char* nip = "9512345675") {
      Doc d = Bought(D(2024, 6, day), number, net, vat);
      d.record.vatDueKind = static_cast<std::uint8_t>(kind);
      d.record.SetContractorNip(nip);
      return d;
    };
    Doc acquisition = due(5, "WNT/1", 1000, 230, 1, "DE123456789");
    acquisition.record.InvDate = D(2024, 5, 29);
    acquisition.record.proc = procmark::kTT_WNT;
    Doc imported = due(6, "IMP/1", 500, 115, 4);
    imported.record.proc = procmark::kIMP;
    Doc services = due(7, "US/1", 300, 69, 2, "DE123456789");
    Doc art28b = due(8, "US/2", 400, 92, 2, "DE123456789");
    art28b.record.vatFlags = vatflag::kArt28b;
    Doc domestic = due(9, "OO/1", 600, 138, 3);
    // Purchases: goods paid by the cash method's rule, a fixed asset, a
    // farmer, goods for margin sales (not deducted, and deducted), goods of
    // May received late.
    Doc goods = Bought(D(2024, 6, 4), "Z/1", 200, 46);
    goods.record.jpkDocType = 1;
    Doc asset = Bought(D(2024, 6, 5), "ST/1", 5000, 1150, 5);
    Doc farmer = Bought(D(2024, 6, 6), "RR/1", 0, 0);
    farmer.record.netFarmer = A(1000);
    farmer.record.vatFarmer = A(70);
    farmer.record.jpkDocType = 3;
    Doc marginGoods = Bought(D(2024, 6, 9), "M/1", 300, 0);
    marginGoods.record.deductVat = 0;
    marginGoods.record.proc = procmark::kMR_T;
    Doc marginDeducted = Bought(D(2024, 6, 9), "M/2", 100, 23);
    marginDeducted.record.proc = procmark::kMR_UZ;
    Doc latePurchase = Bought(D(2024, 5, 25), "Z/2", 120, 27.6);
    latePurchase.record.InvDate = D(2024, 5, 20);
    latePurchase.record.DataVAT = D(2024, 6, 1);
    Doc norwegian = Bought(D(2024, 6, 14), "NO/1", 100, 23);
    norwegian.record.SetContractorTaxId("NO", "871513542MVB");
    // Corrections of a few złoty at 23 %, 8 % and 5 %.
    Doc smallBasic = Bought(D(2024, 6, 17), "KZ/1", -3.41, -0.78);
    Doc smallReduced = Bought(D(2024, 6, 17), "KZ/2", 0, 0);
    smallReduced.record.netReduced = A(-3.70);
    smallReduced.record.vatReduced = A(-0.30);
    Doc smallSuper = Bought(D(2024, 6, 17), "KZ/3", 0, 0);
    smallSuper.record.netSuperReduced = A(-4.10);
    smallSuper.record.vatSuperReduced = A(-0.21);
    SaveDocs({basic,      reduced,      superReduced, exempt,      art100,         outside,
              art129,     zero,         supply,       exported,    margin,         marginUsed,
              receipt,    summary,      internal,     lower,       raise,          late,
              lateBoth,   irish,        chinese,      acquisition, imported,       services,
              art28b,     domestic,     goods,        asset,       farmer,         marginGoods,
              marginDeducted, latePurchase, norwegian, smallBasic,  smallReduced,  smallSuper},
             6, 2024);

    // Bad debts: a purchase of January unpaid, corrected in June (K_46), and
    // one corrected in April and paid in June (K_47).
    MonthIndex m;
    Doc unpaid = Bought(D(2024, 1, 10), "Z/J1", 1000, 230);
    unpaid.record.IVA = m.Set(2024, 6);
    Doc paid = Bought(D(2024, 1, 12), "Z/J2", 400, 92);
    paid.record.IVA = m.Set(2024, 4);
    paid.record.hasPayments = 1;
    paid.payments = {PayOf(D(2024, 6, 14), 492)};
    SaveDocs({unpaid, paid}, 1, 2024);
  }

  // February 2026, the first month of the third edition: sales and
  // purchases with their KSeF numbers and without (an invoice issued outside
  // KSeF, one issued offline and not numbered yet, a note the user marked as
  // another document), a receipt summary, an internal document, and an import
  // of goods with its customs document (its tax due and its deduction).
  void KsefFebruary() {
    Doc numbered = Sold(D(2026, 2, 5), "FV/1/2026", 1000, 230);
    numbered.record.ref = kSaleKsef;
    Doc outside = Sold(D(2026, 2, 6), "FV/2/2026", 500, 115);
    Doc offline = Sold(D(2026, 2, 9), "FV/3/2026", 200, 46);
    offline.record.ksefMark = ksefmark::kOFF;
    Doc summary = Sold(D(2026, 2, 27), "RO/2/2026", 100, 23, "brak");
    summary.record.jpkDocType = 3;
    Doc internal = Sold(D(2026, 2, 28), "WEW/2/2026", 80, 18.4, "brak");
    internal.record.jpkDocType = 2;
    Doc bought = Bought(D(2026, 2, 10), "Z/1/2026", 400, 92);
    bought.record.ref = kPurchaseKsef;
    Doc paper = Bought(D(2026, 2, 11), "Z/2/2026", 300, 69);
    Doc note = Bought(D(2026, 2, 12), "N/1/2026", 50, 11.5);
    note.record.ksefMark = ksefmark::kDI;
    Doc imported = Bought(D(2026, 2, 13), "SAD/1/2026", 500, 115);
    imported.record.vatDueKind = 4;
    imported.record.proc = procmark::kIMP;
    SaveDocs({numbered, outside, offline, summary, internal, bought, paper, note, imported}, 2, 2026);
  }

  // An import reads rows of this month only: the bad-debt corrections of
  // earlier documents (K_46, K_47 and their P_46, P_47) stay behind.
  static void LeaveOutBadDebts(V7Document& d) {
    std::vector<ZakupRow> kept;
    d.rows().ForEachPurchases(V7RowStore::kBooksPurchases, [&](const ZakupRow& r) {
      if (r.K(46).IsZero() && r.K(47).IsZero()) kept.push_back(r);
      return true;
    });
    d.rows().Clear(V7RowStore::kBooksPurchases);
    for (const ZakupRow& r : kept) d.rows().Append(V7RowStore::kBooksPurchases, r);
    for (V7RegSums* s : {&d.booksSums, &d.fileSums}) s->P(46) = s->P(47) = CAmount();
    RecomputeV7(d, false);
  }
};

// A month's file written from the books, imported into an empty firm, booked
// and built again is the same file, byte for byte, but for what an import
// leaves out by design: the bad-debt corrections K_46 and K_47 (documents of
// earlier months, not rows of this one). The declaration's entries (P_33 ..
// P_36, P_44, P_45, the refund, the justification) are typed on the sheet
// again: an import reads rows only.
TEST_F(RoundTrip, WrittenMonthsComeBackFromTheirImport) {
  struct Month {
    const char* name;
    int year, month;
    void (RoundTrip::*books)();
    Sheet sheet;
    int rows[2];  // sales and purchase rows written
    const char* schema = "Schemat_JPK_V7M(2)_v1-0E.xsd";
    // Each row's document and its KSeF reference (KsefReferences); rows of
    // the earlier editions carry none.
    std::vector<std::string> ksef = {};
  };
  const Month months[] = {
      {"legal person", 2024, 3, &RoundTrip::LegalMarch, {}, {1, 1}},
      {"every kind",
       2024,
       6,
       &RoundTrip::EveryKindJune,
       {{{33, 100}, {34, 20}, {35, 30}, {36, 10}, {44, 50}, {45, 20}}, false, -1, ""},
       {27, 18}},
      {"natural person's correction",
       2024,
       3,
       &RoundTrip::NaturalMarch,
       {{{54, 230}}, true, 2, "Korekta omyłkowo wpisanej kwoty."},
       {1, 1}},
      // The third edition: each row with its KSeF number or marker, the
      // extra row of P_33 too.
      {"KSeF references",
       2026,
       2,
       &RoundTrip::KsefFebruary,
       {{{33, 100}}, false, -1, ""},
       {7, 4},
       "Schemat_JPK_V7M(3)_v1-0E.xsd",
       {std::string("FV/1/2026=") + kSaleKsef, "FV/2/2026=BFK", "FV/3/2026=OFF", "RO/2/2026=DI",
        "WEW/2/2026=DI", "SAD/1/2026=DI", "nie dotyczy=DI", std::string("Z/1/2026=") + kPurchaseKsef,
        "Z/2/2026=BFK", "N/1/2026=DI", "SAD/1/2026=DI"}},
  };
  // The third edition's files are made from February 2026 on.
  SetJpkTimeSource([] { return std::string("2026-03-20T12:00:00"); });
  for (const Month& m : months) {
    SCOPED_TRACE(m.name);
    EmptyBooks();
    (this->*m.books)();
    V7Document written(kFirm, m.year, m.month, false);
    Build(written, m.sheet);
    const std::string file = Xml(written);
    EXPECT_TRUE(ValidatesAgainst(file, m.schema));
    ExpectReadBackAsBuilt(written, file);
    const std::vector<std::string> references = KsefReferences(file);
    if (m.ksef.empty()) {
      for (const std::string& r : references) EXPECT_EQ(r.back(), '=') << r;
    } else {
      EXPECT_EQ(references, m.ksef);
    }
    EXPECT_EQ(written.rows().Count(V7RowStore::kBooksSales), m.rows[0]);
    EXPECT_EQ(written.rows().Count(V7RowStore::kBooksPurchases), m.rows[1]);
    LeaveOutBadDebts(written);
    const std::string expected = Xml(written);

    EmptyBooks();
    JpkImportContext c = Context(m.year, m.month);
    c.firmNip = written.booksTaxpayer.nip;
    const std::size_t boxes = answers.asked().size();
    for (const ImportedDocument& d : ImportAndBook(file, c))
      EXPECT_EQ(d.result.code, 0) << d.document.GetNumber() << ": " << d.result.Describe();
    EXPECT_EQ(answers.asked().size(), boxes) << answers.lastText();
    V7Document rebuilt(kFirm, m.year, m.month, false);
    Build(rebuilt, m.sheet);
    EXPECT_EQ(Xml(rebuilt), expected);
  }
}

// A quarterly taxpayer's first quarter of 2026: each month's file in its own
// month's edition (January in the second, February and March in the third,
// the regulation of 12.12.2025 applying from the period of February 2026),
// the declaration VAT-7K (17) of the quarter only in March's. Each file
// validates against its schema, is read back as a stored one, and imported
// into empty books, month by month, gives back the same files.
TEST_F(RoundTrip, TheFirstQuarterOf2026ComesBackInEachMonthsEdition) {
  SetJpkTimeSource([] { return std::string("2026-04-20T12:00:00"); });
  EmptyBooks();
  SaveDocs({Sold(D(2026, 1, 12), "FV/1/2026", 100, 23), Bought(D(2026, 1, 14), "Z/1/2026", 500, 115)}, 1,
           2026);
  Doc february = Sold(D(2026, 2, 5), "FV/2/2026", 200, 46);
  february.record.ref = kSaleKsef;
  Doc summary = Sold(D(2026, 2, 28), "RO/2/2026", 100, 23, "brak");
  summary.record.jpkDocType = 3;
  SaveDocs({february, summary}, 2, 2026);
  Doc march = Sold(D(2026, 3, 4), "FV/3/2026", 300, 69);
  march.record.ref = "5260250274-20260304-0100003DE8F2-80";
  Doc internal = Sold(D(2026, 3, 31), "WEW/3/2026", 200, 46, "brak");
  internal.record.jpkDocType = 2;
  SaveDocs({march, internal, Bought(D(2026, 3, 10), "Z/3/2026", 300, 69)}, 3, 2026);

  const struct {
    int month;
    const char* schema;
    std::vector<std::string> ksef;
  } months[] = {
      {1, "Schemat_JPK_V7K(2)_v1-0E.xsd", {"FV/1/2026=", "Z/1/2026="}},
      {2, "Schemat_JPK_V7K(3)_v1-0E.xsd", {std::string("FV/2/2026=") + kSaleKsef, "RO/2/2026=DI"}},
      {3,
       "Schemat_JPK_V7K(3)_v1-0E.xsd",
       {"FV/3/2026=5260250274-20260304-0100003DE8F2-80", "WEW/3/2026=DI", "Z/3/2026=BFK"}},
  };
  std::string files[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(months[i].month);
    V7Document written(kFirm, 2026, months[i].month, true);
    Build(written, {});
    files[i] = Xml(written);
    EXPECT_TRUE(ValidatesAgainst(files[i], months[i].schema));
    ExpectReadBackAsBuilt(written, files[i]);
    EXPECT_EQ(KsefReferences(files[i]), months[i].ksef);
    EXPECT_EQ(files[i].find("<Deklaracja>") != std::string::npos, months[i].month == 3);
  }
  // The quarter's declaration: the sums of its three months (net 100 + 200 +
  // 100 + 300 + 200 at 23 %, their VAT, and the two purchases).
  EXPECT_NE(files[2].find("kodSystemowy=\"VAT-7K (17)\""), std::string::npos);
  EXPECT_NE(files[2].find("<WariantFormularzaDekl>17</WariantFormularzaDekl><Kwartal>1</Kwartal>"),
            std::string::npos);
  EXPECT_NE(files[2].find("<P_19>900</P_19><P_20>207</P_20>"), std::string::npos);
  EXPECT_NE(files[2].find("<P_42>800</P_42><P_43>184</P_43>"), std::string::npos);
  EXPECT_NE(files[2].find("<P_51>23</P_51>"), std::string::npos);

  EmptyBooks();
  const std::size_t boxes = answers.asked().size();
  for (int i = 0; i < 3; ++i) {
    JpkImportContext c = Context(2026, months[i].month);
    for (const ImportedDocument& d : ImportAndBook(files[i], c))
      EXPECT_EQ(d.result.code, 0) << d.document.GetNumber() << ": " << d.result.Describe();
  }
  EXPECT_EQ(answers.asked().size(), boxes) << answers.lastText();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(months[i].month);
    V7Document rebuilt(kFirm, 2026, months[i].month, true);
    Build(rebuilt, {});
    EXPECT_EQ(Xml(rebuilt), files[i]);
  }
}

}  // namespace

namespace {

const std::string kGerman = "<KodKrajuNadaniaTIN>DE</KodKrajuNadaniaTIN>";
// Fifty characters: the longest number the schema allows.
const std::string kLong = "CHE-123.456.789 MWST, Handelsregister Zurych 12/34";

// Rows of each kind the designed import got wrong, imported into March 2024, booked and
// built into the month's file: the registers the file shows, the
// declaration's positions and the tax book's entries.
TEST_F(V7ImportTest, RowsOfEachKindAreBookedAsTheFileSaysThem) {
  const std::string nothingBought = PurchaseCtrl(0, "0.00");
  const std::string marginSales =
      SaleRow(kBuyer,
              "<MR_T>1</MR_T><K_19>100.00</K_19><K_20>23.00</K_20>"
              "<SprzedazVAT_Marza>1230.00</SprzedazVAT_Marza>") +
      SaleRow(kBuyer,
              "<MR_T>1</MR_T><K_19>-10.00</K_19><K_20>-2.30</K_20>"
              "<SprzedazVAT_Marza>-123.00</SprzedazVAT_Marza>",
              kIssued, 2);
  const std::string earlierMonth =
      SaleRow(kBuyer, "<K_19>100.00</K_19><K_20>23.00</K_20>",
              "<DataWystawienia>2024-02-27</DataWystawienia>") +
      SaleRow(kBuyer, "<K_19>200.00</K_19><K_20>46.00</K_20>",
              "<DataWystawienia>2024-03-04</DataWystawienia><DataSprzedazy>2024-02-20</"
              "DataSprzedazy>",
              2) +
      SaleRow(kBuyer,
              "<MR_T>1</MR_T><K_19>100.00</K_19><K_20>23.00</K_20>"
              "<SprzedazVAT_Marza>1230.00</SprzedazVAT_Marza>",
              "<DataWystawienia>2024-03-04</DataWystawienia><DataSprzedazy>2024-02-20</"
              "DataSprzedazy>",
              3) +
      SaleRow(kGerman + "<NrKontrahenta>123456789</NrKontrahenta>",
              "<K_23>1000.00</K_23><K_24>230.00</K_24>",
              "<DataWystawienia>2024-03-06</DataWystawienia><DataSprzedazy>2024-02-28</"
              "DataSprzedazy>",
              4) +
      SalesCtrl(4, "322.00") +
      PurchaseRow(kSeller, "<K_42>50.00</K_42><K_43>11.50</K_43>",
                  "<DataZakupu>2024-02-10</DataZakupu><DataWplywu>2024-02-12</DataWplywu>") +
      PurchaseRow(kSeller, "<ZakupVAT_Marza>300.00</ZakupVAT_Marza>",
                  "<DataZakupu>2024-02-11</DataZakupu><DataWplywu>2024-02-13</DataWplywu>", 2) +
      PurchaseCtrl(2, "11.50");
  // Letters at the end, inside, digits only (one passing a Polish NIP's
  // check), and the country inside the number.
  auto country = [](const char* code, const char* number, const char* tag) {
    return std::string("<KodKrajuNadaniaTIN>") + code + "</KodKrajuNadaniaTIN><" + tag + ">" +
           number + "</" + tag + ">";
  };
  const std::string foreignSales =
      SaleRow(country("IE", "6191448RZ", "NrKontrahenta"), "<K_21>500.00</K_21>") +
      SaleRow(country("NO", "871513542MVB", "NrKontrahenta"), "<K_22>700.00</K_22>", kIssued, 2) +
      SaleRow(country("CN", "11806287XXXFXZJS98", "NrKontrahenta"), "<K_22>300.00</K_22>",
              kIssued, 3) +
      SaleRow(country("UA", "7740001454", "NrKontrahenta"), "<K_22>100.00</K_22>", kIssued, 4) +
      SaleRow("<NrKontrahenta>NO871513542MVA</NrKontrahenta>", "<K_22>50.00</K_22>", kIssued, 5);
  auto polishNip = [](const std::string& party) {
    return SaleRow(party, "<K_10>10.00</K_10>", kIssued, 6);
  };
  auto foreignPurchasesOf = [&](const std::string& dates) {
    return PurchaseRow(country("CN", "11806287XXXFXZJS98", "NrDostawcy"),
                       "<K_42>100.00</K_42><K_43>23.00</K_43>", dates) +
           PurchaseRow(country("IE", "6191448RZ", "NrDostawcy"),
                       "<K_42>200.00</K_42><K_43>46.00</K_43>", dates, 2) +
           PurchaseRow(country("NO", "871513542MVB", "NrDostawcy"),
                       "<K_42>50.00</K_42><K_43>11.50</K_43>", dates, 3);
  };
  const std::string foreignPurchases = foreignPurchasesOf(kBought);
  const std::string foreignPurchasesBuilt = foreignPurchasesOf(kBoughtAndReceived);
  const std::string smallSales =
      SaleRow(kBuyer, "<K_19>-3.41</K_19><K_20>-0.78</K_20>") +
      SaleRow(kBuyer, "<K_17>-3.70</K_17><K_18>-0.30</K_18>", kIssued, 2) +
      SaleRow(kBuyer, "<K_15>-4.10</K_15><K_16>-0.21</K_16>", kIssued, 3);
  auto smallPurchases = [](const std::string& dates) {
    return PurchaseRow(kSeller, "<K_42>-3.41</K_42><K_43>-0.78</K_43>", dates) +
           PurchaseRow(kSeller, "<K_42>-3.70</K_42><K_43>-0.30</K_43>", dates, 2) +
           PurchaseRow(kSeller, "<K_42>-4.10</K_42><K_43>-0.21</K_43>", dates, 3);
  };
  const struct {
    const char* name;
    std::string rows;
    std::string built;  // the built file's registers
    std::vector<std::pair<int, double>> positions;
    int bookEntries;
    bool moveDates = false;
  } cases[] = {
      // The output VAT of the sales row once; the input VAT and the cost of
      // the purchase only from the file's purchase row.
      {"reverse charge",
       SaleRow(kGerman + "<NrKontrahenta>123456789</NrKontrahenta>",
               "<K_23>1000.00</K_23><K_24>230.00</K_24>") +
           PurchaseRow(kGerman + "<NrDostawcy>123456789</NrDostawcy>",
                       "<K_42>1000.00</K_42><K_43>230.00</K_43>"),
       SaleRow(kGerman + "<NrKontrahenta>123456789</NrKontrahenta>",
               "<K_23>1000.00</K_23><K_24>230.00</K_24>") +
           SalesCtrl(1, "230.00") +
           PurchaseRow(kGerman + "<NrDostawcy>123456789</NrDostawcy>",
                       "<K_42>1000.00</K_42><K_43>230.00</K_43>", kBoughtAndReceived) +
           PurchaseCtrl(1, "230.00"),
       {{23, 1000}, {24, 230}, {42, 1000}, {43, 230}, {51, 0}},
       1},
      // The margin's rest is the sale's value, no supply outside the country.
      {"margin sale and its correction",
       marginSales,
       marginSales + SalesCtrl(2, "20.70") + nothingBought,
       {{11, 0}, {19, 90}, {20, 21}, {37, 90}, {38, 21}},
       2},
      {"margin purchase",
       PurchaseRow(kSeller, "<ZakupVAT_Marza>300.00</ZakupVAT_Marza>"),
       SalesCtrl(0, "0.00") +
           PurchaseRow(kSeller, "<ZakupVAT_Marza>300.00</ZakupVAT_Marza>", kBoughtAndReceived) +
           PurchaseCtrl(1, "0.00"),
       {{40, 0}, {42, 0}, {43, 0}},
       1},
      // Numbers whole, and a country outside the EU apart from its number.
      {"long identifiers",
       SaleRow("<NrKontrahenta>" + kLong + "</NrKontrahenta>", "<K_22>700.00</K_22>") +
           SaleRow("<KodKrajuNadaniaTIN>US</KodKrajuNadaniaTIN><NrKontrahenta>987654321</"
                   "NrKontrahenta>",
                   "<K_22>300.00</K_22>", kIssued, 2) +
           PurchaseRow(
               "<KodKrajuNadaniaTIN>US</KodKrajuNadaniaTIN><NrDostawcy>" + kLong + "</NrDostawcy>",
               "<K_42>100.00</K_42><K_43>23.00</K_43>"),
       SaleRow("<NrKontrahenta>" + kLong + "</NrKontrahenta>", "<K_22>700.00</K_22>") +
           SaleRow("<KodKrajuNadaniaTIN>US</KodKrajuNadaniaTIN><NrKontrahenta>987654321</"
                   "NrKontrahenta>",
                   "<K_22>300.00</K_22>", kIssued, 2) +
           SalesCtrl(2, "0.00") +
           PurchaseRow(
               "<KodKrajuNadaniaTIN>US</KodKrajuNadaniaTIN><NrDostawcy>" + kLong + "</NrDostawcy>",
               "<K_42>100.00</K_42><K_43>23.00</K_43>", kBoughtAndReceived) +
           PurchaseCtrl(1, "23.00"),
       {{22, 1000}, {43, 23}},
       3},
      // Rows of February in March's file: booked in March with their own
      // dates, even with the option to move dates into the month. A tax due
      // whose tax point is March's (an intra-Community acquisition delivered
      // 28.02 and invoiced 6.03, art. 20 ust. 5) and a margin purchase, which
      // the registers take by their event date, keep their dates of sale,
      // issue, purchase and receipt too.
      {"earlier month",
       earlierMonth,
       earlierMonth,
       {{19, 400}, {20, 92}, {11, 0}, {23, 1000}, {24, 230}, {42, 50}, {43, 12}},
       5,
       true},
      // Foreign numbers go out as the file gave them, letters, separators
      // and country; only a Polish NIP loses its separators.
      {"foreign numbers",
       foreignSales + polishNip(country("PL", "774-000-14-54", "NrKontrahenta")) + foreignPurchases,
       foreignSales + polishNip(kBuyer) + SalesCtrl(6, "0.00") + foreignPurchasesBuilt +
           PurchaseCtrl(3, "80.50"),
       {{10, 10}, {21, 500}, {22, 1150}, {42, 350}, {43, 81}},
       9},
      // Corrections of a few złoty at each rate: the purchases' VAT, right to
      // the grosz, tells its rate (no rate error) though not by its ratio.
      {"small corrections",
       smallSales + smallPurchases(kBought),
       smallSales + SalesCtrl(3, "-1.29") + smallPurchases(kBoughtAndReceived) +
           PurchaseCtrl(3, "-1.29"),
       {{15, -4}, {16, 0}, {17, -4}, {18, 0}, {19, -3}, {20, -1}, {42, -11}, {43, -1}},
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyBooks();
    JpkImportContext context = Context(2024, 3);
    context.moveDates = c.moveDates;
    for (const ImportedDocument& d : ImportAndBook(Head() + c.rows + "</Ewidencja></JPK>", context))
      EXPECT_EQ(d.result.code, 0) << d.document.GetNumber() << ": " << d.result.Describe();
    V7Document built(kFirm, 2024, 3, false);
    Build(built, {});
    const std::string xml = Xml(built);
    EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(2)_v1-0E.xsd"));
    EXPECT_EQ(Registers(xml), "<Ewidencja>" + c.built);
    ExpectReadBackAsBuilt(built, xml);
    const V7Positions p = V7PositionsOf(built);
    for (auto [n, v] : c.positions) EXPECT_EQ(p[static_cast<std::size_t>(n)], A(v)) << "P_" << n;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM pkpir"), c.bookEntries);
  }
}

// A row of the third edition carries its KSeF number or marker, which its
// documents keep (a purchase's as a sale's); a number that is no KSeF
// number, a marker that is not 1, two references in one row, or a deposit
// tax (K_360, which no document holds) refuse the file. The second edition
// has none of them.
TEST_F(V7ImportTest, TheKsefReferenceOfARowIsReadIntoItsDocumentsOrTheFileRefused) {
  const std::string third = std::regex_replace(
      std::regex_replace(Head(), std::regex("2021/12/27/11148"), "2025/12/19/14090"),
      std::regex("\\(2\\)(.*)<WariantFormularza>2</WariantFormularza><Rok>2024</Rok><Miesiac>3</Miesiac>"),
      "(3)$1<WariantFormularza>3</WariantFormularza><Rok>2026</Rok><Miesiac>2</Miesiac>");
  const std::string issued = "<DataWystawienia>2026-02-05</DataWystawienia>";
  const std::string bought = "<DataZakupu>2026-02-05</DataZakupu>";
  const std::string amounts = "<K_19>100.00</K_19><K_20>23.00</K_20>";
  const std::string number = "5260250274-20260205-0100001AF629-09";
  const struct {
    std::string rows;
    std::string refused = {};  // empty: read
    std::string ref = {};
    std::uint8_t mark = ksefmark::kByKind;
    std::string head = {};
  } cases[] = {
      {SaleRow(kBuyer, "<NrKSeF>" + number + "</NrKSeF>" + amounts, issued), "", number},
      {SaleRow(kBuyer, "<OFF>1</OFF>" + amounts, issued), "", "", ksefmark::kOFF},
      {SaleRow(kBuyer, "<BFK>1</BFK>" + amounts + "<K_360>0.00</K_360>", issued), "", "", ksefmark::kBFK},
      {SaleRow(kBuyer, "<DI> 1</DI>" + amounts, issued), "", "", ksefmark::kDI},
      {PurchaseRow(kSeller, "<NrKSeF>" + number + "</NrKSeF><K_42>40.00</K_42><K_43>9.20</K_43>", bought), "",
       number},
      {SaleRow(kBuyer, "<NrKSeF>5260250274-2026</NrKSeF>" + amounts, issued),
       "Niepoprawna wartość w elemencie NrKSeF: \"5260250274-2026\""},
      {SaleRow(kBuyer, "<BFK>0</BFK>" + amounts, issued), "Niepoprawna wartość w elemencie BFK: \"0\""},
      {SaleRow(kBuyer, "<BFK>1</BFK><DI>1</DI>" + amounts, issued),
       "Wiersz SprzedazWiersz ma więcej niż jedno z NrKSeF, OFF, BFK, DI (DI)"},
      {SaleRow(kBuyer, "<BFK>1</BFK>" + amounts + "<K_360>5.00</K_360>", issued),
       "Program nie obsługuje kwoty K_360 (podatek od niezwróconej kaucji, art. 17b ustawy o VAT) z "
       "wiersza SprzedazWiersz nr 1."},
      {SaleRow(kBuyer, "<NrKSeF>" + number + "</NrKSeF>" + amounts),
       "Nieznany element NrKSeF w wierszu SprzedazWiersz", "", ksefmark::kByKind, Head()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const bool second = !c.head.empty();
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> docs;
    const bool read = ImportJpkV7(File((second ? c.head : third) + c.rows + "</Ewidencja></JPK>"),
                                  second ? Context(2024, 3) : Context(2026, 2), docs);
    EXPECT_EQ(read, c.refused.empty()) << boxes.lastText();
    if (!c.refused.empty()) {
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(boxes.lastText(), c.refused);
      continue;
    }
    ASSERT_FALSE(docs.empty());
    for (const ImportedDocument& d : docs) {
      EXPECT_EQ(d.document.ref, c.ref);
      EXPECT_EQ(d.document.ksefMark, c.mark);
    }
  }
}

// Rows of earlier months in June 2025's file, booked where the VAT act puts
// them and told, the month named (the import's list shows it, and a closed
// month keeps the document out):
// - an intra-Community acquisition invoiced 20.01.2025: its output tax arose
//   then (art. 20 ust. 5), January's; its input, the invoice received on
//   5.06.2025, past three months, is June's (art. 86 ust. 10b pkt 2 lit. b,
//   ust. 10i);
// - an import of services performed 25.02.2025: February's (art. 19a ust. 1);
// - a purchase of 15.01.2025 (1 000,00 + 230,00): deductible up to April's
//   settlement (art. 86 ust. 11), so January's, to be corrected (ust. 13);
//   one received 10.03.2025 is June's still.
TEST_F(V7ImportTest, OutputTaxAtItsTaxPointAndDeductionsWithinTheirPeriods) {
  std::string head = Head();
  head.replace(head.find("<Rok>2024</Rok><Miesiac>3</Miesiac>"), 35,
               "<Rok>2025</Rok><Miesiac>6</Miesiac>");
  const std::string rows =
      SaleRow(kGerman + "<NrKontrahenta>123456789</NrKontrahenta>",
              "<K_23>10000.00</K_23><K_24>2300.00</K_24>",
              "<DataWystawienia>2025-01-20</DataWystawienia>") +
      SaleRow(kGerman + "<NrKontrahenta>123456789</NrKontrahenta>",
              "<K_27>400.00</K_27><K_28>92.00</K_28>",
              "<DataWystawienia>2025-02-25</DataWystawienia>", 2) +
      SalesCtrl(2, "2392.00") +
      PurchaseRow(kGerman + "<NrDostawcy>123456789</NrDostawcy>",
                  "<K_42>10000.00</K_42><K_43>2300.00</K_43>",
                  "<DataZakupu>2025-01-20</DataZakupu><DataWplywu>2025-06-05</DataWplywu>") +
      PurchaseRow(kSeller, "<K_42>1000.00</K_42><K_43>230.00</K_43>",
                  "<DataZakupu>2025-01-15</DataZakupu>", 2) +
      PurchaseRow(kSeller, "<K_42>500.00</K_42><K_43>115.00</K_43>",
                  "<DataZakupu>2025-03-10</DataZakupu>", 3) +
      PurchaseCtrl(3, "2645.00");
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ImportJpkV7(File(head + rows + "</Ewidencja></JPK>"), Context(2025, 6), docs))
      << answers.lastText();
  struct Expected {
    CAmount vat;
    bool output;
    PackedDate registered;  // the document's VAT month's date
    std::string told;       // the description's detail, or empty for none
  } expected[] = {
      {A(2300), true, D(2025, 1, 20),
       CMonth(2025, 1).Format() + " (obowiązek podatkowy WNT, art. 20 ust. 5)"},
      {A(92), true, D(2025, 2, 25),
       CMonth(2025, 2).Format() + " (obowiązek podatkowy, art. 19a ust. 1)"},
      {A(2300), false, D(2025, 6, 5), ""},
      {A(230), false, D(2025, 1, 15),
       CMonth(2025, 1).Format() + " (odliczenie tylko do " + CMonth(2025, 4).Format() +
           ", art. 86 ust. 11)"},
      {A(115), false, D(2025, 6, 1), ""},
  };
  ASSERT_EQ(docs.size(), std::size(expected));
  for (std::size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    const DocRecord& d = docs[i].document;
    EXPECT_EQ(d.vatBasic, e.vat);
    EXPECT_EQ(d.vatDueKind != 0, e.output);
    EXPECT_EQ(e.output ? d.DocDate : d.DataVAT, e.registered);
    if (!e.told.empty()) {
      EXPECT_EQ(docs[i].result.code, 6);
      EXPECT_EQ(docs[i].result.Describe(), "miesiąc rejestracji tego dokumentu to " + e.told);
    } else {
      EXPECT_EQ(docs[i].result.code, 0) << docs[i].result.Describe();
    }
  }
}

// The head of a file of another month than the March 2024 of Head().
std::string HeadOf(int year, int month) {
  std::string head = Head();
  head.replace(
      head.find("<Rok>2024</Rok><Miesiac>3</Miesiac>"), 35,
      "<Rok>" + std::to_string(year) + "</Rok><Miesiac>" + std::to_string(month) + "</Miesiac>");
  return head;
}

// January 2025's file with imports of goods settled under art. 33a: customs
// documents of 2 and 5 January 2025 of goods bought in December 2024 (the
// rows' DataSprzedazy). The tax on an import arises with the customs debt
// (art. 19a ust. 9), which the customs documents of January give: both stay
// in January, their December dates kept as the dates of sale, and January's
// declaration takes P_25 = 10 000 + 4 000 = 14 000, P_26 = 2 300 + 920 =
// 3 220. A customs document of 30 December 2024 in the same file is
// December's, told.
TEST_F(V7ImportTest, AnImportOfGoodsStaysInTheMonthOfItsCustomsDocument) {
  auto customs = [](int lp, const char* number, const char* issued, const char* bought,
                    const char* amounts) {
    return "<SprzedazWiersz><LpSprzedazy>" + std::to_string(lp) +
           "</LpSprzedazy><NrKontrahenta>brak</NrKontrahenta><NazwaKontrahenta>Urząd Celny"
           "</NazwaKontrahenta><DowodSprzedazy>" +
           number + "</DowodSprzedazy><DataWystawienia>" + issued +
           "</DataWystawienia><DataSprzedazy>" + bought + "</DataSprzedazy>" + amounts +
           "</SprzedazWiersz>";
  };
  const std::string rows =
      customs(1, "ZC/1", "2025-01-02", "2024-12-20", "<K_25>10000.00</K_25><K_26>2300.00</K_26>") +
      customs(2, "ZC/2", "2025-01-05", "2024-12-28", "<K_25>4000.00</K_25><K_26>920.00</K_26>") +
      customs(3, "ZC/3", "2024-12-30", "2024-12-18", "<K_25>1000.00</K_25><K_26>230.00</K_26>") +
      SalesCtrl(3, "3450.00") + PurchaseCtrl(0, "0.00");
  const std::vector<ImportedDocument> docs =
      ImportAndBook(HeadOf(2025, 1) + rows + "</Ewidencja></JPK>", Context(2025, 1));
  ASSERT_EQ(docs.size(), 3u);
  const struct {
    PackedDate booked, sold;
    std::string told;
  } expected[] = {
      {D(2025, 1, 1), D(2024, 12, 20), ""},
      {D(2025, 1, 1), D(2024, 12, 28), ""},
      {D(2024, 12, 30), 0,
       "miesiąc rejestracji tego dokumentu to " + CMonth(2024, 12).Format() +
           " (obowiązek podatkowy z importu towarów, art. 19a ust. 9)"},
  };
  for (std::size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(docs[i].document.vatDueKind, 4);
    EXPECT_EQ(docs[i].document.DocDate, expected[i].booked);
    EXPECT_EQ(docs[i].document.sprz_kor, expected[i].sold);
    EXPECT_EQ(docs[i].result.code ? docs[i].result.Describe() : "", expected[i].told);
  }
  V7Document january(kFirm, 2025, 1, false);
  Build(january, {});
  const V7Positions p = V7PositionsOf(january);
  EXPECT_EQ(p[25], A(14000));
  EXPECT_EQ(p[26], A(3220));
  EXPECT_EQ(january.rows().Count(V7RowStore::kBooksSales), 2);
}

// June 2025's file with an intra-Community acquisition invoiced 20.01.2025
// (10 000,00, tax 2 300,00), brought only now. Its output tax is January's
// (art. 20 ust. 5), told; its deduction would be January's too only had the
// output been declared within three months of January's end (art. 86 ust.
// 10b pkt 2 lit. b); it was not, so the input goes into the current
// declaration (ust. 10i): June's P_42 = 10 000, P_43 = 2 300, and June owes
// no output of it (P_23 = P_24 = 0). The ordinary purchase of 15.01.2025 of
// the same file keeps its limit of April (art. 86 ust. 11).
TEST_F(V7ImportTest, ALateAcquisitionsInputIsTheFilesMonthsAndItsOutputItsTaxPoints) {
  const std::string acquisition =
      kGerman +
      "<NrKontrahenta>123456789</NrKontrahenta><NazwaKontrahenta>Lieferant"
      "</NazwaKontrahenta><DowodSprzedazy>WNT/1</DowodSprzedazy>";
  const std::string rows =
      "<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy>" + acquisition +
      "<DataWystawienia>2025-01-20</DataWystawienia><K_23>10000.00</K_23><K_24>2300.00</K_24>"
      "</SprzedazWiersz>" +
      SalesCtrl(1, "2300.00") + "<ZakupWiersz><LpZakupu>1</LpZakupu>" + kGerman +
      "<NrDostawcy>123456789</NrDostawcy><NazwaDostawcy>Lieferant</NazwaDostawcy>"
      "<DowodZakupu>WNT/1</DowodZakupu><DataZakupu>2025-01-20</DataZakupu>"
      "<K_42>10000.00</K_42><K_43>2300.00</K_43></ZakupWiersz>" +
      PurchaseRow(kSeller, "<K_42>1000.00</K_42><K_43>230.00</K_43>",
                  "<DataZakupu>2025-01-15</DataZakupu>", 2) +
      PurchaseCtrl(2, "2530.00");
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(
      ImportJpkV7(File(HeadOf(2025, 6) + rows + "</Ewidencja></JPK>"), Context(2025, 6), docs))
      << answers.lastText();
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0].document.vatDueKind, 1);
  EXPECT_EQ(docs[0].document.DocDate, D(2025, 1, 20));
  EXPECT_EQ(docs[0].result.Describe(), "miesiąc rejestracji tego dokumentu to " +
                                           CMonth(2025, 1).Format() +
                                           " (obowiązek podatkowy WNT, art. 20 ust. 5)");
  EXPECT_EQ(docs[1].document.vatBasic, A(2300));
  EXPECT_EQ(docs[1].document.DataVAT, D(2025, 6, 1));
  EXPECT_EQ(docs[1].result.code, 0) << docs[1].result.Describe();
  EXPECT_EQ(docs[2].document.DataVAT, D(2025, 1, 15));
  EXPECT_EQ(docs[2].result.code, 6);

  // The input of June booked: June's declaration deducts it.
  std::vector<OutsideDocument> june = {{docs[1].document, docs[1].payments}};
  ASSERT_TRUE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2025, 6,
                                   PrepareContext{false, 2025, 0}, june));
  V7Document built(kFirm, 2025, 6, false);
  Build(built, {});
  const V7Positions p = V7PositionsOf(built);
  EXPECT_EQ(p[42], A(10000));
  EXPECT_EQ(p[43], A(2300));
  EXPECT_EQ(p[23], CAmount());
  EXPECT_EQ(p[24], CAmount());
}

// July 2025's file with an intra-Community acquisition invoiced 10.03.2025
// (8 000,00, tax 1 840,00): its output is March's, declared late, so its
// input is July's (art. 86 ust. 10i), P_42 = 8 000, P_43 = 1 840, however
// the sale and the purchase row spell the supplier's VAT number: the country
// apart or in the number, the prefix given twice, blanks, small letters,
// Greece's country GR beside its VAT prefix EL (art. 97 ust. 10: the prefix
// and the number are one VAT number).
TEST_F(V7ImportTest, ALateAcquisitionIsKnownByItsSupplierHoweverTheVatNumberIsSpelt) {
  const struct {
    const char* sold;    // the sale row's supplier
    const char* bought;  // the purchase row's
  } spellings[] = {
      {"<NrKontrahenta>DE136695976</NrKontrahenta>",
       "<KodKrajuNadaniaTIN>DE</KodKrajuNadaniaTIN><NrDostawcy>136695976</NrDostawcy>"},
      {"<KodKrajuNadaniaTIN>DE</KodKrajuNadaniaTIN><NrKontrahenta>DE136695976</NrKontrahenta>",
       "<NrDostawcy>DE136695976</NrDostawcy>"},
      {"<KodKrajuNadaniaTIN>DE</KodKrajuNadaniaTIN><NrKontrahenta>136695976</NrKontrahenta>",
       "<KodKrajuNadaniaTIN>DE</KodKrajuNadaniaTIN><NrDostawcy>DE136695976</NrDostawcy>"},
      {"<NrKontrahenta>de 136 695 976</NrKontrahenta>", "<NrDostawcy>DE136695976</NrDostawcy>"},
      {"<KodKrajuNadaniaTIN>GR</KodKrajuNadaniaTIN><NrKontrahenta>094259216</NrKontrahenta>",
       "<NrDostawcy>EL094259216</NrDostawcy>"},
  };
  for (const auto& s : spellings) {
    SCOPED_TRACE(std::string(s.sold) + " / " + s.bought);
    EmptyBooks();
    const std::string rows =
        std::string("<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy>") + s.sold +
        "<NazwaKontrahenta>Lieferant</NazwaKontrahenta><DowodSprzedazy>WNT/7</DowodSprzedazy>"
        "<DataWystawienia>2025-03-10</DataWystawienia><K_23>8000.00</K_23><K_24>1840.00</K_24>"
        "</SprzedazWiersz>" +
        SalesCtrl(1, "1840.00") + "<ZakupWiersz><LpZakupu>1</LpZakupu>" + s.bought +
        "<NazwaDostawcy>Lieferant</NazwaDostawcy><DowodZakupu>WNT/7</DowodZakupu>"
        "<DataZakupu>2025-03-10</DataZakupu><K_42>8000.00</K_42><K_43>1840.00</K_43>"
        "</ZakupWiersz>" +
        PurchaseCtrl(1, "1840.00");
    std::vector<ImportedDocument> docs;
    ASSERT_TRUE(
        ImportJpkV7(File(HeadOf(2025, 7) + rows + "</Ewidencja></JPK>"), Context(2025, 7), docs))
        << answers.lastText();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].document.DocDate, D(2025, 3, 10));
    EXPECT_EQ(docs[1].document.DataVAT, D(2025, 7, 1));
    EXPECT_EQ(docs[1].result.code, 0) << docs[1].result.Describe();
    std::vector<OutsideDocument> july = {{docs[1].document, docs[1].payments}};
    ASSERT_TRUE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, 2025, 7,
                                     PrepareContext{false, 2025, 0}, july));
    V7Document built(kFirm, 2025, 7, false);
    Build(built, {});
    const V7Positions p = V7PositionsOf(built);
    EXPECT_EQ(p[42], A(8000));
    EXPECT_EQ(p[43], A(1840));
  }
}

// A file that disagrees with its own rows is imported as its rows say; the
// user is told of each disagreement, and a NIP failing its check digit marks
// its document.
TEST_F(V7ImportTest, DisagreementsWithTheRowsAreToldNotRefused) {
  const std::string declaration =
      "<Deklaracja><Naglowek><KodFormularzaDekl kodPodatku=\"VAT\" kodSystemowy=\"VAT-7 (22)\" "
      "rodzajZobowiazania=\"Z\" wersjaSchemy=\"1-0E\">VAT-7</KodFormularzaDekl>"
      "<WariantFormularzaDekl>22</WariantFormularzaDekl></Naglowek><PozycjeSzczegolowe>"
      "<P_19>100</P_19><P_20>23</P_20><P_37>100</P_37><P_38>23</P_38><P_42>40</P_42><P_43>9</P_43>"
      "<P_48>9</P_48><P_51>50</P_51><P_53>0</P_53><P_62>0</P_62></PozycjeSzczegolowe>"
      "<Pouczenia>1</Pouczenia></Deklaracja>";
  const std::string file = Head(declaration) +
                           SaleRow("<NrKontrahenta>1234567891</NrKontrahenta>",
                                   "<K_19>100.00</K_19><K_20>23.00</K_20>") +
                           SalesCtrl(2, "99.00") +
                           PurchaseRow(kSeller, "<K_42>40.00</K_42><K_43>9.20</K_43>") +
                           PurchaseCtrl(1, "5.00") + "</Ewidencja></JPK>";
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ImportJpkV7(File(file), Context(2024, 3), docs));
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].result.code, 8);
  EXPECT_EQ(docs[0].result.text, "1234567891");
  EXPECT_EQ(docs[1].result.code, 0);
  EXPECT_EQ(answers.lastText(),
            "Plik zawiera niezgodności z własnymi wierszami:\n"
            "- LiczbaWierszySprzedazy w SprzedazCtrl (2) nie zgadza się z liczbą wierszy (1)\n"
            "- PodatekNalezny w SprzedazCtrl (99.00) nie zgadza się z sumą wierszy (23.00)\n"
            "- PodatekNaliczony w ZakupCtrl (5.00) nie zgadza się z sumą wierszy (9.20)\n"
            "- P_51 deklaracji (50) nie zgadza się z kwotą wynikającą z wierszy (14)");
}

}  // namespace

namespace {

// A sale row whose nets pass the amount's range together (each is within
// it; the document's sum of nets, its book amount, is not) is refused,
// naming the row, and nothing is booked; nets that stay within it are
// booked whole: 400 000 000 000 000,00 + 400 000 000 000 000,00 =
// 800 000 000 000 000,00, below the largest amount 922 337 203 685 477,58.
TEST_F(V7ImportTest, ASaleRowWhoseSumPassesTheAmountsRangeIsRefusedNamingTheRow) {
  const struct {
    const char* net;
    bool refused;
  } cases[] = {{"600000000000000.00", true}, {"400000000000000.00", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.net);
    EmptyBooks();
    const std::string net = c.net;
    const std::string file = Head() + SaleRow(kBuyer, "<K_10>1.00</K_10>") +
                             SaleRow(kBuyer, "<K_17>" + net + "</K_17><K_19>" + net + "</K_19>",
                                     kIssued, 2) +
                             SalesCtrl(2, "0.00") + "</Ewidencja></JPK>";
    std::vector<ImportedDocument> docs;
    if (c.refused) {
      EXPECT_FALSE(ImportJpkV7(File(file), Context(2024, 3), docs));
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(answers.lastText(),
                "Suma netto dokumentu nr F/1 z dnia 2024-03-05 przekracza zakres kwoty. Dokument "
                "pochodzi z wiersza SprzedazWiersz nr 2.\nPlik nie został zaimportowany.");
      continue;
    }
    docs = ImportAndBook(file, Context(2024, 3));
    ASSERT_EQ(docs.size(), 2u);
    // In whole złoty.
    EXPECT_EQ(Column("SELECT reg_amt FROM pkpir ORDER BY reg_amt"),
              (std::vector<std::int64_t>{1, 800'000'000'000'000}));
  }
}

// A JPK_V7 imported into a firm of the lump-sum record with VAT, purchases
// and all: the purchases go to the VAT register alone, as the entry posts
// them, so the record holds the one sale of 1 000,00 and its file's
// SumaPrzychodow is 1 000,00, not the 1 896,07 the five purchases of
// 100,00 + 200,00 + 300,00 + 250,00 + 46,07 = 896,07 would add.
TEST_F(V7ImportTest, ALumpSumFirmsImportedPurchasesStayOutOfItsRecord) {
  EmptyBooks();
  std::string purchases;
  const char* bought[][2] = {{"100.00", "23.00"}, {"200.00", "46.00"}, {"300.00", "69.00"},
                             {"250.00", "57.50"}, {"46.07", "10.60"}};
  int lp = 0;
  for (const auto& [net, vat] : bought)
    purchases += PurchaseRow(kSeller,
                             std::string("<K_42>") + net + "</K_42><K_43>" + vat + "</K_43>",
                             kBought, ++lp);
  const std::string file = Head() + SaleRow(kBuyer, "<K_19>1000.00</K_19><K_20>230.00</K_20>") +
                           SalesCtrl(1, "230.00") + purchases + PurchaseCtrl(5, "206.10") +
                           "</Ewidencja></JPK>";
  JpkImportContext c = Context(2024, 3);
  c.registerKind = regkind::kLumpSumVat;
  c.salesOnly = false;
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ImportJpkV7(File(file), c, docs)) << answers.lastText();
  ASSERT_EQ(docs.size(), 6u);
  std::vector<OutsideDocument> outside;
  for (const ImportedDocument& d : docs) outside.push_back({d.document, d.payments});
  ASSERT_TRUE(SaveOutsideDocuments(t, regkind::kLumpSumVat, kFirm, 2024, 3,
                                   PrepareContext{false, 2024, 0}, outside));
  EXPECT_EQ(Column("SELECT reg_amt FROM pkpir"), (std::vector<std::int64_t>{1000}));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM InputVAT"), 5);
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  JpkOutFile out;
  WriteJpkEwp(kFirm, firm, D(2024, 1, 1), D(2024, 12, 31), -1, 2, &out);  // no asset list
  ASSERT_TRUE(out.file) << answers.lastText();
  const std::string xml = out.file->ReadAll();
  EXPECT_NE(xml.find("<EWPCtrl><LiczbaWierszy>1</LiczbaWierszy><SumaPrzychodow>1000.00"
                     "</SumaPrzychodow></EWPCtrl>"),
            std::string::npos)
      << xml;
}

}  // namespace
