#include "edeclarations/ui/justificationedit.h"

#include <QScrollBar>
#include <QTextBlock>

namespace {

constexpr char16_t kSoftBreak = 0x2028;
constexpr char16_t kBlockBreak = 0x2029;

// The document's text with block ends as LF and soft breaks dropped; pos (a
// document position) becomes the same place in that text.
QString CleanText(const QString& raw, int* pos) {
  QString clean;
  clean.reserve(raw.size());
  int mapped = 0;
  for (int i = 0; i < raw.size(); ++i) {
    if (i == *pos) mapped = static_cast<int>(clean.size());
    const QChar c = raw[i];
    if (c == QChar(kSoftBreak)) continue;
    clean += c == QChar(kBlockBreak) ? QChar(u'\n') : c;
  }
  if (*pos >= raw.size()) mapped = static_cast<int>(clean.size());
  *pos = mapped;
  return clean;
}

}  // namespace

JustificationEdit::JustificationEdit(const JustificationBox& box, QWidget* parent)
    : QPlainTextEdit(parent), box_(box) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(this, &QPlainTextEdit::textChanged, this, &JustificationEdit::Rewrap);
}

std::string JustificationEdit::Text() const {
  int pos = 0;
  return CleanText(document()->toRawText(), &pos).toStdString();
}

void JustificationEdit::SetText(const std::string& text) {
  QString plain = QString::fromStdString(text);
  plain.remove(QLatin1Char('\r'));
  setPlainText(plain);
}

QStringList JustificationEdit::ShownLines() const {
  QString raw = document()->toRawText();
  raw.replace(QChar(kBlockBreak), QChar(kSoftBreak));
  return raw.split(QChar(kSoftBreak));
}

void JustificationEdit::CaretToEnd() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

QSize JustificationEdit::sizeHint() const {
  // As wide as a full printed line in this font, so the shown lines fit.
  const QString sample =
      QStringLiteral("Uzasadnienie przyczyn złożenia korekty deklaracji podatkowej");
  const double points = JustificationTextWidth(sample.toStdString(), box_);
  const double pixels = fontMetrics().horizontalAdvance(sample);
  const int margin = 2 * (frameWidth() + static_cast<int>(document()->documentMargin())) +
                     verticalScrollBar()->sizeHint().width() + 6;
  const int width = static_cast<int>(box_.width * pixels / points) + margin;
  return QSize(width, fontMetrics().lineSpacing() * 14 + margin);
}

void JustificationEdit::Rewrap() {
  if (wrapping_) return;
  const QTextCursor cursor = textCursor();
  const bool selection = cursor.hasSelection();
  int caret = cursor.position();
  QString clean = CleanText(document()->toRawText(), &caret);
  std::u32string points = clean.toStdU32String();
  if (points.size() > kMaxJustificationLength) points.resize(kMaxJustificationLength);
  const int caretPoints = static_cast<int>(clean.left(caret).toStdU32String().size());
  const std::vector<std::size_t> breaks = JustificationBreaks(points, box_);
  QString shown;
  int shownCaret = -1;
  std::size_t next = 0;
  for (std::size_t i = 0; i <= points.size(); ++i) {
    if (next < breaks.size() && breaks[next] == i) {
      shown += QChar(kSoftBreak);
      ++next;
    }
    if (static_cast<int>(i) == caretPoints) shownCaret = static_cast<int>(shown.size());
    if (i == points.size()) break;
    shown += points[i] == U'\n' ? QString(QChar(kBlockBreak))
                                : QString::fromStdU32String(std::u32string(1, points[i]));
  }
  QString current = document()->toRawText();
  if (current == shown) return;
  wrapping_ = true;
  // One edit over the whole text keeps the undo steps whole.
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  QString inserted = shown;
  inserted.replace(QChar(kBlockBreak), QChar(u'\n'));
  all.insertText(inserted);
  QTextCursor restored(document());
  const int length = static_cast<int>(document()->characterCount()) - 1;
  restored.setPosition(std::clamp(selection ? length : shownCaret, 0, length));
  setTextCursor(restored);
  wrapping_ = false;
}
