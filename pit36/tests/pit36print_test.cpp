#include <map>

#include "base/msgbox/msgbox_answers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

namespace {

using Recording = attachtest::RecordingOutput;

}  // namespace

TEST(Pit36Print, IdentifierAndNumbersOfTheVariant) {
  const struct {
    int year, mode;
    const char *field1, *box1P, *taxDue, *refund;
  } cases[] = {
      {2022, 0, "44051401359", "__________________", "316", "545"},
      {2023, 1, "PESEL 44051401359", "<none>", "296", "524"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(7, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.P(316) = A("1234");
    r.P(446) = A("10");
    r.AccountHolder = "Jan Nowak";
    r.AccountIban = "PL61109010140000071219812874";
    r.Person[0].refundReporter = true;
    r.Way = 1;
    Recording out;
    r.PrintInto(out, c.mode, false);
    EXPECT_EQ(out.At("1"), c.field1);
    EXPECT_EQ(out.At("1P"), c.box1P);
    EXPECT_EQ(out.At("2"), "<none>");  // no spouse identifier on a return of one
    EXPECT_EQ(out.At("24"), "<none>");
    EXPECT_EQ(out.At("69"),
              c.year == 2022 ? "check:00" : "<none>");  // the spouse's (30)-only option stays
    EXPECT_EQ(out.At("6"), "check:00100");
    EXPECT_EQ(out.At(c.taxDue), FormatAmountVariant(A("1234"), c.mode, 0, true));
    EXPECT_EQ(out.At(c.refund), "check:010");
    EXPECT_EQ(out.At("SWIFT"), "<none>");
  }
}

TEST(Pit36Print, SourcesOfLossesOnceOrJoined) {
  const struct {
    const char *mine, *spouse, *printed;
  } cases[] = {{"najem lub dzierżawa", "najem lub dzierżawa", "najem lub dzierżawa"},
               {"najem lub dzierżawa", "pozarolnicza działalność gospodarcza",
                "najem lub dzierżawa; pozarolnicza działalność gospodarcza"}};
  for (const auto& c : cases) {
    Return r(7, 2023);
    SetPersons(r, true);
    r.P(218) = A("100");
    r.P(219) = A("200");
    r.Person[0].lossSources = c.mine;
    r.Person[1].lossSources = c.spouse;
    Recording out;
    r.PrintInto(out, 1, false);
    EXPECT_EQ(out.At("197"), c.printed);
    EXPECT_EQ(out.At("2"), "PESEL 02070803628");
  }
}

TEST(Pit36Send, AttachmentsTheProgramDoesNotMakeStopSending) {
  const struct {
    int command;
    const char *rd, *ip, *message;
  } cases[] = {
      {edekcmd::kSendSigned, "10", "5",
       "Nie można wysłać PIT-36 z niezerowymi kosztami badawczo-rozwojowymi, bo wymagany jest "
       "wtedy załącznik "
       "PIT/BR, który nie jest obsługiwany"},
      {edekcmd::kSendAuthData, "0", "5",
       "Nie można wysłać PIT-36 z niezerowym podatkiem wykazanym w PIT/IP dopóki ten załącznik "
       "jest nieobsługiwany"},
  };
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    Return r(7, 2023);
    SetPersons(r, true);
    r.P(227) = A(c.rd);  // the spouse's research costs
    r.P(440) = A(c.ip);
    Focus focus;
    EXPECT_FALSE(r.RunCommand(c.command, focus));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, c.message);
  }
}
