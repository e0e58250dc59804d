// The owners' two health-contribution models: the contributions of a set as
// the rules compute them, and the whole way from the books through the stored
// row to the monthly settlement's readers.
#include <gtest/gtest.h>

#include "firms/sourcestore.h"
#include "ledger/lumpsum/lumpsumcalc.h"
#include "ownertax/advances/pit5base.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"
#include "payroll/records/parms.h"
#include "zus/health/healthreaders.h"
#include "zus/health/zdrowpit.h"
#include "zus/health/zdrowppe.h"

namespace {

using namespace ownertaxdata;

TEST(ZdrowPitCompute, MonthsFollowTheFormOfTaxationAndTheMinimum) {
  struct Case {
    const char* what;
    int year;
    bool linear, linear13;
    std::uint16_t active;
    std::vector<CAmount> income, soc, adj;  // rows from February
    std::vector<CAmount> net, basis, contrib;
  } cases[] = {
      {"scale: below the minimum pays the minimum", 2024, false, false, 0x003, {Zloty(1000), Zloty(9000)}, {Zloty(0), Zloty(0)}, {},
       {Zloty(1000), Zloty(8000)}, {Zloty(4242), Zloty(8000)}, {Zloty(381, 78), Zloty(720)}},
      {"scale: a loss counts nothing and later income first covers it", 2024, false, false, 0x007,
       {Zloty(-3000), Zloty(2000), Zloty(10000)}, {Zloty(0), Zloty(0), Zloty(0)}, {}, {Zloty(0), Zloty(2000), Zloty(8000)}, {Zloty(4242), Zloty(4242), Zloty(8000)}, {Zloty(381, 78), Zloty(381, 78), Zloty(720)}},
      {"social contributions above the income pass to later rows", 2024, false, false, 0x003, {Zloty(1000), Zloty(11000)},
       {Zloty(1500), Zloty(500)}, {}, {Zloty(0), Zloty(9000)}, {Zloty(4242), Zloty(9000)}, {Zloty(381, 78), Zloty(810)}},
      {"linear: 4.9 % under the minimum is replaced by it", 2024, true, true, 0x003, {Zloty(2000), Zloty(50000)}, {Zloty(0), Zloty(0)}, {},
       {Zloty(2000), Zloty(48000)}, {Zloty(4242), Zloty(48000)}, {Zloty(381, 78), Zloty(2352)}},
      {"a correction of the previous month counts on", 2024, false, false, 0x003, {Zloty(5000), Zloty(10000)}, {Zloty(0), Zloty(0)},
       {Zloty(1000)}, {Zloty(6000), Zloty(5000)}, {Zloty(6000), Zloty(5000)}, {Zloty(540), Zloty(450)}},
      {"from 2025 the minimum is 75 % of the minimum wage", 2025, false, false, 0x001, {Zloty(100)}, {Zloty(0)}, {}, {Zloty(100)},
       {Zloty(3181, 50)}, {Zloty(286, 34)}},
  };
  for (const Case& c : cases) {
    ZdrowPitModel m(1, c.year);
    m.minWage = Zloty(4242);
    m.rate = CRatio(900);
    ZdrowPitSet& s = m.sets[0];
    s.linear = c.linear;
    s.linear13 = c.linear13;
    s.active = c.active;
    for (std::size_t k = 0; k < c.income.size(); ++k) s.income[k] = c.income[k];
    for (std::size_t k = 0; k < c.soc.size(); ++k) s.soc[k] = c.soc[k];
    for (std::size_t k = 0; k < c.adj.size(); ++k) m.adj[k] = c.adj[k];
    m.Compute(0, true);
    for (std::size_t k = 0; k < c.net.size(); ++k) {
      EXPECT_EQ(s.net[k], c.net[k]) << c.what << " row " << k;
      EXPECT_EQ(s.basis[k], c.basis[k]) << c.what << " row " << k;
      EXPECT_EQ(s.contrib[k], c.contrib[k]) << c.what << " row " << k;
    }
  }
}

// The minimum under the scale by contribution year (February to January):
// the whole minimum wage, 75 % of it for February 2025 - January 2026 only
// (act on health care services financed from public funds, art. 81 ust. 2 and
// the interim rule of its amendment in force from 1 January 2025). January of
// the year after is the contribution year's last row.
TEST(ZdrowPitCompute, TheMinimumBasisIsTheShareOfTheMinimumWageOfItsContributionYear) {
  struct Case {
    int year;
    CAmount minWage, basis, contrib;
  } const cases[] = {
      {2024, Zloty(4242), Zloty(4242), Zloty(381, 78)},
      {2025, Zloty(4666), Zloty(3499, 50), Zloty(314, 96)},
      {2026, Zloty(4806), Zloty(4806), Zloty(432, 54)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    ZdrowPitModel m(1, c.year);
    m.minWage = c.minWage;
    m.rate = CRatio(900);
    ZdrowPitSet& s = m.sets[0];
    s.active = 0x801;  // February and January of the year after
    s.income[0] = Zloty(100);
    s.income[11] = Zloty(200);
    m.Compute(0, true);
    EXPECT_EQ(m.MinimumBasis(), c.basis);
    for (std::size_t k : {std::size_t{0}, std::size_t{11}}) {
      EXPECT_EQ(s.basis[k], c.basis) << "row " << k;
      EXPECT_EQ(s.contrib[k], c.contrib) << "row " << k;
    }
  }
}

TEST(ZdrowPitCompute, JanuaryWithANewFormPaysTheMinimumOnNothing) {
  ZdrowPitModel m(1, 2024);
  m.minWage = Zloty(4242);
  m.rate = CRatio(900);
  ZdrowPitSet& s = m.sets[0];
  s.active = 0x0C00;
  s.linear = false;
  s.linear13 = true;
  s.income[10] = Zloty(50000);
  s.income[11] = Zloty(60000);
  s.soc[11] = Zloty(1000);
  m.Compute(0, true);
  EXPECT_EQ(s.income[11], CAmount());
  EXPECT_EQ(s.soc[11], CAmount());
  EXPECT_EQ(s.net[11], CAmount());
  EXPECT_EQ(s.basis[11], Zloty(4242));
  EXPECT_EQ(s.contrib[11], Zloty(381, 78));
  EXPECT_EQ(s.cumul[11], Zloty(4500) + Zloty(381, 78));
}

TEST(ZdrowPitCompute, TheYearIsSettledByItsForm) {
  struct Case {
    const char* what;
    bool linear, sw2022;
    CAmount income, soc;
    CAmount basis, contrib;
  } cases[] = {
      {"scale", false, false, Zloty(120000), Zloty(10000), Zloty(110000), Zloty(9900)},
      {"scale below the minimum sum", false, false, Zloty(5000), Zloty(0), Zloty(4242 * 2), Zloty(763, 56)},
      {"linear: 4.9 % of the net when above 9 % of the minimum sum", true, false, Zloty(120000), Zloty(10000), Zloty(110000), Zloty(5390)},
      {"linear: 9 % of the minimum sum when larger", true, false, Zloty(10000), Zloty(0), Zloty(4242 * 2), Zloty(763, 56)},
      {"linear moved back to the scale in 2022", true, true, Zloty(120000), Zloty(10000), Zloty(110000), Zloty(9900)},
  };
  for (const Case& c : cases) {
    ZdrowPitModel m(1, 2024);
    m.minWage = Zloty(4242);
    m.rate = CRatio(900);
    ZdrowPitSet& s = m.sets[0];
    s.linear = c.linear;
    s.sw2022 = c.sw2022;
    s.contrib[0] = s.contrib[1] = Zloty(400);
    s.aIncome = c.income;
    s.aSoc = c.soc;
    m.Compute(0, false);
    EXPECT_EQ(s.aBasis, c.basis) << c.what;
    EXPECT_EQ(s.aContrib, c.contrib) << c.what;
    EXPECT_EQ(s.diff, c.contrib - Zloty(800)) << c.what;
  }
}

TEST(ZdrowPpeCompute, ThePreviousYearAndThe2022ChangeSettleTheYear) {
  ZdrowPpeModel m(1, 2024);
  m.averagePay = Zloty(8549, 18);
  ZdrowPpeSet& s = m.sets[0];
  s.active = 0x0FFF;
  for (int k = 0; k < 12; ++k) {
    s.income[k] = Zloty(10000 * (k + 1));
    s.contrib[k] = Zloty(461, 66);
  }
  s.income0 = Zloty(250000);
  s.basis0 = Zloty(8549, 18);
  s.contrib0 = Zloty(769, 43);
  s.aNet = Zloty(120000);
  m.basisChoice = 1;
  m.Compute(0);
  EXPECT_EQ(s.due, Grosze(76943 * 12));
  EXPECT_EQ(s.aBasis, Grosze(854918 * 12));
  EXPECT_EQ(s.aContrib, Zloty(9233, 11));
  // 2022 back to the scale: the income or the minimum wage × months, without
  // January, and January of 2023 when the owner goes on.
  ZdrowPpeModel y(1, 2022);
  y.minWage = Zloty(3010);
  y.continues = true;
  ZdrowPpeSet& t = y.sets[0];
  t.sw2022 = true;
  t.active = 0x0FFF;
  for (int k = 0; k < 12; ++k) t.contrib[k] = Zloty(300);
  t.aNet = Zloty(20000);
  y.Compute(0);
  EXPECT_EQ(t.aBasis, Zloty(3010 * 12));
  EXPECT_EQ(t.aContrib, Zloty(3250, 80));
  EXPECT_EQ(t.due, Zloty(300 * 11) + Zloty(270, 90));
}

class HealthModelsTest : public OwnerTaxTest {
 protected:
  void SetUp() override {
    ParmsRec parms;
    parms.placa_min = Zloty(4242);
    parms.rt_zdrow = CRatio(900);
    ASSERT_TRUE(parms.SaveForMonth(CMonth(2024, 1)));
    owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");
  }
  std::int32_t owner = 0;
};

TEST_F(HealthModelsTest, AStoredScaleYearReachesTheSettlementAndComparesEqual) {
  const std::int32_t shop = MakeSource("Sklep", true, false, 2024, {20000, 20000, 20000}, {5000, 5000, 5000});
  SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12)});
  CIncomeSrcList0 lump, general, rental;
  bool continues = false;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, &continues));
  ZdrowPitModel fresh(owner, 2024);
  ASSERT_TRUE(fresh.Load(general, false, false, false));
  EXPECT_TRUE(fresh.isNew);
  const ZdrowPitSet& s = fresh.sets[0];
  EXPECT_EQ(s.active, 0x07FF);  // February to December; January not reported
  EXPECT_EQ(s.income[0], Zloty(15000));
  EXPECT_EQ(s.income[2], Zloty(45000));
  EXPECT_EQ(s.income[3], Zloty(45000));
  EXPECT_EQ(s.contrib[0], Zloty(1350));
  EXPECT_EQ(s.contrib[3], Zloty(381, 78));
  EXPECT_EQ(s.aIncome, Zloty(45000));
  ASSERT_TRUE(fresh.Save());
  ZdrowPitModel again(owner, 2024);
  ASSERT_TRUE(again.Load(general, false, false, false));
  EXPECT_FALSE(again.isNew);
  EXPECT_TRUE(again.equal);
  bool found = false;
  MonthHealth month;
  ZusAnnualHealth annual;
  ASSERT_TRUE(GetHealthContribForMonth(owner, 2024, 3, found, month, annual));
  EXPECT_TRUE(found);
  EXPECT_EQ(month.contrib, Zloty(1350));
  EXPECT_EQ(month.income, Zloty(15000));
  // The books change: the recomputed set differs and takes over.
  ZrdRecord source;
  ZrdStatYear figures;
  std::vector<SuspensionList::Period> suspensions;
  ASSERT_TRUE(LoadIncomeSource(shop, 2024, source, figures, suspensions));
  figures.values[kZrdRevenue][0] = Zloty(30000);
  ASSERT_TRUE(SaveIncomeSource(source, 2024, figures, suspensions));
  ZdrowPitModel changed(owner, 2024);
  ASSERT_TRUE(changed.Load(general, false, false, false));
  EXPECT_FALSE(changed.equal);
  EXPECT_TRUE(changed.Differs(ZdrowPitModel::kIncome, 0));
  changed.TakeOverRecomputed();
  EXPECT_TRUE(changed.equal);
  EXPECT_EQ(changed.sets[0].income[0], Zloty(25000));
}

