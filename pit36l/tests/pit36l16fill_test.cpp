// PIT-36L (16)/(17) filled from the owner's records (the sources through
// PIT/B, the PIT-5L months through ownertax's file with the carry of what
// was paid short or over, the missing months by number) and a stored
// return checked against them when reopened.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "firms/taxoffice.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36l/edition16/pit36luptodate.h"
#include "pit36l/tests/pit36lfilltest.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l16fill_test {

using namespace ownertaxdata;
using pit36ltest::A;
using PIT36L16::PIT36LReturn;

class Pit36L16FillTest : public pit36ltest::FillTest {
 protected:
  void Start(PIT36LReturn& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
    r.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
    TaxOfficeRecord office;
    ASSERT_TRUE(FindTaxOfficeByCode(office, r.TaxOfficeName));
    r.TaxOfficeCode = office.Code();
  }
  // Every month saved but those left out: an advance of 1 000 with the
  // books' sums (losses, social and health contributions, lost deductions).
  void WriteMonths(int year, std::vector<int> leftOut = {}, const char* losses = "100") {
    Pit5LYear months{};
    for (int m = 1; m <= 12; ++m) {
      if (std::find(leftOut.begin(), leftOut.end(), m) != leftOut.end()) continue;
      Pit5LData& r = months[static_cast<std::size_t>(m - 1)];
      r.SetByte(pit5l::kSaved, 1);
      r.SetAmount(pit5l::kAdvanceDue, A("1000"));
      r.SetAmount(pit5l::kBusinessLosses, A(losses));
      r.SetAmount(pit5l::kSocialContrib, A("500"));
      r.SetAmount(pit5l::kHealthContribFromTax, A("300"));
      r.SetAmount(pit5l::kBaseIncreases, m == 2 ? A("50") : CAmount());
      r.SetAmount(pit5l::kInterest, m == 7 ? A("15") : CAmount());
      ASSERT_TRUE(WritePit5LMonth(owner, year, m, months));
    }
  }
};

TEST_F(Pit36L16FillTest, MissingMonthsAreAskedByNumber) {
  WriteMonths(2019, {3, 7});
  const CIncomeSrcList0 sources = Sources(2019);
  for (int answer : {IDNO, IDYES}) {
    PIT36LReturn r(owner, 2019);
    Start(r);
    answers.Push(answer);
    EXPECT_EQ(r.FillNewReturn(sources, true), answer == IDYES);
    EXPECT_EQ(answers.lastText(), "Brak PIT-5L za 3, 7\nPrzyjąć zerowe wartości i kontynuować?");
    if (answer == IDYES) {
      EXPECT_EQ(r.Page.Due[2], CAmount());
      EXPECT_EQ(r.Page.P(26), A("10000"));
    }
  }
  // Without questions the missing months are zeros.
  PIT36LReturn quiet(owner, 2019);
  Start(quiet);
  const std::size_t asked = answers.asked().size();
  EXPECT_TRUE(quiet.FillNewReturn(sources, false));
  EXPECT_EQ(answers.asked().size(), asked);
}

