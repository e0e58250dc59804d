#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/tests/edektest.h"

// The e-declarations' database fixture with the application of widget tests.
class EdekUiTest : public EdekTest {
 protected:
  EdekUiTest() { kalder::testing::EnsureApplication(); }

  // Presses OK of a running dialog, as the command bar does.
  static void PressOk(QDialog& d) { dynamic_cast<CommandTarget&>(d).OnCommand(IDOK); }
  static void SetText(QDialog& d, int id, const QString& text) {
    if (auto* edit = FindCtrlAs<QLineEdit>(&d, id))
      edit->setText(text);
    else if (auto* plain = FindCtrlAs<QPlainTextEdit>(&d, id))
      plain->setPlainText(text);
  }
};
