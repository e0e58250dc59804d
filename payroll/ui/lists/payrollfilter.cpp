/*
 * Builds the filter dialog from the filter passed in and reads the user's choice back from the
 * controls. The caller runs the dialog modally and asks Result() after OK; it reads fields that
 * CreateControls() fills, so that must have run first.
 */
#include "payroll/ui/lists/payrollfilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"

CPayrollFilter::CPayrollFilter(const PayrollFilter& filter, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), filter_(filter) {
  setWindowTitle(QStringLiteral("Filtr listy płac i składek ZUS"));
}

void CPayrollFilter::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  auto* label = new QLabel(QStringLiteral("&Grupy:"), Body());
  groups_ = new QLineEdit(Q(filter_.groups), Body());
  SetCtrlId(groups_, 2596);
  // Without the buddy the label's mnemonic would have no edit to move the focus to.
  label->setBuddy(groups_);
  auto* note = new QLabel(QStringLiteral("puste pole oznacza wszystkie grupy"), Body());
  SetCtrlId(note, 2597);
  QFont small(QStringLiteral("Small Fonts"));
  small.setPixelSize(8);
  note->setFont(small);
  zusOnly_ = new CheckBox(QStringLiteral("Tylko płace obciążone &ZUS"), true, Body());
  SetCtrlId(zusOnly_, 2593);
  zusOnly_->setChecked(filter_.zusOnly);
  layout->addWidget(label);
  layout->addWidget(groups_);
  layout->addWidget(note);
  layout->addWidget(zusOnly_);
  layout->addStretch(1);
}

PayrollFilter CPayrollFilter::Result() const {
  PayrollFilter f;
  f.groups = S(groups_->text());
  f.zusOnly = zusOnly_->isChecked();
  // Groups typed or the box ticked turn the filter on; an empty edit with the box clear gives on =
  // false.
  f.on = !f.groups.empty() || f.zusOnly;
  return f;
}
