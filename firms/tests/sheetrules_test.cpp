// The rules by which the firm and owner sheets take period lists,
// suspensions and shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates/month.h"
#include "firms/firmstore.h"
#include "firms/ownerstore.h"

namespace {

constexpr PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

TEST(SheetRules, SuspensionsAreSortedOpenEndedAndRefusedWhenWrongOrOverlapping) {
  using P = SuspensionList::Period;
  struct Case {
    const char* what;
    std::vector<P> periods;
    bool right;
    int bad;
  } cases[] = {
      {"open end becomes 2200-12-31", {{D(2024, 7, 1), 0}}, true, -1},
      {"sorted, touching days apart",
       {{D(2024, 7, 1), D(2024, 7, 31)}, {D(2024, 1, 1), D(2024, 6, 30)}},
       true,
       -1},
      {"end before start", {{D(2024, 7, 1), D(2024, 6, 30)}}, false, 0},
      {"no start", {{0, D(2024, 6, 30)}}, false, 0},
      {"overlap", {{D(2024, 1, 1), D(2024, 7, 1)}, {D(2024, 7, 1), D(2024, 8, 1)}}, false, 1},
      {"an open period before another",
       {{D(2024, 1, 1), 0}, {D(2025, 1, 1), D(2025, 2, 1)}},
       false,
       1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    int bad = -2;
    const std::string reason = CheckSuspensionPeriods(c.periods, &bad);
    EXPECT_EQ(reason.empty(), c.right) << reason;
    EXPECT_EQ(bad, c.bad);
    for (std::size_t i = 1; i < c.periods.size(); ++i)
      EXPECT_LE(c.periods[i - 1].first, c.periods[i].first);
    for (const P& p : c.periods) EXPECT_NE(p.second, 0u);
  }
}

TEST(SheetRules, PeriodListsAreOrderedAndTakeOneEntryPerStart) {
  std::vector<VatPeriodEntry> vat = {{MonthIndex().Set(2024, 4), 2, 0},
                                     {MonthIndex().Set(2023, 1), 1, 0}};
  EXPECT_EQ(CheckVatPeriodEntries(vat, nullptr), "");
  EXPECT_EQ(vat[0].start, MonthIndex().Set(2023, 1));
  vat.push_back({MonthIndex().Set(2023, 1), 4, 0});
  int bad = -1;
  EXPECT_NE(CheckVatPeriodEntries(vat, &bad), "");
  EXPECT_EQ(bad, 1);
  std::vector<PitPeriodEntry> pit = {{10, 1}, {3, 0}, {10, 5}};
  EXPECT_EQ(CheckPitPeriodEntries(pit, &bad),
            "Dwa okresy nie mogą zaczynać się od tego samego roku.");
}

TEST(SheetRules, SharesNeedASourceAPartOfTheWholeAndRangesThatDoNotOverlapInOneSource) {
  const auto row = [](bool firm, std::int32_t id, int fy, int fm, int ty, int tm, ShareRatio s) {
    OwnerShareRow r;
    r.isFirm = firm;
    r.sourceId = id;
    r.fromYear = fy;
    r.fromMonth = fm;
    r.toYear = ty;
    r.toMonth = tm;
    r.share = s;
    return r;
  };
  const ShareRatio half{1, 50, 100}, whole = ShareRatio::Whole(), third{0, 1, 3};
  struct Case {
    const char* what;
    std::vector<OwnerShareRow> rows;
    int bad;
  } cases[] = {
      {"firm and source of one ID apart",
       {row(true, 1, 1800, 1, 2050, 12, half), row(false, 1, 1800, 1, 2050, 12, whole)},
       -1},
      {"ranges one after another",
       {row(true, 1, 2020, 1, 2023, 12, whole), row(true, 1, 2024, 1, 2050, 12, third)},
       -1},
      {"no source", {row(true, 0, 1800, 1, 2050, 12, whole)}, 0},
      {"more than the whole", {row(true, 1, 1800, 1, 2050, 12, {0, 4, 3})}, 0},
      {"nothing", {row(true, 1, 1800, 1, 2050, 12, {1, 0, 100})}, 0},
      {"start after end", {row(true, 1, 2024, 5, 2024, 4, whole)}, 0},
      {"overlapping month",
       {row(true, 1, 2020, 1, 2024, 1, whole), row(true, 1, 2024, 1, 2050, 12, half)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int bad = -2;
    const std::string reason = CheckOwnerShares(c.rows, &bad);
    EXPECT_EQ(reason.empty(), c.bad < 0) << reason;
    EXPECT_EQ(bad, c.bad);
  }
}

}  // namespace
