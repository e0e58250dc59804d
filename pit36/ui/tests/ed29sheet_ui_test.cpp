// The PIT-36 (29) sheet driven as the user does: typing key by key, Tab,
// the arrows in the combos; what the return takes, which pages the sheet
// holds, the question on Cancel. With the pictures of its pages in both
// schemes, also over a (28) return.
#include <gtest/gtest.h>

#include <QComboBox>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "ownertax/attachments/ui/housingpages.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"
#include "pit36/ui/pit36pages29.h"
#include "pit36/ui/pit36sheet29.h"

namespace {

using kalder::testing::ScopedModalDriver;
using PIT36_29::Return;
using PIT36_29::Sheet;

void Type(QWidget* page, int id, const char* text) { ::Type(Ctrl<CNumEdit>(page, id), QString::fromUtf8(text)); }

class Pit36Sheet29Ui : public OwnerTaxUiTest {
 protected:
  Pit36Sheet29Ui() { SetDialogScreenSize(QSize(1600, 1200)); }
};

TEST_F(Pit36Sheet29Ui, TypingRecomputesAndChoicesAddTheirPages) {
  Return r(7, 2021);
  SetPersons(r, true);
  r.mainPage.method = 1;
  r.RecalcAll();
  r.isNew = true;
  Sheet sheet(r, true);
  sheet.SetSheetModified(true);
  sheet.BuildPages();
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Nowo tworzony PIT-36(29) za rok 2021"));
    // Main, the taxpayer's five, the spouse's five, PIT/O.
    ASSERT_EQ(sheet.GetPageCount(), 12);
    EXPECT_EQ(sheet.GetPage(6)->GetTitle(), QStringLiteral("Małżonek"));
    EXPECT_EQ(sheet.GetPage(7)->GetTitle(), QStringLiteral("PIT/B małżonka"));
    sheet.SetActivePage(1);
    QWidget* taxpayer = sheet.Subject(0);
    Type(taxpayer, 7030, "100000");
    EXPECT_EQ(r.S(0).v[7030], A("100000"));
    EXPECT_EQ(Shown(taxpayer, 7034), Pl("100 000,00"));
    EXPECT_EQ(Ctrl<CNumEdit>(taxpayer, 7030)->GetLabel(), QStringLiteral("67."));
    sheet.SetActivePage(0);
    QWidget* main = sheet.Main();
    EXPECT_EQ(Shown(main, 7140), Pl("50 000"));
    EXPECT_EQ(Shown(main, 7141), Pl("15 949,76"));
    EXPECT_EQ(Ctrl<CNumStatic>(main, 7141)->GetLabel(), QStringLiteral("284."));

    // On a joint return "1. indywidualnie" is undone.
    auto* method = Ctrl<QComboBox>(main, 6945);
    Arrow(method, Qt::Key_Up);
    EXPECT_EQ(method->currentIndex(), 1);
    EXPECT_EQ(r.mainPage.method, 1);

    auto* purpose = Ctrl<QComboBox>(main, 4318);
    Arrow(purpose, Qt::Key_Down);
    EXPECT_EQ(r.mainPage.purpose, 1);
    ASSERT_EQ(sheet.GetPageCount(), 13);
    EXPECT_NE(dynamic_cast<ORD_ZU_Pg*>(sheet.GetPage(12)), nullptr);
    Arrow(purpose, Qt::Key_Up);
    EXPECT_EQ(sheet.GetPageCount(), 12);

    // PIT/D by the spouse to this joint PIT-36.
    Arrow(Ctrl<QComboBox>(main, 2544), Qt::Key_Down);
    Arrow(Ctrl<QComboBox>(main, 2544), Qt::Key_Down);
    EXPECT_EQ(r.mainPage.pitDFiler, 2);
    EXPECT_EQ(sheet.GetPageCount(), 12);  // to PIT-28 so far
    Arrow(Ctrl<QComboBox>(main, 2546), Qt::Key_Down);
    EXPECT_EQ(r.mainPage.pitDReturn, 1);
    ASSERT_EQ(sheet.GetPageCount(), 13);
    EXPECT_NE(dynamic_cast<PITDPage*>(sheet.GetPage(12)), nullptr);
    sheet.OnCommand(IDCANCEL);
  }});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.asked()[0].text,
            "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
}

TEST_F(Pit36Sheet29Ui, ASingleReturnHasNoSpousePagesAndTheYoungKeepExemptRevenue) {
  struct Case {
    int birthYear;
    bool enabled;
  } cases[] = {{1995, true}, {1994, false}};
  for (const Case& c : cases) {
    Return r(7, 2021);
    SetPersons(r, false);
    r.persons[0].birthDate = MakePackedDate(c.birthYear, 3, 1);
    r.RecalcAll();
    Sheet sheet(r, false);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PIT-36(29) za rok 2021"));
      EXPECT_EQ(sheet.GetPageCount(), 7);
      sheet.SetActivePage(1);
      EXPECT_EQ(Ctrl<CNumEdit>(sheet.Subject(0), 7206)->isEnabled(), c.enabled) << c.birthYear;
      sheet.OnCommand(IDCANCEL);
    }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  }
}

TEST_F(Pit36Sheet29Ui, Gallery) {
  struct Shot {
    int year;  // 2020: the (28) form on the same sheet
    int page;  // 0 main, 1 taxpayer, 6 spouse
    const char* name;
  } shots[] = {{2021, 0, "pit36-29-main"}, {2021, 1, "pit36-29-taxpayer"}, {2021, 6, "pit36-29-spouse"},
               {2020, 0, "pit36-28-main"}, {2020, 1, "pit36-28-taxpayer"}, {2020, 6, "pit36-28-spouse"}};
  for (const Shot& s : shots) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      const std::unique_ptr<Return> made = s.year == 2021 ? std::make_unique<Return>(7, 2021)
                                                          : std::make_unique<PIT36_27::Return>(7, 2020);
      Return& r = *made;
      SetPersons(r, true);
      r.mainPage.method = 1;
      r.EnterSubject(0, 7030, A("60000"));
      r.EnterSubject(0, 7036, A("4100"));
      r.EnterSubject(1, 7063, A("20000"));
      r.EnterSubject(1, 7064, A("4000"));
      r.isNew = true;
      Sheet sheet(r, true);
      sheet.BuildPages();
      ShootSheet(sheet, QString::fromUtf8(s.name), scheme, s.page);
    }
  }
  SetColorScheme(0);
}

}  // namespace
