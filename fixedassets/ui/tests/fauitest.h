#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <memory>

#include "base/dates/clock.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/mdiarea.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "firms/firmcall.h"
#include "fixedassets/tests/fatest.h"
#include "fixedassets/ui/assets/ewidwindow.h"
#include "fixedassets/ui/fixedassetsui.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmwindows.h"

namespace fa_ui_test {

using namespace fa_test;
using kalder::testing::Choose;
using kalder::testing::Ctl;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeText;

// Types into the control of the id as the user does: focus, the keys, Tab.
// Without leave the focus stays in the field.
inline void Type(QWidget& d, int id, const QString& text, bool leave = true) {
  QWidget* w = FindCtrl(&d, id);
  ASSERT_NE(w, nullptr) << id;
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) w = combo->lineEdit();
  FocusWidget(w);
  if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<CNumEdit*>(w)) e->selectAll();
  if (text.isEmpty()) SendKey(w, Qt::Key_Delete);
  TypeText(w, text);
  if (leave) SendKey(w, Qt::Key_Tab);
}

// The core fixture with the widgets' application, an MDI area, today
// 20 March 2024 and the subsystem installed.
class FaUiTest : public FixedAssetsTest {
 protected:
  FaUiTest() {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1400, 1050));
    oldToday_ = SetTodaySource([] { return CDate(2024, 3, 20); });
    area_ = kalder::testing::ShowMdiArea();
    InstallFixedAssetsUi();
  }
  ~FaUiTest() override {
    kalder::testing::CloseMdiArea();
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    SetTodaySource(oldToday_);
  }

  // The firm's register as the firm list opens it.
  CSrodekMDIWnd* OpenRegister() {
    FirmCall call;
    call.row.id = kFirm;
    call.row.shortName = "Firma testowa";
    call.title = "Środki trwałe Firma testowa";
    EXPECT_TRUE(CallFirmOperation(firmcmd::kFixedAssets, call));
    auto* window = dynamic_cast<CSrodekMDIWnd*>(
        FindChildFrame(CChildFrame::kFixedAssets, FixedAssetsWindowKey(kFirm)));
    if (window) {
      window->resize(1000, 600);
      window->show();
      QApplication::processEvents();
    }
    return window;
  }

  static QString Gallery(const QString& name, int scheme) {
    return QStringLiteral(KALDER_BINARY_DIR "/gallery/fixedassets-") + name +
           (scheme == 2 ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
  }

  std::unique_ptr<QMdiArea> area_;

 private:
  TodaySource oldToday_;
};

}  // namespace fa_ui_test
