/*
 * Shares the colours and framing of list rows and combo boxes that their owners draw. A row is
 * painted between BeginOwnerDrawnRow, which saves the painter, fills the background and returns
 * the text colour, and EndOwnerDrawnRow, which takes that colour back and restores the painter.
 * The two must be called in pairs, or the painter's saved states no longer balance.
 */
#include "baseui/ui/controls/ownerdraw.h"

#include <QComboBox>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStylePainter>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

void OwnerDrawnRowColors(const QStyleOptionViewItem& option, bool highlighted, QColor& background,
                         QColor& text) {
  // The caller's flag decides, not option.state, and it goes before the dark scheme.
  if (highlighted) {
    background = option.palette.color(QPalette::Highlight);
    text = option.palette.color(QPalette::HighlightedText);
  } else if (IsDarkScheme()) {
    background = scheme::kDarkEditBk;
    text = Qt::white;
  } else {
    background = option.palette.color(QPalette::Base);
    text = option.palette.color(QPalette::Text);
  }
}

QColor BeginOwnerDrawnRow(QPainter* painter, const QStyleOptionViewItem& option, bool highlighted) {
  QColor background, text;
  OwnerDrawnRowColors(option, highlighted, background, text);
  painter->save();
  painter->fillRect(option.rect, background);
  return text;
}

void EndOwnerDrawnRow(QPainter* painter, const QStyleOptionViewItem& option, const QColor& text) {
  if (option.state & QStyle::State_HasFocus) {
    painter->setPen(QPen(text, 1, Qt::DotLine));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QRect PaintComboWithoutText(const QComboBox* combo, QStylePainter& painter,
                            QStyleOptionComboBox option) {
  // option is a copy, so the caller's own keeps its text; the caller draws its content in the
  // returned rectangle.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        combo);
}
