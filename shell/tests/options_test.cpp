/*
 * Runs option commands by id and checks three things after each: the state shown in the menu, the
 * setters' and getters' process-wide values, and what reached the user's ini file.
 * ExecuteOptionCommand makes the change, and GetOptionState reports it back as checked, radio or
 * enabled. Questions to the user are answered from a queue in ScopedMsgBoxAnswers, which also
 * keeps the texts shown.
 */
#include <gtest/gtest.h>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "docgen/pdf/pdfoptions.h"
#include "shell/mainframe/commandids.h"
#include "shell/mainframe/programoptions.h"
#include "shell/tests/shelltest.h"

namespace {

class OptionsTest : public ::testing::Test {
 protected:
  // box_ is built before this body runs, so Load reads the sandbox's settings.
  OptionsTest() { GetProgramSettings().Load(); }
  ~OptionsTest() override {
    // The colour scheme and the gateway flag live outside the fixture and would carry over into
    // the next test.
    SetColorScheme(0);
    SetTestGateway(false);
  }
  ShellSandbox box_;
};

TEST_F(OptionsTest, TabTextMarks) {
  // The default 6: all three marked; 1: none.
  for (int id : {cmd::kTabSkipIcon, cmd::kTabAlias, cmd::kTabOwnerCode})
    EXPECT_TRUE(GetOptionState(id).checked) << id;
  // TabText holds bits: 1 for the skipped icon, 2 for the alias, 4 for the owner code. The first
  // mark is inverted, so it is checked while bit 1 is clear. Toggling all three turns 6 (2 + 4)
  // into 1.
  ExecuteOptionCommand(cmd::kTabSkipIcon);
  ExecuteOptionCommand(cmd::kTabAlias);
  ExecuteOptionCommand(cmd::kTabOwnerCode);
  for (int id : {cmd::kTabSkipIcon, cmd::kTabAlias, cmd::kTabOwnerCode})
    EXPECT_FALSE(GetOptionState(id).checked) << id;
  GetProgramSettings().Save();
  EXPECT_EQ(1, GetUserIniInt("Settings", "TabText", 0));
}

TEST_F(OptionsTest, OnlyACrossingBetweenLightAndDarkRepaintsEverything) {
  // The frame's menus and bars follow every change; only a crossing repaints the rest.
  EXPECT_EQ(kOptionSchemeChrome | kOptionSchemeCrossed, ExecuteOptionCommand(cmd::kDarkModeLists));
  // Going from dark lists to all dark stays on the dark side, so the crossed flag is absent.
  EXPECT_EQ(kOptionSchemeChrome, ExecuteOptionCommand(cmd::kDarkModeAll));
  EXPECT_EQ(2, GetColorScheme());
  EXPECT_TRUE(GetOptionState(cmd::kDarkModeAll).checked);
  EXPECT_TRUE(GetOptionState(cmd::kDarkModeAll).radio);
  EXPECT_FALSE(GetOptionState(cmd::kDarkModeNone).checked);
  EXPECT_EQ(kOptionSchemeChrome | kOptionSchemeCrossed, ExecuteOptionCommand(cmd::kDarkModeNone));
}

TEST_F(OptionsTest, ProtectedPdfOptionsPullEachOther) {
  {
    ScopedMsgBoxAnswers answers({IDCANCEL});
    // Both options start switched on. Cancelling must leave both as they were, not only the one
    // clicked.
    ExecuteOptionCommand(cmd::kPdfOpenAfter);
    EXPECT_EQ("Odznaczenie tej opcji pociąga odznaczenie opcji \"Twórz jako pliki tymczasowe\"",
              answers.lastText());
  }
  EXPECT_TRUE(GetPdfTempMode());
  EXPECT_TRUE(GetPdfOpenAfter());
  {
    ScopedMsgBoxAnswers answers({IDOK});
    ExecuteOptionCommand(cmd::kPdfOpenAfter);
  }
  EXPECT_FALSE(GetPdfTempMode());
  EXPECT_FALSE(GetPdfOpenAfter());
  {
    ScopedMsgBoxAnswers answers({IDCANCEL});
    ExecuteOptionCommand(cmd::kPdfTemporary);
    EXPECT_FALSE(GetPdfTempMode());
    EXPECT_FALSE(GetPdfOpenAfter());
    // The same command asks again, and this answer serves the second question. Temporary files
    // need opening afterwards, so OK switches both on.
    answers.Push(IDOK);
    ExecuteOptionCommand(cmd::kPdfTemporary);
  }
  EXPECT_TRUE(GetPdfTempMode());
  EXPECT_TRUE(GetPdfOpenAfter());

  ExecuteOptionCommand(cmd::kProtectPdf);
  EXPECT_FALSE(GetOptionState(cmd::kPdfTemporary).enabled);
  EXPECT_FALSE(GetOptionState(cmd::kPdfOpenAfter).enabled);
}

TEST_F(OptionsTest, PdfOptionsAreStoredAtOnceAndTheOthersOnlyInMemory) {
  ExecuteOptionCommand(cmd::kPdfDuplex);
  ExecuteOptionCommand(cmd::kPdfTwoPartBook);
  ExecuteOptionCommand(cmd::kConfirmExit);
  EXPECT_EQ(1, GetUserIniInt("PDF", "Duplex", 0));
  EXPECT_EQ(2, GetUserIniInt("PDF", "PKPR", 0));
  EXPECT_TRUE(GetOptionState(cmd::kPdfTwoPartBook).checked);
  // The key was never written, so the given default of -1 comes back although the option is
  // already checked in memory.
  EXPECT_EQ(-1, GetUserIniInt("Settings", "ConfirmExit", -1));
  EXPECT_TRUE(GetOptionState(cmd::kConfirmExit).checked);
}

TEST_F(OptionsTest, TheTestGatewayCannotChangeWhileARegisterIsOpen) {
  ScopedMsgBoxAnswers answers;
  // The callback tells whether a register is open. True refuses the change with a message, false
  // lets it through.
  ExecuteOptionCommand(cmd::kTestGateway, [] { return true; });
  EXPECT_FALSE(GetTestGateway());
  EXPECT_EQ(LoadStringId(65373), answers.lastText());
  ExecuteOptionCommand(cmd::kTestGateway, [] { return false; });
  EXPECT_TRUE(GetTestGateway());
}

TEST_F(OptionsTest, RecordNumbersInTheListAskBeforeTheyAreSwitchedOn) {
  ScopedMsgBoxAnswers answers({IDCANCEL});
  ExecuteOptionCommand(cmd::kNumsInColumn);
  EXPECT_FALSE(GetOptionState(cmd::kNumsInColumn).checked);
  answers.Push(IDOK);
  ExecuteOptionCommand(cmd::kNumsInColumn);
  EXPECT_TRUE(GetOptionState(cmd::kNumsInColumn).checked);
  const std::size_t asked = answers.asked().size();
  ExecuteOptionCommand(cmd::kNumsInColumn);  // off without a question
  EXPECT_EQ(asked, answers.asked().size());
}

}  // namespace
