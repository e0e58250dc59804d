#include "payroll/breaks/benefitbasis.h"
#include "payroll/breaks/basisreport.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "ledger/print/printout.h"
#include "payroll/records/employment.h"
#include "platform/testing/command.h"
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
  // Rows with the contributions of 2024 (9.76 + 1.50 + 2.45 %).
  void Paid(const std::vector<Pay>& rows) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    for (const Pay& p : rows) {
      PayrollEntry r;
      r.InitNew();
      r.PESEL = "85010112345";
      r.ee_id = ee;
      r.podst_zus = Amt(p.base);
      r.ee_emeryt = MulAmountByRatio(r.podst_zus, CRatio(976)).Round(2);
      r.ee_rent = MulAmountByRatio(r.podst_zus, CRatio(150)).Round(2);
      r.chorob = MulAmountByRatio(r.podst_zus, CRatio(245)).Round(2);
      r.job_days = static_cast<std::uint8_t>(p.jobDays);
      r.req_days = static_cast<std::uint8_t>(p.reqDays);
      rs.AddNew();
      SetFieldInt16(rs, "mth", static_cast<std::int16_t>(p.month));
      r.Write(rs);
      rs.Update();
    }
  }
  // Every month from..to paid the same, fully worked.
  void PaidMonthly(int from, int to, const char* base) {
    std::vector<Pay> rows;
    for (int m = from; m <= to; ++m) rows.push_back({m, base, 21, 21});
    Paid(rows);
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
