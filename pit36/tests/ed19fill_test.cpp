// A return up to 2018 filled from the owner's records: the December rules
// of the advances, the estate's fill and its rental dropped, the spouse's
// address by variant, last year's children carried over.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "edeclarations/register/edekregister.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"

namespace ed19fill_test {

using namespace ownertaxdata;
using PIT36_19::Return;

// Gives each test an owner with saved advance records. A test first writes the year's records,
// then builds a return and fills it, because the fill reads what is stored at that moment.
class Pit36Fill19Test : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712345");

  // Twelve PIT-5 months of the year, each 1 000 zł due, 100 zł of it
  // reduced; December's flags given.
  void WritePit5(int year, std::uint8_t decemberFlags) {
    // The whole year is built before anything is saved, since each month's write is handed the
    // full array. Over twelve months the sums are 12 000 due and 1 200 of social contributions,
    // which later tests expect.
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
    // A failed ASSERT leaves only this helper, not the test that called it, which would go on with
    // missing months.
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, year, m, months));
  }
  // Fills with two empty source lists, so no contracts or rental come in; the rental test calls
  // FillFromRecords itself for that reason. The result must be checked, as a fill can be refused.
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
  // A normal month pays 1 000 - 100 = 900. In 2011 one earlier month also carries 1 000 for
  // December, 1 900 in all, and December shows nothing paid. In 2016 no month pays twice: December
  // pays its own 900, or has neither due nor paid when the flag is set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 10 + c.kind);
    SetPitParams(owner, c.year, 0, static_cast<std::uint8_t>(c.kind));
    WritePit5(c.year, c.flags);
    Return r(owner, static_cast<std::int16_t>(c.year));
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    // Months count from 0 in both rows of boxes, due from 6991 and paid from 7004: 10 is November,
    // and 8 is September, the end of the third quarter for a quarterly payer.
    EXPECT_EQ(r.S(0).v[7004 + c.twice], A(c.twicePaid));
    EXPECT_EQ(r.S(0).v[6991 + 11], A(c.decemberDue));
    EXPECT_EQ(r.S(0).v[7004 + 11], A(c.decemberPaid));
  }
}

TEST_F(Pit36Fill19Test, EstateTakesNoSpouseNorPersonalItems) {
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.lastName = "Nowak";
  // The spouse is really on record for the year, so the empty spouse below comes from the estate's
  // own rule and not from missing data.
  ASSERT_TRUE(SaveSpouseRecord(spouse, owner, 2018));
  WritePit5(2018, 0);
  Return r(owner, 2018, true);
  ASSERT_TRUE(Fill(r)) << answers.lastText();
  EXPECT_FALSE(r.joint);
  EXPECT_TRUE(r.persons[1].pesel.empty());
  EXPECT_EQ(r.S(0).socialBasis, CAmount());
  // The records do hold contributions; the return for the same owner below takes 12 x 100 = 1 200
  // of them.
  EXPECT_EQ(r.mainPage.healthBasis[0], CAmount());
  // The year's due goes to the business row even without PIT/B.
  EXPECT_EQ(r.S(0).v[7045], A("12000"));
  EXPECT_EQ(r.S(0).v[7062], CAmount());
  // The same owner's PIT-36 of 2018 has the spouse, jointly.
  Return alive(owner, 2018);
  // The same records put the 12 000 in 7062 here and in 7045 for the estate, so the row depends on
  // the kind of return alone.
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
    // Set before the fill to tell the two rules apart: for 2016 the mark survives and the spouse's
    // post office stays empty, for 2017 the fill clears it and takes the address from the record.
    r.sameAddress = true;
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    EXPECT_TRUE(r.joint);
    EXPECT_EQ(r.sameAddress, year == 2016);
    EXPECT_EQ(r.S(1).postOffice, year == 2016 ? "" : "Łódź");
  }
}

