#include "baseui/ui/controls/daycombo.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

#include "base/dates/calendar.h"
#include "base/dates/date.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

int DayGridOffset(int year, int month) {
  const CDate first(year, month, 1);
  if (first.IsNull()) return 0;
  return (first.DayOfWeek() + 6) % 7;
}

int DayGridRows(int year, int month) {
  return (DayGridOffset(year, month) + DaysInMonth(year, month) + 6) / 7;
}

// --- CDayEdit ---------------------------------------------------------------

CDayEdit::CDayEdit(CDayCombo* combo) : QLineEdit(combo), combo_(combo) { setMaxLength(2); }

void CDayEdit::keyPressEvent(QKeyEvent* event) {
  const int day = combo_->GetDay();
  const bool noSelection = !hasSelectedText();
  // Selecting, copying and deleting are an edit's own keys.
  if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Shift with an arrow selects; only a plain arrow moves the day.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      combo_->hidePopup();
      // Enter confirms the dialog with the day as the field reads it.
      combo_->OnLeft();
      event->ignore();
      return;
    case Qt::Key_Left:
      if (plain && cursorPosition() == 0 && noSelection && day >= 2) {
        combo_->MoveTo(day - 1);
        return;
      }
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Right:
      if (plain && cursorPosition() == text().size() && noSelection && day < maxDay_) {
        combo_->MoveTo(day + 1);
        setCursorPosition(text().size());
        return;
      }
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
      if (day >= 8) combo_->MoveTo(day - 7);
      return;
    case Qt::Key_Down:
      if (day + 7 <= maxDay_) combo_->MoveTo(day + 7);
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
      QLineEdit::keyPressEvent(event);
      return;
    default:
      break;
  }
  const QString typed = event->text();
  if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128 &&
      !(event->modifiers() & Qt::ControlModifier)) {
    // A digit that leaves no day and no start of one is refused ("3", "2"
    // in a month of 31 days), as is a third one.
    QString next = text();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText()) next.remove(at, selectedText().size());
    next.insert(at, typed);
    if (next.size() > maxLength() || combo_->ReadTyped(next) == CDayCombo::Typed::Wrong) {
      MessageBeep();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Tab, Esc and the dialog's keys go on; other characters are dropped.
  if (typed.isEmpty() || !typed.at(0).isPrint()) event->ignore();
}

void CDayEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // However the focus came but by a click (Tab, a label's key, the program,
  // a menu or the day list closed), the day is typed over.
  if (event->reason() != Qt::MouseFocusReason && !combo_->IsBeingTyped()) selectAll();
}

void CDayEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window activated leaves the day being typed as it is, to go on
  // with when the window comes back.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) combo_->OnLeft();
}

// --- CDayComboLBox ----------------------------------------------------------

CDayComboLBox::CDayComboLBox(CDayCombo* combo, int offset, int days)
    : QWidget(combo, Qt::Popup), combo_(combo), offset_(offset), days_(days) {
  rows_ = (offset + days + 6) / 7;
  setFont(combo->font());
  cw_ = DialogUnits::Of(font()).cw;
  itemHeight_ = QFontMetrics(font()).height();
  setFixedSize(28 * cw_ + 2, rows_ * itemHeight_ + 2);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

void CDayComboLBox::HighlightDay(int day) {
  const int cell = day + offset_ - 1;
  selectedRow_ = std::clamp(cell / 7, 0, rows_ - 1);
  column_ = std::clamp(cell % 7, 0, 6);
  update();
}

void CDayComboLBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool dark = IsDarkScheme();
  const QColor bk = dark ? scheme::kDarkEditBk : palette().color(QPalette::Base);
  const QColor ink = dark ? QColor(Qt::white) : palette().color(QPalette::Text);
  p.fillRect(rect(), bk);
  p.setPen(dark ? scheme::kLineGrey : palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setFont(font());
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < 7; ++col) {
      const QRect cell(1 + col * CellWidth(), 1 + row * itemHeight_, CellWidth(), itemHeight_);
      const bool hot = row == selectedRow_ && col == column_;
      if (hot) p.fillRect(cell, palette().color(QPalette::Highlight));
      const int day = RowFirstDay(row) + col;
      if (day < 1 || day > days_) continue;
      if (hot)
        p.setPen(palette().color(QPalette::HighlightedText));
      else
        p.setPen(col >= 5 ? QColor(255, 0, 0) : ink);  // Saturday and Sunday
      p.drawText(cell.adjusted(0, 0, -cw_, 0), Qt::AlignRight | Qt::AlignVCenter,
                 QString::number(day));
    }
  }
}

void CDayComboLBox::TrackMouse(const QPoint& pos) {
  column_ = std::clamp((pos.x() - 1) / CellWidth(), 0, 6);
  selectedRow_ = std::clamp((pos.y() - 1) / itemHeight_, 0, rows_ - 1);
  update();
}

void CDayComboLBox::mousePressEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) {
    close();
    return;
  }
  TrackMouse(event->position().toPoint());
}

void CDayComboLBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) TrackMouse(event->position().toPoint());
}

void CDayComboLBox::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) Choose();
}

void CDayComboLBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      if (selectedRow_ > 0) --selectedRow_;
      break;
    case Qt::Key_Down:
      if (selectedRow_ + 1 < rows_) ++selectedRow_;
      break;
    case Qt::Key_Left:
      if (column_ > 0) --column_;
      break;
    case Qt::Key_Right:
      if (column_ < 6) ++column_;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Choose();
      return;
    case Qt::Key_Escape:
      close();
      return;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  update();
}

void CDayComboLBox::Choose() {
  const int day = ChosenDay();
  close();
  combo_->ChooseFromList(day);
}

// --- CDayCombo --------------------------------------------------------------

CDayCombo::CDayCombo(int year, int month, QWidget* parent) : ComboBox(parent) {
  edit_ = new CDayEdit(this);
  setLineEdit(edit_);
  setCompleter(nullptr);
  connect(edit_, &QLineEdit::textEdited, this, &CDayCombo::OnEdited);
  SetUp(year, month);
  edit_->setText(QString::number(day_));
}

CDayCombo::CDayCombo(int packed, QWidget* parent)
    : CDayCombo(packed & 0xFFFF, (packed >> 16) & 0xFF, parent) {}

CDayCombo::CDayCombo(QWidget* parent) : CDayCombo(1996, 1, parent) {}

CDayCombo::~CDayCombo() = default;

void CDayCombo::SetUp(int year, int month) {
  year_ = year;
  month_ = month;
  day_ = 1;
  days_ = DaysInMonth(year, month);
  if (days_ == 0) days_ = 31;
  offset_ = DayGridOffset(year, month);
  edit_->SetMaxDay(days_);
}

void CDayCombo::SetMonth(int year, int month) {
  if (attached_) return;
  SetUp(year, month);
  edit_->setText(QString::number(day_));
}

void CDayCombo::SetMonthPacked(int packed) { SetMonth(packed & 0xFFFF, (packed >> 16) & 0xFF); }

bool CDayCombo::Attach(int ctrlId, QWidget* dialog) {
  auto* existing = qobject_cast<QComboBox*>(FindCtrl(dialog, ctrlId));
  if (!existing || !BaseCombo::Attach(existing)) return false;
  clear();
  attached_ = true;
  edit_->setMaxLength(2);
  edit_->setText(QString::number(day_));
  return true;
}

void CDayCombo::showEvent(QShowEvent* event) {
  attached_ = true;
  ComboBox::showEvent(event);
}

void CDayCombo::SetDay(int day) {
  if (day < 1 || day > days_) return;
  // A dialog writing back the day being typed leaves the typing alone (an
  // emptied field stays empty, a "0" waits for its second digit).
  if (day == day_ && typing_) return;
  day_ = day;
  const QSignalBlocker block(edit_);
  edit_->setText(QString::number(day));
  if (list_) list_->HighlightDay(day);
  // A day the program writes into the field the keys go to (the posting
  // menu chosen, the next document) is typed over, as the day a document
  // opens with.
  if (TakesKeys()) edit_->selectAll();
}

bool CDayCombo::TakesKeys() const {
  // The window's focus, not the application's: keys reach the field of a
  // window the window manager has not activated yet. The combo itself is the
  // focus of its edit.
  const QWidget* focus = window()->focusWidget();
  return focus == edit_ || focus == this;
}

CDayCombo::Typed CDayCombo::ReadTyped(const QString& text) const {
  static const QRegularExpression one(QStringLiteral("^0?[1-9]$"));
  static const QRegularExpression two(QStringLiteral("^[1-3][0-9]$"));
  if (text.isEmpty() || text == QStringLiteral("0")) return Typed::Partial;
  if (one.match(text).hasMatch() || (two.match(text).hasMatch() && text.toInt() <= days_))
    return Typed::Day;
  return Typed::Wrong;
}

void CDayCombo::OnEdited() {
  emit editUpdate();
  typing_ = true;
  const Typed typed = ReadTyped(edit_->text());
  // The keys let only days and their starts through; anything else (a paste)
  // becomes the 1st at once.
  if (typed == Typed::Wrong) {
    const QSignalBlocker block(edit_);
    edit_->setText(QStringLiteral("1"));
  }
  // A start of a day (empty, "0") reads as the 1st until it is finished.
  day_ = typed == Typed::Day ? edit_->text().toInt() : 1;
  if (list_) list_->HighlightDay(day_);
  emit editChange();
}

void CDayCombo::OnLeft() {
  typing_ = false;
  // Left, the field shows the day it reads as ("05" as 5, "0" and an empty
  // field as the 1st).
  const QString shown = QString::number(day_);
  if (edit_->text() == shown) return;
  const QSignalBlocker block(edit_);
  edit_->setText(shown);
}

void CDayCombo::MoveTo(int day) {
  {
    const QSignalBlocker block(edit_);
    edit_->setText(QString::number(day));
  }
  OnEdited();
  if (TakesKeys()) edit_->selectAll();
}

void CDayCombo::ChooseFromList(int day) {
  if (day >= 1 && day <= days_) MoveTo(day);
}

void CDayCombo::showPopup() {
  attached_ = true;
  if (!list_) list_ = new CDayComboLBox(this, offset_, days_);
  list_->HighlightDay(day_);
  list_->move(mapToGlobal(QPoint(0, height())));
  list_->show();
  list_->setFocus(Qt::PopupFocusReason);
}

void CDayCombo::hidePopup() {
  if (list_ && list_->isVisible()) list_->hide();
  ComboBox::hidePopup();
}
