#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "database/records/pit11record.h"
#include "employertax/pit11/periodsums.h"
#include "employertax/pit11/pit11old.h"

// The older PIT-11 forms of an employee's year (table pit11): each covers a
// period of the year, compared with what the books give for that period; a
// proposal covers the first stretch of the year with activity no form covers.

struct Pit11MgrEntry {
  Pit11Record rec;
  Pit11PeriodSums sums;  // what the books give for the period
  bool differs = false;  // the form's figures are not the books'
  std::string ordZuText;

  PackedDate From(int year) const { return MakePackedDate(year, rec.fromMonth, rec.fromDay); }
  PackedDate To(int year) const { return MakePackedDate(year, rec.toMonth, rec.toDay); }
  void SetPeriod(PackedDate from, PackedDate to);
  // Copies the books' figures into the form's.
  void TakeSums();
  // Recomputes differs.
  void Compare();
};

// The record's marks, amounts and signer in the fields of the oldest form,
// and back (the names are cut to their fields when the record is encoded).
void RecordToForm(const Pit11MgrEntry& entry, Pit11OldData& d);
void FormToRecord(const Pit11OldData& d, Pit11MgrEntry& entry);

class Pit11Manager {
 public:
  Pit11Manager(std::int32_t firmId, std::int32_t employeeId, std::string pesel, int year);

  // The books of the year, then the stored forms; false after a database
  // error or a record of another length (shown): the manager then does not
  // open, so no list with rows missing can be written back.
  bool Load();
  // Recomputes the proposal after any change of the list.
  void UpdateProposal();
  // Sums the period from the books into the entry and recomputes its flag.
  void Resum(Pit11MgrEntry& entry) const;

  // The proposal made a stored entry at the end of the list; the proposal is
  // recomputed.
  Pit11MgrEntry& AdoptProposal();
  // Sets an entry's period (inside the year) and resums it.
  void ChangePeriod(Pit11MgrEntry& entry, PackedDate from, PackedDate to);
  void Remove(std::size_t index);

  // Replaces the year's rows by the list, in list order, in one transaction;
  // false after a database error (shown), the old rows then stay.
  bool Save();

  const Pit11YearBooks& Books() const { return books_; }
  int Year() const { return year_; }

  std::vector<Pit11MgrEntry> entries;
  Pit11MgrEntry proposal;
  bool modified = false;

 private:
  std::int32_t firmId_, employeeId_;
  std::string pesel_;
  int year_;
  Pit11YearBooks books_;
};
