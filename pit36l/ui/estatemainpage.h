#pragma once

#include <functional>
#include <map>

#include "annualreturn/ui/returnpage.h"
#include "pit36l/estate/estatereturn.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class CNumStatic;
class ComboBox;

// The own page of the estate returns (templates 496 to 500 for PIT-36LS,
// 520 to 524 for PIT-36S): the deceased, the office, the purpose, the marks
// of section C, every position of sections D to K under its control with its
// number, the month tables and the organisation. A view over the return: an
// entry goes to the return's handler, the chain runs, the page shows the
// return again.
class EstateMainPage : public annualui::ReturnPage {
  Q_OBJECT
 public:
  explicit EstateMainPage(estate::EstateReturn& r);

  // The template of the kind and variant.
  unsigned TemplateId() const;
  std::function<void()> onPurposeChanged, onTransfer;

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  CNumEdit* AmountEdit(int ctrl, int intDigits, int decimals);

  estate::EstateReturn& r_;
  std::map<int, CNumStatic*> boxes_;
  std::map<int, CNumEdit*> edits_;
  std::map<int, CheckBox*> checks_;
  std::map<int, CNumStatic*> dueBoxes_, paidBoxes_, interestBoxes_;
  ComboBox* purpose_ = nullptr;
  CDateCombo* birth_ = nullptr;
  CNumEdit* year_ = nullptr;
};
