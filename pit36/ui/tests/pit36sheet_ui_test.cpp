// The PIT-36 sheet driven as the user does: typing key by key, Tab, the
// arrows in the combos; what the return takes and which pages the sheet
// holds. With the pictures of the sheet in both schemes.
#include <gtest/gtest.h>

#include <QComboBox>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36/tests/pit36test.h"
#include "pit36/ui/pit36pages.h"
#include "pit36/ui/pit36sheet.h"

namespace pit36sheet_ui_test {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;
using PIT36_30::Return;
using PIT36_30::Sheet;

class Pit36SheetUi : public OwnerTaxUiTest {
 protected:
  Pit36SheetUi() { SetDialogScreenSize(QSize(1600, 1200)); }
};

void Sample(Return& r, bool joint) {
  SetPersons(r, joint);
  r.P(96) = A("30000");
  r.Person[0].lossSources = "najem lub dzierżawa";
  r.IsNewlyFilled = true;
  r.RecalcAll();
}

TEST_F(Pit36SheetUi, TypedIncomeRecomputesAndChoicesAddTheirPages) {
  Return r(7, 2023);
  Sample(r, false);
  Sheet sheet(r, true);
  sheet.SetSheetModified(true);
  sheet.AddPages();
  ScopedMsgBoxAnswers answers({IDOK});
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Nowo tworzony PIT-36(31) za rok 2023"));
    EXPECT_EQ(sheet.GetPageCount(), 7);  // main, person, PIT/B, PIT/M, PIT/ZG, PIT/WZ, PIT/O
    sheet.SetActivePage(sheet.Person(0));
    QWidget* person = sheet.Person(0);
    auto* wages = Ctrl<CNumEdit>(person, 7030);
    EXPECT_EQ(wages->GetLabel(), QStringLiteral("77."));
    FocusWidget(wages);
    TypeText(wages, QStringLiteral("50000"));
    SendKey(wages, Qt::Key_Tab);
    EXPECT_EQ(r.P(89), A("50000"));
    EXPECT_EQ(r.P(91), A("50000"));
    EXPECT_EQ(r.P(149), A("80000"));
    EXPECT_EQ(r.P(302), A("80000"));
    EXPECT_FALSE(r.P(316).IsZero());
    EXPECT_EQ(FindCtrl(person, 7058), nullptr);  // no rental row from 2023

    sheet.SetActivePage(sheet.Main());
    QWidget* main = sheet.Main();
    auto* purpose = Ctrl<QComboBox>(main, 4318);
    FocusWidget(purpose);
    SendKey(purpose, Qt::Key_Down);
    EXPECT_EQ(r.Purpose, 1);
    ASSERT_EQ(sheet.GetPageCount(), 8);
    EXPECT_NE(dynamic_cast<ORD_ZU_Pg*>(sheet.GetPage(7)), nullptr);
    SendKey(purpose, Qt::Key_Up);
    EXPECT_EQ(sheet.GetPageCount(), 7);
    // A return of one cannot be filed "2. z małżonkiem".
    auto* way = Ctrl<QComboBox>(main, 6945);
    FocusWidget(way);
    SendKey(way, Qt::Key_Down);
    EXPECT_EQ(r.Way, 0);
    sheet.OnCommand(IDCANCEL);
  }});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(Pit36SheetUi, AJointReturnShowsTheSpousesPages) {
  Return r(7, 2022);
  Sample(r, true);
  r.IsNewlyFilled = false;
  Sheet sheet(r, false);
  sheet.AddPages();
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog&) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PIT-36(30) za rok 2022"));
    ASSERT_EQ(sheet.GetPageCount(), 12);
    const char* titles[] = {"PIT-36",         "Podatnik",        "PIT/B",          "PIT/M",
                            "PIT/ZG",         "PIT/WZ",          "Małżonek",       "PIT/B małżonka",
                            "PIT/M małżonka", "PIT/ZG małżonka", "PIT/WZ małżonka"};
    for (int i = 0; i < 11; ++i)
      EXPECT_EQ(sheet.GetPage(i)->GetTitle(), QString::fromUtf8(titles[i])) << i;
    sheet.SetActivePage(sheet.Person(1));
    auto* year = Ctrl<CNumEdit>(sheet.Person(1), 6902);
    EXPECT_EQ(year->GetLabel(), QStringLiteral("70."));
    sheet.OnCommand(IDCANCEL);
  }});
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}

TEST_F(Pit36SheetUi, Gallery) {
  struct Shot {
    int year;
    int page;  // 0 the main page, 1 the person page
    const char* name;
  } shots[] = {{2022, 0, "pit36-30-main"},
               {2022, 1, "pit36-30-person"},
               {2024, 0, "pit36-31-main"},
               {2024, 1, "pit36-31-person"}};
  for (const Shot& s : shots) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      Return r(7, static_cast<std::int16_t>(s.year));
      Sample(r, true);
      Sheet sheet(r, true);
      sheet.AddPages();
      const QString path = QStringLiteral(KALDER_BINARY_DIR "/gallery/") +
                           QString::fromUtf8(s.name) +
                           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
      EXPECT_TRUE(kalder::testing::ShootModal([&] { sheet.DoModal(); }, path,
                                              [&](QDialog&) { sheet.SetActivePage(s.page); }))
          << s.name;
    }
  }
  SetColorScheme(0);
}

}  // namespace pit36sheet_ui_test
