#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "firms/accounts.h"
#include "firms/dictstore.h"

class PushBtn;
class QListWidget;
class QTreeWidget;

// "Zestawy kont": the chart-of-accounts sets and their accounts. Mode 1
// manages them; mode 0 also chooses a set ("Wybierz"). A set ID other than -1
// is selected at the start.
class CPlanKDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 215;

  CPlanKDlg(int mode, std::int32_t setId, QWidget* parent = nullptr);

  // After IDOK in mode 0: the chosen set.
  std::int32_t ChosenSet() const { return chosen_; }

  QListWidget* Sets() const { return sets_; }
  QTreeWidget* Accounts() const { return accounts_; }
  // Selects the set of the ID; false when it is not listed.
  bool SelectSet(std::int32_t setId);
  std::int32_t CurrentSet() const;

  // The set and account commands (the buttons).
  void NewSet();
  void RenameSet();
  void DeleteSet();
  void NewAccount();
  void EditAccount();
  void DeleteCurrentAccount();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillSets(std::int32_t select);
  void FillAccounts();
  void UpdateButtons();

  int mode_;
  std::int32_t start_;
  std::int32_t chosen_ = 0;
  std::vector<AccountSet> setList_;
  std::vector<AcctEntry> accountList_;
  QListWidget* sets_ = nullptr;
  QTreeWidget* accounts_ = nullptr;
  PushBtn* renameSet_ = nullptr;
  PushBtn* deleteSet_ = nullptr;
  PushBtn* newAccount_ = nullptr;
  PushBtn* editAccount_ = nullptr;
  PushBtn* deleteAccount_ = nullptr;
};

// The editor of one account of a set.
class AccountDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 216;
  explicit AccountDlg(QWidget* parent = nullptr);
  AcctEntry account;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
};

// The accounts of the firm's set: with a number (in/out) the user picks an
// account starting from it, true with the chosen account (its number in
// *number, the whole account in *chosen); group other than 0 offers only the
// accounts of that kind. Without a number the set is browsed and edited
// (false). A firm without a set is told (false).
bool FindAccountForFirm(std::int32_t firmId, std::string* number, int group, QWidget* parent,
                        AcctEntry* chosen = nullptr);

// With a parent: lets the user choose (or take away) the firm's account set
// and stores it. Whether the firm uses a set afterwards.
bool GetFirmAccountSetStatus(std::int32_t firmId, QWidget* parent);
