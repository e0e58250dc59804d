// The year of an owner's death split between the deceased's own return and
// the estate's: the books by the documents' dates (the day of death is the
// estate's, PIT act art. 1a with the succession act), the advances by month.
#include <gtest/gtest.h>

#include "base/dates/dateformat_scope.h"
#include "documents/install/documentsinstall.h"
#include "documents/record/docrecord.h"
#include "firms/ownerrecord.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/bookdata.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36/edition30/healthpaid.h"
#include "pit36/edition30/pit36return.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"

namespace deathyear_test {

using namespace ownertaxdata;
using namespace estate::ctl;
using estatetest::A;

bool NoHealth(std::int32_t, int, CAmount& paid) {
  paid = CAmount();
  return true;
}

class DeathYearTest : public OwnerTaxTest {
 protected:
  DeathYearTest() {
    InstallDocumentsServices();
    previousHealth_ = PIT36_30::SetScaleHealthReader(&NoHealth);
  }
  ~DeathYearTest() override {
    SetFirmFiguresSource(nullptr);
    PIT36_30::SetScaleHealthReader(previousHealth_);
  }

  // The owner's firm on the scale in 2025: each month 10 000 zł of revenue
  // on the 14th and 4 000 zł of costs on the 15th; every month's advance of
  // 700 zł paid as entered.
  void BookTheYear() {
    firm = bookdata::MakeFirm();
    for (int m = 1; m <= 12; ++m) {
      ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, m, 14), 1, 0, Zloty(10000),
                                    "S/" + std::to_string(m)));
      ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, m, 15), 2, 0, Zloty(4000),
                                    "Z/" + std::to_string(m)));
    }
    SetShares(owner, {Share(true, firm, 2025, 1, 2050, 12)});
    Pit5Year records{};
    for (Pit5Data& d : records) {
      d.SetByte(pit5::kSaved, 1);
      d.SetAmount(pit5::kAdvanceDue, A("700"));
      d.SetByte(pit5::kFlags, advanceflag::kPaidEntered);
      d.SetAmount(pit5::kAdvancePaid, A("700"));
    }
    for (int m = 1; m <= 12; ++m) ASSERT_TRUE(WritePit5Month(owner, 2025, m, records));
  }
  void MarkDeath(PackedDate death) {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(owner));
    o.SetFlags(ownerflag::kEstate, true);
    o.SetDeathDate(death);
    ASSERT_TRUE(o.Save());
  }
  CIncomeSrcList0 General(int year) {
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return general;
  }
  bool FillOwn(PIT36_30::Return& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
    r.TaxOfficeCode = "1016";
    const CIncomeSrcList0 none;
    return r.FillNew(General(r.TaxYear), none, true, false);
  }
  bool FillEstate(estate::EstateReturn& r) {
    r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1944, 5, 14)};
    r.TaxOfficeCode = "3003";
    return r.FillNewReturn(General(r.TaxYear), true);
  }

  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "44051401359");
  std::int32_t firm = 0;

 private:
  PIT36_30::ScaleHealthReader previousHealth_ = nullptr;
};

