#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <string>

#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"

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

// The filler's fields of a declaration and their exchange with a model that
// has firstName, surname, phone, email and fillDate.
struct FillerEdits {
  QLineEdit* firstName = nullptr;
  QLineEdit* surname = nullptr;
  QLineEdit* phone = nullptr;
  QLineEdit* email = nullptr;  // null where the edition has none
  CDateCombo* date = nullptr;

  // The first name (4312), surname (4314) and phone (4319) edits and the
  // date box, in this order (the tab order).
  void Create(QWidget* parent, int dateId);

  template <class Form>
  void Save(Form& form) const {
    form.firstName = S(firstName->text());
    form.surname = S(surname->text());
    form.phone = S(phone->text());
    if (email) form.email = S(email->text());
    form.fillDate = date->IsValid() ? date->GetDate().ToPacked() : 0;
  }
  template <class Form>
  void Show(const Form& form) const {
    firstName->setText(Q(form.firstName));
    surname->setText(Q(form.surname));
    phone->setText(Q(form.phone));
    if (email) email->setText(Q(form.email));
    date->SetDate(CDate(form.fillDate));
  }
};

// The print commands of a declaration's menu (41985 to 41988).
bool IsPrintCommand(int command);
// What a print command writes: 1 the positions, 2 for the forms program, 0
// the form itself (blank form or PDF).
int PrintModeOfCommand(int command);

// The month of a new declaration: with year 0 asked, the working month
// offered; false when the user cancels.
bool AskMonthWhenNone(int& year, int& month);
