#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "baseui/ui/controls/basecombo.h"

class CDayCombo;

// The first-day offset of a month's calendar grid (0 when the 1st is a Monday,
// 6 when it is a Sunday) and the number of week rows the grid takes.
int DayGridOffset(int year, int month);
int DayGridRows(int year, int month);

// The two-digit day field of a day combo: digits, Backspace, Delete and the
// selecting keys (Shift with an arrow, Home or End; Ctrl+A); a plain Left and
// Right at the ends of the text and Up and Down move the day.
class CDayEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CDayEdit(CDayCombo* combo);
  int MaxDay() const { return maxDay_; }
  void SetMaxDay(int day) { maxDay_ = day; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CDayCombo* combo_;
  int maxDay_ = 31;
};

// The drop-down of a day combo: the month as a calendar of week rows, seven
// cells of four characters each, Sundays in red. The row under the mouse is
// selected and the column under it highlighted; releasing the button chooses.
class CDayComboLBox : public QWidget {
  Q_OBJECT
 public:
  CDayComboLBox(CDayCombo* combo, int offset, int days);

  int RowCount() const { return rows_; }
  // The day shown in the first cell of the row (0 or less before the 1st).
  int RowFirstDay(int row) const { return row * 7 - offset_ + 1; }
  int SelectedRow() const { return selectedRow_; }
  int HighlightedColumn() const { return column_; }
  // Selects the row and column of the day.
  void HighlightDay(int day);
  // The day of the selected row and highlighted column (may lie outside the
  // month).
  int ChosenDay() const { return column_ + 7 * selectedRow_ - offset_ + 1; }
  // The width of a cell (four average characters) and of a row.
  int CellWidth() const { return 4 * cw_; }
  int ItemHeight() const { return itemHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TrackMouse(const QPoint& pos);
  void Choose();

  CDayCombo* combo_;
  int offset_;
  int days_;
  int rows_;
  int cw_;
  int itemHeight_;
  int selectedRow_ = 0;
  int column_ = 0;
};

// A day of a known month: a two-digit field whose drop-down shows the month
// as a calendar. A digit that makes no day of the month nor the start of one
// is refused; a start ("0", an emptied field) stays as typed, reads as the
// 1st and shows the day it reads as once the field is left.
class CDayCombo : public ComboBox {
  Q_OBJECT
 public:
  CDayCombo(int year, int month, QWidget* parent = nullptr);
  // Year in the low 16 bits, month in bits 16 to 23.
  explicit CDayCombo(int packed, QWidget* parent = nullptr);
  // January 1996.
  explicit CDayCombo(QWidget* parent = nullptr);
  ~CDayCombo() override;

  // Only before the combo is attached (later calls are ignored): the month,
  // day 1.
  void SetMonth(int year, int month);
  void SetMonthPacked(int packed);
  // Takes the place of the dialog's combo with that id and shows the day.
  bool Attach(int ctrlId, QWidget* dialog);

  int GetDay() const { return day_; }
  // Ignored unless the day is in the month; shown without notifications. The
  // day being typed (from the user's first edit until the field is left or
  // Enter is pressed), written back, keeps the field as typed; any other day
  // written into the field the keys go to is shown selected, to type over.
  void SetDay(int day);
  bool IsBeingTyped() const { return typing_; }

  // What a text of the field is: a day of the month, a start of one that
  // waits for its next digit (empty, "0"), or neither.
  enum class Typed { Day, Partial, Wrong };
  Typed ReadTyped(const QString& text) const;

  int Year() const { return year_; }
  int Month() const { return month_; }
  int DaysOfMonth() const { return days_; }
  int Offset() const { return offset_; }
  CDayEdit* DayEdit() const { return edit_; }
  // The drop-down, made the first time it is shown.
  CDayComboLBox* List() const { return list_; }

  void showPopup() override;
  void hidePopup() override;

  // A move of the day by a key or a choice in the list: the text changes as if
  // typed.
  void MoveTo(int day);

 signals:
  // The day changed (CBN_EDITCHANGE) / is about to be shown (CBN_EDITUPDATE).
  void editChange();
  void editUpdate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class CDayComboLBox;
  friend class CDayEdit;
  void SetUp(int year, int month);
  // The field was left (or Enter confirms it): the typing ends and the field
  // shows the day it reads as.
  void OnLeft();
  void OnEdited();
  void ChooseFromList(int day);
  // Whether the keys typed into the window go to this field.
  bool TakesKeys() const;

  CDayEdit* edit_;
  QPointer<CDayComboLBox> list_;
  int year_ = 1996;
  int month_ = 1;
  int day_ = 1;
  int days_ = 31;
  int offset_ = 0;
  bool attached_ = false;
  bool typing_ = false;
};
