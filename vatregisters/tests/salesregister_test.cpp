#include <gtest/gtest.h>

#include <regex>

#include "documents/rows/registerline.h"
#include "vatregisters/print/salesregister.h"
#include "vatregisters/tests/registerfixture.h"

namespace {

class SalesRegisterTest : public RegisterTest {
 protected:
  // March 2024: every column's amount, an invoice in EUR, an invoice to a
  // receipt, a document on two lines of one date and one on two dates; one
  // sale in April.
  void March() {
    DocRecord basic = Doc(D(2024, 3, 4), 1, "FV/1/03/2024", "Alfa Sp. z o.o.");
    basic.netBasic = A(1000);
    basic.vatBasic = A(230);
    Sale(basic, 1);
    DocRecord mixed = Doc(D(2024, 3, 5), 1, "FV/2/03/2024", "Beta S.A.");
    mixed.netReduced = A(100);
    mixed.vatReduced = A(8);
    mixed.netSuperReduced = A(200);
    mixed.vatSuperReduced = A(10);
    mixed.netExempt = A(50);
    mixed.netZero = A(30);
    mixed.zeroRateArt129 = 1;
    mixed.netNotSubject = A(40);
    mixed.vatFlags = vatflag::kArt100;
    mixed.netTaxi = A(100);
    mixed.vatTaxi = A(4);
    mixed.SetDescription("Usługi różne");
    Sale(mixed, 2);
    DocRecord euro = Doc(D(2024, 3, 6), 1, "FV/3/03/2024", "Gamma GmbH");
    euro.netBasic = A(100);
    euro.vatBasic = A(23);
    euro.cy_code = "EUR";
    euro.xrate = 431;  // 4.3
    Sale(euro, 3);
    DocRecord receipt = Doc(D(2024, 3, 7), 1, "FP/1/03/2024", "Delta");
    receipt.netBasic = A(100);
    receipt.vatBasic = A(23);
    receipt.jpkDocType = 1;
    Sale(receipt, 4);
    DocRecord abroad = Doc(D(2024, 3, 8), 1, "FV/5/03/2024", "Epsilon Ltd");
    abroad.netZero = A(500);
    abroad.zeroRateKind = 2;
    Sale(abroad, 5);
    DocRecord twoLines = Doc(D(2024, 3, 11), 1, "FV/6/03/2024", "Zeta");
    twoLines.netBasic = A(100);
    twoLines.vatBasic = A(23);
    twoLines.ord = 6;
    const std::int32_t id = Add(twoLines);
    Sr(D(2024, 3, 11), 6, id, A(61, 50));
    Sr(D(2024, 3, 11), 6, id, A(61, 50));
    DocRecord paidLater = Doc(D(2024, 3, 12), 1, "FV/7/03/2024", "Eta");
    paidLater.netBasic = A(200);
    paidLater.vatBasic = A(46);
    paidLater.ord = 7;
    const std::int32_t later = Add(paidLater);
    Sr(D(2024, 3, 12), 7, later, A(123));
    Sr(D(2024, 3, 20), 7, later, A(123));
    DocRecord april = Doc(D(2024, 4, 2), 1, "FV/1/04/2024", "Theta");
    april.netBasic = A(10);
    april.vatBasic = A(2, 30);
    Sale(april, 1);
  }
};

TEST(SalesRegisterLayout, WorkedFittingsAndPositions) {
  std::vector<int> all;
  for (int c = 0; c < salesreg::kColumnCount; ++c) all.push_back(c);
  salesreg::Layout l = salesreg::FitColumns(all);
  ASSERT_TRUE(l.fits);
  EXPECT_TRUE(l.landscape);
  EXPECT_TRUE(l.twoParts);
  EXPECT_EQ(l.partOne, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(l.partTwo.front(), 3);
  EXPECT_EQ(l.nameWidth, 167);
  EXPECT_EQ(l.addressWidth, 180);

  // Two columns: portrait, the address takes what is left.
  l = salesreg::FitColumns({12, 13});
  EXPECT_FALSE(l.landscape);
  EXPECT_FALSE(l.twoParts);
  EXPECT_EQ(l.nameWidth, 167);
  EXPECT_EQ(l.addressWidth, 102);

  struct Case {
    int year, month;
    const char* exempt;
    const char* taxiVat;
  } cases[] = {{2013, 4, "(poz.10)", "VAT"}, {2013, 3, "(poz.20)", "VAT"}, {2014, 1, "(poz.10)", "VAT"}};
  for (const Case& c : cases) {
    const int first = salesreg::FirstPosition(c.year, c.month);
    EXPECT_EQ(salesreg::ThirdLine(2, first), c.exempt);
    EXPECT_EQ(salesreg::ThirdLine(17, first), c.taxiVat);
  }
  EXPECT_EQ(salesreg::ThirdLine(15, salesreg::FirstPosition(2013, 4)), "(poz.22)");
  EXPECT_EQ(salesreg::ThirdLine(15, salesreg::FirstPosition(2013, 3)), "(poz.32)");
}

TEST_F(SalesRegisterTest, RowsReceiptCorrectionAndTheCorrectionReport) {
  March();
  answers.Push(IDYES);
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 3, 3);
  const std::string path = LastProduced();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(TheProducedFiles().Files().front().title, "Rejestr dostaw za MAR.2024");
  EXPECT_EQ(TheProducedFiles().Files().front().name, "Dostawy");
  const std::string text = CheckedPdfText(path);
  EXPECT_TRUE(Contains(text, "Rejestr dostaw firmy Firma testowa za MAR.2024, str.1")) << text;
  EXPECT_TRUE(Contains(text, "(poz.10)"));
  EXPECT_TRUE(Contains(text, "korekta dot. faktur VAT do paragonów"));
  EXPECT_TRUE(Contains(text, "FV/6/03/2024"));
  // The EUR invoice at 4.3; the receipt invoice taken out again.
  EXPECT_TRUE(Contains(text, "430,00"));
  EXPECT_TRUE(Contains(text, "-100,00"));
  // Basic-rate nets: 1000 + 430 + 100 + 100 (two lines) + 100 + 100 - 100.
  EXPECT_TRUE(Contains(text, "Razem"));
  EXPECT_TRUE(Contains(text, "730,00")) << text;
  // FV/6 once (one row of two lines), FV/7 twice (two dates).
  EXPECT_EQ(Occurrences(text, "FV/6/03"), 1);
  EXPECT_EQ(Occurrences(text, "FV/7/03"), 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "FryDoPar");
  EXPECT_EQ(shown[0].editorModeA, 4);
  const auto cells = Cells(shown[0]);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0][1], "FP/1/03/2024");
}

