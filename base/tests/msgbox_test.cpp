#include "base/msgbox/msgbox.h"

#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"

TEST(MsgBox, AddsTheDefaultIconByButtonSet) {
  ScopedMsgBoxAnswers answers;
  MsgBox("a", MB_OK);
  MsgBox("b", MB_YESNO);
  MsgBox("c", MB_RETRYCANCEL);
  MsgBoxCaption("d", nullptr, MB_OK);
  ASSERT_EQ(answers.asked().size(), 4u);
  EXPECT_EQ(answers.asked()[0].type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(answers.asked()[1].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(answers.asked()[2].type, MB_RETRYCANCEL);
  EXPECT_EQ(answers.asked()[3].caption, "Błąd");
  EXPECT_EQ(answers.asked()[3].type, MB_OK);
}

TEST(MsgBox, DefaultButtonPositionAndEscape) {
  struct Case {
    unsigned type;
    int defaultAnswer;
    int escape;
  } cases[] = {
      {MB_YESNO, IDYES, 0},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, 0},
      {MB_OK | MB_DEFBUTTON3, IDOK, IDOK},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MsgBoxButtonsOf(c.type).code[MsgBoxDefaultPosition(c.type)], c.defaultAnswer)
        << c.type;
    EXPECT_EQ(MsgBoxEscapeAnswer(c.type), c.escape) << c.type;
  }
}

TEST(MsgBox, IdUsesTheStringTableAndItsIdAsHelp) {
  RegisterStrings({{61234, "Tekst z tablicy"}});
  ScopedMsgBoxAnswers answers({IDNO});
  EXPECT_EQ(MsgBoxId(61234, MB_YESNO), IDNO);
  EXPECT_EQ(answers.lastText(), "Tekst z tablicy");
  EXPECT_EQ(answers.asked().back().helpId, 61234);
}

TEST(MsgBox, StringTableHoldsTheDesignedTextsAndFormatsTheirPlaces) {
  EXPECT_EQ(LoadStringId(61218), "Czy zapisać zmiany?");
  EXPECT_EQ(LoadStringId(65208),
            "Nie udało się w pełni zmodyfikować bazy danych.\nProszę skontaktować się z hot "
            "line-m.\nMoże być konieczne odtworzenie bazy z archiwum.");
  EXPECT_EQ(LoadStringId(1), "");
  EXPECT_EQ(FormatStringId(65366, {"VAT-7", "(22)"}),
            "Złożono już VAT-7 (22) za ten okres.\nCzy mimo to kontynuować?");
  EXPECT_EQ(FormatString("%2-%1-%3%%", {"a", "b"}), "b-a-%%");
}

TEST(MsgBox, WithoutAHandlerOnlyTheCaptionReachesStandardError) {
  // Texts name persons and their numbers; a log must not keep them.
  const MsgBoxHandler saved = SetMsgBoxHandler({});
  ::testing::internal::CaptureStderr();
  const int answer = MsgBox("Czy usunąć dane pracownika Jan Wiśniewski 85030512345?", MB_YESNO);
  const std::string err = ::testing::internal::GetCapturedStderr();
  SetMsgBoxHandler(saved);
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(err, "[" + GetApplicationName() + "]\n");
}