TEST_F(HealthModelsTest, ALumpSumYearReachesTheSettlementByThePreviousYear) {
  const std::int32_t kiosk = MakeSource("Kiosk", false, false, 2024, {30000, 35000, 10000});
  SetShares(owner, {Share(false, kiosk, 2024, 1, 2024, 12)});
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  ZdrowPpeModel m(owner, 2024);
  ASSERT_TRUE(m.Load(lump, false, false));
  const ZdrowPpeSet& s = m.sets[0];
  EXPECT_EQ(s.active, 0x0FFF);
  EXPECT_EQ(s.income[0], Zloty(30000));
  EXPECT_EQ(s.income[1], Zloty(65000));
  EXPECT_EQ(s.income[11], Zloty(75000));
  // The fourth quarter of 2023: 7767.85.
  EXPECT_EQ(s.percent[0].GetValue(), 6000);
  EXPECT_EQ(s.contrib[0], Zloty(419, 46));
  EXPECT_EQ(s.percent[1].GetValue(), 10000);
  EXPECT_EQ(s.contrib[1], Zloty(699, 11));
  m.SetPreviousIncome(Zloty(50000));
  m.SetBasisChoice(1);
  EXPECT_EQ(s.due, Grosze(41946 * 12));
  ASSERT_TRUE(m.Save());
  bool found = false;
  MonthHealth month;
  ZusAnnualHealth annual;
  ASSERT_TRUE(GetLumpHealthContribForMonth(owner, 2024, 2, found, month, annual));
  EXPECT_TRUE(found);
  EXPECT_TRUE(month.flag);
  EXPECT_EQ(month.contrib, Zloty(419, 46));
  EXPECT_EQ(month.income, Zloty(50000));
  // A new year takes December's revenue as the previous year's.
  ZdrowPpeModel next(owner, 2025);
  CIncomeSrcList0 none;
  ASSERT_TRUE(next.Load(none, false, false));
  EXPECT_EQ(next.sets[1].income0, Zloty(75000));
}

