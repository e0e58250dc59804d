// The estate returns' sheet driven as the user does: typing key by key, Tab,
// the arrows in the purpose combo; what the return takes, which pages the
// sheet holds. With the pictures of the sheets of 2020 and 2024.
#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>

#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "ownertax/ui/tests/ownertaxuitest.h"
#include "pit36l/tests/estatetest.h"
#include "pit36l/ui/estatemainpage.h"
#include "ownertax/taxhub.h"
#include "pit36l/ui/estatesheet.h"

namespace estatesheet_ui_test {

using estate::EstateReturn;
using estate::EstateSheet;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;
using namespace estate::ctl;
using estatetest::A;

class EstateSheetUi : public OwnerTaxUiTest {
 protected:
  EstateSheetUi() { SetDialogScreenSize(QSize(1600, 1200)); }

  // The sheet of a new sample return of 2024 of the kind, run through the
  // steps and closed by Cancel.
  void RunSample(int kind, const std::function<void(EstateReturn&, EstateSheet&)>& steps) {
    EstateReturn r(estate::Family::Y2021, kind, 7, 2024);
    estatetest::FillSample(r);
    r.IsNewlyFilled = true;
    EstateSheet sheet(r, true);
    sheet.SetSheetModified(true);
    sheet.BuildPageList();
    RunThenCancelUnkept(sheet, [&] { steps(r, sheet); });
  }
};

TEST_F(EstateSheetUi, TypedDeductionRecomputesAndTheCorrectionAddsItsPage) {
  RunSample(estate::kFlat, [&](EstateReturn& r, EstateSheet& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Nowo tworzony PIT-36LS(20) za rok 2024"));
    EXPECT_EQ(sheet.GetPageCount(), 5);  // own page, PIT/B, PIT/ZG, PIT/O, PIT/WZ
    QWidget* main = sheet.MainPage();
    const CAmount taxBefore = r.V(kComputedTax);
    auto* losses = Ctrl<CNumEdit>(main, kPastLosses);
    FocusWidget(losses);
    losses->selectAll();
    TypeText(losses, QStringLiteral("10000"));
    SendKey(losses, Qt::Key_Tab);
    EXPECT_EQ(r.V(kPastLosses), A("10000"));
    // 7 500 less to tax at 19 %: 1 425 less tax.
    EXPECT_EQ(taxBefore - r.V(kComputedTax), A("1425"));

    auto* purpose = Ctrl<QComboBox>(main, kPurpose);
    FocusWidget(purpose);
    SendKey(purpose, Qt::Key_Down);
    EXPECT_EQ(r.Purpose, 1);
    ASSERT_EQ(sheet.GetPageCount(), 6);
    EXPECT_NE(dynamic_cast<ORD_ZU_Pg*>(sheet.GetPage(5)), nullptr);
    SendKey(purpose, Qt::Key_Up);
    EXPECT_EQ(sheet.GetPageCount(), 5);
  });
}

TEST_F(EstateSheetUi, Gallery) {
  struct Shot {
    int kind, year;
    const char* name;
  } shots[] = {
      {0, 2020, "pit36s-2020"},
      {1, 2020, "pit36ls-2020"},
      {0, 2024, "pit36s-2024"},
      {1, 2024, "pit36ls-2024"},
  };
  for (const Shot& s : shots) {
    for (int scheme : {0, 2}) {
      SetColorScheme(scheme);
      EstateReturn r(estatetest::FamilyOf(s.year), s.kind, 7, s.year);
      estatetest::FillSample(r);
      r.IsNewlyFilled = true;
      EstateSheet sheet(r, true);
      sheet.BuildPageList();
      ShootSheet(sheet, QString::fromUtf8(s.name), scheme);
    }
  }
  SetColorScheme(0);
}

// The estate openers wrap the hub's openers installed before them: the
// other owners, and an estate before 2019, keep theirs.
TEST_F(EstateSheetUi, TheHubKeepsTheOpenersOfOtherOwners) {
  int called = 0;
  RegisterHubOpener(hubctl::kPit36, [&](TaxHub&) { ++called; });
  InstallEstateReturnsUi();
  struct Case {
    bool estate;
    int year;
  } cases[] = {{false, 2024}, {true, 2018}};
  for (const Case& c : cases) {
    HubOwner owner;
    owner.estate = c.estate;
    TaxHub hub(owner, c.year);
    EXPECT_TRUE(RunHubOpener(hubctl::kPit36, hub));
  }
  EXPECT_EQ(called, 2);
}

// In the year of death the hub asks which return to make: No the deceased's
// own by the opener installed before (the living owner's), Cancel none; the
// estate mark stays on the hub. The question names both parts of the year.
TEST_F(EstateSheetUi, TheYearOfDeathAsksWhichReturn) {
  std::vector<bool> seenEstate;
  const HubOpener before = [&](TaxHub& hub) { seenEstate.push_back(hub.owner.estate); };
  HubOwner owner;
  owner.estate = true;
  owner.deathDate = MakePackedDate(2025, 6, 15);
  TaxHub hub(owner, 2025);
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  {
    ScopedMsgBoxAnswers answers({IDNO});
    estate::OpenHubReturn(estate::kScale, hub, before, nullptr);
    EXPECT_EQ(answers.lastText(), "Rok 2025 jest rokiem śmierci właściciela.\n\nTak - zeznanie PIT-36S "
                                  "przedsiębiorstwa w spadku od 15.06.2025 do 31.12.2025\nNie - zeznanie PIT-36 "
                                  "zmarłego od 01.01.2025 do 14.06.2025");
  }
  {
    ScopedMsgBoxAnswers answers({IDCANCEL});
    estate::OpenHubReturn(estate::kFlat, hub, before, nullptr);
  }
  EXPECT_EQ(seenEstate, std::vector<bool>({false}));
  EXPECT_TRUE(hub.owner.estate);
}

// An estate's PIT/O page offers no child relief: part E and its row of part
// C are not shown.
TEST_F(EstateSheetUi, TheEstatesPitOHasNoChildren) {
  RunSample(estate::kScale, [&](EstateReturn&, EstateSheet& sheet) {
    QWidget* pitO = sheet.GetPage(3);
    ASSERT_NE(pitO, nullptr);
    for (int control : {6503, 6504, 6469, 6470}) {
      QWidget* w = Ctrl<QWidget>(pitO, control);
      ASSERT_NE(w, nullptr) << control;
      EXPECT_FALSE(w->isVisibleTo(pitO)) << control;
    }
    EXPECT_TRUE(Ctrl<QWidget>(pitO, 6465)->isVisibleTo(pitO));
  });
}

}  // namespace estatesheet_ui_test
