#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "documents/tests/firmdbtest.h"
#include "ledger/stock/stocktake.h"

namespace {

CAmount Raw(std::int64_t raw) { return CAmount::FromRaw(raw); }

class StockTakeTest : public FirmDbTest {
 protected:
  void Row(int rok, int miesiac, std::int64_t raw) {
    Sql("INSERT INTO Spis (rok, miesiac, wartosc) VALUES (" + std::to_string(rok) + ", " +
        std::to_string(miesiac) + ", " + std::to_string(raw) + ")");
  }
  // "rok|miesiac|wartosc;" of every row in key order.
  std::string Table() {
    std::string out;
    auto rs = db().OpenRecordset("SELECT rok, miesiac, wartosc FROM Spis ORDER BY rok, miesiac",
                                 platform::dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      for (int i = 0; i < 3; ++i) {
        const std::string v = rs.FieldValue(i).Describe();
        out += v.substr(v.find(':') + 1);
        out += i < 2 ? '|' : ';';
      }
    }
    return out;
  }
  ScopedMsgBoxAnswers answers;
  StockTakeSet Loaded(int year) {
    StockTakeSet set;
    set.Init(kFirm, year);
    EXPECT_TRUE(set.Load());
    return set;
  }
};

TEST(StockFlagTest, FlagLivesInTheLowestTenThousandthAndKeepsTheSign) {
  struct Case {
    std::int64_t value, stored;
  } cases[] = {{123456700, 123456701}, {-123456700, -123456701}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(EncodeStockFlag(Raw(c.value)).GetRaw(), c.stored);
    bool flag = false;
    EXPECT_EQ(DecodeStockFlag(Raw(c.stored), &flag).GetRaw(), c.value);
    EXPECT_TRUE(flag);
    EXPECT_EQ(DecodeStockFlag(Raw(c.value), &flag).GetRaw(), c.value);
    EXPECT_FALSE(flag);
  }
}

TEST_F(StockTakeTest, DecemberFlagIsStoredAndReadBack) {
  StockTakeSet set = Loaded(2024);
  std::array<CAmount, 13> values{};
  std::array<bool, 13> present{};
  values[12] = Raw(123456700);  // 12 345,67
  present[12] = true;
  values[6] = Raw(50000);
  present[6] = true;
  ASSERT_TRUE(set.Save(values, present, true));
  EXPECT_EQ(Table(), "2024|6|5;2024|12|12345.6701;") << Table();

  StockTakeSet again = Loaded(2024);
  EXPECT_EQ(again.GetValue(12).GetRaw(), 123456700);
  EXPECT_TRUE(again.DecemberFlag());
  EXPECT_EQ(again.GetValue(6).GetRaw(), 50000);
}

// A stocktaking is quantities at prices (§ 29 of the tax-book regulation of
// 23.12.2019), never below zero: -5 000,00 at the end of 2025 is refused with
// nothing written (it was stored and made 25 000,00 of costs from a closing of
// 30 000,00 before it); 0 and 30 000,00 are stored.
TEST_F(StockTakeTest, ANegativeStocktakingIsRefused) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Row(2025, 6, 300000000);
  const std::string before = Table();
  StockTakeSet set = Loaded(2025);
  std::array<CAmount, 13> values{};
  std::array<bool, 13> present{};
  present[6] = present[12] = true;
  values[6] = Raw(300000000);
  values[12] = Raw(-50000000);
  EXPECT_FALSE(set.Save(values, present, false));
  EXPECT_EQ(answers.lastText(),
            "Wartość spisu z natury (koniec roku podatkowego 2025) nie może być ujemna: "
            "-5\u00a0000,00 zł.\nSpisy nie zostały zapisane.");
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(set.HasEntry(12));
  values[12] = CAmount();
  present[0] = true;
  ASSERT_TRUE(set.Save(values, present, false));
  EXPECT_EQ(Table(), "2024|12|0;2025|6|30000;2025|12|0;") << Table();
}