// Revenue at 2 % (processed products of one's own farm, art. 6 ust. 1d and
// 12 ust. 1 of the lump-sum act) is no business revenue: the health
// contribution's revenue keeps to the 30 000 zł at the kiosk's rate.
TEST_F(HealthModelsTest, ALumpSumYearsRevenueAtTwoPercentIsNoHealthRevenue) {
  const std::int32_t kiosk = MakeSource("Kiosk", false, false, 2024, {30000});
  ZrdStatYear figures;
  ASSERT_TRUE(LoadZrdStatYear(kiosk, 2024, figures));
  figures.values[kZrdIncome9][0] = Zloty(50000);
  ASSERT_TRUE(SaveZrdStatSeries(kiosk, 2024, figures, {kZrdIncome9}));
  SetShares(owner, {Share(false, kiosk, 2024, 1, 2024, 12)});
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  ZdrowPpeModel m(owner, 2024);
  ASSERT_TRUE(m.Load(lump, false, false));
  EXPECT_EQ(m.sets[0].income[0], Zloty(30000));
  EXPECT_EQ(m.sets[0].income[11], Zloty(30000));
}

// A year whose fourth quarter before is neither built in nor fetched (no
// server here) opens no lump-sum table: the user is told which quarter is
// missing and no other quarter's bands stand in.
TEST_F(HealthModelsTest, ALumpSumYearWithoutItsQuarterIsToldAndNotComputed) {
  const std::int32_t kiosk = MakeSource("Kiosk", false, false, 2027, {30000});
  SetShares(owner, {Share(false, kiosk, 2027, 1, 2027, 12)});
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2027, lump, general, rental, nullptr));
  ScopedMsgBoxAnswers answers;
  ZdrowPpeModel m(owner, 2027);
  EXPECT_FALSE(m.Load(lump, false, false));
  EXPECT_EQ(answers.lastText().rfind("Brak przeciętnego wynagrodzenia za IV kwartał 2026 r.", 0), 0u);
}

