#pragma once

#include <string>
#include <string_view>

#include "baseui/ui/dialogs/basepage.h"

class QLabel;
class QLineEdit;

// The bank-account page (template 272 "Bank") of the owner and employee
// sheets: the account, shown in groups, with the name of its bank below.
class CBankPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 272;
  static constexpr int kAccountId = 2721;
  static constexpr int kBankNameId = 2722;

  explicit CBankPg(QWidget* parent = nullptr);

  // Shows a stored account formatted.
  void SetAccount(std::string_view account);
  // The account normalised when it reads as one, else the text as typed.
  std::string GetAccount() const;
  // The bank's name as the page shows it.
  QString BankName() const;

 protected:
  void CreateControls() override;

 private:
  void ShowBankName();

  QLineEdit* account_ = nullptr;
  QLabel* bankName_ = nullptr;
  std::string pending_;
};