// Death on 15 June 2025. The deceased: January to May whole and June's
// revenue of the 14th, 60 000 - 20 000 = 40 000 zł; tax 12 % less 3 600,
// 1 200 zł; the advances of January to May, 3 500 zł. The estate: June's
// costs of the 15th and July to December, 60 000 - 28 000 = 32 000 zł; tax
// 3 840 - 3 600 = 240 zł; the advances of June to December, 4 900 zł. The
// parts add up to the year's 120 000 and 48 000 zł.
TEST_F(DeathYearTest, TheYearOfDeathIsSplitAtTheDayOfDeath) {
  BookTheYear();
  MarkDeath(MakePackedDate(2025, 6, 15));

  PIT36_30::Return own(owner, 2025);
  ASSERT_TRUE(FillOwn(own)) << answers.lastText();
  EXPECT_EQ(own.PitB[0].totalRevenue, Zloty(60000));
  EXPECT_EQ(own.PitB[0].totalCosts, Zloty(20000));
  EXPECT_EQ(own.P(101), Zloty(40000));
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(own.P(PIT36_30::DueOf(m)), m < 5 ? Zloty(700) : CAmount()) << m;
    EXPECT_EQ(own.P(PIT36_30::PaidOf(m)), m < 5 ? Zloty(700) : CAmount()) << m;
  }
  EXPECT_EQ(own.P(350), Zloty(3500));
  EXPECT_EQ(own.P(371), Zloty(3500));
  EXPECT_EQ(own.P(305), Zloty(40000));
  EXPECT_EQ(own.P(316), Zloty(1200));

  estate::EstateReturn estate(estate::Family::Y2021, estate::kScale, owner, 2025);
  ASSERT_TRUE(FillEstate(estate)) << answers.lastText();
  EXPECT_EQ(estate.V(kRevenue), Zloty(60000));
  EXPECT_EQ(estate.V(kCosts), Zloty(28000));
  EXPECT_EQ(estate.V(kIncome), Zloty(32000));
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(estate.MonthDue[static_cast<std::size_t>(m)], m >= 5 ? Zloty(700) : CAmount()) << m;
    EXPECT_EQ(estate.MonthPaid[static_cast<std::size_t>(m)], m >= 5 ? Zloty(700) : CAmount()) << m;
  }
  EXPECT_EQ(estate.V(kAdvance), Zloty(4900));
  EXPECT_EQ(estate.V(kAdvancesPaid), Zloty(4900));
  EXPECT_EQ(estate.V(kTaxDue), Zloty(240));

  EXPECT_EQ(own.PitB[0].totalRevenue + estate.V(kRevenue), Zloty(120000));
  EXPECT_EQ(own.PitB[0].totalCosts + estate.V(kCosts), Zloty(48000));
}

// The years around it: before the death the owner's own alone (an estate's
// return refused), after it the estate's alone (the deceased's own refused);
// an estate marked without a date is told before its return is made and
// takes the whole year.
TEST_F(DeathYearTest, OtherYearsAreOneReturnsAlone) {
  BookTheYear();
  MarkDeath(MakePackedDate(2026, 3, 2));
  {
    estate::EstateReturn r(estate::Family::Y2021, estate::kScale, owner, 2025);
    EXPECT_FALSE(FillEstate(r));
    EXPECT_EQ(answers.lastText(), "Właściciel zmarł 02.03.2026: za rok 2025 zeznanie składa on sam, nie "
                                  "przedsiębiorstwo w spadku.");
    PIT36_30::Return own(owner, 2025);
    ASSERT_TRUE(FillOwn(own)) << answers.lastText();
    EXPECT_EQ(own.PitB[0].totalRevenue, Zloty(120000));
    EXPECT_EQ(own.P(350), Zloty(8400));
  }
  MarkDeath(MakePackedDate(2024, 11, 30));
  {
    PIT36_30::Return own(owner, 2025);
    EXPECT_FALSE(FillOwn(own));
    EXPECT_EQ(answers.lastText(), "Właściciel zmarł 30.11.2024: za rok 2025 zeznanie składa przedsiębiorstwo w "
                                  "spadku.");
    estate::EstateReturn r(estate::Family::Y2021, estate::kScale, owner, 2025);
    ASSERT_TRUE(FillEstate(r)) << answers.lastText();
    EXPECT_EQ(r.V(kRevenue), Zloty(120000));
    EXPECT_EQ(r.V(kAdvance), Zloty(8400));
  }
  MarkDeath(0);
  {
    estate::EstateReturn r(estate::Family::Y2021, estate::kScale, owner, 2025);
    answers.Push(IDCANCEL);
    EXPECT_FALSE(FillEstate(r));
    EXPECT_EQ(answers.lastText().rfind("Właściciel jest oznaczony jako przedsiębiorstwo w spadku, ale nie podano "
                                       "daty jego śmierci.",
                                       0),
              0u);
    answers.Push(IDOK);
    estate::EstateReturn whole(estate::Family::Y2021, estate::kScale, owner, 2025);
    ASSERT_TRUE(FillEstate(whole)) << answers.lastText();
    EXPECT_EQ(whole.V(kRevenue), Zloty(120000));
  }
}

}  // namespace deathyear_test