TEST_F(StockTakeTest, OpeningIsTheEarlierDecemberAndKeepsItsFlag) {
  Row(2023, 11, 70000);
  Row(2023, 12, 1000001);  // 100,00 with the 2023 December flag
  Row(2024, 3, 200000);
  Row(2025, 12, 300000);
  StockTakeSet set = Loaded(2024);
  ASSERT_TRUE(set.HasEntry(0));
  EXPECT_EQ(set.GetValue(0).GetRaw(), 1000000);
  EXPECT_FALSE(set.HasEntry(12));

  // Changing the opening rewrites 2023's December with its flag; the March
  // row goes, nothing outside the year is touched.
  std::array<CAmount, 13> values{};
  std::array<bool, 13> present{};
  values[0] = Raw(1500000);
  present[0] = true;
  values[5] = Raw(10000);
  present[5] = true;
  ASSERT_TRUE(set.Save(values, present, false));
  EXPECT_EQ(Table(), "2023|11|7;2023|12|150.0001;2024|5|1;2025|12|30;") << Table();

  // Removing the opening deletes the earlier year's December.
  present[0] = false;
  ASSERT_TRUE(set.Save(values, present, false));
  EXPECT_EQ(Table(), "2023|11|7;2024|5|1;2025|12|30;") << Table();
}

TEST_F(StockTakeTest, AFailingSaveChangesNothing) {
  Row(2023, 12, 1000000);
  Row(2024, 6, 2000000);
  const std::string before = Table();
  StockTakeSet set = Loaded(2024);
  Sql("CREATE TEMP TRIGGER fail_spis BEFORE INSERT ON main.Spis BEGIN SELECT RAISE(ABORT, 'fault'); END");
  std::array<CAmount, 13> values{};
  std::array<bool, 13> present{};
  values[0] = Raw(5);  // an edit and a delete before the failing insert
  present[0] = true;
  values[9] = Raw(30000);
  present[9] = true;
  EXPECT_FALSE(set.Save(values, present, false));
  EXPECT_EQ(Table(), before);
  EXPECT_FALSE(answers.asked().empty());
  EXPECT_TRUE(set.HasEntry(6));
  EXPECT_FALSE(set.HasEntry(9));
  EXPECT_EQ(set.GetValue(0).GetRaw(), 1000000);
}

TEST(StockRangeTest, OpeningAndClosingOfMonthRanges) {
  struct Case {
    std::vector<int> slots;
    int first, last;
    int opening, closing;  // slots, -1 for zero
  } cases[] = {
      {{0, 12}, 1, 12, 0, 12},   // the beginning and the end of the year
      {{3, 6}, 4, 6, 3, 6},      // end of March and end of June
      {{6}, 1, 12, -1, -1},      // a single stocktaking gives no pair
      {{6}, 4, 8, -1, -1},       // the only one inside the range
      {{2, 5, 9}, 4, 12, 2, 9},  // the last before the range opens it
      {{5, 9}, 4, 12, 5, 9},     // none before: the first inside opens it
      {{5, 9}, 10, 12, -1, -1},  // none inside the range: nothing closes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.slots) + " " + std::to_string(c.first));
    std::array<CAmount, 13> values{};
    std::array<bool, 13> present{};
    for (int s : c.slots) {
      present[static_cast<std::size_t>(s)] = true;
      values[static_cast<std::size_t>(s)] = Raw(s * 10000 + 10000);
    }
    CAmount opening = Raw(-1), closing = Raw(-1);
    FindStockOpeningClosing(present, values, c.first, c.last, opening, closing);
    EXPECT_EQ(opening.GetRaw(), c.opening < 0 ? 0 : c.opening * 10000 + 10000);
    EXPECT_EQ(closing.GetRaw(), c.closing < 0 ? 0 : c.closing * 10000 + 10000);
  }
}

}  // namespace
