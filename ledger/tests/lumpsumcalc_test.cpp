#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/tests/amounttext.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "platform/testing/tempdir.h"

namespace {

constexpr std::int32_t kOwner = 7;

// Revenue of a source: month -> position -> złoty.
using Revenue = std::map<int, std::map<int, std::int64_t>>;

LumpSumSource Source(std::int32_t id, bool rental, const char* name) {
  LumpSumSource s;
  s.id = id;
  s.rental = rental;
  s.name = name;
  s.shares.fill(ShareRatio::Whole());
  return s;
}

class LumpSumCalcTest : public ::testing::Test {
 protected:
  LumpSumCalcTest() : old_(GetDatabaseFolder()) { SetDatabaseFolder(dir.path()); }
  ~LumpSumCalcTest() override { SetDatabaseFolder(old_); }

  LumpSumComputation Make(int year, int first, int last, std::int64_t threshold = 100000) {
    LumpSumOwner o;
    o.ownerId = kOwner;
    o.year = year;
    o.firstMonth = first;
    o.lastMonth = last;
    o.firstName = "Jan";
    o.surname = "Nowak";
    o.threshold = o.splitThreshold = Zloty(threshold);
    LumpSumComputation c(o);
    c.SetRevenueLoader([this](const LumpSumSource& s, int, CAmount out[12][kLumpSumPositions]) {
      for (int m = 0; m < 12; ++m)
        for (int p = 0; p < kLumpSumPositions; ++p) out[m][p] = CAmount();
      for (auto& [month, byPosition] : revenue[s.id])
        for (auto& [position, zl] : byPosition) out[month - 1][position] = Zloty(zl);
      return true;
    });
    return c;
  }
  // Marks the months as computed (status 3) in the owner's file.
  void Computed(int year, std::initializer_list<int> months) {
    Pit28Data d;
    ASSERT_TRUE(ReadPit28DataFile(kOwner, year, d));
    for (int m : months) d.month(m).SetByte(pit28::kStatus, 3);
    ASSERT_TRUE(WritePit28DataFile(kOwner, year, d, Pit28Fields::Whole));
  }
  const LumpSumGridRow* Summary(const LumpSumComputation& c, const std::string& label) {
    for (const auto& r : c.summaryRows())
      if (r.label == label) return &r;
    return nullptr;
  }

  std::map<std::int32_t, Revenue> revenue;
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;

 private:
  std::string old_;
};

TEST_F(LumpSumCalcTest, RentalAboveTheThresholdMovesToTwelveAndAHalf) {
  revenue[1] = {{3, {{6, 90000}}}, {4, {{6, 30000}}}};
  Computed(2022, {1, 2, 3});
  LumpSumComputation c = Make(2022, 4, 4);
  ASSERT_TRUE(c.Prepare({Source(1, true, "Najem")}));
  c.Recompute();
  EXPECT_EQ(c.revenue()[2], Zloty(10000));
  EXPECT_EQ(c.revenue()[6], Zloty(20000));
  EXPECT_EQ(c.rentalRevenue()[6], Zloty(20000));
  // 10 000 at 8,5 % and 20 000 at 12,5 %.
  EXPECT_EQ(c.taxTotal(), Zloty(850 + 2500));
  EXPECT_EQ(c.due(), Zloty(3350));
  EXPECT_FALSE(c.hasBusiness());
  EXPECT_FALSE(Summary(c, "Przychód zwolniony od podatku"));
}

TEST_F(LumpSumCalcTest, In2021BusinessAndRentalShareOneThreshold) {
  revenue[1] = {{1, {{6, 60000}}}};  // business at code 131, before the period
  revenue[2] = {{2, {{6, 50000}}}};  // rental at code 131, in the period
  answers.Push(IDYES);  // January was never computed: taken as zero
  LumpSumComputation c = Make(2021, 2, 2);
  ASSERT_TRUE(c.Prepare({Source(1, false, "Sklep"), Source(2, true, "Najem")}));
  c.Recompute();
  EXPECT_EQ(c.revenue()[6], Zloty(10000));
  EXPECT_EQ(c.revenue()[2], Zloty(40000));
  EXPECT_EQ(c.rentalRevenue()[2], Zloty(40000));
}

TEST_F(LumpSumCalcTest, ReliefExemptsUpToItsLimitOnceAYear) {
  revenue[1] = {{1, {{0, 100000}}}, {2, {{0, 100000}}}};
  {
    LumpSumComputation c = Make(2024, 1, 1);
    ASSERT_TRUE(c.Prepare({Source(1, false, "Sklep")}));
    c.reliefs[1] = true;
    c.Recompute();
    EXPECT_EQ(c.exempt(), Zloty(85528));
    const LumpSumGridRow* row = Summary(c, "Przychód zwolniony od podatku");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->amounts[0], Zloty(85528));
    // 14 472 at 17 % (rounded base) is 2 460,24.
    EXPECT_EQ(c.due(), Zloty(2460));
    ASSERT_TRUE(c.Save(c.due()));
  }
  LumpSumComputation next = Make(2024, 2, 2);
  ASSERT_TRUE(next.Prepare({Source(1, false, "Sklep")}));
  EXPECT_TRUE(next.reliefs[1]);  // taken over from January
  next.Recompute();
  EXPECT_EQ(next.exempt(), Zloty(0));
  EXPECT_EQ(next.due(), Zloty(17000));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(LumpSumCalcTest, AQuarterStoresZeroStatusesThenItsResults) {
  revenue[1] = {{4, {{4, 1000}}}, {6, {{4, 1000}}}};
  Computed(2024, {3});
  LumpSumComputation c = Make(2024, 4, 6);
  ASSERT_TRUE(c.Prepare({Source(1, false, "Sklep")}));
  EXPECT_EQ(c.PeriodText(), "2 kw. 2024");
  c.Recompute();
  EXPECT_EQ(c.due(), Zloty(60));
  ASSERT_TRUE(c.Save(Zloty(55)));
  Pit28Data d;
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, d));
  EXPECT_EQ(d.month(4).GetByte(pit28::kStatus), 0);
  EXPECT_EQ(d.month(5).GetByte(pit28::kStatus), 0);
  EXPECT_EQ(d.month(6).GetByte(pit28::kStatus), 3);
  EXPECT_EQ(d.month(6).GetAmount(pit28::kDue), Zloty(60));
  EXPECT_EQ(d.month(6).GetAmount(pit28::kPaid), Zloty(55));
  EXPECT_EQ(d.month(3).GetByte(pit28::kStatus), 3);
}

