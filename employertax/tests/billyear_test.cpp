// A payer's contract bills of a year typed as the bill dialog's model takes
// them and stored by the contract store, then the declarations built from
// them: the person's PIT-11, the months' PIT-4 (which PIT-4R sums) and the
// PIT-8AR. Figures worked by hand, the articles of the PIT act named.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "employertax/pit11/pit11gather.h"
#include "employertax/pit4/pit4store.h"
#include "employertax/pit8ar/pit8arform.h"
#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/payref.h"
#include "payroll/tests/payrolltest.h"

namespace {

class BillYearTest : public PayrollDatabaseTest {
 protected:
  BillYearTest() { StorePublicParms(true); }

  // A person insured for pension and disability on his mandates, without
  // the voluntary sickness insurance, with the standard costs.
  std::int32_t AddPerson(const char* surname, PackedDate birth) {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = "Jan";
    r.kod_kraju = "PL";
    r.data_urodz = birth;
    r.male = 1;
    const std::int32_t id = AddEmployee(r);
    EeParmsRec p;
    p.Clear();
    p.SetFlag(eeflag::kUzChorob, false);
    EXPECT_TRUE(p.SaveForMonth(kFirm, id, CMonth(2024, 1)));
    birth_[id] = birth;
    return id;
  }

  struct Typed {
    PackedDate date;  // the bill's; the contract and its period from the 1st of its month
    const char* contract =
        nullptr;  // the contract's stated amount, typed before the bill (null: none)
    const char* bill = "0,00";
    bool billFirst = false;  // the bill's amount typed before the contract's
    bool specificWork = false;
  };

  // Types the bill into the dialog's model and saves it as the dialog's OK
  // does; the result of the save.
  ContractSaveResult Type(std::int32_t who, const Typed& t, PackedDate periodStart = 0) {
    BillPerson person;
    person.birthDate = birth_[who];
    person.male = true;
    FirmBillParameters source(kFirm, who);
    BillModel m(person, source);
    ContractRec r;
    r.doc_date = r.from_date =
        periodStart != 0 ? periodStart : MakePackedDate(PackedYear(t.date), PackedMonth(t.date), 1);
    r.thru_date = LastDayOfMonthIndex(MonthOfPacked(r.from_date));
    r.bill_date = t.date;
    r.number = static_cast<std::int16_t>(NextContractNumber(kFirm, r.DocMonth()));
    m.StartNew(r);
    if (t.specificWork) m.SetSpecificWork(true);
    if (t.billFirst) m.SetBillAmount(Amt(t.bill));
    if (t.contract != nullptr) m.SetDocAmount(Amt(t.contract));
    if (!t.billFirst) m.SetBillAmount(Amt(t.bill));
    ContractRec typed = m.Rec();
    ContractSaveRequest q;
    q.firmId = kFirm;
    q.employeeId = who;
    q.surname = "Nowak";
    q.firstName = "Jan";
    q.yearSumsDate = m.ParametersDate();
    q.yearSums = m.YearSums();
    return SaveContract(q, typed);
  }

  Pit11Computed Pit11(std::int32_t who, int year) {
    Pit11GatherInput in;
    in.firmId = kFirm;
    in.employeeId = who;
    in.from = MakePackedDate(year, 1, 1);
    in.to = MakePackedDate(year, 12, 31);
    in.edition = Pit11EditionForYear(year);
    in.birth = birth_[who];
    in.male = true;
    Pit11Computed c;
    EXPECT_TRUE(GatherPit11(in, c)) << answers.lastText();
    return c;
  }
  // The advances of the month's bills by the scale (PIT-4 position 50, which
  // PIT-4R takes month by month).
  CAmount Pit4Bills(int year, int month) {
    Pit4Computed c;
    EXPECT_TRUE(ComputePit4Figures(kFirm, year, month, false, c)) << answers.lastText();
    return c.p50;
  }
  // The flat-rate tax of residents' bills of the month (PIT-8AR).
  CAmount Pit8ar(int year, int month) {
    Pit8arData d;
    d.firmId = kFirm;
    d.year = year;
    d.variant = Pit8arRequiredVariant(year);
    EXPECT_TRUE(ComputeFromBills(d)) << answers.lastText();
    return d.At(d.SumRow(), month - 1);
  }

