#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/month.h"
#include "base/dates/packeddate.h"

class FieldOrdinals;
namespace platform::dao {
class CdbDatabase;
class CdbRecordset;
}  // namespace platform::dao

// The bits of EeParmsRec::flags, one per Yes/No column of eeparms.
namespace eeflag {
inline constexpr std::uint16_t kAssoc = 0x0001;
inline constexpr std::uint16_t kChorob = 0x0002;
inline constexpr std::uint16_t kUzEmeryt = 0x0100;
inline constexpr std::uint16_t kUzRent = 0x0200;
inline constexpr std::uint16_t kUzChorob = 0x0400;
inline constexpr std::uint16_t kUzWypad = 0x0800;
inline constexpr std::uint16_t kUzZdrow = 0x1000;
inline constexpr std::uint16_t kFp = 0x2000;
inline constexpr std::uint16_t kFgsp = 0x4000;
inline constexpr std::uint16_t kN0pit = 0x8000;
// The record of an employee without any row.
inline constexpr std::uint16_t kDefaults = 0x7f02;
}  // namespace eeflag

// The reliefs of EeParmsRec::ulgi (the payroll rows add 1, the youth relief).
namespace eeulga {
inline constexpr std::uint8_t kReturn = 2;
inline constexpr std::uint8_t kFamily = 4;
inline constexpr std::uint8_t kWorkingPensioner = 8;
}  // namespace eeulga

// A fixed pay component subject to ZUS and PIT.
struct EeBonus {
  CAmount amount;
  std::string descr;  // 30
  std::string code;   // 2
};

// The month of August 2019 as a MonthIndex: the youth relief's first month.
inline constexpr std::uint16_t kYouthReliefFirstMonth = 24235;

// An employee's own payroll parameters valid from a month: a row of eeparms
// of the firm's database (key ee_id, from_date), in force until his next row.
struct EeParmsRec {
  PackedDate from_date = 0;
  std::string tytul_ub;  // 6
  std::uint16_t flags = 0;
  std::uint8_t odl_koszty = 0, odl_wolna = 0, dziel_wolna = 0;
  std::uint8_t dzieci1 = 0, dzieci2 = 0, dzieci3 = 0, pieleg = 0, prog = 0;
  CAmount addend1, addend2;
  std::string addend1_descr, addend2_descr;  // 30
  std::array<EeBonus, 4> bonus;
  std::uint8_t b17_75 = 0, ppk = 0;
  CRatio ppk0_ee, ppk1_ee, ppk1_er;
  std::uint8_t not_kl_sr = 0, ulgi = 0, no_cut = 0;
  CAmount unions;
  CRatio unions_rt;
  std::uint8_t nie_zal = 0;

  // The defaults of an employee without rows: flags 0x7f02, costs and the
  // tax-free amount "tak", the bonus codes "21".
  void Clear();
  void SetFlag(std::uint16_t bits, bool on);
  bool HasFlag(std::uint16_t bits) const { return (flags & bits) == bits; }
  // n0pit from the user's choice; before August 2019 it is always clear.
  void SetYouthRelief(std::uint16_t monthIndex, bool apply);
  bool YouthReliefApplies(std::uint16_t monthIndex) const;

  // Zeroes the record, then fills it from the current row. Database failures
  // pass to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // The same for a walk of many rows, its fields found once.
  void Read(platform::dao::CdbRecordset& rs, FieldOrdinals& fields);
  // Every column but ee_id and from_date into the row the caller began.
  void Write(platform::dao::CdbRecordset& rs) const;

  // The row in force in the month (choices made only for the rest of a year
  // ended with it): 1 found, 0 none (the defaults), -1 a database failure
  // (shown).
  int LoadAt(std::int32_t firmId, std::int32_t employeeId, const CMonth& month);
  // The parameters of one payroll list: tax choices and PPK from the row in
  // force in the payout month, insurance from the one of the ZUS month, pay
  // components from the one of the list month. False after a database
  // failure (shown).
  bool LoadForPayroll(std::int32_t firmId, std::int32_t employeeId, const MonthIndex* listMonth,
                      const MonthIndex* zusMonth, const MonthIndex* payoutMonth);
  // The same from table eeparms open on index PrimaryKey (a command that
  // reads many people keeps it open); database failures pass.
  void ReadForPayroll(platform::dao::CdbRecordset& rs, std::int32_t employeeId, const MonthIndex* listMonth,
                      const MonthIndex* zusMonth, const MonthIndex* payoutMonth);
  // The record as the employee's row of the month; false after a database
  // failure (shown).
  bool SaveForMonth(std::int32_t firmId, std::int32_t employeeId, const CMonth& month);
};

// The rows of eeparms that start by a day (or have no start) of every
// employee, or of one, by one statement, each person's in the order of the
// table's PrimaryKey: a command over many people reads them once.
class EeParmsRows {
 public:
  // Database failures pass.
  void Read(platform::dao::CdbDatabase& db, PackedDate startsBy,
            const std::int32_t* only = nullptr);
  // As EeParmsRec::ReadForPayroll, from the rows read (startsBy the payout
  // month's first day or later).
  void ForPayroll(std::int32_t employeeId, const MonthIndex* listMonth, const MonthIndex* zusMonth,
                  const MonthIndex* payoutMonth, EeParmsRec& out) const;

 private:
  std::map<std::int32_t, std::vector<EeParmsRec>> rows_;
};

// The months from which the employee has rows, in order; false after a
// database failure (shown).
bool LoadEeParmsMonths(std::int32_t firmId, std::int32_t employeeId, std::vector<CMonth>& months);
// Deletes the employee's row of the month (true also when none); false after
// a database failure (shown).
bool DeleteEeParmsMonth(std::int32_t firmId, std::int32_t employeeId, const CMonth& month);

// Not after the 26th birthday (29 February counted as 28 February); false
// when either date is 0.
bool IsUpTo26thBirthday(PackedDate birthDate, PackedDate date);

// A row in force at some time of the period has increased costs; false
// otherwise and after a database failure (shown).
bool EeHadRaisedCostsInPeriod(std::int32_t firmId, std::int32_t employeeId, const PackedDate* start,
                              const PackedDate* end);

// The code begins with four digits (an insurance title).
bool IsFourDigitCode(std::string_view text);

// The title code of an employee (0110, "Pracownik" of the title list) without
// a pension right and without a disability.
inline constexpr std::string_view kEmployeeTitleCode = "011000";
// The title code of a mandate contractor (0411, "Osoba wykonująca pracę na
// podstawie umowy agencyjnej lub umowy zlecenia") without a pension right
// and without a disability.
inline constexpr std::string_view kMandateTitleCode = "041100";

// A title code as typed into the mask "9999 9 9", read whole: without the
// mask's blanks, and the four digits of a title alone (or with the pension
// digit) completed with 0 for the digits left out. Other text stays as typed,
// without blanks.
std::string CompleteTitleCode(std::string_view typed);

// "Niepoprawny kod tytułu ubezpieczenia" with the code's form.
extern const char* const kBadTitleCodeMessage;

// The record as the employee's row of the month in table eeparms open on
// index PrimaryKey (added or changed); database failures pass.
void WriteEeParmsRow(platform::dao::CdbRecordset& rs, std::int32_t employeeId, const CMonth& month,
                     EeParmsRec& record);