TEST_F(SalesRegisterTest, MonthsPrintApartAndAnEmptyPeriodMakesNoFile) {
  March();
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 2, 4);
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "za MAR.2024, str.1"));
  EXPECT_TRUE(Contains(text, "za KWI.2024, str.1"));
  EXPECT_FALSE(Contains(text, "LUT.2024"));
  // Two months, each a sheet of two parts.
  EXPECT_EQ(PageCount(LastProduced()), 4);
  EXPECT_TRUE(Contains(text, "część II"));
  EXPECT_TRUE(shown.empty());

  TheProducedFiles().Clear();
  salescols::StoreMask(1u << 8);  // the basic rate chosen before
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 6, 6);
  EXPECT_TRUE(TheProducedFiles().Files().empty());
  ASSERT_FALSE(libraryMessages.empty());
  EXPECT_EQ(libraryMessages.back(), "Dokument jest pusty");
  EXPECT_TRUE(answers.asked().empty());
  // A range before 2014 is refused.
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2013, 1, 2);
  EXPECT_TRUE(Contains(answers.lastText(), "wcześniejszego niż 2014"));
}

TEST_F(SalesRegisterTest, FullPagesCarryTheirTotalsOver) {
  // 62 sales of 1.00 net: 61 on page 1, the 62nd on page 2.
  for (int i = 1; i <= 62; ++i) {
    DocRecord r = Doc(D(2024, 5, 1 + i % 28), 1, ("S/" + std::to_string(i)).c_str(), "Klient");
    r.netBasic = A(1);
    r.vatBasic = A(0, 23);
    Sale(r, i);
  }
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 5, 5);
  const std::string path = LastProduced();
  EXPECT_EQ(PageCount(path), 2);
  const std::string text = CheckedPdfText(path);
  EXPECT_TRUE(std::regex_search(text, std::regex("Razem[^\\n]*61,00")));
  EXPECT_TRUE(std::regex_search(text, std::regex("Przeniesienie z poprzedniej[^\\n]*61,00")));
  EXPECT_TRUE(std::regex_search(text, std::regex("Razem[^\\n]*62,00")));
}

