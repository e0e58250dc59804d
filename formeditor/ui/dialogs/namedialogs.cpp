#include "formeditor/ui/dialogs/namedialogs.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/beep.h"
#include "formeditor/document/formtext.h"

namespace dravel {

namespace {

QLineEdit* LabelledEdit(QVBoxLayout* box, QWidget* parent, const QString& label, int id) {
  auto* edit = new QLineEdit(parent);
  box->addWidget(LabelFor(label, edit, id));
  box->addWidget(edit);
  return edit;
}

}  // namespace

CAddFrmDlg::CAddFrmDlg(QWidget* parent) : EditorDlg(111, QStringLiteral("Format"), parent) {
  auto* box = new QVBoxLayout(Body());
  edit_ = LabelledEdit(box, Body(), QStringLiteral("&Nazwa formatu"), 133);
  AddOkCancel(box);
}

bool CAddFrmDlg::OnInitDialog() {
  EditorDlg::OnInitDialog();
  edit_->setText(QString::fromStdString(name));
  return true;
}

void CAddFrmDlg::OnOK() {
  const QString typed = edit_->text();
  if (typed.isEmpty()) {
    MessageBeep();
    MsgBox("To pole nie może być puste");
    return;
  }
  if (!typed.at(0).isLetter()) {
    MessageBeep();
    MsgBox("Pierwszy znak w nazwie powinien być literą");
    edit_->setFocus();
    edit_->setSelection(0, 1);
    return;
  }
  if (const std::string why = CheckFormText(typed.toStdString()); !why.empty()) {
    edit_->setFocus();
    MsgBox(why);
    return;
  }
  name = typed.toStdString();
  EditorDlg::OnOK();
}

FormsInf::FormsInf(QWidget* parent) : EditorDlg(145, QStringLiteral("Opis zestawu"), parent) {
  auto* box = new QVBoxLayout(Body());
  edit_ = LabelledEdit(box, Body(), QStringLiteral("&Opis zestawu:"), 1005);
  edit_->setMaxLength(80);
  AddOkCancel(box);
}

bool FormsInf::OnInitDialog() {
  EditorDlg::OnInitDialog();
  edit_->setText(QString::fromStdString(text));
  return true;
}

void FormsInf::OnOK() {
  text = edit_->text().toStdString();
  EditorDlg::OnOK();
}

}  // namespace dravel
