#pragma once

#include <cstdint>
#include <string>

#include "bank/transfers/transferdata.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "baseui/ui/dialogs/basedlg.h"

class BankAcctCombo;
class CDateCombo;
class CNumEdit;
class QGridLayout;
class QLabel;
class QLineEdit;

// The base of the transfer dialogs: the payer (two name and address lines and
// the account, a list of the firm's accounts or a typed one), the payee (two
// lines and the account, with its bank's name), the amount and the date. The
// caller presets the members before the run and reads them, or lets
// FillFormData fill a transfer, after OK. On OK the payee's account must be a
// valid account number, and the payer's too when one is given.
class CWPDlg : public BaseDlg {
  Q_OBJECT
 public:
  // Control ids.
  static constexpr int kPayerNameId = 9201;
  static constexpr int kPayerAddressId = 9202;
  static constexpr int kPayerAccountId = 9203;
  static constexpr int kPayeeNameId = 9204;
  static constexpr int kPayeeAddressId = 9205;
  static constexpr int kPayeeAccountId = 9206;
  static constexpr int kPayeeBankId = 9207;
  static constexpr int kAmountId = 9208;
  static constexpr int kDateId = 9209;
  // The longest name or address line.
  static constexpr int kLineLength = 70;

  CWPDlg(unsigned templateId, std::int32_t firmId, QWidget* parent);
  ~CWPDlg() override;

  std::int32_t firmId;
  std::string payerName;
  std::string payerAddress;
  // The payer's account shown when the list does not hold it (typed).
  std::string payerAccount;
  std::string payeeName;
  std::string payeeAddress;
  std::string payeeAccount;
  CAmount amount;
  CDate date;

  // The payer's accounts: callers fill them (BankAcctCombo::LoadForFirm).
  BankAcctCombo* AccountCombo() const { return accountCombo_; }
  CNumEdit* AmountEdit() const { return amountEdit_; }
  CDateCombo* DateCombo() const { return dateCombo_; }
  QLineEdit* PayeeAccountEdit() const { return payeeAccountEdit_; }

  // The dialog's common part of a transfer: names, addresses, accounts
  // (normalised), amount, date and PLN, the firm ID.
  virtual void FillFormData(TransferData& transfer) const;
  // Presets the common part from a transfer: names, addresses, accounts,
  // amount and the date when it has one.
  void PresetFormData(const TransferData& transfer);

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  QGridLayout* Grid() const { return grid_; }
  // The next free row of the grid; derived dialogs add theirs below.
  int NextRow() const;
  // Marks a wrong field, tells the reason and gives it the focus; false.
  bool Refuse(QWidget* field, const std::string& reason);
  void ShowPayeeBank();
  // Shows the payee members in their fields (after a pick).
  void ShowPayee();
  QLabel* PayerAccountLabel() const { return payerAccountLabel_; }

 private:
  QGridLayout* grid_;
  QLineEdit* payerNameEdit_;
  QLineEdit* payerAddressEdit_;
  QLabel* payerAccountLabel_;
  BankAcctCombo* accountCombo_;
  QLineEdit* payeeNameEdit_;
  QLineEdit* payeeAddressEdit_;
  QLineEdit* payeeAccountEdit_;
  QLabel* payeeBank_;
  CNumEdit* amountEdit_;
  CDateCombo* dateCombo_;
};

// The account text of a transfer field: normalised when valid (a Polish
// account as 26 digits), else empty.
std::string ValidTransferAccount(const std::string& text);
