#include "payroll/breaks/benefitbasis.h"
#include "payroll/breaks/basisreport.h"
#include "payroll/breaks/leaveentry.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "ledger/print/printout.h"
#include "payroll/records/employment.h"
#include "platform/testing/command.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

constexpr int Month(int y, int m) { return y * 12 + m - 1; }

struct Job {
  PackedDate from, thru;
  bool annex;
  CFraction time;
  const char* pay = "0,00";
};

// One row of a list as the basis reads it: the month it is for, the base,
// the days, and its pay by kind (the salary, the contract's pay for the whole
// month, an addition of a kind).
struct ListRow {
  int month;
  const char* base;
  int jobDays = 21, reqDays = 21;
  const char* salary = nullptr;  // the base when not given
  const char* wholeMonth = nullptr;  // the salary when not given
  bool additional = false;
  BasisKind kind = BasisKind::kVariable;  // of the addition of an additional row
};

// One payroll row: a month's social-insurance base and days.
struct Pay {
  int month;
  const char* base;
  int jobDays, reqDays;
};

class BenefitBasisTest : public PayrollDatabaseTest {
 protected:
  BenefitBasisTest() {
    StorePublicParms();
    ee = AddEmployee("Nowak", "Anna", "85010112345");
  }
  void Employ(const std::vector<Job>& jobs) {
    std::vector<EmploymentRec> list;
    for (const Job& j : jobs) {
      EmploymentRec r;
      r.SetDefaults();
      r.from_date = j.from;
      r.thru_date = j.thru;
      r.indef = j.thru == 0;
      r.annex = j.annex;
      r.fraction = j.time;
      r.wynagr = Amt(j.pay);
      list.push_back(r);
    }
    ASSERT_TRUE(SaveEmployments(kFirm, ee, list));
  }
  // A row of the person for the month, its base's contributions of 2024 to
  // 2026 (9.76 + 1.50 + 2.45 %) withheld, stored.
  void Store(dao::CdbRecordset& rs, int month, PayrollEntry r) {
    r.PESEL = "85010112345";
    r.ee_id = ee;
    r.ee_emeryt = MulAmountByRatio(r.podst_zus, CRatio(976)).Round(2);
    r.ee_rent = MulAmountByRatio(r.podst_zus, CRatio(150)).Round(2);
    r.chorob = MulAmountByRatio(r.podst_zus, CRatio(245)).Round(2);
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(month));
    r.Write(rs);
    rs.Update();
  }
  // Rows of a base alone.
  void Paid(const std::vector<Pay>& rows) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    for (const Pay& p : rows) {
      PayrollEntry r;
      r.InitNew();
      r.podst_zus = Amt(p.base);
      r.job_days = static_cast<std::uint8_t>(p.jobDays);
      r.req_days = static_cast<std::uint8_t>(p.reqDays);
      Store(rs, p.month, r);
    }
  }
  // Every month from..to paid the same, fully worked.
  void PaidMonthly(int from, int to, const char* base) {
    std::vector<Pay> rows;
    for (int m = from; m <= to; ++m) rows.push_back({m, base, 21, 21});
    Paid(rows);
  }
  // Rows of lists: a basic row's salary and its contract's whole month, an
  // additional one's addition of its kind.
  void Listed(const std::vector<ListRow>& rows) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    for (const ListRow& p : rows) {
      PayrollEntry r;
      r.InitNew();
      r.additional = p.additional;
      r.podst_zus = Amt(p.base);
      if (p.additional) {
        r.bonus[0] = r.podst_zus;
        r.bonus_rodz[0] = static_cast<std::uint8_t>(p.kind);
      } else {
        r.basic_salary = Amt(p.salary != nullptr ? p.salary : p.base);
        r.umowa_pm = p.wholeMonth != nullptr ? Amt(p.wholeMonth) : r.basic_salary;
        r.job_days = static_cast<std::uint8_t>(p.jobDays);
        r.req_days = static_cast<std::uint8_t>(p.reqDays);
      }
      Store(rs, p.month, r);
    }
  }
  // Every month from..to the same salary, fully worked.
  void ListedMonthly(int from, int to, const char* salary) {
    std::vector<ListRow> rows;
    for (int m = from; m <= to; ++m) rows.push_back({m, salary});
    Listed(rows);
  }
  // The basis of a benefit from its first day, as the leave dialog asks it.
  bool BasisFrom(PackedDate start, BenefitBasis& out) {
    return BenefitBasisFrom(kFirm, {ee, "85010112345", "Anna", "Nowak"}, start, {},
                            [](BenefitBasisOptions&) { return true; }, out);
  }
  bool Compute(BenefitBasis& out, int benefitMonth = Month(2024, 5)) {
    BenefitBasisOptions o;
    o.lastMonth = benefitMonth - 1;
    return ComputeBenefitBasisFigures(kFirm, {ee, "85010112345", "Anna", "Nowak"}, benefitMonth, o, out);
  }
  std::int32_t ee = 0;
};

}  // namespace

