// The reverse charge by the law of each date, the whole way: a JPK_VAT of
// October 2019 into the books and VAT-27, and an invoice of the invoicing
// window through the document package into the books and the month's JPK_V7.
#include <gtest/gtest.h>

#include "docformats/package/packagereader.h"
#include "docformats/package/packagewriter.h"
#include "documents/posting/docprepare.h"
#include "invoicing/testing/exported.h"
#include "invoicing/window/exportsource.h"
#include "jpk/import/jpkimport.h"
#include "jpk/sheet/v7sheetcore.h"
#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"
#include "vatdeclarations/info/vat27.h"

namespace {

class ReverseChargeTest : public JpkImportTest {
 protected:
  void Book(const std::vector<ImportedDocument>& docs, int year, int month) {
    std::vector<OutsideDocument> outside;
    for (const ImportedDocument& d : docs) outside.push_back({d.document, d.payments});
    ASSERT_TRUE(SaveOutsideDocuments(t, regkind::kBookVat, kFirm, year, month,
                                     PrepareContext{false, year, 0}, outside));
  }

  // VAT-27's rows as "C: nip=amount ...; D: ...;".
  static std::string Rows(const Vat27Form& f) {
    std::string s;
    for (const Vat27BuyerList& l : f.lists) {
      s += l.letter;
      s += ":";
      for (std::size_t i = 0; i < l.Shown(1); ++i)
        s += " " + l.items[i].nip + "=" +
             l.items[i].amount[1].FormatEx(false, 2, true, false, false);
      s += ";";
    }
    return s;
  }
};

// October 2019: a supply of steel (annex 11, art. 17 ust. 1 pkt 7) of
// 50 000,00 to a buyer who is the taxpayer, as another program's JPK_VAT(3)
// gives it in K_31 (no tax), and a construction service (annex 14, pkt 8)
// of 12 000,00 entered in the books as services. VAT-27 (art. 101a) lists
// goods in section C and services in section D: C 50 000,00, D 12 000,00.
TEST_F(ReverseChargeTest, ImportedSteelOfOctober2019IsGoodsInSectionC) {
  const std::string file =
      "<?xml version=\"1.0\"?><JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2017/11/13/1113/\"><Naglowek>"
      "<KodFormularza kodSystemowy=\"JPK_VAT (3)\" wersjaSchemy=\"1-1\">JPK_VAT</KodFormularza>"
      "<WariantFormularza>3</WariantFormularza><DataOd>2019-10-01</DataOd><DataDo>2019-10-31</"
      "DataDo>"
      "</Naglowek><Podmiot1><NIP>5260250274</NIP><PelnaNazwa>F</PelnaNazwa></Podmiot1>"
      "<SprzedazWiersz><LpSprzedazy>1</LpSprzedazy><NrKontrahenta>7740001454</NrKontrahenta>"
      "<NazwaKontrahenta>Stal-Hurt</NazwaKontrahenta><AdresKontrahenta>Katowice</AdresKontrahenta>"
      "<DowodSprzedazy>FV/10/2019</DowodSprzedazy><DataWystawienia>2019-10-15</DataWystawienia>"
      "<K_31>50000.00</K_31></SprzedazWiersz></JPK>";
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ImportJpkVat(File(file), Context(2019, 10), docs)) << answers.lastText();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].result.code, 0) << docs[0].result.Describe();
  Book(docs, 2019, 10);
  Doc service = SaleDoc(D(2019, 10, 20), "FV/11/2019", 12000, 0, "1234563218");
  service.record.vatDueKind = 3;
  service.record.docFlags = docflag::kBuyerLiableServices;
  service.record.SetContractorName("Budowa");
  SaveDocs({service}, 10, 2019);

  bool quarterly = true;
  ASSERT_TRUE(PrepareVat27(kFirm, 2019, 10, quarterly)) << answers.lastText();
  Vat27Form f;
  f.h.firmId = kFirm;
  ASSERT_TRUE(f.InitNew(2019, 10, quarterly)) << answers.lastText();
  EXPECT_EQ(Rows(f), "C: 7740001454=50000.00;D: 1234563218=12000.00;");
}

