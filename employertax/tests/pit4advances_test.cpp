// The advances paid for employees: the proposals of a new row, the one row a
// month, and the payroll's income card reading what was stored.
#include <gtest/gtest.h>

#include <array>

#include "employertax/pit4/pit4advances.h"
#include "payroll/print/incomecard.h"
#include "payroll/tests/payrolltest.h"

namespace pit4advances_test {

TEST(Pit4AdvanceProposal, TheMonthAndDateOfANewRow) {
  const Pit4AdvanceRow december{M(2024, 12), MakePackedDate(2025, 1, 20), 0};
  const struct {
    const Pit4AdvanceRow* current;
    PackedDate today;
    int month;
    PackedDate date;
  } cases[] = {
      {nullptr, MakePackedDate(2024, 3, 25), M(2024, 2), MakePackedDate(2024, 3, 20)},
      {nullptr, MakePackedDate(2024, 3, 10), M(2024, 2), MakePackedDate(2024, 3, 10)},
      {nullptr, MakePackedDate(2024, 3, 20), M(2024, 2), MakePackedDate(2024, 3, 20)},
      {nullptr, MakePackedDate(2025, 1, 5), M(2024, 12), MakePackedDate(2025, 1, 5)},
      {&december, MakePackedDate(2024, 3, 25), M(2025, 1), MakePackedDate(2025, 2, 20)},
  };
  for (const auto& c : cases) {
    const Pit4AdvanceRow row = ProposePit4Advance(c.current, c.today);
    EXPECT_EQ(row.month, c.month) << FormatPackedDate(c.today);
    EXPECT_EQ(row.payDate, c.date) << FormatPackedDate(c.today);
  }
  EXPECT_EQ(Pit4AdvanceDueDate(M(2024, 12)), MakePackedDate(2025, 1, 20));
  EXPECT_EQ(Pit4AdvanceWayText(2), "wpłata gotówki");
  EXPECT_EQ(Pit4AdvanceWayText(3), "");
}

class Pit4AdvanceStoreTest : public PayrollDatabaseTest {};

TEST_F(Pit4AdvanceStoreTest, OneRowAMonthReadByTheIncomeCard) {
  ASSERT_TRUE(StorePit4Advance(kFirm, {M(2024, 1), MakePackedDate(2024, 2, 20), 0}, -1));
  ASSERT_TRUE(StorePit4Advance(kFirm, {M(2024, 2), MakePackedDate(2024, 3, 18), 1}, -1));
  ASSERT_TRUE(StorePit4Advance(kFirm, {M(2025, 1), MakePackedDate(2025, 2, 20), 2}, -1));
  // February moved to March by editing.
  ASSERT_TRUE(StorePit4Advance(kFirm, {M(2024, 3), MakePackedDate(2024, 4, 19), 1}, M(2024, 2)));
  // A second row for January, added or edited into, is refused and nothing changes.
  for (int old : {-1, M(2024, 3)}) {
    EXPECT_FALSE(StorePit4Advance(kFirm, {M(2024, 1), MakePackedDate(2024, 2, 1), 2}, old));
    EXPECT_EQ(answers.lastText(), "Jest już wpis dla danego miesiąca");
  }
  std::array<PackedDate, 12> dates{};
  dates[5] = MakePackedDate(1999, 1, 1);  // the caller's value stays
  ASSERT_TRUE(GetPit4AdvancePayDate(kFirm, 2024, dates));
  std::array<PackedDate, 12> expected{};
  expected[0] = MakePackedDate(2024, 2, 20);
  expected[2] = MakePackedDate(2024, 4, 19);
  expected[5] = MakePackedDate(1999, 1, 1);
  EXPECT_EQ(dates, expected);
  ASSERT_TRUE(DeletePit4Advance(kFirm, M(2024, 1)));
  dates = {};
  ASSERT_TRUE(GetPit4AdvancePayDate(kFirm, 2024, dates));
  EXPECT_EQ(dates[0], 0u);
}

}  // namespace pit4advances_test
