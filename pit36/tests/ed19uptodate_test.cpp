// A return up to 2018 reopened from the register and checked against the
// records on returns of its own edition: unchanged records ask nothing, a
// changed contribution is asked about.
#include <gtest/gtest.h>

#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29records.h"

namespace {

using PIT36_19::Return;

class Pit36UpToDate19Test : public Pit36RecordsTest {
 protected:
  void SetUp() override { SetUpRecords({2014, 2016, 2018}); }
};

TEST_F(Pit36UpToDate19Test, StoredReturnReadBackIsUpToDateUntilTheRecordsChange) {
  struct Case {
    int year, variant;
  } cases[] = {{2014, 1}, {2016, 3}, {2018, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    WritePit5(c.year, "100");
    SaveSpouse(c.year, false);
    Return r(owner, static_cast<std::int16_t>(c.year));
    Fill(r, false);
    r.S(0).postOffice = "Łódź";  // as the hub copies it
    ASSERT_EQ(r.formVariant, c.variant);
    formName.clear();
    const std::string xml = Write(r);
    EXPECT_EQ(formName, r.Layout().title);
    for (bool changed : {false, true}) {
      SCOPED_TRACE(changed);
      if (changed) WritePit5(c.year, "300");
      Return back(owner, 0);
      Read(back, xml);
      EXPECT_EQ(back.formVariant, c.variant);
      const std::size_t before = answers.asked().size();
      if (changed) answers.Push(IDNO);
      EXPECT_TRUE(back.CheckUpToDate());
      ASSERT_EQ(answers.asked().size(), before + (changed ? 1 : 0)) << answers.lastText();
      if (changed) {
        EXPECT_EQ(answers.lastText().rfind("Zeznanie jest nieaktualne.\n", 0), 0u) << answers.lastText();
      }
      EXPECT_FALSE(back.updated);
      EXPECT_EQ(back.S(0).v[7104], A("1200"));
    }
  }
}

}  // namespace
