#pragma once

#include <functional>
#include <map>

#include "annualreturn/ui/returnpage.h"
#include "pit36/edition29/pit36return.h"

class CheckBox;
class ComboBox;
class CNumEdit;
class CNumStatic;
class EditBtn;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace PIT36_29 {

// The person page of PIT-36 (template 659 for (29), the variant's for
// (27)/(28)): sections B to G of the taxpayer or the spouse, each control
// shown where the variant's position table numbers it. A view over the
// return: an entry goes to its control's value, the chain runs from there,
// the page shows the return.
class SubjectPage : public AttachPage {
  Q_OBJECT
 public:
  SubjectPage(Return& r, int person);

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  QWidget* Cell(int control, bool entry, int decimals);
  bool Numbered(int control) const;
  void Mark(QGridLayout* grid, int row, int column, int control, const char* caption);
  void AddMonths(QGridLayout* grid, int& row);
  // The form's own text of a control, else the one given.
  QString CaptionOf(int control, const char* text) const;

  Return& r_;
  int person_;
  std::map<int, QWidget*> amounts_;  // by control
  std::map<int, CheckBox*> marks_;
  CNumEdit* year_ = nullptr;
  QLineEdit* sources_ = nullptr;
};

// The main page of PIT-36 (template 231 for (29)): sections A and H to N,
// the organisation, the refund account and the PIT/D choice; (27)/(28) hold
// part of section G here and (28) the bad-debt block.
class MainPage : public annualui::ReturnPage {
  Q_OBJECT
 public:
  explicit MainPage(Return& r);

  std::function<void()> onPurposeChanged, onPitDChoiceChanged, onTransfer;

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  QWidget* Cell(int control, bool entry, int decimals, int intDigits = 8);
  CNumStatic* Display(int control, int decimals, int position);
  bool Numbered(int control) const;
  void AddPair(QGridLayout* grid, int& row, const char* caption, int taxpayer, bool entry, int decimals = 2);
  void AddSingle(QGridLayout* grid, int& row, const char* caption, int control, bool entry, int decimals = 2);
  // The housing expenses from PIT/D: total, this year's part, later years'.
  void AddHousing(QGridLayout* grid, int& row, int total);
  // The persons' "Odliczenia z PIT/O" where the form has them here.
  void AddPitODeductions(QGridLayout* grid, int& row);
  void ShowAccountBlock();

  Return& r_;
  std::map<int, QWidget*> amounts_;
  std::map<int, CheckBox*> checks_;
  std::map<int, ComboBox*> combos_;
  QLabel* pitDLabel_ = nullptr;
  CNumStatic* pitODeductions_[2] = {};
};

}  // namespace PIT36_29
