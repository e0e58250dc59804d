#pragma once

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/amount/amount.h"
#include "base/amount/numentry.h"

// The entry field of every amount, rate and count: it keeps the typed digits
// (NumEntry), draws them itself right-aligned with the regional separators and
// an optional field-number label in its top left corner, and filters every
// key. Getting the focus selects the whole value, so the next key replaces it;
// Delete or C clears; '-' toggles the sign (not in a field without sign); a
// digit beyond the field's limits beeps. Home, End and the arrows move the
// caret through the value, with Shift (or Ctrl+A) they select: a typed digit
// replaces the selection or goes in where the caret is, Backspace and Delete
// take the selection or the character beside the caret (Delete at the end
// clears, as it does on a selected value). Copy, paste (only over a selected or
// zero value) and a two-step undo work as in any edit; a double click starts
// the desktop's calculator. The edit's own text (text()) always holds the raw
// value ("-1234.5"); a text set with setText is read as an amount.
class CNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  CNumEdit(int maxIntDigits, int decimals, bool showZero, bool grouping, QWidget* parent = nullptr);
  ~CNumEdit() override;

  // Refuses the minus sign and negative values (the U... fields).
  void SetNonNegative(bool on);
  // The decimals a value shows at least (NumEntry::SetShownDecimals): a
  // price field of four decimals shows 12,50 and 12,3456.
  void SetShownDecimals(int decimals);
  bool IsNonNegative() const { return entry_.NonNegative(); }
  int MaxIntDigits() const { return entry_.MaxIntDigits(); }
  int Decimals() const { return entry_.Decimals(); }
  bool ShowZero() const { return showZero_; }

  CAmount GetAmount() const { return entry_.GetAmount(); }
  double GetDouble() const { return entry_.GetDouble(); }
  // Hundredths; -32768 when the value does not fit.
  std::int16_t GetShort() const { return entry_.GetShort(); }
  // Each shows the value and tells the parent (changed()). A null amount shows
  // "błąd"; a negative value leaves a field without sign empty. While the
  // field is being typed, its own value written back changes nothing.
  void SetAmount(CAmount amount);
  void SetDouble(double value);
  void SetShort(int value);
  // The text read as an amount ('.' as the decimal point).
  void SetText(const QString& text);
  // The window text as the dialogs set it: refused (false) on a read-only field.
  bool SetWindowText(const QString& text);

  void SetLabel(const QString& label);
  QString GetLabel() const { return label_; }

  // What the field shows ("1 234,50") and the raw value ("1234.50").
  QString GetDisplayText() const;
  QString GetRawText() const;
  const NumEntry& Entry() const { return entry_; }
  // True from the focus coming (or, in a window not yet activated, the first
  // key or press) until the focus goes: the field is being typed.
  bool IsEntered() const { return entered_; }
  // True while the whole value is selected and the next key replaces it.
  bool IsReplaceOnType() const;
  // The caret and the selection, as positions in Entry().EditText().
  std::size_t CaretPosition() const { return caret_; }
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }

  // The edit commands.
  void Copy() const;
  void Paste();
  void Undo();

  // Takes the place of the dialog's edit with that control id.
  bool SubclassDlgItem(int id, QWidget* dialog);

 signals:
  // EN_UPDATE before a change is shown, EN_CHANGE after it (textEdited()
  // follows a change the user made).
  void updating();
  void changed();
  // A key was refused (EN_MAXTEXT).
  void maxTextReached();
  // A key or a pasted value was refused because its digits would pass the
  // field's decimals: nothing is cut, the owner tells the user.
  void decimalsExceeded();
  void gotFocus();
  void lostFocus();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // The value shown unless it only repeats the value being typed.
  void Show(const NumEntry& next);
  void TypeKey(char32_t ch);
  // A typed character, Backspace ('\b') or Delete (0) at the caret or over a
  // selection that is not the whole value.
  void EditAtCaret(char32_t ch);
  void Replace(std::size_t from, std::size_t to, std::u32string_view text);
  // Home, End, Left and Right, selecting with Shift.
  void MoveCaret(int key, bool select);
  void SelectAll();
  void CaretToEnd();
  std::size_t EditLength() const { return entry_.EditText().size(); }
  // The position in the shown text (grouped) of a position in the edited one.
  int DisplayIndex(std::size_t editPos) const;
  void RejectKey(bool pastDecimals = false);
  // Getting the focus: the whole value selected, the next key replaces it.
  void Enter();
  // Losing it: the value shown whole ("12,50").
  void Leave();
  // A key or press without the focus having come (the window manager has
  // not activated the window) enters the field as the focus would.
  void EnterWithoutFocus();
  void Changed();
  // Changed, and textEdited as a plain edit tells the user's edits.
  void EditedByUser();
  void SyncText();

  NumEntry entry_;
  bool showZero_;
  // The selection runs from anchor_ to caret_ (none when they meet); the
  // caret at the end is where the designed field typed.
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  CAmount undoValue_;
  QString label_;
  bool entered_ = false;
};
