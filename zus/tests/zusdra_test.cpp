#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/callbacks.h"
#include "documents/install/documentsinstall.h"
#include "ledger/stock/stocktake.h"
#include "ownertax/taxhub.h"
#include "payroll/lists/entryedit.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/lists/storedrows.h"
#include "payroll/print/payrollprint.h"
#include "payroll/print/rmuayearly.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"
#include "payroll/tests/printedfile.h"
#include "zus/dra/zusdra.h"
#include "zus/health/averagewage.h"
#include "zus/health/zdrowpit.h"
#include "zus/health/zdrowppe.h"
#include "zus/kedu/keduxml.h"
#include "zus/tests/dratest.h"

namespace {

class ZusDraComputeTest : public ZusDraTest {
 public:
  // A shop on general rules held whole from January 2024 to December of
  // toYear: 8 000,00 of income each month of 2024.
  void Shop(int toYear) {
    const std::int32_t shop = ownertaxdata::MakeSource("Sklep", true, false, 2024, std::vector<std::int64_t>(12, 10000),
                                                       std::vector<std::int64_t>(12, 2000));
    ownertaxdata::SetShares(owner, {ownertaxdata::Share(false, shop, 2024, 1, toYear, 12)});
  }

  // The employee's whole-time employment from January 2026 on the pay.
  void Hire2026(std::int32_t id, const char* pay) {
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2026, 1, 1);
    e.fraction = CFraction(1, 1);
    e.wynagr = Amt(pay);
    ASSERT_TRUE(SaveEmployments(firm, id, {e}));
  }
  // May 2026 as the payroll counts its months.
  static constexpr int kMay2026 = 2026 * 12 + 4;
  // The payroll list of May 2026, paid on the 29th, with the benefits.
  void MayListWithBenefits() {
    PayrollListSetup setup;
    setup.firmId = firm;
    setup.months = {kMay2026, kMay2026, kMay2026 + 1, MakePackedDate(2026, 5, 29)};
    setup.benefits = true;
    ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
  }
  // The employee's whole-time employment from January 2026 to a day.
  void Hire2026Until(std::int32_t id, const char* pay, PackedDate thru) {
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2026, 1, 1);
    e.thru_date = thru;
    e.indef = false;
    e.fraction = CFraction(1, 1);
    e.wynagr = Amt(pay);
    ASSERT_TRUE(SaveEmployments(firm, id, {e}));
  }
  // The list of a month of 2026 paid on its last day, made by its command,
  // by a payer who pays the benefits or not.
  void List2026Paying(int month, bool benefits) {
    const int list = 2026 * 12 + month - 1;
    PayrollListSetup setup;
    setup.firmId = firm;
    setup.months = {list, list, list + 1, LastDayOfMonthIndex(list)};
    setup.benefits = benefits;
    ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
  }
  // A break as the RSA and the RMUA state it: "surname code from-to days
  // amount".
  static std::string BreakLine(const std::string& surname, const std::string& code, PackedDate from, PackedDate to,
                               const std::string& days, const CAmount& amount) {
    return surname + " " + code + " " + FormatPackedDate(from, true) + "-" + FormatPackedDate(to, true) + " " + days +
           " " + amount.FormatEx(false, 2, true, false, false);
  }
  // The person's record of title 12 40: "base pension disability" (the
  // budget's contributions), empty without one.
  static std::string MaternityTitleOf(const ZusDra& dra, const std::string& surname) {
    for (const auto& r : dra.insured)
      if (r->surname == surname && r->titleCode == "124000")
        return r->pensionBase.FormatEx(false, 2, true, false, false) + " " +
               r->pensionBudget.FormatEx(false, 2, true, false, false) + " " +
               r->disabilityBudget.FormatEx(false, 2, true, false, false);
    return {};
  }
  // The month's RSA records.
  static std::vector<std::string> Breaks(const ZusDra& dra) {
    std::vector<std::string> out;
    for (const auto& b : dra.breaks)
      out.push_back(BreakLine(b->person->surname, b->code, b->from, b->to, b->days, b->amount));
    return out;
  }
  // The person's RSA records of the month, and the breaks his RMUA of the
  // list month states.
  static std::vector<std::string> BreaksOf(const ZusDra& dra, const std::string& surname) {
    std::vector<std::string> out;
    for (const std::string& b : Breaks(dra))
      if (b.rfind(surname + " ", 0) == 0) out.push_back(b);
    return out;
  }
  std::vector<std::string> RmuaBreaksOf(std::int32_t id, const std::string& surname, int listMonth) {
    std::vector<StatedBreak> stated;
    EXPECT_TRUE(ReadRmuaBreaks(firm, id, listMonth, stated));
    std::vector<std::string> out;
    for (const StatedBreak& b : stated) out.push_back(BreakLine(surname, b.code, b.from, b.to, b.days, b.amount));
    return out;
  }
  // A bill of the day for its month as the contract dialog starts and
  // saves it: the title of the person's parameters, his employments.
  void EnteredBill(std::int32_t id, PackedDate day, const char* amount) {
    EeParmsRec ep;
    ep.Clear();
    ASSERT_GE(ep.LoadAt(firm, id, CMonth(PackedYear(day), PackedMonth(day))), 0);
    BillPerson person;
    ASSERT_TRUE(EmploymentRec::LoadAll(firm, id, person.employments));
    ContractRec r;
    r.doc_date = r.from_date = MakePackedDate(PackedYear(day), PackedMonth(day), 1);
    r.thru_date = r.bill_date = day;
    r.number = static_cast<std::int16_t>(++billNumber_);
    r.tytul_ub = ep.tytul_ub;
    EXPECT_FALSE(EnterBill(firm, id, person, r, amount).empty()) << answers.lastText();
  }
  void December2026Bill(std::int32_t id, const char* amount) {
    EnteredBill(id, MakePackedDate(2026, 12, 15), amount);
  }
  // The amount the first row of a query gives.
  CAmount AmountOf(const std::string& sql) {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    return rs.GetEOF() ? CAmount::Null() : AmountFromVariant(rs.FieldValue(0));
  }
  // The list of a month of 2026 paid on its last day, made (or made again)
  // by its command (its stored rows kept in keep when given).
  void List2026(int month, bool again = false, StoredListRows* keep = nullptr) {
    const int list = 2026 * 12 + month - 1;
    const PackedDate payout = LastDayOfMonthIndex(list);
    PayRefTable refs(firm);
    PriorListSums sums(firm, list);
    ASSERT_TRUE(sums.Build(refs, payout, list));
    PayrollListSetup setup;
    setup.firmId = firm;
    setup.months = {list, list, list + 1, payout};
    setup.prior = &sums;
    setup.keep = keep;
    ASSERT_EQ(again ? RecalculatePayrollList(setup, nullptr) : CreatePayrollList(setup, nullptr),
              PayrollListResult::kDone)
        << answers.lastText();
  }
  void December2026List(StoredListRows* keep = nullptr) { List2026(12, false, keep); }

 private:
  int billNumber_ = 0;
};

// What a case expects of the settlement, amounts as the user reads them.
struct Expect {
  std::vector<std::string> titles;  // of insured, in order
  int healthOnly;
  int breaks;
  const char* pensionBase;  // of the first insured record
  const char* pension;      // its pension contribution, whichever party
  const char* health;       // healthTotal
  const char* fp;
  bool selfOnly;
  bool holiday;
};

CAmount PensionOf(const ZusInsuredRec& r) { return r.pensionInsured + r.pensionPayer + r.pensionBudget; }

