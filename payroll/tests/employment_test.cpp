// Employments: the loader's order and completeness, the two scans, the
// saving of a whole list with its annexes numbered, and the opening data.
#include "payroll/records/employment.h"

#include "payroll/records/openingdata.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace employment_test {

class EmploymentTest : public PayrollDatabaseTest {
 protected:
  std::int32_t ee = AddEmployee("Nowak", "Anna");
};

EmploymentRec Annex(PackedDate from) {
  EmploymentRec r = EmploymentFrom(from);
  r.annex = 1;
  return r;
}

TEST_F(EmploymentTest, TheContractComesBeforeItsAnnexOfTheSameDay) {
  const PackedDate day = MakePackedDate(2024, 3, 1);
  EmploymentRec annex = Annex(day);
  annex.wynagr = Amt("5000,00");
  EmploymentRec contract = EmploymentFrom(day);
  contract.wynagr = Amt("4500,00");
  contract.fraction = CFraction(1, 2);
  contract.stanowisko = "Księgowa";
  contract.date_signed = MakePackedDate(2024, 2, 20);
  contract.staz = 1;
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {contract, annex}));
  std::vector<EmploymentRec> list;
  ASSERT_TRUE(EmploymentRec::LoadAll(kFirm, ee, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].annex, 0);
  EXPECT_EQ(list[0].wynagr, Amt("4500,00"));
  EXPECT_TRUE(list[0].fraction.Equals(CFraction(1, 2)));
  EXPECT_EQ(list[0].stanowisko, "Księgowa");
  EXPECT_EQ(list[0].date_signed, MakePackedDate(2024, 2, 20));
  EXPECT_EQ(list[0].staz, 1);
  EXPECT_EQ(list[0].pay_code, "21");
  EXPECT_EQ(list[1].annex, 1);
  EXPECT_EQ(list[1].wynagr, Amt("5000,00"));
}

TEST_F(EmploymentTest, AnnexesAreNumberedAfterEachContract) {
  const std::vector<EmploymentRec> list = {
      EmploymentFrom(MakePackedDate(2020, 1, 1), MakePackedDate(2021, 12, 31)), Annex(MakePackedDate(2020, 6, 1)),
      Annex(MakePackedDate(2021, 1, 1)), EmploymentFrom(MakePackedDate(2022, 1, 1)), Annex(MakePackedDate(2023, 1, 1))};
  ASSERT_TRUE(SaveEmployments(kFirm, ee, list));
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT annex FROM employmt WHERE ee_id = ? ORDER BY from_date",
                                                dao::dbOpenSnapshot, 0, {dao::Variant(ee)});
  std::vector<int> annexes;
  for (; !rs.GetEOF(); rs.MoveNext()) annexes.push_back(LongFromVariant(rs.FieldValue("annex")));
  EXPECT_EQ(annexes, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(EmploymentTest, EveryRowIsLoadedAndARewriteKeepsThemAll) {
  std::vector<EmploymentRec> many;
  for (int i = 0; i < 130; ++i) many.push_back(Annex(MakePackedDate(2000 + i / 12, i % 12 + 1, 1)));
  many[0].annex = 0;
  ASSERT_TRUE(SaveEmployments(kFirm, ee, many));
  const std::int32_t other = AddEmployee("Zając", "Jan");
  ASSERT_TRUE(SaveEmployments(kFirm, other, {EmploymentFrom(MakePackedDate(2024, 1, 1))}));
  std::vector<EmploymentRec> list;
  ASSERT_TRUE(EmploymentRec::LoadAll(kFirm, ee, list));
  ASSERT_EQ(list.size(), 130u);
  list[129].wynagr = Amt("7000,00");
  ASSERT_TRUE(SaveEmployments(kFirm, ee, list));
  ASSERT_TRUE(EmploymentRec::LoadAt(kFirm, ee, list));
  ASSERT_EQ(list.size(), 130u);
  EXPECT_EQ(list[129].wynagr, Amt("7000,00"));
  EXPECT_EQ(Count("employmt", other), 1);
}

TEST_F(EmploymentTest, AFailingSaveLeavesTheStoredRows) {
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {EmploymentFrom(MakePackedDate(2024, 1, 1))}));
  // Two contracts of one day break the table's key.
  const PackedDate day = MakePackedDate(2024, 5, 1);
  EXPECT_FALSE(SaveEmployments(kFirm, ee, {EmploymentFrom(day), EmploymentFrom(day)}));
  ASSERT_EQ(answers.asked().size(), 1u);
  std::vector<EmploymentRec> list;
  ASSERT_TRUE(EmploymentRec::LoadAll(kFirm, ee, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].from_date, MakePackedDate(2024, 1, 1));
}

