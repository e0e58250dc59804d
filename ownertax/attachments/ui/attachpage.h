#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

#include "base/amount/amount.h"
#include "baseui/ui/dialogs/basepage.h"

class CNumEdit;
class CNumStatic;
class QGridLayout;
class QPlainTextEdit;

// The base of the attachment pages of a return sheet: a view over the page's
// model. The model holds the data and the logic; the view shows it (Show),
// hands each entry to the model and shows the model again. Controls carry
// their designed ids (FindCtrl). Once the page's window exists the model is
// displayed, so its notes reach the return (SetModelDisplayed).
class AttachPage : public BasePage {
  Q_OBJECT
 public:
  AttachPage(unsigned templateId, const QString& title);

  // Shows the model without taking the controls back.
  void Refresh();

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  virtual void Show() = 0;
  virtual void SetModelDisplayed(bool on) = 0;

  // Runs an entry's change unless the page is showing the model, then shows
  // the model again and marks the sheet modified.
  void OnEntry(const std::function<void()>& take);
  // A non-negative amount entry of the digits given, its position in its corner.
  CNumEdit* Entry(int id, int position, int intDigits = 9);
  // A non-negative whole number entry (a year, an advance in złoty).
  CNumEdit* WholeEntry(int id, int position, int digits = 4);
  // A read-only amount with its position in its corner (0: none).
  CNumStatic* Value(int id, int position, bool showZero = false);
  // A text of several lines, at most maxChars characters.
  QPlainTextEdit* TextEntry(int id, int maxChars);
  // A row: its label, then the widgets in the next columns (null leaves a gap).
  void AddRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets);

  bool showing_ = false;
};

namespace attachui {

// Shows an amount in an entry (unless it holds it already, so typing is not
// disturbed) or in a read-only box; nothing for none.
void ShowAmount(QWidget* box, CAmount a);
QString Text(const std::string& text);

// A model's text with CR LF breaks as an edit shows it, and back.
QString FromModelText(const std::string& text);
std::string ToModelText(const QString& text);

// A row of a page's grid: its label (wrapped) in the first column, then the
// widgets in the next columns (null leaves a gap). The advance sheets' pages
// lay out their rows the same way.
void AddLabelledRow(QWidget* page, QGridLayout* grid, int row, const QString& label,
                    std::initializer_list<QWidget*> widgets);

}  // namespace attachui
