/*
 * Keeps a document's payments in a vector sorted by date and shows them as a four-column list. The
 * list items are empty placeholders: the delegate asks CellText for each cell, so row numbers must
 * match vector indexes. Adding, editing and deleting change the vector, then call Refill to sort
 * and rebuild the rows, Recompute to renew the sum in the document's currency, and emit changed
 * last, when both are up to date. Loading payments or changing the document's currency recomputes
 * without that signal.
 */
#include "documents/ui/payments/paymentlist.h"

#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "bank/currency/conversions.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/payments/paymentdlgs.h"

// Draws a payment in its four columns with the separators.
class PaymentItemDelegate : public QStyledItemDelegate {
 public:
  explicit PaymentItemDelegate(CPaymentListBoxEx* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool dark = GetColorScheme() == 2;
    QColor back = selected ? option.palette.highlight().color()
                  : dark   ? QColor(32, 32, 32)
                           : option.palette.base().color();
    QColor text = selected ? option.palette.highlightedText().color()
                  : dark   ? QColor(Qt::white)
                           : option.palette.text().color();
    // The view uses one painter for all its items, so pen changes must be undone by the restore at
    // the end.
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(text);
    const int* e = list_->Edges();
    const int inset = list_->Inset();
    const int left = option.rect.left();
    // Each cell runs from one edge to the next, less an inset on both sides; the last takes
    // whatever width remains.
    const QRect cells[4] = {
        QRect(left + inset, option.rect.top(), e[0] - 2 * inset, option.rect.height()),
        QRect(left + e[0] + inset, option.rect.top(), e[1] - e[0] - 2 * inset,
              option.rect.height()),
        QRect(left + e[1] + inset, option.rect.top(), e[2] - e[1] - 2 * inset,
              option.rect.height()),
        QRect(left + e[2] + inset, option.rect.top(), option.rect.width() - e[2] - 2 * inset,
              option.rect.height())};
    const int row = index.row();
    p->drawText(cells[0], Qt::AlignLeft | Qt::AlignVCenter, list_->CellText(row, 0));
    p->drawText(cells[1], Qt::AlignRight | Qt::AlignVCenter, list_->CellText(row, 1));
    p->drawText(cells[2], Qt::AlignLeft | Qt::AlignVCenter, list_->CellText(row, 2));
    p->drawText(cells[3], Qt::AlignLeft | Qt::AlignVCenter, list_->CellText(row, 3));
    p->setPen(dark ? QColor(80, 80, 80) : option.palette.mid().color());
    for (int i = 0; i < 3; ++i)
      p->drawLine(left + e[i], option.rect.top(), left + e[i], option.rect.bottom());
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The item texts are empty, so the height comes from the font, with 2 pixels to spare.
    s.setHeight(option.fontMetrics.height() + 2);
    return s;
  }

 private:
  CPaymentListBoxEx* list_;
};

CPaymentListBoxEx::CPaymentListBoxEx(int limit, QWidget* parent) : ListBox(parent), limit_(limit) {
  // A view does not take ownership of its delegate; the list is passed as parent so that it
  // deletes it.
  setItemDelegate(new PaymentItemDelegate(this));
  ComputeColumns();
}

CPaymentListBoxEx::~CPaymentListBoxEx() = default;

void CPaymentListBoxEx::ComputeColumns() {
  const QFontMetrics fm(font());
  const int w = std::max(1, fm.averageCharWidth());
  // Each edge adds two insets per column passed. At 6 pixels a character the inset is 3 and the
  // edges are 66, 150 and 180, leaving 60, 78 and 24 pixels of text, which is 10, 13 and 4
  // characters.
  inset_ = w / 2;
  edges_[0] = 10 * w + 2 * inset_;
  edges_[1] = 23 * w + 4 * inset_;
  edges_[2] = 27 * w + 6 * inset_;
}

QString CPaymentListBoxEx::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(payments_.size())) return {};
  const DocPayment& p = payments_[row];
  switch (column) {
    case 0:
      return ToQ(FormatPackedDate(p.date));
    case 1:
      return ToQ(p.amount.FormatEx(true, 2, true, false, true));
    case 2:
      // Only a currency other than the document's is shown, so this column changes when the
      // document's currency does.
      return p.currency != currency_ ? ToQ(p.currency) : QString();
    default:
      switch (p.method) {
        case 1:
          return QStringLiteral("P");
        case 2:
          return QStringLiteral("G");
        case 3:
          return QStringLiteral("K");
        default:
          return {};
      }
  }
}

void CPaymentListBoxEx::Refill(int select) {
  // The sort is stable, so payments of the same day keep the order in which they were entered.
  std::stable_sort(payments_.begin(), payments_.end(),
                   [](const DocPayment& a, const DocPayment& b) { return a.date < b.date; });
  clear();
  for (std::size_t i = 0; i < payments_.size(); ++i) addItem(QString());
  // Deleting the last of three rows asks for row 2 of two and gets row 1; an empty list gives -1,
  // which is no selection.
  if (select >= static_cast<int>(payments_.size())) select = static_cast<int>(payments_.size()) - 1;
  setCurrentRow(select);
  viewport()->update();
}

void CPaymentListBoxEx::SetPayments(const std::vector<DocPayment>& payments) {
  payments_ = payments;
  Refill(static_cast<int>(payments_.size()) - 1);
  Recompute();
}

void CPaymentListBoxEx::SelectRow(int row) { setCurrentRow(row); }

