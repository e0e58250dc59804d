#pragma once

#include <map>

#include "baseui/ui/dialogs/basedlg.h"
#include "edeclarations/auth/authdata.h"

class CDateCombo;
class CNumEdit;
class QLabel;

// "Dane autoryzacyjne": who files the declaration and the income of the
// return of two years back, in place of a signature.
class AuthDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 934;

  explicit AuthDlg(AuthorizationRequest& request, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void ShowUnknownNote();

  AuthorizationRequest& request_;
  CDateCombo* birthCombo_ = nullptr;
  QLabel* birthText_ = nullptr;
  CNumEdit* income_ = nullptr;
  QLabel* unknown_ = nullptr;
};

// "Przychody": the incomes of the years 2010 to last year that authorisation
// data prove a person by; -1 means unknown.
class IncomesDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 935;

  explicit IncomesDlg(IncomesRequest& request, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  IncomesRequest& request_;
  std::map<int, CNumEdit*> edits_;
};

void InstallAuthorizationDialogs();
