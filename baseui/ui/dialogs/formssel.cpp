#include "baseui/ui/dialogs/formssel.h"

#include <QGridLayout>
#include <QLabel>

#include "base/files/formsets.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "docgen/forms/formsset.h"

FormsSel::FormsSel(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Wybierz zestaw formularzy"));
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Katalog formularzy:"), Body()), 0, 0);
  folder_ = new QLabel(Body());
  SetCtrlId(folder_, 5732);
  grid->addWidget(folder_, 0, 1);
  list_ = new DropList(Body());
  SetCtrlId(list_, 5731);
  list_->setMinimumWidth(DialogUnits::Of(font()).X(160));
  grid->addWidget(list_, 1, 0, 1, 2);
}

int FormsSel::DoModal() {
  formsFolder_ = QString::fromStdString(GetFormsFolder());
  if (formsFolder_.isEmpty()) {
    MsgBox("Katalog formularzy nie jest określony.\nZrób to Edytorem Formularzy.");
    return IDCANCEL;
  }
  return BaseDlg::DoModal();
}

bool FormsSel::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  folder_->setText(formsFolder_);
  const int current = GetFormsSet();
  // ListFormSets gives the built-in set and every set of the folder, sorted by name.
  for (const FormSet& set : ListFormSets(formsFolder_.toStdString())) {
    list_->addItem(QString::fromStdString(set.name), set.number);
    if (set.number == 0 && list_->currentIndex() < 0) list_->setCurrentIndex(list_->count() - 1);
  }
  const int index = list_->findData(current);
  if (index >= 0) list_->setCurrentIndex(index);
  return result;
}

void FormsSel::OnOK() {
  if (list_->currentIndex() >= 0 && !SetFormsSet(list_->currentData().toInt())) return;
  EndDialog(IDOK);
}

void ShowFormsSelection() {
  FormsSel dlg;
  dlg.DoModal();
}
