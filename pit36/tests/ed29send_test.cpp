// Registering and sending PIT-36 (29) through the kit and the local
// gateway.
#include <gtest/gtest.h>

#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "pit36/tests/ed29test.h"

namespace {

using PIT36_29::Return;

class Pit36Send29Test : public FakeGatewayTest {
 protected:
  CAmount StoredIncome(const char* nip, const char* pesel) {
    const auto incomes = LoadPriorYearIncomes(nip, pesel);
    const auto it = incomes.find(2021);
    return it == incomes.end() ? CAmount::FromParts(-1, 0) : it->second;
  }
  void Fill(Return& r) {
    SetPersons(r, true);
    r.mainPage.method = 1;
    r.EnterSubject(0, 7030, A("40000"));
    r.EnterSubject(1, 7030, A("30000"));
  }
  bool Run(Return& r, int command) {
    PIT36_29::Focus focus;
    return r.RunCommand(command, focus);
  }
};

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
  EXPECT_EQ(StoredIncome("1234563218", "44051401359"), A("40000"));
  EXPECT_EQ(StoredIncome("", "46021012349"), A("30000"));
}

TEST_F(Pit36Send29Test, AFailedSendStoresNoIncome) {
  Return r(3, 2021);
  Fill(r);
  replies = {{200, ""}};
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  EXPECT_EQ(StoredIncome("1234563218", "44051401359"), CAmount::FromParts(-1, 0));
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

}  // namespace
