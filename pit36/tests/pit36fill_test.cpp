// A new return filled from the owner's records: the business source through
// PIT/B, the PIT-5 months with an entered payment, the rental source of 2022,
// the spouse and the refund account.
#include <map>

#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/tests/pit36test.h"

namespace {

using namespace ownertaxdata;
using PIT36_30::Return;

class Pit36FillTest : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  void Start(Return& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.Person[0].address = {"PL", "ŁÓDZKIE", "Łódź", "Łódź",   "Piotrkowska",
                           "1",  "",        "Łódź", "90-001", {}};
    r.TaxOfficeCode = "1016";
  }
  // Every month an advance of 500 zł; the payment entered only where given.
  void WriteAdvances(int year, std::map<int, const char*> entered) {
    Pit5Year records{};
    for (int m = 0; m < 12; ++m) {
      Pit5Data& d = records[static_cast<std::size_t>(m)];
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A("500"));
      d.SetAmount(pit5::kSocialContrib, A("100"));
      if (entered.count(m + 1)) {
        d.SetByte(pit5::kFlags, advanceflag::kPaidEntered);
        d.SetAmount(pit5::kAdvancePaid, A(entered[m + 1]));
      }
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, year, m, records));
  }
};

TEST_F(Pit36FillTest, AdvancesIncomeAndRentalComeFromTheRecords) {
  const std::int32_t shop = MakeSource("Sklep", true, false, 2022, {10000, 10000}, {2000, 2000});
  const std::int32_t flat = MakeSource("Mieszkanie", true, true, 2022, {1500, 1500, 1500}, {100});
  SetShares(owner, {Share(false, shop, 2022, 1, 2022, 12), Share(false, flat, 2022, 1, 2022, 12)});
  WriteAdvances(2022, {{1, "700"}});

  Return r(owner, 2022);
  Start(r);
  r.OwnerAccount = "61109010140000071219812874";
  CIncomeSrcList0 notKept, business, other;
  ASSERT_TRUE(CollectIncomeSources(owner, 2022, notKept, business, other, nullptr));
  ASSERT_TRUE(r.FillNew(business, other, true, false)) << answers.lastText();
  EXPECT_TRUE(r.IsNewlyFilled);
  EXPECT_FALSE(r.Joint);
  // PIT/B from the shop; the months as the records give them.
  EXPECT_EQ(r.P(99), A("20000"));
  EXPECT_EQ(r.P(101), A("16000"));
  EXPECT_EQ(r.P(PIT36_30::DueOf(0)), A("500"));
  EXPECT_EQ(r.P(PIT36_30::PaidOf(0)), A("700"));
  EXPECT_EQ(r.P(PIT36_30::PaidOf(1)), A("300"));
  EXPECT_EQ(r.P(PIT36_30::PaidOf(2)), A("500"));
  EXPECT_EQ(r.P(350), A("6000"));
  EXPECT_EQ(r.P(371), A("6000"));
  EXPECT_EQ(r.P(429), A("6000"));
  EXPECT_EQ(r.P(103), A("6000"));
  // The rental row of 2022 from the flat.
  EXPECT_EQ(r.P(117), A("4500"));
  EXPECT_EQ(r.P(118), A("100"));
  EXPECT_EQ(r.P(119), A("4400"));
  // The contributions of the records, and the tax from them.
  EXPECT_EQ(r.P(220), A("1200"));
  EXPECT_EQ(r.AccountIban, "PL61109010140000071219812874");
  EXPECT_EQ(r.AccountHolder, "Jan Nowak");
  EXPECT_EQ(r.P(302), A("19200"));  // below the tax-free amount of 2022
  EXPECT_TRUE(r.P(316).IsZero());
  EXPECT_EQ(r.P(445), A("6000"));
}

TEST_F(Pit36FillTest, WithoutBusinessTheMonthsAreClearedButThePaymentsCount) {
  WriteAdvances(2023, {});
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.firstName = "Anna";
  spouse.lastName = "Nowak";
  spouse.birthDate = MakePackedDate(1980, 1, 1);
  spouse.taxOffice = "US Łódź-Bałuty";
  spouse.countryCode = SpouseRecord::kSameAddress;
  ASSERT_TRUE(SaveSpouseRecord(spouse, owner, 2023));

  Return r(owner, 2023);
  Start(r);
  CIncomeSrcList0 none;
  answers.Push(IDYES);  // joint
  ASSERT_TRUE(r.FillNew(none, none, true, false)) << answers.lastText();
  EXPECT_EQ(answers.asked().at(0).text, "Zeznanie wspólne z małżonkiem?");
  EXPECT_TRUE(r.Joint);
  EXPECT_TRUE(r.SpouseAddressSame);
  EXPECT_EQ(r.Persons[1].pesel, "80010112340");
  EXPECT_EQ(r.Way, 1);
  EXPECT_TRUE(r.P(PIT36_30::DueOf(0)).IsZero());
  EXPECT_TRUE(r.P(350).IsZero());
  EXPECT_EQ(r.P(429), A("6000"));
}