TEST_F(ZusDraComputeTest, OwnerMonthsFollowTheirBasesPeriodsAndHolidays) {
  struct Case {
    const char* name;
    int year, month;
    std::function<void(ZusDraComputeTest&)> arrange;
    Expect expect;
  };
  const std::vector<Case> cases = {
      {"whole month",
       2021,
       6,
       [](ZusDraComputeTest&) {},
       {{"051000"}, 0, 0, "3155,40", "615,93", "381,81", "77,31", true, false}},
      // The Labour Fund on the month's own base, the test on the whole
      // month's: 2,45 % of 2 103,60 and of 2 137,53.
      {"start on the 11th of June",
       2021,
       6,
       [](ZusDraComputeTest& t) { t.OwnerInsurance(MakePackedDate(2021, 6, 11), false); },
       {{"051000"}, 0, 0, "2103,60", "410,62", "381,81", "51,54", true, false}},
      {"free period 1-10 July",
       2021,
       7,
       [](ZusDraComputeTest& t) {
         EXPECT_TRUE(SaveZusFreePeriods(t.owner, 0, {{MakePackedDate(2021, 7, 1), MakePackedDate(2021, 7, 10), "151", ""}}));
       },
       {{"051000"}, 0, 1, "2137,53", "417,25", "381,81", "52,37", true, false}},
      {"24th preferential month",
       2021,
       6,
       [](ZusDraComputeTest& t) { t.OwnerInsurance(MakePackedDate(2019, 7, 1), true); },
       {{"051000"}, 0, 0, "840,00", "163,97", "381,81", "", true, false}},
      {"25th month",
       2021,
       7,
       [](ZusDraComputeTest& t) { t.OwnerInsurance(MakePackedDate(2019, 7, 1), true); },
       {{"051000"}, 0, 0, "3155,40", "615,93", "381,81", "77,31", true, false}},
      {"left out",
       2021,
       6,
       [](ZusDraComputeTest& t) {
         PuRec pu;
         pu.sw = PuRec::kLeftOut;
         EXPECT_TRUE(pu.Save(t.owner, 0, CMonth(2021, 1)));
       },
       {{}, 0, 0, nullptr, nullptr, "", "", false, false}},
      // Rows another program may have written: an unknown mode counts as
      // the general bases, a holiday month outside 1-12 as no holiday.
      {"mode 7",
       2021,
       6,
       [](ZusDraComputeTest& t) {
         t.MainSql("INSERT INTO pu (parent_id, from_date, sw, krotnosc) VALUES (" + std::to_string(t.owner) +
               ", '2021-01-01', 7, 1)");
       },
       {{"051000"}, 0, 0, "3155,40", "615,93", "381,81", "77,31", true, false}},
      {"holiday month 13",
       2024,
       6,
       [](ZusDraComputeTest& t) {
         t.MainSql("INSERT INTO holidays (wsl_id, yr, mth, code) VALUES (" + std::to_string(t.owner) +
               ", 2024, 13, '0514')");
       },
       {{"051000"}, 0, 0, "4694,40", "916,35", "", "115,01", true, false}},
      {"holiday 0514 with a free period",
       2024,
       5,
       [](ZusDraComputeTest& t) {
         EXPECT_TRUE(SaveHolidayRow(t.owner, 2024, {5, "0514", false}));
         EXPECT_TRUE(SaveZusFreePeriods(t.owner, 0, {{MakePackedDate(2024, 5, 1), MakePackedDate(2024, 5, 10), "151", ""}}));
         t.HealthRow("zdr_pit", {{"yr", 2024}, {"linear", 0}, {"active5", 1}},
                     {{"net5", Zloty(3000)}, {"basis5", Zloty(3490, 50)}, {"contrib5", Zloty(314, 15)}});
       },
       // Pass 0 carries the health contribution, pass 1 the budget's on the
       // undivided minimum base; the period makes a line in both passes.
       {{"051000", "051400"}, 0, 2, "0,00", "0,00", "314,15", "", false, true}},
      {"April underpayment of the lump sum",
       2024,
       4,
       [](ZusDraComputeTest& t) {
         t.HealthRow("zdr_ppe", {{"yr", 2023}, {"prev", 0}, {"active3", 1}, {"active4", 1}, {"sw2022", 0}},
                     {{"income4", Zloty(70000)}, {"basis4", Zloty(7767, 85)}, {"contrib4", Zloty(699, 11)}, {"a_net", Zloty(95000)},
                      {"a_basis", Zloty(93214, 20)}, {"a_contrib", Zloty(8389, 28)}, {"due", Zloty(8000)}});
         t.HealthRow("zdr_ppe", {{"yr", 2024}, {"prev", 1}, {"active4", 1}},
                     {{"income0", Zloty(95000)}, {"basis0", Zloty(7767, 85)}, {"contrib0", Zloty(699, 11)}});
       },
       {{"051000"}, 0, 0, "4694,40", "916,35", "1088,39", "115,01", true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own owner state: settings, periods and holidays cleared.
    OwnerInsurance(MakePackedDate(2015, 3, 1), false);
    Run("DELETE FROM pu");
    Run("DELETE FROM obs");
    Run("DELETE FROM holidays");
    OwnerSql("DELETE FROM zdr_pit");
    OwnerSql("DELETE FROM zdr_ppe");
    c.arrange(*this);
    ZusDra dra(ZusDra::ForOwner{}, owner, c.year, c.month);
    ASSERT_TRUE(dra.Compute()) << answers.lastText();
    std::vector<std::string> titles;
    for (const auto& r : dra.insured) titles.push_back(r->titleCode);
    EXPECT_EQ(titles, c.expect.titles);
    EXPECT_EQ(static_cast<int>(dra.healthOnly.size()), c.expect.healthOnly);
    EXPECT_EQ(static_cast<int>(dra.breaks.size()), c.expect.breaks);
    if (c.expect.pensionBase) {
      EXPECT_EQ(dra.insured.front()->pensionBase, Amt(c.expect.pensionBase));
      EXPECT_EQ(PensionOf(*dra.insured.front()), Amt(c.expect.pension));
    }
    EXPECT_EQ(dra.healthTotal, c.expect.health[0] ? Amt(c.expect.health) : CAmount());
    EXPECT_EQ(dra.fpTotal, c.expect.fp[0] ? Amt(c.expect.fp) : CAmount());
    EXPECT_EQ(dra.selfOnly, c.expect.selfOnly);
    EXPECT_EQ(dra.hasHoliday, c.expect.holiday);
  }
}

TEST_F(ZusDraComputeTest, HolidayPassPaysFromTheBudgetOnTheMinimumBase) {
  EXPECT_TRUE(SaveHolidayRow(owner, 2024, {5, "0514", false}));
  ZusDra dra(ZusDra::ForOwner{}, owner, 2024, 5);
  ASSERT_TRUE(dra.Compute());
  ASSERT_EQ(dra.insured.size(), 2u);
  const ZusInsuredRec& budget = *dra.insured[1];
  EXPECT_EQ(budget.titleCode, "051400");
  EXPECT_EQ(budget.pensionBase, Amt("4694,40"));
  EXPECT_EQ(budget.pensionBudget, Amt("916,35"));
  EXPECT_EQ(budget.disabilityBudget, Amt("375,55"));
  EXPECT_EQ(budget.sicknessBudget, Amt("115,01"));
  EXPECT_EQ(budget.accidentBudget, Amt("78,40"));
  EXPECT_EQ(budget.pensionInsured, CAmount());
  EXPECT_EQ(dra.socialDue, CAmount());
  EXPECT_EQ(dra.pensionTotal, Amt("916,35"));
}

// The Labour Fund of an owner (art. 104 ust. 1 pkt 2 of the employment
// promotion act): due only from one compulsorily insured for pension and
// disability in the month, 2,45 % of the month's own base, when the base of a
// whole month is not below the minimum wage.
TEST_F(ZusDraComputeTest, TheLabourFundIsOnTheMonthsOwnBaseAndOnlyWithPensionInsurance) {
  Store2025And2026Parms();
  struct Case {
    const char* name;
    int year, month;
    PackedDate start;
    bool socialInsurance;
    const char* pension;  // the owner's record's pension contribution
    const char* fp;
  } cases[] = {
      // 17 days of 31 of 4 694,40: 2 574,35 (4 694,40 not below 4 242,00);
      // pension 19,52 % 502,51, FP 2,45 % 63,07.
      {"insured from 15 March 2024", 2024, 3, MakePackedDate(2024, 3, 15), true, "502,51", "63,07"},
      // The whole month of 2026: 5 652,00, pension 1 103,27, FP 138,47.
      {"March 2026 whole", 2026, 3, MakePackedDate(2015, 3, 1), true, "1103,27", "138,47"},
      // "Ulga na start" (Prawo przedsiębiorców art. 18 ust. 1): no social
      // insurance, so neither social contributions nor FP; health alone.
      {"ulga na start", 2026, 3, MakePackedDate(2015, 3, 1), false, "0,00", ""},
      // Insured only from a later day: no insurance in the month, no FP.
      {"insured from 1 January 2027", 2026, 3, MakePackedDate(2027, 1, 1), true, "0,00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerInsurance(c.start, false);
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    for (std::uint16_t flag :
         {ownerflag::kPension, ownerflag::kDisability, ownerflag::kSickness, ownerflag::kAccident})
      o.SetFlags(flag, c.socialInsurance);
    ASSERT_TRUE(o.Save());
    OwnerSql("DELETE FROM zdr_pit");
    // 9 % of the minimum health base of 2026, 4 806,00: 432,54.
    HealthRow("zdr_pit", {{"yr", 2026}, {"linear", 0}, {"active3", 1}},
              {{"net3", Zloty(3000)}, {"basis3", Zloty(4806)}, {"contrib3", Zloty(432, 54)}});
    ZusDra dra(ZusDra::ForOwner{}, owner, c.year, c.month);
    ASSERT_TRUE(dra.Compute()) << answers.lastText();
    ASSERT_EQ(dra.insured.size(), 1u);
    EXPECT_EQ(PensionOf(*dra.insured.front()), Amt(c.pension));
    EXPECT_EQ(dra.fpTotal, c.fp[0] ? Amt(c.fp) : CAmount());
    EXPECT_EQ(dra.healthTotal, c.year == 2026 ? Amt("432,54") : CAmount());
  }
}

// No typed base of an owner below 30 % of the month's minimum wage (social
// insurance system act, art. 18c with art. 18a): 1 441,80 in 2026 (of
// 4 806,00). A "Mały ZUS Plus" base of 1 000,00 stops the settlement, naming
// the floor; one of 1 441,80 gives pension 19,52 % 281,44 and no FP (below the
// minimum wage).
TEST_F(ZusDraComputeTest, ATypedBaseBelowTheMonthsFloorIsRefused) {
  Store2025And2026Parms();
  struct Case {
    const char* pension;
    const char* sickness;
    const char* told;  // nullptr: settled
  } cases[] = {
      {"1000,00", "1441,80",
       "Maria Zielińska: Podstawa wymiaru składek na ubezpieczenia emerytalne i rentowe "
       "(1\u00a0000,00 zł) nie może być "
       "niższa niż 1\u00a0441,80 zł: 30% minimalnego wynagrodzenia (4\u00a0806,00 zł) w miesiącu "
       "03.2026."},
      {"1441,80", "1441,79",
       "Maria Zielińska: Podstawa wymiaru składek na ubezpieczenia chorobowe i wypadkowe "
       "(1\u00a0441,79 zł) nie może być "
       "niższa niż 1\u00a0441,80 zł: 30% minimalnego wynagrodzenia (4\u00a0806,00 zł) w miesiącu "
       "03.2026."},
      {"1441,80", "1441,80", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pension);
    PuRec pu;
    pu.sw = PuRec::kBasesGiven;
    pu.emeryt = Amt(c.pension);
    pu.chorob = Amt(c.sickness);
    ASSERT_TRUE(pu.Save(owner, 0, CMonth(2026, 1)));
    ZusDra dra(ZusDra::ForOwner{}, owner, 2026, 3);
    const std::size_t before = answers.asked().size();
    const bool computed = dra.Compute();
    if (c.told) {
      EXPECT_FALSE(computed);
      ASSERT_EQ(answers.asked().size(), before + 1);
      EXPECT_EQ(answers.lastText(), c.told);
      continue;
    }
    ASSERT_TRUE(computed) << answers.lastText();
    EXPECT_EQ(answers.asked().size(), before);
    ASSERT_EQ(dra.insured.size(), 1u);
    EXPECT_EQ(dra.insured.front()->pensionBase, Amt("1441,80"));
    EXPECT_EQ(PensionOf(*dra.insured.front()), Amt("281,44"));
    EXPECT_EQ(dra.fpTotal, CAmount());
  }
}

TEST_F(ZusDraComputeTest, CooperatingPersonsHealthBaseIsTheAveragePayThenThreeQuarters) {
  ResetAverageWageTable();
  Cooperating("Zieliński", "Adam", "77010112345");
  struct Case {
    int month;
    const char* base;
    const char* health;
  } cases[] = {{6, "6221,04", "559,89"}, {7, "4665,78", "419,92"}};
  for (const Case& c : cases) {
    ZusDra dra(ZusDra::ForOwner{}, owner, 2022, c.month);
    ASSERT_TRUE(dra.Compute()) << answers.lastText();
    EXPECT_FALSE(dra.selfOnly);
    const ZusInsuredRec* person = nullptr;
    for (const auto& r : dra.insured)
      if (r->kind == ZusInsuredRec::kCooperating) person = r.get();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->healthBase, Amt(c.base)) << c.month;
    EXPECT_EQ(person->health, Amt(c.health)) << c.month;
    EXPECT_EQ(person->pensionPayer, Amt("693,58")) << c.month;  // 3553,20 at 19,52 %
    EXPECT_EQ(person->pensionInsured, CAmount());
    EXPECT_EQ(dra.insuredPersons, 2);
  }
}

// A cooperating person's months by the law, the owner left out of the
// settlement so that the month is hers alone. Social insurance system act:
// her least base is 60 % of the forecast average wage (art. 18 ust. 8:
// 4 694,40 of 7 824 in 2024, 5 652,00 of 9 420 in 2026), never the
// starters' 30 % (art. 18a ust. 1 is for the person running the business),
// reduced by the days of a month her insurance starts or her cooperation
// ends in (art. 18 ust. 10: 5 652,00 × 17/31 = 3 099,48 from the 15th of
// March, × 15/31 = 2 734,84 to the 15th), with nothing for a month before it
// starts (art. 13 pkt 4) or after it ends. Rates 19,52 / 8 / 2,45 / 1,67 %,
// the Labour Fund 2,45 % where the whole month's base reaches the minimum
// wage. Her health contribution is whole in a part month: 9 % of 75 % of
// the fourth quarter's average wage (7 767,85 → 5 825,89 and 524,33 in
// 2024; 9 228,64 → 6 921,48 and 622,93 in 2026).
TEST_F(ZusDraComputeTest, ACooperatingPersonsMonthsFollowHerLeastBaseAndHerInsurancePeriod) {
  Store2025And2026Parms();
  PuRec leftOut;
  leftOut.sw = PuRec::kLeftOut;
  ASSERT_TRUE(leftOut.Save(owner, 0, CMonth(2015, 1)));
  const std::string nbsp = "\u00a0";
  const std::string refused =
      "Anna Nowak: Podstawa wymiaru składek na ubezpieczenia emerytalne i rentowe (3" + nbsp +
      "000,00 zł) nie może być niższa niż 5" + nbsp +
      "652,00 zł: 60% prognozowanego przeciętnego wynagrodzenia na rok 2026 (9" + nbsp +
      "420,00 zł, obwieszczenie ministra właściwego do spraw zabezpieczenia społecznego; art. 18 ust. 8 "
      "ustawy o systemie ubezpieczeń społecznych).";
  const std::string preference =
      "Anna Nowak ma zaznaczone preferencyjne składki dla rozpoczynających działalność, które przysługują "
      "tylko prowadzącemu działalność (art. 18a ust. 1 ustawy o systemie ubezpieczeń społecznych), nie "
      "osobie współpracującej. Jej składki liczy się od zwykłej najniższej podstawy.";
  struct Case {
    const char* what;
    int year, month;
    PackedDate start, end;
    bool pref;
    const char* typed;  // the pension and sickness bases typed for her; null: the general ones
    // Expected: null base for no record of her at all.
    const char* base;
    const char* pension;
    const char* disability;
    const char* sickness;
    const char* accident;
    const char* healthBase;
    const char* health;
    const char* fp;
    int insured;
    const std::string* told;  // the one message, null for none
  } cases[] = {
      {"a whole month", 2024, 8, D(2019, 1, 1), 0, false, nullptr, "4694,40", "916,35", "375,55", "115,01",
       "78,40", "5825,89", "524,33", "115,01", 1, nullptr},
      {"the starters' box ticked", 2024, 8, D(2024, 3, 1), 0, true, nullptr, "4694,40", "916,35", "375,55",
       "115,01", "78,40", "5825,89", "524,33", "115,01", 1, &preference},
      {"a start on the 15th", 2026, 3, D(2026, 3, 15), 0, false, nullptr, "3099,48", "605,02", "247,96", "75,94",
       "51,76", "6921,48", "622,93", "75,94", 1, nullptr},
      {"a start after the month", 2026, 3, D(2027, 1, 1), 0, false, nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, "0,00", 0, nullptr},
      {"an end on the 15th", 2026, 3, D(2019, 1, 1), D(2026, 3, 15), false, nullptr, "2734,84", "533,84",
       "218,79", "67,00", "45,67", "6921,48", "622,93", "67,00", 1, nullptr},
      {"the month after the end", 2026, 4, D(2019, 1, 1), D(2026, 3, 15), false, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr, nullptr, "0,00", 0, nullptr},
      {"3 000 typed", 2026, 3, D(2019, 1, 1), 0, false, "3000,00", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, 0, &refused},
      {"6 000 typed", 2026, 3, D(2019, 1, 1), 0, false, "6000,00", "6000,00", "1171,20", "480,00", "147,00",
       "100,20", "6921,48", "622,93", "147,00", 1, nullptr},
  };
  std::int32_t previous = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (previous) {
      ASSERT_TRUE(DeleteAsoRec(owner, previous));
    }
    AsoRec a = NewAsoRec();
    a.nazwisko = "Nowak";
    a.imie1 = "Anna";
    a.pesel = "80010112340";
    a.tytulUb = "051200";
    a.dataSpol = c.start;
    a.dataKonc = c.end;
    a.pref = c.pref;
    ASSERT_TRUE(SaveAsoRec(owner, a));
    previous = a.id;
    if (c.typed) {
      PuRec typed;
      typed.sw = PuRec::kBasesGiven;
      typed.emeryt = typed.chorob = Amt(c.typed);
      ASSERT_TRUE(typed.Save(owner, a.id, CMonth(2019, 1)));
    }
    const std::size_t before = answers.asked().size();
    ZusDra dra(ZusDra::ForOwner{}, owner, c.year, c.month);
    const bool computed = dra.Compute();
    ASSERT_EQ(answers.asked().size(), before + (c.told ? 1 : 0)) << answers.lastText();
    if (c.told) {
      EXPECT_EQ(answers.lastText(), *c.told);
    }
    if (!c.fp) {
      EXPECT_FALSE(computed);
      continue;
    }
    ASSERT_TRUE(computed) << answers.lastText();
    EXPECT_EQ(dra.insuredPersons, c.insured);
    EXPECT_EQ(dra.fpTotal, Amt(c.fp));
    if (!c.base) {
      EXPECT_TRUE(dra.insured.empty());
      EXPECT_TRUE(dra.healthOnly.empty());
      EXPECT_EQ(dra.healthTotal, CAmount());
      EXPECT_EQ(dra.socialDue, CAmount());
      continue;
    }
    ASSERT_EQ(dra.insured.size(), 1u);
    const ZusInsuredRec& r = *dra.insured.front();
    EXPECT_EQ(r.kind, ZusInsuredRec::kCooperating);
    EXPECT_EQ(r.pensionBase, Amt(c.base));
    EXPECT_EQ(r.sicknessBase, Amt(c.base));
    EXPECT_EQ(r.pensionPayer, Amt(c.pension));
    EXPECT_EQ(r.disabilityPayer, Amt(c.disability));
    EXPECT_EQ(r.sicknessInsured, Amt(c.sickness));
    EXPECT_EQ(r.accidentPayer, Amt(c.accident));
    EXPECT_EQ(r.healthBase, Amt(c.healthBase));
    EXPECT_EQ(r.health, Amt(c.health));
    EXPECT_EQ(dra.healthTotal, Amt(c.health));
    if (c.pref) {
      // Told once: the month settled again says nothing.
      ZusDra again(ZusDra::ForOwner{}, owner, c.year, c.month);
      ASSERT_TRUE(again.Compute());
      EXPECT_EQ(answers.asked().size(), before + 1);
      ASSERT_EQ(again.insured.size(), 1u);
      EXPECT_EQ(again.insured.front()->pensionBase, Amt(c.base));
    }
  }
}

TEST_F(ZusDraComputeTest, FirmMonthGathersListsBillsAndLeave) {
  const std::int32_t nowak = Employee("Nowak", "Anna", "80010112345");
  const std::int32_t lis = Employee("Lis", "Jan", "", "011000", "526-025-02-74");
  const std::int32_t bill = Employee("Adamska", "Ewa", "90020212345", "041100");
  PayrollRow(2021, 6, nowak, "80010112345", "Nowak", "Anna", "5000,00");
  PayrollRow(2021, 6, nowak, "80010112345", "Nowak", "Anna", "1000,00", "041100", true);
  PayrollRow(2021, 6, lis, "", "Lis", "Jan", "3000,00");
  // An additional row without contributions adds to the totals only.
  PayrollRow(2021, 6, lis, "", "Lis", "Jan", nullptr, "011000", true);
  Leave(nowak, MakePackedDate(2021, 6, 21), MakePackedDate(2021, 7, 21), "331", "3100,00", "A");
  Leave(nowak, MakePackedDate(2021, 6, 1), MakePackedDate(2021, 6, 3), "221", "100,00");
  Bill(bill, MakePackedDate(2021, 6, 30), "1000,00", false);
  Bill(bill, MakePackedDate(2021, 7, 1), "700,00", false);

  ZusDra dra(ZusDra::ForFirm{}, firm, 2021, 6);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  std::vector<std::string> got;
  for (const auto& r : dra.insured) got.push_back(r->id + " " + r->titleCode);
  // Polish order of surnames; a person under two titles has two records.
  EXPECT_EQ(got, (std::vector<std::string>{"N5260250274 011000", "P80010112345 011000", "P80010112345 041100"}));
  EXPECT_EQ(dra.insuredPersons, 3);
  ASSERT_EQ(dra.healthOnly.size(), 1u);
  EXPECT_EQ(dra.healthOnly[0]->healthBase, Amt("1000,00"));
  EXPECT_EQ(dra.healthOnly[0]->health, Amt("90,00"));
  ASSERT_EQ(dra.breaks.size(), 1u);
  const ZusBreakRec& b = *dra.breaks[0];
  EXPECT_EQ(b.code, "331");
  EXPECT_EQ(b.sicknessCode, "A");
  EXPECT_EQ(b.from, MakePackedDate(2021, 6, 21));
  EXPECT_EQ(b.to, MakePackedDate(2021, 6, 30));
  EXPECT_EQ(b.amount, Amt("1000,00"));
  EXPECT_EQ(b.days, "10");
  EXPECT_FALSE(dra.selfOnly);
  EXPECT_DOUBLE_EQ(dra.totalFte, 3.0);
  // 5000 + 1000 + 3000 at 9 % and the bill's 90,00.
  EXPECT_EQ(dra.healthTotal, Amt("900,00"));

  // From 2022 the same bill is an RCA line with only its health.
  Bill(bill, MakePackedDate(2022, 6, 30), "1000,00", false);
  ZusDra later(ZusDra::ForFirm{}, firm, 2022, 6);
  ASSERT_TRUE(later.Compute()) << answers.lastText();
  EXPECT_TRUE(later.healthOnly.empty());
  ASSERT_EQ(later.insured.size(), 1u);
  EXPECT_EQ(later.insured[0]->healthBase, Amt("1000,00"));
  EXPECT_EQ(later.insured[0]->pensionBase, CAmount());
}

// The Labour Fund of the bills in the firm's totals: due only where the
// person's month at the payer (his bills and his payroll rows) reaches the
// minimum wage, 3 490,00 in May 2023 and 4 242,00 in 2024. A payroll row
// keeps the fund its list computed.
TEST_F(ZusDraComputeTest, TheBillsLabourFundFollowsThePersonsMonth) {
  struct Case {
    const char* name;
    int year, month;
    const char* rowBase;  // an employee's payroll row at 2,45 %; null: none
    const char* rowFp;    // the fund the list gave that row
    const char* bill;     // the same employee's mandate bill
    const char* fpTotal;
  } const cases[] = {
      // Another employee's 13 490,20 bears 330,51; the bill of 3 000,00 none.
      {"a mandate below the minimum wage", 2023, 5, nullptr, nullptr, "3000,00", "330,51"},
      {"an own employee's 2 121,00 and a bill of 1 000,00", 2024, 5, "2121,00", "0,00", "1000,00", "330,51"},
      {"an own employee's 6 000,00 and a bill of 1 000,00", 2024, 6, "6000,00", "147,00", "1000,00",
       "502,01"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t other = Employee("Kowal", "Adam", "8101011234" + std::to_string(n));
    PayrollRow(c.year, c.month, other, "8101011234" + std::to_string(n), "Kowal", "Adam", "13490,20");
    const std::string pesel = "9202021234" + std::to_string(n++);
    const std::int32_t id = Employee("Lis", "Jan", pesel);
    if (c.rowBase) PayrollRow(c.year, c.month, id, pesel, "Lis", "Jan", c.rowBase);
    FirmSql("UPDATE payroll SET rt_fp = 245");
    if (c.rowFp)
      FirmDb().Execute("UPDATE payroll SET fp = ? WHERE ee_id = ?", platform::dao::dbFailOnError,
                       {platform::dao::Variant::Currency(Amt(c.rowFp).GetRaw()), platform::dao::Variant(id)});
    Bill(id, MakePackedDate(c.year, c.month, 20), c.bill, true);
    FirmSql("UPDATE contract SET rt_fp = 245");
    ZusDra dra(ZusDra::ForFirm{}, firm, c.year, c.month);
    ASSERT_TRUE(dra.Compute()) << answers.lastText();
    EXPECT_EQ(dra.fpTotal, Amt(c.fpTotal));
  }
}

// Every column of a list row the settlement takes reaches its place, May
// 2024 (20 working days; minimum wage 4 242,00), the list paid on its last
// day (its employer PPK counts).
// - Lis: a basic row of 2 121,00 (pension base 2 100,00, health base
//   1 830,00) for 10 of the 20 days with 2 000,00 + 100,00 + 21,00 of pay,
//   so his month for the Labour Fund is 2 121,00 + 2 121,00 x 10 / 10 =
//   4 242,00 and the FP of his bill of 1 000,00, 24,50, is due; the row's own
//   FP as stored, 50,00. Half a post; benefits 123,45; family allowance 95,00
//   for 2 children, nursing 215,84 for 1; PPK 31,82.
//   His employer's pension part stored apart from his own (204,97).
// - Kot: a basic and an additional row of 0,26 each (0,03 + 0,05, 0,00 +
//   0,02, 0,01, 0,00 apiece), the employer's pension rate set at 20 % so
//   that it differs from the insured's 9,76 %: the title's month on its one
//   base of 0,52, pension 0,05 and 0,10, disability 1,50 % 0,01 and 6,50 %
//   0,03, sickness 2,45 % 0,01, accident 1,67 % 0,01, where the items' own
//   sums are 0,06 and 0,10, 0,00, 0,04, 0,02 and 0,00: this needs every rate
//   of the rows.
TEST_F(ZusDraComputeTest, EveryColumnOfAListRowReachesTheSettlement) {
  const std::int32_t lis = Employee("Lis", "Jan", "80010112345");
  const std::int32_t kot = Employee("Kot", "Ewa", "85050512345");
  // The employer's pension rate apart from the employee's, so that the two
  // columns cannot stand in for each other.
  const auto row = [&](PayrollEntry e, std::int16_t payerPension = 976) {
    e.tytul_ub = "011000";
    e.rt_ee_emeryt = CRatio(976);
    e.rt_er_emeryt = CRatio(payerPension);
    e.rt_ee_rent = CRatio(150);
    e.rt_er_rent = CRatio(650);
    e.rt_chorob = CRatio(245);
    e.rt_wypad = CRatio(167);
    e.rt_fp = CRatio(245);
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", platform::dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(2024 * 12 + 4));
    rs.Update();
  };
  PayrollEntry e;
  e.ee_id = lis;
  e.PESEL = "80010112345";
  e.nazwisko = "Lis";
  e.imie = "Jan";
  e.time = CFraction(1, 2);
  e.job_days = 10;
  e.basic_salary = Amt("2000,00");
  e.urlopowe = Amt("100,00");
  e.premia_brutto = Amt("21,00");
  e.podst_zus = Amt("2121,00");
  e.podst_emeryt = Amt("2100,00");
  e.podst_zdrow = Amt("1830,00");
  e.ee_emeryt = Amt("204,96");
  e.er_emeryt = Amt("204,97");
  e.ee_rent = Amt("31,50");
  e.er_rent = Amt("136,50");
  e.chorob = Amt("51,96");
  e.wypad = Amt("35,42");
  e.zdrow = Amt("164,70");
  e.fp = Amt("50,00");
  e.fgsp = Amt("2,12");
  e.zasilki_zus = Amt("123,45");
  e.zasil_rodzin = Amt("95,00");
  e.dzieci = 2;
  e.zasil_pieleg = Amt("215,84");
  e.pieleg = 1;
  e.dochod1 = Amt("31,82");
  row(e);
  Bill(lis, MakePackedDate(2024, 5, 20), "1000,00", true);
  FirmSql("UPDATE contract SET rt_fp = 245, rt_fgsp = 0");
  PayrollEntry k;
  k.ee_id = kot;
  k.PESEL = "85050512345";
  k.nazwisko = "Kot";
  k.imie = "Ewa";
  k.time = CFraction(1, 1);
  k.podst_zus = k.podst_emeryt = k.podst_zdrow = Amt("0,26");
  k.ee_emeryt = Amt("0,03");
  k.er_emeryt = Amt("0,05");
  k.er_rent = Amt("0,02");
  k.chorob = Amt("0,01");
  row(k, 2000);
  k.additional = true;
  row(k, 2000);

  ZusDra dra(ZusDra::ForFirm{}, firm, 2024, 5);
  answers.Push(IDYES);  // Lis's 123,45 of benefits has no absence: asked about
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  const auto record = [&](const std::string& id) -> const ZusInsuredRec* {
    for (const auto& r : dra.insured)
      if (r->id == id && r->titleCode == "011000") return r.get();
    return nullptr;
  };
  const ZusInsuredRec* l = record("P80010112345");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->surname, "Lis");
  EXPECT_EQ(l->firstName, "Jan");
  EXPECT_EQ(l->pensionBase, Amt("2100,00"));
  EXPECT_EQ(l->sicknessBase, Amt("2121,00"));
  EXPECT_EQ(l->healthBase, Amt("1830,00"));
  EXPECT_EQ(l->pensionInsured, Amt("204,96"));
  EXPECT_EQ(l->pensionPayer, Amt("204,97"));
  EXPECT_EQ(l->disabilityInsured, Amt("31,50"));
  EXPECT_EQ(l->disabilityPayer, Amt("136,50"));
  EXPECT_EQ(l->sicknessInsured, Amt("51,96"));
  EXPECT_EQ(l->accidentPayer, Amt("35,42"));
  EXPECT_EQ(l->health, Amt("164,70"));
  EXPECT_EQ(l->workTime.numerator, 1);
  EXPECT_EQ(l->workTime.denominator, 2);
  EXPECT_EQ(l->familyAllowance, Amt("95,00"));
  EXPECT_EQ(l->familyAllowanceCount, 2);
  EXPECT_EQ(l->nursingAllowance, Amt("215,84"));
  EXPECT_EQ(l->nursingAllowanceCount, 1);
  EXPECT_EQ(l->employerPpk, Amt("31,82"));
  EXPECT_EQ(dra.benefitsPaid, Amt("123,45"));
  EXPECT_EQ(dra.fpTotal, Amt("74,50"));
  EXPECT_EQ(dra.fgspTotal, Amt("2,12"));

  const ZusInsuredRec* o = record("P85050512345");
  ASSERT_NE(o, nullptr);
  // 0,52 x 9,76 % = 0,0508 against the rows' own 0,06; 0,52 x 20 % = 0,104.
  EXPECT_EQ(o->pensionInsured, Amt("0,05"));
  EXPECT_EQ(o->pensionPayer, Amt("0,10"));
  EXPECT_EQ(o->disabilityInsured, Amt("0,01"));
  EXPECT_EQ(o->disabilityPayer, Amt("0,03"));
  EXPECT_EQ(o->sicknessInsured, Amt("0,01"));
  EXPECT_EQ(o->accidentPayer, Amt("0,01"));
}

// December 2026 of a firm, its list and bills computed as the windows
// compute them (rates: pension 9,76 % + 9,76 %, disability 1,50 % + 6,50 %,
// sickness 2,45 %, accident 1,67 %, FP 2,45 %, FGŚP 0,10 %, health 9 %;
// minimum wage 4 806,00; yearly limit 282 600,00). Every bill is dated
// 15 December, the list paid on 31 December.
// - Zieliński, employee on 4 806,00, and his mandate bill of 150,00: the bill
//   is employment for insurance (social insurance act art. 8 ust. 2a) and
//   bears accident insurance: 2,505 -> 2,51 besides the pay's 80,26; his RCA
//   has 4 956,00 of base. Pay: 469,07 + 469,07, 72,09 + 312,39, 117,75,
//   80,26, FP 117,75, FGŚP 4,81, health 9 % of 4 147,09 = 373,24. Bill: 14,64
//   + 14,64, 2,25 + 9,75, 3,68, 2,51, FP 3,68 (his month 4 956,00), FGŚP
//   0,15, health 9 % of 129,43 = 11,65. His RCA takes the title's month on
//   its one base (art. 18 ust. 1a): sickness 4 956,00 x 2,45 % = 121,42 (the
//   items give 117,75 + 3,68 = 121,43); pension 483,71, disability 74,34 and
//   322,14, accident 82,77 agree with the items' sums.
// - Nowicki, an outside person, a mandate of 2 000,00 away from the
//   establishment: accident 33,40 (art. 12 ust. 1 from 2010); 195,20 +
//   195,20, 30,00 + 130,00, 49,00; no FP (his month is below the minimum
//   wage), FGŚP 2,00; health 9 % of 1 725,80 = 155,32. His parameters have
//   no title: the bill proposed 0411 0 0.
// - Kowalski, employee with 270 000,00 of base January to November, December
//   pay 20 000,00 and a mandate bill of 10 000,00: the bill came first and
//   bears its whole 10 000,00 (976,00 + 976,00, 150,00 + 650,00, 245,00,
//   167,00, FP 245,00, FGŚP 10,00, health 9 % of 8 629,00 = 776,61), the pay
//   the 2 600,00 left of the limit (art. 19 ust. 1; 253,76 + 253,76, 39,00 +
//   169,00) with sickness 490,00, accident 334,00, FP 490,00, FGŚP 20,00,
//   health 9 % of 19 217,24 = 1 729,55. The month's pension base 12 600,00.
// - Wiśniewska, an outside person with bills of 150 000,00 (June) and
//   130 000,00 (November): her December bill of 10 000,00 bears 2 600,00
//   (253,76 + 253,76, 39,00 + 169,00), sickness 245,00 and accident 167,00 on
//   the whole, FP 245,00, FGŚP 10,00, health 9 % of 9 462,24 = 851,60.
// Totals: pension 2 162,43 + 2 162,43, disability 332,34 + 1 440,14, sickness
// 1 150,42, accident 784,17, social 8 031,93; health 3 897,97; FP 1 101,43;
// FGŚP 46,96; due 13 078,29.
TEST_F(ZusDraComputeTest, December2026BillsBearAccidentInsuranceAndShareTheYearlyLimit) {
  Store2025And2026Parms();
  const std::int32_t zielinski = Employee("Zieliński", "Adam", "77010112345");
  Hire2026(zielinski, "4806,00");
  const std::int32_t kowalski = Employee("Kowalski", "Piotr", "79030354321");
  Hire2026(kowalski, "20000,00");
  for (int month = 1; month <= 11; ++month)
    PayrollRow(2026, month, kowalski, "79030354321", "Kowalski", "Piotr", month == 11 ? "20000,00" : "25000,00");
  const std::int32_t nowicki = Employee("Nowicki", "Adam", "85050512345", "");
  const std::int32_t wisniewska = Employee("Wiśniewska", "Ewa", "88080812345", "");
  Bill(wisniewska, MakePackedDate(2026, 6, 10), "150000,00", true, true);
  Bill(wisniewska, MakePackedDate(2026, 11, 10), "130000,00", true, true);
  December2026Bill(wisniewska, "10000,00");
  December2026Bill(nowicki, "2000,00");
  December2026Bill(zielinski, "150,00");
  December2026Bill(kowalski, "10000,00");
  December2026List();

  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 12);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  struct Line {
    std::string person;
    const char* pensionBase;
    const char* sicknessBase;
    const char* pensionInsured;
    const char* sickness;
    const char* accident;
  } const lines[] = {
      {"Kowalski 011000", "12600,00", "30000,00", "1229,76", "735,00", "501,00"},
      {"Nowicki 041100", "2000,00", "2000,00", "195,20", "49,00", "33,40"},
      {"Wiśniewska 041100", "2600,00", "10000,00", "253,76", "245,00", "167,00"},
      {"Zieliński 011000", "4956,00", "4956,00", "483,71", "121,42", "82,77"},
  };
  ASSERT_EQ(dra.insured.size(), std::size(lines));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const ZusInsuredRec& r = *dra.insured[i];
    SCOPED_TRACE(lines[i].person);
    EXPECT_EQ(r.surname + " " + r.titleCode, lines[i].person);
    EXPECT_EQ(r.pensionBase, Amt(lines[i].pensionBase));
    EXPECT_EQ(r.sicknessBase, Amt(lines[i].sicknessBase));
    EXPECT_EQ(r.pensionInsured, Amt(lines[i].pensionInsured));
    EXPECT_EQ(r.pensionPayer, Amt(lines[i].pensionInsured));
    EXPECT_EQ(r.sicknessInsured, Amt(lines[i].sickness));
    EXPECT_EQ(r.accidentPayer, Amt(lines[i].accident));
  }
  EXPECT_EQ(dra.pensionInsured, Amt("2162,43"));
  EXPECT_EQ(dra.pensionPayer, Amt("2162,43"));
  EXPECT_EQ(dra.disabilityInsured, Amt("332,34"));
  EXPECT_EQ(dra.disabilityPayer, Amt("1440,14"));
  EXPECT_EQ(dra.sicknessTotal, Amt("1150,42"));
  EXPECT_EQ(dra.accidentTotal, Amt("784,17"));
  EXPECT_EQ(dra.socialDue, Amt("8031,93"));
  EXPECT_EQ(dra.healthTotal, Amt("3897,97"));
  EXPECT_EQ(dra.fpTotal, Amt("1101,43"));
  EXPECT_EQ(dra.fgspTotal, Amt("46,96"));
  EXPECT_EQ(dra.totalToPay, Amt("13078,29"));
  // The KEDU carries the same: Kowalski's RCA base and the accident total.
  const std::string xml = BuildKeduXml(dra);
  EXPECT_NE(xml.find("<p4>12600.00</p4>"), std::string::npos);
  EXPECT_NE(xml.find("<p14>501.00</p14>"), std::string::npos);
  EXPECT_NE(xml.find("<p14>82.77</p14>"), std::string::npos);
  EXPECT_NE(xml.find("<p9>121.42</p9>"), std::string::npos);
}