// A partner's part of an amount is one grosz wherever it is taken: 70 % of
// 18 000,05 is 12 600,035, so 12 600,04; 30 % is 5 400,015, so 5 400,02 (PIT
// act art. 8 ust. 1, lump-sum act art. 8: the partner's revenue in
// proportion to his share). A partnership on general rules and one on the
// lump sum, each with 18 000,05 in January and in July, held at 70 % to June
// and 30 % from July: the advance, PIT/B in both of its row modes and the
// health table take the same parts, and so do the lump-sum month and
// PIT-28/B.
TEST_F(HealthModelsTest, APartnersPartIsTheSameGroszOnEverySheet) {
  const CAmount amount = Zloty(18000, 5);
  const auto source = [&](const char* name, bool generalRules) {
    ZrdRecord r;
    r.name = name;
    r.generalRules = generalRules;
    r.nip = "5260250274";
    ZrdStatYear figures;
    for (int m : {0, 6}) figures.values[generalRules ? kZrdRevenue : kZrdIncome20][static_cast<std::size_t>(m)] = amount;
    EXPECT_TRUE(SaveIncomeSource(r, 2024, figures, {}));
    return r.id;
  };
  const std::int32_t alfa = source("Alfa sp.j.", true), beta = source("Beta s.c.", false);
  std::vector<OwnerShareRow> rows;
  for (const std::int32_t id : {alfa, beta}) {
    rows.push_back(Share(false, id, 2024, 1, 2024, 6, {1, 70, 100}));
    rows.push_back(Share(false, id, 2024, 7, 2024, 12, {1, 30, 100}));
  }
  SetShares(owner, rows);
  CIncomeSrcList0 lump, general, rental;
  ASSERT_TRUE(CollectIncomeSources(owner, 2024, lump, general, rental, nullptr));
  ASSERT_EQ(general.size(), 1u);
  ASSERT_EQ(lump.size(), 1u);
  const CAmount seventy = Zloty(12600, 4), thirty = Zloty(5400, 2), both = Zloty(18000, 6);

  // The advances of January and of July.
  for (const auto& [month, part] : {std::pair{1, seventy}, std::pair{7, both}}) {
    CIncomeSrcList lines;
    CAmount revenue, costs;
    ASSERT_TRUE(BuildSourceLines(general, 2024, month, false, false, lines, revenue, costs));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].revenue, part) << month;
    EXPECT_EQ(revenue, part) << month;
  }
  // PIT/B: one row of the year, or a row for each share.
  CAmount revenues[12], costs[12];
  ASSERT_TRUE(LoadZrdStatRevenueCosts(alfa, 2024, revenues, costs, false, false));
  int oneRow = -1, byShare = 1;
  const std::vector<PartnershipPart> whole = SplitPartnership(general[0], revenues, costs, oneRow);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].ownerRevenue, both);
  const std::vector<PartnershipPart> split = SplitPartnership(general[0], revenues, costs, byShare);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].ownerRevenue, seventy);
  EXPECT_EQ(split[1].ownerRevenue, thirty);
  // The health table: the income to January, to July.
  ZdrowPitModel health(owner, 2024);
  ASSERT_TRUE(health.Load(general, false, false, false));
  EXPECT_EQ(health.sets[0].income[0], seventy);
  EXPECT_EQ(health.sets[0].income[6], both);

  // The lump-sum month of January.
  LumpSumOwner o;
  o.ownerId = owner;
  o.year = 2024;
  o.firstMonth = o.lastMonth = 1;
  o.threshold = o.splitThreshold = Zloty(100000);
  LumpSumSource s;
  s.id = beta;
  s.name = "Beta s.c.";
  for (std::size_t m = 0; m < 12; ++m) s.shares[m] = lump[0].shares[m];
  LumpSumComputation month(o);
  ASSERT_TRUE(month.Prepare({s}));
  month.Recompute();
  EXPECT_EQ(month.revenue()[0], seventy);
  // PIT-28/B of the year.
  CAmount lumpRevenue[12][kLumpSumPositions];
  ASSERT_TRUE(LoadZrdStatIncome(beta, 2024, lumpRevenue, false));
  PartnershipRow row;
  row.BuildPartnershipRow("Beta s.c.", lump[0].shares.data(), lumpRevenue, 0, "", "", "", "");
  EXPECT_EQ(row.taxpayerRevenue[0], both);
  EXPECT_EQ(row.taxpayerRevenueTotal, both);
}

}  // namespace
