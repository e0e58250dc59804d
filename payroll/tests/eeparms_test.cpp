// An employee's parameters: the defaults, the choices that end with their
// year, the youth relief, and the split of one payroll list's parameters
// between its list, ZUS and payout months.
#include "payroll/records/eeparms.h"

#include "payroll/tests/payrolltest.h"

namespace {

class EeParmsTest : public PayrollDatabaseTest {
 protected:
  std::int32_t ee = AddEmployee("Nowak", "Anna", "44051401359");

  void Save(const EeParmsRec& r, int year, int month) {
    EeParmsRec copy = r;
    ASSERT_TRUE(copy.SaveForMonth(kFirm, ee, CMonth(year, month)));
  }
  static EeParmsRec Defaults() {
    EeParmsRec r;
    r.Clear();
    return r;
  }
};

MonthIndex Index(int year, int month) {
  MonthIndex m;
  m.Set(year, month);
  return m;
}

TEST_F(EeParmsTest, AnEmployeeWithoutRowsHasTheDefaults) {
  EeParmsRec r;
  EXPECT_EQ(r.LoadAt(kFirm, ee, CMonth(2024, 5)), 0);
  EXPECT_EQ(r.flags, 0x7f02);
  EXPECT_EQ(r.odl_koszty, 1);
  EXPECT_EQ(r.odl_wolna, 1);
  for (const EeBonus& b : r.bonus) EXPECT_EQ(b.code, "21");
}

TEST_F(EeParmsTest, EveryColumnGoesToTheTableAndComesBack) {
  EeParmsRec r = Defaults();
  r.tytul_ub = "011000";
  r.SetFlag(eeflag::kAssoc | eeflag::kN0pit, true);
  r.SetFlag(eeflag::kUzChorob, false);
  r.odl_koszty = 2;
  r.dziel_wolna = 1;
  r.dzieci2 = 3;
  r.addend1 = Amt("-50,00");
  r.addend1_descr = "Potrącenie za telefon służbowy";
  r.bonus[3] = {Amt("120,50"), "Dodatek funkcyjny", "31"};
  r.b17_75 = 1;
  r.ppk = 1;
  r.ppk1_er = CRatio(150);
  r.ulgi = eeulga::kFamily | eeulga::kWorkingPensioner;
  r.unions_rt = CRatio(100);
  r.nie_zal = 1;
  Save(r, 2023, 4);
  EeParmsRec back;
  ASSERT_EQ(back.LoadAt(kFirm, ee, CMonth(2023, 9)), 1);
  EXPECT_EQ(back.from_date, MakePackedDate(2023, 4, 1));
  EXPECT_EQ(back.tytul_ub, "011000");
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.odl_koszty, 2);
  EXPECT_EQ(back.dziel_wolna, 1);
  EXPECT_EQ(back.dzieci2, 3);
  EXPECT_EQ(back.addend1, Amt("-50,00"));
  EXPECT_EQ(back.addend1_descr, "Potrącenie za telefon służbowy");
  EXPECT_EQ(back.bonus[3].amount, Amt("120,50"));
  EXPECT_EQ(back.bonus[3].code, "31");
  EXPECT_EQ(back.bonus[0].code, "21");
  EXPECT_EQ(back.b17_75, 1);
  EXPECT_EQ(back.ppk1_er.GetValue(), 150);
  EXPECT_EQ(back.ulgi, 12);
  EXPECT_EQ(back.unions_rt.GetValue(), 100);
  EXPECT_EQ(back.nie_zal, 1);
}

