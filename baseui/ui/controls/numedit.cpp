/*
 * Runs a numeric field's keys, clipboard, undo and painting itself, and keeps the inherited line
 * edit's text only as a mirror of the raw value. Setters change a copy of entry_ and hand it to
 * Show, while the user's input changes entry_ in place and ends in EditedByUser. Both ways meet in
 * Changed, which renews the mirror text and the screen between its two signals. anchor_ and caret_
 * are positions in the edited text, so a step that changes its length has to set them again. Enter
 * and Leave bracket the typing, with or without real keyboard focus.
 */
#include "baseui/ui/controls/numedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include "base/amount/numberformat.h"
#include "base/app/calculator.h"
#include "base/text/utf8.h"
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
    // SyncText's own write arrives here equal to the raw value and stops, so the two do not call
    // each other without end.
    if (text != GetRawText()) SetText(text);
  });
}

CNumEdit::~CNumEdit() = default;

// The sign rule is given to NumEntry's constructor, so the entry is built anew with the same
// limits. Value and shown decimals are read first, because the assignment replaces them.
// updating() and changed() are not emitted.
void CNumEdit::SetNonNegative(bool on) {
  const CAmount value = entry_.GetAmount();
  const int shown = entry_.ShownDecimals();
  entry_ = NumEntry(entry_.MaxIntDigits(), entry_.Decimals(), on, entry_.Grouping());
  entry_.SetShownDecimals(shown);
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

// repaint() draws at once, where update() would wait for the event loop, so a listener of
// changed() finds text() and the screen already renewed. A listener of updating() sees the new
// entry_ but still the old text().
void CNumEdit::Changed() {
  emit updating();
  SyncText();
  repaint();
  emit changed();
}

// A typed key leaves its reason in entry_.PastDecimals(); Paste refuses before it touches the
// entry, so it passes pastDecimals itself.
void CNumEdit::RejectKey(bool pastDecimals) {
  MessageBeep();
  emit maxTextReached();
  if (pastDecimals || entry_.PastDecimals()) emit decimalsExceeded();
}

void CNumEdit::SetShownDecimals(int decimals) {
  const CAmount value = entry_.GetAmount();
  const bool error = entry_.IsError();
  entry_.SetShownDecimals(decimals);
  // An error is carried over as a null amount, so the field goes on showing an error instead of a
  // number.
  entry_.SetAmount(error ? CAmount::Null() : value);
  SyncText();
  update();
}

void CNumEdit::Show(const NumEntry& next) {
  // A dialog that recomputes on each key writes the typed value back; the
  // field being typed keeps its digits (and the user's typing) until it is
  // left.
  if (entered_ && !next.IsError() && !entry_.IsError() && next.GetAmount() == entry_.GetAmount())
    return;
  // Asked before entry_ is replaced, since the answer depends on the old length; the calls below
  // measure the new one. A selected value of 3 characters replaced by one of 6 is selected from 0
  // to 6.
  const bool whole = IsReplaceOnType();
  entry_ = next;
  if (whole)
    SelectAll();
  else
    CaretToEnd();
  Changed();
}

// An empty field does not count as selected, because the end must be above 0. With 5 characters, 0
// to 5 gives true in either direction, and 0 to 4 is a partial selection.
bool CNumEdit::IsReplaceOnType() const {
  return SelectionStart() == 0 && SelectionEnd() > 0 && SelectionEnd() >= EditLength();
}

void CNumEdit::SelectAll() {
  anchor_ = 0;
  caret_ = EditLength();
}

void CNumEdit::CaretToEnd() { anchor_ = caret_ = EditLength(); }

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
  // A key the field cannot take (a letter slipped in) keeps a selected value.
  if (isReadOnly() || !entry_.TakesChar(ch)) return;
  if (IsReplaceOnType()) entry_.Clear();
  const NumEntry::KeyResult result = entry_.TypeChar(ch);
  CaretToEnd();
  if (result == NumEntry::KeyResult::Rejected) RejectKey();
  // A rejected key is reported as an edit too, since the selected value may have been cleared just
  // above; only Silent skips the signals.
  if (result != NumEntry::KeyResult::Silent) EditedByUser();
}

// An empty text deletes the range. On a refusal the caret and selection stay and no edit is
// reported; otherwise both ends move to the position ReplaceText hands back.
void CNumEdit::Replace(std::size_t from, std::size_t to, std::u32string_view text) {
  std::size_t caret = 0;
  if (entry_.ReplaceText(from, to, text, caret) == NumEntry::KeyResult::Rejected) {
    RejectKey();
    return;
  }
  anchor_ = caret_ = caret;
  EditedByUser();
}

