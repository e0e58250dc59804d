#pragma once

#include <QComboBox>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/banks/bankaccounts.h"
#include "baseui/ui/controls/basecombo.h"
#include "platform/dao/database.h"

// The combo of a firm's bank accounts. Each item shows the account in groups,
// its currency when not PLN and its description; an account may also be typed
// (the payer of a transfer without a firm).
class BankAcctCombo : public ComboBox {
  Q_OBJECT
 public:
  explicit BankAcctCombo(QWidget* parent = nullptr);

  // Every account of the firm's database; selects `select` when listed, else
  // the default account of the currency, else its first, else the first item.
  // A database error is shown and leaves the combo empty.
  void Load(platform::dao::CdbDatabase& firmDb, std::string_view currency, std::string_view select,
            int flags = 0);
  // The firm's accounts of that currency (all when empty); `filter` is the
  // account to select. Errors leave the combo empty.
  void LoadForFirm(std::int32_t firmId, std::string_view currency, std::string_view filter,
                   int flags = 0);
  // Takes the place of the dialog's combo with that control id.
  bool AttachToDlgItem(int ctrlId, QWidget* dialog);

  // 1 when the selected account is in that currency, -1 when in another, 0
  // when nothing is selected or the account has no currency (a typed one).
  int CompareCurrency(std::string_view code) const;
  // The selected account (normalised), or the typed text: normalised when it
  // reads as an account, else as typed; empty when none.
  std::string SelectedAccount() const;
  // Nothing when the selected account is in that currency; otherwise the
  // currency's default account, else its first, else the first item.
  void SelectForCurrency(std::string_view code);
  // Shows the account: the listed item of it, else the text.
  void SetAccountText(std::string_view account);

  const std::vector<BankAccount>& Accounts() const { return accounts_; }
  // The item of a listed account, -1 for a typed text.
  int SelectedListIndex() const;

 private:
  void Fill(const BankAcctList& list);

  // The items' accounts (the empty item an empty account).
  std::vector<BankAccount> accounts_;
};

// The text an account combo shows for an account.
QString BankAccountItemText(const BankAccount& account);

// Fills a currency combo from table waluty of the main database: "PLN" first,
// then the active currencies, each item starting with its code; the code given
// is listed (even when inactive) and selected. A database error is shown and
// leaves only "PLN" and the code.
void FillCurrencyCombo(QComboBox* combo, std::string_view code);
// The code of the selected item of such a combo ("PLN" when none).
std::string SelectedCurrency(const QComboBox* combo);
