#include "baseui/ui/dialogs/monthinputdlg.h"

#include <QFormLayout>
#include <QLabel>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/dialogs/ctrlid.h"

CMonthInputDlg::CMonthInputDlg(const CMonth& month, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), month_(month) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Podaj miesiąc"));
  auto* form = new QFormLayout(Body());
  combo_ = new CMonthCombo(Body());
  SetCtrlId(combo_, 2304);
  form->addRow(new QLabel(QStringLiteral("Podaj &miesiąc:"), Body()), combo_);
}

bool CMonthInputDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  combo_->SetMonth(month_);
  return result;
}

bool CMonthInputDlg::DoDataExchange(bool save) {
  if (!save) {
    combo_->SetMonth(month_);
    return true;
  }
  return TakeMonthFromCombo(combo_, month_);
}

bool TakeMonthFromCombo(CMonthCombo* combo, CMonth& month) {
  if (combo->IsEmpty() || !combo->IsValid()) {
    MsgBoxId(65228);
    combo->setFocus();
    return false;
  }
  month = combo->GetMonth();
  return true;
}

bool InputMonth(CMonth* month) {
  CMonthInputDlg dlg(*month);
  if (dlg.DoModal() != IDOK) return false;
  *month = dlg.GetMonth();
  return true;
}
