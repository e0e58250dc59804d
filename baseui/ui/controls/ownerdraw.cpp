#include "baseui/ui/controls/ownerdraw.h"

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStylePainter>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"

void OwnerDrawnRowColors(const QStyleOptionViewItem& option, bool highlighted, QColor& background,
                         QColor& text) {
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

QRect PaintComboWithoutText(const QComboBox* combo, QStylePainter& painter,
                            QStyleOptionComboBox option) {
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                        combo);
}