// Art. 104 ust. 1 of the act on the promotion of employment, from June 2025
// art. 259 ust. 1 of the act on the labour market: the Labour Fund is due on
// a person's month at the payer where his bases together reach the minimum
// wage, 4 806,00 in 2026. March 2026: Lis's employment of 3 000,00, his list
// made before his mandate bill of 2 000,00 (alone below the minimum wage, FP
// 0,00); together 5 000,00, so FP is due on both: 2,45 % of 3 000,00 =
// 73,50 and of 2 000,00 = 49,00, 122,50. Saving the bill tells the list; the
// settlement refuses while the list holds 0,00, naming it; the list
// recomputed, it declares 122,50.
TEST_F(ZusDraComputeTest, March2026LabourFundIsDecidedOnThePersonsWholeMonth) {
  Store2025And2026Parms();
  const std::int32_t lis = Employee("Lis", "Jan", "80010112345");
  Hire2026(lis, "3000,00");
  List2026(3);
  const std::string row = "SELECT fp FROM payroll WHERE mth = " + std::to_string(2026 * 12 + 2);
  ASSERT_EQ(AmountOf(row), CAmount());
  EnteredBill(lis, MakePackedDate(2026, 3, 20), "2000,00");
  EXPECT_EQ(answers.lastText(),
            "Rachunek zmienia składkę na Fundusz Pracy na liście płac osoby:\nlista płac za 03/2026 (Lis Jan): "
            "składka na Fundusz Pracy jest teraz należna, bo suma podstaw osoby w miesiącu wynosi 5\u00a0000,00 zł "
            "wobec minimalnego wynagrodzenia 4\u00a0806,00 zł (art. 259 ust. 1 ustawy o rynku pracy i służbach "
            "zatrudnienia)\nPrzelicz tę listę (\"Przelicz listę\"): do tego czasu rozliczenie ZUS za ten miesiąc nie "
            "powstanie.");

  ZusDra stale(ZusDra::ForFirm{}, firm, 2026, 3);
  EXPECT_FALSE(stale.Compute());
  EXPECT_NE(answers.lastText().find("\nLis Jan, lista płac za 03/2026: suma podstaw 5\u00a0000,00 zł, składka "
                                    "należna\nPrzelicz te listy"),
            std::string::npos)
      << answers.lastText();

  List2026(3, true);
  EXPECT_EQ(AmountOf(row), Amt("73,50"));
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 3);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(dra.fpTotal, Amt("122,50"));
}