TEST_F(EeParmsTest, ChoicesMadeForTheRestOfAYearEndWithIt) {
  struct Case {
    const char* what;
    int rowYear;
    int year;
    std::uint8_t prog;
    bool n0pit;
    std::uint8_t b17;
    std::uint8_t progAfter;
    bool n0pitAfter;
    std::uint8_t b17After;
  } cases[] = {
      {"threshold of 2023 in 2024", 2023, 2024, 2, false, 0, 0, false, 0},
      {"threshold of 2023 in 2023", 2023, 2023, 2, false, 0, 2, false, 0},
      {"lowered threshold lasts", 2023, 2024, 1, false, 0, 1, false, 0},
      {"no youth relief of 2021 in 2022", 2021, 2022, 0, true, 0, 0, false, 0},
      {"no youth relief of 2022 in 2023", 2022, 2023, 0, true, 0, 0, true, 0},
      {"17.75 % of 2022 in 2023", 2022, 2023, 0, false, 1, 0, false, 0},
      {"contracts' choice of 2023 in 2024", 2023, 2024, 0, false, 1, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("DELETE FROM eeparms");
    EeParmsRec r = Defaults();
    r.prog = c.prog;
    r.SetFlag(eeflag::kN0pit, c.n0pit);
    r.b17_75 = c.b17;
    Save(r, c.rowYear, 3);
    EeParmsRec back;
    ASSERT_EQ(back.LoadAt(kFirm, ee, CMonth(c.year, 6)), 1);
    EXPECT_EQ(back.prog, c.progAfter);
    EXPECT_EQ(back.HasFlag(eeflag::kN0pit), c.n0pitAfter);
    EXPECT_EQ(back.b17_75, c.b17After);
  }
}

TEST(EeParmsRules, YouthReliefFromAugust2019) {
  struct Case {
    int year;
    int month;
    bool n0pit;
    bool applies;
  } cases[] = {
      {2019, 7, false, false}, {2019, 7, true, false}, {2019, 8, false, true}, {2019, 8, true, false},
  };
  for (const Case& c : cases) {
    EeParmsRec r;
    r.Clear();
    r.SetFlag(eeflag::kN0pit, c.n0pit);
    EXPECT_EQ(r.YouthReliefApplies(Index(c.year, c.month)), c.applies) << c.year << "/" << c.month;
  }
  EeParmsRec r;
  r.Clear();
  r.SetYouthRelief(Index(2019, 7), false);
  EXPECT_FALSE(r.HasFlag(eeflag::kN0pit));  // nothing to refuse before August 2019
  r.SetYouthRelief(Index(2019, 8), false);
  EXPECT_TRUE(r.HasFlag(eeflag::kN0pit));
  r.SetYouthRelief(Index(2019, 8), true);
  EXPECT_FALSE(r.HasFlag(eeflag::kN0pit));
}

TEST(EeParmsRules, The26thBirthdayOfALeapDay) {
  const PackedDate born = MakePackedDate(2000, 2, 29);
  EXPECT_TRUE(IsUpTo26thBirthday(born, MakePackedDate(2026, 2, 28)));
  EXPECT_FALSE(IsUpTo26thBirthday(born, MakePackedDate(2026, 3, 1)));
  EXPECT_TRUE(IsUpTo26thBirthday(MakePackedDate(1998, 5, 20), MakePackedDate(2024, 5, 20)));
  EXPECT_FALSE(IsUpTo26thBirthday(MakePackedDate(1998, 5, 20), MakePackedDate(2024, 5, 21)));
  EXPECT_FALSE(IsUpTo26thBirthday(0, MakePackedDate(2024, 5, 21)));
  EXPECT_FALSE(IsUpTo26thBirthday(born, 0));
}

TEST(EeParmsRules, InsuranceTitlesBeginWithFourDigits) {
  EXPECT_TRUE(IsFourDigitCode("011000"));
  EXPECT_TRUE(IsFourDigitCode("0110"));
  EXPECT_FALSE(IsFourDigitCode("011"));
  EXPECT_FALSE(IsFourDigitCode("01 100"));
  EXPECT_FALSE(IsFourDigitCode(""));
}

TEST(EeParmsRules, ATitleCodeTypedShortIsReadWithItsZeros) {
  const struct {
    const char* typed;  // as the mask "9999 9 9" gives it
    const char* read;
  } cases[] = {
      {"0110  ", "011000"}, {"0110", "011000"}, {"01101 ", "011010"}, {"011012", "011012"},
      {"011   ", "011"},    {"      ", ""},     {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteTitleCode(c.typed), c.read) << "[" << c.typed << "]";
}

TEST_F(EeParmsTest, APayrollListTakesEachGroupFromItsOwnMonth) {
  // The row in force in the list and ZUS month (January) and a new one from
  // the payout month (February).
  EeParmsRec jan = Defaults();
  jan.tytul_ub = "011000";
  jan.dzieci1 = 1;
  jan.odl_koszty = 1;
  jan.bonus[0] = {Amt("200,00"), "Dodatek stażowy", "21"};
  jan.unions = Amt("15,00");
  Save(jan, 2024, 1);
  EeParmsRec feb = Defaults();
  feb.tytul_ub = "012000";
  feb.dzieci1 = 2;
  feb.odl_koszty = 2;
  feb.prog = 1;
  feb.ppk = 1;
  feb.ppk1_ee = CRatio(100);
  feb.bonus[0] = {Amt("300,00"), "Dodatek stażowy", "21"};
  feb.SetFlag(eeflag::kUzChorob | eeflag::kFp, false);
  Save(feb, 2024, 2);

  struct Case {
    const char* what;
    MonthIndex list, zus, payout;
    const char* tytul;
    std::uint8_t dzieci, costs, prog, ppk;
    const char* bonus;
    bool fp;
  } cases[] = {
      {"January paid in February", Index(2024, 1), Index(2024, 1), Index(2024, 2), "011000", 1, 2, 1, 1, "200,00",
       true},
      // No row of the ZUS month: the insurance and pay components keep the defaults.
      {"December's contributions", Index(2024, 1), Index(2023, 12), Index(2024, 2), "", 0, 2, 1, 1, nullptr, true},
      {"February's list", Index(2024, 2), Index(2024, 2), Index(2024, 2), "012000", 2, 2, 1, 1, "300,00", false},
      {"January's list paid in January", Index(2024, 1), Index(2024, 1), Index(2024, 1), "011000", 1, 1, 0, 0,
       "200,00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EeParmsRec r;
    ASSERT_TRUE(r.LoadForPayroll(kFirm, ee, &c.list, &c.zus, &c.payout));
    EXPECT_EQ(r.tytul_ub, c.tytul);
    EXPECT_EQ(r.dzieci1, c.dzieci);
    EXPECT_EQ(r.odl_koszty, c.costs);
    EXPECT_EQ(r.prog, c.prog);
    EXPECT_EQ(r.ppk, c.ppk);
    EXPECT_EQ(r.bonus[0].amount, c.bonus ? Amt(c.bonus) : CAmount());
    EXPECT_EQ(r.HasFlag(eeflag::kFp), c.fp);
    // The contracts' insurance bits are not split: the defaults stay.
    if (c.list != c.payout) {
      EXPECT_TRUE(r.HasFlag(eeflag::kUzChorob));
    }
  }
}

TEST_F(EeParmsTest, IncreasedCostsOfARowStillInForceAtTheYearsStartCount) {
  EeParmsRec r = Defaults();
  r.odl_koszty = 2;
  Save(r, 2022, 5);
  r.odl_koszty = 1;
  Save(r, 2023, 4);
  struct Case {
    PackedDate start, end;
    bool raised;
  } cases[] = {
      {MakePackedDate(2023, 1, 1), MakePackedDate(2023, 12, 31), true},
      {MakePackedDate(2024, 1, 1), MakePackedDate(2024, 12, 31), false},
      {MakePackedDate(2021, 1, 1), MakePackedDate(2021, 12, 31), false},
      {MakePackedDate(2022, 1, 1), MakePackedDate(2022, 12, 31), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EeHadRaisedCostsInPeriod(kFirm, ee, &c.start, &c.end), c.raised) << PackedYear(c.start);
  // Another employee's rows never count.
  const std::int32_t other = AddEmployee("Kowal", "Ewa");
  EXPECT_FALSE(EeHadRaisedCostsInPeriod(kFirm, other, &cases[0].start, &cases[0].end));
}

TEST_F(EeParmsTest, TheHistoryListsTheMonthsAndDeletesOne) {
  EeParmsRec r = Defaults();
  Save(r, 2024, 3);
  Save(r, 2023, 1);
  const std::int32_t other = AddEmployee("Kowal", "Ewa");
  ASSERT_TRUE(r.SaveForMonth(kFirm, other, CMonth(2023, 2)));
  std::vector<CMonth> months;
  ASSERT_TRUE(LoadEeParmsMonths(kFirm, ee, months));
  EXPECT_EQ(months, (std::vector<CMonth>{CMonth(2023, 1), CMonth(2024, 3)}));
  EXPECT_TRUE(DeleteEeParmsMonth(kFirm, ee, CMonth(2023, 1)));
  EXPECT_TRUE(DeleteEeParmsMonth(kFirm, ee, CMonth(2020, 1)));
  ASSERT_TRUE(LoadEeParmsMonths(kFirm, ee, months));
  EXPECT_EQ(months, std::vector<CMonth>{CMonth(2024, 3)});
}

}  // namespace
