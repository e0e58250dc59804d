// PIT-36L (19)/(20) filled from the owner's records: the sources through
// PIT/B, the PIT-5L months through ownertax's file, the missing months'
// question, the reliefs' exempt revenue and last year's health refund.
#include <gtest/gtest.h>

#include "edeclarations/register/edekregister.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"
#include "base/xml/xmldom.h"
#include "pit36l/edition19/pit36luptodate.h"
#include "pit36l/flat/flatrate.h"
#include "pit36l/tests/pit36lfilltest.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l19fill_test {

using namespace ownertaxdata;
using pit36ltest::A;
using PIT36L19::PIT36LReturn;

// FakeHealth has no parameter to tell it what to answer, so the test's figures reach it through
// these globals. They keep their values from one test to the next, so a test whose result depends
// on them sets both before it fills a return.
bool g_healthRead = true;
CAmount g_monthly, g_annual;
bool FakeHealth(std::int32_t, int, CAmount& monthly, CAmount& annual) {
  monthly = g_monthly;
  annual = g_annual;
  return g_healthRead;
}

class Pit36L19FillTest : public pit36ltest::FillTest {
 protected:
  // The reader is swapped for the whole program, not for one return. The previous reader is
  // therefore kept here and put back by the destructor, or later tests would go on getting these
  // figures.
  Pit36L19FillTest() { previous_ = flat::SetLinearHealthReader(&FakeHealth); }
  ~Pit36L19FillTest() override { flat::SetLinearHealthReader(previous_); }

  // Called before FillNewReturn. The name is the one FillTest gives its owner, so the taxpayer's
  // data agree with the records until a test changes them itself.
  void Start(PIT36LReturn& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.TaxOfficeCode = "1016";
  }
  // Months 3 to 12 saved: an advance of 1 000, losses, social and health
  // contributions; the family relief marked.
  void WriteMonths(int year) {
    // One array serves the whole loop, and each write is given the full year as filled so far.
    // Months count from 1 and the array from 0, so March sits at index 2.
    Pit5LYear months{};
    for (int m = 3; m <= 12; ++m) {
      Pit5LData& r = months[static_cast<std::size_t>(m - 1)];
      r.SetByte(pit5l::kSaved, 1);
      r.SetAmount(pit5l::kAdvanceDue, A("1000"));
      r.SetAmount(pit5l::kBusinessLosses, A("100"));
      r.SetAmount(pit5l::kSocialContrib, A("500"));
      r.SetAmount(pit5l::kHealthContribFromIncome, A("300"));
      // Interest falls in July alone, so a value landing in the wrong month shows up: it is
      // expected at Page.Interest[6].
      r.SetAmount(pit5l::kInterest, m == 7 ? A("15") : CAmount());
      r.SetByte(pit5l::kReliefs2022, 4);
      // A fatal failure in a helper ends only the helper. The calling test would run on and fail
      // again at its own checks.
      ASSERT_TRUE(WritePit5LMonth(owner, year, m, months));
    }
  }

 private:
  flat::LinearHealthReader previous_;
};

TEST_F(Pit36L19FillTest, MissingMonthsAreAskedAndNoStopsTheReturn) {
  WriteMonths(2024);
  const CIncomeSrcList0 sources = Sources(2024);
  PIT36LReturn r(owner, 2024);
  Start(r);
  // The question is put inside FillNewReturn, so the answer has to be queued before the call.
  answers.Push(IDNO);
  EXPECT_FALSE(r.FillNewReturn(sources, true));
  EXPECT_EQ(answers.lastText(), "Brak PIT-5L za STY., LUT.\nPrzyjąć zerowe wartości i kontynuować?");
}

TEST_F(Pit36L19FillTest, ANewReturnTakesTheSourcesAndTheMonths) {
  WriteMonths(2024);
  SetPitParams(owner, 2020, 1, 2);  // quarterly advances
  const CIncomeSrcList0 sources = Sources(2024);
  PIT36LReturn r(owner, 2024);
  Start(r);
  answers.Push(IDYES);
  ASSERT_TRUE(r.FillNewReturn(sources, true)) << answers.lastText();
  EXPECT_TRUE(r.IsNewlyFilled);
  // The two marks exclude each other: quarterly advances, set above, select 17 and must leave 18
  // empty.
  EXPECT_TRUE(r.Page.Mark[17]);
  EXPECT_FALSE(r.Page.Mark[18]);
  // Revenue 60 000, costs 10 000; the family relief takes the whole income
  // (50 000, below the cap) as exempt revenue.
  EXPECT_EQ(r.Page.P(25), A("50000"));
  EXPECT_EQ(r.Page.P(28), A("10000"));
  // Revenue of 60 000 less the exempt 50 000 leaves 10 000, which the costs of 10 000 use up, so
  // no income remains.
  EXPECT_EQ(r.Page.P(30), CAmount());
  // The books' totals are sums over the ten saved months, January and February counting as zero
  // after the Yes: 10 x 100 of losses, 10 x 500 of social and 10 x 300 of health contributions.
  EXPECT_EQ(r.Page.LossesFromBooks, A("1000"));
  EXPECT_EQ(r.Page.SocialFromBooks, A("5000"));
  EXPECT_EQ(r.Page.HealthFromBooks, A("3000"));
  EXPECT_EQ(r.Page.P(32), A("10000"));
  // WriteMonths stores only the advance due, and the paid total still comes to the same 10 x 1
  // 000.
  EXPECT_EQ(r.Page.P(137), A("10000"));
  EXPECT_EQ(r.Page.Interest[6], A("15"));
  EXPECT_EQ(r.Page.LossSources, "pozarolnicza działalność gospodarcza");
  // Without income there is no tax, so all 10 000 of advances exceeds it in P(84) and comes out as
  // the overpayment in P(146).
  EXPECT_EQ(r.Page.P(84), A("10000"));
  EXPECT_EQ(r.Page.P(146), A("10000"));
}

