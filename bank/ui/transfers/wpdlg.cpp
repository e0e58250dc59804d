#include "bank/ui/transfers/wpdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "bank/banks/bankaccounts.h"
#include "bank/banks/bankrecord.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/uitext.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/bankaccount.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

bool IsValidIbanText(const std::string& text) {
  return ValidateIban(text, nullptr, nullptr, nullptr, false);
}

std::string Text(const QLineEdit* edit) { return S(edit->text()); }

QLineEdit* LineEdit(QWidget* parent, int id, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  SetCtrlId(edit, id);
  return edit;
}

}  // namespace

std::string ValidTransferAccount(const std::string& text) {
  std::string account;
  if (!IsValidIbanText(text) || !NormalizeBankAccount(text, account)) return {};
  return account;
}

CWPDlg::CWPDlg(unsigned templateId, std::int32_t firm, QWidget* parent)
    : BaseDlg(templateId, 3, parent), firmId(firm), date(GetToday()) {
  QWidget* body = Body();
  grid_ = new QGridLayout(body);
  payerNameEdit_ = LineEdit(body, kPayerNameId, kLineLength);
  payerNameEdit_->setMinimumWidth(330);
  payerAddressEdit_ = LineEdit(body, kPayerAddressId, kLineLength);
  accountCombo_ = new BankAcctCombo(body);
  SetCtrlId(accountCombo_, kPayerAccountId);
  payeeNameEdit_ = LineEdit(body, kPayeeNameId, kLineLength);
  payeeAddressEdit_ = LineEdit(body, kPayeeAddressId, kLineLength);
  payeeAccountEdit_ = LineEdit(body, kPayeeAccountId, 60);
  payeeBank_ = new Label(QString(), true, body);
  SetCtrlId(payeeBank_, kPayeeBankId);
  amountEdit_ = new UNumEdit8d2(body);
  SetCtrlId(amountEdit_, kAmountId);
  dateCombo_ = new CDateCombo(body);
  SetCtrlId(dateCombo_, kDateId);

  payerAccountLabel_ = new QLabel(QStringLiteral("Rachunek &zleceniodawcy:"), body);
  int row = 0;
  grid_->addWidget(new QLabel(QStringLiteral("Zlecenio&dawca:"), body), row, 0);
  grid_->addWidget(payerNameEdit_, row++, 1, 1, 3);
  grid_->addWidget(payerAddressEdit_, row++, 1, 1, 3);
  grid_->addWidget(payerAccountLabel_, row, 0);
  grid_->addWidget(accountCombo_, row++, 1, 1, 3);
  grid_->addWidget(new HorzLine(body), row++, 0, 1, 4);
  grid_->addWidget(new QLabel(QStringLiteral("&Odbiorca:"), body), row, 0);
  grid_->addWidget(payeeNameEdit_, row++, 1, 1, 3);
  grid_->addWidget(payeeAddressEdit_, row++, 1, 1, 3);
  grid_->addWidget(new QLabel(QStringLiteral("Nr r-ku odbiorcy:"), body), row, 0);
  grid_->addWidget(payeeAccountEdit_, row++, 1, 1, 3);
  grid_->addWidget(payeeBank_, row++, 1, 1, 3);
  grid_->addWidget(new QLabel(QStringLiteral("&Kwota:"), body), row, 0);
  grid_->addWidget(amountEdit_, row, 1);
  grid_->addWidget(new QLabel(QStringLiteral("D&ata:"), body), row, 2, Qt::AlignRight);
  grid_->addWidget(dateCombo_, row++, 3);
  grid_->setColumnStretch(1, 1);

  connect(payeeAccountEdit_, &QLineEdit::editingFinished, this, [this] { ShowPayeeBank(); });
}

CWPDlg::~CWPDlg() = default;

int CWPDlg::NextRow() const { return grid_->rowCount(); }

bool CWPDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  DoDataExchange(false);
  return result;
}

void CWPDlg::ShowPayeeBank() {
  payeeBank_->setText(Q(LookupBankName(ValidTransferAccount(Text(payeeAccountEdit_)))));
}

void CWPDlg::ShowPayee() {
  payeeNameEdit_->setText(Q(payeeName));
  payeeAddressEdit_->setText(Q(payeeAddress));
  payeeAccountEdit_->setText(Q(FormatAccountForUser(payeeAccount)));
  ShowPayeeBank();
}

bool CWPDlg::Refuse(QWidget* field, const std::string& reason) {
  MsgBox(reason, MB_OK | MB_ICONEXCLAMATION);
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  return false;
}

bool CWPDlg::DoDataExchange(bool save) {
  if (!save) {
    payerNameEdit_->setText(Q(payerName));
    payerAddressEdit_->setText(Q(payerAddress));
    if (!payerAccount.empty() || accountCombo_->count() == 0) {
      accountCombo_->SetAccountText(payerAccount);
    }
    ShowPayee();
    amountEdit_->SetAmount(amount);
    dateCombo_->SetDate(date);
    return true;
  }
  if (Text(payeeNameEdit_).empty()) return Refuse(payeeNameEdit_, "Brak nazwy odbiorcy.");
  const std::string payee = ValidTransferAccount(Text(payeeAccountEdit_));
  if (payee.empty())
    return Refuse(payeeAccountEdit_, "Błędny numer rachunku odbiorcy: " +
                                         Text(payeeAccountEdit_));
  const std::string payerText = accountCombo_->SelectedAccount();
  std::string payer;
  if (!payerText.empty()) {
    payer = ValidTransferAccount(payerText);
    if (payer.empty())
      return Refuse(accountCombo_, "Błędny numer rachunku zleceniodawcy: " + payerText);
  }
  const CAmount value = amountEdit_->GetAmount();
  if (value.IsNull() || value <= CAmount())
    return Refuse(amountEdit_, "Kwota przelewu musi być większa od zera.");
  if (dateCombo_->IsEmpty() || !dateCombo_->IsValid() || dateCombo_->GetDate().IsNull()) {
    MsgBoxId(61223);
    dateCombo_->setFocus();
    return false;
  }
  payerName = Text(payerNameEdit_);
  payerAddress = Text(payerAddressEdit_);
  payerAccount = payer;
  payeeName = Text(payeeNameEdit_);
  payeeAddress = Text(payeeAddressEdit_);
  payeeAccount = payee;
  amount = value;
  date = dateCombo_->GetDate();
  return true;
}

void CWPDlg::PresetFormData(const TransferData& transfer) {
  payerName = transfer.payerName;
  payerAddress = transfer.payerAddress;
  payerAccount = transfer.payerAccount;
  payeeName = transfer.payeeName;
  payeeAddress = transfer.payeeAddress;
  payeeAccount = transfer.payeeAccount;
  amount = transfer.amount;
  if (!transfer.date.IsNull()) date = transfer.date;
}

void CWPDlg::FillFormData(TransferData& transfer) const {
  transfer.payerName = payerName;
  transfer.payerAddress = payerAddress;
  transfer.payerAccount = payerAccount;
  transfer.payeeName = payeeName;
  transfer.payeeAddress = payeeAddress;
  transfer.payeeAccount = payeeAccount;
  transfer.amount = amount;
  transfer.date = date;
  transfer.currency = "PLN";
  transfer.firmId = firmId;
  transfer.handled = 0;
}
