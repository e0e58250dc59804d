#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// An owner's vehicle bills (W3 of the owner database) of one month and the
// kinds of car expenses (W3_opis of the main database).

inline constexpr const char* kAllVehicles = "Wszystkie";

struct BillRow {
  std::string vehicle;
  PackedDate date = 0;
  std::string number;
  std::string description;
  CAmount value;
};

// The month's bills as a dynaset: of one vehicle (by number, then date) or
// of all ("Wszystkie", by date). The number is a bound value.
platform::dao::CdbRecordset OpenMonthBills(platform::dao::CdbDatabase& owner, int year, int month,
                                           const std::string& filter);
BillRow ReadBill(const platform::dao::CdbRecordset& rs);
// Sets the five fields of the pending row (after AddNew or Edit).
void SetBillFields(platform::dao::CdbRecordset& rs, const BillRow& bill);
// The distinct vehicles of the owner's bills in the month.
std::vector<std::string> MonthBillVehicles(platform::dao::CdbDatabase& owner, int year, int month);

// Adds a kind of expense; a text already there is no error. Other errors
// pass to the caller.
void RememberExpenseKind(platform::dao::CdbDatabase& main, const std::string& text);

// "Wydatki z tytułu używania pojazdów za <month>": 59 bills to a portrait
// page with the page's sum, the carried total and the running total; the
// file "WydatPoj" under the owner's PDF password. False unless written.
bool PrintBills(std::int32_t ownerId, const std::string& displayName, int year, int month,
                const std::vector<BillRow>& bills);