// A reverse-charge invoice of 10 March 2021 for a service (art. 28b) of
// 8 000,00 to a German business: taxed in Germany, the buyer accounting for
// the tax (art. 106e ust. 1 pkt 18 "odwrotne obciążenie"); in Poland a
// service outside the country reported in VAT-UE (art. 100 ust. 1 pkt 4):
// K_11 = K_12 = 8 000,00, P_11 = P_12 = 8 000, no tax due (P_38 = 0).
// Beside it, on 15 March 2021, a correction of a domestic reverse-charge
// supply of steel of October 2019 (10 x 5 000,00 lowered to 9): it belongs
// to October 2019, where the supply's base was declared (P_31, VAT-27), as
// -5 000,00 of that supply. Exported, read back and booked, March's JPK_V7 is
// written and passes its schema.
TEST_F(ReverseChargeTest, AnArt28bServiceInvoicedIn2021ReachesK11AndK12AndTheMonthsJpkV7) {
  ClipInvoice service = Invoice(D(2021, 3, 10), 3, {Line("Usługa programistyczna", 1, 8000)});
  service.series = "";
  service.nip = "DE811907980";
  service.country = "DE";
  service.name = "Kunde GmbH";
  service.reverseCharge = 1;
  service.RecomputeTotal();
  StoreInvoice(service);
  ClipInvoice steel = Invoice(D(2019, 10, 15), 1, {Line("Pręty stalowe", 10, 5000)});
  steel.series = "";
  steel.reverseCharge = 1;
  steel.RecomputeTotal();
  const std::int32_t steelId = StoreInvoice(steel);
  ClipInvoice lowered = Invoice(D(2021, 3, 15), 4, {});
  lowered.series = "";
  lowered.reverseCharge = 1;
  lowered.total = A(-5000);
  StoreCorrection(steelId, lowered, {Line("Pręty stalowe", 9, 5000)});

  const std::string package = dir.file("faktury.xml");
  CInvoiceSrc source(db(), 4, 0, "", D(2021, 3, 1), D(2021, 3, 31),
                     static_cast<std::uint16_t>(2021 * 12 + 2));
  ASSERT_EQ(WriteXmlDocumentPackage(package, source, 2021 * 12 + 2, false, 2, 2),
            PackageWriteResult::kWritten)
      << answers.lastText();
  DocImportContext c;
  c.firmId = kFirm;
  c.year = 2021;
  c.month = 3;
  c.firmNip = kNip;
  std::vector<ImportedDocument> docs;
  ASSERT_TRUE(ReadXmlDocumentPackage(package, c, docs)) << answers.lastText();
  ASSERT_EQ(docs.size(), 1u);
  Book(docs, 2021, 3);

  V7Document v7(kFirm, 2021, 3, false);
  const std::string xml = NewV7File(v7);
  ASSERT_EQ(v7.rows().Count(V7RowStore::kBooksSales), 1) << answers.lastText();
  SprzedazRow row;
  ASSERT_TRUE(v7.rows().Get(V7RowStore::kBooksSales, 0, row));
  EXPECT_EQ(row.K(11), A(8000));
  EXPECT_EQ(row.K(12), A(8000));
  const V7Positions p = V7PositionsOf(v7);
  EXPECT_EQ(p[11], A(8000));
  EXPECT_EQ(p[12], A(8000));
  EXPECT_EQ(p[38], CAmount());
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_V7M(1)_v1-1.xsd"));

  // The correction with the supply it corrects, in October 2019.
  const std::vector<DocRecord> october =
      invoicing_test::ExportedDocuments(db(), D(2019, 10, 1), D(2021, 3, 31), 2019, 10);
  ASSERT_EQ(october.size(), 2u);
  for (const DocRecord& d : october) EXPECT_EQ(d.vatDueKind, 3) << d.GetNumber();
  EXPECT_EQ(october[1].netBasic, A(-5000));
}

}  // namespace
