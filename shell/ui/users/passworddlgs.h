#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "baseui/ui/dialogs/basedlg.h"

class CheckBox;
class PasswordPair;

// "Zmiana hasła" of the users dialog: the administrator sets a user's new
// password (at least 5 characters, in capitals).
class SetPwdDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 396;
  SetPwdDlg(std::int32_t userId, const QString& userName, QWidget* parent = nullptr);
  ~SetPwdDlg() override;

  PasswordPair& Password() const { return *password_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::int32_t userId_;
  QString userName_;
  std::unique_ptr<PasswordPair> password_;
  CheckBox* show_ = nullptr;
};

// "Zmiana hasła" of the logged-in person: the old password, the new one and
// its repetition.
class ChngPwdDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 195;
  explicit ChngPwdDlg(QWidget* parent = nullptr);
  ~ChngPwdDlg() override;

  PasswordPair& Old() const { return *old_; }
  PasswordPair& New() const { return *new_; }
  PasswordPair& Repeated() const { return *repeated_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::unique_ptr<PasswordPair> old_;
  std::unique_ptr<PasswordPair> new_;
  std::unique_ptr<PasswordPair> repeated_;
  CheckBox* show_ = nullptr;
};

// The password command: runs ChngPwdDlg modally without a parent.
void ShowChangePasswordDialog();