// The benefits a firm of more than 20 insured pays with the pay (sickness
// benefits act art. 61) are its DRA's benefits paid, and the maternity ones
// a record of title 12 40 each: the pension and disability insurance of a
// person receiving the maternity benefit (social insurance system act art. 6
// ust. 1 pkt 19) on the benefit paid, financed by the state budget. May
// 2026, 6 000,00 a month, the basis 5 177,40, 172,58 a day: Kowalska's
// maternity benefit 31 x 172,58 = 5 349,98 (pension 19,52 % = 1 044,32,
// disability 8 % = 428,00), Nowak's parental benefit 31 x 120,81 = 3 745,11
// (731,05 and 299,61), Lis's care benefit of 11 to 15 May 5 x 138,06 =
// 690,30 (no record of its own): 9 785,39 paid. With 280 000,00 of
// Kowalska's pay earlier in the year the benefit would take her year past
// the limit of 282 600,00: not settled.
TEST_F(ZusDraComputeTest, TheBenefitsPaidWithThePayAndTheMaternityBenefitsBudgetTitle) {
  Store2025And2026Parms();
  const std::int32_t kowalska = Employee("Kowalska", "Anna", "90010112345");
  const std::int32_t nowak = Employee("Nowak", "Ewa", "91020212345");
  const std::int32_t lis = Employee("Lis", "Piotr", "88030312345");
  for (const std::int32_t id : {kowalska, nowak, lis}) Hire2026(id, "6000,00");
  Leave(kowalska, MakePackedDate(2026, 5, 1), MakePackedDate(2026, 5, 31), "311", "5349,98");
  Leave(nowak, MakePackedDate(2026, 5, 1), MakePackedDate(2026, 5, 31), "319", "3745,11");
  Leave(lis, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 15), "312", "690,30");
  ASSERT_NO_FATAL_FAILURE(MayListWithBenefits());

  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 5);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(dra.benefitsPaid, Amt("9785,39"));
  struct Line {
    std::string record;
    const char* base;
    const char* pension;
    const char* disability;
  } const budget[] = {{"Kowalska 124000", "5349,98", "1044,32", "428,00"},
                      {"Nowak 124000", "3745,11", "731,05", "299,61"}};
  std::vector<std::string> records;
  for (const auto& r : dra.insured) records.push_back(r->surname + " " + r->titleCode);
  EXPECT_EQ(records, (std::vector<std::string>{"Kowalska 011000", "Kowalska 124000", "Lis 011000", "Nowak 011000",
                                               "Nowak 124000"}));
  for (const Line& l : budget) {
    SCOPED_TRACE(l.record);
    const auto r = std::find_if(dra.insured.begin(), dra.insured.end(),
                                [&](const auto& x) { return x->surname + " " + x->titleCode == l.record; });
    ASSERT_NE(r, dra.insured.end());
    EXPECT_EQ((*r)->pensionBase, Amt(l.base));
    EXPECT_EQ((*r)->sicknessBase, CAmount());
    EXPECT_EQ((*r)->pensionBudget, Amt(l.pension));
    EXPECT_EQ((*r)->disabilityBudget, Amt(l.disability));
    EXPECT_EQ((*r)->pensionInsured + (*r)->pensionPayer + (*r)->disabilityInsured + (*r)->disabilityPayer +
                  (*r)->health,
              CAmount());
  }
  EXPECT_EQ(dra.pensionBudget, Amt("1775,37"));
  EXPECT_EQ(dra.disabilityBudget, Amt("727,61"));
  // The budget's part is not the payer's to pay.
  EXPECT_EQ(dra.socialDue, dra.pensionTotal - dra.pensionBudget + dra.disabilityTotal - dra.disabilityBudget +
                               dra.sicknessTotal + dra.accidentTotal);
  const std::string xml = BuildKeduXml(dra);
  EXPECT_NE(xml.find("<p1>1240</p1>"), std::string::npos);
  EXPECT_NE(xml.find("<p15>1044.32</p15>"), std::string::npos);
  EXPECT_NE(xml.find("<p16>428.00</p16>"), std::string::npos);

  for (int month = 1; month <= 4; ++month)
    PayrollRow(2026, month, kowalska, "90010112345", "Kowalska", "Anna", "70000,00");
  ZusDra past(ZusDra::ForFirm{}, firm, 2026, 5);
  EXPECT_FALSE(past.Compute());
  EXPECT_EQ(answers.lastText().rfind("Nie można sporządzić rozliczenia: z zasiłkiem macierzyńskim (tytuł 12 40)", 0),
            0u)
      << answers.lastText();
  EXPECT_NE(answers.lastText().find("Kowalska Anna: 285"), std::string::npos) << answers.lastText();
}

