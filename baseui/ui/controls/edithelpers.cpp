#include "baseui/ui/controls/edithelpers.h"

#include <QLineEdit>

bool IsDialogNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

void SelectErrorRange(QLineEdit* edit, ErrorRange range) {
  if (!edit || range == kNoErrorRange) return;
  const int first = ErrorRangeFirst(range);
  const int after = ErrorRangeAfter(range);
  const int end = after == kRangeToEnd ? static_cast<int>(edit->text().size()) : after;
  edit->setSelection(first, std::max(0, end - first));
}
