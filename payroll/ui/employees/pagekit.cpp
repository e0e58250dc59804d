#include "payroll/ui/employees/pagekit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "base/dates/date.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "firms/ui/uikit.h"

QLineEdit* IdEdit(FormRows& rows, const QString& label, int ctrlId, int maxLength, int minChars) {
  QLineEdit* edit = rows.Edit(label, maxLength, minChars > 0 ? minChars : std::min(maxLength + 1, 30));
  SetCtrlId(edit, ctrlId);
  return edit;
}

CDateCombo* IdDate(FormRows& rows, const QString& label, int ctrlId) {
  CDateCombo* combo = rows.Date(label);
  SetCtrlId(combo, ctrlId);
  return combo;
}

CheckBox* IdCheck(FormRows& rows, const QString& text, int ctrlId) {
  CheckBox* box = rows.Check(text);
  SetCtrlId(box, ctrlId);
  return box;
}

void PlaceNumEdit(QGridLayout* grid, CNumEdit* edit, int ctrlId, int row, int column) {
  SetCtrlId(edit, ctrlId);
  edit->setFixedWidth(DialogUnits::Of(edit->font()).X(4 * (edit->MaxIntDigits() + edit->Decimals() + 3)));
  grid->addWidget(edit, row, column);
}

void MarkModifiedOnEdits(BasePage* page) {
  ConnectModified(page);
  for (QComboBox* c : page->findChildren<QComboBox*>())
    if (!qobject_cast<CDateCombo*>(c))
      QObject::connect(c, &QComboBox::activated, page, [page] { page->SetModified(); });
}

long EditWhole(const CNumEdit* edit) {
  if (edit->text().isEmpty()) return 0;
  const CAmount a = edit->GetAmount();
  return a.IsNull() ? 0 : static_cast<long>(a.GetRaw() / CAmount::kScale);
}

CAmount EditAmount(const CNumEdit* edit) {
  const CAmount a = edit->GetAmount();
  return edit->text().isEmpty() || a.IsNull() ? CAmount() : a;
}

CRatio EditRate(const CNumEdit* edit) {
  const std::int16_t v = edit->GetShort();
  return CRatio(edit->text().isEmpty() || v == CRatio::kNullValue ? 0 : v);
}

bool ComboHoldsDate(const CDateCombo* combo) { return combo->IsEmpty() || combo->IsValid(); }

void FocusField(QWidget* field) {
  if (!field) return;
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}