// The RSA states what the month's lists paid (the social insurance system
// act art. 41 ust. 8; ZUS's guide to filling in the RSA): each benefit of
// the persons the lists insured, within their employment, with its days and
// the amount paid, a daily benefit by the days of its period from-to. May
// 2026 on 6 000,00 (basis 5 177,40, a day 172,58, at 80 % 138,06), a payer
// who pays the benefits:
// - Kowalska, employed to 20 May, maternity benefit 11 to 31 May of 21 x
//   172,58 = 3 624,18: 10 days, 1 725,80 (10 of 21), and its title 12 40 on
//   1 725,80: pension 19,52 % 336,88, disability 8 % 138,06;
// - Lis, employed to 17 May, sickness benefit 11 to 24 May of 14 x 138,06 =
//   1 932,84: 7 days, 966,42;
// - Nowak, the paternity leave's maternity benefit (327) 4 to 17 May, 14 x
//   172,58 = 2 416,12: 14 days (a daily benefit, not one payment);
// - Wrona, employed to 30 April, sickness benefit 20 April to 15 May: the
//   firm did not employ her in May and pays her nothing; no May record.
//   With a contract of mandate insuring her for sickness for work from 4 to
//   31 May her title then is the mandate's (the sickness benefits act art.
//   4): May's 313 from 4 to 15 May by its code and period only, the lists
//   paying none of it, under the mandate's title 04 11 of the RCA's record;
// - Lis on a mandate from 18 May billed in June: 313 from 18 to 24 May
//   under 04 11 by code and period, 11 to 17 May under 01 10 as paid.
// Benefits paid 1 725,80 + 966,42 + 2 416,12 = 5 108,34.
TEST_F(ZusDraComputeTest, TheRsaStatesWhatTheListsPaidWithinTheEmployment) {
  Store2025And2026Parms();
  const std::int32_t kowalska = Employee("Kowalska", "Anna", "90010112345");
  const std::int32_t lis = Employee("Lis", "Piotr", "88030312345");
  const std::int32_t nowak = Employee("Nowak", "Jan", "91020212345");
  const std::int32_t wrona = Employee("Wrona", "Ewa", "87040412345");
  Hire2026Until(kowalska, "6000,00", MakePackedDate(2026, 5, 20));
  Hire2026Until(lis, "6000,00", MakePackedDate(2026, 5, 17));
  Hire2026(nowak, "6000,00");
  Hire2026Until(wrona, "6000,00", MakePackedDate(2026, 4, 30));
  Leave(kowalska, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 31), "311", "3624,18");
  Leave(lis, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 24), "313", "1932,84", "A");
  Leave(nowak, MakePackedDate(2026, 5, 4), MakePackedDate(2026, 5, 17), "327", "2416,12");
  Leave(wrona, MakePackedDate(2026, 4, 20), MakePackedDate(2026, 5, 15), "313", "3589,56", "A");
  ASSERT_NO_FATAL_FAILURE(MayListWithBenefits());

  // The rows pay what the absences give: nothing told.
  const std::size_t before = answers.asked().size();
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 5);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(answers.asked().size(), before) << answers.lastText();
  EXPECT_EQ(Breaks(dra), (std::vector<std::string>{"Kowalska 311 11.05.2026-20.05.2026 10 1725.80",
                                                   "Lis 313 11.05.2026-17.05.2026 7 966.42",
                                                   "Nowak 327 04.05.2026-17.05.2026 14 2416.12"}));
  EXPECT_EQ(dra.benefitsPaid, Amt("5108,34"));
  EXPECT_EQ(MaternityTitleOf(dra, "Kowalska"), "1725.80 336.88 138.06");
  // The KEDU file states the same.
  const std::string xml = BuildKeduXml(dra);
  EXPECT_NE(xml.find("<p2>327</p2><p3>2026-05-04</p3><p4>2026-05-17</p4><p5>14</p5><p6>2416.12</p6>"),
            std::string::npos)
      << xml;

  Bill(wrona, MakePackedDate(2026, 5, 31), "3000,00", true, true, MakePackedDate(2026, 5, 4));
  ZusDra mandate(ZusDra::ForFirm{}, firm, 2026, 5);
  ASSERT_TRUE(mandate.Compute()) << answers.lastText();
  EXPECT_EQ(BreaksOf(mandate, "Wrona"), (std::vector<std::string>{"Wrona 313 04.05.2026-15.05.2026  0.00"}));
  EXPECT_EQ(mandate.benefitsPaid, Amt("5108,34"));
  // Under the mandate's title, as the RCA's record of the bill, not under
  // the employment's that ended.
  const std::string withMandate = BuildKeduXml(mandate);
  EXPECT_NE(withMandate.find("<A><p1>Wrona</p1><p2>Ewa</p2><p3>P</p3><p4>87040412345</p4></A><B><p1><p1>0411</p1>"
                             "<p2>0</p2><p3>0</p3></p1><p2>313</p2><p3>2026-05-04</p3><p4>2026-05-15</p4></B>"),
            std::string::npos)
      << withMandate;
  const auto rca = std::find_if(mandate.insured.begin(), mandate.insured.end(),
                                [](const auto& r) { return r->surname == "Wrona"; });
  ASSERT_NE(rca, mandate.insured.end());
  EXPECT_EQ((*rca)->titleCode, "041100");
  const auto rsa = std::find_if(mandate.breaks.begin(), mandate.breaks.end(),
                                [](const auto& b) { return b->person->surname == "Wrona"; });
  ASSERT_NE(rsa, mandate.breaks.end());
  EXPECT_EQ((*rsa)->person, rca->get());
  // Her RMUA of the year states it in May with her bills of the mandate.
  RmuaYear year;
  ASSERT_TRUE(CollectRmuaYear({firm, 2026, wrona, "87040412345", "", "Wrona"}, year));
  std::vector<std::string> may;
  for (const StatedBreak& b : year.breaks[4]) may.push_back(BreakLine("Wrona", b.code, b.from, b.to, b.days, b.amount));
  EXPECT_EQ(may, BreaksOf(mandate, "Wrona"));

  // Lis on a mandate from 18 May billed in June: his benefit's days after
  // the employment are stated under the mandate's title, which no record of
  // his May carries; those within it under the employment's.
  Bill(lis, MakePackedDate(2026, 6, 30), "3000,00", true, true, MakePackedDate(2026, 5, 18));
  ZusDra later(ZusDra::ForFirm{}, firm, 2026, 5);
  ASSERT_TRUE(later.Compute()) << answers.lastText();
  std::vector<std::string> lisRecords;
  for (const auto& b : later.breaks)
    if (b->person->surname == "Lis")
      lisRecords.push_back(BreakLine("Lis", b->code, b->from, b->to, b->days, b->amount) + " " + b->person->titleCode);
  EXPECT_EQ(lisRecords, (std::vector<std::string>{"Lis 313 11.05.2026-17.05.2026 7 966.42 011000",
                                            "Lis 313 18.05.2026-24.05.2026  0.00 041100"}));
  EXPECT_EQ(later.benefitsPaid, Amt("5108,34"));
  // The RMUA of his May list row, of title 01 10, states the employment's.
  EXPECT_EQ(RmuaBreaksOf(lis, "Lis", kMay2026),
            (std::vector<std::string>{"Lis 313 11.05.2026-17.05.2026 7 966.42"}));
}

