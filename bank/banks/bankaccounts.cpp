/*
 * Keeps a firm's bank accounts in the table BankAcct and builds the lists from which one is
 * chosen. Adding and changing first pass the account through Prepare, which brings it to the kept
 * form, and then write it in one transaction that also moves the default mark. Reading goes
 * through ReadBankAccounts, whose rows feed the search for the home account and both list loaders;
 * SelectIn then picks the item to show as selected. The currency-first key order of the table
 * carries both the clearing of marks and the choice of a first account.
 */
#include "bank/banks/bankaccounts.h"

#include <algorithm>

#include "bank/common/transaction.h"
#include "bank/rates/ratedates.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/bankaccount.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

BankAccount ReadRow(dao::CdbRecordset& rs) {
  BankAccount a;
  ReadFieldString(rs, "cy", &a.currency);
  ReadFieldString(rs, "account", &a.account);
  ReadFieldString(rs, "descr", &a.description);
  std::uint8_t isDefault = 0;
  ReadFieldBool(rs, "default", &isDefault);
  a.isDefault = isDefault != 0;
  return a;
}

dao::CdbRecordset OpenAccounts(dao::CdbDatabase& db, bool readOnly) {
  // SetIndex and Seek work on table-type recordsets only, hence dbOpenTable.
  dao::CdbRecordset rs =
      db.OpenRecordset("BankAcct", dao::dbOpenTable, readOnly ? dao::dbReadOnly : 0);
  // The index sets the reading order as well as the key parts Seek expects: currency, then
  // account.
  rs.SetIndex("PrimaryKey");
  return rs;
}

