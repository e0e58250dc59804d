#include <gtest/gtest.h>

#include "vatregisters/print/purchaseregisters.h"
#include "vatregisters/tests/registerfixture.h"

namespace {

class PurchaseRegistersTest : public RegisterTest {
 protected:
  static DocRecord Bought(int day, const char* number, CAmount net, CAmount vat, int group = 2) {
    DocRecord r = Doc(D(2024, 3, day), group, number, "Dostawca Sp. z o.o.");
    r.netBasic = net;
    r.vatBasic = vat;
    return r;
  }
  // March 2024: full and partial deduction, half deduction of a vehicle
  // (kinds 2 and 3), a fixed asset, trade goods at several rates, fuel and
  // vehicle VAT without deduction, a document paid half in the month.
  void March() {
    Purchase(Bought(4, "Z/1", A(1000), A(230)), -1);
    DocRecord partial = Bought(5, "Z/2", A(500), A(115));
    partial.salesRelation = 3;
    Purchase(partial, -1);
    DocRecord car = Bought(6, "Z/3", A(1000), A(230), 4);
    car.vehicleMode = 2;
    Purchase(car, -1);
    DocRecord car75 = Bought(7, "Z/4", CAmount::FromParts(434, 7826), A(100), 4);
    car75.vehicleMode = 3;
    car75.netBasic = A(434, 78);
    car75.vatBasic = A(100);
    Purchase(car75, -1);
    DocRecord asset = Bought(8, "ST/1", A(10000), A(2300), 5);
    Purchase(asset, 0, -1);
    DocRecord goods = Bought(11, "TH/1", A(100), A(23), 2);
    goods.netReduced = A(100);
    goods.vatReduced = A(8);
    goods.netFarmer = A(50);
    goods.vatFarmer = A(3, 50);
    goods.netExempt = A(20);
    Purchase(goods, -1, 0, -1);
    DocRecord fuel = Bought(12, "PAL/1", A(200), A(46), 4);
    fuel.deductVat = 0;
    fuel.vatFlags = vatflag::kFuel;
    Add(fuel);
    DocRecord vehicle = Bought(13, "POJ/1", A(100), A(23), 4);
    vehicle.deductVat = 0;
    vehicle.vatFlags = vatflag::kVehicles;
    Add(vehicle);
    DocRecord halfPaid = Bought(14, "Z/5", A(400), A(92));
    halfPaid.RZ = -1;
    const std::int32_t id = Add(halfPaid);
    InputVat(D(2024, 3, 14), id, A(246), -1);
  }
};

TEST_F(PurchaseRegistersTest, PurchaseRegisterColumnsByDeductionAndHalfDeduction) {
  March();
  PrintVatFixedAssetRegister(kFirm, "Firma testowa", 2024, 3, 3, false);
  ASSERT_EQ(TheProducedFiles().Files().size(), 1u);
  EXPECT_EQ(TheProducedFiles().Files().front().title, "Rejestr nabyć VAT");
  EXPECT_EQ(TheProducedFiles().Files().front().name, "RejNabyc");
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "Rejestr nabyć VAT za MAR.2024"));
  EXPECT_TRUE(Contains(text, "Podsumowanie strony"));
  // The vehicle's VAT halved; the half-paid document at half.
  EXPECT_TRUE(Contains(text, "115,00"));
  EXPECT_TRUE(Contains(text, "200,00"));
  EXPECT_TRUE(Contains(text, "46,00"));
  EXPECT_FALSE(Contains(text, "ST/1"));
  // Full deduction: 1000 + 1000 + 434.78 + 250 (the goods, exempt left out)
  // + 200; partial: 500.
  EXPECT_TRUE(Contains(text, "2884,78")) << text;
  EXPECT_TRUE(Contains(text, "500,00"));

  PrintVatFixedAssetRegister(kFirm, "Firma testowa", 2024, 3, 3, true);
  const std::string assets = CheckedPdfText(LastProduced());
  EXPECT_EQ(TheProducedFiles().Files().front().name, "RejVATST");
  EXPECT_TRUE(Contains(assets, "Rejestr VAT środków trwałych za MAR.2024"));
  EXPECT_TRUE(Contains(assets, "ST/1"));
  EXPECT_FALSE(Contains(assets, "Z/1"));

  // A range without entries makes no file.
  TheProducedFiles().Clear();
  PrintVatFixedAssetRegister(kFirm, "Firma testowa", 2024, 5, 6, false);
  EXPECT_TRUE(TheProducedFiles().Files().empty());
  EXPECT_EQ(libraryMessages.back(), "Dokument jest pusty");
}

