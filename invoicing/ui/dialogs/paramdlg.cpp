/*
 * Runs two modal dialogs, one for how invoices are printed and one for the date of a duplicate.
 * Their public fields carry values both ways: the caller may set them before DoModal, OnInitDialog
 * shows values in the controls, and OnOK writes the checked input back and ends with IDOK. A
 * failed check keeps the dialog open with the focus on the wrong control. The two free functions
 * at the end wrap this cycle and use the fields only after IDOK.
 */
#include "invoicing/ui/uikit.h"
#include "invoicing/ui/dialogs/paramdlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "invoicing/print/printsettings.h"

CParamDlg::CParamDlg(QWidget* parent) : BaseDlg(kTemplateId, 3 | kBarHelp, parent) {
  setWindowTitle(QStringLiteral("Jak drukować faktury"));
  auto* outer = new QVBoxLayout(Body());
  auto* group = new QGroupBox(QStringLiteral("Egzemplarze"), Body());
  auto* radios = new QVBoxLayout(group);
  const QString texts[3] = {QStringLiteral("Wszystkie egzemplarze bez napisów \"ORYGINAŁ\" ani \"KOPIA\""),
                            QStringLiteral("Wszystkie egzemplarze z napisem \"ORYGINAŁ / KOPIA\""),
                            QStringLiteral("1 egz. z napisem \"ORYGINAŁ\", pozostałe - z napisem \"KOPIA\"")};
  // The loop index doubles as the mode value that OnOK stores, and the control ids follow it from
  // 3881 to 3883, so reordering the texts changes what a saved mode means.
  for (int i = 0; i < 3; ++i) {
    modes_[i] = new RadioBtn(texts[i], group);
    SetCtrlId(modes_[i], 3881 + i);
    radios->addWidget(modes_[i]);
  }
  outer->addWidget(group);
  auto* grid = new QGridLayout;
  copies_ = new UNumEdit2d0(Body());
  SetCtrlId(copies_, 3884);
  margin_ = new UNumEdit3d0(Body());
  SetCtrlId(margin_, 2058);
  auto* copiesLabel = new QLabel(QStringLiteral("Ilość &egzemplarzy:"), Body());
  copiesLabel->setBuddy(copies_);
  auto* marginLabel = new QLabel(QStringLiteral("Górny &margines faktury:"), Body());
  marginLabel->setBuddy(margin_);
  grid->addWidget(copiesLabel, 0, 0);
  grid->addWidget(copies_, 0, 1);
  grid->addWidget(marginLabel, 1, 0);
  grid->addWidget(margin_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), Body()), 1, 2);
  grid->setColumnStretch(3, 1);
  outer->addLayout(grid);
}

CParamDlg::~CParamDlg() = default;

bool CParamDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  copies_->SetShort(copies);
  margin_->SetShort(topMargin);
  // A mode outside 0 to 2 falls back to the first button: a stored 7 checks modes_[0] instead of
  // indexing past the array.
  modes_[mode >= 0 && mode <= 2 ? mode : 0]->setChecked(true);
  return result;
}

void CParamDlg::OnOK() {
  // The mode is taken before the copy count is checked, so a refused OK may already have changed
  // it. The caller ignores the fields unless the result is IDOK.
  for (int i = 0; i < 3; ++i)
    if (modes_[i]->isChecked()) mode = i;
  const int typed = static_cast<int>(copies_->GetDouble());
  if (typed <= 0) {
    MsgBox("Błędna ilość egzemplarzy", MB_OK | MB_ICONEXCLAMATION);
    copies_->setFocus();
    return;
  }
  copies = typed;
  topMargin = static_cast<int>(margin_->GetDouble());
  EndDialog(IDOK);
}

DupDateDlg::DupDateDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Data duplikatu"));
  auto* grid = new QGridLayout(Body());
  combo_ = invui::DateCombo(Body());
  SetCtrlId(combo_, 1007);
  grid->addWidget(new QLabel(QStringLiteral("Duplikat z dnia:"), Body()), 0, 0);
  grid->addWidget(combo_, 0, 1);
}

DupDateDlg::~DupDateDlg() = default;

bool DupDateDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // The dialog opens on today's date; a value placed in the date field beforehand is not shown.
  combo_->SetDate(GetToday());
  return result;
}

void DupDateDlg::OnOK() {
  // An empty or invalid date leaves the field at its earlier value and the dialog open.
  if (combo_->IsEmpty() || !combo_->IsValid()) {
    combo_->setFocus();
    MsgBoxId(61223, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  date = combo_->GetDate().ToPacked();
  EndDialog(IDOK);
}

void EditInvoicePrintSettings(QWidget* parent) {
  // The whole structure is read, changed in three members and written back, so whatever else it
  // holds goes back as it was read.
  InvoicePrintSettings settings = ReadInvoicePrintSettings();
  CParamDlg dlg(parent);
  dlg.mode = settings.mode;
  dlg.copies = settings.copies;
  dlg.topMargin = settings.topMargin;
  if (dlg.DoModal() != IDOK) return;
  settings.mode = dlg.mode;
  settings.copies = dlg.copies;
  settings.topMargin = dlg.topMargin;
  WriteInvoicePrintSettings(settings);
}

PackedDate RunDuplicateDateDialog(QWidget* parent) {
  DupDateDlg dlg(parent);
  return dlg.DoModal() == IDOK ? dlg.date : 0;
}
