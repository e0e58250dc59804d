/*
 * Shows the base library's message requests in a QMessageBox. Installing stores the title and
 * registers the handler; each request is then translated into an icon, up to three buttons, a
 * default and an escape answer, run modally, and answered with the id of the button pressed.
 */
#include "baseui/ui/dialogs/stdmsgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/modalrun.h"

namespace {

QMessageBox::Icon StdBoxIconOf(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::Warning;
  }
}

QMessageBox::StandardButton StdBoxButtonOf(int id) {
  switch (id) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

int ShowStandardMessage(const MsgBoxRequest& request) {
  QMessageBox box(StdBoxIconOf(request.type), QString::fromStdString(GetApplicationName()), QString::fromStdString(request.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  const MsgBoxButtons buttons = MsgBoxButtonsOf(request.type);
  const int defaultPosition = MsgBoxDefaultPosition(request.type);
  for (int i = 0; i < 3; ++i) {
    // A zero code is an empty slot; the default position is compared with the slot number, not
    // with a count of the buttons added.
    if (buttons.code[i] == 0) continue;
    QPushButton* button = box.addButton(StdBoxButtonOf(buttons.code[i]));
    // The id travels on the button itself, so the answer needs no map back from Qt's button
    // values.
    button->setProperty("msgBoxId", buttons.code[i]);
    if (i == defaultPosition) box.setDefaultButton(button);
  }
  const int escape = MsgBoxEscapeAnswer(request.type);
  if (escape != 0) box.setEscapeButton(box.button(StdBoxButtonOf(escape)));
  // The result matters only when no id came from a button and there is no escape answer.
  const int result = RunModalDialog(box);
  if (box.clickedButton()) {
    const QVariant id = box.clickedButton()->property("msgBoxId");
    if (id.isValid()) return id.toInt();
  }
  // Closed without a button (the window's close box, or a test that ended it).
  return escape != 0 ? escape : result == QMessageBox::Ok ? IDOK : IDCANCEL;
}

}  // namespace

void InstallStandardMessageBox(const std::string& title) {
  SetApplicationName(title);
  SetMsgBoxHandler(ShowStandardMessage);
}
