#include "baseui/ui/controls/maskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/takeover.h"
#include "baseui/ui/dialogs/ctrlid.h"

CMaskEdit::CMaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
  setAcceptDrops(false);
  SetMask(mask);
}

void CMaskEdit::SetMask(const QString& mask) {
  engine_.SetMask(mask.toStdString());
  setMaxLength(std::max(1, engine_.MaskLength()));
  Show();
}

QString CMaskEdit::GetMask() const { return QString::fromStdU32String(engine_.Mask()); }

void CMaskEdit::SetText(const QString& data) {
  engine_.SetData(data.toStdString());
  Show();
}

QString CMaskEdit::GetText() const { return QString::fromStdString(engine_.GetData()); }

bool CMaskEdit::SubclassDlgItem(int id, QWidget* dialog) {
  return TakeOverWidget(FindCtrl(dialog, id), this);
}

void CMaskEdit::Show() {
  const int caret = engine_.Caret();
  QLineEdit::setText(QString::fromStdString(engine_.Display()));
  setCursorPosition(std::clamp(caret, 0, engine_.MaskLength()));
}

void CMaskEdit::TypeOne(char32_t ch) {
  if (hasSelectedText() && selectedText().size() == text().size()) {
    engine_.ClearData();
  } else {
    engine_.SetCaret(cursorPosition());
  }
  switch (engine_.TypeChar(ch)) {
    case CFormText::TypeResult::Beep:
      MessageBeep();
      Show();
      break;
    case CFormText::TypeResult::Dropped:
      break;
    case CFormText::TypeResult::Typed:
      Show();
      break;
  }
}

void CMaskEdit::PasteTyped() {
  if (isReadOnly()) return;
  // The literals of a pasted text ("00-950") are the mask's own: skipped.
  const std::u32string& mask = engine_.Mask();
  for (char32_t ch : QApplication::clipboard()->text().toStdU32String()) {
    if (ch < 0x20) continue;
    if (!CFormText::IsMaskLetter(ch) && mask.find(ch) != std::u32string::npos) continue;
    TypeOne(ch);
  }
}

void CMaskEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteTyped();
    return;
  }
  if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
      event->matches(QKeySequence::Redo)) {
    return;  // nothing may leave the mask
  }
  switch (event->key()) {
    case Qt::Key_Backspace:
      engine_.SetCaret(cursorPosition());
      engine_.Backspace();
      Show();
      return;
    case Qt::Key_Delete:
      engine_.SetCaret(cursorPosition());
      engine_.Delete();
      Show();
      return;
    case Qt::Key_Insert:
      MessageBeep();
      return;
    default:
      if (IsDialogNavigationKey(event->key())) {
        event->ignore();
        return;
      }
      break;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    for (char32_t ch : typed.toStdU32String()) TypeOne(ch);
    return;
  }
  QLineEdit::keyPressEvent(event);
  if (!typed.isEmpty() && !typed.at(0).isPrint()) {
    Show();
    return;
  }
  // The caret never rests on a literal.
  if (hasSelectedText()) return;
  const int at = cursorPosition();
  if (at >= engine_.MaskLength() || engine_.IsInputPos(at)) return;
  const bool back = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
  int to = back ? engine_.PrevInputPos(at) : engine_.NextInputPos(at);
  if (to < 0) to = engine_.NextInputPos(at);
  setCursorPosition(to);
}

void CMaskEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!hasSelectedText()) setCursorPosition(engine_.NextInputPos(0));
}

void CMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // A click into the empty field (its blanks look alike wherever it lands)
  // starts at the first position, so what is typed next is taken.
  if (hasSelectedText()) return;
  const std::string data = engine_.GetData();
  if (data.find_first_not_of(' ') == std::string::npos) setCursorPosition(engine_.NextInputPos(0));
}

void CMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copyAction = menu.addAction(QStringLiteral("&Kopiuj"));
  QAction* pasteAction = menu.addAction(QStringLiteral("&Wklej"));
  copyAction->setEnabled(hasSelectedText());
  pasteAction->setEnabled(!isReadOnly() && !QApplication::clipboard()->text().isEmpty());
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == copyAction) QLineEdit::copy();
  if (chosen == pasteAction) PasteTyped();
}
