#pragma once

#include <cstdint>
#include <string>

#include "bank/banks/bankaccounts.h"
#include "bank/banks/bankrecord.h"
#include "bank/ui/windows/listframe.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The banks window (menu 402, "Banki"): the bank dictionary of the main
// database, one window in the program.
class CBankBroMDI : public CBankListFrame {
  Q_OBJECT
 public:
  CBankBroMDI();
  ~CBankBroMDI() override;

  // Builds the window and makes it an MDI child.
  bool Create();
  std::string GetInstanceKey() const override { return "Banki"; }

  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;
  const BankRecord& Current() const { return current_; }

 private:
  void Edit(bool isNew);
  BankRecord current_;
};

// The editor of a bank: every field of the bank block.
class CBankDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 402;
  static constexpr int kFirstFieldId = 4021;

  explicit CBankDlg(const BankRecord& bank, QWidget* parent = nullptr);
  BankRecord bank;
  QLineEdit* Field(int index) const;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  std::vector<std::pair<BankRecord::Field, QLineEdit*>> fields_;
};

// Opens the banks window, or activates it when open (main menu 32780).
void OpenBanksWindow();

// A firm's bank accounts (table BankAcct of its database), one window per firm.
class AcctMDI : public CBankListFrame {
  Q_OBJECT
 public:
  AcctMDI(std::int32_t firmId, const std::string& shortName);
  ~AcctMDI() override;

  bool Create();
  std::string GetInstanceKey() const override;
  std::int32_t FirmId() const { return firmId_; }

  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;
  const BankAccount& Current() const { return current_; }

 private:
  void Edit(bool isNew);
  std::int32_t firmId_;
  std::string shortName_;
  DbRef db_;
  BankAccount current_;
};

// The editor of an account: currency, number, description, default mark.
class CBankAcctDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 403;
  static constexpr int kCurrencyId = 4031;
  static constexpr int kAccountId = 4032;
  static constexpr int kDescriptionId = 4033;
  static constexpr int kDefaultId = 4034;

  CBankAcctDlg(const BankAccount& account, bool isNew, QWidget* parent = nullptr);
  BankAccount account;

  QComboBox* CurrencyCombo() const { return currency_; }
  QLineEdit* AccountEdit() const { return number_; }
  QLineEdit* DescriptionEdit() const { return description_; }
  QCheckBox* DefaultCheck() const { return default_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QComboBox* currency_;
  QLineEdit* number_;
  QLineEdit* description_;
  QCheckBox* default_;
};

// The firm's bank accounts window: activated when open, else made (the firm
// list's command 32828). The third argument is kept for callers that pass a
// list row or code; it is not used.
void OpenBankAccountsWindow(std::int32_t firmId, const std::string& shortName, long row = 0);
