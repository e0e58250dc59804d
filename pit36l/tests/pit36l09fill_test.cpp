// PIT-36L (9) to (15) filled from the owner's records: PIT/B from the
// sources, the PIT-5L months through ownertax's file by the rules of their
// year (December paid with the return, before 2012 with November's or
// September's advance), an estate without contributions, the simplified
// advances; a stored return checked against the books.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36l/edition9/pit36luptodate.h"
#include "pit36l/tests/pit36l09test.h"

namespace pit36l09fill_test {

using namespace ownertaxdata;
using pit36ltest::A;
using PIT36L09::PIT36LReturn;

// Prepares the owner's records that a return is filled from. A test saves the months with
// WriteMonths and the workshop with Sources, names the taxpayer with Start, and then calls
// FillNewReturn with the list that Sources returned. The helpers share the owner's number, which
// ties the months, the shares and the return together.
class Pit36L09FillTest : public OwnerTaxTest {
 protected:
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274");

  // A workshop of revenue 60 000 and costs 10 000 in the year.
  CIncomeSrcList0 Sources(int year) {
    // Saves the workshop, gives the owner a share in it from January to December, and returns the
    // sources taxed by the general rules. The lump-sum and rental lists are collected by the same
    // call but not needed.
    ZrdRecord workshop;
    workshop.name = "Warsztat";
    workshop.kind = "usługi remontowe";
    workshop.generalRules = workshop.business = true;
    workshop.place = "Łódź";
    ZrdStatYear figures;
    // Three months of 20 000 and two of 5 000 make the 60 000 and 10 000, so the income is 50 000
    // in every test that uses it.
    for (std::size_t m = 0; m < 3; ++m) figures.values[kZrdRevenue][m] = A("20000");
    for (std::size_t m = 0; m < 2; ++m) figures.values[kZrdCosts][m] = A("5000");
    EXPECT_TRUE(SaveIncomeSource(workshop, year, figures, {}));
    // Read after the save, since the share must point to the source as stored.
    const std::int32_t source = workshop.id;
    SetShares(owner, {Share(false, source, year, 1, year, 12)});
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return general;
  }
  void Start(PIT36LReturn& r) {
    // The same name and NIP as the owner's record, so a return started here agrees with the books
    // until a test changes one of them.
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.TaxOfficeCode = "1016";
    r.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
  }
  // The months from the first saved: an advance of 1 000 (March's as
  // given), losses 100, social 500 and health 300 contributions, interest
  // in July; December's flags as given.
  void WriteMonths(int year, int first = 1, const char* march = "1000", std::uint8_t december = 0,
                   const char* losses = "100") {
    // Zeroed, so the months before the first one carry no saved mark; the loop does not write them
    // either, and they count as missing.
    Pit5LYear months{};
    for (int m = first; m <= 12; ++m) {
      Pit5LData& r = months[static_cast<std::size_t>(m - 1)];
      r.SetByte(pit5l::kSaved, 1);
      // Only March can differ, which lets a test follow what one month does to the next.
      r.SetAmount(pit5l::kAdvanceDue, A(m == 3 ? march : "1000"));
      r.SetAmount(pit5l::kBusinessLosses, A(losses));
      r.SetAmount(pit5l::kSocialContrib, A("500"));
      r.SetAmount(pit5l::kHealthContribFromTax, A("300"));
      r.SetAmount(pit5l::kInterest, m == 7 ? A("15") : CAmount());
      // The value 1 marks December's advance as paid with the return.
      if (m == 12) r.SetByte(pit5l::kFlags, december);
      // A fatal failure leaves only this helper; the calling test goes on.
      ASSERT_TRUE(WritePit5LMonth(owner, year, m, months));
    }
  }
};

// No makes the fill fail, and the same return can then be filled again with Yes. The two missing
// months count as zero, so the totals come from ten months: losses 10 x 100, social contributions
// 10 x 500, health 10 x 300.
TEST_F(Pit36L09FillTest, MissingMonthsAreAskedAndNoStopsTheReturn) {
  WriteMonths(2018, 3);
  const CIncomeSrcList0 sources = Sources(2018);
  PIT36LReturn r(owner, 2018);
  Start(r);
  answers.Push(IDNO);
  EXPECT_FALSE(r.FillNewReturn(sources, true));
  EXPECT_EQ(answers.lastText(), "Brak PIT-5L za STY., LUT.\nPrzyjąć zerowe wartości i kontynuować?");
  answers.Push(IDYES);
  ASSERT_TRUE(r.FillNewReturn(sources, true));
  EXPECT_TRUE(r.IsNewlyFilled);
  EXPECT_EQ(r.Variant(), 6);
  EXPECT_EQ(r.Page.P(13), A("60000"));
  EXPECT_EQ(r.Page.P(15), A("50000"));
  EXPECT_EQ(r.Page.P(25), A("1000"));
  EXPECT_EQ(r.Page.P(27), A("5000"));
  EXPECT_EQ(r.Page.P(47), A("3000"));
  // The months are indexed from zero, so 6 is July.
  EXPECT_EQ(r.Page.Interest[6], A("15"));
  EXPECT_EQ(r.Page.LossSources, "pozarolnicza działalność gospodarcza");
}

// Each row has twelve saved months and differs in how the advances are spread. A March of -500 is
// paid as 0 and lowers April to 500, so the year comes to 11 x 1 000 - 500 = 10 500. In the 2011
// rows December's 1 000 moves to November or September, and the year's total stays 12 000.
TEST_F(Pit36L09FillTest, TheMonthsByTheRulesOfTheirYear) {
  const struct {
    const char* name;
    int year;
    // Kind 0 is monthly, 2 quarterly; the simplified advances of the next test use 1.
    std::uint8_t advanceKind, december;
    bool estate;
    const char* march;
    // Paid in March, April, September, November, December; the totals.
    const char *paid3, *paid4, *paid9, *paid11, *paid12, *due, *paid, *social;
  } cases[] = {
      {"monthly, every advance paid", 2013, 0, 0, false, "1000", "1000", "1000", "1000", "1000", "1000", "12000",
       "12000", "6000"},
      {"a negative March lowers April", 2013, 0, 0, false, "-500", "0", "500", "1000", "1000", "1000", "10500",
       "10500", "6000"},
      {"December paid with the return", 2013, 0, 1, false, "1000", "1000", "1000", "1000", "1000", "0", "11000",
       "11000", "6000"},
      {"2011: December with November's", 2011, 0, 0, false, "1000", "1000", "1000", "1000", "2000", "0", "12000",
       "12000", "6000"},
      {"2011 quarterly: December with September's", 2011, 2, 0, false, "1000", "1000", "1000", "2000", "1000", "0",
       "12000", "12000", "6000"},
      {"an estate takes no contributions", 2018, 0, 0, true, "1000", "1000", "1000", "1000", "1000", "1000", "12000",
       "12000", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteMonths(c.year, 1, c.march, c.december);
    // Dated 2010, before the earliest year in the table, so the setting is already there for all
    // the rows.
    SetPitParams(owner, 2010, 1, c.advanceKind);
    const CIncomeSrcList0 sources = Sources(c.year);
    PIT36LReturn r(owner, static_cast<std::int16_t>(c.year), c.estate);
    Start(r);
    ASSERT_TRUE(r.FillNewReturn(sources, false));
    const PIT36L09::PIT36LPg& pg = r.Page;
    EXPECT_EQ(pg.Paid[2], A(c.paid3));
    EXPECT_EQ(pg.Paid[3], A(c.paid4));
    EXPECT_EQ(pg.Paid[8], A(c.paid9));
    EXPECT_EQ(pg.Paid[10], A(c.paid11));
    EXPECT_EQ(pg.Paid[11], A(c.paid12));
    EXPECT_EQ(pg.P(17), A(c.due));
    EXPECT_EQ(pg.P(108), A(c.paid));
    EXPECT_EQ(pg.AdvanceSocial, A(c.social));
    // The health contributions are 12 x 300 = 3 600, except that an estate gets none.
    EXPECT_EQ(pg.AdvanceHealth, c.estate ? CAmount() : A("3600"));
    // The losses, 12 x 100, are expected in the estate's row as well, where only the contributions
    // fall away.
    EXPECT_EQ(pg.P(25), A("1200"));
  }
}

// The months still hold advances of 1 000 each, which would add up to 12 000. A total of 2 280
// therefore shows that the simplified base was used in their place.
TEST_F(Pit36L09FillTest, SimplifiedAdvancesAreTwelfthsOfTheirBase) {
  const struct {
    int year;
    std::uint8_t december;
    const char *due, *january;
  } cases[] = {
      {2018, 0, "2280", "190"},  // 19 % of 12 000 = 2 280, a twelfth 190
      {2018, 1, "2090", "190"},  // December's with the return: eleven
      {2016, 0, "2280", "0"},    // no months' advances on (12)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year * 10 + c.december);
    WriteMonths(c.year, 1, "1000", c.december);
    SetPitParams(owner, 2010, 1, 1);
    SimplifiedAdvanceData base;
    base.SetReturnIncome(A("12000"));
    // The base is stored per owner and year and has to be there before the return is filled.
    ASSERT_TRUE(WriteSimplifiedAdvanceFile(base, owner, c.year));
    EXPECT_EQ(flat::SimplifiedTwelfth(A("12000")), A("190"));
    const CIncomeSrcList0 sources = Sources(c.year);
    PIT36LReturn r(owner, static_cast<std::int16_t>(c.year));
    Start(r);
    ASSERT_TRUE(r.FillNewReturn(sources, false));
    EXPECT_EQ(r.Page.P(17), A(c.due));
    EXPECT_EQ(r.Page.P(108), A(c.due));
    EXPECT_EQ(r.Page.Due[0], A(c.january));
    // The paid amount of January is expected in 2016 too, although no amount due is shown for the
    // month.
    EXPECT_EQ(r.Page.Paid[0], A("190"));
  }
}

// A return is filled, given another first name, written and read back, so it differs from the
// books in exactly one thing. No must leave the stored values alone and return false; Yes must
// take over the books' values and return true. The message names a single change in a sentence and
// lists several.
TEST_F(Pit36L09FillTest, AStoredReturnIsCheckedAgainstTheBooks) {
  WriteMonths(2018);
  const CIncomeSrcList0 sources = Sources(2018);
  PIT36LReturn made(owner, 2018);
  Start(made);
  ASSERT_TRUE(made.FillNewReturn(sources, false));
  made.Persons[0].firstName = "Janusz";
  const pit36l09test::Written w = pit36l09test::Write(made);
  ASSERT_TRUE(w.ok) << answers.lastText();
  PIT36LReturn stored(owner, 0);
  ASSERT_TRUE(stored.ReadXml(ParseXml(w.doc.ToXmlText(true), "Deklaracja", false), w.filler, false));

  answers.Push(IDNO);
  EXPECT_FALSE(PIT36L09::CheckUpToDate(stored));
  EXPECT_EQ(answers.lastText(), "Zeznanie jest nieaktualne.\nZmieniły się dane podatnika.\nZaktualizować?");
  EXPECT_EQ(stored.Persons[0].firstName, "Janusz");

  // The books now propose more losses: after No even an
  // edit elsewhere keeps what was filed.
  WriteMonths(2018, 1, "1000", 0, "200");
  answers.Push(IDNO);
  EXPECT_FALSE(PIT36L09::CheckUpToDate(stored));
  EXPECT_EQ(answers.lastText(),
            "Zeznanie jest nieaktualne.\nZmieniły się:\n - dane podatnika\n - straty z lat ubiegłych\n\n"
            "Zaktualizować?");
  // An edit recalculates the page, and that must not bring in the books' 2 400 through the back
  // door after the user has said No.
  stored.Page.EnterDeduction(44, A("10"));
  EXPECT_EQ(stored.Page.P(25), A("1200"));
  EXPECT_EQ(stored.Page.P(47), A("3600"));
  stored.Page.EnterDeduction(44, CAmount());

  answers.Push(IDYES);
  EXPECT_TRUE(PIT36L09::CheckUpToDate(stored));
  EXPECT_EQ(stored.Persons[0].firstName, "Jan");
  EXPECT_EQ(stored.Page.P(25), A("2400"));
  // 50 000 - 2 400 - 6 000 = 41 600: the update also recalculates the positions that depend on the
  // new losses.
  EXPECT_EQ(stored.Page.P(31), A("50000") - A("2400") - A("6000"));
}

// The callback stands in for the filling of the fresh return and reports failure. CheckUpToDate
// then shows the message and returns false, with the stored return as it was.
TEST_F(Pit36L09FillTest, AFreshReturnThatCannotBeFilledChangesNothing) {
  PIT36LReturn stored(owner, 2018);
  pit36l09test::FillSample(stored);
  // Copied before the call, so that the comparison below is with the old values and not with the
  // page itself.
  const CAmount losses = stored.Page.P(25), paid = stored.Page.P(108);
  answers.Push(IDOK);
  EXPECT_FALSE(PIT36L09::CheckUpToDate(stored, [](flat::FlatReturn&) { return false; }));
  EXPECT_EQ(answers.lastText(), "Nie udało się sprawdzić aktualności zeznania");
  EXPECT_EQ(stored.Page.P(25), losses);
  EXPECT_EQ(stored.Page.P(108), paid);
}

}  // namespace pit36l09fill_test
