#pragma once

#include <array>

#include "baseui/ui/dialogs/basedlg.h"

class CNumEdit;
class CNumStatic;
class QRadioButton;

// "Kalkulator podatkowy na rok %d": the tax of a typed income by the scale
// (with or without the tax-free amount) or at 19 %.
class CTaxCalcDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 956;
  static constexpr int kIncomeId = 4021;
  static constexpr int kTaxId = 4022;
  static constexpr int kMethodFirstId = 4023;

  explicit CTaxCalcDlg(int year, QWidget* parent = nullptr);

  CNumEdit* Income() const { return income_; }
  CNumStatic* Tax() const { return tax_; }
  QRadioButton* Method(int i) const { return methods_[static_cast<std::size_t>(i)]; }

 protected:
  bool OnInitDialog() override;

 private:
  void Recompute();

  int year_;
  int method_ = 0;
  CNumEdit* income_;
  CNumStatic* tax_;
  std::array<QRadioButton*, 3> methods_{};
};

// The main menu's "Kalkulator podatkowy..." for the year.
void ShowTaxCalculator(int year);
