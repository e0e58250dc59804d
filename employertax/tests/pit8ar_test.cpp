// The yearly PIT-8AR: its editions by year, the rows and numbering of each,
// and the flat-rate bills of the year.
#include <gtest/gtest.h>

#include <string>

#include "employertax/pit8ar/pit8arform.h"
#include "payroll/contracts/contract.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

TEST(Pit8arVariants, TheEditionATaxYearRequires) {
  const struct {
    int year;
    int variant;
    const char* name;
  } cases[] = {{2010, 0, "PIT-8AR(1)"}, {2014, 4, "PIT-8AR(4)"},   {2016, 6, "PIT-8AR(6)"},
               {2020, 9, "PIT-8AR(10)"}, {2021, 10, "PIT-8AR(11)"}, {2025, 13, "PIT-8AR(14)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Pit8arRequiredVariant(c.year), c.variant) << c.year;
    EXPECT_STREQ(Pit8arVariantAt(c.variant).name, c.name) << c.year;
  }
  EXPECT_STREQ(Pit8arVariantAt(13).systemCode, "PT-8AR (14)");
  EXPECT_NE(Pit8arPaymentWarning(3).find("(Dz.  U. z 2012 r."), std::string::npos);
  EXPECT_NE(Pit8arPaymentWarning(8).find("poz.od 346 do 357"), std::string::npos);
  EXPECT_EQ(Pit8arStatement(2).rfind("Oświadczam", 0), 0u);
  EXPECT_EQ(Pit8arStatement(3).rfind("Za uchybienie", 0), 0u);
}

// Every edition's labels and rows agree, its layout ends at its last
// position, and the bills land in the rows the table names.
TEST(Pit8arVariants, TheRowsAndPositionsOfEachEdition) {
  for (int v = 0; v < kPit8arVariants; ++v) {
    const Pit8arVariant& e = Pit8arVariantAt(v);
    const std::vector<std::string> labels = Pit8arIncomeRows(v);
    EXPECT_EQ(static_cast<int>(labels.size()) + 3, e.rows) << v;
    EXPECT_EQ(labels[static_cast<std::size_t>(e.nonResidentRow)], "Zagraniczni") << v;
    EXPECT_EQ(labels.back(), "Inne należności") << v;
    EXPECT_EQ(labels[static_cast<std::size_t>(e.twoDecimalStart)].find("Odsetki"), 0u) << v;
    const Pit8arLayout l = Pit8arLayoutOf(v);
    EXPECT_EQ(l.firstPostponement + static_cast<int>(l.postponedMonths.size()) - 1, e.lastPosition) << v;
  }
  EXPECT_EQ(Pit8arIncomeRows(7)[5], "Umowy wg art.13 pkt 2 i 5-9");
  EXPECT_EQ(Pit8arIncomeRows(9)[24], "PPK - wypłata z art.98");
  const Pit8arLayout l13 = Pit8arLayoutOf(13);
  EXPECT_EQ(l13.choice, 466);
  EXPECT_EQ(l13.toPay, 479);
  EXPECT_EQ(l13.housing, 491);
  EXPECT_EQ(Pit8arLayoutOf(9).postponedMonths.size(), 6u);
}

class Pit8arBillsTest : public PayrollDatabaseTest {
 protected:
  void AddBill(PackedDate date, const char* tax, bool flatRate, bool nonResident) {
    StoreBill(FirmDb(), 1, date, "1000,00", tax,
              static_cast<std::uint16_t>((flatRate ? contractflag::kRyczalt : 0) |
                                         (nonResident ? contractflag::kNonResident : 0)));
  }
  static Pit8arData Data(int year) {
    Pit8arData d;
    d.firmId = kFirm;
    d.year = year;
    d.variant = Pit8arRequiredVariant(year);
    return d;
  }
};

TEST_F(Pit8arBillsTest, TheFlatRateBillsOfTheYearByMonth) {
  AddBill(MakePackedDate(2024, 3, 15), "200,00", true, true);
  AddBill(MakePackedDate(2024, 3, 20), "50,00", true, false);
  AddBill(MakePackedDate(2024, 3, 25), "70,00", false, false);  // not flat-rate
  AddBill(MakePackedDate(2025, 1, 2), "99,00", true, true);     // next year
  Pit8arData d = Data(2024);
  ASSERT_TRUE(ComputeFromBills(d)) << answers.lastText();
  ASSERT_EQ(static_cast<int>(d.rows.size()), 38);
  EXPECT_EQ(d.At(0, 2), Amt("200,00"));  // "Zagraniczni"
  EXPECT_EQ(d.At(5, 2), Amt("50,00"));   // "Umowy wg art.13 pkt 2 i 5-9"
  EXPECT_EQ(d.At(0, 0), CAmount());
  EXPECT_EQ(d.At(d.SumRow(), 2), Amt("250,00"));
  EXPECT_EQ(d.toPay[2], Amt("250,00"));
  EXPECT_FALSE(d.BillRowsDiffer());
  // A computed cell changed is marked until the bills' tax is taken back.
  d.At(0, 2) = Amt("210,00");
  d.At(d.FeeRow(), 2) = Amt("300,00");
  d.Recalc(2);
  EXPECT_TRUE(d.BillCellDiffers(0, 2));
  EXPECT_EQ(d.At(d.TransferRow(), 2), CAmount());  // never below zero
  d.TakeBillTax();
  EXPECT_FALSE(d.BillRowsDiffer());
  EXPECT_EQ(d.At(d.SumRow(), 2), Amt("250,00"));
}

TEST_F(Pit8arBillsTest, AFaultInTheBillsOpensNoForm) {
  AddBill(MakePackedDate(2024, 3, 15), "200,00", true, true);
  Run("ALTER TABLE contract RENAME TO gone");
  Pit8arData d = Data(2024);
  EXPECT_FALSE(ComputeFromBills(d));
  EXPECT_TRUE(d.rows.empty());
  EXPECT_FALSE(answers.asked().empty());
  Run("ALTER TABLE gone RENAME TO contract");
}

}  // namespace