// A payer who does not pay the benefits (20 insured or fewer: ZUS pays them,
// the sickness benefits act art. 61 ust. 1 pkt 2 lit. a) states a benefit by
// its code and period only: no amount, the benefit days not filled (ZUS's
// guide to filling in the RSA). Its sick pay it pays itself and states whole.
// December 2026 on 5 000,00 (basis 4 314,50, a day 143,82): a maternity
// benefit 15 to 31 December, 17 x 143,82 = 2 444,94, paid by ZUS; sick pay
// 1 to 4 December of another person, 4 x 80 % of 143,82 = 4 x 115,06 =
// 460,24.
TEST_F(ZusDraComputeTest, APayerWhoPaysNoBenefitsStatesTheirCodeAndPeriodOnly) {
  Store2025And2026Parms();
  const std::int32_t zielona = Employee("Zielona", "Maja", "93050512345");
  const std::int32_t bury = Employee("Bury", "Adam", "86060612345");
  Hire2026(zielona, "5000,00");
  Hire2026(bury, "5000,00");
  Leave(zielona, MakePackedDate(2026, 12, 15), MakePackedDate(2026, 12, 31), "311", "2444,94");
  Leave(bury, MakePackedDate(2026, 12, 1), MakePackedDate(2026, 12, 4), "331", "460,24", "A");
  ASSERT_NO_FATAL_FAILURE(List2026Paying(12, false));

  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 12);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(Breaks(dra), (std::vector<std::string>{"Bury 331 01.12.2026-04.12.2026 4 460.24",
                                                   "Zielona 311 15.12.2026-31.12.2026  0.00"}));
  EXPECT_EQ(dra.benefitsPaid, CAmount());
  const std::string xml = BuildKeduXml(dra);
  EXPECT_NE(xml.find("<p2>311</p2><p3>2026-12-15</p3><p4>2026-12-31</p4></B>"), std::string::npos) << xml;
  // Each person's RMUA of the list states the same.
  EXPECT_EQ(RmuaBreaksOf(zielona, "Zielona", 2026 * 12 + 11), BreaksOf(dra, "Zielona"));
  EXPECT_EQ(RmuaBreaksOf(bury, "Bury", 2026 * 12 + 11), BreaksOf(dra, "Bury"));
}

// The entry dialog names a row's benefits by the person's absences within
// his employment, as the list pays them, and the RMUAs state what the RSA
// states. May 2026 on 6 000,00 (a day 172,58, at 80 % 138,06), a payer who
// pays the benefits:
// - Kowalska, employed to 20 May, maternity benefit 11 to 31 May of 3 624,18
//   (21 x 172,58): the list pays 10 of its 21 days, 1 725,80. Her row's
//   benefits typed over as 2 225,80 (500,00 more, no absence naming it):
//   the maternity part stays 1 725,80, the 500,00 is told, and title 12 40 is
//   on 1 725,80: pension 19,52 % 336,88, disability 8 % 138,06;
// - Lis, employed to 17 May, sickness benefit 11 to 24 May of 1 932,84
//   (14 x 138,06): 7 of its 14 days, 966,42; his benefits typed over as
//   1 066,42: 100,00 told.
// The settlement's DRA takes the rows' benefits, 3 292,22, its RSA states
// the absences' 2 692,22: the 600,00 more is told with each person.
// The rows the versions before the benefits' kinds stored paid the whole
// month, and their upgrade keeps that reading: 3 624,18.
TEST_F(ZusDraComputeTest, TheDialogNamesTheBenefitsWithinTheEmploymentAndTheRmuaStatesTheRsa) {
  Store2025And2026Parms();
  const std::int32_t kowalska = Employee("Kowalska", "Anna", "90010112345");
  const std::int32_t lis = Employee("Lis", "Piotr", "88030312345");
  Hire2026Until(kowalska, "6000,00", MakePackedDate(2026, 5, 20));
  Hire2026Until(lis, "6000,00", MakePackedDate(2026, 5, 17));
  Leave(kowalska, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 31), "311", "3624,18");
  Leave(lis, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 24), "313", "1932,84", "A");
  ASSERT_NO_FATAL_FAILURE(MayListWithBenefits());

  PayrollListSetup setup;
  setup.firmId = firm;
  setup.months = {kMay2026, kMay2026, kMay2026 + 1, MakePackedDate(2026, 5, 29)};
  setup.benefits = true;
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(firm, kMay2026, rows));
  struct Case {
    std::int32_t id;
    const char *listed, *maternity, *named, *typed, *told;
  } const cases[] = {
      {kowalska, "1725,80", "1725,80", "1725,80", "2225,80", "Zasiłki ZUS: 500,00 zł bez nieobecności"},
      {lis, "966,42", "0,00", "966,42", "1066,42", "Zasiłki ZUS: 100,00 zł bez nieobecności"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const PayrollEntry& r) { return r.ee_id == c.id; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->zasilki_zus, Amt(c.listed));
    PayrollInputs in;
    ASSERT_TRUE(LoadPayrollRowInputs(setup, *row, in));
    EXPECT_EQ(in.absences.maternity, Amt(c.maternity));
    EXPECT_EQ(in.absences.named, Amt(c.named));
    PayrollEntryEdit edit(*row, in, false, false);
    EXPECT_EQ(edit.BenefitKindNotice(), "");
    edit.Row().zasilki_zus = Amt(c.typed);
    edit.BenefitsChanged();
    EXPECT_EQ(edit.Row().zasilki_macierz, Amt(c.maternity));
    EXPECT_EQ(edit.BenefitKindNotice().rfind(c.told, 0), 0u) << edit.BenefitKindNotice();
    PriorSums prior = edit.Inputs().prior;
    ASSERT_EQ(SavePayrollRow(setup, edit.Row(), prior), PayrollListResult::kDone) << answers.lastText();
  }
  EXPECT_EQ(MaternityOfMonthAsEarlierVersions(FirmDb(), kowalska, kMay2026), Amt("3624,18"));

  // The DRA takes the rows' 3 292,22; the RSA states 2 692,22 of the
  // absences: the 600,00 the absences do not give is told.
  const std::size_t before = answers.asked().size();
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 5);
  answers.Push(IDYES);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(dra.benefitsPaid, Amt("3292,22"));
  ASSERT_EQ(answers.asked().size(), before + 1);
  EXPECT_EQ(answers.lastText(),
            "Zasiłki ZUS wypłacone na listach płac różnią się od zasiłków z nieobecności tych osób:\nLis Piotr: na "
            "listach płac 1\u00a0066,42 zł, z nieobecności 966,42 zł\nKowalska Anna: na listach płac 2\u00a0225,80 "
            "zł, z nieobecności 1\u00a0725,80 zł\nDeklaracja DRA podaje zasiłki z list płac, a raport RSA zasiłki "
            "z nieobecności (osobie, której listy płac nie wypłaciły zasiłków, tylko ich kod i okres). Sprawdź "
            "nieobecności tych osób (okresy i kwoty zasiłków) albo zasiłki na ich listach płac: nieobecność "
            "wprowadzoną lub zmienioną po sporządzeniu listy uwzględni jej przeliczenie (\"Przelicz listę\"). Potem "
            "sporządź rozliczenie ponownie.\n\nCzy mimo to sporządzić rozliczenie z tymi kwotami?");
  EXPECT_EQ(MaternityTitleOf(dra, "Kowalska"), "1725.80 336.88 138.06");

  // The RSA's records, the monthly RMUA's and the yearly one's May.
  EXPECT_EQ(Breaks(dra), (std::vector<std::string>{"Kowalska 311 11.05.2026-20.05.2026 10 1725.80",
                                                   "Lis 313 11.05.2026-17.05.2026 7 966.42"}));
  for (const auto& [id, surname, pesel] : {std::tuple{kowalska, "Kowalska", "90010112345"},
                                           std::tuple{lis, "Lis", "88030312345"}}) {
    EXPECT_EQ(RmuaBreaksOf(id, surname, kMay2026), BreaksOf(dra, surname));
    RmuaYear year;
    ASSERT_TRUE(CollectRmuaYear({firm, 2026, id, pesel, "", surname}, year));
    std::vector<std::string> may;
    for (const StatedBreak& b : year.breaks[4]) may.push_back(BreakLine(surname, b.code, b.from, b.to, b.days, b.amount));
    EXPECT_EQ(may, BreaksOf(dra, surname));
  }
}

// The DRA takes the benefits the rows paid, the RSA those of the absences:
// an absence lengthened or added after the list was made is told with both
// figures and the person. May 2026 on 6 000,00 (a day at 80 % 138,06), a
// payer who pays the benefits:
// - Lis, sickness benefit 11 to 17 May, 7 x 138,06 = 966,42 on the list,
//   lengthened after it to 24 May, 14 x 138,06 = 1 932,84: the RSA states
//   1 932,84 beside the DRA's 966,42;
// - Sowa, whose row paid no benefit, a sickness benefit 18 to 22 May added
//   after the list, 5 x 138,06 = 690,30: the RSA states its code and period
//   only, as a payer who pays none would, the DRA nothing.
TEST_F(ZusDraComputeTest, AnAbsenceChangedAfterTheListIsToldBesideTheRowsBenefits) {
  Store2025And2026Parms();
  const std::int32_t lis = Employee("Lis", "Piotr", "88030312345");
  const std::int32_t sowa = Employee("Sowa", "Ola", "92070712345");
  Hire2026(lis, "6000,00");
  Hire2026(sowa, "6000,00");
  Leave(lis, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 17), "313", "966,42", "A");
  ASSERT_NO_FATAL_FAILURE(MayListWithBenefits());

  std::size_t before = answers.asked().size();
  ZusDra agreed(ZusDra::ForFirm{}, firm, 2026, 5);
  ASSERT_TRUE(agreed.Compute()) << answers.lastText();
  EXPECT_EQ(answers.asked().size(), before) << answers.lastText();

  FirmSql("DELETE FROM leave");
  Leave(lis, MakePackedDate(2026, 5, 11), MakePackedDate(2026, 5, 24), "313", "1932,84", "A");
  Leave(sowa, MakePackedDate(2026, 5, 18), MakePackedDate(2026, 5, 22), "313", "690,30", "A");
  // The settlement is made only on the user's word, No the default.
  before = answers.asked().size();
  ZusDra refused(ZusDra::ForFirm{}, firm, 2026, 5);
  EXPECT_FALSE(refused.Compute());
  ASSERT_EQ(answers.asked().size(), before + 1);
  EXPECT_EQ(answers.asked().back().type & MB_DEFBUTTON2, static_cast<unsigned>(MB_DEFBUTTON2));
  before = answers.asked().size();
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 5);
  answers.Push(IDYES);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  EXPECT_EQ(dra.benefitsPaid, Amt("966,42"));
  EXPECT_EQ(Breaks(dra), (std::vector<std::string>{"Lis 313 11.05.2026-24.05.2026 14 1932.84",
                                                   "Sowa 313 18.05.2026-22.05.2026  0.00"}));
  ASSERT_EQ(answers.asked().size(), before + 1);
  EXPECT_EQ(answers.lastText().substr(0, answers.lastText().find("\nDeklaracja")),
            "Zasiłki ZUS wypłacone na listach płac różnią się od zasiłków z nieobecności tych osób:\nLis Piotr: na "
            "listach płac 966,42 zł, z nieobecności 1\u00a0932,84 zł\nSowa Ola: na listach płac 0,00 zł, z "
            "nieobecności 690,30 zł (raport RSA podaje tylko kod i okres zasiłku)");
}

