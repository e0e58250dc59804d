// The owner's year on the scale by the law of the year: the IKZE limit of
// each year and person, the child relief's refund capped by the social and
// health contributions, and the joint return barred by the flat rate or the
// lump sum of either spouse.
#include "annualreturn/ikzelimit.h"
#include "base/dates/month.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/tests/ownertaxtest.h"
#include "payroll/records/parms.h"
#include "pit36/edition29/pit36return.h"
#include "pit36/edition30/healthpaid.h"
#include "pit36/tests/pit36test.h"

namespace pit36owneryear_test {

using namespace ownertaxdata;
using PIT36_30::Return;

CAmount g_health;
bool FakeHealth(std::int32_t, int, CAmount& paid) {
  paid = g_health;
  return true;
}

class OwnerYearTest : public OwnerTaxTest {
 protected:
  OwnerYearTest() {
    g_health = CAmount();
    previous_ = PIT36_30::SetScaleHealthReader(&FakeHealth);
  }
  ~OwnerYearTest() override { PIT36_30::SetScaleHealthReader(previous_); }

  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  // The ZUS minimum base of the self-employed of each year, 60 % of the
  // forecast average wage of the budget act (5 922, 6 935, 7 824, 8 673 and
  // 9 420 zł for 2022 to 2026), as the payroll parameters hold it.
  void EnterParms() {
    const struct {
      int year;
      const char* minBase;
    } rows[] = {{2022, "3553.20"},
                {2023, "4161.00"},
                {2024, "4694.40"},
                {2025, "5203.80"},
                {2026, "5652.00"}};
    for (const auto& row : rows) {
      ParmsRec parms;
      parms.min_podst = A(row.minBase);
      ASSERT_TRUE(parms.SaveForMonth(CMonth(row.year, 1)));
    }
  }
  // Twelve months of PIT-5 records, each saved with the social
  // contributions given and nothing else.
  static void WriteMonths(std::int32_t ownerId, int year, const char* social = "0") {
    Pit5Year records{};
    for (Pit5Data& d : records) {
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kSocialContrib, A(social));
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(ownerId, year, m, records));
  }
  // A new return of the owner from his records.
  bool Fill(Return& r, bool ask = true, bool jointDefault = false) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.Person[0].address = {"PL", "ŁÓDZKIE", "Łódź", "Łódź",   "Piotrkowska",
                           "1",  "",        "Łódź", "90-001", {}};
    r.TaxOfficeCode = "1016";
    CIncomeSrcList0 notKept, business, other;
    EXPECT_TRUE(CollectIncomeSources(owner, r.TaxYear, notKept, business, other, nullptr));
    return r.FillNew(business, other, ask, jointDefault);
  }
  // The owner's business on the scale, revenue in January.
  void Business(std::int32_t ownerId, int year, std::int64_t revenue, std::int64_t costs = 0) {
    const std::int32_t shop = MakeSource("Sklep", true, false, year, {revenue}, {costs});
    SetShares(ownerId, {Share(false, shop, year, 1, year, 12)});
  }

 private:
  PIT36_30::ScaleHealthReader previous_;
};

// IKZE act art. 13a ust. 1 and 1a: 1,2 × the year's forecast average wage,
// 1,8 × for a person running a business; twice and three times the ZUS
// minimum base (60 % of it).
TEST_F(OwnerYearTest, TheIkzeLimitIsTheYearsAndThePersons) {
  EnterParms();
  const struct {
    int year;
    const char *employed, *business;
  } cases[] = {{2022, "7106.40", "10659.60"},
               {2023, "8322.00", "12483.00"},
               {2024, "9388.80", "14083.20"},
               {2025, "10407.60", "15611.40"},
               {2026, "11304.00", "16956.00"}};
  for (const auto& c : cases) {
    for (bool business : {false, true}) {
      const IkzeLimitAnswer a = annual::IkzeLimitOf(c.year, business);
      ASSERT_EQ(a.state, IkzeLimitAnswer::State::kKnown) << c.year;
      EXPECT_EQ(a.limit, A(business ? c.business : c.employed)) << c.year << business;
    }
  }
  // 2027's wage is not entered: 2026's row is in force, its base is not
  // 2027's; told, never taken.
  const IkzeLimitAnswer missing = annual::IkzeLimitOf(2027, true);
  EXPECT_EQ(missing.state, IkzeLimitAnswer::State::kUnknown);
  EXPECT_NE(missing.why.find("na rok 2027"), std::string::npos);
  EXPECT_EQ(annual::IkzeLimitOf(2021, true).state, IkzeLimitAnswer::State::kUnchecked);
  EXPECT_TRUE(answers.asked().empty());
}

