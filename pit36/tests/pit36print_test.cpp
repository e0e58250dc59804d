#include <deque>
#include <map>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "pit36/tests/pit36test.h"
#include "shell/app/appstate.h"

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

// Every amount of PIT-36 is bounded at 0 (as in every PIT schema at hand):
// a negative one stops the sending with its position named as the form of
// 2024 numbers it (twenty below the slots of 2022, as its instruction's
// 423 is 443 there); a return of 2025, past PIT-36(31)'s 2024, is not sent
// either.
TEST(Pit36Send, ANegativeAmountOrALaterYearIsNotSent) {
  ProgramSettings& settings = GetProgramSettings();
  const ProgramSettings before = settings;
  settings.instructions = 0;
  settings.remindAppendix = 0;
  const struct {
    int year;
    const char* p260;
    const char* message;
  } cases[] = {
      {2024, "-12.50", "Poz.240 nie może być ujemna"},
      {2025, "0",
       "Najnowszy wzór PIT-36 w tej wersji programu, PIT-36(31), jest na rok 2024. Formularz za rok 2025 można "
       "według niego wypełnić i wydrukować, ale nie można go wysłać - sprawdź, czy jest nowsza wersja programu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    ScopedMsgBoxAnswers answers;
    Return r(7, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.P(260) = A(c.p260);
    Focus focus;
    EXPECT_FALSE(r.RunCommand(edekcmd::kSendSigned, focus));
    EXPECT_EQ(answers.lastText(), c.message);
  }
  settings = before;
}

// Before sending: the statement when taxed other than alone, then the
// variant's instruction with the penalty sentence; Cancel stops both.
TEST(Pit36Send, TheStatementAndTheVariantsInstruction) {
  const struct {
    int year, way;
    std::vector<const char*> captions;
    const char* instruction;
  } cases[] = {
      {2022, 1, {"Oświadczenie", "Pouczenia"},
       "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 443 albo 444 i 447-494"},
      {2023, 0, {"Pouczenia"}, "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 423 albo 424 i 427-474"},
      {2024, 3, {"Oświadczenie", "Pouczenia"},
       "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 423 albo 424 i 427-474"},
  };
  ProgramSettings& settings = GetProgramSettings();
  const ProgramSettings before = settings;
  settings.instructions = 1;
  settings.remindAppendix = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    // OK to the statement, Cancel to the instruction: nothing is sent.
    ScopedMsgBoxAnswers answers(c.captions.size() == 2 ? std::deque<int>{IDOK, IDCANCEL} : std::deque<int>{IDCANCEL});
    Return r(7, c.year);
    SetPersons(r, c.way == 1);
    r.Way = c.way;
    Focus focus;
    EXPECT_FALSE(r.RunCommand(edekcmd::kSendSigned, focus));
    ASSERT_EQ(answers.asked().size(), c.captions.size());
    for (std::size_t i = 0; i < c.captions.size(); ++i) EXPECT_EQ(answers.asked()[i].caption, c.captions[i]);
    if (c.captions.size() == 2) {
      EXPECT_EQ(answers.asked()[0].text,
                "W przypadku zastosowania art. 6 ust. 2a ustawy, oświadczam pod rygorem odpowiedzialności karnej "
                "za fałszywe zeznania, że jest spełniony warunek przewidziany w tym przepisie.");
    }
    const std::string& text = answers.asked().back().text;
    EXPECT_EQ(text.rfind(c.instruction, 0), 0u) << text;
    EXPECT_NE(text.find("(Dz. U. z 2022 r. poz. 479, z późn. zm.).\n\nZa podanie nieprawdy"), std::string::npos);
  }
  settings = before;
}