TEST_F(LumpSumCalcTest, MissingEarlierPeriodsAreAskedAbout) {
  revenue[1] = {{2, {{4, 100}}}, {9, {{4, 100}}}};
  struct Case {
    int first, last;
    std::string text;
  } cases[] = {
      {2, 2, "Brak obliczenia ryczałtu za STY.\nPrzyjąć zerowe wartości i kontynuować?"},
      {7, 9, "Brak obliczenia ryczałtu za 1., 2. kwartał.\nPrzyjąć zerowe wartości i kontynuować?"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.first);
    answers.Push(IDNO);
    LumpSumComputation c = Make(2024, k.first, k.last);
    EXPECT_FALSE(c.Prepare({Source(1, false, "Sklep")}));
    EXPECT_EQ(answers.lastText(), k.text);
  }
}

TEST_F(LumpSumCalcTest, DeductionsCumulativeOrPerPeriodAndCut) {
  revenue[1] = {{1, {{4, 1000}}}, {2, {{4, 1000}}}, {3, {{4, 1000}}}};
  Pit28Data d;
  d.month(1).SetAmount(pit28::kSocial, Zloty(300));
  d.month(2).SetAmount(pit28::kSocial, Zloty(300));
  d.month(3).SetAmount(pit28::kSocial, Zloty(5000));   // more than the revenue
  d.month(3).SetAmount(pit28::kApprentices, Zloty(900));  // more than the tax
  for (int m : {1, 2}) {
    d.month(m).SetByte(pit28::kStatus, 3);
    d.month(m).SetAmount(pit28::kRevenueDeducted, Zloty(300));
  }
  ASSERT_TRUE(WritePit28DataFile(kOwner, 2024, d, Pit28Fields::Whole));
  LumpSumComputation c = Make(2024, 3, 3);
  ASSERT_TRUE(c.Prepare({Source(1, false, "Sklep")}));
  c.Recompute();
  // 5 600 to date less the 600 applied earlier, cut to the 1 000 of revenue.
  EXPECT_EQ(c.revenueDeductions(), Zloty(1000));
  EXPECT_EQ(c.taxTotal(), Zloty(0));
  EXPECT_EQ(c.due(), Zloty(0));
  revenue[1][3][4] = 20000;
  LumpSumComputation c2 = Make(2024, 3, 3);
  ASSERT_TRUE(c2.Prepare({Source(1, false, "Sklep")}));
  c2.nonCumulative = true;
  c2.Recompute();
  EXPECT_EQ(c2.revenueDeductions(), Zloty(5000));
  // 15 000 at 3 % is 450; the 900 from the tax is cut to it.
  EXPECT_EQ(c2.taxTotal(), Zloty(450));
  EXPECT_EQ(c2.taxDeductions(), Zloty(450));
  EXPECT_EQ(c2.due(), Zloty(0));
}

