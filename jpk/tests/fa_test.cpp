#include <gtest/gtest.h>

#include "invoicing/model/correction.h"
#include "jpk/fa/jpkfa.h"
#include "jpk/tests/jpktest.h"
#include "ksef/fa/ksefinvoice.h"

namespace {

class FaTest : public JpkTest {
 protected:
  std::vector<JpkOutFile> Write(int variant, PackedDate from = D(2024, 3, 1),
                                PackedDate to = D(2024, 3, 31)) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    std::vector<JpkOutFile> files;
    int count = -1;
    WriteJpkFa(kFirm, firm, "A", from, to, &files, &count, variant);
    if (count >= 0) {
      EXPECT_EQ(count, static_cast<int>(files.size()));
    }
    return files;
  }
};

TEST_F(FaTest, OlderSchemaWritesOneFilePerCurrencyNewerOneFile) {
  StoreInvoice(Invoice(D(2024, 3, 4), 1, {Line("Towar A", 2, 100.00), Line("Usługa", 1, 50, 1)},
                       "EUR"));
  StoreInvoice(Invoice(D(2024, 3, 5), 2, {Line("Towar B", 1, 1000.00)}));
  StoreInvoice(Invoice(D(2024, 3, 6), 3, {Line("Towar C", 3, 10.50, 3)}, "EUR"));
  const std::vector<JpkOutFile> older = Write(1);
  ASSERT_EQ(older.size(), 2u);
  EXPECT_EQ(older[0].name, "JPK_FA_EUR");
  EXPECT_EQ(older[1].name, "JPK_FA_PLN");
  const char* olderNames[] = {"JPK_FA_2_EUR.xml", "JPK_FA_2_PLN.xml"};
  for (int i = 0; i < 2; ++i) {
    const std::string xml = older[static_cast<std::size_t>(i)].file->ReadAll();
    ExpectGolden(xml, olderNames[i]);
    EXPECT_TRUE(ValidatesAgainst(xml, "legacy/Schemat_JPK_FA(2)_v1-0.xsd"));
  }
  const char* schemas[] = {"legacy/Schemat_JPK_FA(1)_v1-0.xsd", "legacy/Schemat_JPK_FA(2)_v1-0.xsd",
                           "Schemat_JPK_FA(3)_v1-0.xsd", "Schemat_JPK_FA(4)_v1-0.xsd"};
  for (int variant : {0, 2, 3}) {
    const std::vector<JpkOutFile> files = Write(variant);
    ASSERT_EQ(files.size(), variant == 0 ? 2u : 1u) << variant;
    const std::string xml = files[0].file->ReadAll();
    ExpectGolden(xml, "JPK_FA_" + std::to_string(variant + 1) + ".xml");
    EXPECT_TRUE(ValidatesAgainst(xml, schemas[variant])) << variant;
  }
}

}  // namespace

