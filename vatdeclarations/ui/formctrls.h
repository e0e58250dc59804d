#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <string>

#include "base/ui/controls/numeditfamily.h"
#include "base/ui/controls/numstatic.h"
#include "base/ui/dialogs/ctrlid.h"
#include "base/ui/helpers/qtext.h"

class QLineEdit;

// The display box of a whole-złoty position: locale separators and grouping,
// no decimals, zero shown.
class CIntStatic : public CNumStatic {
  Q_OBJECT
 public:
  explicit CIntStatic(QWidget* parent = nullptr) : CNumStatic(true, 0, true, parent) {}
  ~CIntStatic() override = default;
};

// A display box that leaves 0 empty (the pairs of VAT-8 and VAT-9M).
class CIntStaticBlank : public CNumStatic {
  Q_OBJECT
 public:
  explicit CIntStaticBlank(QWidget* parent = nullptr) : CNumStatic(true, 0, false, parent) {}
};

// "%d." of a position number, empty for none.
QString PositionLabel(int number);

// Makes a widget with its control id.
template <class W, class... Args>
W* MakeCtrl(QWidget* parent, int id, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  SetCtrlId(w, id);
  return w;
}

// A caption in the first column of a grid row and the widgets after it.
void AddCaptionRow(QGridLayout* grid, int row, const QString& caption, QWidget* first,
                   QWidget* second = nullptr);

// A text edit limited to n characters.
QLineEdit* MakeLimitedEdit(QWidget* parent, int id, int maxChars);

// Section captions ("C. ROZLICZENIE ...") as the forms show them.
QLabel* SectionCaption(const QString& text, QWidget* parent);

// The print commands of a declaration's menu (41985 to 41988).
bool IsPrintCommand(int command);
// What a print command writes: 1 the positions, 2 for the forms program, 0
// the form itself (blank form or PDF).
int PrintModeOfCommand(int command);

// The month of a new declaration: with year 0 asked, the working month
// offered; false when the user cancels.
bool AskMonthWhenNone(int& year, int& month);
