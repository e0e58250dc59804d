#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "base/dates/date.h"
#include "documents/payments/exchangediff.h"
#include "documents/record/docpayment.h"
#include "invoicing/payments/invoicepayments.h"
#include "invoicing/ui/controls/columnlist.h"
#include "platform/dao/dao.h"

class QLabel;

// What the payment dialog is told of the invoice (its exchange-rate voucher
// prints these).
using InvoicePaymentContext = ExchangeDiffContext;

// The payments of an invoice in the dialog's list: date, amount, currency and
// the form's name.
class PaymentLBox : public ColumnListBox {
  Q_OBJECT
 public:
  explicit PaymentLBox(QWidget* parent = nullptr);
  void SetPayments(const std::vector<DocPayment>* payments) { payments_ = payments; }
  void Rebuild();
  void PaintItem(QPainter& painter, const QRect& rect, int row, bool selected) override;

 private:
  const std::vector<DocPayment>* payments_ = nullptr;
};

// "Wpłaty za fakturę" (dialog 747): the payments of one VAT invoice or bill.
class CPay4InvDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 747;

  CPay4InvDlg(platform::dao::CdbDatabase& db, std::int32_t invoiceId, InvoicePaymentContext context,
              QWidget* parent = nullptr);
  ~CPay4InvDlg() override;

  void SetTitle(const std::string& title);
  InvoicePayments& Payments() { return payments_; }
  PaymentLBox* List() const { return list_; }

  void NewPayment();
  void EditPayment();
  void DeletePayment();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowRemaining();

  platform::dao::CdbDatabase& db_;
  std::int32_t invoiceId_;
  InvoicePaymentContext context_;
  InvoicePayments payments_;
  bool modified_ = false;
  PaymentLBox* list_;
  QLabel* issue_;
  QLabel* amount_;
  QLabel* currency_;
  QLabel* remaining_;
  QLabel* remainingCurrency_;
};

