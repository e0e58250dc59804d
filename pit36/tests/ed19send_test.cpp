// Registering and sending PIT-36 up to 2018 and PIT-36S (26) through the
// kit and the local gateway.
#include <gtest/gtest.h>

#include "edeclarations/auth/authdata.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/tests/fakegateway.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"

namespace ed19send_test {

using PIT36_19::Return;

class Pit36Send19Test : public FakeGatewayTest {
 protected:
  CAmount StoredIncome(const char* nip, const char* pesel, int year) {
    const auto incomes = LoadPriorYearIncomes(nip, pesel);
    const auto it = incomes.find(year);
    return it == incomes.end() ? CAmount::FromParts(-1, 0) : it->second;
  }
  void Fill(Return& r, bool joint) {
    SetPersons(r, joint);
    r.S(0).postOffice = "Gniezno";
    if (joint) {
      r.mainPage.method = 1;
      r.S(1).postOffice = "Gniezno";
      r.EnterSubject(1, 7030, A("30000"));
    }
    r.EnterSubject(0, 7030, A("40000"));
  }
  bool Run(Return& r, int command) {
    PIT36_29::Focus focus;
    return r.RunCommand(command, focus);
  }
};

TEST_F(Pit36Send19Test, SpousesResearchCostsBlockSendingNotRegistering) {
  Return r(3, 2016);
  Fill(r, true);
  r.EnterSubject(1, 7200, A("10"));
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(),
            "Nie można wysłać PIT-36 z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
            "nieobsługiwany");
  EXPECT_TRUE(ops.empty());
  // The spouse at the taxpayer's address is registered with it.
  EXPECT_TRUE(Run(r, edekcmd::kRegisterReady)) << ::testing::PrintToString(messages);
  EXPECT_EQ(StoredIncome("1234563218", "44051401359", 2016), A("40000"));
  EXPECT_EQ(StoredIncome("", "46021012349", 2016), A("30000"));
  // A failed send stores nothing more.
  Return s(3, 2015);
  Fill(s, false);
  replies = {{200, SendReply("", 401, "Weryfikacja negatywna")}};
  EXPECT_FALSE(Run(s, edekcmd::kSendSigned));
  EXPECT_EQ(StoredIncome("1234563218", "44051401359", 2015), CAmount::FromParts(-1, 0));
}

TEST_F(Pit36Send19Test, TheEstatesReturnIsRegisteredAsPit36S) {
  Return r(3, 2018, true);
  Fill(r, false);
  EXPECT_TRUE(Run(r, edekcmd::kRegisterReady)) << (messages.empty() ? "" : messages.back());
  EdekFillerData filler;
  const std::string stored =
      EdekRegKey(1, 3, "").FindLatestFiled("PIT-36S", MakePackedDate(2018, 12, 31), false, &filler);
  EXPECT_NE(stored.find("kodSystemowy=\"PIT36S (26)\""), std::string::npos) << stored;
  EXPECT_EQ(EdekRegKey(1, 3, "").FindLatestFiled("PIT-36", MakePackedDate(2018, 12, 31), false, &filler), "");
}

TEST_F(Pit36Send19Test, AJointReturnAsksTheVariantsStatementThenItsInstructions) {
  Return r(3, 2013);
  Fill(r, true);
  answers = {IDOK, IDCANCEL};
  EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].rfind("W przypadku zaznaczenia w poz.6 kwadratu nr 2, 3 albo 4, kwadratu w poz.7", 0), 0u);
  EXPECT_EQ(messages[1].rfind("W przypadku niewpłacenia w obowiązujących terminach kwot z poz.211, 213-260", 0), 0u);
  EXPECT_NE(messages[1].find("z późn. zm.).\n\nNiniejsze zeznanie stanowi"), std::string::npos);
  EXPECT_NE(messages[1].find("kwot z poz.261-308.\n\nZa podanie nieprawdy"), std::string::npos);
  EXPECT_EQ(messages[1].find("Za podanie"), messages[1].rfind("Za podanie"));
  EXPECT_TRUE(ops.empty());
}

}  // namespace ed19send_test
