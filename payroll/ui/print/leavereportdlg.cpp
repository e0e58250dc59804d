/*
 * Asks for a range of months and an order, then hands them to PrintLeaveReport. OnInitDialog
 * proposes values, DoDataExchange checks them and copies them into members, and RunLeaveReport
 * reads those members after IDOK, while the dialog object still exists. An open end of the range
 * travels as a null CMonth.
 */
#include "payroll/ui/print/leavereportdlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "payroll/print/leavereport.h"

CLeaveReportDlg::CLeaveReportDlg(bool oneEmployee, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), oneEmployee_(oneEmployee) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Raport przerw i świadczeń"));
  auto* form = new QFormLayout(Body());
  firstCombo_ = new CMonthCombo(Body());
  lastCombo_ = new CMonthCombo(Body());
  order_ = new QComboBox(Body());
  order_->addItems({QStringLiteral("nazwisk, dat"), QStringLiteral("dat, nazwisk")});
  SetCtrlId(firstCombo_, kFirstId);
  SetCtrlId(lastCombo_, kLastId);
  SetCtrlId(order_, kOrderId);
  form->addRow(new QLabel(QStringLiteral("&od"), Body()), firstCombo_);
  form->addRow(new QLabel(QStringLiteral("&do"), Body()), lastCombo_);
  form->addRow(new QLabel(QStringLiteral("Uporządkuj &wg:"), Body()), order_);
  form->addRow(new QLabel(QStringLiteral("Puste pole \"od\" oznacza \"od zawsze\".\n"
                                         "Puste pole \"do\" oznacza \"do zawsze\"."),
                          Body()));
}

bool CLeaveReportDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  // Proposes January up to the work month: a work month of May 2024 gives 01.2024 to 05.2024.
  firstCombo_->SetMonth(CMonth(year, 1));
  lastCombo_->SetMonth(CMonth(year, month));
  order_->setEnabled(!oneEmployee_);
  return result;
}

// Nothing is loaded into the controls here, since OnInitDialog fills them. On saving, first_ and
// last_ are overwritten before their order is checked, so they count only when true is returned.
bool CLeaveReportDlg::DoDataExchange(bool save) {
  if (!save) return true;
  for (CMonthCombo* combo : {firstCombo_, lastCombo_}) {
    // Emptiness is tested first because an empty field is a valid open end; only a filled,
    // unreadable one is refused.
    if (!combo->IsEmpty() && !combo->IsValid()) {
      MsgBoxId(65228);
      combo->setFocus();
      return false;
    }
  }
  first_ = firstCombo_->IsEmpty() ? CMonth() : firstCombo_->GetMonth();
  last_ = lastCombo_->IsEmpty() ? CMonth() : lastCombo_->GetMonth();
  // Only two set ends are compared. March to March passes, April to March of one year is refused.
  if (!first_.IsNull() && !last_.IsNull() && last_ < first_) {
    MsgBox("Miesiąc początkowy nie może być późniejszy od końcowego", MB_OK | MB_ICONEXCLAMATION);
    firstCombo_->setFocus();
    return false;
  }
  // Index 1 is the second text given to addItems, so reordering those texts would swap the
  // meaning.
  byDate_ = !oneEmployee_ && order_->currentIndex() == 1;
  return true;
}

void RunLeaveReport(QWidget* parent, std::int32_t firmId, const std::string& firmName, std::int32_t employeeId) {
  CLeaveReportDlg dlg(employeeId != 0, parent);
  if (dlg.DoModal() != IDOK) return;
  PrintLeaveReport({firmId, firmName, employeeId, dlg.First(), dlg.Last(), dlg.ByDate()});
}
