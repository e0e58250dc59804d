#include "baseui/ui/controls/radiobtn.h"

RadioBtn::RadioBtn(QWidget* parent) : QRadioButton(parent) {}
RadioBtn::RadioBtn(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void RadioBtn::SetLeftText(bool left) {
  setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}