namespace {

// A correction of a vanished invoice stops the writer (it would write zero
// sums and rows of nothing); a file of only advance invoices has no line
// rows, so no file and no count (the older schemas).
TEST_F(FaTest, CorrectionWithoutItsInvoiceStopsAndAFileWithoutLinesIsNotMade) {
  ClipInvoice advance = Invoice(D(2024, 3, 4), 1, {Line("Zaliczka", 1, 1000.00)});
  advance.typex = 1;
  advance.advanceAmount = A(500);
  StoreInvoice(advance);
  EXPECT_TRUE(Write(1).empty());
  ClipInvoice correction = Invoice(D(2024, 3, 6), 2, {});
  correction.type = 2;
  StoreInvoice(correction, 4711, "zwrot");
  EXPECT_TRUE(Write(3).empty());
  EXPECT_EQ(answers.lastText(), "Nie znaleziono faktury, którą koryguje korekta nr 2/A");
}

// A correction changing one line of three: a pair of rows for each line
// position with a line on both sides, the first negated; the sums are the
// difference; the reason and the corrected invoice are named. It corrects
// one invoice, so no OkresFaKorygowanej: that is the period of a discount on
// every supply of a period (art. 106j ust. 3).
TEST_F(FaTest, CorrectionWritesPairsOfRowsAndTheDifference) {
  const std::int32_t id = StoreInvoice(Invoice(
      D(2024, 3, 4), 1, {Line("A", 1, 100.00), Line("B", 2, 50.00), Line("C", 1, 10.00)}));
  ClipInvoice correction = Invoice(D(2024, 3, 10), 7, {});
  correction.total = A(-24.60);
  StoreCorrection(id, correction, {Line("A", 1, 100.00), Line("B", 2, 40.00), Line("C", 1, 10.00)});
  const std::vector<JpkOutFile> files = Write(3);
  ASSERT_EQ(files.size(), 1u);
  const std::string xml = files[0].file->ReadAll();
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_FA(4)_v1-0.xsd"));
  for (const char* part :
       {"<P_13_1>-20.00</P_13_1><P_14_1>-4.60</P_14_1>",
        "<RodzajFaktury>KOREKTA</RodzajFaktury><PrzyczynaKorekty>zmiana ceny</PrzyczynaKorekty>"
        "<NrFaKorygowanej>1/A</NrFaKorygowanej>",
        "<P_2B>7/A</P_2B><P_7>B</P_7><P_8A>szt.</P_8A><P_8B>-2.0000</P_8B><P_9A>50.00</P_9A>"
        "<P_11>-100.00</P_11>",
        "<LiczbaWierszyFaktur>9</LiczbaWierszyFaktur>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  EXPECT_EQ(xml.find("OkresFaKorygowanej"), std::string::npos);
}

}  // namespace

namespace {

// Art. 106f of the VAT act in the JPK_FA, both schemas that carry advances:
// - ust. 1 pkt 4: an advance of 100,00 on an order of gross 123,00 at each of
//   23, 8 and 5 % is shared 33,33 / 33,33 / 33,34 (the last rate takes the
//   rounding): VAT 33,33 x 23/123 = 6,23 (net 27,10), 33,33 x 8/108 = 2,47
//   (net 30,86), 33,34 x 5/105 = 1,59 (net 31,75); the P_13 and P_14 make
//   P_15 = 100,00.
// - ust. 3: order 813,01 net at 23 %, VAT 186,99, gross 1 000,00; its advance
//   100,14 has VAT 100,14 x 23/123 = 18,73; the final invoice of 899,86 owes
//   VAT 186,99 - 18,73 = 168,26 and net 899,86 - 168,26 = 731,60 (its own
//   899,86 x 23/123 would give 168,27).
TEST_F(FaTest, AdvanceSharesMakeTheAdvanceAndTheFinalInvoiceOwesTheOrdersVatLessTheAdvances) {
  ClipInvoice threeRates =
      Invoice(D(2024, 3, 1), 1, {Line("A", 1, 123.00, 0), Line("B", 1, 123.00, 1), Line("C", 1, 123.00, 7)});
  threeRates.grossPricing = 1;
  threeRates.RecomputeTotal();
  ClipInvoice house = Invoice(D(2024, 3, 2), 2, {Line("Dom", 1, 813.01, 0)});
  ASSERT_EQ(house.total, A(1000.00));
  auto store = [&](ClipInvoice doc, std::int16_t type, std::uint8_t typex, std::int32_t number, PackedDate date,
                   double amount, std::int32_t order) {
    doc.type = type;
    doc.typex = typex;
    doc.number = number;
    doc.issueDate = doc.shipDate = doc.dueDate = CDate(date);
    doc.advanceAmount = A(amount);
    return StoreInvoice(doc, order);
  };
  const std::int32_t threeRatesOrder = store(threeRates, -1, 1, 1, D(2024, 3, 1), 0, 0);
  const std::int32_t houseOrder = store(house, -1, 1, 2, D(2024, 3, 2), 0, 0);
  store(threeRates, 0, 1, 1, D(2024, 3, 4), 100.00, threeRatesOrder);
  store(house, 0, 1, 2, D(2024, 3, 5), 100.14, houseOrder);
  store(house, 0, 2, 3, D(2024, 3, 20), 899.86, houseOrder);
  for (int variant : {2, 3}) {
    SCOPED_TRACE(variant);
    const std::vector<JpkOutFile> files = Write(variant);
    ASSERT_EQ(files.size(), 1u);
    const std::string xml = files[0].file->ReadAll();
    EXPECT_TRUE(ValidatesAgainst(xml, variant == 2 ? "Schemat_JPK_FA(3)_v1-0.xsd" : "Schemat_JPK_FA(4)_v1-0.xsd"));
    for (const char* part :
         {"<P_2A>1/A</P_2A>",
          "<P_13_1>27.10</P_13_1><P_14_1>6.23</P_14_1><P_13_2>30.86</P_13_2><P_14_2>2.47</P_14_2>"
          "<P_13_3>31.75</P_13_3><P_14_3>1.59</P_14_3><P_15>100.00</P_15>",
          "<P_2A>2/A</P_2A>", "<P_13_1>81.41</P_13_1><P_14_1>18.73</P_14_1><P_15>100.14</P_15>",
          "<P_2A>3/A</P_2A>", "<P_13_1>731.60</P_13_1><P_14_1>168.26</P_14_1><P_15>899.86</P_15>"})
      EXPECT_NE(xml.find(part), std::string::npos) << part;
  }
}

}  // namespace

namespace {

// Art. 106f ust. 3 with art. 106j ust. 2 pkt 5: an order of 1 000,00 + 23 %
// (1 230,00), its advance of 615,00 and the final invoice of 615,00 (500,00 +
// 115,00). The order's price cut to 900,00 leaves 1 107,00 - 615,00 = 492,00
// to pay: the correction of the final invoice, saved as the dialog saves it,
// is -123,00 (net -100,00, VAT -23,00) in its FA (2) and FA (3) with P_15ZK the 615,00
// owed before it, and in the JPK_FA; both valid.
TEST_F(FaTest, AFinalInvoicesCorrectionChangesWhatIsOwedInTheFaAndTheJpkFa) {
  ClipInvoice order = Invoice(D(2026, 3, 2), 1, {Line("Dom", 1, 1000.00)});
  auto store = [&](std::int16_t type, std::uint8_t typex, std::int32_t number, PackedDate date,
                   double amount, std::int32_t applyTo) {
    ClipInvoice doc = order;
    doc.type = type;
    doc.typex = typex;
    doc.number = number;
    doc.issueDate = doc.shipDate = doc.dueDate = CDate(date);
    doc.advanceAmount = A(amount);
    return StoreInvoice(doc, applyTo);
  };
  const std::int32_t orderId = store(-1, 1, 1, D(2026, 3, 2), 0, 0);
  store(0, 1, 2, D(2026, 3, 10), 615.00, orderId);
  const std::int32_t finalId = store(0, 2, 3, D(2026, 3, 31), 615.00, orderId);
  CorrectionDoc doc;
  doc.series = "A";
  doc.type = 2;
  doc.typex = 2;
  doc.applyToId = finalId;
  doc.applyDate = CDate(2026, 3, 31);
  doc.applyNumber = 3;
  doc.issueDate = CDate(2026, 4, 15);
  doc.number = 1;
  doc.nip = "7740001454";
  doc.name = "Nabywca sp. z o.o.";
  doc.address = "ul. Długa 1, 00-001 Warszawa";
  doc.reason = "zmiana ceny";
  doc.p15zk = doc.afterAmount = A(615.00);
  ASSERT_TRUE(ReadCorrectedDocument(db(), doc, true));
  CorrItem& item = doc.items.at(0);
  item.after.price = A(900.00);
  item.changed = CorrectionChangedFlags(item.before, item.after, false);
  CorrectionSaveRequest req;
  req.doc = &doc;
  ASSERT_EQ(SaveCorrection(db(), req).result, InvoiceSaveResult::kSaved);

  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  KsefInvoice k;
  ASSERT_TRUE(k.Load(kFirm, doc.id));
  // FA (2) and FA (3) alike.
  for (const auto& [edition, schema] : {std::pair{1, "../ksef/schemat_FA(2)_v1-0E.xsd"},
                                        std::pair{2, "../ksef/schemat_FA(3)_v1-0E.xsd"}}) {
    const std::string fa = k.WriteFaXml(kFirm, firm, static_cast<std::uint8_t>(edition));
    EXPECT_TRUE(ValidatesAgainst(fa, schema));
    for (const char* part :
         {"<P_13_1>-100.00</P_13_1><P_14_1>-23.00</P_14_1><P_15>-123.00</P_15>",
          "<RodzajFaktury>KOR_ROZ</RodzajFaktury>", "<TypKorekty>2</TypKorekty>",
          "<DataWystFaKorygowanej>2026-03-31</DataWystFaKorygowanej>", "<P_15ZK>615.00</P_15ZK>"})
      EXPECT_NE(fa.find(part), std::string::npos) << part << "\n" << fa;
  }

  const std::vector<JpkOutFile> files = Write(3, D(2026, 4, 1), D(2026, 4, 30));
  ASSERT_EQ(files.size(), 1u);
  const std::string xml = files[0].file->ReadAll();
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_FA(4)_v1-0.xsd"));
  EXPECT_NE(xml.find("<P_13_1>-100.00</P_13_1><P_14_1>-23.00</P_14_1>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<P_15>-123.00</P_15>"), std::string::npos) << xml;
}

}  // namespace

namespace {

// The schema's prices have two decimals: a price of more is rounded for the
// file, and the user is told which invoices before it is made (Cancel makes
// none); values stay price times quantity (2,5 x 12,3456 = 30,864, 30,86).
// An invoice of prices in grosze asks nothing.
TEST_F(FaTest, PricesOfMoreDecimalsThanTheSchemasAreToldBeforeTheFileRoundsThem) {
  StoreInvoice(Invoice(D(2024, 3, 4), 1, {Line("Kabel", 2.5, 12.3456)}));
  StoreInvoice(Invoice(D(2024, 3, 5), 2, {Line("Towar", 1, 10.50)}));
  StoreInvoice(Invoice(D(2024, 3, 6), 3, {Line("Śruba", 400, 0.0125), Line("Nakrętka", 100, 0.0125)}));
  const std::string told =
      "Plik JPK_FA podaje ceny jednostkowe z dwoma miejscami po przecinku, więc ceny o większej liczbie "
      "miejsc zostaną w nim zaokrąglone do groszy (wartości pozycji pozostają bez zmian). Dotyczy to "
      "faktur: 1/A, 3/A";
  answers.Push(IDCANCEL);
  EXPECT_TRUE(Write(3).empty());
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), told);

  answers.Push(IDOK);
  const std::vector<JpkOutFile> files = Write(3);
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.lastText(), told);
  ASSERT_EQ(files.size(), 1u);
  const std::string xml = files[0].file->ReadAll();
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_FA(4)_v1-0.xsd"));
  for (const char* part : {"<P_8B>2.5000</P_8B><P_9A>12.35</P_9A><P_11>30.86</P_11>",
                           "<P_8B>400.0000</P_8B><P_9A>0.01</P_9A><P_11>5.00</P_11>",
                           "<P_9A>10.50</P_9A><P_11>10.50</P_11>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
}

}  // namespace
