/*
 * Moves text, dates and months between a dialog's controls and variables, with the save flag
 * giving the direction. The text helpers try the control's class in turn, so the exchange
 * functions work with whichever of these controls the dialog has; any other class reads as empty
 * text and is left unchanged when written.
 */
#include "baseui/ui/controls/ddxdate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/app/workmonth.h"
#include "baseui/ui/controls/datecombo.h"

QString GetControlText(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

void SetControlText(QWidget* control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A combo that is not editable can show only its own items: a text not among them gives index
    // -1, which clears the selection.
    if (combo->isEditable())
      combo->setEditText(text);
    else
      combo->setCurrentIndex(combo->findText(text));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  }
}

void DDX_Date(bool save, QWidget* control, CDate& date) {
  if (save) {
    date.SetNull();
    if (auto* field = qobject_cast<CDateCombo*>(control)) {
      date = field->GetDate();
      return;
    }
    short year = 0;
    GetWorkMonth(&year, nullptr);
    // Nulling again on failure keeps the result null whatever the parser left in the date.
    if (!ParseTypedDate(GetControlText(control).trimmed().toStdString(), year, date)) date.SetNull();
  } else {
    SetControlText(control, QString::fromStdString(date.Format(true)));
  }
}

void DDX_DateText(bool save, QWidget* control, CDate& date) { DDX_Date(save, control, date); }

void DDX_DateText(bool save, QWidget* control, CMonth& month) {
  if (save) {
    month.SetNull();
    if (!month.Parse(GetControlText(control).trimmed().toStdString())) month.SetNull();
  } else {
    SetControlText(control, QString::fromStdString(month.CMonth::Format(true)));
  }
}
