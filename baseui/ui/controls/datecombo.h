#pragma once

#include <QPointer>

#include "base/dates/date.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/monthcalpopup.h"

// The date field: an editable combo in which the date is typed in the short
// form of the regional settings; its arrow opens a month calendar instead of a
// list. Before it is put on a dialog the date is kept in the object itself.
// A date shown when the focus comes is typed over (or pasted over) as a whole
// wherever a click put the cursor (an arrow, Home, End or a second click edit
// it instead); a character that no longer fits is told, never dropped unseen.
// A switch to another window and back keeps the field as it was left.
class CDateCombo : public ComboBox {
  Q_OBJECT
 public:
  explicit CDateCombo(QWidget* parent = nullptr);
  ~CDateCombo() override;

  // Takes the place of the dialog's combo with that id; an empty text shows
  // the date kept so far; at most 10 characters.
  bool Attach(int ctrlId, QWidget* dialog);

  // The year of a day and month typed alone ("5.12"): the period the field's
  // dialog works in; without one (0) the working year of the toolbar.
  void SetDefaultYear(int year) { defaultYear_ = year; }
  int DefaultYear() const;

  // The typed text as a date (null when it is empty or no date), or the kept
  // date while the combo is on no dialog. Besides the regional form, its eight
  // digits, the ISO form and a day and month alone read as dates
  // (ParseTypedDate); the field shows the date in the regional form once it
  // is left.
  CDate GetDate() const;
  void SetDate(const CDate& date);
  // The same from a day number (days since 0001-01-01; null gives no date).
  void SetDayNumber(const int* dayNumber);
  // True when the text reads as a date; an empty text reads as no date and
  // counts as valid (IsEmpty tells it apart).
  virtual bool IsValid() const;
  virtual bool IsEmpty() const;
  // True when the text is a whole date (IsWholeTypedDate): the year typed
  // with four digits where it comes last, all ten characters where it comes
  // first, all eight digits. While a date is typed key by key, its first
  // digits already read as another date ("15.03" is 15 March of the default
  // year, "15.03.2" 2 March 2002 with two-digit years).
  bool IsComplete() const;

  // The calendar, open or not.
  MonthCalPopup* Popup() const { return popup_; }
  // Wide enough for the widest date in the short form, in the combo's font.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // That widest date ("00.00.0000" with the widest digit).
  static QString WidestDateText(const QFontMetrics& fm);
  void showPopup() override;
  void hidePopup() override;

  // The text told when the field is left with a text that is no date:
  // "Niepoprawna data" with the field's name.
  QString WrongDateText() const;

 signals:
  // The date was typed or picked in the calendar (CBN_EDITCHANGE).
  void editChange();
  // A whole date was typed, a typed date was left changed, or a day was
  // picked: for reactions that must not follow every key (questions, number
  // suffixes).
  void dateEntered();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HasWindow() const { return parentWidget() != nullptr; }
  // Left for another field with a text that is no date: told at once, and
  // the field takes the focus back with its text selected for typing over.
  void TellWrongDateLeft();
  // What a key does to the date as shown (typed over whole, or edited from
  // now on); true when the key was refused with a word.
  bool TypedOver(QKeyEvent* event);
  void OnDatePicked(const CDate& date);
  void OnTextEdited();
  void OnEditingFinished();
  void Entered();

  // The text as a date of ParseTypedDate; false when it is none.
  bool ReadText(CDate& date) const;
  // On leaving: a text of another form that reads as a date is shown in the
  // regional form.
  void ShowAsStored();

  CDate stored_;
  int defaultYear_ = 0;
  QPointer<MonthCalPopup> popup_;
  QString entered_;  // the text last entered or set, so leaving it unchanged says nothing
  // The date shown when the focus came, not yet edited: what is typed
  // replaces it wherever the click put the cursor.
  bool asShown_ = false;
  // The focus came with a click, whose press places the cursor afterwards.
  bool clickBroughtFocus_ = false;
  bool passingKey_ = false;
  // The focus went with the window (another one activated): it comes back
  // to the field as it was left.
  bool leftForAnotherWindow_ = false;
};