// The simplified way: the months come from last year's twelfth (8 400 zł of
// tax on 100 000 zł with the tax-free amount), not from the PIT-5 advances; a health
// contribution lowers January, July is suspended, March's payment was typed.
TEST_F(Pit36FillTest, SimplifiedAdvancesFromTheTwelfth) {
  const std::int32_t shop = MakeSource("Sklep", true, false, 2023, {10000, 10000}, {2000, 2000});
  SetShares(owner, {Share(false, shop, 2023, 1, 2023, 12)});
  SetPitParams(owner, 2023, 0, 1);
  WriteAdvances(2023, {});
  SimplifiedAdvanceData record;
  record.SetReturnIncome(A("100000"));
  record.SetHealthContrib(0, A("300"));
  record.SetSuspendedMonthsMask(1u << 6);
  record.SetPaidEnteredMask(1u << 2);
  record.SetPaid(2, A("900"));
  ASSERT_TRUE(WriteSimplifiedAdvanceFile(record, owner, 2023));

  Return r(owner, 2023);
  Start(r);
  CIncomeSrcList0 notKept, business, other;
  ASSERT_TRUE(CollectIncomeSources(owner, 2023, notKept, business, other, nullptr));
  ASSERT_TRUE(r.FillNew(business, other, true, false)) << answers.lastText();
  EXPECT_TRUE(r.Mark(56));
  EXPECT_FALSE(r.Mark(54));
  const struct {
    int month;
    const char *due, *paid;
  } months[] = {{0, "400", "400"}, {1, "700", "700"}, {2, "700", "900"}, {6, "0", "0"}, {11, "700", "700"}};
  for (const auto& m : months) {
    SCOPED_TRACE(m.month);
    EXPECT_EQ(r.P(PIT36_30::DueOf(m.month)), A(m.due));
    EXPECT_EQ(r.P(PIT36_30::PaidOf(m.month)), A(m.paid));
  }
  EXPECT_EQ(r.P(103), A("7400"));
  EXPECT_EQ(r.P(350), A("7400"));
  EXPECT_EQ(r.P(371), A("7600"));
  EXPECT_EQ(r.P(429), A("7600"));
  // The PIT-5 months still give their contributions.
  EXPECT_EQ(r.P(220), A("1200"));
}

// What the PIT-5 months deducted goes to PIT/O and PIT/D: the year's sums,
// the last description given, the old investment reliefs after the year.
TEST_F(Pit36FillTest, DeductionsOfTheMonthsIntoPitOAndPitD) {
  Pit5Year records{};
  for (int m = 0; m < 12; ++m) {
    Pit5Data& d = records[static_cast<std::size_t>(m)];
    d.SetByte(pit5::kSaved, 1);
    d.SetAmount(pit5::kArt26Deductions, A("50"));
    d.SetAmount(pit5::kOtherDeductions, A("25"));
    d.SetAmount(pit5::kHousingExpenses, A("100"));
    d.SetAmount(pit5::kInvestmentRelief, A("10"));
    d.SetAmount(pit5::kTrainingRelief, A("5"));
    if (m == 3) d.SetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize, "darowizna");
    if (m == 4) d.SetText(pit5::kHousingDescription, pit5::kDescriptionSize, "remont");
  }
  for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, 2023, m, records));

  Return r(owner, 2023);
  Start(r);
  CIncomeSrcList0 none;
  ASSERT_TRUE(r.FillNew(none, none, true, false)) << answers.lastText();
  EXPECT_EQ(r.PitO.At(PITOPg::OtherIncome, 0), A("900"));
  EXPECT_EQ(r.PitO.otherIncomeText, "darowizna");
  EXPECT_EQ(r.PitO.At(PITOPg::Apprentice, 0), A("60"));
  EXPECT_EQ(r.PitO.At(PITOPg::OtherTax, 0), A("120"));
  EXPECT_EQ(r.PitO.otherTaxText, "ulgi inwestycyjne sprzed 1992 roku");
  EXPECT_EQ(r.PitD.Get(22), A("1200"));
  EXPECT_EQ(r.PitD.Kind(), "remont");
}

}  // namespace
