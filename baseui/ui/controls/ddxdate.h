#pragma once

#include <QString>

#include "base/dates/date.h"
#include "base/dates/month.h"

class QWidget;

// The text of an edit, a combo's edit field or selected item, or a static.
QString GetControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// Data exchange of a date with any edit or combo: saving makes the date null
// and reads the text as typed (ParseTypedDate, in a date field's own year or
// the working year; a text that is no date leaves it null, without a
// message); loading shows the date with the full year.
void DDX_Date(bool save, QWidget* control, CDate& date);
// The same for a month or a date field of a dialog (month and date combos).
void DDX_DateText(bool save, QWidget* control, CMonth& month);
void DDX_DateText(bool save, QWidget* control, CDate& date);
