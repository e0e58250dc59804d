#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "shell/users/useradmin.h"

class CUGListBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Użytkownicy" and "Grupy": the administrator's lists of users and groups.
// Every change goes to the tables at once and the list is read again.
class UGListDlg : public BaseDlg {
  Q_OBJECT
 public:
  CUGListBox* List() const { return list_; }
  QPushButton* Button(int id) const;

 protected:
  UGListDlg(unsigned templateId, bool users, QWidget* parent);
  void CreateControls() override;
  bool OnInitDialog() override;

  // Reads the list again and selects the item of the ID, else the index
  // (the last one when beyond the end).
  void Fill(int index, std::int32_t id = 0);
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnPassword();
  void OnRights();
  void OnMembership();

 private:
  struct ListButton;
  static std::vector<ListButton> Buttons(bool users);
  bool EditItem(UGItem& item);

  bool users_;
  CUGListBox* list_ = nullptr;
};

class UsersDlg : public UGListDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 389;
  explicit UsersDlg(QWidget* parent = nullptr);
};

class GroupsDlg : public UGListDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 393;
  explicit GroupsDlg(QWidget* parent = nullptr);
};

// "Użytkownik": name (capitals, 10), first name and surname (50) and the
// operator ID in the partner system; the folder of an existing user.
class UserDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 388;
  explicit UserDlg(QWidget* parent = nullptr);

  UGItem user;  // ID 0 for a new user; flag is the operator ID

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* descr_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QLabel* folder_ = nullptr;
};

// "Grupa": name (capitals, 10) and description (50).
class GroupDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 392;
  explicit GroupDlg(QWidget* parent = nullptr);

  UGItem group;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* descr_ = nullptr;
};

// The users and groups commands' dialogs, modal without a parent.
void ShowUsersDialog();
void ShowGroupsDialog();
