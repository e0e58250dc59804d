#include "baseui/ui/controls/datecombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/controls/edithelpers.h"
#include "baseui/ui/controls/monthcalpopup.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

// Runs once the watched widget hides, after the events of its hiding.
class RunOnHide : public QObject {
 public:
  RunOnHide(QWidget* watched, QObject* owner, std::function<void()> run)
      : QObject(owner), run_(std::move(run)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), run_);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> run_;
};

}  // namespace

CDateCombo::CDateCombo(QWidget* parent) : ComboBox(parent) {
  if (QLineEdit* edit = lineEdit()) {
    edit->setMaxLength(10);
    connect(edit, &QLineEdit::textEdited, this, &CDateCombo::OnTextEdited);
    connect(edit, &QLineEdit::editingFinished, this, &CDateCombo::OnEditingFinished);
    edit->installEventFilter(this);
  }
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
}

CDateCombo::~CDateCombo() = default;

bool CDateCombo::Attach(int ctrlId, QWidget* dialog) {
  auto* existing = qobject_cast<QComboBox*>(FindCtrl(dialog, ctrlId));
  const CDate kept = stored_;
  if (!existing || !BaseCombo::Attach(existing)) return false;
  clear();
  if (lineEdit()->text().isEmpty()) lineEdit()->setText(QString::fromStdString(kept.Format(true)));
  lineEdit()->setMaxLength(10);
  entered_ = lineEdit()->text();
  return true;
}

int CDateCombo::DefaultYear() const {
  if (defaultYear_ > 0) return defaultYear_;
  short year = 0;
  GetWorkMonth(&year, nullptr);
  return year;
}

bool CDateCombo::ReadText(CDate& date) const {
  return ParseTypedDate(lineEdit()->text().trimmed().toStdString(), DefaultYear(), date);
}

void CDateCombo::ShowAsStored() {
  CDate date;
  if (IsEmpty() || !ReadText(date)) return;
  const QString shown = QString::fromStdString(date.Format(true));
  if (lineEdit()->text() == shown) return;
  // A whole date entered as typed is the same date shown otherwise.
  if (entered_ == lineEdit()->text()) entered_ = shown;
  lineEdit()->setText(shown);
}

CDate CDateCombo::GetDate() const {
  if (!HasWindow()) return stored_;
  CDate date;
  if (!ReadText(date)) date.SetNull();
  return date;
}

void CDateCombo::SetDate(const CDate& date) {
  stored_ = date;
  lineEdit()->setText(QString::fromStdString(date.Format(true)));
  entered_ = lineEdit()->text();
  update();
}

void CDateCombo::SetDayNumber(const int* dayNumber) {
  CDate date;
  if (dayNumber) date.FromSerial(*dayNumber);
  SetDate(date);
}

bool CDateCombo::IsValid() const {
  if (!HasWindow()) return true;
  CDate date;
  return ReadText(date);
}

bool CDateCombo::IsEmpty() const {
  if (!HasWindow()) return stored_.IsNull();
  return lineEdit()->text().trimmed().isEmpty();
}

void CDateCombo::showPopup() {
  // No list: the calendar, with the typed date selected.
  if (popup_) return;
  CDate start;
  if (!ReadText(start)) start.SetNull();
  popup_ = new MonthCalPopup(this, start);
  connect(popup_, &MonthCalPopup::datePicked, this, &CDateCombo::OnDatePicked);
  popup_->show();
  popup_->setFocus(Qt::PopupFocusReason);
}

void CDateCombo::hidePopup() {
  if (popup_) popup_->close();
  ComboBox::hidePopup();
}

QString CDateCombo::WidestDateText(const QFontMetrics& fm) {
  QChar widest = QLatin1Char('0');
  for (char d = '1'; d <= '9'; ++d)
    if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
  QString text = QString::fromStdString(CDate(2000, 12, 31).Format(true));
  for (QChar& c : text)
    if (c.isDigit()) c = widest;
  return text;
}

QSize CDateCombo::sizeHint() const {
  return ComboBox::sizeHint().expandedTo(minimumSizeHint());
}

QSize CDateCombo::minimumSizeHint() const {
  const QSize whole = ComboSizeForText(this, WidestDateText(QFontMetrics(font())));
  return ComboBox::minimumSizeHint().expandedTo(QSize(whole.width(), 0));
}

bool CDateCombo::IsComplete() const {
  if (!HasWindow()) return true;
  return IsWholeTypedDate(lineEdit()->text().trimmed().toStdString());
}

void CDateCombo::OnTextEdited() {
  asShown_ = false;
  emit editChange();
  if (IsComplete()) Entered();
}

void CDateCombo::OnEditingFinished() {
  ShowAsStored();
  if (lineEdit()->text() != entered_) Entered();
}

