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
// contributions of an owner or a cooperating person: 30 % of the minimum
// wage, rounded to grosze (social insurance system act, art. 18c with
// art. 18a: neither the "Mały ZUS Plus" base nor the preferential base of a
// starting business goes below it; every other base is higher still).
CAmount ZusBaseFloor(CAmount minimumWage);
// The floor of a month and the minimum wage it comes from: the payroll
// parameters in force in the month (placa_min, the figure of the Council of
// Ministers' regulation on the minimum wage of the year). False after the
// parameters' lack was told or a database failure shown.
bool ZusBaseFloorOfMonth(const CMonth& month, CAmount& floor, CAmount& minimumWage);
// "Podstawa wymiaru składek na ubezpieczenia <insurances> (1 000,00 zł) nie
// może być niższa niż 1 441,80 zł: 30% minimalnego wynagrodzenia (4 806,00 zł)
// w miesiącu 03.2026."
std::string ZusBaseBelowFloorText(const char* insurances, CAmount base, CAmount floor,
                                  CAmount minimumWage, const CMonth& month);