// The cash method (art. 21 ust. 1 of the VAT act): 100,00 + 23,00 paid as
// three 41,00 in one month is registered in three parts, each the share up
// to and including it less what the earlier ones took: 33,33 + 7,67, 33,34
// + 7,66 (66,67 - 33,33 and 15,33 - 7,67), 33,33 + 7,67. The month's totals
// are the invoice's 100,00 and 23,00, not 99,99 and 23,01.
TEST_F(SalesRegisterTest, ACashMethodInvoicesPartsAddUpToIt) {
  DocRecord paid = Doc(D(2024, 5, 6), 1, "FV/9/05/2024", "Iota");
  paid.netBasic = A(100);
  paid.vatBasic = A(23);
  paid.ord = 9;
  const std::int32_t id = Add(paid);
  for (int day : {10, 17, 24}) Sr(D(2024, 5, day), 9, id, A(41), RegisterLine::kFromPayment);
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 5, 5);
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_EQ(Occurrences(text, "FV/9/05"), 3);
  EXPECT_TRUE(Contains(text, "33,34")) << text;
  EXPECT_TRUE(Contains(text, "7,66")) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Razem[^\\n]*100,00[^\\n]*23,00"))) << text;
  EXPECT_FALSE(Contains(text, "23,01")) << text;
}

TEST_F(SalesRegisterTest, ProtectedWithTheFirmsPassword) {
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  firm.SetPdfPassword("Tajne1");
  ASSERT_TRUE(firm.Save());
  SetPdfTempMode(true);
  March();
  answers.Push(IDNO);
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 3, 3);
  const std::string path = LastProduced();
  ASSERT_FALSE(path.empty());
  int status = -1;
  Run("qpdf --check '" + path + "' >/dev/null 2>&1", &status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Contains(CheckedPdfText(path, "Tajne1"), "Rejestr dostaw firmy"));
  EXPECT_TRUE(shown.empty());  // the question was answered No
}

}  // namespace

namespace {

// A document row that cannot be read ends the printout with a message: no
// file is left and nothing is registered.
TEST_F(SalesRegisterTest, AnUnreadableDocumentEndsThePrintoutWithoutAFile) {
  March();
  FirmSql("UPDATE Ledger SET bin1 = X'0102' WHERE ID = 2");
  salescols::StoreMask(1u << 8);
  PrintSalesRegisterColumns(kFirm, 4, 0, 1, "Firma testowa", 2024, 3, 3);
  EXPECT_TRUE(TheProducedFiles().Files().empty());
  ASSERT_FALSE(answers.asked().empty());
  EXPECT_EQ(answers.asked().front().text,
            "Dokument o identyfikatorze 2 jest uszkodzony i nie może być wydrukowany.");
  EXPECT_TRUE(opened.empty());
}

}  // namespace
