#include "bank/ui/controls/bankpg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "bank/banks/bankaccounts.h"
#include "bank/banks/bankrecord.h"
#include "base/text/identifiers.h"
#include "baseui/ui/dialogs/ctrlid.h"

CBankPg::CBankPg(QWidget* parent) : BasePage(kTemplateId, 0, parent) {
  SetTitle(QStringLiteral("Bank"));
}

void CBankPg::CreateControls() {
  auto* form = new QFormLayout(this);
  account_ = new QLineEdit(this);
  account_->setMaxLength(60);
  account_->setMinimumWidth(280);
  SetCtrlId(account_, kAccountId);
  bankName_ = new QLabel(this);
  SetCtrlId(bankName_, kBankNameId);
  form->addRow(new QLabel(QStringLiteral("&Numer rachunku:"), this), account_);
  form->addRow(new QLabel(QStringLiteral("Bank:"), this), bankName_);
  connect(account_, &QLineEdit::editingFinished, this, [this] { ShowBankName(); });
  connect(account_, &QLineEdit::textEdited, this, [this] { SetModified(); });
  account_->setText(QString::fromStdString(FormatAccountForUser(pending_)));
  ShowBankName();
}

void CBankPg::SetAccount(std::string_view account) {
  pending_ = std::string(account);
  if (!account_) return;
  account_->setText(QString::fromStdString(FormatAccountForUser(account)));
  ShowBankName();
}

std::string CBankPg::GetAccount() const {
  if (!account_) return pending_;
  const std::string typed = account_->text().trimmed().toStdString();
  std::string normalized;
  return NormalizeBankAccount(typed, normalized) ? normalized : typed;
}

QString CBankPg::BankName() const { return bankName_ ? bankName_->text() : QString(); }

void CBankPg::ShowBankName() {
  bankName_->setText(QString::fromStdString(LookupBankName(GetAccount())));
}
