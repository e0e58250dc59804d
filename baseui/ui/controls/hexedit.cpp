#include "baseui/ui/controls/hexedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

bool IsHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

}  // namespace

CHexEdit::CHexEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(false); }

bool CHexEdit::AtGroupBoundary() const {
  if (group_ <= 0) return false;
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  return (start + 1) % (group_ + 1) == 0;
}

void CHexEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked();
    return;
  }
  const QString typed = event->text();
  if (typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar c = typed.at(0);
  if (c == QLatin1Char(' ')) {
    if (!AtGroupBoundary()) return;
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (end < text().size() && text().at(end) == QLatin1Char(' ')) {
      setCursorPosition(end + 1);
      return;
    }
    insert(QStringLiteral(" "));
    return;
  }
  if (!IsHexDigit(c)) return;
  if (AtGroupBoundary()) {
    // The space goes in at the caret, then the character after it.
    insert(QStringLiteral(" "));
  }
  insert(QString(c));
}

void CHexEdit::PasteChecked() {
  const QString clip = QApplication::clipboard()->text();
  if (clip.isEmpty()) {
    paste();
    return;
  }
  for (QChar c : clip) {
    if (IsHexDigit(c)) continue;
    if (c == QLatin1Char(' ') && group_ > 0) continue;
    return;
  }
  paste();
}

void CHexEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String("edit-paste")) {
      disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, &CHexEdit::PasteChecked);
    }
  }
  menu->exec(event->globalPos());
  delete menu;
}
