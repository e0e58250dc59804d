// A return up to 2018 filled from the owner's records: the December rules
// of the advances, the estate's fill and the spouse's address by variant.
#include <gtest/gtest.h>

#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"

namespace {

using namespace ownertaxdata;
using PIT36_19::Return;

class Pit36Fill19Test : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  // Twelve PIT-5 months of the year, each 1 000 zł due, 100 zł of it
  // reduced; December's flags given.
  void WritePit5(int year, std::uint8_t decemberFlags) {
    Pit5Year months{};
    for (int m = 0; m < 12; ++m) {
      Pit5Data& d = months[static_cast<std::size_t>(m)];
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A("1000"));
      d.SetAmount(pit5::kLimitationUsedNow, A("100"));
      d.SetAmount(pit5::kSocialContrib, A("100"));
      d.SetAmount(pit5::kHealthContribFromTax, A("50"));
      if (m == 11) d.SetByte(pit5::kFlags, decemberFlags);
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, year, m, months));
  }
  bool Fill(Return& r) {
    r.persons[0] = {"5260250274", "75051712345", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.mainPage.officeCode = "1016";
    CIncomeSrcList0 none;
    return r.FillFromRecords(none, none, false, true);
  }
};

TEST_F(Pit36Fill19Test, DecemberRulesOfTheAdvances) {
  // kind (0 monthly, 2 quarterly), December's flags -> the month paying
  // twice, its paid, December's due and paid
  struct Case {
    int year, kind;
    std::uint8_t flags;
    int twice;
    const char *twicePaid, *decemberDue, *decemberPaid;
  } cases[] = {
      {2011, 0, 0, 10, "1900", "1000", "0"},
      {2011, 2, 0, 8, "1900", "1000", "0"},
      {2016, 0, advanceflag::kPaysTaxInstead, 10, "900", "0", "0"},
      {2016, 0, 0, 10, "900", "1000", "900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 10 + c.kind);
    SetPitParams(owner, c.year, 0, static_cast<std::uint8_t>(c.kind));
    WritePit5(c.year, c.flags);
    Return r(owner, static_cast<std::int16_t>(c.year));
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    EXPECT_EQ(r.S(0).v[7004 + c.twice], A(c.twicePaid));
    EXPECT_EQ(r.S(0).v[6991 + 11], A(c.decemberDue));
    EXPECT_EQ(r.S(0).v[7004 + 11], A(c.decemberPaid));
  }
}

TEST_F(Pit36Fill19Test, EstateTakesNoSpouseNorPersonalItems) {
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.lastName = "Nowak";
  ASSERT_TRUE(SaveSpouseRecord(spouse, owner, 2018));
  WritePit5(2018, 0);
  Return r(owner, 2018, true);
  ASSERT_TRUE(Fill(r)) << answers.lastText();
  EXPECT_FALSE(r.joint);
  EXPECT_TRUE(r.persons[1].pesel.empty());
  EXPECT_EQ(r.S(0).socialBasis, CAmount());
  EXPECT_EQ(r.mainPage.healthBasis[0], CAmount());
  // The year's due goes to the business row even without PIT/B.
  EXPECT_EQ(r.S(0).v[7045], A("12000"));
  EXPECT_EQ(r.S(0).v[7062], CAmount());
  // The same owner's PIT-36 of 2018 has the spouse, jointly.
  Return alive(owner, 2018);
  ASSERT_TRUE(Fill(alive));
  EXPECT_TRUE(alive.joint);
  EXPECT_EQ(alive.S(0).socialBasis, A("1200"));
  EXPECT_EQ(alive.S(0).v[7062], A("12000"));
}

TEST_F(Pit36Fill19Test, SpouseAddressKeptUpTo24RecomputedFrom25) {
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.lastName = "Nowak";
  spouse.countryCode = "PL";
  spouse.town = "Łódź";
  spouse.postOffice = "Łódź";
  for (int year : {2016, 2017}) {
    SCOPED_TRACE(year);
    ASSERT_TRUE(SaveSpouseRecord(spouse, owner, year));
    Return r(owner, static_cast<std::int16_t>(year));
    r.sameAddress = true;
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    EXPECT_TRUE(r.joint);
    EXPECT_EQ(r.sameAddress, year == 2016);
    EXPECT_EQ(r.S(1).postOffice, year == 2016 ? "" : "Łódź");
  }
}

}  // namespace
