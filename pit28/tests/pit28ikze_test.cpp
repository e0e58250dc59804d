// PIT-28's PIT/O checks the IKZE payments against the limit of the year and
// the taxpayer's status (IKZE act art. 13a): 2022, 1,8 × 5 922 = 10 659,60
// for a business, 1,2 × 5 922 = 7 106,40 for private rental alone.
#include <gtest/gtest.h>

#include "base/dates/month.h"
#include "payroll/records/parms.h"
#include "pit28/tests/pit28ownertest.h"

namespace pit28ikze_test {

using PIT28_25::PIT28Return;

class Pit28IkzeTest : public Pit28OwnerTest {};

TEST_F(Pit28IkzeTest, TheLimitFollowsTheYearAndTheBusiness) {
  ParmsRec parms;
  parms.min_podst = A("3553.20");  // 60 % of 5 922
  ASSERT_TRUE(parms.SaveForMonth(CMonth(2022, 1)));
  const struct {
    const char* what;
    bool business;
    const char *atLimit, *above;
  } cases[] = {{"business", true, "10659.60", "12000"},
               {"private rental", false, "7106.40", "7106.41"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(owner, 2022);
    Start(r, 2022);
    if (c.business)
      r.Page.OwnRevenueByRate[2] = A("200000");
    else
      r.Page.P(46) = A("200000");
    r.Page.ApplyRentalThreshold(A("100000"));
    r.Page.TakeOverYearData(Pit28YearTotals{}, false);
    for (const char* ikze : {c.atLimit, c.above}) {
      r.PitO.EnterAmount(PITOPg::Ikze, 0, A(ikze));
      ScopedMsgBoxAnswers boxes;
      const int control = r.PitO.Validate();
      if (ikze == c.atLimit) {
        EXPECT_EQ(control, 0) << boxes.lastText();
        continue;
      }
      EXPECT_EQ(control, 6452);
      EXPECT_EQ(boxes.lastText(),
                "Wpłaty na IKZE podatnika nie mogą być większe niż " +
                    A(c.atLimit).FormatEx(true, 2, true, false, true) +
                    " zł - limit na rok 2022 dla osoby " +
                    (c.business ? "prowadzącej pozarolniczą działalność gospodarczą"
                                : "nieprowadzącej pozarolniczej działalności gospodarczej"));
    }
  }
}

}  // namespace pit28ikze_test
