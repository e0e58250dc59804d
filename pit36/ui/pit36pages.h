#pragma once

#include <functional>
#include <map>

#include "annualreturn/ui/returnpage.h"
#include "pit36/edition30/pit36return.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class ComboBox;
class EditBtn;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace PIT36_30 {

// What the two own pages share: every amount under its control, labelled
// with the number the variant's form gives its position; an entry goes to
// its position, the chain runs from the step it feeds, and the page shows
// the return again.
class PositionsPage : public annualui::ReturnPage {
  Q_OBJECT
 public:
  PositionsPage(Return& r, int person, unsigned templateId, const QString& title);

 protected:
  void SetModelDisplayed(bool) override {}
  // The person's position of a taxpayer's number (the main page: itself).
  int Pos(int p30) const { return Of(person_, p30); }
  // A read-only amount (0 decimals for whole złoty).
  QWidget* Display(int ctrl, int p30, int decimals = 2);
  // An entry of the digits and decimals given; then the step.
  QWidget* Input(int ctrl, int p30, int intDigits, int decimals, std::function<void()> step);
  CheckBox* Mark(int ctrl, const char* caption, int p30);
  // Shows every amount, mark and typed value.
  void ShowPositions();

  Return& r_;
  int person_;
  CAmount previous_;                 // the position's value before the entry being taken
  std::map<int, QWidget*> amounts_;  // by position
  std::map<int, CheckBox*> marks_;   // by position
};

// The person page (templates 660 and 661): identity, address, the options
// of part C, the exempt revenue, the income by source, sections F and G and
// the months.
class SubjPage : public PositionsPage {
  Q_OBJECT
 public:
  SubjPage(Return& r, int person);

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;

 private:
  void OnRelief(int ctrl);
  void EnableExempt();
  CDateCombo* birth_ = nullptr;
  EditBtn* country_ = nullptr;
  CNumEdit* year_ = nullptr;
};

// The main page (template 232): the form of taxation, the purpose, the
// office, sections H to N, the organisation, PIT/D and the refund account.
class MainPage : public PositionsPage {
  Q_OBJECT
 public:
  explicit MainPage(Return& r);

  std::function<void()> onPurposeChanged, onPitDChoiceChanged, onTransfer;

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;

 private:
  void ShowAccountBlock();
  std::map<int, ComboBox*> combos_;
  CheckBox* reporters_[2] = {nullptr, nullptr};
};

}  // namespace PIT36_30
