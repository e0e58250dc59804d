#include "baseui/ui/report/docdatedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"

namespace report {

DocDateDlg::DocDateDlg(PackedDate proposed, QWidget* parent)
    : BaseDlg(930, 3, parent), date_(proposed) {
  setWindowTitle(QStringLiteral("Data i podpis"));
}

void DocDateDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  layout->addWidget(new QLabel(
      QStringLiteral("Ten dokument musi zawierać datę wystawienia i podpis sporządzającego.")));
  auto* label = new QLabel(QStringLiteral("Podaj datę wystawienia:"));
  edit_ = new QLineEdit(QString::fromStdString(FormatPackedDate(date_, true)));
  edit_->setObjectName(QStringLiteral("1007"));
  label->setBuddy(edit_);
  layout->addWidget(label);
  layout->addWidget(edit_);
}

void DocDateDlg::OnOK() {
  CDate date;
  if (!date.Parse(edit_->text().trimmed().toStdString()) || date.IsNull()) {
    MsgBoxId(61223);
    edit_->setFocus();
    return;
  }
  date_ = date.ToPacked();
  BaseDlg::OnOK();
}

}  // namespace report
