#pragma once

#include <QColor>
#include <QRect>

class QComboBox;
class QPainter;
class QStyleOptionComboBox;
class QStyleOptionViewItem;
class QStylePainter;

// The colours of an owner-drawn list row: the highlight colours for a
// highlighted row, else dark grey with white text in the dark scheme or the
// window colours.
void OwnerDrawnRowColors(const QStyleOptionViewItem& option, bool highlighted, QColor& background,
                         QColor& text);

// The start of an owner-drawn row: the painter saved and the row filled with
// the background of OwnerDrawnRowColors; returns the text colour.
QColor BeginOwnerDrawnRow(QPainter* painter, const QStyleOptionViewItem& option, bool highlighted);
// Its end: the dotted focus frame in the text colour on the focused row, the
// painter restored.
void EndOwnerDrawnRow(QPainter* painter, const QStyleOptionViewItem& option, const QColor& text);

// Draws a drop-down list's frame and arrow (option as the combo made it)
// without its text and returns the field where the owner draws the current
// item.
QRect PaintComboWithoutText(const QComboBox* combo, QStylePainter& painter,
                            QStyleOptionComboBox option);
