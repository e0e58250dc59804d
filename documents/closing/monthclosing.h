#pragma once

#include <array>
#include <cstdint>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/database.h"

// Month closing of a firm (table pms): a month closed for documents takes no
// new, changed, deleted or imported document; one closed for payroll no
// change of payroll data. A month without a row is open.
//
// The tests fail closed: when the row cannot be read (a database failure,
// shown) the answer is Unknown, which callers treat as not open, without
// telling the user the month is closed.
enum class MonthState { Open, Closed, Unknown };

MonthState GetMonthStateForDocuments(std::int32_t firmId, int year, int month);
MonthState GetMonthStateForPayroll(std::int32_t firmId, int year, int month);
// The same on an open firm database.
MonthState GetMonthStateForDocuments(platform::dao::CdbDatabase& db, int year, int month);

// True unless the month is known to be open.
bool IsMonthClosedForDocuments(std::int32_t firmId, int year, int month);
bool IsMonthClosedForPayroll(std::int32_t firmId, int year, int month);

// The refusals of a month closed for documents.
inline constexpr unsigned kMsgMonthClosedForNew = 65146;     // adding, posting, editing
inline constexpr unsigned kMsgMonthClosedForDelete = 65147;  // deleting
inline constexpr unsigned kMsgMonthClosedForImport = 65232;  // importing

// True when the month is open for documents. A closed month is refused with
// the string-table message (%1 the month as "MAR.2024"); an unknown state
// was told already.
bool CheckMonthOpenForDocuments(platform::dao::CdbDatabase& db, int year, int month,
                                unsigned closedMessageId);

// Sets the month's mark (adding its row when missing). False after a
// database failure (shown).
bool SetMonthClosedForDocuments(std::int32_t firmId, int year, int month, bool closed);
bool SetMonthClosedForPayroll(std::int32_t firmId, int year, int month, bool closed);

// The first month (MonthIndex) from the month of `from` to that of `to`
// that is closed for payroll; 0 when none, -1 when it cannot be told (a
// database failure, shown).
int FirstClosedPayrollMonth(std::int32_t firmId, PackedDate from, PackedDate to);

// The per-month settings of the VAT sales division for months of a year.
struct MonthSettings {
  struct Row {
    std::uint8_t not_pv0a = 0;  // flag a, as stored (inverted)
    std::uint8_t pv0b = 0;
    std::uint8_t pv2 = 0;  // MonthSums::GetAmount selector
    CAmount pv1ed;
  };

  MonthSettings(std::int32_t firmId, int year, int firstMonth, int lastMonth);
  // Fills the rows of the range from pms. False after a database failure
  // (shown).
  bool Load();

  std::int32_t firmId;
  std::int16_t year;
  std::uint8_t firstMonth;
  std::uint8_t lastMonth;
  std::array<Row, 12> rows{};  // by month - 1
};

// Stores a month's settings: not_pv0a = not flagA, pv0b = flagB, pv2 =
// selector, pv1ed = the typed amount. False after a database failure (shown).
bool SaveMonthVatSettings(std::int32_t firmId, int year, int month, bool flagA, bool flagB,
                          std::uint8_t selector, CAmount typedAmount);
