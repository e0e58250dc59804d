#include "baseui/ui/controls/fixedit.h"

#include <QTextBlock>

#include "base/text/fixedwrap.h"
#include "baseui/ui/display/dialogfont.h"

Fixedit::Fixedit(int lines, int width, QWidget* parent)
    : QPlainTextEdit(parent), lines_(lines), width_(width) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QPlainTextEdit::textChanged, this, &Fixedit::Rewrap);
}

QString Fixedit::GetText() const {
  QString text = toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void Fixedit::SetText(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char('\r'));
  setPlainText(plain);
}

QSize Fixedit::sizeHint() const {
  const QFontMetrics fm(font());
  const int margin = 2 * (frameWidth() + static_cast<int>(document()->documentMargin())) + 4;
  return QSize(fm.horizontalAdvance(QString(width_, QLatin1Char('n'))) + margin,
               fm.lineSpacing() * lines_ + margin);
}

void Fixedit::Rewrap() {
  if (wrapping_) return;
  std::u32string text = toPlainText().toStdU32String();
  QTextCursor cursor = textCursor();
  int caret = cursor.hasSelection() ? -1 : cursor.position();
  int tracked = caret < 0 ? 0 : caret;
  if (!RewrapFixedLines(text, lines_, width_, &tracked)) return;
  wrapping_ = true;
  const int anchor = cursor.anchor();
  const int position = cursor.position();
  const QString wrapped = QString::fromStdU32String(text);
  // One edit over the whole text keeps the undo steps whole.
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.insertText(wrapped);
  QTextCursor restored(document());
  const int length = static_cast<int>(wrapped.size());
  if (caret >= 0) {
    restored.setPosition(std::min(tracked, length));
  } else {
    restored.setPosition(std::min(anchor, length));
    restored.setPosition(std::min(position, length), QTextCursor::KeepAnchor);
  }
  setTextCursor(restored);
  wrapping_ = false;
}