// The year the maternity benefit joins counts the bases the person stated
// at other payers as the limit does: 4 x 40 000,00 here and 4 x 30 000,00
// elsewhere, 280 000,00, with the benefit of 5 349,98 past 282 600,00.
TEST_F(ZusDraComputeTest, TheMaternityBenefitsYearCountsTheBasesAtOtherPayers) {
  Store2025And2026Parms();
  const std::int32_t kowalska = Employee("Kowalska", "Anna", "90010112345");
  Hire2026(kowalska, "6000,00");
  Leave(kowalska, MakePackedDate(2026, 5, 1), MakePackedDate(2026, 5, 31), "311", "5349,98");
  ASSERT_NO_FATAL_FAILURE(MayListWithBenefits());
  for (int month = 1; month <= 4; ++month)
    PayrollRow(2026, month, kowalska, "90010112345", "Kowalska", "Anna", "40000,00");
  FirmDb().Execute("UPDATE payroll SET podst_zus_inna = ? WHERE ee_id = ? AND mth < ?", 0,
                   {platform::dao::Variant::Currency(Amt("30000,00").GetRaw()),
                    platform::dao::Variant(kowalska),
                    platform::dao::Variant(static_cast<std::int16_t>(kMay2026))});
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 5);
  EXPECT_FALSE(dra.Compute());
  EXPECT_NE(answers.lastText().find("Kowalska Anna: 285"), std::string::npos) << answers.lastText();
}

// A month-end hands the rows its new list stored to the settlement made
// next. While the file is as the list's commit left it they are taken, not
// read again, and settle as the file's rows do (persons keyed by PESEL and
// by "*" and their id of one and of two digits); once anything is written
// to the file they are not taken.
TEST_F(ZusDraComputeTest, TheRowsANewListStoredSettleAsTheFileHoldsThem) {
  const TodaySource oldToday = SetTodaySource([] { return CDate(2027, 1, 5); });
  Store2025And2026Parms();
  const std::int32_t zielinski = Employee("Zieliński", "Adam", "77010112345");
  Hire2026(zielinski, "4806,00");
  const std::int32_t nowak = Employee("Nowak", "Jan", "");
  Hire2026(nowak, "5200,00");
  // People without an employment in December: no row.
  for (int i = 0; i < 8; ++i) Employee("Bez", "Umowy", "");
  const std::int32_t kowalski = Employee("Kowalski", "Piotr", "59030354321");
  Hire2026(kowalski, "7000,00");
  const std::int32_t lis = Employee("Lis", "Ewa", "");
  Hire2026(lis, "6100,50");
  ASSERT_GE(lis, 10);

  StoredListRows kept;
  December2026List(&kept);
  ASSERT_TRUE(kept.complete);
  ASSERT_EQ(kept.rows.size(), 4u);
  CAmount employerPpk;
  const auto settle = [&](const StoredListRows* handed, CAmount* health) {
    ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 12);
    dra.storedList = handed;
    EXPECT_TRUE(dra.Compute()) << answers.lastText();
    *health = dra.healthTotal;
    employerPpk = CAmount();
    for (const auto& r : dra.insured) employerPpk += r->employerPpk;
    std::string ids;
    for (const auto& r : dra.insured) ids += r->id + " " + r->surname + "; ";
    return ids + BuildKeduXml(dra);
  };
  CAmount readHealth, keptHealth;
  const std::string read = settle(nullptr, &readHealth);
  EXPECT_EQ(settle(&kept, &keptHealth), read);
  EXPECT_EQ(keptHealth, readHealth);

  EXPECT_EQ(employerPpk, CAmount());

  // Taken: handed figures show while the file is unchanged (the list's PPK
  // revenue as the employer's PPK of the month it is paid in)...
  std::vector<platform::dao::Variant>& first = kept.rows.front();
  const std::size_t zdrow = static_cast<std::size_t>(PayrollInsertPlace("zdrow"));
  first[zdrow] = platform::dao::Variant::Currency(AmountFromVariant(first[zdrow]).GetRaw() + 10000);
  first[static_cast<std::size_t>(PayrollInsertPlace("dochod1"))] =
      platform::dao::Variant::Currency(Amt("12,34").GetRaw());
  settle(&kept, &keptHealth);
  EXPECT_EQ(keptHealth, readHealth + Amt("1,00"));
  EXPECT_EQ(employerPpk, Amt("12,34"));
  // ...and not once something was written.
  FirmSql("UPDATE ee SET imie1 = 'Jerzy' WHERE nazwisko = 'Bez'");
  settle(&kept, &keptHealth);
  EXPECT_EQ(keptHealth, readHealth);
  EXPECT_EQ(employerPpk, CAmount());

  // Nor when another workstation commits the moment the list lets go of the
  // file's lock: the list's rows are no longer the file's.
  const auto before = SetAfterListCommitForTests([&] {
    platform::dao::CdbDatabase other = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    other.Execute("UPDATE payroll SET zdrow = zdrow + 10000", platform::dao::dbFailOnError);
    other.Close();
  });
  December2026List(&kept);
  SetAfterListCommitForTests(before);
  EXPECT_FALSE(kept.complete);
  settle(&kept, &keptHealth);
  EXPECT_EQ(keptHealth, readHealth + Amt("4,00"));
  SetTodaySource(oldToday);
}

// One title's month in every report of December 2026 (rates and figures of
// the test above): the own employee Zieliński's pay of 4 806,00 and his
// mandate bill of 150,00 are one title, 0110 (social insurance act art. 8
// ust. 2a, art. 18 ust. 1a), so his RCA states one base of 4 956,00 and each
// social contribution is that base times its rate: pension 9,76 % = 483,71
// twice, disability 1,50 % = 74,34 and 6,50 % = 322,14, sickness 2,45 % =
// 121,42 (the pay's 117,75 and the bill's 3,68 would give 121,43), accident
// 1,67 % = 82,77; social 1 568,09. His health contribution is the items' sum
// (the health care act art. 82, art. 83: a whole contribution from
// each revenue): 9 % of 4 147,09 = 373,24 and 9 % of 129,43 = 11,65, 384,89
// on the base 4 276,52, the revenue less what the pay and the bill withheld
// (art. 81 ust. 6). The yearly information for the insured (art. 41 ust. 1)
// shows the same in his lists' December, the bill no page of its own.
// Controls of one item, where nothing changes: Nowak's pay of 4 806,00
// alone (469,07, 72,09 + 312,39, 117,75, 80,26; health 9 % of 4 147,09 =
// 373,24) in the lists' December, and Nowicki's mandate of 2 000,00 alone
// (195,20, 30,00 + 130,00, 49,00, 33,40; health 9 % of 1 725,80 = 155,32) in
// the bills' December.
TEST_F(ZusDraComputeTest, OneTitlesMonthIsTheSameInTheRcaKeduAndTheYearlyInformation) {
  const quorin::OpenFileHandler oldOpen =
      quorin::SetOpenFileHandler([](const std::string&) { return true; });
  Store2025And2026Parms();
  const std::int32_t zielinski = Employee("Zieliński", "Adam", "77010112345");
  Hire2026(zielinski, "4806,00");
  const std::int32_t nowak = Employee("Nowak", "Jan", "81020212345");
  Hire2026(nowak, "4806,00");
  const std::int32_t nowicki = Employee("Nowicki", "Adam", "85050512345", "");
  December2026Bill(zielinski, "150,00");
  December2026Bill(nowicki, "2000,00");
  December2026List();
  ZusDra dra(ZusDra::ForFirm{}, firm, 2026, 12);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  std::string xml = BuildKeduXml(dra);
  std::erase_if(xml, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });

  struct Person {
    std::int32_t id;
    const char* surname;
    const char* pesel;
    bool onBills;  // the yearly information's page of the bills
    // pension, sickness and health bases; pension and disability of the
    // insured and of the payer, sickness, accident, health; the social
    // contributions, and all seven
    std::array<const char*, 10> figures;
    const char* social;
    const char* total;
  } const people[] = {
      // clang-format off
      {nowak, "Nowak", "81020212345", false,
       {"4806,00", "4806,00", "4147,09", "469,07", "469,07", "72,09", "312,39", "117,75", "80,26", "373,24"},
       "1520.63", "1 893,87"},
      {nowicki, "Nowicki", "85050512345", true,
       {"2000,00", "2000,00", "1725,80", "195,20", "195,20", "30,00", "130,00", "49,00", "33,40", "155,32"},
       "632.80", "788,12"},
      {zielinski, "Zieliński", "77010112345", false,
       {"4956,00", "4956,00", "4276,52", "483,71", "483,71", "74,34", "322,14", "121,42", "82,77", "384,89"},
       "1568.09", "1 952,98"},
      // clang-format on
  };
  ASSERT_EQ(dra.insured.size(), std::size(people));
  for (std::size_t i = 0; i < std::size(people); ++i) {
    const Person& p = people[i];
    SCOPED_TRACE(p.surname);
    std::array<CAmount, 10> want;
    for (std::size_t k = 0; k < want.size(); ++k) want[k] = Amt(p.figures[k]);
    const ZusInsuredRec& r = *dra.insured[i];
    ASSERT_EQ(r.surname, p.surname);
    EXPECT_EQ(
        (std::array<CAmount, 10>{r.pensionBase, r.sicknessBase, r.healthBase, r.pensionInsured,
                                 r.pensionPayer, r.disabilityInsured, r.disabilityPayer,
                                 r.sicknessInsured, r.accidentPayer, r.health}),
        want);

    // His RCA block of the KEDU file: B p4 to p29, C.
    const std::size_t at = xml.find(std::string("<p1>") + p.surname + "</p1>");
    ASSERT_NE(at, std::string::npos) << xml;
    const std::string block = xml.substr(at, xml.find("</III>", at) - at);
    auto dotted = [](std::string a) { return a.replace(a.find(','), 1, "."); };
    const std::pair<const char*, std::size_t> b[] = {{"p4", 0},  {"p5", 1},  {"p6", 1},
                                                     {"p7", 3},  {"p8", 5},  {"p9", 7},
                                                     {"p11", 4}, {"p12", 6}, {"p14", 8}};
    for (const auto& [element, k] : b) {
      const std::string tag =
          "<" + std::string(element) + ">" + dotted(p.figures[k]) + "</" + element + ">";
      EXPECT_NE(block.find(tag), std::string::npos) << tag << "\n" << block;
    }
    EXPECT_NE(block.find(std::string("<p29>") + p.social + "</p29>"), std::string::npos) << block;
    EXPECT_NE(block.find("<C><p1>" + dotted(p.figures[2]) + "</p1><p4>" + dotted(p.figures[9]) +
                         "</p4></C>"),
              std::string::npos)
        << block;

    // The yearly information for the insured: December of its page.
    RmuaYear year;
    const RmuaYearlySetup setup{firm, 2026, p.id, p.pesel, "", p.surname};
    ASSERT_TRUE(CollectRmuaYear(setup, year));
    EXPECT_EQ(year.listMonths, p.onBills ? 0u : 1u << 11);
    EXPECT_EQ(year.billMonths, p.onBills ? 1u << 11 : 0u);
    const RmuaYearMonth& m = (p.onBills ? year.bills : year.lists)[11];
    EXPECT_EQ((std::array<CAmount, 10>{m.pensionBase, m.sicknessBase, m.healthBase, m.eePension,
                                       m.erPension, m.eeDisability, m.erDisability, m.sickness,
                                       m.accident, m.health}),
              want);
    ASSERT_TRUE(PrintRmuaYearly(setup));
    const std::string text = PrintedFileText(firm, 1);
    EXPECT_NE(text.find(p.total), std::string::npos) << text;
  }
  quorin::SetOpenFileHandler(oldOpen);
}