TEST_F(Pit36Fill19Test, EstatesRentalDroppedAfterTheWarning) {
  // 5 000 zł of rental revenue and 1 000 zł of costs a month in 2018.
  const std::int32_t rental =
      MakeSource("Najem", true, true, 2018, std::vector<std::int64_t>(12, 5000),
                 std::vector<std::int64_t>(12, 1000));
  SetShares(owner, {Share(false, rental, 2018, 1, 2018, 12)});
  WritePit5(2018, 0);
  const std::string warning = "W PIT-36S nie wykazuje się kosztów, przychodów ani strat z najmu - zostaną pominięte";
  struct Case {
    bool estate;
    int answer;
    bool filled;
    const char *revenue, *costs, *income;
  } cases[] = {
      {true, IDOK, true, "0", "0", "0"},
      {true, IDCANCEL, false, "60000", "12000", "48000"},
      {false, IDOK, true, "60000", "12000", "48000"},
  };
  // Twelve months give 60 000 of revenue, 12 000 of costs and 48 000 of income. Cancelling makes
  // the fill return false but leaves these amounts in the return, so a caller must not use it as
  // if it were filled.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.estate) + " " + std::to_string(c.answer));
    ScopedMsgBoxAnswers asked({c.answer});
    Return r(owner, 2018, c.estate);
    r.persons[0] = {"5260250274", "75051712345", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    CIncomeSrcList0 lump, general, rentals;
    ASSERT_TRUE(CollectIncomeSources(owner, 2018, lump, general, rentals, nullptr));
    EXPECT_EQ(r.FillFromRecords(general, rentals, false, false), c.filled);
    // An empty text proves that a return other than the estate's asks nothing.
    EXPECT_EQ(asked.lastText(), c.estate ? warning : "");
    EXPECT_EQ(r.S(0).v[7058], A(c.revenue));
    EXPECT_EQ(r.S(0).v[7059], A(c.costs));
    EXPECT_EQ(r.S(0).v[7060], A(c.income));
    if (!c.filled) continue;
    // Dropped before the chain: nothing of the rental is taxed.
    EXPECT_EQ(r.S(0).v[7086], A(c.income));
  }
}

TEST_F(Pit36Fill19Test, LastYearsChildrenMarkedForTheWholeYearUpToPitO22) {
  // The year filled; last year's return filed with a child relief.
  for (int year : {2013, 2014, 2016, 2018}) {
    SCOPED_TRACE(year);
    WritePit5(year - 1, 0);
    // Both years need their records, as last year's return is itself filled before it is
    // registered.
    WritePit5(year, 0);
    {
      Return last(owner, static_cast<std::int16_t>(year - 1));
      ASSERT_TRUE(Fill(last)) << answers.lastText();
      SetPersons(last, false);
      last.S(0).postOffice = "Gniezno";
      PitOChildRow child;
      child.pesel = "15210101238";
      child.firstName = "Ola";
      child.surname = "Nowak";
      child.birth = MakePackedDate(2012, 1, 1);
      child.wholeYear[0] = 1;
      child.monthCount[0] = 12;
      child.relief[0] = last.pitO.ChildRelief(0, 12);
      // One child, whatever the year before carried in.
      last.pitO.children.assign(1, child);
      last.pitO.RecountChildren();
      last.pitO.childReliefFull[0] = child.relief[0];
      // The wages' tax takes the relief.
      last.EnterSubject(0, 7030, A("30000"));
      ASSERT_TRUE(last.RecalcAll());
      ASSERT_TRUE(last.IsPitOUsed());
      std::string formName, symbol;
      EdekFillerData filler;
      XmlElemRef doc;
      PIT36_29::Focus focus;
      // WriteXml also yields the form name and the filler data that the register entry needs, so
      // it has to come before SaveToRegister.
      ASSERT_TRUE(last.WriteXml(doc, formName, filler, symbol, false, focus)) << answers.lastText();
      ASSERT_TRUE(EdekRegKey(1, owner, "").SaveToRegister(
          "PIT-36", formName, MakePackedDate(year - 1, 1, 1), MakePackedDate(year - 1, 12, 31), 0, 16, 0, filler,
          doc.ToXmlText(true), "", "", "", "", nullptr, 0));
    }
    Return r(owner, static_cast<std::int16_t>(year));
    ASSERT_TRUE(Fill(r)) << answers.lastText();
    ASSERT_EQ(r.pitO.children.size(), 1u);
    // Up to PIT/O (22) a full year is carried over as the whole-year mark together with twelve
    // months; from (23) the mark stays 0 and only the months count.
    const bool byMonths = r.pitO.edition < 23;
    EXPECT_EQ(int{r.pitO.children[0].wholeYear[0]}, byMonths ? 1 : 0);
    EXPECT_EQ(int{r.pitO.children[0].monthCount[0]}, 12);
    // Kept before the return is recalculated and written, to be compared with what comes back from
    // the XML.
    const CAmount relief = r.pitO.children[0].relief[0];
    EXPECT_FALSE(relief.IsZero());
    // Written and read back: the year's relief and its twelve months stay.
    SetPersons(r, false);
    r.S(0).postOffice = "Gniezno";
    r.EnterSubject(0, 7030, A("30000"));
    ASSERT_TRUE(r.RecalcAll());
    const std::string xml = Write(r);
    ASSERT_FALSE(xml.empty()) << answers.lastText();
    // Built with year 0, so the twelve months and the relief can only come from the document read.
    Return back(owner, 0);
    ASSERT_TRUE(back.ReadXml(ParseXml(xml, "Deklaracja", false), {}, false));
    ASSERT_EQ(back.pitO.children.size(), 1u);
    EXPECT_EQ(int{back.pitO.children[0].monthCount[0]}, 12);
    EXPECT_EQ(back.pitO.children[0].relief[0], relief);
  }
}

}  // namespace ed19fill_test
