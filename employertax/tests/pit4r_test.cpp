// The yearly PIT-4R: its editions by year, the numbering of each layout and
// the twelve monthly PIT-4 rows summed into it.
#include <gtest/gtest.h>

#include <string>

#include "employertax/pit4/pit4store.h"
#include "employertax/pit4r/pit4rform.h"
#include "employertax/tests/yearlytest.h"
#include "payroll/tests/payrolltest.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace {

TEST(Pit4rVariants, TheEditionATaxYearRequires) {
  const struct {
    int year;
    const char* name;
    const char* schema;
    const char* nameSpace;
  } cases[] = {
      {2010, "PIT-4R(3)", "", ""},
      {2018, "PIT-4R(8)", "1-0E", "/wzor/2018/12/06/6329/"},
      {2019, "PIT-4R(9)", "1-2E", "/wzor/2020/08/19/9863/"},
      {2022, "PIT-4R(12)", "3-0E", "/wzor/2022/12/12/11983/"},
      {2024, "PIT-4R(13)", "1-0E", "/wzor/2023/11/07/12978/"},
  };
  for (const auto& c : cases) {
    const Pit4rVariant& v = Pit4rVariantAt(Pit4rRequiredVariant(c.year));
    EXPECT_STREQ(v.name, c.name) << c.year;
    EXPECT_STREQ(v.schemaVersion, c.schema) << c.year;
    EXPECT_STREQ(v.nameSpace, c.nameSpace) << c.year;
  }
  EXPECT_NE(Pit4rPaymentWarning(0).find("poz. od 167 do 178 lub wpłacenia ich w niepełnej wysokości, niniejsza"),
            std::string::npos);
  EXPECT_NE(Pit4rPaymentWarning(1).find("wysokości niniejsza"), std::string::npos);
  EXPECT_NE(Pit4rPaymentWarning(12).find("poz. od 146 do 157"), std::string::npos);
  EXPECT_EQ(Pit4rRoundingNote(3), "");
}

// Every layout ends at the variant's last position, and its rows stand where
// the official forms put them.
TEST(Pit4rLayout, ThePositionsOfEachVariant) {
  const struct {
    int variant;
    int count1, wage7, row1, row5, row12, explanation, firstPostponement;
    std::size_t postponements;
  } cases[] = {
      {0, 19, 37, 43, 91, 167, 179, 180, 0},  {4, 9, 27, 33, 81, 157, 169, 170, 0},
      {6, 9, 27, 33, 0, 141, 153, 154, 0},     {7, 9, 27, 33, 105, 157, 169, 170, 0},
      {10, 10, 28, 34, 106, 158, 170, 171, 0}, {11, 10, 28, 34, 106, 146, 158, 159, 6},
      {13, 10, 28, 34, 106, 146, 158, 159, 12}, {14, 10, 28, 34, 106, 146, 183, 184, 12},
  };
  for (const auto& c : cases) {
    const Pit4rLayout l = Pit4rLayoutOf(c.variant);
    EXPECT_EQ(l.counts[0], c.count1) << c.variant;
    EXPECT_EQ(l.rows[kWageAdvances][6], c.wage7) << c.variant;
    EXPECT_EQ(l.rows[kOtherAdvances][0], c.row1) << c.variant;
    EXPECT_EQ(l.rows[kExtraForLastYear][0], c.row5) << c.variant;
    EXPECT_EQ(l.rows[kExtraForLastYear][4], 0) << c.variant;
    EXPECT_EQ(l.rows[kToTransfer][0], c.row12) << c.variant;
    EXPECT_EQ(l.explanation, c.explanation) << c.variant;
    EXPECT_EQ(l.firstPostponement, c.firstPostponement) << c.variant;
    EXPECT_EQ(l.postponedMonths.size(), c.postponements) << c.variant;
    const int last = c.postponements ? l.firstPostponement + static_cast<int>(c.postponements) - 1 : l.explanation;
    EXPECT_EQ(last, Pit4rVariantAt(c.variant).lastPosition) << c.variant;
  }
  const Pit4rLayout v14 = Pit4rLayoutOf(14);
  EXPECT_EQ(v14.choice, 158);
  EXPECT_EQ(v14.rows[kMonthReduction][0], 159);
  EXPECT_EQ(v14.rows[kToPay][11], 182);
  EXPECT_EQ(Pit4rLayoutOf(7).rows[kArt41Advances][0], 45);
}

