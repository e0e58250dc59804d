#pragma once

#include <QString>

#include "baseui/ui/dialogs/basedlg.h"

class QLineEdit;

// "Logowanie do programu": the user's name and password, typed in capitals.
class CLoginDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 282;

  explicit CLoginDlg(QWidget* parent = nullptr);

  QString password;
  QString userName;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
};

// "Użytkownik": the display name used while nobody is logged in.
class CUserNameDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 120;

  explicit CUserNameDlg(QWidget* parent = nullptr);

  QString name;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
};

// Makes these dialogs the ones the login and the display-name command show,
// and the system beep the sound of a refused login.
void InstallUserDialogs();