// The account as kept, or false after telling the user why not.
bool Prepare(const BankAccount& in, BankAccount& out) {
  // Carries over currency, description and mark; after this only the account is replaced, by its
  // normalised form.
  out = in;
  if (!IsCurrencyCode(in.currency)) {
    MsgBox("Błędny kod waluty rachunku: " + in.currency, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!NormalizeBankAccount(in.account, out.account)) {
    MsgBox("Błędny numer rachunku bankowego: " + in.account, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// Takes the default mark from every other account of the currency.
void ClearOtherDefaults(dao::CdbRecordset& rs, const BankAccount& keep) {
  // Seeking with the currency alone lands on its first row, so the loop may end at the first row
  // of another currency.
  for (rs.Seek(">=", {dao::Variant(keep.currency)}); !rs.GetNoMatch() && !rs.GetEOF();
       rs.MoveNext()) {
    const BankAccount a = ReadRow(rs);
    if (a.currency != keep.currency) break;
    // The row with the kept number is skipped, since its mark is the caller's to write; unmarked
    // rows need no update.
    if (a.account == keep.account || !a.isDefault) continue;
    rs.Edit();
    WriteFieldBool(rs, "default", false);
    rs.Update();
  }
}

void WriteRow(dao::CdbRecordset& rs, const BankAccount& a) {
  SetFieldString(rs, "cy", a.currency);
  SetFieldString(rs, "account", a.account);
  // Rows of older databases hold no description; the column takes no empty text.
  rs.SetField("descr", TextToVariantOrNull(a.description));
  WriteFieldBool(rs, "default", a.isDefault);
}

// Returns false in either case, so a catch block can pass the result straight on.
bool ShowAccountError(const dao::CdbException& e, const std::string& account) {
  if (e.Number() == dao::err::kDuplicateKey)
    MsgBox("Rachunek " + account + " jest już na liście rachunków firmy.", MB_OK | MB_ICONWARNING);
  else
    ShowDaoError(e);
  return false;
}

// Tries ever weaker matches while at is still -1: the wanted account, the currency's default, its
// first account, then item 0. With select empty, currency "EUR" and items PLN, EUR, EUR (default),
// the result is 2; without the mark it would be 1.
void SelectIn(BankAcctList& list, std::string_view currency, std::string_view select) {
  auto find = [&](auto pred) {
    const auto it = std::find_if(list.items.begin(), list.items.end(), pred);
    return it == list.items.end() ? -1 : static_cast<int>(it - list.items.begin());
  };
  // Must outlive the if below, because select becomes a view of this string and the search still
  // reads it.
  std::string normalized;
  if (!select.empty() && NormalizeBankAccount(select, normalized)) select = normalized;
  int at = select.empty() ? -1 : find([&](const BankAccount& a) { return a.account == select; });
  if (at < 0)
    at = find([&](const BankAccount& a) { return a.currency == currency && a.isDefault; });
  if (at < 0) at = find([&](const BankAccount& a) { return a.currency == currency; });
  if (at < 0 && !list.items.empty()) at = 0;
  list.selected = at;
}

}  // namespace

bool NormalizeBankAccount(std::string_view text, std::string& normalized) {
  std::string country, account;
  if (ValidateIban(text, &country, nullptr, &account, true)) {
    // The Polish form drops its two country letters, so "PL" and 26 digits are kept as the 26
    // digits alone.
    normalized = country == "PL" ? account.substr(2) : account;
    return true;
  }
  std::string bic;
  if (SplitAccountAndBic(text, nullptr, &bic, &account)) {
    std::string kept;
    for (char c : account)
      if (c != ' ' && c != '\t') kept += c;
    // An account part of nothing but blanks is refused; normalized is then left as the caller had
    // it.
    if (kept.empty()) return false;
    normalized = kept + "/" + bic;
    return true;
  }
  return false;
}

std::string FormatAccountForUser(std::string_view account) {
  // A leading digit means the country letters were dropped when the account was kept, so the
  // formatter is told not to show them.
  const bool bare = !account.empty() && account.front() >= '0' && account.front() <= '9';
  return FormatBankAccount(account, !bare, true);
}

std::vector<BankAccount> ReadBankAccounts(dao::CdbDatabase& firmDb) {
  std::vector<BankAccount> accounts;
  dao::CdbRecordset rs = OpenAccounts(firmDb, true);
  for (; !rs.GetEOF(); rs.MoveNext()) accounts.push_back(ReadRow(rs));
  return accounts;
}

bool AddBankAccount(dao::CdbDatabase& firmDb, const BankAccount& account) {
  BankAccount a;
  if (!Prepare(account, a)) return false;
  try {
    // Clearing the other marks and adding the row succeed or fail together; a duplicate key must
    // not cost another account its mark.
    RunInTransaction([&] {
      dao::CdbRecordset rs = OpenAccounts(firmDb, false);
      if (a.isDefault) ClearOtherDefaults(rs, a);
      rs.AddNew();
      WriteRow(rs, a);
      rs.Update();
    });
  } catch (const dao::CdbException& e) {
    return ShowAccountError(e, a.account);
  }
  return true;
}

// The row is sought by its old key, compared as given, so number must be in the kept form, without
// separators.
bool ChangeBankAccount(dao::CdbDatabase& firmDb, std::string_view currency, std::string_view number,
                       const BankAccount& changed) {
  BankAccount a;
  if (!Prepare(changed, a)) return false;
  try {
    RunInTransaction([&] {
      dao::CdbRecordset rs = OpenAccounts(firmDb, false);
      // Has to come before the Seek, as it moves the current row. When the number changes, the old
      // row may lose its own mark here, but WriteRow sets it again.
      if (a.isDefault) ClearOtherDefaults(rs, a);
      rs.Seek("=", {dao::Variant(currency), dao::Variant(number)});
      if (rs.GetNoMatch()) {
        rs.AddNew();  // gone meanwhile (another workstation): kept as new
      } else {
        rs.Edit();
      }
      WriteRow(rs, a);
      rs.Update();
    });
  } catch (const dao::CdbException& e) {
    return ShowAccountError(e, a.account);
  }
  return true;
}

bool DeleteBankAccount(dao::CdbDatabase& firmDb, std::string_view currency,
                       std::string_view number) {
  try {
    dao::CdbRecordset rs = OpenAccounts(firmDb, false);
    rs.Seek("=", {dao::Variant(currency), dao::Variant(number)});
    // A row that is already gone counts as deleted and gives true.
    if (!rs.GetNoMatch()) rs.Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string GetFirmHomeAccount(dao::CdbDatabase& firmDb) {
  std::string first;
  for (const BankAccount& a : ReadBankAccounts(firmDb)) {
    if (a.currency != "PLN") continue;
    if (a.isDefault) return a.account;
    // Remembers the first PLN account but reads on, since a marked one may still follow.
    if (first.empty()) first = a.account;
  }
  return first;
}

std::string GetFirmHomeAccount(std::int32_t firmId) {
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    return GetFirmHomeAccount(*ref.GetDatabase());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return {};
  }
}

BankAcctList LoadBankAcctList(dao::CdbDatabase& firmDb, std::string_view currency,
                              std::string_view select, int flags) {
  BankAcctList list;
  // The currency is emptied explicitly: the struct's default "PLN" would let this item pass for
  // the first PLN account in SelectIn.
  if (flags & kBankAcctListEmptyItem) list.items.push_back(BankAccount{"", "", "", false});
  for (BankAccount& a : ReadBankAccounts(firmDb)) list.items.push_back(std::move(a));
  SelectIn(list, currency, select);
  return list;
}

// Filters while loading, so a select of another currency is not in the list and the choice falls
// to the default or first account.
BankAcctList LoadBankAcctListForFirm(std::int32_t firmId, std::string_view currency,
                                     std::string_view select, int flags) {
  BankAcctList list;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    if (flags & kBankAcctListEmptyItem) list.items.push_back(BankAccount{"", "", "", false});
    for (BankAccount& a : ReadBankAccounts(*ref.GetDatabase()))
      if (currency.empty() || a.currency == currency) list.items.push_back(std::move(a));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // A fresh list drops whatever was loaded before the error, the empty item included, and leaves
    // selected at -1.
    return {};
  }
  SelectIn(list, currency, select);
  return list;
}