TEST_F(Pit36L16FillTest, ANewReturnTakesTheSourcesTheSumsAndThePaidAdvancesWithTheirCarry) {
  WriteMonths(2020);
  SetPitParams(owner, 2019, 1, 2);  // quarterly advances
  // January 1 234,50 due, 1 000 paid: 234,50 carried into February's
  // computed payment; April paid 3 000 for 1 000: 2 000 over, which May and
  // June use up (shown as 0 paid).
  Pit5LYear months{};
  ASSERT_TRUE(ReadPit5LFile(owner, 2020, months));
  months[0].SetAmount(pit5l::kAdvanceDue, A("1234.50"));
  months[0].SetByte(pit5l::kFlags, 2);
  months[0].SetAmount(pit5l::kAdvancePaid, A("1000"));
  months[3].SetByte(pit5l::kFlags, 2);
  months[3].SetAmount(pit5l::kAdvancePaid, A("3000"));
  for (int m : {1, 4}) ASSERT_TRUE(WritePit5LMonth(owner, 2020, m, months));
  const CIncomeSrcList0 sources = Sources(2020);
  PIT36LReturn r(owner, 2020);
  Start(r);
  ASSERT_TRUE(r.FillNewReturn(sources, true)) << answers.lastText();
  EXPECT_TRUE(r.IsNewlyFilled);
  EXPECT_EQ(r.Variant(), 1);
  EXPECT_TRUE(r.Page.Mark[18]);
  EXPECT_FALSE(r.Page.Mark[19]);
  // PIT/B: revenue 60 000, costs 10 000.
  EXPECT_EQ(r.Page.P(22), A("60000"));
  EXPECT_EQ(r.Page.P(24), A("50000"));
  EXPECT_EQ(r.Page.LossesFromBooks, A("1200"));
  EXPECT_EQ(r.Page.P(34), A("1200"));
  EXPECT_EQ(r.Page.P(35), A("6000"));
  EXPECT_EQ(r.Page.P(69), A("3600"));
  EXPECT_EQ(r.Page.P(42), A("50"));
  EXPECT_EQ(r.Page.P(43), A("50"));
  EXPECT_EQ(r.Page.Interest[6], A("15"));
  EXPECT_EQ(r.Page.LossSources, "pozarolnicza działalność gospodarcza");
  const std::array<const char*, 7> paid = {"1000", "1234.50", "1000", "3000", "0", "0", "1000"};
  for (std::size_t m = 0; m < paid.size(); ++m) EXPECT_EQ(r.Page.Paid[m], A(paid[m])) << m + 1;
  EXPECT_EQ(r.Page.Due[0], A("1235"));
  EXPECT_EQ(r.Page.P(26), A("12235"));
  EXPECT_EQ(r.Page.P(129), A("12234"));  // 12 234,50 cut to whole złoty
}

TEST_F(Pit36L16FillTest, AStoredReturnIsCheckedAndTheBooksSumsWaitForYes) {
  WriteMonths(2019);
  const CIncomeSrcList0 sources = Sources(2019);
  PIT36LReturn made(owner, 2019);
  Start(made);
  ASSERT_TRUE(made.FillNewReturn(sources, false));
  const pit36ltest::Written w = pit36ltest::Write(made);
  ASSERT_TRUE(w.ok) << answers.lastText();
  const std::string text = w.doc.ToXmlText(true);
  auto stored = [&](PIT36LReturn& r) {
    ASSERT_TRUE(r.ReadXml(ParseXml(text, "Deklaracja", false), w.filler, false));
  };
  // Unchanged books: nothing asked.
  {
    PIT36LReturn r(owner, 0);
    stored(r);
    const std::size_t asked = answers.asked().size();
    EXPECT_FALSE(PIT36L16::CheckUpToDate(r));
    EXPECT_EQ(answers.asked().size(), asked);
  }
  // The losses deducted in the advances grew from 1 200 to 2 400.
  WriteMonths(2019, {}, "200");
  {
    PIT36LReturn r(owner, 0);
    stored(r);
    answers.Push(IDNO);
    EXPECT_FALSE(PIT36L16::CheckUpToDate(r));
    EXPECT_EQ(answers.lastText(), "Zeznanie jest nieaktualne.\nZmieniły się straty z lat ubiegłych.\nZaktualizować?");
    // An edit that runs the chain from above keeps the stored losses.
    r.Page.OnPitBChanged();
    EXPECT_EQ(r.Page.P(34), A("1200"));
    EXPECT_EQ(r.Page.P(35), A("6000"));
    EXPECT_EQ(r.Page.P(69), A("3600"));
  }
  {
    PIT36LReturn r(owner, 0);
    stored(r);
    answers.Push(IDYES);
    EXPECT_TRUE(PIT36L16::CheckUpToDate(r));
    EXPECT_EQ(r.Page.P(34), A("2400"));
  }
  // A fresh return that cannot be filled: OK opens the stored one unchanged.
  {
    PIT36LReturn r(owner, 0);
    stored(r);
    answers.Push(IDOK);
    EXPECT_FALSE(PIT36L16::CheckUpToDate(r, [](flat::FlatReturn&) { return false; }));
    EXPECT_EQ(answers.lastText(), "Nie udało się sprawdzić aktualności zeznania");
    EXPECT_EQ(r.Page.P(34), A("1200"));
    r.Page.OnPitBChanged();
    EXPECT_EQ(r.Page.P(34), A("1200"));
  }
}

}  // namespace pit36l16fill_test