TEST_F(BenefitBasisTest, ThePeriodOfOneWorkingTimeAndTheMinimum) {
  const CFraction full{1, 1}, half{1, 2};
  struct Case {
    const char* name;
    std::vector<Job> jobs;
    const char* pay;
    PackedDate start;
    int used;
    const char* minimum;
    const char* daily;
  };
  // The minimum of May 2024: 4242.00 less 13.71 % (581.58).
  const Case cases[] = {
      {"full time from 15 March 2023", {{D(2023, 3, 15), 0, false, full}}, "6000,00", D(2023, 3, 15), 12,
       "3660,42", "172,58"},
      {"full time from 1 March 2023", {{D(2023, 3, 1), 0, false, full}}, "6000,00", D(2023, 3, 1), 12, "3660,42",
       "172,58"},
      {"two fixed terms of one working time",
       {{D(2023, 1, 1), D(2023, 6, 30), false, full}, {D(2023, 7, 1), D(2024, 6, 30), false, full}}, "6000,00",
       D(2023, 1, 1), 12, "3660,42", "172,58"},
      {"the second fixed term at half time",
       {{D(2023, 1, 1), D(2023, 6, 30), false, full}, {D(2023, 7, 1), D(2024, 6, 30), false, half}}, "1000,00",
       D(2023, 7, 1), 10, "1830,21", "61,01"},
      {"an annex from half to full time",
       {{D(2020, 1, 1), 0, false, half}, {D(2024, 1, 1), 0, true, full}}, "1000,00", D(2024, 1, 1), 4, "3660,42",
       "122,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("DELETE FROM payroll");
    Employ(c.jobs);
    PaidMonthly(Month(2023, 1), Month(2024, 4), c.pay);
    BenefitBasis b;
    ASSERT_TRUE(Compute(b));
    EXPECT_EQ(b.periodStart, c.start);
    EXPECT_EQ(b.used, c.used);
    EXPECT_EQ(b.minimum, Amt(c.minimum));
    EXPECT_EQ(b.daily, Amt(c.daily));
  }
}

TEST_F(BenefitBasisTest, IncompleteMonthsAreFilledUpFromHalfTheDays) {
  Employ({{D(2024, 1, 1), 0, false, {1, 1}}});
  // January fully worked, February 11 of 21 days, March 10 of 21, April none.
  Paid({{Month(2024, 1), "6000,00", 21, 21}, {Month(2024, 2), "3000,00", 11, 21}, {Month(2024, 3), "3000,00", 10, 21}});
  BenefitBasis b;
  ASSERT_TRUE(Compute(b));
  EXPECT_EQ(b.used, 4);
  EXPECT_EQ(b.rows[3].toAverage, Amt("5177,40"));
  // 2588.70 / 11 = 235.34 a day, times 21.
  EXPECT_EQ(b.rows[2].toAverage, Amt("4942,14"));
  EXPECT_EQ(b.rows[1].toAverage, CAmount());
  EXPECT_EQ(b.rows[0].toAverage, CAmount());
  EXPECT_EQ(b.count, 2);
  EXPECT_EQ(b.average, Amt("5059,77"));
  EXPECT_EQ(b.daily, Amt("168,66"));
}

// A row an earlier version stored knows no contract pay for the whole month
// (umowa_pm 0). Where its own pay is what the month's contract and absences
// give, the basis takes that whole month: 6 000,00 from 2024, June 2025 with
// sick pay of Friday 6 to Tuesday 10 June (17 of 20 days), its salary
// 6 000,00 less 5/30, 5 000,00, as stored: the fixed pay at its whole month,
// 6 000,00 less 13,71 %, 5 177,40, as every other month (the design filled
// up 5 000,00 by the days: 4 314,50 / 17 = 253,79 a day, times 20, 5 075,80).
// A salary the month does not give (5 200,00 typed) is filled up by the days
// as before and the month named: 5 200,00 less 712,92 = 4 487,08, / 17 =
// 263,95 a day, times 20, 5 279,00; the average (11 x 5 177,40 + 5 279,00) /
// 12 = 5 185,87, a day 172,86.
TEST_F(BenefitBasisTest, ARowOfAnEarlierVersionTakesTheWholeMonthItsOwnPayGives) {
  StorePublicParms(true);
  struct Case {
    const char* name;
    const char* salary;
    const char* basis;
    const char* daily;
    std::vector<int> unknown;
  } const cases[] = {
      {"the pay the month gives", "5000,00", "5177,40", "172,58", {}},
      {"a salary typed", "5200,00", "5185,87", "172,86", {Month(2025, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("DELETE FROM payroll");
    Run("DELETE FROM leave");
    Employ({{D(2024, 1, 1), 0, false, {1, 1}, "6000,00"}});
    LeaveRec sick;
    sick.from = D(2025, 6, 6);
    sick.thru = D(2025, 6, 10);
    sick.typ = "331";
    sick.pay_rate = CRatio(8000);
    sick.amt = Amt("690,30");
    ASSERT_EQ(SaveLeaveRows(kFirm, ee, {}, {sick}), LeaveSaveResult::kSaved);
    ListedMonthly(Month(2024, 7), Month(2025, 5), "6000,00");
    Listed({{Month(2025, 6), c.salary, 17, 20, c.salary, "0,00"}});
    BenefitBasis b;
    ASSERT_TRUE(BasisFrom(D(2025, 7, 1), b));
    EXPECT_EQ(b.basis, Amt(c.basis));
    EXPECT_EQ(b.daily, Amt(c.daily));
    EXPECT_EQ(b.unknownWholeMonths, c.unknown);
    EXPECT_EQ(BasisSourceNote(b).find("6/2025 zapisała starsza wersja programu") != std::string::npos,
              !c.unknown.empty());
  }
}

TEST_F(BenefitBasisTest, FailuresGiveNoAmount) {
  Employ({{D(2019, 1, 1), 0, false, {1, 1}}});
  PaidMonthly(Month(2019, 1), Month(2020, 4), "6000,00");
  BenefitBasis b;
  // No parameter row for May 2020.
  EXPECT_FALSE(Compute(b, Month(2020, 5)));
  EXPECT_NE(answers.lastText().find("Brak parametrów kadrowo-płacowych"), std::string::npos) << answers.lastText();
  EXPECT_EQ(b.daily, CAmount());
  // Employment that does not reach the last month.
  Run("DELETE FROM employmt");
  Employ({{D(2019, 1, 1), D(2023, 12, 31), false, {1, 1}}});
  EXPECT_FALSE(Compute(b));
  EXPECT_EQ(answers.lastText(), kNoFullMonthsMessage);
  // The payroll rows cannot be read.
  Run("DELETE FROM employmt");
  Employ({{D(2019, 1, 1), 0, false, {1, 1}}});
  ASSERT_TRUE(Compute(b));
  Run("ALTER TABLE payroll RENAME TO payroll_gone");
  EXPECT_FALSE(Compute(b));
  EXPECT_EQ(b.daily, CAmount());
}

TEST_F(BenefitBasisTest, TheReportListsTheMonthsAndPassesQpdf) {
  std::vector<std::string> opened, told;
  const quorin::OpenFileHandler oldOpen = quorin::SetOpenFileHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  const quorin::MessageHandler oldMessage = quorin::SetMessageHandler([&](const std::string& text, unsigned) {
    told.push_back(text);
    return 1;
  });
  std::vector<printout::CapturedPage> pages;
  printout::SetPageCapture(&pages);
  Employ({{D(2024, 1, 1), 0, false, {1, 2}}});
  PaidMonthly(Month(2024, 1), Month(2024, 4), "1000,00");
  BenefitBasisOptions o;
  o.months = 6;
  o.lastMonth = Month(2024, 4);
  BenefitBasis b;
  ASSERT_TRUE(ComputeBenefitBasisFigures(kFirm, {ee, "85010112345", "Anna", "Nowak"}, Month(2024, 5), o, b));
  EXPECT_TRUE(PrintBenefitBasis(kFirm, {ee, "85010112345", "Anna", "Nowak"}, Month(2024, 5), o, b));
  printout::SetPageCapture(nullptr);
  quorin::SetOpenFileHandler(oldOpen);
  quorin::SetMessageHandler(oldMessage);
  ASSERT_EQ(opened.size(), 1u) << (told.empty() ? "" : told.front());
  int status = -1;
  kalder::testing::RunCommand("qpdf --check '" + opened[0] + "' >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(pages.size(), 1u);
  const std::string& page = pages[0].content;
  // Six month lines, the last four with figures; the half-time minimum.
  for (const char* text : {"(4/2024)", "(11/2023)", "(862,90)", "(Dzienna podstawa wymiaru:)", "( dla 1/2 etatu)",
                           "(Podstawa wymiaru zasi", "bez um"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(page.find("(10/2023)"), std::string::npos);
  EXPECT_EQ(b.daily, Amt("61,01"));
}

TEST_F(BenefitBasisTest, WithoutMonthsToAverageTheContractsWholeMonthIsTheBasisAndTheMinimumItsFloor) {
  // December 2026: the minimum wage of 2026 (4 806,00 zł); the other figures
  // of the row are not read here.
  PublicParms p = kPublicParms[std::size(kPublicParms) - 1];
  p.year = 2026;
  p.month = 1;
  p.placaMin = "4806,00";
  p.maxPodstEmeryt = "282600,00";
  ASSERT_TRUE(PublicParmsRec(p).SaveForMonth(CMonth(2026, 1)));
  const CFraction full{1, 1}, half{1, 2};
  struct Case {
    const char* name;
    std::vector<Job> jobs;
    BasisSource source;
    const char* net;    // the contract's whole month less 13,71 %
    const char* daily;  // the basis / 30
    const char* tenDays;  // 80 % of the daily basis, to the grosz, × 10
  };
  // 6 000,00 − 822,60 = 5 177,40; / 30 = 172,58; × 80 % = 138,06.
  // The floor: 4 806,00 − 658,90 = 4 147,10; / 30 = 138,24; × 80 % = 110,59.
  const Case cases[] = {
      {"hired on 1 December", {{D(2026, 12, 1), 0, false, full, "6000,00"}}, BasisSource::kContract, "5177,40",
       "172,58", "1380,60"},
      {"hired on 14 November: no full month", {{D(2026, 11, 14), 0, false, full, "6000,00"}},
       BasisSource::kContract, "5177,40", "172,58", "1380,60"},
      {"employed all year, no lists kept", {{D(2026, 1, 1), 0, false, full, "6000,00"}}, BasisSource::kContract,
       "5177,40", "172,58", "1380,60"},
      {"an annex raising the pay counts", {{D(2026, 1, 1), 0, false, full, "5000,00"}, {D(2026, 12, 1), 0, true, full, "6000,00"}},
       BasisSource::kContract, "5177,40", "172,58", "1380,60"},
      {"a contract below the minimum", {{D(2026, 12, 1), 0, false, full, "3000,00"}}, BasisSource::kMinimum,
       "2588,70", "138,24", "1105,90"},
      // Half the floor: 2 073,55; / 30 = 69,12; × 80 % = 55,30.
      {"half time below half the minimum", {{D(2026, 12, 1), 0, false, half, "2000,00"}}, BasisSource::kMinimum,
       "1725,80", "69,12", "553,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("DELETE FROM employmt");
    Employ(c.jobs);
    BenefitBasis b;
    ASSERT_TRUE(Compute(b, Month(2026, 12)));
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.source, c.source);
    EXPECT_TRUE(b.contractTaken);
    EXPECT_EQ(b.contractNet, Amt(c.net));
    EXPECT_EQ(b.daily, Amt(c.daily));
    EXPECT_EQ(BenefitAmount(b.daily, CRatio(8000), 10), Amt(c.tenDays));
    EXPECT_FALSE(BasisSourceNote(b).empty());
  }
  // With months to average the contract is not looked at.
  Run("DELETE FROM employmt");
  Employ({{D(2026, 1, 1), 0, false, full, "9000,00"}});
  PaidMonthly(Month(2026, 1), Month(2026, 11), "6000,00");
  BenefitBasis b;
  ASSERT_TRUE(Compute(b, Month(2026, 12)));
  EXPECT_EQ(b.source, BasisSource::kAverage);
  EXPECT_FALSE(b.contractTaken);
  EXPECT_EQ(b.daily, Amt("172,58"));
  EXPECT_TRUE(BasisSourceNote(b).empty());
  // No contract in force in the benefit month and no full month: told.
  Run("DELETE FROM employmt");
  Run("DELETE FROM payroll");
  Employ({{D(2026, 12, 20), 0, false, full, "6000,00"}});
  EXPECT_FALSE(Compute(b, Month(2026, 11)));
  EXPECT_EQ(answers.lastText(), kNoFullMonthsMessage);
}

// The basis by the sickness benefits act (t.j. Dz.U. 2025 poz. 501), each
// month the pay for it after 13,71 % of contributions: 6 000,00 - 822,60 =
// 5 177,40, / 30 = 172,58 a day.
// - A month with an absence: the fixed salary at the contract's 6 000,00,
//   only variable pay by the days (art. 37 ust. 2, art. 38). June 2025 with
//   the salary cut by 5/30 to 5 000,00 (17 of 20 days) is 6 000,00 less the
//   contributions' share, 6 000,00 x 685,50 / 5 000,00 = 822,60: 5 177,40
//   (by the days 4 314,50 / 17 x 20 = 5 075,80, average 5 168,93). March
//   2025 with two days of unpaid leave (5 428,57, 744,26 withheld, 19 of 21
//   days): 6 000,00 x 744,26 / 5 428,57 = 822,60, 5 177,40 (by the days
//   246,54 x 21 = 5 177,34).
// - The month the pay is for (art. 36 ust. 1): lists paid on the 10th of the
//   next month, December 2025 at 7 000,00 (959,70 withheld, 6 040,30) paid
//   on 10 January 2026, sick from 15 January: (11 x 5 177,40 + 6 040,30) /
//   12 = 5 249,31, 174,98 a day (by the payout month 5 177,40).
// - Longer periods (art. 41 ust. 1, art. 42): a yearly bonus of 6 000,00 for
//   2024 paid in February 2025 is not of 2025, the year before January 2026;
//   one kept during sickness is left out (both 5 177,40, where the month's
//   lump gave 5 608,85). A quarterly 5 100,00 for the fourth quarter (699,21
//   withheld, 4 400,79) beside March worked 5 of 21 days, left out: 11
//   months of 5 177,40 and 4 400,79 / 12 = 366,73, 5 544,13 (in December's
//   lump 61 352,19 / 11 = 5 577,47).
// - Half time at 2 500,00 through 2025, full time at 5 000,00 from 1 January
//   2026, sick from 19 January: the new working time's whole month (art.
//   40), 5 000,00 - 685,50 = 4 314,50, 143,82 a day (the half time's 2 157,25
//   above its floor 2 073,55).
// - Sick 7 to 9 August 2025 on 6 000,00 (basis 5 177,40, kept), a raise to
//   9 000,00 from August, sick again from 15 September: no whole calendar
//   month between (10 August to 14 September), so the basis is not computed
//   anew (art. 43): 5 177,40 (anew (11 x 5 177,40 + 7 766,10) / 12 =
//   5 393,13).
TEST_F(BenefitBasisTest, EachKindOfPayEntersTheBasisAsTheActSays) {
  StorePublicParms(true);
  const CFraction full{1, 1}, half{1, 2};
  struct Case {
    const char* name;
    std::function<void()> setUp;
    PackedDate start;
    const char* basis;
    const char* daily;
    BasisSource source;
  };
  const Case cases[] = {
      {"June with five days of sickness",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2024, 7), Month(2025, 5), "6000,00");
         Listed({{Month(2025, 6), "5000,00", 17, 20, "5000,00", "6000,00"}});
       },
       D(2025, 7, 1), "5177,40", "172,58", BasisSource::kAverage},
      {"March with two days of unpaid leave",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2024, 4), Month(2025, 2), "6000,00");
         Listed({{Month(2025, 3), "5428,57", 19, 21, "5428,57", "6000,00"}});
       },
       D(2025, 4, 1), "5177,40", "172,58", BasisSource::kAverage},
      {"the month the pay is for",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2024, 12), Month(2025, 11), "6000,00");
         Listed({{Month(2025, 12), "7000,00"}});
         for (int m = Month(2024, 12); m <= Month(2025, 12); ++m)
           ASSERT_TRUE(StorePayrollRef(kFirm, m, MakePackedDate((m + 1) / 12, (m + 1) % 12 + 1, 10), m + 1, m + 1));
       },
       D(2026, 1, 15), "5249,31", "174,98", BasisSource::kAverage},
      {"a yearly bonus for the year before the last",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2025, 1), Month(2025, 12), "6000,00");
         Listed({{Month(2025, 2), "6000,00", 0, 0, nullptr, nullptr, true, BasisKind::kYearly}});
       },
       D(2026, 1, 12), "5177,40", "172,58", BasisSource::kAverage},
      {"a bonus kept during sickness",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2025, 1), Month(2025, 12), "6000,00");
         Listed({{Month(2025, 9), "6000,00", 0, 0, nullptr, nullptr, true, BasisKind::kKept}});
       },
       D(2026, 1, 12), "5177,40", "172,58", BasisSource::kAverage},
      {"a quarterly bonus beside a month below half",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}});
         ListedMonthly(Month(2025, 1), Month(2025, 2), "6000,00");
         Listed({{Month(2025, 3), "1428,57", 5, 21, "1428,57", "6000,00"}});
         ListedMonthly(Month(2025, 4), Month(2025, 12), "6000,00");
         Listed({{Month(2025, 12), "5100,00", 0, 0, nullptr, nullptr, true, BasisKind::kQuarterly}});
       },
       D(2026, 1, 12), "5544,13", "184,80", BasisSource::kAverage},
      {"full time from the illness's month",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, half, "2500,00"}, {D(2026, 1, 1), 0, true, full, "5000,00"}});
         ListedMonthly(Month(2025, 1), Month(2025, 12), "2500,00");
       },
       D(2026, 1, 19), "4314,50", "143,82", BasisSource::kTimeChange},
      {"a short break since the previous benefit",
       [&] {
         Employ({{D(2024, 1, 1), 0, false, full, "6000,00"}, {D(2025, 8, 1), 0, true, full, "9000,00"}});
         ListedMonthly(Month(2024, 8), Month(2025, 7), "6000,00");
         BenefitBasis first;
         ASSERT_TRUE(BasisFrom(D(2025, 8, 7), first));
         ASSERT_EQ(first.basis, Amt("5177,40"));
         LeaveRec sick;
         sick.from = D(2025, 8, 7);
         sick.thru = D(2025, 8, 9);
         sick.typ = "331";
         sick.pay_rate = CRatio(8000);
         sick.amt = BenefitAmount(first.daily, sick.pay_rate, 3);
         sick.podstawa = first.basis;
         ASSERT_EQ(SaveLeaveRows(kFirm, ee, {}, {sick}), LeaveSaveResult::kSaved);
         // August at 9 000,00, its salary cut by 3/30, 18 of 20 days.
         Listed({{Month(2025, 8), "8100,00", 18, 20, "8100,00", "9000,00"}});
       },
       D(2025, 9, 15), "5177,40", "172,58", BasisSource::kKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("DELETE FROM payroll");
    Run("DELETE FROM payref");
    Run("DELETE FROM leave");
    Run("DELETE FROM employmt");
    c.setUp();
    BenefitBasis b;
    ASSERT_TRUE(BasisFrom(c.start, b));
    EXPECT_EQ(b.basis, Amt(c.basis));
    EXPECT_EQ(b.daily, Amt(c.daily));
    EXPECT_EQ(b.source, c.source);
  }
  // The previous benefit without its basis kept: computed anew, and told.
  Run("UPDATE leave SET podstawa = 0");
  BenefitBasis anew;
  ASSERT_TRUE(BasisFrom(D(2025, 9, 15), anew));
  EXPECT_EQ(anew.basis, Amt("5393,13"));
  EXPECT_TRUE(anew.previousUnknown);
  EXPECT_NE(BasisSourceNote(anew).find("nie została przy nim zapisana"), std::string::npos);
}

// Impossible history is told, not left out: a month whose base is below zero,
// or a contract's pay below zero, gives no basis.
TEST_F(BenefitBasisTest, ANegativeMonthOrContractPayIsToldNotLeftOut) {
  Employ({{D(2023, 1, 1), 0, false, {1, 1}, "6000,00"}});
  ListedMonthly(Month(2023, 5), Month(2024, 4), "6000,00");
  Run("UPDATE payroll SET podst_zus = -1000000 WHERE mth = ?",
      {dao::Variant(static_cast<std::int16_t>(Month(2024, 3)))});
  BenefitBasis b;
  EXPECT_FALSE(Compute(b));
  EXPECT_NE(answers.lastText().find("Wynagrodzenie za 3/2024 jest ujemne"), std::string::npos) << answers.lastText();
  EXPECT_EQ(b.daily, CAmount());
  Run("DELETE FROM payroll");
  Run("DELETE FROM employmt");
  Employ({{D(2024, 5, 1), 0, false, {1, 1}, "-100,00"}});
  EXPECT_FALSE(Compute(b));
  EXPECT_NE(answers.lastText().find("Wynagrodzenie z umowy o pracę od 01.05.2024 jest ujemne"), std::string::npos)
      << answers.lastText();
}
