// The employees whose year can pass the yearly limit of the pension base:
// the rows of the year's lists and its bills bearing pension insurance up to
// the month, per person, over the limit.
#include <set>

#include "payroll/records/limityear.h"
#include "payroll/records/payref.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"

namespace {

namespace dao = platform::dao;

constexpr int ListMonth(int year, int month) { return year * 12 + month - 1; }

dao::Variant Base(const char* text) { return dao::Variant::Currency(Amt(text).GetRaw()); }

class LimitCandidatesTest : public PayrollDatabaseTest {
 protected:
  // A list paid on a day: its ZUS month is the day's (a month without a
  // reference is paid on its last day).
  void List(int month, PackedDate payout) {
    Run("INSERT INTO payref (mr, dw, mzp, ppkmw) VALUES (?, ?, 0, 0)",
        {dao::Variant(static_cast<std::int16_t>(month)), DateKey(payout)});
  }
  // A row of a list; a null employee or base given as nullptr.
  void Row(int month, const std::int32_t* employee, const char* base, const char* other) {
    Run("INSERT INTO payroll (mth, PESEL, basic, ee_id, podst_zus, podst_zus_inna) "
        "VALUES (?, '', -1, ?, ?, ?)",
        {dao::Variant(static_cast<std::int16_t>(month)),
         employee ? dao::Variant(*employee) : Null(), base ? Base(base) : Null(),
         other ? Base(other) : Null()});
  }
  void Row(int month, std::int32_t employee, const char* base, const char* other = "0,00") {
    Row(month, &employee, base, other);
  }
  // A bill; with pension insurance unless told otherwise.
  void Bill(std::int32_t employee, PackedDate date, const char* base, bool pension = true) {
    Run("INSERT INTO contract (ee_id, bill_date, podst_emeryt, rt_ee_emeryt, rt_er_emeryt, "
        "rt_ee_rent, "
        "rt_er_rent) VALUES (?, ?, ?, ?, ?, 0, 0)",
        {dao::Variant(employee), DateKey(date), base ? Base(base) : Null(),
         dao::Variant(static_cast<std::int16_t>(pension ? 976 : 0)),
         dao::Variant(static_cast<std::int16_t>(pension ? 976 : 0))});
  }
  static dao::Variant Null() {
    dao::Variant v;
    v.SetNull();
    return v;
  }

