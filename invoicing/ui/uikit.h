#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "base/amount/amount.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"

// What the invoicing dialogs share to build their controls.
namespace invui {

// An amount as the dialogs show it: grouped, regional separators.
inline QString Money(CAmount a, int decimals = 2) { return Q(a.FormatEx(true, decimals, true, false, true)); }
// A unit price with the decimals it has, two at least (12,50, 12,3456).
inline QString Price(CAmount a) { return Money(a, AmountDecimals(a, 2)); }
// A quantity with the decimals it has (2,5; 3).
inline QString Quantity(CAmount q) { return Money(q, AmountDecimals(q, 0)); }

// Tells, when a digit typed or pasted into the field would pass its
// decimals, that it was refused: what the field holds is all that is kept.
inline void TellDecimalsPast(CNumEdit* edit, const char* what) {
  QObject::connect(edit, &CNumEdit::decimalsExceeded, edit, [edit, what] {
    MsgBox(std::string(what) + " ma najwyżej " + std::to_string(edit->Decimals()) +
               " cyfry po przecinku: dalszej cyfry nie przyjęto, zapisana będzie wartość " +
               edit->GetDisplayText().toStdString() + ".",
           MB_OK | MB_ICONEXCLAMATION);
  });
}

// A unit price as the user types it: seven integer digits and the four
// decimals an amount keeps (art. 106e ust. 1 pkt 9 of the VAT act names no
// fewer), without sign, shown with two at least; a digit past the fourth is
// told, never cut.
inline CNumEdit* PriceEdit(QWidget* parent, int id, const char* what) {
  auto* edit = new CNumEdit(7, 4, false, true, parent);
  edit->SetNonNegative(true);
  edit->SetShownDecimals(2);
  if (id) SetCtrlId(edit, id);
  TellDecimalsPast(edit, what);
  return edit;
}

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
