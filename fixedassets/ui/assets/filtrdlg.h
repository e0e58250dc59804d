#pragma once

#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/assets/assetfilter.h"

class CMonthCombo;
class CheckBox;
class QLineEdit;

// "Jakie środki pokazać?" (875): the register's filter.
class CFiltrSTDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 875;
  explicit CFiltrSTDlg(const AssetFilter& filter, QWidget* parent = nullptr);

  AssetFilter filter;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  void OnOnlyNotLiquidated();
  void OnOnlyLiquidated();
  void OnSale();

  CheckBox* methods_[4] = {};
  CheckBox* notLiquidated_;
  CheckBox* liquidated_;
  CheckBox* sold_;
  CheckBox* notSold_;
  QLineEdit* krst_;
  QLineEdit* text_;
  CMonthCombo* from_;
  CMonthCombo* to_;
  CMonthCombo* by_;
};