  std::set<std::int32_t> Candidates(int month, CAmount limit) {
    PayRefTable refs(kFirm);
    std::set<std::int32_t> out;
    EXPECT_TRUE(LimitCandidates(FirmDb(), refs, month, limit, out));
    return out;
  }
  // The same asked of the rows and bills by one statement of their union.
  std::set<std::int32_t> ByUnion(int month, const std::vector<int>& lists, CAmount limit) {
    std::string in;
    std::vector<dao::Variant> values;
    for (const int m : lists) {
      in += in.empty() ? "?" : ", ?";
      values.emplace_back(static_cast<std::int16_t>(m));
    }
    values.push_back(DateKey(MakePackedDate(month / 12, 1, 1)));
    values.push_back(DateKey(LastDayOfMonthIndex(month)));
    values.push_back(dao::Variant::Currency(limit.GetRaw()));
    dao::CdbRecordset rs = FirmDb().OpenRecordset(
        "SELECT ee_id FROM (SELECT ee_id, podst_zus + podst_zus_inna AS claim FROM payroll WHERE "
        "mth IN (" +
            in +
            ") UNION ALL SELECT ee_id, podst_emeryt AS claim FROM contract WHERE bill_date >= ? "
            "AND "
            "bill_date <= ? AND " +
            kBillBearsPensionSql + ") GROUP BY ee_id HAVING SUM(claim) > ?",
        dao::dbOpenSnapshot, dao::dbForwardOnly, values);
    std::set<std::int32_t> out;
    for (; !rs.GetEOF(); rs.MoveNext()) out.insert(LongFromVariant(rs.FieldValue("ee_id")));
    return out;
  }
};

// Limit 100 000,00, 2026; the list of January paid on 10 January, that of
// March on 10 August, the others on their last days; bills of March and
// April. Up to March (the lists of January and February):
// 1: 40 000 + 30 000 of rows, a bill of 30 000: 100 000,00, at the limit;
// 2: 50 000 of rows, a bill of 50 000,01: just over, by both sources;
// 3: a January row of 60 000 + 40 000,01 stated at other payers: over;
// 9: a January row of 60 000 + 40 000: at the limit;
// 4: a row of 200 000 without its other payers' base (null: the row's
//    claim is none) and a bill without a base: nothing;
// 5: a bill of 100 000,01 and one of 200 000 bearing no pension: over;
// 6: 90 000 of a February row; April's row (20 000) and bill (20 000)
//    come after March;
// 10: a row of 100 000,01 of the March list, paid after July;
// February rows without an employee and of employee 0, 60 000 each:
// apart, neither over.
// Up to January (no bill yet): only 3. Up to April: 2, 3, 5 and 6 (130 000);
// 1 stays at the limit. Up to July also 1 (0,01 more), not 10. In 2027,
// without lists: the bill of 7 (100 000,01), not that of 8 (100 000,00).
TEST_F(LimitCandidatesTest, TheRowsAndBillsOfTheYearUpToTheMonthOverTheLimit) {
  List(ListMonth(2026, 1), MakePackedDate(2026, 1, 10));
  List(ListMonth(2026, 3), MakePackedDate(2026, 8, 10));
  Row(ListMonth(2026, 1), 1, "40000,00");
  Row(ListMonth(2026, 2), 1, "30000,00");
  Bill(1, MakePackedDate(2026, 3, 5), "30000,00");
  Row(ListMonth(2026, 2), 2, "50000,00");
  Bill(2, MakePackedDate(2026, 3, 31), "50000,01");
  Row(ListMonth(2026, 1), 3, "60000,00", "40000,01");
  Row(ListMonth(2026, 1), 4, "200000,00", nullptr);
  Row(ListMonth(2026, 1), 9, "60000,00", "40000,00");
  Bill(4, MakePackedDate(2026, 3, 1), nullptr);
  Bill(5, MakePackedDate(2026, 3, 2), "100000,01");
  Bill(5, MakePackedDate(2026, 3, 3), "200000,00", false);
  Row(ListMonth(2026, 2), 6, "90000,00");
  Row(ListMonth(2026, 4), 6, "20000,00");
  Bill(6, MakePackedDate(2026, 4, 1), "20000,00");
  Row(ListMonth(2026, 2), nullptr, "60000,00", "0,00");
  Row(ListMonth(2026, 2), 0, "60000,00");
  Row(ListMonth(2026, 3), 10, "100000,01");
  Row(ListMonth(2026, 7), 1, "0,01");
  Bill(7, MakePackedDate(2027, 2, 1), "100000,01");
  Bill(8, MakePackedDate(2027, 2, 1), "100000,00");

  const CAmount limit = Amt("100000,00");
  struct Case {
    int month;
    std::vector<int> lists;
    std::set<std::int32_t> expected;
  } cases[] = {
      {ListMonth(2026, 1), {ListMonth(2026, 1)}, {3}},
      {ListMonth(2026, 3), {ListMonth(2026, 1), ListMonth(2026, 2)}, {2, 3, 5}},
      {ListMonth(2026, 4), {ListMonth(2026, 1), ListMonth(2026, 2), ListMonth(2026, 4)}, {2, 3, 5, 6}},
      {ListMonth(2026, 7),
       {ListMonth(2026, 1), ListMonth(2026, 2), ListMonth(2026, 4), ListMonth(2026, 5), ListMonth(2026, 6),
        ListMonth(2026, 7)},
       {1, 2, 3, 5, 6}},
      {ListMonth(2027, 2), {}, {7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Candidates(c.month, limit), c.expected) << c.month;
    if (!c.lists.empty()) {
      EXPECT_EQ(ByUnion(c.month, c.lists, limit), c.expected) << c.month;
    }
  }
}

}  // namespace