TEST_F(Pit36L19FillTest, LastYearsHealthRefundComesFromItsFiledReturn) {
  // Last year's return deducted 9 500 of health contributions; 8 000 were
  // due for the year: 1 500 comes back as 8531.
  {
    PIT36LReturn last(owner, 2023);
    pit36ltest::FillSample19(last);
    last.Page.HealthFromBooks = A("9500");
    last.Page.RecalcExempt(false);
    // The expected refund is measured from this position, so the test stops here if the 9 500 was
    // not deducted in full.
    ASSERT_EQ(last.Page.P(41), A("9500"));
    pit36ltest::Written w = pit36ltest::Write(last);
    ASSERT_TRUE(w.ok) << answers.lastText();
    // The return is stored for the same owner and for the whole of 2023, which is how filling the
    // 2024 return finds it as last year's.
    ASSERT_TRUE(EdekRegKey(1, owner, "").SaveToRegister("PIT-36L", w.formName, MakePackedDate(2023, 1, 1),
                                                       MakePackedDate(2023, 12, 31), 0, 16, 0, w.filler,
                                                       w.doc.ToXmlText(true), "", "", "", "", nullptr, 0));
  }
  struct Case {
    // The refund is the 9 500 deducted less the annual amount due: 9 500 - 8 000 gives 1 500,
    // while 9 500 - 12 000 is negative and gives 0. The monthly sum is 12 000 in both cases, so it
    // cannot explain the difference.
    const char *monthly, *annual, *refund;
  } cases[] = {
      {"12000", "8000", "1500"},  // last year's position 41, not the capped sum
      {"12000", "12000", "0"},    // nothing deducted above what was due
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refund);
    g_monthly = A(c.monthly);
    g_annual = A(c.annual);
    const CIncomeSrcList0 sources = Sources(2024);
    PIT36LReturn r(owner, 2024);
    Start(r);
    // This test saves no PIT-5L month, so filling asks about the missing ones and needs a Yes in
    // each round.
    answers.Push(IDYES);
    ASSERT_TRUE(r.FillNewReturn(sources, true));
    EXPECT_EQ(r.Page.RefundAddition, A(c.refund));
  }
}

TEST_F(Pit36L19FillTest, AStoredReturnOpensCheckedAgainstTheOwnerAndLastYearsRefund) {
  {
    PIT36LReturn last(owner, 2023);
    pit36ltest::FillSample19(last);
    last.Page.HealthFromBooks = A("9500");
    last.Page.RecalcExempt(false);
    pit36ltest::Written w = pit36ltest::Write(last);
    ASSERT_TRUE(w.ok) << answers.lastText();
    ASSERT_TRUE(EdekRegKey(1, owner, "").SaveToRegister("PIT-36L", w.formName, MakePackedDate(2023, 1, 1),
                                                       MakePackedDate(2023, 12, 31), 0, 16, 0, w.filler,
                                                       w.doc.ToXmlText(true), "", "", "", "", nullptr, 0));
  }
  WriteMonths(2024);
  const CIncomeSrcList0 sources = Sources(2024);
  // Filed when nothing came back from last year, under another first name.
  g_monthly = g_annual = A("12000");
  PIT36LReturn made(owner, 2024);
  Start(made);
  made.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
  // January and February are missing here too, but no answer is queued: with false as the second
  // argument the return fills without one.
  ASSERT_TRUE(made.FillNewReturn(sources, false));
  made.Persons[0].firstName = "Janusz";
  const pit36ltest::Written w = pit36ltest::Write(made);
  ASSERT_TRUE(w.ok) << answers.lastText();
  // The year is given as 0 because ReadXml takes it from the document.
  PIT36LReturn stored(owner, 0);
  ASSERT_TRUE(stored.ReadXml(ParseXml(w.doc.ToXmlText(true), "Deklaracja", false), w.filler, false,
                             w.wz ? ParseXml(w.wz.ToXmlText(true), "Zalaczniki", false) : XmlElemRef()));
  // Taken before the check, which recalculates the page. The refund has to raise the income by
  // exactly its own amount.
  const CAmount income = stored.Page.P(30);

  g_annual = A("8000");  // 1 500 deducted above what was due
  answers.Push(IDYES);
  // Without a filler of its own the check fills a fresh return from the owner's records, so it
  // meets both the first name Jan and the new health figures.
  EXPECT_TRUE(PIT36L19::CheckUpToDate(stored));
  EXPECT_EQ(answers.lastText(),
            "Zeznanie jest nieaktualne.\nZmieniły się:\n - dane podatnika\n - doliczenia do dochodu wg art. 46 "
            "ust. 3a\n\nZaktualizować?");
  EXPECT_EQ(stored.Persons[0].firstName, "Jan");
  EXPECT_EQ(stored.Page.RefundAddition, A("1500"));
  EXPECT_EQ(stored.Page.P(30), income + A("1500"));
}

}  // namespace pit36l19fill_test
