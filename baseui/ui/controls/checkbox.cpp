/*
 * Lets a click toggle the box only in automatic mode; otherwise the click is still signalled and
 * the state waits for SetCheck.
 */
#include "baseui/ui/controls/checkbox.h"

CheckBox::CheckBox(QWidget* parent) : CheckBox(QString(), true, parent) {}

CheckBox::CheckBox(const QString& text, bool automatic, QWidget* parent)
    : QCheckBox(text, parent), automatic_(automatic) {}

void CheckBox::SetLeftText(bool left) {
  setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}

void CheckBox::SetCheck(int state) { setChecked(state == BST_CHECKED); }

void CheckBox::nextCheckState() {
  if (automatic_) QCheckBox::nextCheckState();
}
