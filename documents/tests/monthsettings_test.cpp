#include <gtest/gtest.h>

#include <string>

#include "database/fields/fieldhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/fieldread.h"
#include "documents/tests/firmdbtest.h"

namespace {

class MonthSettingsTest : public FirmDbTest {
 protected:
  // The rows as the table recordset of pms on its key read them.
  MonthSettings ByTable(int year, int first, int last) {
    MonthSettings s(kFirm, year, first, last);
    auto rs = db().OpenRecordset("pms", platform::dao::dbOpenTable);
    rs.SetIndex("mth");
    const auto key = [](int y, int m) { return static_cast<std::int16_t>(y * 12 + m - 1); };
    rs.Seek(">=", {platform::dao::Variant::Short(key(year, first))});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldAsShort(rs, "mth", &mth);
      if (mth > key(year, last)) break;
      MonthSettings::Row& row =
          s.rows[static_cast<std::size_t>(static_cast<std::uint16_t>(mth) % 12)];
      row.not_pv0a = docfield::Bool(rs, "not_pv0a");
      row.pv0b = docfield::Bool(rs, "pv0b");
      row.pv2 = docfield::Byte(rs, "pv2");
      row.pv1ed = docfield::Amount(rs, "pv1ed");
    }
    return s;
  }
};

// Every month's row of a range, and none beyond it, as the table's key
// walk read them: the year's edges, rows written by the program and rows
// with nulls or the other marks.
TEST_F(MonthSettingsTest, TheRangesRowsAsTheKeysWalkReadThem) {
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2023, 12, true, true, 1, A(7)));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2024, 1, false, true, 2, A(12.5)));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2024, 4, true, false, 0, A(-3.25)));
  ASSERT_TRUE(SetMonthClosedForDocuments(kFirm, 2024, 5, true));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2024, 12, false, false, 3, A(0.01)));
  ASSERT_TRUE(SaveMonthVatSettings(kFirm, 2025, 1, true, true, 2, A(99)));
  Sql("INSERT INTO pms (mth, pv2, pv1ed) VALUES (" + std::to_string(2024 * 12 + 6) +
      ", NULL, NULL)");
  const struct {
    int year, first, last;
  } cases[] = {{2024, 1, 12}, {2024, 3, 5},  {2024, 1, 1}, {2024, 12, 12},
               {2024, 6, 8},  {2023, 1, 12}, {2025, 1, 3}, {2022, 1, 12}};
  for (const auto& c : cases) {
    const MonthSettings expected = ByTable(c.year, c.first, c.last);
    MonthSettings read(kFirm, c.year, c.first, c.last);
    ASSERT_TRUE(read.Load());
    for (std::size_t i = 0; i < 12; ++i) {
      const MonthSettings::Row &a = read.rows[i], &b = expected.rows[i];
      EXPECT_EQ(a.not_pv0a, b.not_pv0a) << c.year << "/" << c.first << "-" << c.last << " " << i;
      EXPECT_EQ(a.pv0b, b.pv0b) << c.year << "/" << c.first << "-" << c.last << " " << i;
      EXPECT_EQ(a.pv2, b.pv2) << c.year << "/" << c.first << "-" << c.last << " " << i;
      EXPECT_EQ(a.pv1ed.GetRaw(), b.pv1ed.GetRaw())
          << c.year << "/" << c.first << "-" << c.last << " " << i;
    }
  }
  MonthSettings year(kFirm, 2024, 1, 12);
  ASSERT_TRUE(year.Load());
  EXPECT_EQ(year.rows[0].pv2, 2);
  EXPECT_EQ(year.rows[3].pv1ed, A(-3.25));
  EXPECT_EQ(year.rows[11].pv2, 3);
}

}  // namespace
