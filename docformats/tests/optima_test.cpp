/*
 * Builds Optima XML exports from string pieces, reads them with ReadOptimaXmlFile and checks the
 * documents, payments and messages that result. Item and Payment make the inner elements, Sale and
 * Purchase wrap them into register entries, and Registers puts the entries under the root. Each
 * table row holds a whole file, the expected count and message, and an optional check. The loop
 * writes the row to a temporary file, reads it in a fresh context and passes the outcome to
 * ExpectImported.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "docformats/optima/optimareader.h"
#include "docformats/tests/doctest.h"
#include "documents/record/doccodes.h"
#include "platform/testing/tempdir.h"

namespace optima_test {

// Both registers are written even when one is empty, so a row with sales alone still has an empty
// purchase section. The declaration says UTF-8; the row in another encoding therefore builds its
// own root.
std::string Registers(const std::string& sales, const std::string& purchases) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><REJESTRY_SPRZEDAZY_VAT>" + sales +
         "</REJESTRY_SPRZEDAZY_VAT><REJESTRY_ZAKUPU_VAT>" + purchases + "</REJESTRY_ZAKUPU_VAT></ROOT>";
}
// The same net goes into both NETTO_SYS2 and NETTO_SYS. Extra elements such as STATUS_VAT or
// KOLUMNA_KPR come through the last argument, inside the same item.
std::string Item(const std::string& rate, const std::string& net, const std::string& vat,
                 const std::string& more = "") {
  return "<POZYCJA><STAWKA_VAT>" + rate + "</STAWKA_VAT><NETTO_SYS2>" + net + "</NETTO_SYS2><VAT_SYS2>" + vat +
         "</VAT_SYS2><NETTO_SYS>" + net + "</NETTO_SYS>" + more + "</POZYCJA>";
}
// The extra fields follow the fixed ones, so a row can repeat an element given here. The FV/7 row
// does that with DATA_WYSTAWIENIA and expects the later of the two values to count.
std::string Sale(const std::string& number, const std::string& fields, const std::string& items) {
  return "<REJESTR_SPRZEDAZY_VAT><DATA_WYSTAWIENIA>2024-05-10</DATA_WYSTAWIENIA><NUMER>" + number +
         "</NUMER><NAZWA1>Firma</NAZWA1><NAZWA2>Sp. z o.o.</NAZWA2><NIP>5260250274</NIP>"
         "<ULICA>Prosta</ULICA><NR_DOMU>5</NR_DOMU><NR_LOKALU>2</NR_LOKALU><MIASTO>Łódź</MIASTO>"
         "<KOD_POCZTOWY>90-001</KOD_POCZTOWY>" +
         fields + "<POZYCJE>" + items + "</POZYCJE></REJESTR_SPRZEDAZY_VAT>";
}
// The issue date and the receipt date differ, 3 and 6 May, so a check can tell which one was
// taken. No contractor is written; a row that needs one passes it in the fields.
std::string Purchase(const std::string& fields, const std::string& items) {
  return "<REJESTR_ZAKUPU_VAT><DATA_WYSTAWIENIA>2024-05-03</DATA_WYSTAWIENIA><DATA_WPLYWU>2024-05-06"
         "</DATA_WPLYWU><NUMER>Z/1</NUMER>" +
         fields + "<POZYCJE>" + items + "</POZYCJE></REJESTR_ZAKUPU_VAT>";
}
// An empty date leaves the TERMIN_PLAT element out altogether instead of writing it empty.
std::string Payment(const std::string& date, const std::string& amount, const std::string& form) {
  return "<PLATNOSC>" + (date.empty() ? "" : "<TERMIN_PLAT>" + date + "</TERMIN_PLAT>") + "<KWOTA_PLN_PLAT>" +
         amount + "</KWOTA_PLN_PLAT><FORMA_PLATNOSCI_PLAT>" + form + "</FORMA_PLATNOSCI_PLAT></PLATNOSC>";
}
// The plain item of 100.00 net and 23.00 VAT shared by most rows; expected sums of 100, 200 and 46
// below follow from it.
const std::string k23 = Item("23.00", "100.00", "23.00");

// Filled by position, so a row that sets importReceipts has to write out message and check before
// it.
struct Case {
  const char* what;
  std::string file;
  std::size_t count = 1;
  std::string message = "";
  std::function<void(const ImportedDocument&)> check = nullptr;
  bool importReceipts = false;
};

TEST(OptimaReader, Cases) {
  const Case cases[] = {
      {"a sale: two items at 23 % in one line, the contractor", Registers(Sale("FV/1", "", k23 + k23), ""), 1, "",
       [](const ImportedDocument& i) {
         const DocRecord& d = i.document;
         EXPECT_EQ(d.group, 1);
         // Two items of the same rate are summed into one column: 2 × 100 = 200 net and 2 × 23 =
         // 46 VAT.
         EXPECT_EQ(d.netBasic, A("200"));
         EXPECT_EQ(d.vatBasic, A("46"));
         // The book gets the net of 200, not the gross of 246.
         EXPECT_EQ(d.bookAmount, A("200"));
         EXPECT_TRUE(d.inVat);
         EXPECT_EQ(d.GetContractorName(), "Firma Sp. z o.o.");
         // The address is put together from five elements: postal code and town, then street,
         // house number and the flat after “m.”.
         EXPECT_EQ(d.GetContractorAddress(), "90-001 Łódź, Prosta 5 m.2");
         EXPECT_EQ(d.DocDate, MakePackedDate(2024, 5, 10));
         EXPECT_EQ(i.result.code, 0);
       }},
      {"rates 8 %, exempt, not subject and 0 %",
       Registers(Sale("FV/2", "",
                      Item("8", "50.00", "4.00") + Item("0", "10.00", "0", "<STATUS_VAT>zwolniona</STATUS_VAT>") +
                          Item("0", "20.00", "0", "<STATUS_VAT>nie podlega</STATUS_VAT>") +
                          Item("0", "30.00", "0", "<STATUS_VAT>opodatkowana</STATUS_VAT>")),
                 ""),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.netReduced, A("50"));
         // Three of the items carry rate 0, so the rate cannot separate them; STATUS_VAT decides
         // between exempt, not subject and 0 %. Their nets differ, so a swap of columns would
         // show.
         EXPECT_EQ(i.document.netExempt, A("10"));
         EXPECT_EQ(i.document.netNotSubject, A("20"));
         EXPECT_EQ(i.document.netZero, A("30"));
       }},
      {"a receipt passed over", Registers(Sale("PA/1", "", k23) + Sale("PAKOR/1", "", k23), ""), 0,
       "Plik nie zawiera dokumentów podlegających importowi"},
      {"a receipt taken when receipts are imported", Registers(Sale("PA/1", "", k23), ""), 1, "", nullptr, true},
      {"an internal purchase in lower case passed over",
       Registers("", Purchase("<WEWNETRZNA>tak</WEWNETRZNA>", k23)), 0,
       "Plik nie zawiera dokumentów podlegających importowi"},
      {"an intra-EU triangular sale in lower case",
       Registers(Sale("FV/3", "<EKSPORT>wewnątrzunijny trójstronny</EKSPORT>",
                      Item("0", "500.00", "0")),
                 ""),
       1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.zeroRateKind, 2);
         // An equality, not a test of single bits: both flags must be set and no other.
         EXPECT_EQ(i.document.vatFlags, vatflag::kArt100 | vatflag::kTriangular);
         EXPECT_EQ(i.document.netZero, A("500"));
       }},
      {"a sale the buyer settles: the VAT refused",
       Registers(Sale("FV/4", "<EKSPORT>podatnikiem jest nabywca</EKSPORT>", k23), ""), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.vatDueKind, 3);
         // The net of the item is kept although its 23.00 of VAT is refused, and the refusal is
         // reported in the result.
         EXPECT_EQ(i.document.netBasic, A("100"));
         EXPECT_EQ(i.result.Describe(), "VAT został odrzucony");
       }},
      {"an internal intra-EU sale becomes the purchase of the acquisition",
       Registers(Sale("WEW/1", "<WEWNETRZNA>TAK</WEWNETRZNA><EKSPORT>Wewnątrzunijny</EKSPORT>", k23), ""), 1, "",
       [](const ImportedDocument& i) {
         // The entry stands in the sales register, yet both WEWNETRZNA and EKSPORT together turn
         // it into a document of group 2 that stays out of the book.
         EXPECT_EQ(i.document.group, 2);
         EXPECT_FALSE(i.document.inBook);
         EXPECT_EQ(i.document.vatDueKind, 1);
         EXPECT_EQ(i.document.netBasic, A("100"));
       }},
      {"a purchase: receipt date, fixed asset, farmer, payments",
       Registers("", Purchase("<ROLNIK>Tak</ROLNIK><PLATNOSCI>" + Payment("2024-05-20", "50.00", "przelew") +
                                  Payment("2024-05-07", "20.00", "karta") + Payment("", "30.00", "gotówka") +
                                  Payment("2024-05-08", "0", "gotówka") + "</PLATNOSCI>",
                              Item("7", "100.00", "7.00", "<RODZAJ_ZAKUPU>Środki trwałe</RODZAJ_ZAKUPU>"))),
       1, "",
       [](const ImportedDocument& i) {
         // The group comes from the item's RODZAJ_ZAKUPU, not from the entry itself.
         EXPECT_EQ(i.document.group, 5);
         EXPECT_FALSE(i.document.inBook);  // the VAT register alone
         // A purchase is dated by its receipt, 6 May, and not by its issue on 3 May.
         EXPECT_EQ(i.document.DocDate, MakePackedDate(2024, 5, 6));
         // ROLNIK sends the 7 % item to the farmer's columns. The value is written “Tak” here,
         // “TAK” and “tak” in other rows, so letter case must not matter.
         EXPECT_EQ(i.document.netFarmer, A("100"));
         EXPECT_EQ(i.document.vatFarmer, A("7"));
         // Four payments go in, among them one without a date and one of 0, and two come back. The
         // assertion stops the check here, since the lines below index both.
         ASSERT_EQ(i.payments.size(), 2u);
         // The file lists 20 May before 7 May, yet the payment of 7 May comes first, so the file's
         // order is not kept.
         EXPECT_EQ(i.payments[0].date, MakePackedDate(2024, 5, 7));
         EXPECT_EQ(i.payments[0].method, 0);
         EXPECT_EQ(i.payments[1].method, 1);
         // The payment elements name no currency; the złoty is filled in by the reader.
         EXPECT_EQ(i.payments[1].currency, "PLN");
       }},
      {"an earlier balance goes to the second book amount",
       Registers(Sale("FV/5", "", Item("23", "100.00", "23.00", "<KOLUMNA_KPR>Zaszłości</KOLUMNA_KPR>")), ""), 1,
       "",
       [](const ImportedDocument& i) {
         // The item's column moves the whole net of 100 here and leaves the ordinary book amount
         // at zero.
         EXPECT_EQ(i.document.freeColumnAmount, A("100"));
         EXPECT_TRUE(i.document.bookAmount.IsZero());
         EXPECT_EQ(i.document.remarks, "zaliczka");
       }},
      {"JPK codes of a sale",
       Registers(Sale("FV/6",
                      "<KODY_JPK><KOD_JPK><KOD>GTU_06</KOD></KOD_JPK><KOD_JPK><KOD>TP</KOD></KOD_JPK>"
                      "<KOD_JPK><KOD>RO</KOD></KOD_JPK></KODY_JPK>",
                      k23),
                 ""),
       1, "",
       [](const ImportedDocument& i) {
         // GTU is a mask with code n in bit n - 1, so GTU_06 is bit 5, value 32.
         EXPECT_EQ(i.document.GTU, 1 << 5);
         // One list of codes feeds three fields: GTU_06 the mask, TP the procedure marks and RO
         // the document type. Equality also proves that RO left no mark here.
         EXPECT_EQ(i.document.proc, procmark::kTP);
         EXPECT_EQ(i.document.jpkDocType, ParseSalesDocType("RO"));
       }},
      {"another month without moving: code 6",
       Registers(Sale("FV/7", "<DATA_WYSTAWIENIA>2024-04-30</DATA_WYSTAWIENIA>", k23), ""), 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.result.code, 6);
         // The text names the month of the document, April, not the month of the import.
         EXPECT_EQ(i.result.text, CMonth(2024, 4).Format());
       }},
      {"a file in Windows-1250",
       "<?xml version=\"1.0\" encoding=\"windows-1250\"?><ROOT><REJESTRY_ZAKUPU_VAT>" +
           Purchase("<NAZWA1>Sp\xF3\xB3" "dzielnia</NAZWA1><MIASTO>\xA3\xF3" "d\x9F</MIASTO>", k23) +
           "</REJESTRY_ZAKUPU_VAT></ROOT>",
       1, "",
       [](const ImportedDocument& i) {
         // The bytes are Windows-1250, so they read correctly only if the declared encoding is
         // honoured. The literals in this row are split before a “d” because it is a hex digit and
         // would otherwise be taken into the \x escape.
         EXPECT_EQ(i.document.GetContractorName(), "Spółdzielnia");
         // With only a town given, the address has no stray comma or space from the absent parts.
         EXPECT_EQ(i.document.GetContractorAddress(), "Łódź");
       }},
      {"another root", "<?xml version=\"1.0\"?><paczka/>", 0, "To nie jest plik z dokumentami z Optimy"},
      {"not XML", "ROOT", 0, "Nie udało się odczytać pliku XML"},
  };
  kalder::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("o.xml"), c.file);
    // No answers are queued: none of these rows expects a question, only a closing message at
    // most.
    ScopedMsgBoxAnswers boxes;
    DocImportContext context = TestContext();
    // Receipts, numbered PA/ or PAKOR/ in the rows, are passed over unless this is set.
    context.importReceipts = c.importReceipts;
    std::vector<ImportedDocument> list;
    const bool read = ReadOptimaXmlFile(dir.file("o.xml"), context, list);
    ExpectImported(read, boxes, list, c.count, c.message, c.check);
  }
}

}  // namespace optima_test
