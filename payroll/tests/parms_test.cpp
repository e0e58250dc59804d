// The payroll parameters by month: the row in force, the split of one list's
// figures between its ZUS and payout months, and the refusal to compute
// without them.
#include "payroll/records/parms.h"

#include <set>

#include "database/fields/fieldhelpers.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace parms_test {

using ParmsTest = PayrollDatabaseTest;

MonthIndex Index(int year, int month) {
  MonthIndex m;
  m.Set(year, month);
  return m;
}

TEST_F(ParmsTest, BeforeTheFirstRowNothingIsFoundAndTheDefaultsStay) {
  StorePublicParms();
  ParmsRec r;
  EXPECT_EQ(r.LoadForMonth(CMonth(2020, 12)), 0);
  EXPECT_EQ(r.rt_ryczalt.GetValue(), 1800);
  EXPECT_EQ(r.prog_ryczaltu, CAmount::FromParts(200, 0));
  EXPECT_EQ(r.obniz_zdrow, 1);
  EXPECT_EQ(r.rt_min_wynagr1.GetValue(), 10000);
  EXPECT_EQ(r.rt_min_wynagr2.GetValue(), 10000);
  EXPECT_TRUE(r.placa_min.IsZero());
}

TEST_F(ParmsTest, TheRowInForceIsTheLastOneNotAfterTheMonth) {
  StorePublicParms();
  struct Case {
    int year;
    int month;
    PackedDate from;
    const char* placaMin;
    std::int16_t zdrowOdl;
  } cases[] = {
      {2021, 1, MakePackedDate(2021, 1, 1), "2800,00", 775},
      {2021, 12, MakePackedDate(2021, 1, 1), "2800,00", 775},
      // From 2022 no part of the health contribution is deducted.
      {2022, 6, MakePackedDate(2022, 1, 1), "3010,00", 0},
      {2023, 6, MakePackedDate(2023, 1, 1), "3490,00", 0},
      {2023, 7, MakePackedDate(2023, 7, 1), "3600,00", 0},
      {2030, 1, MakePackedDate(2024, 7, 1), "4300,00", 0},
  };
  for (const Case& c : cases) {
    ParmsRec r;
    EXPECT_EQ(r.LoadForMonth(CMonth(c.year, c.month)), 1);
    EXPECT_EQ(r.from_date, c.from) << c.year << "/" << c.month;
    EXPECT_EQ(r.placa_min, Amt(c.placaMin)) << c.year << "/" << c.month;
    EXPECT_EQ(r.rt_zdrow_odl.GetValue(), c.zdrowOdl) << c.year << "/" << c.month;
  }
}

TEST_F(ParmsTest, AStoredDeductibleHealthRateOf2022IsReadAsZero) {
  ParmsRec r = PublicParmsRec(kPublicParms[1]);
  r.rt_zdrow_odl = CRatio(775);
  ASSERT_TRUE(r.SaveForMonth(CMonth(2022, 1)));
  ParmsRec back;
  ASSERT_EQ(back.LoadForMonth(CMonth(2022, 3)), 1);
  EXPECT_EQ(back.rt_zdrow_odl.GetValue(), 0);
  const MonthIndex m = Index(2022, 3);
  ParmsRec looked;
  ASSERT_TRUE(ParmsHistory::Lookup(looked, &m, &m));
  EXPECT_EQ(looked.rt_zdrow_odl.GetValue(), 0);
}

TEST_F(ParmsTest, SavingReplacesAMonthsRowAndAddsNewMonthsOnTheFirstDay) {
  StorePublicParms();
  ParmsRec r;
  ASSERT_EQ(r.LoadForMonth(CMonth(2024, 7)), 1);
  r.placa_min = Amt("4301,00");
  ASSERT_TRUE(r.SaveForMonth(CMonth(2024, 7)));
  ASSERT_TRUE(r.SaveForMonth(CMonth(2025, 1)));
  std::vector<CMonth> months;
  ASSERT_TRUE(LoadParmsMonths(months));
  ASSERT_EQ(months.size(), std::size(kPublicParms) + 1);
  EXPECT_EQ(months.back(), CMonth(2025, 1));
  ParmsRec back;
  ASSERT_EQ(back.LoadForMonth(CMonth(2025, 1)), 1);
  EXPECT_EQ(back.from_date, MakePackedDate(2025, 1, 1));
  EXPECT_EQ(back.placa_min, Amt("4301,00"));
  // Every column but from_date went through Write and came back through Read.
  EXPECT_EQ(back.max_podst_chorob, Amt("19560,00"));
  EXPECT_EQ(back.ppk1_er_max.GetValue(), 250);
  EXPECT_EQ(back.rt_fgsp.GetValue(), 10);
  EXPECT_EQ(back.obniz_zdrow, 0);
}