TEST_F(LumpSumCalcTest, SharesByMonthAndNoRowWithoutAShare) {
  revenue[1] = {{1, {{4, 1000}}}, {2, {{4, 1000}}}};
  LumpSumSource s = Source(1, false, "Spółka");
  for (int m = 0; m < 3; ++m) s.shares[static_cast<std::size_t>(m)] = {1, 50, 100};
  Computed(2024, {1});
  LumpSumComputation c = Make(2024, 2, 2);
  ASSERT_TRUE(c.Prepare({s}));
  c.Recompute();
  ASSERT_EQ(c.sourceRows().size(), 1u);
  EXPECT_EQ(c.sourceRows()[0].amounts[4], Zloty(500));
  EXPECT_EQ(c.sourceRows()[0].share, "50%");

  LumpSumSource none = Source(1, false, "Spółka");
  none.shares.fill(ShareRatio::None());
  LumpSumComputation empty = Make(2024, 2, 2);
  EXPECT_FALSE(empty.Prepare({none}));
  EXPECT_EQ(answers.lastText(), "W okresie rozliczeniowym Jan Nowak nie ma udziałów w firmach ryczałtowych.");
}

// From 2022 the revenue is lowered by half of the health contributions paid
// (lump-sum act art. 11 ust. 1a); the data file keeps what was paid. A month
// of the 2025 case: revenue 10 000 at 8,5 % and 2 500 at 3 %, social 1 000
// spread 800 / 200, half of 769,43 is 384,72 spread 307,78 / 76,94: bases
// 8 892 and 2 223, lump sum 755,82 + 66,69 = 822,51, due 823 (the whole
// contribution gave 794). February takes half of 1 538,86 less January's
// 384,72, that is 384,71: 307,77 / 76,94, the same bases. 2023: 20 000 at
// 5,5 %, 1 400 social, half of 626,93 is 313,47: base 18 287, 1 005,79,
// due 1 006 (was 989). 2026: 20 000 at 8,5 %, 1 500 social, half of 830,58
// is 415,29: base 18 085, 1 537,23, due 1 537 (was 1 502). Before 2022 the
// health contribution came off the tax whole: 2021, 10 000 at 8,5 %, social
// 1 000, 300 from the tax: 765 - 300 = 465.
TEST_F(LumpSumCalcTest, HalfOfTheHealthPaidLowersTheRevenueFrom2022) {
  struct Case {
    int year;
    std::map<int, std::int64_t> revenue;  // position -> złoty, each month
    const char *social, *health;
    bool healthFromTax;
    const char *januaryHealth, *februaryHealth;
    std::int64_t due;
  };
  const Case cases[] = {
      {2025, {{2, 10000}, {4, 2500}}, "1000", "769.43", false, "384.72", "384.71", 823},
      {2023, {{3, 20000}}, "1400", "626.93", false, "313.47", "313.46", 1006},
      {2026, {{2, 20000}}, "1500", "830.58", false, "415.29", "415.29", 1537},
      {2021, {{2, 10000}}, "1000", "300", true, "0", "0", 465},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    revenue[1].clear();
    for (int m : {1, 2}) revenue[1][m] = c.revenue;
    Pit28Data d;
    for (int m : {1, 2}) {
      d.month(m).SetAmount(pit28::kSocial, A(c.social));
      d.month(m).SetAmount(c.healthFromTax ? pit28::kHealthTax : pit28::kHealthRevenue,
                           A(c.health));
    }
    ASSERT_TRUE(WritePit28DataFile(kOwner, c.year, d, Pit28Fields::Whole));
    for (int m : {1, 2}) {
      LumpSumComputation calc = Make(c.year, m, m);
      ASSERT_TRUE(calc.Prepare({Source(1, false, "Sklep")}));
      calc.Recompute();
      EXPECT_EQ(calc.healthDeducted(), A(m == 1 ? c.januaryHealth : c.februaryHealth)) << m;
      EXPECT_EQ(calc.due(), Zloty(c.due)) << m;
      ASSERT_TRUE(calc.Save(calc.due()));
    }
    Pit28Data back;
    ASSERT_TRUE(ReadPit28DataFile(kOwner, c.year, back));
    if (!c.healthFromTax) {
      EXPECT_EQ(back.month(1).GetAmount(pit28::kHealthRevenue), A(c.health));  // kept as paid
      EXPECT_EQ(back.month(2).GetAmount(pit28::kHealthDeducted), A(c.februaryHealth));
    }
  }
  EXPECT_TRUE(answers.asked().empty());
}

