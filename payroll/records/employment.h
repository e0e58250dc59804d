#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/dates/month.h"
#include "base/dates/packeddate.h"

namespace platform::dao {
class CdbRecordset;
}

// How many employments of one person the lists accept: adding stops there,
// while rows stored beyond it (older databases) are still loaded and kept.
inline constexpr std::size_t kMaxEmployments = 128;

// One contract of employment or annex: a row of employmt of the firm's
// database. The rows of a person are ordered by from_date, a contract before
// its annexes; an annex belongs to the nearest contract before it and keeps
// that contract's term (stored indefinite, without an end).
struct EmploymentRec {
  PackedDate from_date = 0;
  PackedDate thru_date = 0;
  std::uint8_t annex = 0;
  std::uint8_t indef = 0;
  CFraction fraction{0, 1};
  CAmount wynagr;
  CAmount premia;
  std::string pay_code;    // 2
  std::string stanowisko;  // 70
  PackedDate date_signed = 0;
  std::uint8_t staz = 0;

  // A new contract: indefinite, full time, bonus code "21".
  void SetDefaults();

  // Every employment of the employee in key order, none left out; false
  // after a database failure (shown), the list then empty.
  static bool LoadAll(std::int32_t firmId, std::int32_t employeeId, std::vector<EmploymentRec>& out);
  static bool LoadAt(std::int32_t firmId, std::int32_t employeeId, std::vector<EmploymentRec>& out) {
    return LoadAll(firmId, employeeId, out);
  }
  // The same from table employmt open on index PrimaryKey (a command that
  // reads many people keeps it open); database failures pass.
  static void ReadAll(platform::dao::CdbRecordset& rs, std::int32_t employeeId, std::vector<EmploymentRec>& out);
  // The current row of an employmt recordset (of a table or a statement).
  void Read(platform::dao::CdbRecordset& rs);
};

// Orders a contract before its annexes on the same day.
bool EmploymentComesBefore(const EmploymentRec& a, const EmploymentRec& b);

// Replaces all the employee's rows by the list, in its order, in one
// transaction (annexes numbered 1, 2, ... after each contract); false after a
// database failure (rolled back and shown).
bool SaveEmployments(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list);

struct EeParmsRec;
// The same, and in the same transaction the employee's parameters as the row
// of the month.
bool SaveEmploymentsAndParms(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                             const CMonth& parmsMonth, EeParmsRec& parms);

// The first contract (annexes skipped) whose start month has no title code in
// the employee's parameters in force then: 1 with its month and those
// parameters, 0 when every contract has one, -1 after a database failure
// (shown).
int FindContractWithoutTitle(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                             CMonth& month, EeParmsRec& parms);

// A contract (annexes skipped) overlaps the period.
bool EmploymentsOverlapPeriod(const std::vector<EmploymentRec>& list, const PackedDate* start,
                              const PackedDate* end);
// A contract (annexes skipped) covers some day of the month.
bool EmploymentsCoverMonth(const std::vector<EmploymentRec>& list, const CMonth& month);
