#include "baseui/ui/dialogs/monthinput.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthinputdlg.h"

CMonthInput::CMonthInput(const CMonth& summaryMonth, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), summary_(summaryMonth.year(), summaryMonth.month()) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Podsumowanie odpisów jednorazowych"));
  auto* box = new QVBoxLayout(Body());
  auto* form = new QFormLayout;
  combo_ = new CMonthCombo(Body());
  SetCtrlId(combo_, 1090);
  form->addRow(new QLabel(QStringLiteral("&Miesiąc przyjęcia do używania:"), Body()), combo_);
  box->addLayout(form);
  auto* group = new GroupBox(QStringLiteral("W którym miesiącu dokonać odpisu?"), Body());
  auto* g = new QVBoxLayout(group);
  same_ = new RadioBtn(QStringLiteral("W miesiącu &przyjęcia do używania"), group);
  SetCtrlId(same_, 1091);
  next_ = new RadioBtn(QStringLiteral("W &następnym miesiącu"), group);
  SetCtrlId(next_, 1092);
  g->addWidget(same_);
  g->addWidget(next_);
  box->addWidget(group);
  connect(same_, &QRadioButton::clicked, this, &CMonthInput::OnRule);
  connect(next_, &QRadioButton::clicked, this, &CMonthInput::OnRule);
  month_ = summary_.IsNull() ? GetCurrentMonth().MinusMonths(1) : summary_;
}

bool CMonthInput::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  combo_->setEnabled(summary_.IsNull());
  DoDataExchange(false);
  return result;
}

void CMonthInput::OnRule() {
  if (summary_.IsNull()) return;
  combo_->SetMonth(next_->isChecked() ? summary_.MinusMonths(1) : summary_);
}

bool CMonthInput::DoDataExchange(bool save) {
  if (!save) {
    combo_->SetMonth(month_);
    (rule_ == 1 ? next_ : same_)->setChecked(true);
    return true;
  }
  if (!TakeMonthFromCombo(combo_, month_)) return false;
  rule_ = next_->isChecked() ? 1 : 0;
  return true;
}