TEST(EmploymentScans, OverlapOfAPeriod) {
  const PackedDate jan1 = MakePackedDate(2024, 1, 1), jan31 = MakePackedDate(2024, 1, 31);
  struct Case {
    const char* what;
    std::vector<EmploymentRec> list;
    bool overlaps;
  } cases[] = {
      {"from February", {EmploymentFrom(MakePackedDate(2024, 2, 1))}, false},
      {"ended in December",
       {EmploymentFrom(MakePackedDate(2023, 6, 1), MakePackedDate(2023, 12, 31))},
       false},
      {"indefinite from 2020", {EmploymentFrom(MakePackedDate(2020, 1, 1))}, true},
      {"an annex alone", {Annex(MakePackedDate(2024, 1, 10))}, false},
      {"from the 31st", {EmploymentFrom(jan31)}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(EmploymentsOverlapPeriod(c.list, &jan1, &jan31), c.overlaps) << c.what;
  const std::vector<EmploymentRec> any = {EmploymentFrom(MakePackedDate(2020, 1, 1))};
  EXPECT_FALSE(EmploymentsOverlapPeriod(any, &jan31, &jan1));
}

TEST(EmploymentScans, CoverOfAMonth) {
  const CMonth march(2024, 3);
  struct Case {
    const char* what;
    std::vector<EmploymentRec> list;
    bool covers;
  } cases[] = {
      {"ends on the 1st", {EmploymentFrom(MakePackedDate(2023, 1, 1), MakePackedDate(2024, 3, 1))}, true},
      {"starts on the 31st", {EmploymentFrom(MakePackedDate(2024, 3, 31))}, true},
      {"starts in April", {EmploymentFrom(MakePackedDate(2024, 4, 1))}, false},
      {"between two",
       {EmploymentFrom(MakePackedDate(2023, 1, 1), MakePackedDate(2024, 2, 29)), EmploymentFrom(MakePackedDate(2024, 4, 1))},
       false},
      {"only an annex", {Annex(MakePackedDate(2024, 3, 1))}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EmploymentsCoverMonth(c.list, march), c.covers) << c.what;
}

TEST_F(EmploymentTest, OpeningDataRoundTrip) {
  OpeningDataMonths none;
  EXPECT_EQ(OpeningDataMonths::Load(kFirm, ee, none), 0);
  OpeningDataMonths d;
  d.year = 2024;
  d.month = 3;
  d.months[0] = {20, 21, Amt("4000,00"), CRatio(1371), Amt("548,40")};
  d.months[11] = {0, 22, Amt("3500,00"), CRatio(1371), Amt("479,85")};
  ASSERT_TRUE(d.Save(kFirm, ee));
  d.months[0].jobDays = 19;
  ASSERT_TRUE(d.Save(kFirm, ee));  // the row is replaced, not added
  EXPECT_EQ(Count("ee_ini", ee), 1);
  OpeningDataMonths back;
  ASSERT_EQ(OpeningDataMonths::Load(kFirm, ee, back), 1);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 3);
  EXPECT_EQ(back.months[0].jobDays, 19);
  EXPECT_EQ(back.months[0].reqDays, 21);
  EXPECT_EQ(back.months[0].rate.GetValue(), 1371);
  EXPECT_EQ(back.months[0].contributions, Amt("548,40"));
  EXPECT_EQ(back.months[11].salary, Amt("3500,00"));
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT zero_mth FROM ee_ini WHERE ee_id = ?", dao::dbOpenSnapshot,
                                                0, {dao::Variant(ee)});
  EXPECT_EQ(LongFromVariant(rs.FieldValue("zero_mth")), 2024 * 12 + 2);
}

}  // namespace employment_test
