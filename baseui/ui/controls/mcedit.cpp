#include "baseui/ui/controls/mcedit.h"

#include <QLineEdit>

#include "baseui/ui/controls/beep.h"

CMcEdit::CMcEdit(QWidget* parent) : ComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  for (int m = 1; m <= 12; ++m) addItem(QString::number(m));
  setCurrentIndex(-1);
  lineEdit()->setMaxLength(2);
  connect(lineEdit(), &QLineEdit::textEdited, this, &CMcEdit::OnEdited);
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    lastValid_ = currentText();
    emit editUpdate();
  });
}

int CMcEdit::GetNumber() const {
  const QString text = lineEdit()->text().trimmed();
  if (text.isEmpty()) return -1;
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok ? n : -1;
}

void CMcEdit::SetNumber(int month) {
  lastValid_ = month < 0 ? QString() : QString::number(month);
  lineEdit()->setText(lastValid_);
}

void CMcEdit::OnEdited(const QString& text) {
  bool valid = text.size() <= 2;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) valid = false;
  if (valid && !text.isEmpty() && text.toInt() > 12) valid = false;
  if (!valid) {
    const int caret = std::max(0, lineEdit()->cursorPosition() - 1);
    const QSignalBlocker block(lineEdit());
    lineEdit()->setText(lastValid_);
    lineEdit()->setCursorPosition(std::min(caret, static_cast<int>(lastValid_.size())));
    MessageBeep();
    return;
  }
  lastValid_ = text;
  emit editUpdate();
}
