#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/dates/packeddate.h"

// Individual ZUS settings of an owner (table pu of the main database, keyed by
// the owner) or of an owner's cooperating person (pu of the owner's database,
// keyed by the person), each row holding from the first day of its month until
// a later row. Person ID 0 stands for the owner himself.

struct PuRec {
  enum Mode : std::uint8_t {
    kBasesGiven = 0,     // the bases of this row
    kGeneralBases = 1,   // the general parameters, the health contribution krotnosc times
    kLeftOut = 2,        // left out of the DRA and its reports
  };

  PackedDate fromDate = 0;
  CAmount emeryt;  // pension and disability base (mode 0)
  CAmount chorob;  // sickness and accident base (mode 0)
  CAmount zdrow;   // health base (mode 0)
  std::uint8_t sw = kGeneralBases;
  std::uint8_t krotnosc = 1;
  bool noFp = false;
  bool noZdrow = false;

  void Reset() { *this = PuRec(); }
  bool operator==(const PuRec&) const = default;

  // 1 when a setting is in force in the month (this holds it), 0 when none,
  // -1 after a database error (shown); the record is reset unless 1. A mode
  // the program does not know (rows from elsewhere) counts as mode 1.
  int LoadFor(std::int32_t ownerId, std::int32_t personId, const CMonth& month);
  // Stores this as the person's row from the month's first day (added or
  // replaced). False after a database error (shown).
  bool Save(std::int32_t ownerId, std::int32_t personId, const CMonth& month) const;
};

// The months of the year (bit 0 January) and January of the next year (bit 12)
// in which the owner is liable to the health contribution: a month is free only
// when it lies wholly in a period of rows with no_zdrow. After a database error
// (shown) ok is false and the mask is what was computed so far.
std::uint16_t GetHealthDueMonths(int year, std::int32_t ownerId, bool& ok);

// Whether the person is liable to the health contribution in the period: false
// only when rows with no_zdrow cover it whole. After a database error (shown)
// ok is false and the answer true.
bool IsHealthDueInPeriod(PackedDate from, PackedDate to, std::int32_t ownerId, std::int32_t personId, bool& ok);

// The months of the person's rows in order, for the history list; false after
// a database error (shown).
bool LoadPuMonths(std::int32_t ownerId, std::int32_t personId, std::vector<CMonth>& months);
// Deletes the person's row of the month (none is no error); false after a
// database error (shown).
bool DeletePuMonth(std::int32_t ownerId, std::int32_t personId, const CMonth& month);

// The lowest base of the pension, disability, sickness and accident
// contributions of an owner: 30 % of the minimum wage, rounded to grosze
// (social insurance system act, art. 18c with art. 18a: neither the "Mały ZUS
// Plus" base nor the preferential base of a starting business goes below it;
// every other base is higher still). A cooperating person has neither.
CAmount ZusBaseFloor(CAmount minimumWage);

// The forecast average monthly wage of a year, in whole złoty, as the
// minister in charge of social security announces it in December of the
// year before (social insurance system act, art. 19 ust. 10: the yearly limit
// of the pension base is 30 of it): 60 % of it is the least base of a
// cooperating person (art. 18 ust. 8). A year from after the table is taken
// from the payroll parameters of that year (their min_podst) or told.
struct ForecastAverageWageRow {
  int year;
  std::int64_t zloty;
  const char* source;
};
inline constexpr ForecastAverageWageRow kForecastAverageWages[] = {
    {2021, 5259, "announcement of the Minister of Family and Social Policy of December 2020"},
    {2022, 5922, "announcement of the Minister of Family and Social Policy of December 2021"},
    {2023, 6935, "announcement of the Minister of Family and Social Policy of December 2022"},
    {2024, 7824, "announcement of the Minister of Family and Social Policy of 4 December 2023"},
    {2025, 8673,
     "announcement of the Minister of Family, Labour and Social Policy of December 2024"},
    {2026, 9420,
     "announcement of the Minister of Family, Labour and Social Policy of December 2025"},
};

// The least base a typed base of a month is held to, with what it is, as
// the refusal names it ("30% minimalnego wynagrodzenia (4 806,00 zł) w
// miesiącu 03.2026").
struct ZusLeastBase {
  CAmount amount;
  std::string source;
};
// An owner's: ZusBaseFloor of the minimum wage of the payroll parameters in
// force in the month (placa_min, the figure of the Council of Ministers'
// regulation on the minimum wage of the year). False after the parameters'
// lack was told or a database failure shown.
bool OwnerLeastBaseOfMonth(const CMonth& month, ZusLeastBase& out);
ZusLeastBase OwnerLeastBase(CAmount minimumWage, const CMonth& month);
// A cooperating person's: 60 % of the forecast average wage of the month's
// year, from the table above, else the payroll parameters' min_podst of a
// row from within that year. False after telling that neither has it (or a
// database failure shown): another year's figure never stands in.
bool CooperatingLeastBaseOfMonth(const CMonth& month, ZusLeastBase& out);
// "Podstawa wymiaru składek na ubezpieczenia <insurances> (1 000,00 zł) nie
// może być niższa niż <least.amount> zł: <least.source>."
std::string ZusBaseBelowLeastText(const char* insurances, CAmount base, const ZusLeastBase& least);
