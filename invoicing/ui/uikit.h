#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "base/amount/amount.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"

// What the invoicing dialogs share to build their controls.
namespace invui {

// An amount as the dialogs show it: grouped, regional separators.
inline QString Money(CAmount a, int decimals = 2) { return Q(a.FormatEx(true, decimals, true, false, true)); }

inline QLabel* Static(QWidget* parent, int id, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  if (id) SetCtrlId(l, id);
  return l;
}

inline QLineEdit* Edit(QWidget* parent, int id, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(maxLength);
  SetCtrlId(e, id);
  return e;
}

inline QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  SetCtrlId(b, id);
  return b;
}

inline CheckBox* Check(QWidget* parent, int id, const QString& text) {
  auto* c = new CheckBox(text, true, parent);
  SetCtrlId(c, id);
  return c;
}

// A date drop-down wide enough for a whole date beside its arrow.
inline CDateCombo* DateCombo(QWidget* parent, int id = 0) {
  auto* combo = new CDateCombo(parent);
  combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 32);
  if (id) SetCtrlId(combo, id);
  return combo;
}

}  // namespace invui
