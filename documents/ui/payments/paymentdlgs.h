#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "documents/payments/exchangediff.h"

class CDateCombo;
class CNumEdit;
class DropList;
class EditBtn;
class QComboBox;
class QLabel;
class QPushButton;

// The payment forms of the form combos: 0 none, 1 "przelew", 2 "gotówka",
// 3 "kompensata".
void FillPaymentFormCombo(QComboBox* combo);

// "Wpłata" (dialog 748): a date, an amount and, with the form option
// ("Płatność"), the payment form. The interest calculator's payments.
class CPaymentDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 748;
  CPaymentDlg(bool dateLocked, bool withForm, QWidget* parent = nullptr);
  ~CPaymentDlg() override;

  PackedDate date = 0;
  CAmount amount;
  std::uint8_t form = 0;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  bool dateLocked_;
  bool withForm_;
  CDateCombo* dateCombo_ = nullptr;
  CNumEdit* amountEdit_ = nullptr;
  DropList* formCombo_ = nullptr;
  QLabel* note_ = nullptr;
};

// "Płatność" (dialog 757): one payment of a document or an invoice, with the
// exchange rates of the event day and the payment day for a foreign currency,
// the PLN values at both, their difference and its voucher ("Drukuj").
class PaymentExDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 757;
  PaymentExDlg(const ExchangeDiffContext& context, PackedDate eventDate,
               const std::string& documentCurrency, std::int32_t documentRate, bool dateLocked,
               bool paymentRateRequired, QWidget* parent = nullptr);
  ~PaymentExDlg() override;

  // Filled by the caller before the run, read back after IDOK.
  PackedDate date = 0;
  CAmount amount;
  std::string currency = "PLN";
  std::int32_t eventRate = 10;
  std::int32_t paymentRate = 10;
  std::uint8_t form = 0;

  // The payment as it stands in the dialog.
  ExchangePayment Payment() const;
  void OnCurrencyChange();
  void OnDateChange();
  void OnEventRate();
  void OnPaymentRate();
  void PrintExchangeDifference();
  QString DifferenceText() const;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  void UpdateLayout();
  void UpdateAmounts();
  void ShowRates();

  ExchangeDiffContext context_;
  PackedDate eventDate_;
  std::string docCurrency_;
  std::int32_t docRate_;
  bool dateLocked_;
  bool paymentRateRequired_;
  bool busy_ = false;
  CDateCombo* dateCombo_ = nullptr;
  CNumEdit* amountEdit_ = nullptr;
  QComboBox* currencyCombo_ = nullptr;
  DropList* formCombo_ = nullptr;
  QLabel* rateLabel_ = nullptr;
  EditBtn* eventRateBtn_ = nullptr;
  EditBtn* paymentRateBtn_ = nullptr;
  QLabel* eventLabel_ = nullptr;
  QLabel* paymentLabel_ = nullptr;
  QLabel* pln1_ = nullptr;
  QLabel* pln2_ = nullptr;
  QLabel* plnLabel_ = nullptr;
  QLabel* difference_ = nullptr;
  QLabel* differenceLabel_ = nullptr;
  QPushButton* print_ = nullptr;
  QLabel* note_ = nullptr;
  QWidget* foreignBox_ = nullptr;
};
