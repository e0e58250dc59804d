#include "baseui/ui/controls/datecombo.h"

#include <QLineEdit>

#include "baseui/ui/controls/monthcalpopup.h"
#include "baseui/ui/dialogs/ctrlid.h"

CDateCombo::CDateCombo(QWidget* parent) : ComboBox(parent) {
  if (QLineEdit* edit = lineEdit()) {
    edit->setMaxLength(10);
    connect(edit, &QLineEdit::textEdited, this, &CDateCombo::editChange);
  }
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
}

CDateCombo::~CDateCombo() = default;

bool CDateCombo::Attach(int ctrlId, QWidget* dialog) {
  auto* existing = qobject_cast<QComboBox*>(FindCtrl(dialog, ctrlId));
  const CDate kept = stored_;
  if (!existing || !BaseCombo::Attach(existing)) return false;
  clear();
  if (lineEdit()->text().isEmpty()) lineEdit()->setText(QString::fromStdString(kept.Format(true)));
  lineEdit()->setMaxLength(10);
  return true;
}

CDate CDateCombo::GetDate() const {
  if (!HasWindow()) return stored_;
  CDate date;
  if (!date.Parse(lineEdit()->text().trimmed().toStdString())) date.SetNull();
  return date;
}

void CDateCombo::SetDate(const CDate& date) {
  stored_ = date;
  lineEdit()->setText(QString::fromStdString(date.Format(true)));
  update();
}

void CDateCombo::SetDayNumber(const int* dayNumber) {
  CDate date;
  if (dayNumber) date.FromSerial(*dayNumber);
  SetDate(date);
}

bool CDateCombo::IsValid() const {
  if (!HasWindow()) return true;
  CDate date;
  return date.Parse(lineEdit()->text().trimmed().toStdString());
}

bool CDateCombo::IsEmpty() const {
  if (!HasWindow()) return stored_.IsNull();
  return lineEdit()->text().trimmed().isEmpty();
}

void CDateCombo::showPopup() {
  // No list: the calendar, with the typed date selected.
  if (popup_) return;
  CDate start;
  if (!start.Parse(lineEdit()->text().trimmed().toStdString())) start.SetNull();
  popup_ = new MonthCalPopup(this, start);
  connect(popup_, &MonthCalPopup::datePicked, this, &CDateCombo::OnDatePicked);
  popup_->show();
  popup_->setFocus(Qt::PopupFocusReason);
}

void CDateCombo::hidePopup() {
  if (popup_) popup_->close();
  ComboBox::hidePopup();
}

void CDateCombo::OnDatePicked(const CDate& date) {
  SetDate(date);
  emit editChange();
}
