#include "baseui/ui/controls/numedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "base/app/calculator.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/pixeldigits.h"
#include "baseui/ui/controls/takeover.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"

CNumEdit::CNumEdit(int maxIntDigits, int decimals, bool showZero, bool grouping, QWidget* parent)
    : QLineEdit(parent), entry_(maxIntDigits, decimals, false, grouping), showZero_(showZero) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  SyncText();
  // A text set from outside (QLineEdit::setText) is read as WM_SETTEXT was.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text != GetRawText()) SetText(text);
  });
}

CNumEdit::~CNumEdit() = default;

void CNumEdit::SetNonNegative(bool on) {
  const CAmount value = entry_.GetAmount();
  entry_ = NumEntry(entry_.MaxIntDigits(), entry_.Decimals(), on, entry_.Grouping());
  entry_.SetAmount(value);
  SyncText();
  update();
}

void CNumEdit::SyncText() {
  const QString raw = GetRawText();
  if (QLineEdit::text() != raw) QLineEdit::setText(raw);
}

QString CNumEdit::GetDisplayText() const { return QString::fromStdString(entry_.GetDisplayText()); }

QString CNumEdit::GetRawText() const { return QString::fromStdString(entry_.GetRawText()); }

void CNumEdit::Changed() {
  emit updating();
  SyncText();
  repaint();
  emit changed();
}

void CNumEdit::RejectKey() {
  MessageBeep();
  emit maxTextReached();
}

void CNumEdit::Show(const NumEntry& next) {
  // A dialog that recomputes on each key writes the typed value back; the
  // field being typed keeps its digits (and the user's typing) until it is
  // left.
  if (hasFocus() && !next.IsError() && !entry_.IsError() && next.GetAmount() == entry_.GetAmount())
    return;
  entry_ = next;
  Changed();
}

void CNumEdit::SetAmount(CAmount amount) {
  NumEntry next = entry_;
  next.SetAmount(amount);
  Show(next);
}

void CNumEdit::SetDouble(double value) {
  NumEntry next = entry_;
  next.SetDouble(value);
  Show(next);
}

void CNumEdit::SetShort(int value) {
  NumEntry next = entry_;
  next.SetShort(value);
  Show(next);
}

void CNumEdit::SetText(const QString& text) {
  NumEntry next = entry_;
  next.SetText(text.toStdString());
  Show(next);
}

bool CNumEdit::SetWindowText(const QString& text) {
  if (isReadOnly()) return false;
  SetText(text);
  return true;
}

void CNumEdit::SetLabel(const QString& label) {
  label_ = label;
  update();
}

void CNumEdit::TypeKey(char32_t ch) {
  if (isReadOnly()) return;
  if (replaceOnType_) {
    entry_.Clear();
    replaceOnType_ = false;
  }
  const NumEntry::KeyResult result = entry_.TypeChar(ch);
  if (result == NumEntry::KeyResult::Rejected) RejectKey();
  if (result != NumEntry::KeyResult::Silent) EditedByUser();
}

void CNumEdit::EditedByUser() {
  Changed();
  // The edit's own signal for the user's edits, which its keys never reach.
  emit textEdited(QLineEdit::text());
}

void CNumEdit::Copy() const { QApplication::clipboard()->setText(GetDisplayText()); }

void CNumEdit::Paste() {
  if (isReadOnly() || !(replaceOnType_ || entry_.IsZero())) return;
  const QString clip = QApplication::clipboard()->text();
  entry_.SetText(NumEntry::NormalizePastedText(clip.toStdString()));
  // The pasted value is being typed now: the next key goes after it.
  replaceOnType_ = false;
  EditedByUser();
}

void CNumEdit::Undo() {
  if (isReadOnly()) return;
  const CAmount current = entry_.GetAmount();
  if (current == undoValue_) return;
  entry_.SetAmount(undoValue_);
  undoValue_ = current;
  replaceOnType_ = true;
  entry_.TrimFraction();
  EditedByUser();
}

