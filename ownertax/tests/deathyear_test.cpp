// The days of a tax year each return of an owner covers around his death,
// and the revenue and costs of the books within them.
#include <gtest/gtest.h>

#include "base/dates/dateformat_scope.h"
#include "documents/install/documentsinstall.h"
#include "documents/record/docrecord.h"
#include "firms/incomesources.h"
#include "firms/ownerrecord.h"
#include "ownertax/deathyear.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/bookdata.h"
#include "ownertax/tests/ownertaxtest.h"

namespace {

using namespace ownertaxdata;

// The day of death is the estate's; the advance months before the month of
// death are the deceased's (death on the 1st: the month too is the
// estate's). A date outside the year splits nothing and says why.
TEST(DeathYear, TheYearSplitsAtTheDayOfDeath) {
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const struct {
    PackedDate death;
    PackedDate deceasedLast;  // 0: no day
    int lastDeceasedMonth;
  } cases[] = {
      {MakePackedDate(2025, 6, 15), MakePackedDate(2025, 6, 14), 5},
      {MakePackedDate(2025, 7, 1), MakePackedDate(2025, 6, 30), 6},
      {MakePackedDate(2025, 12, 31), MakePackedDate(2025, 12, 30), 11},
      {MakePackedDate(2025, 1, 1), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.death);
    YearPart deceased, estate;
    ASSERT_EQ(SplitYearAtDeath(2025, c.death, deceased, estate), "");
    EXPECT_EQ(estate.first, c.death);
    EXPECT_EQ(estate.last, MakePackedDate(2025, 12, 31));
    EXPECT_EQ(deceased.last, c.deceasedLast);
    EXPECT_EQ(deceased.first, c.deceasedLast ? MakePackedDate(2025, 1, 1) : 0u);
    for (int m = 1; m <= 12; ++m) {
      EXPECT_EQ(deceased.TakesAdvanceMonth(m), m <= c.lastDeceasedMonth) << m;
      EXPECT_EQ(estate.TakesAdvanceMonth(m), m > c.lastDeceasedMonth) << m;
    }
  }
  YearPart deceased, estate;
  EXPECT_EQ(SplitYearAtDeath(2025, MakePackedDate(2024, 12, 31), deceased, estate),
            "Data śmierci 31.12.2024 nie przypada w roku 2025: roku nie można podzielić między zeznanie zmarłego i "
            "zeznanie przedsiębiorstwa w spadku.");
  EXPECT_EQ(estate.first, 0u);
  EXPECT_EQ(deceased.first, 0u);

  EXPECT_EQ(OwnersYearOf(false, MakePackedDate(2025, 6, 15), 2025), OwnersYear::Own);
  EXPECT_EQ(OwnersYearOf(true, 0, 2025), OwnersYear::EstateUndated);
  EXPECT_EQ(OwnersYearOf(true, MakePackedDate(2025, 6, 15), 2024), OwnersYear::Own);
  EXPECT_EQ(OwnersYearOf(true, MakePackedDate(2025, 6, 15), 2025), OwnersYear::YearOfDeath);
  EXPECT_EQ(OwnersYearOf(true, MakePackedDate(2025, 6, 15), 2026), OwnersYear::Estate);
}

// The hub takes the owner's year as the estate's from the year of death on
// (its buttons then open the estate's returns), the years before it as his
// own.
TEST(DeathYear, TheHubsYearIsTheEstatesFromTheYearOfDeath) {
  OwnerRecord o;
  o.SetFlags(ownerflag::kEstate, true);
  o.SetDeathDate(MakePackedDate(2025, 6, 15));
  EXPECT_FALSE(HubOwner::FromRecord(o, 2024).estate);
  EXPECT_TRUE(HubOwner::FromRecord(o, 2025).estate);
  EXPECT_TRUE(HubOwner::FromRecord(o, 2026).estate);
  EXPECT_EQ(HubOwner::FromRecord(o, 2024).deathDate, MakePackedDate(2025, 6, 15));
  o.SetDeathDate(0);
  EXPECT_TRUE(HubOwner::FromRecord(o, 2024).estate);
  o.SetFlags(ownerflag::kEstate, false);
  o.SetDeathDate(MakePackedDate(2025, 6, 15));
  EXPECT_FALSE(HubOwner::FromRecord(o, 2025).estate);
  EXPECT_EQ(HubOwner::FromRecord(o, 2025).deathDate, 0u);
}

class DeathYearBooksTest : public OwnerTaxTest {
 protected:
  DeathYearBooksTest() { InstallDocumentsServices(); }
  ~DeathYearBooksTest() override { SetFirmFiguresSource(nullptr); }
};

// A firm's month of death is split by its book rows' dates, the estate
// taking the month less the deceased's days; a separate source, whose
// figures are monthly, cannot be split in a month that holds any.
TEST_F(DeathYearBooksTest, TheMonthOfDeathIsSplitByTheDocumentsDates) {
  const std::int32_t firm = bookdata::MakeFirm();
  ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, 5, 31), 1, 0, Zloty(500), "S/0"));
  ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, 6, 14), 1, 0, Zloty(1000), "S/1"));
  ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, 6, 15), 1, 0, Zloty(2000), "S/2"));
  ASSERT_TRUE(bookdata::BookOne(firm, regkind::kBook, MakePackedDate(2025, 6, 30), 2, 0, Zloty(300), "Z/1"));
  IncomeSrcRec source;
  source.isFirm = 1;
  source.id = firm;
  CAmount revenues[12], costs[12];
  ASSERT_TRUE(LoadRevenueCostsOfDays(source, 2025, MakePackedDate(2025, 1, 1), MakePackedDate(2025, 6, 14), false,
                                     revenues, costs));
  EXPECT_EQ(revenues[4], Zloty(500));
  EXPECT_EQ(revenues[5], Zloty(1000));
  EXPECT_TRUE(costs[5].IsZero());
  ASSERT_TRUE(LoadRevenueCostsOfDays(source, 2025, MakePackedDate(2025, 6, 15), MakePackedDate(2025, 12, 31), false,
                                     revenues, costs));
  EXPECT_TRUE(revenues[4].IsZero());
  EXPECT_EQ(revenues[5], Zloty(2000));
  EXPECT_EQ(costs[5], Zloty(300));

  IncomeSrcRec separate;
  separate.id = MakeSource("Warsztat", true, false, 2025, {100, 100, 100, 100, 100, 100});
  separate.name = "Warsztat";
  EXPECT_FALSE(LoadRevenueCostsOfDays(separate, 2025, MakePackedDate(2025, 6, 15), MakePackedDate(2025, 12, 31),
                                      false, revenues, costs));
  EXPECT_EQ(answers.lastText(), "Źródło przychodów \"Warsztat\" nie ma zapisów z datami: jego przychodów i kosztów "
                                "za CZE.2025 nie można podzielić według dat dokumentów.");
  // A month it leaves whole is taken as it stands.
  ASSERT_TRUE(LoadRevenueCostsOfDays(separate, 2025, MakePackedDate(2025, 1, 1), MakePackedDate(2025, 5, 31), false,
                                     revenues, costs));
  EXPECT_EQ(revenues[4], Zloty(100));
  EXPECT_TRUE(revenues[5].IsZero());
}

}  // namespace
