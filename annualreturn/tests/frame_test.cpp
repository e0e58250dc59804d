#include "annualreturn/frame.h"

#include <gtest/gtest.h>

namespace {

TEST(AnnualFrame, TitleCarriesNewMarkFormNameAndYear) {
  EXPECT_EQ(annual::FormatReturnTitle(true, "PIT-28(26)", 2024), "Nowo tworzony PIT-28(26) za rok 2024");
  EXPECT_EQ(annual::FormatReturnTitle(false, "PIT-28(25)", 2022), "PIT-28(25) za rok 2022");
}

TEST(AnnualFrame, OnlyAWrittenRowSavesAndStoresIncomeFromReady) {
  struct Case {
    int status;
    bool written;
    bool clears, stores;
  } cases[] = {
      {0, true, true, false},  {16, true, true, true},  {48, true, true, true},
      {16, false, false, false},  // refused replacement or failed send
      {32, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(annual::ClearsModified(c.written), c.clears);
    EXPECT_EQ(annual::StoresPriorYearIncome(c.status, c.written), c.stores);
  }
}

TEST(AnnualFrame, SpouseTextRoundTripsKeepingATwoWordSurname) {
  const annual::SpouseText cases[] = {
      {"1234563218", "Nowak", "Anna", "Urząd Skarbowy w Gnieźnie"},
      {"85010112345", "Kowalska Nowak", "Ewa", "US Poznań-Jeżyce"},
      {"1234563218", "Nowak", "", ""},
  };
  for (const auto& c : cases) {
    const annual::SpouseText back = annual::SplitSpouseText(annual::JoinSpouseText(c));
    EXPECT_EQ(back.identifier, c.identifier);
    EXPECT_EQ(back.surname, c.surname);
    EXPECT_EQ(back.firstName, c.firstName);
    EXPECT_EQ(back.office, c.office);
  }
  EXPECT_EQ(annual::SplitSpouseText("1234563218").identifier, "1234563218");
}

TEST(AnnualFrame, ShareOfAZeroTotalIsZero) {
  const CAmount a = CAmount::FromParts(100, 0), p = CAmount::FromParts(1, 0),
                t = CAmount::FromParts(3, 0);
  EXPECT_EQ(annual::ShareOf(a, p, t).GetRaw(), 333300);
  EXPECT_TRUE(annual::ShareOf(a, p, CAmount()).IsZero());
  EXPECT_TRUE(annual::ShareOf(a, p, CAmount::Null()).IsZero());
}

}  // namespace
