// A new return filled from the owner's records: sources, the lump-sum data
// file, the spouse, last year's filed return and the health contributions.
#include <gtest/gtest.h>

#include <deque>

#include "base/xml/xmldom.h"
#include "edeclarations/register/edekregister.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit28/edition25/additions.h"
#include "pit28/edition25/pit28return.h"
#include "pit28/tests/pit28test.h"

namespace pit28fill_test {

using namespace ownertaxdata;
using PIT28_25::PIT28Return;

bool g_healthRead = true;
CAmount g_due, g_annual;
bool FakeHealth(std::int32_t, int, CAmount& due, CAmount& annual) {
  due = g_due;
  annual = g_annual;
  return g_healthRead;
}

class Pit28FillTest : public OwnerTaxTest {
 protected:
  Pit28FillTest() {
    g_healthRead = true;
    g_due = g_annual = CAmount();
    previous_ = PIT28_25::SetLumpSumHealthReader(&FakeHealth);
  }
  ~Pit28FillTest() override { PIT28_25::SetLumpSumHealthReader(previous_); }

  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  CIncomeSrcList0 Sources(int year) {
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return lump;
  }
  void Start(PIT28Return& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.RentalRateThreshold = A("100000");
    r.TaxOfficeCode = "1016";
  }

 private:
  PIT28_25::LumpSumHealthReader previous_;
};

TEST_F(Pit28FillTest, AReturnIsFilledFromTheSourcesTheDataFileTheSpouseAndLastYear) {
  const std::int32_t source = MakeSource("Sklep", false, false, 2024, {10000, 10000, 10000});
  SetShares(owner, {Share(false, source, 2024, 1, 2024, 12)});
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.firstName = "Anna";
  spouse.lastName = "Nowak";
  spouse.birthDate = MakePackedDate(1980, 1, 1);
  spouse.taxOffice = "US Łódź-Bałuty";
  spouse.countryCode = SpouseRecord::kSameAddress;
  ASSERT_TRUE(SaveSpouseRecord(spouse, owner, 2024));

  Pit28Data data;
  for (int m = 1; m <= 3; ++m) {
    Pit28MonthData& d = data.month(m);
    d.SetByte(pit28::kStatus, m == 3 ? 1 : 2);  // March not computed yet
    d.SetAmount(pit28::kDue, A("1700"));
    d.SetAmount(pit28::kPaid, A("1700.40"));
    d.SetAmount(pit28::kHealthRevenue, A("300"));
    d.SetAmount(pit28::kInternet, A("100"));
  }
  data.month(2).SetText(pit28::kText1, "ulga rehabilitacyjna");
  const char krs[] = "0000012345";
  std::copy(krs, krs + 10, data.totals.bytes.begin() + 28);
  data.totals.bytes[160] = 1;
  ASSERT_TRUE(WritePit28DataFile(owner, 2024, data, Pit28Fields::Whole));

  // Last year's return, filed, with PIT/O and a child on it.
  {
    PIT28Return last(owner, 2023);
    Start(last);
    last.Address = {"PL", "ŁÓDZKIE", "Łódź", "Łódź", "Piotrkowska", "12", "3", "Łódź", "90-001", {}};
    last.Page.OwnRevenueByRate[0] = A("60000");
    last.Page.HealthContribFromBooks = A("4000");  // paid: 2 000 deducted
    PitOChildRow child;
    child.pesel = "15210101238";
    child.firstName = "Ola";
    child.surname = "Nowak";
    child.birth = MakePackedDate(2015, 1, 1);
    child.relief[0] = A("1112.04");
    child.monthCount[0] = 12;
    last.PitO.children.push_back(child);
    last.PitO.RecountChildren();
    last.PitO.At(PITOPg::Internet, 0) = A("500");
    last.Page.TakeOverYearData(Pit28YearTotals{}, false);
    ASSERT_TRUE(last.HasPitO());
    XmlElemRef doc, wz;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT28_25::Pit28Focus focus;
    ASSERT_TRUE(last.WriteXml(doc, wz, formName, filler, symbol, false, focus)) << answers.lastText();
    ASSERT_TRUE(EdekRegKey(1, owner, "").SaveToRegister("PIT-28", formName, MakePackedDate(2023, 1, 1),
                                                       MakePackedDate(2023, 12, 31), 0, 16, 0, filler,
                                                       doc.ToXmlText(true), "", "", "", "", nullptr, 0));
  }
  g_due = A("3000");
  g_annual = A("2400");

  PIT28Return r(owner, 2024);
  Start(r);
  ASSERT_TRUE(r.FillFromRecords(Sources(2024))) << answers.lastText();
  EXPECT_TRUE(r.IsNewlyFilled);
  EXPECT_EQ(r.Page.VariantIndex, 2);
  // 17 %, with this year's additions under art. 21 ust. 2a: last year's
  // return deducted 2000 (half of the 4000 paid, its position 104), half of
  // this year's annual contribution is 1200.
  EXPECT_EQ(r.Page.ExemptAdditions, A("800"));
  EXPECT_EQ(r.Page.P(33), A("30800"));
  EXPECT_EQ(r.Page.P(238), A("1700"));
  EXPECT_EQ(r.Page.P(240), CAmount());
  EXPECT_EQ(r.Page.P(235), A("3401"));
  EXPECT_EQ(r.Page.P(104), A("450"));  // half of the 900 paid (art. 11 ust. 1a)
  EXPECT_EQ(r.PitO.At(PITOPg::Internet, 0), A("300"));
  EXPECT_EQ(r.PitO.otherIncomeText, "ulga rehabilitacyjna");
  ASSERT_EQ(r.PitO.children.size(), 1u);
  EXPECT_EQ(r.PitO.children[0].pesel, "15210101238");
  EXPECT_TRUE(r.PitO.children[0].relief[0].IsZero());
  EXPECT_EQ(r.Persons[1].pesel, "80010112340");
  EXPECT_EQ(r.Page.SpouseTaxOffice, "US Łódź-Bałuty");
  EXPECT_EQ(r.PitD.splitMode, 2);
  EXPECT_EQ(r.Page.KrsNumber, "0000012345");
  EXPECT_TRUE(r.Page.OppConsent);
}

TEST_F(Pit28FillTest, NoLumpSumSourceIsTold) {
  PIT28Return r(owner, 2024);
  Start(r);
  CIncomeSrcList0 none;
  EXPECT_FALSE(r.FillFromRecords(none));
  EXPECT_EQ(answers.lastText(), "W okresie rozliczeniowym Jan Nowak nie ma udziałów w firmach ryczałtowych.");
}

TEST_F(Pit28FillTest, DifferentSharesInAPartnershipAreAskedAboutOnce) {
  struct Case {
    int answer;
    std::size_t rows;
  } cases[] = {{IDYES, 4}, {IDNO, 2}};
  const std::int32_t a =
      MakeSource("Spółka A", false, false, 2024, std::vector<std::int64_t>(12, 1000));
  const std::int32_t b =
      MakeSource("Spółka B", false, false, 2024, std::vector<std::int64_t>(12, 1000));
  SetShares(owner, {Share(false, a, 2024, 1, 2024, 6, {1, 50, 100}), Share(false, a, 2024, 7, 2024, 12, {1, 30, 100}),
                    Share(false, b, 2024, 1, 2024, 6, {1, 25, 100}), Share(false, b, 2024, 7, 2024, 12, {1, 20, 100})});
  for (const Case& c : cases) {
    PIT28Return r(owner, 2024);
    Start(r);
    ScopedMsgBoxAnswers answers;
    answers.Push(c.answer);
    ASSERT_TRUE(r.FillFromRecords(Sources(2024))) << answers.lastText();
    EXPECT_EQ(r.SplitShareRows, c.answer == IDYES ? 1 : -1);
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(r.Partnerships.rows.size(), c.rows);
    // 6000 × 50 % + 6000 × 30 % + 6000 × 25 % + 6000 × 20 %
    EXPECT_EQ(r.Page.P(43), A("7500"));
  }
}

// A farmer's processed products at 2 % (the lump-sum act's art. 12 ust. 1,
// from 2016), 50 000 zł in June, beside a shop's 10 000 zł at 3 %: PIT-28(27)
// of 2025 takes them into its 2 % column, base 50 000 zł and lump sum
// 1 000 zł (with the shop's 300 zł, 1 300 zł due). PIT-28(26), the form of
// 2024, has no such column: it says so and leaves them out only on Yes.
TEST_F(Pit28FillTest, TwoPercentRevenueFillsTheTwentySeventhAndIsToldByTheTwentySixth) {
  struct Case {
    int year;
    std::deque<int> answers;
    bool filled;
    std::int64_t total, due;
  } cases[] = {
      {2025, {}, true, 60000, 1300},
      {2024, {IDNO}, false, 0, 0},
      {2024, {IDYES}, true, 10000, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const std::int32_t farm = MakeSource("Gospodarstwo", false, false, c.year, {});
    ZrdStatYear figures;
    figures.values[kZrdIncome9][5] = Zloty(50000);
    ASSERT_TRUE(SaveZrdStatSeries(farm, c.year, figures, {kZrdIncome9}));
    const std::int32_t shop = MakeSource("Sklep", false, false, c.year, {});
    ZrdStatYear shopFigures;
    shopFigures.values[kZrdIncome3][5] = Zloty(10000);
    ASSERT_TRUE(SaveZrdStatSeries(shop, c.year, shopFigures, {kZrdIncome3}));
    SetShares(owner, {Share(false, farm, c.year, 1, c.year, 12), Share(false, shop, c.year, 1, c.year, 12)});

    PIT28Return r(owner, static_cast<std::int16_t>(c.year));
    Start(r);
    ScopedMsgBoxAnswers answers(c.answers);
    EXPECT_EQ(r.FillFromRecords(Sources(c.year)), c.filled) << answers.lastText();
    if (c.year == 2024) {
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_EQ(answers.asked()[0].text,
                "Zeznanie PIT-28(26) nie ma pozycji na przychody opodatkowane stawką 2% (źródła: "
                "\"Gospodarstwo\", razem 50000.00 zł).\nTakie przychody zostaną pominięte w zeznaniu. Czy mimo to "
                "kontynuować?");
    } else {
      EXPECT_TRUE(answers.asked().empty());
      EXPECT_EQ(r.Page.VariantIndex, PIT28_25::kVariant27);
      EXPECT_EQ(r.Page.Two.base, Zloty(50000));
      EXPECT_EQ(r.Page.Two.tax, Zloty(1000));
    }
    if (!c.filled) continue;
    EXPECT_EQ(r.Page.P(62), Zloty(c.total));
    EXPECT_EQ(r.Page.P(231), Zloty(c.due));
  }
}

// A source whose revenue of the year passes the amount's range
// (922 337 203 685 477,5807), each month within it: the fill stops naming
// the source's sum and gives no return. The control of 400 000 000 000 000
// in January and February gives 800 000 000 000 000 (by hand).
TEST_F(Pit28FillTest, ASourcesYearPastTheRangeIsToldAndFillsNothing) {
  struct Case {
    std::int64_t month;
    const char* told;  // nullptr for the control
  } cases[] = {{400000000000000, nullptr},
               {600000000000000,
                "Suma przychodów źródła „Sklep” za STY.2024 - GRU.2024 przekracza zakres kwoty.\n"
                "Zeznanie nie zostało wypełnione."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    const std::int32_t source = MakeSource("Sklep", false, false, 2024, {c.month, c.month});
    SetShares(owner, {Share(false, source, 2024, 1, 2024, 12)});
    PIT28Return r(owner, 2024);
    Start(r);
    const std::size_t asked = answers.asked().size();
    const bool filled = r.FillFromRecords(Sources(2024));
    if (!c.told) {
      ASSERT_TRUE(filled) << answers.lastText();
      EXPECT_EQ(r.Page.OwnRevenueByRate[0], Zloty(800000000000000));
      continue;
    }
    EXPECT_FALSE(filled);
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), c.told);
  }
}

}  // namespace pit28fill_test
