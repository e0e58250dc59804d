// The PIT-36 (27)/(28) sheet driven as the user does: each variant's pages,
// their numbering and the controls one variant lacks; typing key by key
// into the (28) pages. The pictures of (28) are with edition (29)'s.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"
#include "pit36/ui/pit36pages29.h"
#include "pit36/ui/pit36sheet29.h"

namespace ed27sheet_ui_test {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;
using PIT36_27::Return;
using PIT36_29::Sheet;

class Pit36Sheet27Ui : public OwnerTaxUiTest {
 protected:
  Pit36Sheet27Ui() { SetDialogScreenSize(QSize(1600, 1200)); }
};

// Sets (27) filed alone against (28) filed jointly and checks pages, field numbers and the
// controls each form lacks. The sheet is the one of edition 29, so leaving out its later rows is
// as much a part of the test as showing the right ones.
TEST_F(Pit36Sheet27Ui, EachVariantsPagesNumbersAndControls) {
  struct Case {
    int year;
    bool joint;
    QString caption;
    std::vector<unsigned> templates;  // the pages' templates, 0 where another page's own
    std::vector<QString> titles;      // of the spouse's and PIT/WZ pages, in order
    QString year7f, wages, income, interest, opp;
  } cases[] = {
      {2019, false, QStringLiteral("Nowo tworzony PIT-36(27) za rok 2019"), {229, 657}, {}, "58.", "63.", "221.",
       "202.", "441."},
      {2020, true, QStringLiteral("Nowo tworzony PIT-36(28) za rok 2020"), {230, 658},
       {QStringLiteral("PIT/WZ"), QStringLiteral("Małżonek"), QStringLiteral("PIT/B małżonka"),
        QStringLiteral("PIT/M małżonka"), QStringLiteral("PIT/ZG małżonka"), QStringLiteral("PIT/WZ małżonka")},
       "62.", "67.", "253.", "206.", "473."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(7, static_cast<std::int16_t>(c.year));
    SetPersons(r, c.joint);
    if (c.joint) r.mainPage.method = 1;
    r.RecalcAll();
    r.isNew = true;
    Sheet sheet(r, true);
    sheet.BuildPages();
    ScopedMsgBoxAnswers answers({IDOK});
    ScopedModalDriver driver({[&](QDialog&) {
      EXPECT_EQ(sheet.windowTitle(), c.caption);
      // (27) alone: main, taxpayer, PIT/B, PIT/M, PIT/ZG, PIT/O; (28) joint:
      // PIT/WZ after each person's PIT/ZG.
      ASSERT_EQ(sheet.GetPageCount(), c.joint ? 12 : 6);
      EXPECT_EQ(sheet.GetPage(0)->GetTemplateId(), c.templates[0]);
      EXPECT_EQ(sheet.GetPage(1)->GetTemplateId(), c.templates[1]);
      if (c.joint) {
        // The joint list is the main page, five pages for each person and PIT/O, 12 in all. The
        // taxpayer's pages are 1 to 5 and the spouse's 6 to 10, so the six titles begin with the
        // taxpayer's PIT/WZ at 5.
        const int at[] = {5, 6, 7, 8, 9, 10};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(sheet.GetPage(at[i])->GetTitle(), c.titles[i]);
        EXPECT_EQ(sheet.GetPage(6)->GetTemplateId(), c.templates[1]);
      }
      for (int p = 0; p < (c.joint ? 2 : 1); ++p) {
        // 6 is the spouse's page: the main page and the taxpayer's five come before it.
        sheet.SetActivePage(p == 0 ? 1 : 6);
        QWidget* page = sheet.Subject(p);
        EXPECT_EQ(ControlLabel<CNumEdit>(page, 6902), c.year7f);
        // The boxes of (28) only; no rows of the later edition.
        EXPECT_EQ(FindCtrl(page, 6911) != nullptr, c.year == 2020);
        EXPECT_EQ(FindCtrl(page, 6912) != nullptr, c.year == 2020);
        EXPECT_EQ(FindCtrl(page, 2300), nullptr);
        EXPECT_EQ(FindCtrl(page, 7240), nullptr);
        EXPECT_EQ(FindCtrl(page, 7110), nullptr);
        // 7105 is on both forms, unlike the three ids above it, which neither may show.
        EXPECT_NE(FindCtrl(page, 7105), nullptr);
      }
      EXPECT_EQ(ControlLabel<CNumEdit>(sheet.Subject(0), 7030), c.wages);
      sheet.SetActivePage(0);
      QWidget* main = sheet.Main();
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7137), c.income);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7109), c.interest);
      EXPECT_EQ(ControlLabel<CNumEdit>(main, 2535), c.opp);
      EXPECT_EQ(ControlLabel<CNumStatic>(main, 7210), c.year == 2020 ? QStringLiteral("225.") : QStringLiteral("<none>"));
      EXPECT_EQ(FindCtrl(main, 6917) != nullptr, c.year == 2020);
      EXPECT_EQ(FindCtrl(main, 8391), nullptr);
      EXPECT_EQ(FindCtrl(main, 8292), nullptr);  // no currency on either form
      sheet.OnCommand(IDCANCEL);
    }});
    // The result of the modal run is the id the callback passed to OnCommand, so this also shows
    // that the sheet closed by that cancel.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  }
}

