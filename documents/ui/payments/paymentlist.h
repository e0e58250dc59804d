#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "baseui/ui/browser/listbox.h"
#include "documents/payments/exchangediff.h"
#include "documents/record/docpayment.h"

class QLabel;

// The payments of a document in the document dialog: date, amount, currency
// (when not the document's) and form, sorted by date. New, edit and delete
// go through PaymentExDlg; the sum is kept in the document's currency and
// shown in the attached label. Every change is signalled (changed()).
class CPaymentListBoxEx : public ListBox {
  Q_OBJECT
 public:
  explicit CPaymentListBoxEx(int limit = 0, QWidget* parent = nullptr);
  ~CPaymentListBoxEx() override;

  void OnNew() override { AddPayment(); }
  void OnEdit() override { EditPayment(); }
  void OnDelete() override { DeletePayment(); }
  void AddPayment();
  void EditPayment();
  void DeletePayment();

  // The exchange-difference context of the owner, asked at each opening.
  std::function<ExchangeDiffContext()> contextSource;

  void SetPayments(const std::vector<DocPayment>& payments);
  const std::vector<DocPayment>& Payments() const { return payments_; }
  std::vector<DocPayment>& MutablePayments() { return payments_; }
  void SelectRow(int row);
  void SetAmountDue(CAmount amount) { due_ = amount; }
  CAmount AmountDue() const { return due_; }
  CAmount Sum() const { return sum_; }
  // The date the rates of the document belong to.
  void SetEventDate(PackedDate date) { eventDate_ = date; }
  void SetDocCurrency(const std::string& code, std::int32_t rate);
  const std::string& DocCurrency() const { return currency_; }
  void Recompute();
  bool HasForeignPayment() const;
  bool AllInDocCurrency() const;
  void AttachSumLabel(QLabel* label);

  // The column edges and inset (pixels).
  void ComputeColumns();
  int Inset() const { return inset_; }
  const int* Edges() const { return edges_; }

 signals:
  void changed();

 private:
  friend class PaymentItemDelegate;
  void Refill(int select);
  QString CellText(int row, int column) const;

  int limit_;
  std::vector<DocPayment> payments_;
  CAmount due_;
  CAmount sum_;
  QLabel* sumLabel_ = nullptr;
  PackedDate eventDate_ = 0;
  std::string currency_ = "PLN";
  std::int32_t rate_ = 10;
  int inset_ = 2;
  int edges_[3] = {0, 0, 0};
};
