#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <string>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/settings/profiles.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/controls/maskedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "payroll/tests/payrolltest.h"
#include "shell/app/appstate.h"

// The payroll's windows over PayrollDatabaseTest: the test's application, an
// MDI area, firm 1 with its row and block ("Piekarnia Żytnia"), the working
// month May 2024, a fixed day, and files the library would open recorded.
class PayrollUiTest : public PayrollDatabaseTest {
 protected:
  PayrollUiTest() {
    kalder::testing::EnsureApplication();
    SetDialogScreenSize(QSize(1280, 1024));
    SetUserSettingsPath(folder.file("settings.ini"));
    savedToday_ = SetTodaySource([] { return CDate(2025, 3, 14); });
    SetWorkMonth(2024, 5);
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1000, 700);
    area_->show();
    SetMdiArea(area_.get());
    TheAppState().loginSecurity = 0;
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    FirmRecord firm;
    firm.SetShortName("Piekarnia Żytnia");
    firm.fullName = "Piekarnia Żytnia Jan Kowalski";
    firm.SetTown("Łódź");
    firm.SetStreet("Piotrkowska");
    firm.SetHouseNumber("12");
    firm.postalCode = "90-001";
    firm.SetRegon("012345678");
    EXPECT_TRUE(firm.Save());
    EXPECT_EQ(firm.id, kFirm);
  }
  ~PayrollUiTest() override {
    area_->closeAllSubWindows();
    for (QMdiSubWindow* w : area_->subWindowList()) delete w;
    SetMdiArea(nullptr);
    area_.reset();
    quorin::SetOpenFileHandler(oldOpen_);
    SetDialogScreenSize(QSize());
    SetTodaySource(savedToday_);
    SetUserSettingsPath({});
  }

  QMdiArea* Area() const { return area_.get(); }

 public:
  // Types the text into the control of the id, key by key, after a click into
  // it (its old text replaced).
  static void Type(QWidget& root, int id, const QString& text) {
    QWidget* w = FindCtrl(&root, id);
    ASSERT_NE(w, nullptr) << id;
    if (auto* mask = qobject_cast<CMaskEdit*>(w)) {
      // A mask edit deletes one character at a time; focused anew its caret
      // stands at the first place of input.
      mask->SetText({});
      mask->clearFocus();
      kalder::testing::FocusWidget(w);
    } else {
      kalder::testing::FocusWidget(w);
      kalder::testing::SendKey(w, Qt::Key_A, Qt::ControlModifier);
      kalder::testing::SendKey(w, Qt::Key_Delete);
    }
    kalder::testing::TypeText(w, text);
  }

  // Enter, as the user presses it in the dialog: in the field that has the
  // focus, or in its first text field when the focus is elsewhere (a combo
  // keeps Enter for itself).
  static void Confirm() {
    QWidget* top = QApplication::activeModalWidget();
    ASSERT_NE(top, nullptr);
    QWidget* f = QApplication::focusWidget();
    const bool inCombo = f && (qobject_cast<QComboBox*>(f) || qobject_cast<QComboBox*>(f->parentWidget()));
    if (!f || !top->isAncestorOf(f) || inCombo) {
      f = nullptr;
      for (QLineEdit* e : top->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !qobject_cast<QComboBox*>(e->parentWidget())) {
          f = e;
          break;
        }
      if (!f) {
        // Only combos: the key reaches the window itself.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(top, &press);
        return;
      }
      kalder::testing::FocusWidget(f);
    }
    kalder::testing::SendKey(f, Qt::Key_Return);
  }

  std::vector<std::string> opened;

 protected:
  TodaySource savedToday_;
  std::unique_ptr<QMdiArea> area_;
  quorin::OpenFileHandler oldOpen_;
};
