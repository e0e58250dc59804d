#include "baseui/ui/controls/edithelpers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "baseui/ui/controls/beep.h"

namespace {

class FullEditTeller : public QObject {
 public:
  explicit FullEditTeller(QLineEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    return RefuseTypedIntoFull(edit_, static_cast<QKeyEvent*>(event));
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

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

QString FullEditText(int maxLength) {
  // 1 znak; 2 to 4 znaki, 22 to 24 too, but 12 to 14 znaków; else znaków.
  const int last = maxLength % 10, tens = maxLength % 100 / 10;
  const char* noun = maxLength == 1                              ? "znak"
                     : tens != 1 && last >= 2 && last <= 4 ? "znaki"
                                                              : "znaków";
  return QStringLiteral("Tu można wpisać najwyżej %1 %2.").arg(maxLength).arg(QString::fromUtf8(noun));
}

void TellWhenFull(QLineEdit* edit) {
  if (edit) new FullEditTeller(edit);
}

bool RefuseTypedIntoFull(QLineEdit* edit, const QKeyEvent* key) {
  const QString typed = key->text();
  if (typed.isEmpty() || !typed.at(0).isPrint() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) || edit->isReadOnly() ||
      edit->hasSelectedText() || edit->text().size() < edit->maxLength())
    return false;
  MessageBeep();
  QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), FullEditText(edit->maxLength()), edit);
  return true;
}
