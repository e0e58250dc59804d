#pragma once

#include <cstdint>

#include "bank/currency/currencyrate.h"
#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/model/invline.h"
#include "platform/dao/dao.h"

class CheckBox;
class CNumEdit;
class Fixedit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VatCombo;

// What the line dialogs take from their document.
struct LineDialogInputs {
  std::int32_t firmId = 0;
  platform::dao::CdbDatabase* db = nullptr;
  bool isBill = false;
  bool grossPricing = false;
  bool margin = false;
  bool reverseCharge = false;
  std::uint8_t rateSet = 2;
  PackedDate obligationDate = 0;  // the date of the VAT obligation
  CurrencyRate currency;
  bool cnAllowed = true;  // issued from 2020-07-01
  bool linesEditable = true;
  int priceLevel = 0;     // of the goods chosen
  double discount = 0;
};

// "Pozycja" (template 104): one line of an invoice.
class CLineItemDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 104;

  CLineItemDlg(const LineDialogInputs& inputs, const InvLine& line, QWidget* parent = nullptr);
  ~CLineItemDlg() override;

  // The working copy; after IDOK the accepted line.
  const InvLine& Line() const { return line_; }
  bool IsChanged() const { return changed_; }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowValue();
  void RateChanged();
  void BasisKindChanged();
  void ChooseBasis();
  void ChooseGoods();
  void ChooseAccount();
  void ChooseClassification(bool cn);
  void ChooseGtu();
  void ShowGtu();
  bool Accept();

  LineDialogInputs in_;
  InvLine line_;
  bool changed_ = false;
  bool filling_ = false;

  QLineEdit* code_;
  Fixedit* description_;
  CNumEdit* quantity_;
  QLabel* stock_;
  QLabel* priceLabel_;
  CNumEdit* price_;
  QLabel* valueLabel_;
  QLabel* value_;
  QComboBox* unit_;
  QLabel* rateLabel_;
  VatCombo* rate_;
  QLabel* rateText_;
  QLabel* noRate_;
  QComboBox* basisKind_;
  QLabel* basisLabel_;
  QLineEdit* basis_;
  QPushButton* basisButton_;
  CheckBox* art100_;
  QLabel* symbolLabel_;
  QLineEdit* symbol_;
  QPushButton* pkwiuButton_;
  QPushButton* cnButton_;
  QLabel* purchaseLabel_;
  CNumEdit* purchase_;
  QLabel* purchaseCurrency_;
  QLineEdit* account_;
  QPushButton* gtu_;
  CheckBox* annex15_;
  QLabel* currencyLabels_[2];
};
