/*
 * Shows the payments of one invoice and lets the user add, change and delete them in memory.
 * OnInitDialog loads them into payments_, and the list paints straight from that vector, so each
 * change is followed by Rebuild and ShowRemaining. Nothing reaches the database until OnOK saves
 * the whole set. The flag modified_ records unsaved changes, and OnCancel asks about them before
 * closing.
 */
#include "invoicing/ui/payments/pay4invdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "documents/ui/payments/paymentdlgs.h"
#include "invoicing/ui/uikit.h"

using invui::Button;
using invui::Money;
using invui::Static;

namespace {

// The document register's payment dialog over one payment of the invoice
// (editing: its date stays).
bool EditInvoicePayment(const InvoicePaymentContext& context, const InvoicePayments& invoice, bool editing,
                        DocPayment& pay, QWidget* parent) {
  // The payment is copied into the dialog's fields and copied back only after OK, so pay is
  // untouched when the user cancels.
  PaymentExDlg dlg(context, invoice.issueDate.ToPacked(), invoice.currency, invoice.rate, editing, true, parent);
  dlg.date = pay.date;
  dlg.amount = pay.amount;
  dlg.currency = pay.currency;
  dlg.eventRate = pay.rate1;
  dlg.paymentRate = pay.rate2;
  dlg.form = pay.method;
  if (dlg.DoModal() != IDOK) return false;
  pay.date = dlg.date;
  pay.amount = dlg.amount;
  pay.currency = dlg.currency;
  pay.rate1 = dlg.eventRate;
  pay.rate2 = dlg.paymentRate;
  pay.method = dlg.form;
  return true;
}

}  // namespace

PaymentLBox::PaymentLBox(QWidget* parent) : ColumnListBox(parent) {
  SetColumns({{QStringLiteral("Data"), 44, 0},
              {QStringLiteral("Kwota"), 60, 1},
              {QStringLiteral("Waluta"), 26, 0},
              {QStringLiteral("Forma"), 50, 0}});
}

// Adds one empty item per payment; the text comes from PaintItem, which looks the payment up by
// row number. The number of items must therefore follow the vector, and this has to run after each
// insert, erase or reload.
void PaymentLBox::Rebuild() {
  // Read before clear(), which drops the current row. It is put back only if the shorter or longer
  // list still has that row.
  const int keep = currentRow();
  clear();
  if (!payments_) return;
  for (std::size_t i = 0; i < payments_->size(); ++i) addItem(QString());
  if (keep >= 0 && keep < count()) setCurrentRow(keep);
}

void PaymentLBox::PaintItem(QPainter& p, const QRect& rect, int row, bool) {
  if (!payments_ || row < 0 || row >= static_cast<int>(payments_->size())) return;
  const DocPayment& pay = (*payments_)[static_cast<std::size_t>(row)];
  DrawCell(p, rect, 0, Q(CDate(pay.date).Format(true)));
  DrawCell(p, rect, 1, Money(pay.amount));
  DrawCell(p, rect, 2, Q(pay.currency));
  // Method 0 means no form was given, and its cell is left blank.
  if (pay.method != 0) DrawCell(p, rect, 3, Q(DocPayment::GetMethodName(pay.method)));
}

CPay4InvDlg::CPay4InvDlg(platform::dao::CdbDatabase& db, std::int32_t invoiceId, InvoicePaymentContext context,
                         QWidget* parent)
    : BaseDlg(kTemplateId, 3 | kBarHelp, parent), db_(db), invoiceId_(invoiceId), context_(std::move(context)) {
  setWindowTitle(QStringLiteral("Wpłaty za fakturę"));
  QWidget* b = Body();
  auto* outer = new QVBoxLayout(b);
  list_ = new PaymentLBox(b);
  SetCtrlId(list_, 2033);
  outer->addWidget(list_->Header());
  // The invoice itself in the list's columns.
  auto* invoiceRow = new QHBoxLayout;
  issue_ = Static(b, 1007);
  amount_ = Static(b, 2034);
  currency_ = Static(b, 2035);
  invoiceRow->addWidget(issue_);
  invoiceRow->addWidget(amount_);
  invoiceRow->addWidget(currency_);
  invoiceRow->addWidget(Static(b, 7604, QStringLiteral("faktura")));
  invoiceRow->addStretch();
  outer->addLayout(invoiceRow);
  outer->addWidget(list_, 1);
  auto* rest = new QHBoxLayout;
  remaining_ = Static(b, 2036);
  remainingCurrency_ = Static(b, 2037);
  rest->addWidget(Static(b, 0, QStringLiteral("Pozostało do zapłaty:")));
  rest->addWidget(remaining_);
  rest->addWidget(remainingCurrency_);
  rest->addStretch();
  outer->addLayout(rest);
  auto* buttons = new QHBoxLayout;
  auto* add = Button(b, 2039, QStringLiteral("&Nowa..."));
  auto* edit = Button(b, 2040, QStringLiteral("&Edytuj..."));
  auto* remove = Button(b, 2041, QStringLiteral("&Usuń"));
  buttons->addWidget(add);
  buttons->addWidget(edit);
  buttons->addWidget(remove);
  buttons->addStretch();
  outer->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { NewPayment(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditPayment(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeletePayment(); });
  list_->onDoubleClick = [this] {
    if (payments_.payments.empty())
      NewPayment();
    else
      EditPayment();
  };
  // The list holds a pointer to the vector itself, not to its elements, so it stays valid when
  // payments are added or the vector's storage moves. One call is enough for the dialog's life.
  list_->SetPayments(&payments_.payments);
}

CPay4InvDlg::~CPay4InvDlg() = default;

void CPay4InvDlg::SetTitle(const std::string& title) { setWindowTitle(Q(title)); }

bool CPay4InvDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  if (!LoadInvoicePayments(db_, invoiceId_, payments_)) {
    // The dialog is still being initialised here, so the close is queued and runs from the event
    // loop after this method has returned.
    QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
    return false;
  }
  // The gross amount is known only once the invoice is loaded; it must be in the context before a
  // payment dialog is opened with it.
  context_.gross = payments_.amount;
  issue_->setText(Q(payments_.issueDate.Format(true)));
  amount_->setText(Money(payments_.amount));
  currency_->setText(Q(payments_.currency));
  remainingCurrency_->setText(Q(payments_.currency));
  list_->Rebuild();
  // Selects the last payment. With no payments the index is -1, which leaves nothing selected.
  list_->setCurrentRow(static_cast<int>(payments_.payments.size()) - 1);
  ShowRemaining();
  return result;
}

