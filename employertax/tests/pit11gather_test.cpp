#include <gtest/gtest.h>

#include <string>

#include "employertax/pit11/pit11gather.h"
#include "employertax/tests/employeebooks.h"

namespace {

class Pit11GatherTest : public EmployeeBooksTest {
 protected:
  // The year 2024 of the fixture: a woman born on 29 February 1960.
  void MakeYear() {
    // December 2023, paid on 5 January 2024: a wage at retirement age.
    ASSERT_TRUE(StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 5), M(2023, 12), M(2024, 1)));
    PayrollEntry december = Row("2000,00");
    december.cost = Amt("250,00");
    december.zal = Amt("100,00");
    december.ee_emeryt = Amt("10,00");
    AddRow(M(2023, 12), december);
    // March: 1000.00 of ZUS benefits, 600.00 of them maternity by the leave.
    PayrollEntry march = Row("5000,00");
    march.cost = Amt("250,00");
    march.zal = Amt("500,00");
    march.zasilki_zus = Amt("1000,00");
    march.ee_emeryt = Amt("100,00");
    march.zdrow = Amt("300,00");
    march.unions = Amt("10,00");
    AddRow(M(2024, 3), march);
    AddLeave("311", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), "600,00");
    // May: exempt under the family and the pensioner reliefs (ulgi 12).
    PayrollEntry may = Row("3000,00");
    may.tax_base = Amt("2000,00");
    may.ulgi = 12;
    may.ee_emeryt = Amt("50,00");
    AddRow(M(2024, 5), may);
    // June: an internship wholly exempt under the pensioner relief.
    PayrollEntry june = Row("1000,00");
    june.tax_base = CAmount();
    june.staz = true;
    june.ulgi = 8;
    june.ee_emeryt = Amt("20,00");
    AddRow(M(2024, 6), june);
    // November, paid in January 2025: not of this year.
    ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 11), MakePackedDate(2025, 1, 3), M(2024, 12), M(2025, 1)));
    AddRow(M(2024, 11), Row("9999,00"));
    // A tax-free row adds nothing.
    PayrollEntry free = Row("777,00");
    free.tax_free = true;
    free.additional = true;
    AddRow(M(2024, 7), free);
    // A mandate under the youth relief's bit.
    AddBill(MakePackedDate(2024, 7, 15), "1500,00", 1);
  }

  Pit11GatherInput Input() const {
    Pit11GatherInput in;
    in.firmId = kFirm;
    in.employeeId = ee;
    in.from = MakePackedDate(2024, 1, 1);
    in.to = MakePackedDate(2024, 12, 31);
    in.edition = 5;
    in.pesel = kPesel;
    in.birth = MakePackedDate(1960, 2, 29);
    in.male = false;
    return in;
  }

};

TEST_F(Pit11GatherTest, TheYearOfEditions29) {
  MakeYear();
  Pit11Computed c;
  ASSERT_TRUE(GatherPit11(Input(), c)) << answers.lastText();
  const struct {
    int value;
    const char* amount;
  } expected[] = {
      {6, "6000,00"},  {7, "500,00"},  {8, "540,00"},    {33, "600,00"},   {34, "60,00"},
      {35, "400,00"},  {39, "110,00"}, {40, "70,00"},    {44, "1500,00"},  {46, "1500,00"},
      {49, "4000,00"}, {50, "3000,00"}, {pit11v::kHealth29, "300,00"}, {pit11v::kUnions, "10,00"},
  };
  Pit11Computed want;
  for (const auto& e : expected) want.v[static_cast<std::size_t>(e.value)] = Amt(e.amount);
  for (int i = 0; i < pit11v::kCount; ++i)
    EXPECT_EQ(c.v[static_cast<std::size_t>(i)], want.v[static_cast<std::size_t>(i)]) << "value " << i;
  EXPECT_EQ(c.flags, 12);
}

TEST_F(Pit11GatherTest, MaternityOfAMonth) {
  AddLeave("311", MakePackedDate(2024, 3, 20), MakePackedDate(2024, 4, 10), "2200,00");
  AddLeave("331", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), "500,00");  // sick pay
  EXPECT_EQ(MaternityBenefitOfMonth(kFirm, ee, M(2024, 3)), Amt("1200,00"));
  EXPECT_EQ(MaternityBenefitOfMonth(kFirm, ee, M(2024, 4)), Amt("1000,00"));
  EXPECT_EQ(MaternityBenefitOfMonth(kFirm, ee, M(2024, 5)), CAmount());
}

// A database failure in any phase is told and proposes nothing.
TEST_F(Pit11GatherTest, AFaultInAnyPhaseOpensNoForm) {
  MakeYear();
  for (const char* table : {"eeparms", "payref", "payroll", "leave", "contract"}) {
    Run(std::string("ALTER TABLE ") + table + " RENAME TO gone");
    Pit11Computed c;
    c.v[0] = Amt("1,00");
    const std::size_t before = answers.asked().size();
    EXPECT_FALSE(GatherPit11(Input(), c)) << table;
    EXPECT_EQ(c.v[0], Amt("1,00")) << table;
    EXPECT_GT(answers.asked().size(), before) << table;
    Run(std::string("ALTER TABLE gone RENAME TO ") + table);
  }
}

}  // namespace
