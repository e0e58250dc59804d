#include <gtest/gtest.h>

#include "employertax/pit11/periodsums.h"
#include "employertax/tests/employeebooks.h"

namespace {

class PeriodSumsTest : public EmployeeBooksTest {
 protected:
  void AddWage(int listMonth, const char* gross, const char* cost, const char* advance, bool otherSource = false,
               const std::string& key = kPesel) {
    PayrollEntry r = Row(gross);
    r.PESEL = key;
    r.cost = Amt(cost);
    r.zal = Amt(advance);
    r.other_src = otherSource;
    r.ee_emeryt = Amt("10,00");
    r.zdrow_odl = Amt("5,00");
    AddRow(listMonth, r);
  }
  ContractRec AuthorBill(PackedDate date, const char* amount, const char* cost) {
    ContractRec b = Bill(date, amount);
    b.SetCostKind(ContractCostKind::kAuthor);
    b.cost = Amt(cost);
    return b;
  }
  static CAmount AdvanceOf(const ContractRec& b) {
    ContractCalc calc;
    calc.Compute(b);
    return calc.advance;
  }

  Pit11YearBooks books;
};

TEST_F(PeriodSumsTest, MonthsByPayoutAndBillsByDate) {
  // December 2023 paid in January 2024 belongs to January of 2024.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 5), M(2023, 12), M(2024, 1)));
  AddWage(M(2023, 12), "1000,00", "100,00", "50,00");
  // December 2024 paid in January 2025 is not of 2024.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 12), MakePackedDate(2025, 1, 5), M(2024, 12), M(2025, 1)));
  AddWage(M(2024, 12), "9999,00", "0,00", "0,00");
  AddWage(M(2024, 3), "3000,00", "250,00", "200,00");
  AddWage(M(2024, 3), "500,00", "0,00", "0,00", false, NoPeselKey(ee));  // the "*" key
  AddWage(M(2024, 4), "1000,00", "200,00", "123,50", true);              // other sources
  PayrollEntry free = Row("777,00");
  free.tax_free = true;
  free.additional = true;
  AddRow(M(2024, 5), free);
  const ContractRec mandate = Bill(MakePackedDate(2024, 3, 15), "400,00");
  const ContractRec author = AuthorBill(MakePackedDate(2024, 3, 15), "600,00", "0,00");
  ContractRec flat = Bill(MakePackedDate(2024, 3, 16), "300,00");
  flat.SetFlag(contractflag::kRyczalt, true);
  ContractRec foreign = Bill(MakePackedDate(2024, 3, 17), "300,00");
  foreign.SetFlag(contractflag::kNonResident, true);
  const ContractRec early = Bill(MakePackedDate(2024, 3, 14), "100,00");
  const ContractRec late = AuthorBill(MakePackedDate(2024, 4, 21), "200,00", "100,00");
  for (const ContractRec& b : {mandate, author, flat, foreign, early, late}) AddBill(b);

  ASSERT_TRUE(books.Gather(kFirm, ee, kPesel, 2024));
  EXPECT_TRUE(books.months[0].onPayroll);
  EXPECT_EQ(books.months[0].gross, Amt("1000,00"));
  EXPECT_EQ(books.months[2].gross, Amt("3500,00"));
  EXPECT_EQ(books.months[2].social, Amt("20,00"));
  EXPECT_FALSE(books.months[4].onPayroll);
  EXPECT_FALSE(books.months[11].onPayroll);
  ASSERT_EQ(books.bills.size(), 3u);  // 14 March, 15 March (both kinds), 21 April
  EXPECT_EQ(books.bills[1].amount, Amt("400,00"));
  EXPECT_EQ(books.bills[1].authorAmount, Amt("600,00"));
  EXPECT_EQ(books.bills[1].authorZeroCost, Amt("600,00"));

  // 15 March to 20 April: March and April whole, the bills of those days only.
  const Pit11PeriodSums s = books.Sum(MakePackedDate(2024, 3, 15), MakePackedDate(2024, 4, 20), true);
  EXPECT_EQ(s.wagesRevenue, Amt("3500,00"));
  EXPECT_EQ(s.wagesCosts, Amt("250,00"));
  EXPECT_EQ(s.wagesAdvance, Amt("200,00"));
  EXPECT_EQ(s.otherRevenue, Amt("800,00"));
  EXPECT_EQ(s.otherCosts, CAmount());
  EXPECT_EQ(s.otherAdvance, Amt("124,00"));
  EXPECT_EQ(s.contractRevenue, Amt("400,00"));
  EXPECT_EQ(s.authorRevenue, Amt("600,00"));
  EXPECT_EQ(s.authorZeroCost, Amt("600,00"));
  CAmount contractAdvance = AdvanceOf(mandate), authorAdvance = AdvanceOf(author);
  EXPECT_EQ(s.contractAdvance, contractAdvance.Round(0));
  EXPECT_EQ(s.authorAdvance, authorAdvance.Round(0));
  EXPECT_EQ(s.social, Amt("30,00"));
  EXPECT_EQ(s.health, Amt("15,00"));
  // Without the option the other sources keep their costs.
  const Pit11PeriodSums raw = books.Sum(MakePackedDate(2024, 4, 1), MakePackedDate(2024, 4, 30), false);
  EXPECT_EQ(raw.otherRevenue, Amt("1000,00"));
  EXPECT_EQ(raw.otherCosts, Amt("200,00"));
  EXPECT_EQ(raw.authorRevenue, Amt("200,00"));
}

TEST_F(PeriodSumsTest, WithoutPeselOnlyTheStarKeyCounts) {
  EeRec r;
  r.nazwisko = "Bez";
  r.imie1 = "Peselu";
  const std::int32_t other = AddEmployee(r);
  AddWage(M(2024, 2), "700,00", "0,00", "0,00", false, NoPeselKey(other));
  AddWage(M(2024, 2), "300,00", "0,00", "0,00");  // another person's PESEL row
  PayrollYear months{};
  ASSERT_TRUE(GatherPayrollMonths(months, kFirm, 2024, "", other));
  EXPECT_EQ(months[1].gross, Amt("700,00"));
}

TEST_F(PeriodSumsTest, AdvancesRoundHalfAwayFromZero) {
  Pit11PeriodSums s;
  s.wagesAdvance = Amt("123,50");
  s.contractAdvance = Amt("-123,50");
  s.authorAdvance = Amt("0,49");
  RoundAdvances(s);
  EXPECT_EQ(s.wagesAdvance, Amt("124,00"));
  EXPECT_EQ(s.contractAdvance, Amt("-124,00"));
  EXPECT_EQ(s.authorAdvance, CAmount());
}

TEST_F(PeriodSumsTest, AFaultIsToldAndLeavesTheFiguresUntouched) {
  AddWage(M(2024, 3), "3000,00", "250,00", "200,00");
  AddBill(Bill(MakePackedDate(2024, 3, 15), "400,00"));
  ASSERT_TRUE(books.Gather(kFirm, ee, kPesel, 2024));
  for (const char* table : {"payref", "payroll", "contract"}) {
    Run(std::string("ALTER TABLE ") + table + " RENAME TO gone");
    const std::size_t before = answers.asked().size();
    EXPECT_FALSE(books.Gather(kFirm, ee, kPesel, 2024)) << table;
    EXPECT_GT(answers.asked().size(), before) << table;
    EXPECT_EQ(books.months[2].gross, Amt("3000,00")) << table;
    EXPECT_EQ(books.bills.size(), 1u) << table;
    Run(std::string("ALTER TABLE gone RENAME TO ") + table);
  }
}

}  // namespace