void CNumEdit::EditAtCaret(char32_t ch) {
  if (isReadOnly()) return;
  const std::size_t from = SelectionStart();
  const std::size_t to = SelectionEnd();
  // A whole selected value and the caret at the end type as the field always
  // did (Delete there clears).
  if (IsReplaceOnType() || (from == to && to >= EditLength())) {
    TypeKey(ch == 0 ? U'c' : ch);
    return;
  }
  if (ch == U'C' || ch == U'c') {
    TypeKey(ch);
    return;
  }
  if (ch == U'-') {
    // The sign comes and goes in front: the caret stays with its digits.
    const bool wasNegative = entry_.IsNegative();
    // TypeKey leaves the caret at the end, so both positions are kept here and put back shifted.
    // Caret 2 in "1234" becomes 3 in "-1234" and 2 again when the sign goes; if the sign does not
    // change, neither moves. Shifting each end on its own keeps the selection's direction.
    const std::size_t anchor = anchor_;
    const std::size_t caret = caret_;
    TypeKey(ch);
    const auto moved = [&](std::size_t at) {
      if (entry_.IsNegative() == wasNegative) return at;
      return entry_.IsNegative() ? at + 1 : (at > 0 ? at - 1 : 0);
    };
    anchor_ = moved(anchor);
    caret_ = moved(caret);
    update();
    return;
  }
  const std::u32string sep = ToCodePoints(GetDecimalSeparator());
  const bool digitOrSeparator =
      (ch >= U'0' && ch <= U'9') || ch == U'.' || (sep.size() == 1 && ch == sep[0]);
  // Empty for Backspace and Delete, so over a selection Replace only removes. The view points at
  // the parameter ch, which outlives the calls below.
  const std::u32string_view typed = digitOrSeparator ? std::u32string_view(&ch, 1)
                                                     : std::u32string_view();
  if (from != to) {
    if (digitOrSeparator || ch == U'\b' || ch == 0) Replace(from, to, typed);
  } else if (digitOrSeparator) {
    Replace(from, from, typed);
  } else if (ch == U'\b') {
    if (from > 0) Replace(from - 1, from, {});
  } else if (ch == 0) {
    // A caret at the end went to TypeKey above, so there is a character after from to remove.
    Replace(from, from + 1, {});
  }
  // Other characters change nothing.
}

void CNumEdit::MoveCaret(int key, bool select) {
  const std::size_t length = EditLength();
  // Noted before the caret moves. Without Shift, Left and Right collapse a selection to its edge:
  // with 2 to 5 selected, Left gives 2 and Right gives 5. Otherwise they go one step and stop at 0
  // or at the length.
  const bool hadSelection = anchor_ != caret_;
  switch (key) {
    case Qt::Key_Home:
      caret_ = 0;
      break;
    case Qt::Key_End:
      caret_ = length;
      break;
    case Qt::Key_Left:
      if (hadSelection && !select)
        caret_ = SelectionStart();
      else if (caret_ > 0)
        --caret_;
      break;
    case Qt::Key_Right:
      if (hadSelection && !select)
        caret_ = SelectionEnd();
      else if (caret_ < length)
        ++caret_;
      break;
    default:
      break;
  }
  if (!select) anchor_ = caret_;
  update();
}

void CNumEdit::EditedByUser() {
  Changed();
  // The edit's own signal for the user's edits, which its keys never reach.
  emit textEdited(QLineEdit::text());
}

void CNumEdit::Copy() const { QApplication::clipboard()->setText(GetDisplayText()); }

void CNumEdit::Paste() {
  if (isReadOnly() || !(IsReplaceOnType() || entry_.IsZero())) return;
  const QString clip = QApplication::clipboard()->text();
  // Normalised first, so the fraction is counted in the form that is stored. In a field of 2
  // decimals a text with 3 fraction digits is refused and entry_ stays as it was.
  const std::string pasted = NumEntry::NormalizePastedText(clip.toStdString());
  // Digits past the field's decimals are refused whole, never cut.
  if (NumEntry::FractionDigitsOf(pasted) > entry_.Decimals()) {
    RejectKey(true);
    return;
  }
  entry_.SetText(pasted);
  // The pasted value is being typed now: the next key goes after it.
  CaretToEnd();
  EditedByUser();
}

// Swaps the value with undoValue_, so a second call is a redo: entered with 5 and typed to 7, the
// first call gives 5 and the next gives 7. When both are equal nothing happens.
void CNumEdit::Undo() {
  if (isReadOnly()) return;
  const CAmount current = entry_.GetAmount();
  if (current == undoValue_) return;
  entry_.SetAmount(undoValue_);
  undoValue_ = current;
  entry_.TrimFraction();
  SelectAll();
  EditedByUser();
}

bool CNumEdit::SubclassDlgItem(int id, QWidget* dialog) {
  return TakeOverWidget(FindCtrl(dialog, id), this);
}

namespace {
// The field entered by a key or press without the focus having come (a window
// the window manager has not activated): it is left when another one is
// entered so, as the focus going would have left it.
QPointer<CNumEdit>& EnteredWithoutFocus() {
  static QPointer<CNumEdit> field;
  return field;
}
}  // namespace