// 2025, the owner's business of 100 000: IKZE 15 000 is within 15 611,40
// (1,8 × 8 673) and deducted: base 85 000, tax 10 200 - 3 600 = 6 600 (the
// one 14 083,20 of every year refused it). A grosz above the limit is
// refused with the figure and the year.
TEST_F(OwnerYearTest, ASelfEmployedsIkzeIsCheckedAgainstHisYearsLimit) {
  EnterParms();
  Business(owner, 2025, 100000);
  WriteMonths(owner, 2025);
  Return r(owner, 2025);
  ASSERT_TRUE(Fill(r)) << answers.lastText();
  const struct {
    const char* ikze;
    bool passes;
  } cases[] = {{"15000", true}, {"15611.40", true}, {"15611.41", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ikze);
    r.PitO.EnterAmount(PITOPg::Ikze, 0, A(c.ikze));
    ASSERT_TRUE(r.RecalcAll());
    ScopedMsgBoxAnswers boxes;
    EXPECT_EQ(r.PitO.Validate(), c.passes ? 0 : 6452);
    if (c.passes) {
      EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
    } else {
      EXPECT_EQ(
          boxes.lastText(),
          "Wpłaty na IKZE podatnika nie mogą być większe niż " +
              A("15611.40").FormatEx(true, 2, true, false, true) +
              " zł - limit na rok 2025 dla osoby prowadzącej pozarolniczą działalność gospodarczą");
    }
  }
  r.PitO.EnterAmount(PITOPg::Ikze, 0, A("15000"));
  ASSERT_TRUE(r.RecalcAll());
  EXPECT_EQ(r.P(316), A("6600"));
}