TEST_F(ParmsTest, DeletingAMonthWithoutARowSucceedsAndChangesNothing) {
  StorePublicParms();
  ParmsRec r;
  EXPECT_TRUE(r.DeleteForMonth(CMonth(2022, 2)));
  std::vector<CMonth> months;
  ASSERT_TRUE(LoadParmsMonths(months));
  EXPECT_EQ(months.size(), std::size(kPublicParms));
  EXPECT_TRUE(r.DeleteForMonth(CMonth(2022, 7)));
  ASSERT_TRUE(LoadParmsMonths(months));
  EXPECT_EQ(months.size(), std::size(kPublicParms) - 1);
  ASSERT_EQ(r.LoadForMonth(CMonth(2022, 8)), 1);
  EXPECT_EQ(r.kwota_wolna, Amt("425,00"));
}

TEST_F(ParmsTest, InsuranceFollowsTheZusMonthAndTaxesThePayoutMonth) {
  StorePublicParms();
  // A row of February 2022 that changes one figure of each group.
  ParmsRec feb = PublicParmsRec(kPublicParms[1]);
  feb.kwota_wolna = Amt("400,00");
  feb.koszt_prac2 = Amt("310,00");
  feb.ppk0_er = CRatio(175);
  feb.placa_min = Amt("3100,00");
  feb.rt_chorob = CRatio(250);
  ASSERT_TRUE(feb.SaveForMonth(CMonth(2022, 2)));
  struct Case {
    const char* what;
    MonthIndex zus;
    MonthIndex payout;
    const char* kwotaWolna;
    const char* placaMin;
    std::int16_t rtChorob;
    std::int16_t ppk0Er;
    std::int16_t zdrowOdl;
    PackedDate from;
  } cases[] = {
      // Split between two rows, the record's own from_date stays.
      {"January paid in February", Index(2022, 1), Index(2022, 2), "400,00", "3010,00", 245, 175, 0, 0},
      {"December 2021 paid in January 2022", Index(2021, 12), Index(2022, 1), "425,00", "2800,00", 245, 150, 0, 0},
      {"June paid in July 2022", Index(2022, 6), Index(2022, 7), "300,00", "3100,00", 250, 150, 0, 0},
      // A payout before the ZUS month: the row of the payout month has it all.
      {"payout month first", Index(2022, 2), Index(2022, 1), "425,00", "3010,00", 245, 150, 0,
       MakePackedDate(2022, 1, 1)},
      {"one month of 2021", Index(2021, 5), Index(2021, 5), "43,76", "2800,00", 245, 150, 775,
       MakePackedDate(2021, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParmsRec r;
    ASSERT_TRUE(ParmsHistory::Lookup(r, &c.zus, &c.payout));
    EXPECT_EQ(r.kwota_wolna, Amt(c.kwotaWolna));
    EXPECT_EQ(r.placa_min, Amt(c.placaMin));
    EXPECT_EQ(r.rt_chorob.GetValue(), c.rtChorob);
    EXPECT_EQ(r.ppk0_er.GetValue(), c.ppk0Er);
    EXPECT_EQ(r.rt_zdrow_odl.GetValue(), c.zdrowOdl);
    EXPECT_EQ(r.from_date, c.from);
  }
  EXPECT_TRUE(answers.asked().empty());
}

// Every firm of a month-end looks the same month up: the row found serves the
// next lookup only while the main file is unchanged. A row saved through the
// program, a figure changed by another workstation, and a split between the
// ZUS and payout months right after a lookup of the payout month each give
// what the table holds then (the minimum wage 4 242,00 from January 2024,
// Dz.U. 2023 poz. 1893).
TEST_F(ParmsTest, ALookupAfterTheTableChangedTakesTheTableAsItIsThen) {
  StorePublicParms();
  const MonthIndex march = Index(2024, 3), february = Index(2024, 2);
  const auto placaMin = [&](const MonthIndex& zus, const MonthIndex& payout) {
    ParmsRec r;
    EXPECT_TRUE(ParmsHistory::Lookup(r, &zus, &payout));
    return r.placa_min;
  };
  EXPECT_EQ(placaMin(march, march), Amt("4242,00"));

  ParmsRec own = PublicParmsRec(kPublicParms[5]);
  own.placa_min = Amt("5000,00");
  ASSERT_TRUE(own.SaveForMonth(CMonth(2024, 3)));
  EXPECT_EQ(placaMin(march, march), Amt("5000,00"));

  {
    dao::CdbDBEngine engine;
    dao::CdbDatabase other = engine.OpenDatabase(GetMainDatabase()->GetName());
    dao::CdbRecordset rs =
        other.OpenRecordset("SELECT * FROM parms WHERE from_date = ?", dao::dbOpenDynaset, 0,
                            {DateKey(MakePackedDate(2024, 3, 1))});
    ASSERT_FALSE(rs.GetEOF());
    rs.Edit();
    const CAmount changed = Amt("5100,00");
    WriteFieldAmount(rs, "placa_min", &changed);
    rs.Update();
    rs.Close();
    other.Close();
  }
  EXPECT_EQ(placaMin(march, march), Amt("5100,00"));
  // Insurance of February from the row of January, taxes of March.
  EXPECT_EQ(placaMin(february, march), Amt("4242,00"));
  EXPECT_EQ(placaMin(march, march), Amt("5100,00"));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(ParmsTest, WithoutTheMonthsFiguresTheLookupRefusesAndNamesThem) {
  struct Case {
    const char* what;
    bool store;
    MonthIndex zus;
    MonthIndex payout;
    const char* message;
  } cases[] = {
      {"an empty history", false, Index(2024, 3), Index(2024, 4),
       "Brak parametrów kadrowo-płacowych (podatki i PPK) za miesiąc 04.2024.\n"
       "Brak parametrów kadrowo-płacowych (składki i prawo pracy) za miesiąc 03.2024."},
      {"both months before the first row", true, Index(2020, 12), Index(2020, 12),
       "Brak parametrów kadrowo-płacowych (podatki i PPK, składki i prawo pracy) za miesiąc 12.2020."},
      {"the ZUS month before the first row", true, Index(2020, 12), Index(2021, 1),
       "Brak parametrów kadrowo-płacowych (składki i prawo pracy) za miesiąc 12.2020."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.store) StorePublicParms();
    ParmsRec r;
    ScopedMsgBoxAnswers told;
    EXPECT_FALSE(ParmsHistory::Lookup(r, &c.zus, &c.payout));
    ASSERT_EQ(told.asked().size(), 1u);
    EXPECT_EQ(told.lastText(), c.message);
    std::vector<ParmsLack> lacks;
    EXPECT_EQ(ParmsHistory::Find(r, &c.zus, &c.payout, &lacks), 0);
    EXPECT_FALSE(lacks.empty());
  }
}

TEST_F(ParmsTest, ARowWithANeededFigureAtZeroIsRefusedWithTheFigureNamed) {
  ParmsRec r = PublicParmsRec(kPublicParms[5]);
  r.rt_zdrow = CRatio();
  r.kwota_wolna = CAmount();
  r.rt_zdrow_odl = CRatio();  // may be 0: not needed
  r.ppk0_ee = CRatio();       // likewise
  ASSERT_TRUE(r.SaveForMonth(CMonth(2024, 1)));
  const MonthIndex zus = Index(2024, 2);
  const MonthIndex payout = Index(2024, 3);
  ParmsRec looked;
  EXPECT_FALSE(ParmsHistory::Lookup(looked, &zus, &payout));
  EXPECT_EQ(answers.lastText(),
            "Brak parametrów kadrowo-płacowych (Miesięczna kwota wolna odliczana od zaliczki) za miesiąc "
            "03.2024.\n"
            "Brak parametrów kadrowo-płacowych (Stopa składki na ubezpieczenie zdrowotne) za miesiąc 02.2024.");
}

TEST(ParmsFieldList, EveryColumnOfTheTableIsListedOnceInItsGroup) {
  std::size_t tax = 0, insurance = 0;
  std::set<std::string> names;
  for (const ParmsFieldInfo& f : ParmsFields()) {
    EXPECT_TRUE(names.insert(f.column).second) << f.column;
    (f.group == ParmsGroup::kTax ? tax : insurance)++;
  }
  // 37 figures besides from_date: 15 of taxes and PPK, 22 of insurance.
  EXPECT_EQ(tax, 15u);
  EXPECT_EQ(insurance, 22u);
}

}  // namespace parms_test