// A quarter takes half of its three payments: 2025, the first quarter of the
// month above. Revenue 30 000 at 8,5 % and 7 500 at 3 %, social 3 000 spread
// 2 400 / 600; half of 2 308,29 is 1 154,15 spread 923,32 / 230,83: bases
// 26 677 and 6 669, lump sum 2 267,55 + 200,07 = 2 467,62, due 2 468 (the
// whole contribution gave 2 382).
TEST_F(LumpSumCalcTest, AQuarterTakesHalfOfItsHealthPayments) {
  Pit28Data d;
  for (int m = 1; m <= 3; ++m) {
    revenue[1][m] = {{2, 10000}, {4, 2500}};
    d.month(m).SetAmount(pit28::kSocial, A("1000"));
    d.month(m).SetAmount(pit28::kHealthRevenue, A("769.43"));
  }
  ASSERT_TRUE(WritePit28DataFile(kOwner, 2025, d, Pit28Fields::Whole));
  LumpSumComputation calc = Make(2025, 1, 3);
  ASSERT_TRUE(calc.Prepare({Source(1, false, "Sklep")}));
  calc.Recompute();
  EXPECT_EQ(calc.healthDeducted(), A("1154.15"));
  const LumpSumGridRow* base = Summary(calc, "Podstawa opodatkowania");
  ASSERT_TRUE(base);
  EXPECT_EQ(base->amounts[2], Zloty(26677));
  EXPECT_EQ(base->amounts[4], Zloty(6669));
  EXPECT_EQ(calc.due(), Zloty(2468));
}

}  // namespace

// The 2 % of the lump-sum act's art. 12 ust. 1 (revenue of its art. 6 ust.
// 1d, from 2016) is taxed in its own column: 50 000 zł give 1 000 zł. It is
// no business revenue: the reliefs of art. 21 ust. 1 pkt 152-154 of the PIT
// act exempt and the health contribution (art. 11 ust. 1a) lowers only the
// 10 000 zł at 3 %. Before 2016 it was no rate at all: refused, named.
TEST_F(LumpSumCalcTest, TwoPercentRevenueIsTaxedInItsColumnAndIsNoBusiness) {
  struct Case {
    const char* name;
    int year;
    std::int64_t at3;  // revenue at 3 % beside 50 000 at 2 %
    bool relief;
    std::int64_t health;  // the month's health contribution paid
    std::int64_t exempt, healthDeducted, tax3, due;
  };
  const Case cases[] = {
      {"2 % alone", 2025, 0, false, 0, 0, 0, 0, 1000},
      {"relief: the 3 % only", 2025, 10000, true, 0, 10000, 0, 0, 1000},
      // Half of the 4 000 paid is deducted (art. 11 ust. 1a): 8 000 at 3 % is 240.
      {"health: the 3 % only", 2025, 10000, false, 4000, 0, 2000, 240, 1240},
      {"before 2022", 2020, 10000, false, 0, 0, 0, 300, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    revenue[1] = {{1, {{kLumpSumPosition2, 50000}, {4, c.at3}}}};
    Pit28Data d;
    d.month(1).SetAmount(pit28::kHealthRevenue, Zloty(c.health));
    ASSERT_TRUE(WritePit28DataFile(kOwner, c.year, d, Pit28Fields::Whole));
    LumpSumComputation calc = Make(c.year, 1, 1);
    ASSERT_TRUE(calc.Prepare({Source(1, false, "Gospodarstwo")}));
    calc.reliefs[0] = c.relief;
    calc.Recompute();
    EXPECT_EQ(calc.exempt(), Zloty(c.exempt));
    EXPECT_EQ(calc.healthDeducted(), Zloty(c.healthDeducted));
    const LumpSumGridRow* base = Summary(calc, "Podstawa opodatkowania");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->amounts[kLumpSumPosition2], Zloty(50000));
    const LumpSumGridRow* tax = Summary(calc, "Ryczałt");
    ASSERT_TRUE(tax);
    EXPECT_EQ(tax->amounts[kLumpSumPosition2], Zloty(1000));
    EXPECT_EQ(tax->amounts[4], Zloty(c.tax3));
    EXPECT_EQ(calc.due(), Zloty(c.due));
  }
  EXPECT_TRUE(answers.asked().empty());

  revenue[1] = {{1, {{kLumpSumPosition2, 50000}}}};
  LumpSumComputation early = Make(2015, 1, 1);
  EXPECT_FALSE(early.Prepare({Source(1, false, "Gospodarstwo")}));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.asked()[0].text.find("\"Gospodarstwo\" są przychody według stawki 2%, której w roku 2015 nie było"),
            std::string::npos);
}