bool CNumEdit::SubclassDlgItem(int id, QWidget* dialog) {
  return TakeOverWidget(FindCtrl(dialog, id), this);
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    Paste();
    return;
  }
  if (event->matches(QKeySequence::Undo)) {
    Undo();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      replaceOnType_ = false;
      update();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      replaceOnType_ = false;
      update();
      event->ignore();
      return;
    case Qt::Key_Delete:
      TypeKey(U'c');
      return;
    case Qt::Key_Backspace:
      TypeKey(U'\b');
      return;
    default:
      if (IsDialogNavigationKey(event->key())) {
        event->ignore();
        return;
      }
      break;
  }
  const QString typed = event->text();
  if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
      !typed.at(0).isPrint()) {
    event->ignore();
    return;
  }
  for (char32_t ch : typed.toStdU32String()) TypeKey(ch);
}

void CNumEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  replaceOnType_ = true;
  undoValue_ = entry_.GetAmount();
  entry_.TrimFraction();
  SyncText();
  update();
  emit gotFocus();
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A context menu does not take the field's value out of typing.
  if (event->reason() == Qt::PopupFocusReason) return;
  replaceOnType_ = false;
  emit lostFocus();
  entry_.DropSignOfZero();
  entry_.PadFraction();
  SyncText();
  update();
}

void CNumEdit::mousePressEvent(QMouseEvent* event) {
  // No selection of characters: the value is one unit.
  event->accept();
}

void CNumEdit::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void CNumEdit::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void CNumEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  StartDesktopCalculator();
}

void CNumEdit::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void CNumEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* undo = menu.addAction(QStringLiteral("&Cofnij"));
  menu.addSeparator();
  QAction* copy = menu.addAction(QStringLiteral("&Kopiuj"));
  QAction* paste = menu.addAction(QStringLiteral("&Wklej"));
  QAction* clear = menu.addAction(QStringLiteral("&Usuń"));
  const bool editable = !isReadOnly() && isEnabled();
  undo->setEnabled(editable && entry_.GetAmount() != undoValue_);
  paste->setEnabled(editable && (replaceOnType_ || entry_.IsZero()) &&
                    !QApplication::clipboard()->text().isEmpty());
  clear->setEnabled(editable);
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == undo) Undo();
  if (chosen == copy) Copy();
  if (chosen == paste) Paste();
  if (chosen == clear) TypeKey(U'c');
}

void CNumEdit::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
  QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
  p.setFont(font());

  QColor background;
  QColor ink;
  const bool inactive = isReadOnly() || !isEnabled();
  if (inactive) {
    background = IsDarkScheme() ? QColor(Qt::black) : palette().color(QPalette::Button);
    ink = IsDarkScheme() ? QColor(0xE3, 0xE3, 0xE3) : palette().color(QPalette::ButtonText);
  } else {
    background = palette().color(QPalette::Base);
    ink = palette().color(QPalette::Text);
  }
  p.fillRect(r, background);

  if (!label_.isEmpty()) DrawPixelDigits(p, r.left() + 1, r.top() + 1, label_);

  const int half = DialogUnits::Of(font()).cw / 2;
  const QRect textRect = r.adjusted(half, 0, -half, 0);
  const bool focused = hasFocus();
  if (showZero_ || focused || !entry_.IsZero() || entry_.IsError()) {
    const QString text = GetDisplayText();
    if (replaceOnType_ && !inactive) {
      const QFontMetrics fm(font());
      const int w = fm.horizontalAdvance(text);
      const QRect sel(textRect.right() + 1 - w, textRect.center().y() - fm.height() / 2, w,
                      fm.height());
      p.fillRect(sel, palette().color(QPalette::Highlight));
      ink = palette().color(QPalette::HighlightedText);
    }
    p.setPen(ink);
    p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  if (focused && !inactive) {
    const QFontMetrics fm(font());
    const int h = fm.height() + fm.leading();
    const int x = r.right() + 1 - half;
    p.fillRect(QRect(x, r.center().y() - h / 2, 1, h), palette().color(QPalette::Text));
  }
}
