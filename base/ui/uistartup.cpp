#include "base/ui/uistartup.h"

#include <QApplication>
#include <QCursor>

#include "base/app/desktop.h"
#include "base/ui/controls/kalderstyle.h"
#include "base/ui/dialogs/enterkeyfilter.h"
#include "base/ui/dialogs/msgdlg.h"
#include "base/ui/helpers/windowhelpers.h"

void InstallBaseUi() {
  InstallKalderStyle();
  InstallMsgBoxDialog();
  InstallEnterKeyFilter();
  SetClipboardHandler([](const std::string& text) { CopyTextToClipboard(text); });
  SetWaitCursorHandler([](bool waiting) {
    if (waiting)
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
      QApplication::restoreOverrideCursor();
  });
}
