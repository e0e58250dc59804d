#include "shell/ui/dialogs/findobjdlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox.h"
#include "shell/ui/users/useredits.h"

FindObjDlg::FindObjDlg(int objectKind, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), kind(objectKind) {}

void FindObjDlg::CreateControls() {
  auto* form = new QFormLayout(Body());
  edit_ = MakeCapitalsEdit(Body(), 7451);
  edit_->setMinimumWidth(DialogUnits::Of(font()).X(140));
  auto* label = new QLabel(QStringLiteral("Szukany &tekst:"), Body());
  label->setBuddy(edit_);
  form->addRow(label, edit_);
}

bool FindObjDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(QStringLiteral("Szukaj ") +
                 (kind == kFirmKind ? QStringLiteral("firmy") : QStringLiteral("właściciela")));
  edit_->setText(QString::fromStdString(text).toUpper());
  edit_->selectAll();
  edit_->setFocus();
  return false;
}

void FindObjDlg::OnOK() {
  if (edit_->text().isEmpty()) {
    MsgBox("Tekst nie może być pusty");
    edit_->setFocus();
    return;
  }
  text = edit_->text().toUpper().toStdString();
  EndDialog(IDOK);
}
