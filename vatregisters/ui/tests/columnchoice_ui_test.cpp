/*
 * Tests the sales column dialog through the installed chooser, with a modal driver acting inside
 * the open dialog. The fixture points the user settings at a temporary file, so each test begins
 * by storing its own mask. One test follows a choice through both buttons, OK and Cancel, the
 * other renders the dialog in two colour schemes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"
#include "vatregisters/ui/rejsprzlayoutdlg.h"

using kalder::testing::ScopedModalDriver;

namespace {

class ColumnChoiceTest : public ::testing::Test {
 protected:
  ColumnChoiceTest() {
    kalder::testing::EnsureApplication();
    SetUserSettingsPath(dir.file("settings.ini"));
    SetDialogScreenSize(QSize(1280, 1024));
    InstallSalesColumnChooser();
  }
  // These settings outlive the fixture, so they are put back here. The body runs before the
  // members are destroyed, so the settings path is cleared while the temporary directory still
  // exists.
  ~ColumnChoiceTest() override {
    salescols::SetChooser({});
    SetDialogScreenSize(QSize());
    SetUserSettingsPath({});
    SetColorScheme(0);
  }
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
};

TEST_F(ColumnChoiceTest, FoundGroupsLockedStoredChoiceRemembered) {
  // Bits 0, 11 and 15 are set, for the three remembered boxes expected below: goods name, purchase
  // document and star.
  salescols::StoreMask(0x8801);
  salescols::Values values{};
  // A 1 on entry marks a group with amounts, whose box must open checked and locked.
  values[salescols::kBasic] = 1;
  values[salescols::kExempt] = 1;
  {
    // The driver has to exist before Choose, which blocks until the dialog closes. The inner block
    // ends it before the second driver is made.
    ScopedModalDriver driver({[](QDialog& d) {
      auto& dlg = dynamic_cast<CRejSprzLayoutDlg&>(d);
      EXPECT_TRUE(dlg.Box(salescols::kPurchaseDocument)->isChecked());
      EXPECT_TRUE(dlg.Box(salescols::kGoodsName)->isChecked());
      EXPECT_TRUE(dlg.Box(salescols::kStar)->isChecked());
      EXPECT_TRUE(dlg.Box(salescols::kBasic)->isChecked());
      EXPECT_FALSE(dlg.Box(salescols::kBasic)->isEnabled());
      EXPECT_FALSE(dlg.Box(salescols::kTaxi)->isChecked());
      dlg.OnCommand(CRejSprzLayoutDlg::kAllId);
      EXPECT_TRUE(dlg.Box(salescols::kTaxi)->isChecked());
      // Clears the optional groups that the previous command checked but keeps the two with
      // amounts. The star stays on too, as its value after OK shows.
      dlg.OnCommand(CRejSprzLayoutDlg::kNecessaryId);
      EXPECT_FALSE(dlg.Box(salescols::kGoodsName)->isChecked());
      EXPECT_FALSE(dlg.Box(salescols::kTaxi)->isChecked());
      EXPECT_TRUE(dlg.Box(salescols::kBasic)->isChecked());
      EXPECT_TRUE(dlg.Box(salescols::kExempt)->isChecked());
      dlg.Box(salescols::kExport)->setChecked(true);
      dlg.OnCommand(IDOK);
    }});
    ASSERT_TRUE(salescols::Choose(values));
  }
  EXPECT_EQ(values[salescols::kExport], 1);
  EXPECT_EQ(values[salescols::kGoodsName], 0);
  EXPECT_EQ(values[salescols::kStar], 1);
  // The mask is 0x8502, four bits for the four boxes left checked: star, export and the two locked
  // groups, which are stored as well.
  EXPECT_EQ(salescols::ReadStoredMask(), 0x8000 | 1u << 1 | 1u << 8 | 1u << 10);
  // Cancel stores nothing.
  ScopedModalDriver driver({[](QDialog& d) {
    auto& dlg = dynamic_cast<CRejSprzLayoutDlg&>(d);
    dlg.OnCommand(CRejSprzLayoutDlg::kAllId);
    dlg.reject();
  }});
  // The driver checked all boxes before rejecting, so an unchanged mask shows that the edits were
  // dropped.
  EXPECT_FALSE(salescols::Choose(values));
  EXPECT_EQ(salescols::ReadStoredMask(), 0x8000 | 1u << 1 | 1u << 8 | 1u << 10);
}

TEST_F(ColumnChoiceTest, Gallery) {
  salescols::StoreMask(0x8801);
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    // Set from inside the modal loop, so it stays false if the driver never gets to render.
    bool written = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      written = kalder::testing::RenderToPng(
          &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/vatregisters-952") +
                  (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png")));
      d.reject();
    }});
    // Built directly rather than through the chooser, since only the picture matters and the
    // result is ignored.
    CRejSprzLayoutDlg dlg;
    dlg.values[salescols::kBasic] = 1;
    dlg.values[salescols::kReduced] = 1;
    dlg.DoModal();
    EXPECT_TRUE(written);
  }
}

}  // namespace