// Four years and statuses: 2022 self-employed 12 000 above 10 659,60; 2023
// 8 322,00 for a person without a business and 12 483,00 with one; 2024 a
// joint return whose spouse has wages only, 10 000 above 9 388,80 (the
// owner's own 14 083,20 holds); 2026 11 304,00 and 16 956,00.
TEST_F(OwnerYearTest, EachPersonHasTheLimitOfHisStatus) {
  EnterParms();
  const struct {
    int year;
    bool ownerBusiness;
    int person;  // whose IKZE
    const char *atLimit, *above;
  } cases[] = {
      {2022, true, 0, "10659.60", "12000"},    {2023, false, 0, "8322.00", "8322.01"},
      {2023, true, 0, "12483.00", "12483.01"}, {2024, true, 1, "9388.80", "10000"},
      {2024, true, 0, "14083.20", "14083.21"}, {2026, false, 0, "11304.00", "11304.01"},
      {2026, true, 0, "16956.00", "16956.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.year << " business " << c.ownerBusiness << " person " << c.person);
    Return r(0, static_cast<std::int16_t>(c.year));
    SetPersons(r, c.person == 1);
    r.PitO.returnKind = c.person == 1 ? 2 : 1;  // as the filling sets it
    if (c.ownerBusiness) {                      // the owner's business on PIT/B
      r.PitB[0].ownActivity = true;
      r.PitB[0].ownRevenueFilled = A("200000");
    }
    r.P(89) = A("150000");  // wages, of the spouse too
    r.P(PIT36_30::Of(1, 89)) = A("150000");
    for (const char* ikze : {c.atLimit, c.above}) {
      r.PitO.EnterAmount(PITOPg::Ikze, c.person, A(ikze));
      ASSERT_TRUE(r.RecalcAll());
      ScopedMsgBoxAnswers boxes;
      const int control = r.PitO.Validate();
      if (ikze == c.atLimit) {
        EXPECT_EQ(control, 0) << boxes.lastText();
      } else {
        EXPECT_EQ(control, 6452 + c.person);
        EXPECT_NE(boxes.lastText().find(A(c.atLimit).FormatEx(true, 2, true, false, true) +
                                        " zł - limit na rok " + std::to_string(c.year)),
                  std::string::npos)
            << boxes.lastText();
      }
    }
  }
}

// PIT act art. 27f ust. 8 from 2022: the refund of the child relief the tax
// could not take is capped by the social and health contributions paid.
// 2024 alone: income 30 000, social 1 200 (base 28 800, tax 0), health
// 4 200 from the owner's ZUS data, two children of 12 months at 92,67:
// relief 2 224,08, cap 1 200 + 4 200 = 5 400, refund 2 224,08 (the social
// contributions alone gave 1 200,00). Without health the cap stays 1 200.
TEST_F(OwnerYearTest, TheChildReliefRefundIsCappedBySocialAndHealthContributions) {
  const struct {
    const char *health, *contributions, *refund;
  } cases[] = {{"4200", "5400", "2224.08"}, {"0", "1200", "1200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    g_health = A(c.health);
    Business(owner, 2024, 30000);
    WriteMonths(owner, 2024, "100");
    Return r(owner, 2024);
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    EXPECT_EQ(r.Person[0].healthPaid, A(c.health));
    r.PitO.childCount = 2;
    r.PitO.EnterChildMonths(0, 0, 12);
    r.PitO.EnterChildMonths(1, 0, 12);
    ASSERT_TRUE(r.RecalcAll());
    EXPECT_TRUE(r.P(316).IsZero());
    EXPECT_EQ(r.P(426), A("2224.08"));
    EXPECT_EQ(r.P(424), A(c.contributions));
    EXPECT_EQ(r.P(428), A(c.refund));
  }
}

// Art. 6 ust. 8 pkt 1 (Dz.U. 2021 poz. 2105): no joint return when either
// spouse had revenue of the year taxed by art. 30c or the lump sum on
// recorded revenue, private rental aside. 2024: the owner on the scale with
// income 84 000; alone 84 000 × 12 % - 3 600 = 6 480, jointly with a spouse
// of no income 2 × (42 000 × 12 % - 3 600) = 2 880.
struct JointCase {
  const char* what;
  bool generalRules, rental;
  std::uint8_t flatRate;
  std::int64_t revenue;  // the spouse's, with costs as large
  const char* bar;       // nullptr: asked, joint
};
std::ostream& operator<<(std::ostream& os, const JointCase& c) { return os << c.what; }

class JointBarTest : public OwnerYearTest, public ::testing::WithParamInterface<JointCase> {};

TEST_P(JointBarTest, TheSpousesFlatRateOrLumpSumBarsTheJointReturn) {
  const JointCase& c = GetParam();
  ASSERT_TRUE(SaveSpouseRecord(SampleSpouse(), owner, 2024));
  Business(owner, 2024, 84000);
  WriteMonths(owner, 2024);
  const std::int32_t spouse = MakeOwner("Nowak", "Anna", "", SampleSpouse().pesel);
  const std::int32_t theirs =
      MakeSource("Pracownia", c.generalRules, c.rental, 2024, {c.revenue}, {c.revenue});
  SetShares(spouse, {Share(false, theirs, 2024, 1, 2024, 12)});
  SetPitParams(spouse, 2024, c.flatRate, 0);
  WriteMonths(spouse, 2024);

  answers.Push(IDYES);  // the joint question, when asked
  Return r(owner, 2024);
  ASSERT_TRUE(Fill(r)) << answers.lastText();
  ASSERT_FALSE(answers.asked().empty());
  const std::string first = answers.asked()[0].text;
  if (!c.bar) {
    EXPECT_EQ(first, "Zeznanie wspólne z małżonkiem?");
    EXPECT_TRUE(r.Joint);
    EXPECT_EQ(r.P(316), A("2880"));
    return;
  }
  EXPECT_EQ(
      first,
      std::string("Wspólne opodatkowanie z małżonkiem nie przysługuje, bo małżonek osiągał w roku "
                  "2024 przychody opodatkowane ") +
          c.bar +
          " (art. 6 ust. 8 pkt 1 ustawy o podatku dochodowym od osób fizycznych).\nZeznanie "
          "zostanie wypełnione dla samego podatnika.");
  EXPECT_FALSE(r.Joint);
  EXPECT_EQ(r.P(316), A("6480"));
  // A joint return filled quietly (as a stored one is checked against the
  // books) is refused by the check, the article named.
  Return quiet(owner, 2024);
  ASSERT_TRUE(Fill(quiet, false, true));
  EXPECT_TRUE(quiet.Joint);
  ScopedMsgBoxAnswers boxes;
  EXPECT_EQ(quiet.ValidateMain(quiet.VariantIndex), 6945);
  EXPECT_EQ(
      boxes.lastText().rfind("Wspólne opodatkowanie z małżonkiem nie przysługuje, bo małżonek", 0),
      0u);
}

const JointCase kJointCases[] = {
    {"flat rate", true, false, 1, 10000, "podatkiem liniowym (art. 30c ustawy)"},
    {"lump sum", false, false, 0, 10000, "ryczałtem od przychodów ewidencjonowanych"},
    {"flat rate without revenue of the year", true, false, 1, 0, nullptr},
    {"lump sum on private rental", false, true, 0, 10000, nullptr},
    {"both on the scale (control)", true, false, 0, 10000, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Spouse, JointBarTest, ::testing::ValuesIn(kJointCases));

// Edition (29), 2021: the same bar, as amended already for the returns of
// 2021; the spouse's lump sum of the year is told instead of asked, and a
// quiet joint filling is refused by the check.
TEST_F(OwnerYearTest, TheJointReturnOf2021IsBarredAlike) {
  ASSERT_TRUE(SaveSpouseRecord(SampleSpouse(), owner, 2021));
  const std::int32_t spouse = MakeOwner("Nowak", "Anna", "", SampleSpouse().pesel);
  const std::int32_t theirs = MakeSource("Pracownia", false, false, 2021, {10000});
  SetShares(spouse, {Share(false, theirs, 2021, 1, 2021, 12)});
  for (bool ask : {true, false}) {
    SCOPED_TRACE(ask);
    PIT36_29::Return r(owner, 2021);
    r.persons[0] = {"5260250274", "75051712345", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.mainPage.officeCode = "1016";
    CIncomeSrcList0 none;
    ScopedMsgBoxAnswers boxes;
    ASSERT_TRUE(r.FillFromRecords(none, none, ask, true)) << boxes.lastText();
    const std::string told =
        "Wspólne opodatkowanie z małżonkiem nie przysługuje, bo małżonek osiągał w roku 2021 "
        "przychody "
        "opodatkowane ryczałtem od przychodów ewidencjonowanych (art. 6 ust. 8 pkt 1 ustawy o "
        "podatku "
        "dochodowym od osób fizycznych).";
    if (ask) {
      ASSERT_FALSE(boxes.asked().empty());
      EXPECT_EQ(boxes.asked()[0].text,
                told + "\nZeznanie zostanie wypełnione dla samego podatnika.");
      EXPECT_FALSE(r.joint);
    } else {
      EXPECT_TRUE(r.joint);
      EXPECT_EQ(r.ValidateMain(), 6945);
      EXPECT_EQ(boxes.lastText(), told);
    }
  }
}

}  // namespace pit36owneryear_test
