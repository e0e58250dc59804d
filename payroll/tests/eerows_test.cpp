// The employee list's rows in memory: their order, the group filter and the
// filtered rows through insertions, edits and removals.
#include "payroll/employees/eerows.h"

#include <set>

#include "payroll/tests/payrolltest.h"

namespace {

EeListRow Row(const char* surname, const char* first, const char* pesel, std::int32_t id, const char* group = "") {
  EeListRow r;
  r.surname = surname;
  r.firstName = first;
  r.pesel = pesel;
  r.id = id;
  r.group = group;
  return r;
}

std::vector<std::int32_t> ShownIds(const EeRowSet& set) {
  std::vector<std::int32_t> ids;
  for (int p = 0; p < set.ShownCount(); ++p) ids.push_back(set.ShownAt(p)->id);
  return ids;
}

TEST(EeRows, NamesOrderWithoutCaseThenThePeselWithCase) {
  std::vector<EeListRow> rows;
  for (const EeListRow& r :
       {Row("nowak", "anna", "b", 1), Row("Nowak", "Anna", "a", 2), Row("Łukasik", "Jan", "", 3),
        Row("Lis", "Zofia", "", 4), Row("NOWAK", "ANNA", "B", 5)}) {
    rows.insert(rows.begin() + static_cast<long>(FindEeRowInsertPosition(r, rows)), r);
  }
  std::vector<std::int32_t> ids;
  for (const EeListRow& r : rows) ids.push_back(r.id);
  // L before Ł; the three Anna Nowak, equal but for the PESEL, after them.
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 3);
  EXPECT_EQ(std::set<std::int32_t>(ids.begin() + 2, ids.end()), (std::set<std::int32_t>{1, 2, 5}));
  EXPECT_EQ(ComparePersonKeys(Row("Nowak", "Anna", "x", 0), Row("NOWAK", "anna", "x", 0)), 0);
  EXPECT_NE(ComparePersonKeys(Row("Nowak", "Anna", "a", 0), Row("Nowak", "Anna", "A", 0)), 0);
  // A new employee equal to an existing one goes after it.
  const EeListRow same = Row("Lis", "Zofia", "", 6);
  EXPECT_EQ(FindEeRowInsertPosition(same, rows), 1u);
}

TEST(EeRows, GroupFilter) {
  struct Case {
    bool exclusive;
    const char* groups;
    const char* group;
    bool shown;
  } cases[] = {
      {false, "AB", "A", false}, {false, "AB", "", true},  {false, "AB", "C", true}, {false, "", "A", true},
      {true, "AB", "A", true},   {true, "AB", "", false},  {true, "AB", "C", false}, {true, "", "A", false},
      {true, "", "", false},     {true, "ab", "A", false},  // letters are told apart by case
  };
  for (const Case& c : cases) {
    EeFilter f;
    f.on = true;
    f.exclusive = c.exclusive;
    f.groups = c.groups;
    EXPECT_EQ(f.Matches(Row("X", "Y", "", 1, c.group)), c.shown)
        << (c.exclusive ? "tylko " : "oprócz ") << c.groups << " / " << c.group;
  }
  EeFilter f;
  f.on = true;
  f.exclusive = true;
  f.groups = "AB";
  EXPECT_EQ(f.CaptionSuffix(), " (tylko AB)");
  f.exclusive = false;
  EXPECT_EQ(f.CaptionSuffix(), " (oprócz AB)");
  f.on = false;
  EXPECT_EQ(f.CaptionSuffix(), "");
}

TEST(EeRows, EditsUnderTheFilterKeepTheFilteredRowsInStep) {
  EeRowSet set;
  set.Reset({Row("Adamska", "Ewa", "", 1, "A"), Row("Bielska", "Ola", "", 2, "B"), Row("Cichy", "Jan", "", 3, "A"),
             Row("Dudek", "Piotr", "", 4, "A")},
            {});
  EeFilter only;
  only.on = true;
  only.exclusive = true;
  only.groups = "A";
  set.SelectId(3);
  set.SetFilter(only);
  EXPECT_EQ(ShownIds(set), (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_EQ(set.Current()->id, 3);  // the current row stays current when it passes

  // A new surname that still passes: the row moves to its sorted place.
  EeListRow renamed = *set.Current();
  renamed.surname = "Zawada";
  EXPECT_TRUE(set.ReplaceCurrent(renamed));
  EXPECT_EQ(ShownIds(set), (std::vector<std::int32_t>{1, 4, 3}));
  EXPECT_EQ(set.Current()->id, 3);
  EXPECT_EQ(set.Rows().back().id, 3);

  // Another group: the row no longer passes; the caller switches the filter off.
  EeListRow moved = *set.Current();
  moved.group = "B";
  EXPECT_FALSE(set.ReplaceCurrent(moved));
  set.SetFilter({});
  set.SelectId(3);
  EXPECT_EQ(ShownIds(set), (std::vector<std::int32_t>{1, 2, 4, 3}));

  // Removing under the filter.
  set.SetFilter(only);
  set.SelectId(1);
  set.RemoveCurrent();
  EXPECT_EQ(ShownIds(set), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(set.Current()->id, 4);
  set.SetFilter({});
  EXPECT_EQ(ShownIds(set), (std::vector<std::int32_t>{2, 4, 3}));
  EXPECT_EQ(set.Current()->id, 4);  // the filtered current row becomes current
}

class EeFilterStoreTest : public PayrollDatabaseTest {};

TEST_F(EeFilterStoreTest, TheFilterIsKeptPerFirmInBusinessIni) {
  EXPECT_FALSE(EeFilter::Load(kFirm).on);
  EeFilter f;
  f.on = true;
  f.exclusive = true;
  f.groups = "AŁ";
  f.Save(kFirm);
  const EeFilter back = EeFilter::Load(kFirm);
  EXPECT_TRUE(back.on);
  EXPECT_TRUE(back.exclusive);
  EXPECT_EQ(back.groups, "AŁ");
  EXPECT_FALSE(EeFilter::Load(2).on);
}

}  // namespace
