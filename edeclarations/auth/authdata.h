#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"

// The income of the return of the year two years back that proves who a
// natural person is (table auth of the main database, per NIP or PESEL
// digits and year; -1 means unknown).
inline constexpr int kFirstIncomeYear = 2010;

// The years the amounts can be entered for: 2010 to last year.
int LastIncomeYear();
// The amounts stored for the person, every year of the range (-1 without a row).
std::map<int, CAmount> LoadPriorYearIncomes(std::string_view nip, std::string_view pesel);
// Writes the amounts under each identifier the person has: -1 deletes a row.
// False after a database error (told).
bool StorePriorYearIncomes(std::string_view nip, std::string_view pesel,
                           const std::map<int, CAmount>& incomes);
// Stores one amount ([Settings] "SaveIncomes" on).
void SavePriorYearIncome(std::string_view nip, std::string_view pesel, int year, CAmount amount);

// The owner list's command: the amounts of every year in the incomes dialog.
struct IncomesRequest {
  std::string nip, pesel;
  std::map<int, CAmount> incomes;
  // Stores the amounts the dialog confirms; false keeps it open.
  std::function<bool(const std::map<int, CAmount>&)> store;
};
using IncomesEditor = std::function<bool(IncomesRequest& request)>;
IncomesEditor SetIncomesEditor(IncomesEditor editor);
void EditPriorYearIncome(std::string_view nip, std::string_view pesel);

// What the authorisation dialog shows and returns.
struct AuthorizationRequest {
  bool hasNip = false;
  std::string nip, pesel, firstName, surname;
  PackedDate birth = 0;  // 0: asked for in the dialog
  int year = 0;
  CAmount income;  // prefilled, then as entered
};
using AuthorizationAsker = std::function<bool(AuthorizationRequest& request)>;
AuthorizationAsker SetAuthorizationAsker(AuthorizationAsker asker);
// The amount, -1 when cancelled; the birth date comes back when entered.
CAmount AskAuthorizationData(bool hasNip, std::string_view nip, std::string_view pesel,
                             std::string_view firstName, std::string_view surname,
                             PackedDate& birth, int year);

// The namespace of the signature definitions (authorisation data).
inline constexpr const char* kAuthorizationNamespace =
    "http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Podpis/";

// The document with the authorisation block appended (to a copy), with the
// XML declaration; empty when the data are missing or the user cancels.
std::string BuildAuthorizedDocument(const XmlElemRef& root, const PackedDate* birthHint);