// Types into the taxpayer's page and reads the outcome in the return itself, which the sheet holds
// by reference, and on the main page.
TEST_F(Pit36Sheet27Ui, TypingIntoThe28PagesRecomputesTheReturn) {
  Return r(7, 2020);
  SetPersons(r, true);
  r.mainPage.method = 1;
  r.RecalcAll();
  Sheet sheet(r, true);
  sheet.BuildPages();
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog&) {
    sheet.SetActivePage(1);
    auto* wages = FindCtrlAs<CNumEdit>(sheet.Subject(0), 7030);
    ASSERT_NE(wages, nullptr);
    FocusWidget(wages);
    // Half of this odd amount is 50 000,50, so the base of 50 001 also shows that the half złoty
    // is rounded up.
    TypeText(wages, QStringLiteral("100001"));
    SendKey(wages, Qt::Key_Tab);
    EXPECT_EQ(r.S(0).v[7030], A("100001"));
    // Joint: the base is half of the income, 50 001 (whole złoty).
    sheet.SetActivePage(0);
    EXPECT_EQ(FindCtrlAs<CNumStatic>(sheet.Main(), 7140)->GetDisplayText(), Pl("50 001"));
    // The income itself stays whole; the halving touches only the base in 7140.
    EXPECT_EQ(r.M(7137), A("100001"));
    // The box of (28) keeps what the user ticked.
    sheet.SetActivePage(1);
    auto* box = FindCtrlAs<CheckBox>(sheet.Subject(0), 6911);
    ASSERT_NE(box, nullptr);
    FocusWidget(box);
    SendKey(box, Qt::Key_Space);
    EXPECT_TRUE(r.S(0).Mark(6911));
    sheet.OnCommand(IDCANCEL);
  }});
  sheet.DoModal();
}

// The limit falls between 26 and 27 years reached in the tax year: 2019 - 1993 = 26 and 2020 -
// 1994 = 26 open the two edits, 2019 - 1992 = 27 and 2020 - 1993 = 27 lock them. Birth year 1993
// is thus open in 2019 and locked in 2020.
TEST_F(Pit36Sheet27Ui, ExemptRevenueOfTheYoungByYear) {
  struct Case {
    int year, birthYear;
    bool enabled;
  } cases[] = {{2019, 1993, true}, {2019, 1992, false}, {2020, 1994, true}, {2020, 1993, false}};
  for (const Case& c : cases) {
    // Puts both years into one number, such as 20191993, to tell the cases apart in a failure.
    SCOPED_TRACE(c.year * 10000 + c.birthYear);
    Return r(7, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.persons[0].birthDate = MakePackedDate(c.birthYear, 3, 1);
    r.RecalcAll();
    Sheet sheet(r, false);
    sheet.BuildPages();
    // No message is expected on closing, so no answer is queued.
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog&) {
      // The edition is the year less 1992: 2019 gives 27 and 2020 gives 28.
      EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PIT-36(%1) za rok %2").arg(c.year - 1992).arg(c.year));
      sheet.SetActivePage(1);
      for (int id : {7206, 7207}) EXPECT_EQ(FindCtrlAs<CNumEdit>(sheet.Subject(0), id)->isEnabled(), c.enabled);
      sheet.OnCommand(IDCANCEL);
    }});
    sheet.DoModal();
  }
}

}  // namespace ed27sheet_ui_test