void CDateCombo::Entered() {
  if (lineEdit()->text() == entered_) return;
  entered_ = lineEdit()->text();
  emit dateEntered();
}

void CDateCombo::OnDatePicked(const CDate& date) {
  SetDate(date);
  emit editChange();
  emit dateEntered();
}

void CDateCombo::focusInEvent(QFocusEvent* event) {
  ComboBox::focusInEvent(event);
  // Back from the calendar, a menu or another window the field goes on as
  // it was: a date half typed is not selected to be typed over.
  const bool back = event->reason() == Qt::PopupFocusReason ||
                    (event->reason() == Qt::ActiveWindowFocusReason && leftForAnotherWindow_);
  leftForAnotherWindow_ = false;
  if (back) return;
  asShown_ = !IsEmpty();
  clickBroughtFocus_ = event->reason() == Qt::MouseFocusReason;
  // Shown selected once the click that brought the focus has placed its
  // cursor; the keys replace the date whatever the cursor (on X the click's
  // cursor may come after the selection).
  if (asShown_)
    QTimer::singleShot(0, lineEdit(), [this] {
      if (asShown_ && hasFocus()) lineEdit()->selectAll();
    });
}

void CDateCombo::keyPressEvent(QKeyEvent* event) {
  if (TypedOver(event)) return;
  // The combo hands the key on to its edit, where it is not looked at again.
  passingKey_ = true;
  ComboBox::keyPressEvent(event);
  passingKey_ = false;
}

bool CDateCombo::TypedOver(QKeyEvent* event) {
  QLineEdit* edit = lineEdit();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  const bool typed = plain && !event->text().isEmpty() && event->text().at(0).isPrint();
  const int key = event->key();
  if (asShown_) {
    // A part the user selected is typed over as any selection is.
    const bool partSelected = edit->hasSelectedText() && edit->selectedText() != edit->text();
    if (partSelected || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
        key == Qt::Key_End)
      asShown_ = false;
    else if (typed || key == Qt::Key_Backspace || key == Qt::Key_Delete || event->matches(QKeySequence::Paste))
      edit->selectAll();
  }
  return typed && RefuseTypedIntoFull(edit, event);
}

bool CDateCombo::eventFilter(QObject* watched, QEvent* event) {
  // A second click into the field puts the cursor where the user wants to
  // edit; the click that brought the focus does not.
  if (watched == lineEdit() && event->type() == QEvent::KeyPress && !passingKey_ &&
      TypedOver(static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
    if (clickBroughtFocus_)
      clickBroughtFocus_ = false;
    else if (hasFocus())
      asShown_ = false;
  }
  return ComboBox::eventFilter(watched, event);
}

void CDateCombo::focusOutEvent(QFocusEvent* event) {
  if (event->reason() == Qt::ActiveWindowFocusReason)
    leftForAnotherWindow_ = true;
  else if (event->reason() != Qt::PopupFocusReason)
    asShown_ = clickBroughtFocus_ = false;
  ComboBox::focusOutEvent(event);
  // Left by the user (Tab, a click, an accelerator); another window, the
  // calendar or the program moving the focus leave nothing.
  const Qt::FocusReason reason = event->reason();
  const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
  if (byUser && !IsEmpty() && !IsValid())
    QTimer::singleShot(0, this, [this] { TellWrongDateLeft(); });
}

void CDateCombo::TellWrongDateLeft() {
  if (!isVisible() || IsEmpty() || IsValid()) return;
  // A drop-down list of this window clicked open (a payment's form) holds
  // the focus for now: the word comes once it closes, not never.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (popup->parentWidget() && popup->parentWidget()->window() == window())
      new RunOnHide(popup, this, [this] { TellWrongDateLeft(); });
    return;
  }
  // Only for another field of the same window: a push button (Zapisz,
  // Anuluj) checks or leaves the window itself, a message already up has the
  // word. A check box or a radio button is a field like any other.
  const QWidget* now = QApplication::focusWidget();
  if (!now || now == this || now == lineEdit() || now->window() != window()) return;
  if (qobject_cast<const QAbstractButton*>(now) && !qobject_cast<const QCheckBox*>(now) &&
      !qobject_cast<const QRadioButton*>(now))
    return;
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window()) return;
  MsgBox(WrongDateText().toStdString(), MB_OK | MB_ICONEXCLAMATION);
  setFocus(Qt::OtherFocusReason);
  lineEdit()->selectAll();
}

QString CDateCombo::WrongDateText() const {
  const QString wrong = QString::fromStdString(LoadStringId(61223));
  const QString name = FieldName(this);
  if (name.isEmpty()) return wrong;
  return QStringLiteral("%1 w polu \"%2\"").arg(wrong, name);
}