TEST_F(PurchaseRegistersTest, GoodsNonDeductibleAndVehicleReports) {
  March();
  PrintTradeGoodsPurchaseRegister(kFirm, "Firma testowa", 2024, 3);
  EXPECT_EQ(TheProducedFiles().Files().front().name, "NabyciaB");
  const std::string goods = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(goods, "Rejestr nabyć towarów handlowych za MAR.2024"));
  EXPECT_TRUE(Contains(goods, "TH/1"));
  EXPECT_TRUE(Contains(goods, "53,50"));   // farmer gross
  EXPECT_TRUE(Contains(goods, "108,00"));  // reduced gross
  EXPECT_TRUE(Contains(goods, "123,00"));  // basic gross

  PrintNonDeductibleVatReport(kFirm, "Firma testowa", 2024, 3);
  EXPECT_EQ(TheProducedFiles().Files().front().title,
            "Podatek naliczony niepodlegający odliczeniu za MAR.2024");
  const std::string fuel = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(fuel, "PAL/1"));
  EXPECT_TRUE(Contains(fuel, "46,00"));
  EXPECT_TRUE(Contains(fuel, "POJ/1"));
  EXPECT_FALSE(Contains(fuel, "Z/1"));

  ReportVehicleExpenseVat(kFirm, 4, 1, 2, "Firma testowa", 2024, 3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "ks_poj");
  const auto rows = Cells(shown[0]);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][2], "Z/3");
  EXPECT_EQ((std::vector<std::string>(rows[0].begin() + 5, rows[0].end())),
            (std::vector<std::string>{"230,00", "115,00", "100%", "115,00", ""}));
  EXPECT_EQ((std::vector<std::string>(rows[1].begin() + 5, rows[1].end())),
            (std::vector<std::string>{"100,00", "50,00", "75%", "37,50", ""}));
  ASSERT_EQ(shown[0].bookEntries.size(), 1u);
  EXPECT_EQ(shown[0].bookEntries[0].label, "pozostałe wydatki");
  EXPECT_EQ(shown[0].editorModeA, 4);

  shown.clear();
  ReportVehicleExpenseVat(kFirm, 4, 1, 2, "Firma testowa", 2024, 4);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(answers.lastText(), "Zestawienie jest puste");
}

TEST_F(PurchaseRegistersTest, UnpaidReceivablesSkipPaymentLinesAndConvert) {
  DocRecord euro = Doc(D(2024, 3, 4), 1, "FV/1", "Klient EUR");
  euro.netBasic = A(100);
  euro.vatBasic = A(23);
  euro.cy_code = "EUR";
  euro.xrate = 431;
  const std::int32_t id = Add(euro);
  Sr(D(2024, 3, 4), 1, id, A(61, 50), 2, 1);  // from a payment: passed over
  Sr(D(2024, 3, 31), 1, id, A(61, 50), 3, 2);
  PrintVatFromUnpaidReceivables(kFirm, "Firma testowa", 2024, 3);
  ASSERT_FALSE(TheProducedFiles().Files().empty());
  EXPECT_EQ(TheProducedFiles().Files().front().title,
            "Obowiązek VAT od nieuregulowanych należności - MAR.2024");
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "MAR.2024, Obowiązek VAT od nieuregulowanych należności firmy"));
  EXPECT_TRUE(Contains(text, "2/3/2024"));
  EXPECT_FALSE(Contains(text, "1/3/2024"));
  EXPECT_TRUE(Contains(text, "264,45"));  // 61.50 EUR at 4.3
  EXPECT_TRUE(Contains(text, "49,45"));
}

}  // namespace
