#include "bank/ui/controls/bankacctcombo.h"

#include <QLineEdit>

#include "bank/banks/bankaccounts.h"
#include "bank/currency/currencytable.h"
#include "bank/ui/uitext.h"
#include "base/text/identifiers.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace {

int IndexOfAccount(const std::vector<BankAccount>& accounts, std::string_view number) {
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (accounts[i].account == number) return static_cast<int>(i);
  return -1;
}

}  // namespace

QString BankAccountItemText(const BankAccount& account) {
  if (account.account.empty()) return {};
  QString text = Q(FormatAccountForUser(account.account));
  if (account.currency != "PLN") text += QStringLiteral("  ") + Q(account.currency);
  if (!account.description.empty()) text += QStringLiteral("  ") + Q(account.description);
  return text;
}

BankAcctCombo::BankAcctCombo(QWidget* parent) : ComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  setMinimumContentsLength(34);
}

void BankAcctCombo::Fill(const BankAcctList& list) {
  clear();
  accounts_ = list.items;
  for (const BankAccount& a : accounts_) addItem(BankAccountItemText(a));
  setCurrentIndex(list.selected);
}

void BankAcctCombo::Load(platform::dao::CdbDatabase& firmDb, std::string_view currency,
                         std::string_view select, int flags) {
  try {
    Fill(LoadBankAcctList(firmDb, currency, select, flags));
  } catch (const platform::dao::CdbException& e) {
    Fill({});
    ShowDaoError(e);
  }
}

void BankAcctCombo::LoadForFirm(std::int32_t firmId, std::string_view currency,
                                std::string_view filter, int flags) {
  Fill(LoadBankAcctListForFirm(firmId, currency, filter, flags));
}

bool BankAcctCombo::AttachToDlgItem(int ctrlId, QWidget* dialog) {
  auto* existing = FindCtrlAs<QComboBox>(dialog, ctrlId);
  return existing && existing != this && Attach(existing);
}

int BankAcctCombo::SelectedListIndex() const {
  const int index = currentIndex();
  if (index < 0 || index >= static_cast<int>(accounts_.size())) return -1;
  // A text typed over an item is not that item.
  if (isEditable() && lineEdit()->text() != itemText(currentIndex())) return -1;
  return index;
}

int BankAcctCombo::CompareCurrency(std::string_view code) const {
  const int index = SelectedListIndex();
  if (index < 0) return 0;
  const std::string& currency = accounts_[static_cast<std::size_t>(index)].currency;
  if (currency.empty()) return 0;
  return currency == code ? 1 : -1;
}

std::string BankAcctCombo::SelectedAccount() const {
  const int index = SelectedListIndex();
  if (index >= 0) return accounts_[static_cast<std::size_t>(index)].account;
  const std::string typed = currentText().trimmed().toStdString();
  std::string normalized;
  if (NormalizeBankAccount(typed, normalized)) return normalized;
  return typed;
}

void BankAcctCombo::SelectForCurrency(std::string_view code) {
  if (CompareCurrency(code) == 1) return;
  int chosen = -1;
  for (std::size_t i = 0; i < accounts_.size(); ++i) {
    if (accounts_[i].currency != code) continue;
    if (accounts_[i].isDefault) {
      chosen = static_cast<int>(i);
      break;
    }
    if (chosen < 0) chosen = static_cast<int>(i);
  }
  setCurrentIndex(chosen < 0 ? (count() ? 0 : -1) : chosen);
}

void BankAcctCombo::SetAccountText(std::string_view account) {
  std::string normalized;
  if (!NormalizeBankAccount(account, normalized)) normalized = std::string(account);
  const int index = IndexOfAccount(accounts_, normalized);
  if (index >= 0) {
    setCurrentIndex(index);
    return;
  }
  if (isEditable()) {
    setCurrentIndex(-1);
    setEditText(Q(account.empty() ? std::string() : FormatAccountForUser(account)));
  }
}

void FillCurrencyCombo(QComboBox* combo, std::string_view code) {
  std::vector<CurrencyEntry> items;
  try {
    if (platform::dao::CdbDatabase* db = GetMainDatabase()) items = CurrencyListItems(*db, code);
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
  }
  if (items.empty() || items.front().symbol != "PLN") items.insert(items.begin(), {"PLN", "", true});
  bool listed = code.empty();
  for (const CurrencyEntry& e : items) listed = listed || e.symbol == code;
  if (!listed) items.push_back({std::string(code), "", false});
  combo->clear();
  int selected = 0;
  for (const CurrencyEntry& e : items) {
    QString text = Q(e.symbol);
    if (!e.name.empty()) text += QStringLiteral("  ") + Q(e.name);
    if (e.symbol == code) selected = combo->count();
    combo->addItem(text, Q(e.symbol));
  }
  combo->setCurrentIndex(selected);
}

std::string SelectedCurrency(const QComboBox* combo) {
  const QString code = combo->currentData().toString();
  return code.isEmpty() ? std::string("PLN") : code.toStdString();
}