  std::map<std::int32_t, PackedDate> birth_;
};

// The flat rate by the contract's stated amount (art. 30 ust. 1 pkt 5a): in
// August 2024 an outsider's contract of 300,00 with a bill of 150,00, the
// bill's amount typed first, is taxed by the scale: 11,26 % = 16,89 of
// contributions, costs 20 % of 133,11 = 26,62, a base of 106 at 12 %: 12,72,
// advance 13 (art. 41 ust. 1); a contract of 200,00 with its bill of 200,00
// is flat, 24,00. PIT-4 of August has 13, PIT-8AR 24,00. A bill dated 1.03
// under a contract performed from 1.04 is refused and reaches neither March
// nor April.
TEST_F(BillYearTest, TheFlatRateTakesTheContractsAmountAndTheMonthsFollow) {
  const std::int32_t jan = AddPerson("Nowak", MakePackedDate(1980, 3, 1));
  ASSERT_EQ(Type(jan, {.date = MakePackedDate(2024, 8, 20),
                       .contract = "300,00",
                       .bill = "150,00",
                       .billFirst = true}),
            ContractSaveResult::kSaved);
  ASSERT_EQ(
      Type(jan, {.date = MakePackedDate(2024, 8, 21), .contract = "200,00", .bill = "200,00"}),
      ContractSaveResult::kSaved);
  EXPECT_EQ(Pit4Bills(2024, 8), Amt("13,00"));
  EXPECT_EQ(Pit8ar(2024, 8), Amt("24,00"));
  const Pit11Computed c = Pit11(jan, 2024);
  EXPECT_EQ(c.v[12], Amt("150,00"));  // the mandates' row: the scale's bill alone
  EXPECT_EQ(c.v[13], Amt("26,62"));
  EXPECT_EQ(c.v[14], Amt("13,00"));

  EXPECT_EQ(
      Type(jan, {.date = MakePackedDate(2024, 3, 1), .contract = "1000,00", .bill = "1000,00"},
           MakePackedDate(2024, 4, 1)),
      ContractSaveResult::kRefused);
  EXPECT_EQ(Pit4Bills(2024, 3), CAmount());
  EXPECT_EQ(Pit4Bills(2024, 4), CAmount());
}

// The youth relief (art. 21 ust. 1 pkt 148) on a 25-year-old's mandates of
// 2025: 85 000,00 in January is exempt; of 1 000,00 in February 528,00 is
// still exempt, the 472,00 above the 85 528 zł limit is taxed less its shares
// of the contributions (11,26 %: 112,60 x 472 / 1000 = 53,15) and the costs
// (20 % of 887,40 = 177,48; x 472 / 1000 = 83,77): 335 at 12 % = 40,20,
// advance 40. The PIT-11 reports the exempt 85 528,00 in part G with the
// exempt part of the contributions (9 571,00 + 59,45 = 9 630,45), and the
// taxed 472,00 in the mandates' row of the young with its costs, its
// contributions and the 40 withheld, which the taxpayer's PIT-37 credits. Her
// specific work of 1 000,00 (30.05.2025) is no part of the relief: costs 200,
// 800 at 12 % = 96 in the row of specific work and in May's PIT-4.
TEST_F(BillYearTest, AMandateCrossingTheYouthLimitIsSplitInPit11AndSpecificWorkIsTaxed) {
  const std::int32_t ola = AddPerson("Nowak", MakePackedDate(2000, 3, 10));
  ASSERT_EQ(
      Type(ola, {.date = MakePackedDate(2025, 1, 31), .contract = "85000,00", .bill = "85000,00"}),
      ContractSaveResult::kSaved);
  ASSERT_EQ(
      Type(ola, {.date = MakePackedDate(2025, 2, 28), .contract = "1000,00", .bill = "1000,00"}),
      ContractSaveResult::kSaved);
  ASSERT_EQ(Type(ola, {.date = MakePackedDate(2025, 5, 30),
                       .contract = "1000,00",
                       .bill = "1000,00",
                       .specificWork = true}),
            ContractSaveResult::kSaved);
  EXPECT_EQ(Pit4Bills(2025, 1), CAmount());
  EXPECT_EQ(Pit4Bills(2025, 2), Amt("40,00"));
  EXPECT_EQ(Pit4Bills(2025, 5), Amt("96,00"));
  const Pit11Computed c = Pit11(ola, 2025);
  const struct {
    int value;
    const char* amount;
  } expected[] = {
      {9, "1000,00"},
      {10, "200,00"},
      {11, "96,00"},  // specific work
      {15, "472,00"},
      {16, "83,77"},
      {17, "40,00"},  // mandates of the young, taxed
      {39, "53,15"},
      {40, "9630,45"},  // contributions: taxed, exempt
      {44, "85528,00"},
      {46, "85528,00"},  // part G: exempt, of mandates
      // Health: 9 % of 75 429,00 and of 887,40 (specific work bears none).
      {pit11v::kHealth29, "6868,48"},
  };
  Pit11Computed want;
  for (const auto& e : expected) want.v[static_cast<std::size_t>(e.value)] = Amt(e.amount);
  for (int i = 0; i < pit11v::kCount; ++i)
    EXPECT_EQ(c.v[static_cast<std::size_t>(i)], want.v[static_cast<std::size_t>(i)])
        << "value " << i;
}

// One reduction of the advance a month at the payer (art. 31b ust. 1, art. 41
// ust. 1 from 2023): an outsider with PIT-2 at 1/12 for his contracts, two
// bills of 5 000,00 in September 2024 (11,26 % = 563,00 of contributions,
// costs 887,40, a base of 3 550 at 12 % = 426,00): the first takes the 300,00
// (126), the second nothing (426); a bill of 1 000,00 in October has a month
// of its own: 1 000,00 - 112,60 = 887,40, costs 177,48, a base of 710 at 12 %
// = 85,20, all of it reduced, advance 0. PIT-4 of September has 552, the
// person's PIT-11 the advances 552 in the mandates' row.
TEST_F(BillYearTest, TwoBillsOfAMonthShareOneReductionThroughPit4AndPit11) {
  const std::int32_t jan = AddPerson("Nowak", MakePackedDate(1980, 3, 1));
  EeParmsRec p;
  p.Clear();
  p.SetFlag(eeflag::kUzChorob, false);
  p.b17_75 = 1;  // the statement "w umowach"
  ASSERT_TRUE(p.SaveForMonth(kFirm, jan, CMonth(2024, 1)));
  for (int day : {10, 20})
    ASSERT_EQ(
        Type(jan, {.date = MakePackedDate(2024, 9, day), .contract = "5000,00", .bill = "5000,00"}),
        ContractSaveResult::kSaved);
  ASSERT_EQ(
      Type(jan, {.date = MakePackedDate(2024, 10, 10), .contract = "1000,00", .bill = "1000,00"}),
      ContractSaveResult::kSaved);
  EXPECT_EQ(Pit4Bills(2024, 9), Amt("552,00"));
  EXPECT_EQ(Pit4Bills(2024, 10), CAmount());
  const Pit11Computed c = Pit11(jan, 2024);
  EXPECT_EQ(c.v[12], Amt("11000,00"));
  EXPECT_EQ(c.v[13], Amt("1952,28"));  // 887,40 + 887,40 + 177,48
  EXPECT_EQ(c.v[14], Amt("552,00"));
}

}  // namespace