void CNumEdit::Enter() {
  entered_ = true;
  undoValue_ = entry_.GetAmount();
  entry_.TrimFraction();
  // Has to follow TrimFraction, which can shorten the text being measured.
  SelectAll();
  SyncText();
  update();
  emit gotFocus();
}

// entered_ falls before lostFocus() is sent, so Show no longer holds back a value that a listener
// sets. Sign and fraction are tidied afterwards and so apply to that value too; the caret follows
// because padding can change the length.
void CNumEdit::Leave() {
  entered_ = false;
  if (EnteredWithoutFocus() == this) EnteredWithoutFocus() = nullptr;
  emit lostFocus();
  entry_.DropSignOfZero();
  entry_.PadFraction();
  CaretToEnd();
  SyncText();
  update();
}

void CNumEdit::EnterWithoutFocus() {
  if (entered_) return;
  // A copy, because Leave() clears the shared pointer for the field it leaves.
  QPointer<CNumEdit> previous = EnteredWithoutFocus();
  if (previous && previous != this) previous->Leave();
  Enter();
  EnteredWithoutFocus() = this;
}

// No key is handed to QLineEdit's handler, which would edit its own text past the entry's rules.
// Commands are tested first, then caret keys, then characters; an ignored event goes on to the
// parent, so the dialog can use it.
void CNumEdit::keyPressEvent(QKeyEvent* event) {
  EnterWithoutFocus();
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
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    update();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      MoveCaret(event->key(), event->modifiers() & Qt::ShiftModifier);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      anchor_ = caret_;
      update();
      event->ignore();
      return;
    case Qt::Key_Delete:
      EditAtCaret(0);
      return;
    case Qt::Key_Backspace:
      EditAtCaret(U'\b');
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
  for (char32_t ch : typed.toStdU32String()) EditAtCaret(ch);
}

// Calls QWidget's handler and skips QLineEdit's, which may select in its own text. In
// focusOutEvent this also means that QLineEdit does not emit editingFinished().
void CNumEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // From here on the focus going does the leaving, so the shared pointer must not do it as well.
  if (EnteredWithoutFocus() == this) EnteredWithoutFocus() = nullptr;
  Enter();
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A context menu does not take the field's value out of typing.
  if (event->reason() == Qt::PopupFocusReason) return;
  Leave();
}

void CNumEdit::mousePressEvent(QMouseEvent* event) {
  // No selection of characters: the value is one unit.
  event->accept();
  if (isEnabled()) EnterWithoutFocus();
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
  paste->setEnabled(editable && (IsReplaceOnType() || entry_.IsZero()) &&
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
  const QString text = GetDisplayText();
  const QFontMetrics fm(font());
  // The text is right-aligned: a position lies the width of what follows it
  // left of the right edge.
  const auto xOf = [&](std::size_t editPos) {
    return textRect.right() + 1 - fm.horizontalAdvance(text.mid(DisplayIndex(editPos)));
  };
  constexpr int kFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
  if (showZero_ || focused || !entry_.IsZero() || entry_.IsError()) {
    p.setPen(ink);
    p.drawText(textRect, kFlags, text);
    if (focused && !inactive && anchor_ != caret_) {
      const int left = xOf(SelectionStart());
      const QRect sel(left, textRect.center().y() - fm.height() / 2, xOf(SelectionEnd()) - left,
                      fm.height());
      // The whole text is drawn again in the highlight colours, clipped to the selection, so the
      // characters keep their places from the first drawing.
      p.save();
      p.setClipRect(sel);
      p.fillRect(sel, palette().color(QPalette::Highlight));
      p.setPen(palette().color(QPalette::HighlightedText));
      p.drawText(textRect, kFlags, text);
      p.restore();
    }
  }
  if (focused && !inactive) {
    const int h = fm.height() + fm.leading();
    const int x = std::min(xOf(caret_), r.right() + 1 - half);
    p.fillRect(QRect(x, r.center().y() - h / 2, 1, h), palette().color(QPalette::Text));
  }
}

// Steps over each shown character that does not match the next edited one. For "1 234,50" and
// position 2 of "1234,50", '1' matches, the space is passed and '2' matches, giving 3; position 1
// gives 1, before the space.
int CNumEdit::DisplayIndex(std::size_t editPos) const {
  // The shown text is the edited one with the grouping separators put in.
  const QString shown = GetDisplayText();
  const QString edited = QString::fromStdU32String(entry_.EditText());
  qsizetype i = 0;
  qsizetype j = 0;
  // editPos counts code points and QString counts UTF-16 units, so the prefix is converted to get
  // its length.
  const qsizetype wanted = QString::fromStdU32String(entry_.EditText().substr(0, editPos)).size();
  while (j < wanted && i < shown.size()) {
    if (shown.at(i) == edited.at(j)) ++j;
    ++i;
  }
  return static_cast<int>(i);
}
