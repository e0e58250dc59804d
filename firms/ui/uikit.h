#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/browser/listframe.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"

class CBrowser;
class CDateCombo;
class CheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QVBoxLayout;
class QWidget;

// What the windows and dialogs of the firms subsystem share.


// The right (class, option, object) while logins are in force; the refusal is
// told. True without logins.
bool RightAllowed(int rightClass, int option, std::int32_t object);

// Marks the page modified whenever one of its fields is edited (line edits,
// check boxes, numeric fields, date combos).
void ConnectModified(class BasePage* page);

// Takes the fields of every page the sheet has shown; false (the page
// shown) when one of them refuses.
bool TakeShownPages(class Base0Sheet* sheet);

// Activates an open list window and answers true.
bool ActivateFrame(CChildFrame* frame);

// Rows of labelled fields in a grid: the label right-aligned in the first
// column (its accelerator goes to the field), the field in the second.
class FormRows {
 public:
  explicit FormRows(QWidget* parent, QGridLayout* grid = nullptr);

  QGridLayout* Grid() const { return grid_; }
  // A line edit of at most maxLength characters, about minChars wide.
  QLineEdit* Edit(const QString& label, int maxLength, int minChars = 20);
  CDateCombo* Date(const QString& label);
  // A check box across both columns.
  CheckBox* Check(const QString& text);
  // Any field after a label; span 2 puts it across both columns.
  void Add(const QString& label, QWidget* field);
  void AddWide(QWidget* field);
  // A title line across both columns.
  QLabel* Section(const QString& text);
  void Stretch();

 private:
  QWidget* parent_;
  QGridLayout* grid_;
  int row_ = 0;
};

void SetEditText(QLineEdit* edit, const std::string& text);
std::string EditText(QLineEdit* edit);
// A packed date into and out of a date combo (0: empty).
void SetComboDate(CDateCombo* combo, PackedDate date);
PackedDate ComboDate(CDateCombo* combo);
// Checks a date combo: an empty one is 0 when allowed; a wrong date is told
// ("Niepoprawna data"), focused and gives false.
bool ReadComboDate(CDateCombo* combo, PackedDate& out, bool allowEmpty = true);
// The postal code as the address page's masked field keeps it (the digits)
// and back as the records keep it ("99-999", empty for none).
std::string PostalCodeToMaskData(const std::string& stored);
std::string PostalCodeFromMaskData(const std::string& data);

// Tells a wrong entry and puts the focus on its field; false.
bool RefuseField(QWidget* field, const std::string& message);

// The list windows of this subsystem are the base's list frames.
using ListFrame = CListFrame;

// The open list window of the kind and key, activated; else a new one made
// and created (null when that fails).
template <class Window>
Window* OpenListWindow(int kind, const std::string& key) {
  if (auto* open = dynamic_cast<Window*>(FindChildFrame(kind, key))) {
    ActivateFrame(open);
    return open;
  }
  auto* window = new Window;
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

// Sends a window message to the open list windows (the rightmost tab first):
// with firstAnswer until one answers non-zero (its answer is returned), else
// to every one of them (0 is returned).
qintptr SendToListWindows(int message, qintptr wParam, qintptr lParam, bool firstAnswer);