TEST(Pit4rPrint, TheFieldsOfTwoEditions) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Pit4rData d;
  d.year = 2024;
  d.payer.nip = "5260250274";
  d.payer.natural = false;
  d.officeName = "Urząd Skarbowy Łódź-Śródmieście";
  d.displayText = "Stolarnia Dębowa Sp. z o.o.";
  d.correctionKind = 2;
  d.counts[0] = 3;
  d.At(kToTransfer, 0) = Amt("1234,00");
  d.At(kToTransfer, 1) = Amt("0,00");
  d.At(kMonthReduction, 11) = Amt("10,50");
  d.At(kToPay, 11) = Amt("5,25");
  d.explanation[0] = "pierwsza";
  d.explanation[2] = "trzecia";
  d.postponed[3] = true;
  d.fillerFirstName = "Ewa";
  d.fillerSurname = "Dębska";
  const struct {
    int variant;
    int mode;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {14, 0, {{"1", "5260250274"}, {"2", "REF-1"}, {"4", "2024"}, {"6", "[001]"}, {"7", "[001]"}, {"8", "[010]"},
               {"9", "Stolarnia Dębowa Sp. z o.o."}, {"10", "3"}, {"11", ""}, {"146", "1\u00a0234"}, {"147", ""},
               {"158", "[010]"}, {"170", "10,50"}, {"182", "5,25"}, {"183.1", "pierwsza"}, {"183.2", ""},
               {"183.3", "trzecia"}, {"184", "[00]"}, {"187", "[01]"}, {"196", "Ewa Dębska"}}},
      {14, 2, {{"146", "1234"}, {"183", "pierwsza\xFF\xFE\xFF\xFEtrzecia"}}},
      {5, 1, {{"6", "[001]"}, {"7", "[010]"}, {"8", "Stolarnia Dębowa Sp. z o.o."}, {"9", "3"}, {"157", "1\u00a0234"},
              {"169.1", "pierwsza"}, {"170", "Ewa"}, {"171", "Dębska"}}},
  };
  for (const auto& c : cases) {
    d.variant = c.variant;
    RecordingMaker out;
    out.Open("");
    ASSERT_TRUE(WritePit4rPositions(d, out, c.mode, "REF-1"));
    auto& fields = out.pages.back();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(fields[name], value) << c.variant << " " << name;
  }
}

class Pit4rSumTest : public PayrollDatabaseTest {
 protected:
  // The monthly form of the month stored as the PIT-4 window stores it.
  static void Store(int month, const char* advances, const char* p47, const char* bonus, const std::string& text) {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = 2024;
    f.month = month;
    f.Group(1) = {3, Amt("9000,00"), Amt(advances)};
    f.Group(8) = {1, Amt("500,00"), Amt("10,00")};
    f.At(Pit4Pos::k47) = Amt(p47);
    f.At(Pit4Pos::k52) = Amt(bonus);
    f.explanation = SplitPit4Explanation(text);
    ASSERT_TRUE(SavePit4(f));
  }
  static Pit4rData Data(int variant) {
    Pit4rData d;
    d.firmId = kFirm;
    d.year = 2024;
    d.variant = variant;
    return d;
  }
};

TEST_F(Pit4rSumTest, TheMonthsOfTheYearAndTheMissingOnes) {
  for (int m = 1; m <= 12; ++m) {
    if (m == 6 || m == 7) continue;
    std::string text;
    // Eleven lines in all: three in each of the first three months, two in April.
    if (m <= 3) text = "linia " + std::to_string(m) + "a\nlinia " + std::to_string(m) + "b\n" + std::string(100, 'x');
    if (m == 4) text = "linia 4a\nlinia 4b";
    // March: the overpayment exceeds the advances; April: the fee exceeds the tax.
    Store(m, m == 3 ? "100,00" : "800,00", m == 3 ? "500,00" : "0,00", m == 4 ? "900,00" : "4,00", text);
  }
  RecordingPit4rPrompter ui;
  Pit4rData d = Data(10);
  ASSERT_TRUE(SumMonthlyPit4(d, ui)) << answers.lastText();
  EXPECT_EQ(ui.question, "Brak deklaracji PIT-4 za CZE., LIP. 2024 roku.\nPrzyjąć zera i kontynuować?");
  EXPECT_EQ(d.counts[0], 3);
  EXPECT_EQ(d.At(kOtherAdvances, 0), Amt("10,00"));
  EXPECT_EQ(d.At(kToTransfer, 0), Amt("806,00"));
  EXPECT_EQ(d.At(kTaxCollected, 2), CAmount());  // 110 - 500 stops at zero
  EXPECT_EQ(d.At(kToTransfer, 3), CAmount());   // 810 - 900
  EXPECT_EQ(d.At(kTaxCollected, 5), CAmount());
  for (int row = 0; row < kPit4rRows; ++row)
    for (int m = 0; m < 12; ++m) EXPECT_FALSE(d.At(row, m).IsNegative()) << row << " " << m;
  // Nine lines of three months' explanations, a line of 100 cut to 80.
  EXPECT_NE(ui.cut.find("linia 3a"), std::string::npos);
  EXPECT_EQ(d.explanation[0], "linia 1a");
  EXPECT_EQ(d.explanation[2], std::string(80, 'x'));
  EXPECT_EQ(d.explanation[8], std::string(80, 'x'));

  RecordingPit4rPrompter no;
  no.accept = false;
  Pit4rData declined = Data(14);
  EXPECT_FALSE(SumMonthlyPit4(declined, no));
  EXPECT_FALSE(declined.isNew);
}

TEST_F(Pit4rSumTest, AFaultInTheMonthlyRowsOpensNoForm) {
  Store(1, "800,00", "0,00", "0,00", "");
  Run("ALTER TABLE pit4 RENAME TO gone");
  RecordingPit4rPrompter ui;
  Pit4rData d = Data(14);
  EXPECT_FALSE(SumMonthlyPit4(d, ui));
  EXPECT_TRUE(ui.question.empty());
  EXPECT_FALSE(answers.asked().empty());
  Run("ALTER TABLE gone RENAME TO pit4");
}

}  // namespace
