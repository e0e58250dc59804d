// Registering and sending PIT-36 (29) through the kit and the local
// gateway (a failed send of every edition from (27)).
#include <gtest/gtest.h>

#include "pit36/tests/ed29sending.h"

namespace ed29send_test {

using PIT36_29::Return;
using Pit36Send29Test = Pit36SendTest;

TEST_F(Pit36Send29Test, SpousesResearchCostsBlockSendingNotRegistering) {
  Return r(3, 2021);
  Fill(r);
  r.EnterSubject(1, 7200, A("10"));
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(),
            "Nie można wysłać PIT-36 z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
            "nieobsługiwany");
  EXPECT_TRUE(ops.empty());
  EXPECT_TRUE(Run(r, edekcmd::kRegisterReady)) << messages.back();
  // Both incomes of a joint return go to next year's records.
  EXPECT_EQ(StoredIncome("1234563218", "44051401359", 2021), A("40000"));
  EXPECT_EQ(StoredIncome("", "46021012349", 2021), A("30000"));
}

TEST_F(Pit36Send29Test, AFailedSendStoresNoIncome) {
  for (int year : {2019, 2020, 2021}) {
    SCOPED_TRACE(year);
    const std::unique_ptr<PIT36_29::Return> r = Made(year);
    Fill(*r);
    replies = {{200, SendReply("", 401, "Weryfikacja negatywna")}};
    EXPECT_FALSE(Run(*r, edekcmd::kSendSigned));
    EXPECT_EQ(StoredIncome("1234563218", "44051401359", year), CAmount::FromParts(-1, 0));
  }
}

TEST_F(Pit36Send29Test, AJointReturnAsksTheStatementThenTheInstructions) {
  Return r(3, 2021);
  Fill(r);
  answers = {IDOK, IDCANCEL};
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0],
            "W przypadku zastosowania art. 6 ust. 2a ustawy, oświadczam pod rygorem odpowiedzialności karnej za "
            "fałszywe zeznania, że jest spełniony warunek przewidziany w tym przepisie.");
  EXPECT_EQ(messages[1].rfind("W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 421 albo 422", 0), 0u);
  EXPECT_NE(messages[1].find("z późn. zm.).\n\nZa podanie nieprawdy"), std::string::npos);
  EXPECT_TRUE(ops.empty());
}

}  // namespace ed29send_test