// 2025, one business source at 17 %: social contributions of 15 000 and
// health contributions of 2 000 paid in January. The contributions are
// taken from the revenue as it comes (lump-sum act art. 11 ust. 1), half of
// the health ones (art. 11 ust. 1a) from what is left, each month up to its
// revenue. Stored in order: January 2 000 (deducted 2 000, due 0), February
// 10 000 (deducted 10 000, due 0). A January sale of 8 000 saved late makes
// January 10 000: deducted 10 000, due 0; February deducted 5 000 and health
// 1 000, 4 000 at 17 % = 680 (680 short, February's own); March 10 000
// with nothing left to deduct: 1 700. Taken as stored, March would deduct
// the 3 000 and the 1 000 January could not: 6 000 at 17 % = 1 020.
TEST_F(LumpSumCalcTest, AnEarlierMonthsLateRevenueIsComputedAgainBeforeTheMonthCarriesItsDeductions) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    std::filesystem::remove(Pit28DataFilePath(kOwner, 2025));
    Pit28Data entries;
    entries.month(1).SetAmount(pit28::kSocial, Zloty(15000));
    entries.month(1).SetAmount(pit28::kHealthRevenue, Zloty(2000));
    ASSERT_TRUE(WritePit28DataFile(kOwner, 2025, entries, Pit28Fields::Whole));
    revenue[1] = {{1, {{0, 2000}}}, {2, {{0, 10000}}}, {3, {{0, 10000}}}};
    const std::vector<LumpSumSource> sources = {Source(1, false, "Sklep")};
    for (int m = 1; m <= 2; ++m) {
      LumpSumComputation c = Make(2025, m, m);
      const std::size_t asked = answers.asked().size();
      ASSERT_TRUE(c.Prepare(sources));
      EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
      c.Recompute();
      EXPECT_EQ(c.revenueDeductions(), Zloty(m == 1 ? 2000 : 10000));
      EXPECT_EQ(c.due(), CAmount());
      ASSERT_TRUE(c.Save(c.due()));
    }
    revenue[1][1][0] = 10000;

    LumpSumComputation march = Make(2025, 3, 3);
    answers.Push(yes ? IDYES : IDNO);
    ASSERT_TRUE(march.Prepare(sources));
    EXPECT_NE(answers.lastText().find("- LUT.2025: zmieniły się wcześniejsze okresy; ryczałt zapisany 0.00 zł, "
                                      "po przeliczeniu 680.00 zł - niedopłata 680.00 zł za LUT.2025"),
              std::string::npos)
        << answers.lastText();
    ASSERT_EQ(march.Recomputed().size(), 2u);
    EXPECT_EQ(march.Recomputed()[0].lastMonth, 1);
    EXPECT_TRUE(march.Recomputed()[0].sumsChanged);
    EXPECT_EQ(march.Recomputed()[0].due, CAmount());
    EXPECT_EQ(march.Recomputed()[1].lastMonth, 2);
    EXPECT_EQ(march.Recomputed()[1].due, Zloty(680));
    march.Recompute();
    EXPECT_EQ(march.due(), Zloty(yes ? 1700 : 1020));

    Pit28Data stored;
    ASSERT_TRUE(ReadPit28DataFile(kOwner, 2025, stored));
    EXPECT_EQ(stored.month(1).GetAmount(pit28::kRevenueDeducted), Zloty(yes ? 10000 : 2000));
    EXPECT_EQ(stored.month(2).GetAmount(pit28::kRevenueDeducted), Zloty(yes ? 5000 : 10000));
    EXPECT_EQ(stored.month(2).GetAmount(pit28::kHealthDeducted), Zloty(yes ? 1000 : 0));
    EXPECT_EQ(stored.month(2).GetAmount(pit28::kDue), Zloty(yes ? 680 : 0));
    // The entries stay as the deductions sheet wrote them.
    EXPECT_EQ(stored.month(1).GetAmount(pit28::kSocial), Zloty(15000));
  }
}