void CPay4InvDlg::ShowRemaining() { remaining_->setText(Money(payments_.Remaining())); }

void CPay4InvDlg::NewPayment() {
  if (!CanAddInvoicePayment(payments_)) return;
  DocPayment pay;
  pay.date = GetToday().ToPacked();
  // A new payment is proposed as today's, for everything still open, in the invoice's currency and
  // at its rate.
  pay.amount = payments_.Remaining();
  pay.currency = payments_.currency;
  pay.rate1 = payments_.rate;
  pay.rate2 = payments_.currency == "PLN" ? 10 : 0;
  if (!EditInvoicePayment(context_, payments_, false, pay, this)) return;
  // Finds the first payment with a later date, so the new one goes after those of the same day.
  // With days 1, 5, 5, 9 and a new payment on day 5, the index is 3, just before the 9. This
  // relies on the list already being in date order.
  auto at = std::find_if(payments_.payments.begin(), payments_.payments.end(),
                         [&](const DocPayment& p) { return p.date > pay.date; });
  // Taken before insert(), which makes the iterator invalid.
  const int index = static_cast<int>(at - payments_.payments.begin());
  payments_.payments.insert(at, pay);
  list_->Rebuild();
  list_->setCurrentRow(index);
  ShowRemaining();
  modified_ = true;
}

void CPay4InvDlg::EditPayment() {
  const int at = list_->currentRow();
  if (at < 0 || at >= static_cast<int>(payments_.payments.size())) return;
  // Edited as a copy, so a cancelled dialog leaves the listed payment as it was.
  DocPayment pay = payments_.payments[static_cast<std::size_t>(at)];
  // A payment in the invoice's own currency takes the invoice's current rate, whatever rate it was
  // stored with.
  if (pay.currency == payments_.currency) pay.rate1 = payments_.rate;
  // Forms above 3 enter the payment dialog as 0, the unspecified form.
  if (pay.method > 3) pay.method = 0;
  if (!EditInvoicePayment(context_, payments_, true, pay, this)) return;
  // Replaced in place: the date is kept when editing, so the order of the list cannot change.
  payments_.payments[static_cast<std::size_t>(at)] = pay;
  list_->Rebuild();
  list_->setCurrentRow(at);
  ShowRemaining();
  modified_ = true;
}

void CPay4InvDlg::DeletePayment() {
  const int at = list_->currentRow();
  if (at < 0 || at >= static_cast<int>(payments_.payments.size())) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  payments_.payments.erase(payments_.payments.begin() + at);
  list_->Rebuild();
  // Keeps the selection at the same place, or moves it to the new last row. Deleting row 2 of
  // three payments selects row 1; deleting the only payment gives -1, no selection.
  list_->setCurrentRow(std::min(at, static_cast<int>(payments_.payments.size()) - 1));
  ShowRemaining();
  modified_ = true;
}

// Closes the dialog only when the save succeeds. After any other result it stays open, and the
// user can go on working or cancel.
void CPay4InvDlg::OnOK() {
  const PaymentsSaveResult result = SaveInvoicePayments(db_, payments_);
  if (result == PaymentsSaveResult::kSaved) {
    EndDialog(IDOK);
    return;
  }
  if (result == PaymentsSaveResult::kChangedElsewhere) {
    // Redraws from payments_ as the save call left it and treats that state as unmodified, so
    // Cancel will not ask about it.
    list_->Rebuild();
    ShowRemaining();
    modified_ = false;
  }
}

void CPay4InvDlg::OnCancel() {
  if (modified_) {
    const int answer = MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      // Answering yes goes through the normal save, so a save that does not succeed keeps the
      // dialog open instead of losing the changes. Answering no falls through and drops them.
      OnOK();
      return;
    }
  }
  EndDialog(IDCANCEL);
}
