#pragma once

#include <QString>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class FormRows;
class QGridLayout;
class QLineEdit;
class QWidget;

// The controls of the payroll's dialogs and pages, each with its designed
// control id so that code and tests find it.

// A labelled line edit of at most maxLength characters.
QLineEdit* IdEdit(FormRows& rows, const QString& label, int ctrlId, int maxLength, int minChars = 0);
CDateCombo* IdDate(FormRows& rows, const QString& label, int ctrlId);
CheckBox* IdCheck(FormRows& rows, const QString& text, int ctrlId);
// A numeric edit placed in a grid cell.
void PlaceNumEdit(QGridLayout* grid, CNumEdit* edit, int ctrlId, int row, int column);

// Marks the page (or dialog) modified on every edit, click and choice of its
// controls, numeric edits included.
void MarkModifiedOnEdits(class BasePage* page);

// The values of numeric edits as the dialogs store them: an empty edit is 0
// (a whole number, an amount, a rate); a rate too large for 16 bits is 0 too.
long EditWhole(const CNumEdit* edit);
CAmount EditAmount(const CNumEdit* edit);
CRatio EditRate(const CNumEdit* edit);

// Whether the combo's text is empty or a date.
bool ComboHoldsDate(const CDateCombo* combo);

// Gives the field the focus and selects its text.
void FocusField(QWidget* field);