// A base the RCA states takes an item's base only where the item bears a
// contribution on it (a basic-list row always): Lis's basic row of May 2024,
// 5 000,00 at the 2024 rates (488,00 pension, 122,50 sickness, 83,50
// accident, 450,00 health), and an additional row of 1 000,00 bearing pension
// (97,60), disability and health (90,00) but neither sickness nor accident.
// His record: pension base 6 000,00, sickness and accident base 5 000,00 (its
// contributions 122,50 and 83,50 are on the basic row alone), health base
// 6 000,00 and 540,00; the yearly information's May the same.
TEST_F(ZusDraComputeTest, ARecordsBasesTakeTheItemsBearingTheirContributions) {
  const std::int32_t lis = Employee("Lis", "Jan", "80010112345");
  PayrollRow(2024, 5, lis, "80010112345", "Lis", "Jan", "5000,00");
  PayrollRow(2024, 5, lis, "80010112345", "Lis", "Jan", "1000,00", "011000", true);
  FirmSql("UPDATE payroll SET chorob = 0, wypad = 0 WHERE basic = 0");
  ZusDra dra(ZusDra::ForFirm{}, firm, 2024, 5);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  ASSERT_EQ(dra.insured.size(), 1u);
  const ZusInsuredRec& r = *dra.insured[0];
  const std::array<CAmount, 6> want = {Amt("6000,00"), Amt("5000,00"), Amt("6000,00"),
                                       Amt("585,60"),  Amt("122,50"),  Amt("540,00")};
  EXPECT_EQ((std::array<CAmount, 6>{r.pensionBase, r.sicknessBase, r.healthBase, r.pensionInsured,
                                    r.sicknessInsured, r.health}),
            want);
  RmuaYear year;
  ASSERT_TRUE(CollectRmuaYear({firm, 2024, lis, "80010112345", "Jan", "Lis"}, year));
  const RmuaYearMonth& m = year.lists[4];
  EXPECT_EQ((std::array<CAmount, 6>{m.pensionBase, m.sicknessBase, m.healthBase, m.eePension,
                                    m.sickness, m.health}),
            want);
}

TEST_F(ZusDraComputeTest, OwnerPaidByTheFirmJoinsItsSettlementOnly) {
  OwnFirm();
  ZusDra before(ZusDra::ForFirm{}, firm, 2021, 6);
  ASSERT_TRUE(before.Compute());
  EXPECT_TRUE(before.insured.empty());
  EXPECT_EQ(before.payerPesel, "75051712345");  // the sole owner's firm

  OwnerInsurance(MakePackedDate(2015, 3, 1), false, std::to_string(firm));
  ZusDra paid(ZusDra::ForFirm{}, firm, 2021, 6);
  ASSERT_TRUE(paid.Compute());
  ASSERT_EQ(paid.insured.size(), 1u);
  EXPECT_EQ(paid.insured[0]->kind, ZusInsuredRec::kOwner);
  EXPECT_TRUE(paid.selfOnly);
}

// The owner's health tables of a year opened and saved as the tax hub's
// buttons do (the hub's sources, flat-rate flag and continuation).
void SaveHealthTables(std::int32_t owner, int year) {
  OwnerRecord o;
  ASSERT_TRUE(o.Load(owner));
  TaxHub hub(HubOwner::FromRecord(o, year), year);
  ASSERT_TRUE(hub.LoadData());
  if (!hub.general.empty()) {
    ZdrowPitModel table(owner, year);
    ASSERT_TRUE(table.Load(hub.general, hub.flatRate != 0, hub.continues, false));
    ASSERT_TRUE(table.Save());
  }
  if (!hub.lumpSum.empty()) {
    ZdrowPpeModel table(owner, year);
    ASSERT_TRUE(table.Load(hub.lumpSum, hub.continues, false));
    ASSERT_TRUE(table.Save());
  }
}

// A contribution year whose health table was never opened is settled as the
// table shows it: saving the table afterwards changes nothing in the month's
// settlement or its KEDU file.
TEST_F(ZusDraComputeTest, AMonthWithoutAStoredHealthRowSettlesAsTheSavedTable) {
  // The firm's income comes from its books, as in the program.
  InstallDocumentsServices();
  InstallStockTakeReader();
  using ownertaxdata::MakeSource;
  using ownertaxdata::Share;
  struct Case {
    const char* name;
    bool isFirm;
    int year, month;
    std::vector<int> tableYears;  // the tables then saved
    std::function<void(ZusDraComputeTest&)> arrange;
    const char* health;  // the owner's, by hand
  };
  const std::vector<Case> cases = {
      // The firm pays its owner's contributions; its books show no income:
      // 9 % of the minimum wage of February 2024.
      {"firm's settlement, scale at the minimum", true, 2024, 11, {2024},
       [](ZusDraComputeTest& t) {
         t.OwnFirm();
         t.OwnerInsurance(MakePackedDate(2015, 3, 1), false, std::to_string(t.firm));
       },
       "381,78"},
      // 8 000,00 of October's income: 9 % of it.
      {"scale above the minimum", false, 2024, 11, {2024},
       [](ZusDraComputeTest& t) { t.Shop(2024); },
       "720,00"},
      {"linear tax: 4,9 % of it", false, 2024, 11, {2024},
       [](ZusDraComputeTest& t) {
         t.Shop(2024);
         ownertaxdata::SetPitParams(t.owner, 2024, 1, 0);
       },
       "392,00"},
      // January is the last row of the year before's table.
      {"January from December's income", false, 2025, 1, {2024},
       [](ZusDraComputeTest& t) { t.Shop(2025); },
       "720,00"},
      // 60 % of the average pay of the fourth quarter of 2023 (7 767,85).
      {"lump sum", false, 2024, 5, {2024},
       [](ZusDraComputeTest& t) {
         const std::int32_t kiosk = MakeSource("Kiosk", false, false, 2024, std::vector<std::int64_t>(12, 5000));
         ownertaxdata::SetShares(t.owner, {Share(false, kiosk, 2024, 1, 2024, 12)});
       },
       "419,46"},
      // 60 % of 8 549,18 (461,66), and the year 2024's underpayment: 9 % of
      // twelve times 60 % of 7 767,85 (5 033,57) less twelve months of 419,46.
      {"April with the year before's settlement", false, 2025, 4, {2024, 2025},
       [](ZusDraComputeTest& t) {
         const std::int32_t before = MakeSource("Kiosk", false, false, 2024, std::vector<std::int64_t>(12, 5000));
         const std::int32_t now = MakeSource("Kiosk 2", false, false, 2025, std::vector<std::int64_t>(4, 5000));
         ownertaxdata::SetShares(t.owner, {Share(false, before, 2024, 1, 2024, 12), Share(false, now, 2025, 1, 2025, 12)});
       },
       "461,71"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerInsurance(MakePackedDate(2015, 3, 1), false);
    ownertaxdata::SetShares(owner, {});
    ownertaxdata::SetPitParams(owner, 2020, 0, 0);
    OwnerSql("DELETE FROM zdr_pit");
    OwnerSql("DELETE FROM zdr_ppe");
    c.arrange(*this);
    const auto settle = [&](std::string& xml) {
      ZusDra dra(ZusDra::ForOwner{}, owner, c.year, c.month);
      ZusDra firmDra(ZusDra::ForFirm{}, firm, c.year, c.month);
      ZusDra& d = c.isFirm ? firmDra : dra;
      EXPECT_TRUE(d.Compute()) << answers.lastText();
      xml = BuildKeduXml(d);
      return d.healthTotal;
    };
    std::string unsaved, saved;
    EXPECT_EQ(settle(unsaved), Amt(c.health));
    for (int year : c.tableYears) SaveHealthTables(owner, year);
    EXPECT_EQ(settle(saved), Amt(c.health));
    EXPECT_FALSE(unsaved.empty());
    EXPECT_EQ(unsaved, saved);
  }
  SetFirmFiguresSource(nullptr);
  SetStockTakeReader({});
}

// A year whose table cannot be computed is refused, naming owner and month.
TEST_F(ZusDraComputeTest, AnUnsavedHealthTableWithoutFebruaryParametersIsRefused) {
  const std::int32_t shop = ownertaxdata::MakeSource("Sklep", true, false, 2024, {10000});
  ownertaxdata::SetShares(owner, {ownertaxdata::Share(false, shop, 2024, 1, 2024, 12)});
  ParmsRec november = PublicParmsRec(kPublicParms[6]);
  Run("DELETE FROM parms");
  ASSERT_TRUE(november.SaveForMonth(CMonth(2024, 11)));
  ZusDra dra(ZusDra::ForOwner{}, owner, 2024, 11);
  EXPECT_FALSE(dra.Compute());
  EXPECT_EQ(answers.lastText(),
            "Nie można obliczyć składki zdrowotnej Maria Zielińska za miesiąc 11.2024, bo brak parametrów "
            "kadrowo-płacowych za miesiąc 02.2024.");
}

// Every reader of the gathering fails closed: a table that cannot be read
// (or a month without parameters) stops the computation after its message.
struct FaultCase {
  const char* name;
  bool isFirm;
  int year;
  const char* database;  // "main", "owner" or "firm"
  const char* sql;
};

class ZusDraFaultTest : public ZusDraTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ZusDraFaultTest, StopsTheComputationAfterItsMessage) {
  const FaultCase& c = GetParam();
  if (c.isFirm) {
    const std::int32_t id = Employee("Nowak", "Anna", "80010112345");
    PayrollRow(c.year, 6, id, "80010112345", "Nowak", "Anna", "5000,00");
    Leave(id, MakePackedDate(c.year, 6, 1), MakePackedDate(c.year, 6, 2), "313", "100,00");
  }
  const std::string db = c.database;
  if (db == "main") Run(c.sql);
  if (db == "owner") OwnerSql(c.sql);
  if (db == "firm") FirmSql(c.sql);
  ZusDra dra(ZusDra::ForOwner{}, owner, c.year, 6);
  ZusDra firmDra(ZusDra::ForFirm{}, firm, c.year, 6);
  EXPECT_FALSE(c.isFirm ? firmDra.Compute() : dra.Compute());
  EXPECT_FALSE(answers.asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, ZusDraFaultTest,
    ::testing::Values(FaultCase{"pu", false, 2021, "main", "DROP TABLE pu"},
                      FaultCase{"obs", false, 2021, "main", "DROP TABLE obs"},
                      FaultCase{"holidays", false, 2021, "main", "DROP TABLE holidays"},
                      FaultCase{"aso", false, 2021, "owner", "DROP TABLE aso"},
                      FaultCase{"zdrpit", false, 2023, "owner", "DROP TABLE zdr_pit"},
                      FaultCase{"zdrppe", false, 2023, "owner", "DROP TABLE zdr_ppe"},
                      FaultCase{"parms", false, 2021, "main", "DELETE FROM parms"},
                      FaultCase{"ee", true, 2021, "firm", "DROP TABLE ee"},
                      FaultCase{"eeparms", true, 2021, "firm", "DROP TABLE eeparms"},
                      FaultCase{"contract", true, 2021, "firm", "DROP TABLE contract"},
                      FaultCase{"leave", true, 2021, "firm", "DROP TABLE leave"},
                      FaultCase{"payroll", true, 2021, "firm", "DROP TABLE payroll"},
                      FaultCase{"payref", true, 2021, "firm", "DROP TABLE payref"},
                      FaultCase{"WslXFrm", true, 2021, "main", "DROP TABLE WslXFrm"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(ZusDraOrder, PageCountAndPersonOrder) {
  EXPECT_EQ(PageCount(0, 61), 0);
  EXPECT_EQ(PageCount(1, 61), 1);
  EXPECT_EQ(PageCount(61, 61), 1);
  EXPECT_EQ(PageCount(62, 61), 2);
  ZusPersonRef a{"P2", "Łukasik", "Ewa", ""}, b{"P1", "Lis", "Ewa", ""}, c{"P0", "łukasik", "Ewa", ""};
  EXPECT_LT(ComparePersonRefs(b, a), 0);  // L before Ł
  EXPECT_GT(ComparePersonRefs(a, c), 0);  // same names without case: by identifier
}

}  // namespace