void CPaymentListBoxEx::AddPayment() {
  // A limit of 0 or less means no limit.
  if (limit_ > 0 && static_cast<int>(payments_.size()) >= limit_) return;
  CAmount proposed = due_ - sum_;
  // Proposes what is still due: 1000 due with 1200 paid gives -200, offered as zero.
  if (proposed.IsNegative()) proposed = CAmount();
  PaymentExDlg dlg(contextSource ? contextSource() : ExchangeDiffContext{}, eventDate_, currency_,
                   rate_, false, true, this);
  dlg.date = GetToday().ToPacked();
  dlg.amount = proposed;
  dlg.currency = currency_;
  dlg.eventRate = rate_;
  // A foreign payment starts without a payment-day rate, and as the dialog is told to require one,
  // the user must supply it before OK is accepted.
  dlg.paymentRate = currency_ != "PLN" ? 0 : 10;
  if (dlg.DoModal() != IDOK) return;
  DocPayment p;
  p.date = dlg.date;
  p.amount = dlg.amount;
  p.currency = dlg.currency;
  p.rate1 = dlg.eventRate;
  p.rate2 = dlg.paymentRate;
  p.method = dlg.form;
  payments_.push_back(p);
  Refill(static_cast<int>(payments_.size()) - 1);
  // The new payment is selected where the date order put it.
  for (int i = static_cast<int>(payments_.size()) - 1; i >= 0; --i)
    if (payments_[i].date == p.date && payments_[i].amount == p.amount) {
      // The search runs from the end and new payments sort after others of their day, so even with
      // an equal date and amount the first match is the new one.
      setCurrentRow(i);
      break;
    }
  Recompute();
  emit changed();
}

void CPaymentListBoxEx::EditPayment() {
  const int row = currentRow();
  if (row < 0 || row >= static_cast<int>(payments_.size())) return;
  DocPayment& p = payments_[row];
  // The date is locked here, so the edited payment keeps its place in the order and row still
  // points to it after Refill.
  PaymentExDlg dlg(contextSource ? contextSource() : ExchangeDiffContext{}, eventDate_, currency_,
                   rate_, true, true, this);
  dlg.date = p.date;
  dlg.amount = p.amount;
  dlg.currency = p.currency;
  // A payment in the document's currency follows the document's present rate; another currency
  // keeps the event rate stored with it.
  dlg.eventRate = p.currency != currency_ ? p.rate1 : rate_;
  dlg.paymentRate = p.rate2;
  dlg.form = p.method <= 3 ? p.method : 0;
  if (dlg.DoModal() != IDOK) return;
  p.date = dlg.date;
  p.amount = dlg.amount;
  p.currency = dlg.currency;
  p.rate1 = dlg.eventRate;
  p.rate2 = dlg.paymentRate;
  p.method = dlg.form;
  Refill(row);
  Recompute();
  emit changed();
}

void CPaymentListBoxEx::DeletePayment() {
  const int row = currentRow();
  if (row < 0 || row >= static_cast<int>(payments_.size())) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  payments_.erase(payments_.begin() + row);
  // The same row number now selects the payment that followed the deleted one.
  Refill(row);
  Recompute();
  emit changed();
}

void CPaymentListBoxEx::SetDocCurrency(const std::string& code, std::int32_t rate) {
  if (code == currency_ && rate == rate_) return;
  const bool codeChanged = code != currency_;
  // Payments in the document's currency must carry its event rate, so a new rate is copied into
  // rate1. Their payment-day rate2 and payments in other currencies stay as they are.
  if (rate != rate_ && code != "PLN")
    for (DocPayment& p : payments_)
      if (p.currency == code) p.rate1 = rate;
  currency_ = code;
  rate_ = rate;
  Recompute();
  // Rates are not drawn, so only a new currency code calls for a repaint.
  if (!payments_.empty() && codeChanged) viewport()->update();
}

void CPaymentListBoxEx::Recompute() {
  sum_ = CAmount();
  for (const DocPayment& p : payments_) {
    // A payment in another currency cannot be converted while the document's rate is unknown. The
    // sum is then set equal to the amount due, so with 500 due nothing remains to propose, and the
    // label says the rate is missing.
    if (!HasRate(rate_) && currency_ != "PLN" && p.currency != currency_) {
      sum_ = due_;
      if (sumLabel_) sumLabel_->setText(QStringLiteral("brak kursu"));
      return;
    }
    // Converted at the event-day rates, rate1 and rate_; rate2 plays no part in the sum.
    sum_ += ConvertAmountBetweenCurrencies(p.amount, p.currency, p.rate1, currency_, rate_);
  }
  if (sumLabel_) sumLabel_->setText(ToQ(sum_.FormatEx(true, 2, true, false, true)));
}

bool CPaymentListBoxEx::HasForeignPayment() const {
  return std::any_of(payments_.begin(), payments_.end(),
                     [](const DocPayment& p) { return p.currency != "PLN"; });
}

bool CPaymentListBoxEx::AllInDocCurrency() const {
  // PLN payments also pass, whatever the document's currency, and an empty list gives true.
  return std::all_of(payments_.begin(), payments_.end(), [this](const DocPayment& p) {
    return p.currency == "PLN" || p.currency == currency_;
  });
}

void CPaymentListBoxEx::AttachSumLabel(QLabel* label) {
  // The label is hidden on attaching and gets its text only at the next Recompute.
  sumLabel_ = label;
  if (label) label->hide();
}
