#pragma once

#include <cstdint>

#include "employertax/pit11/pit11gather.h"
#include "employertax/pit11/pit11model.h"
#include "employertax/pit11/pit11old.h"

class EeRec;

// The taxpayer's part of the form from the employee record.
void TakeEmployee(const EeRec& ee, Pit11Taxpayer& t);
// What the gathering needs of a form.
Pit11GatherInput GatherInputOf(const Pit11Data& d);

// A new information of the employee for the period: the payer from the firm,
// the taxpayer and his tax office from the employee, the edition of the
// period, the figures gathered and shown. False when the employee or the
// firm cannot be read or the gathering failed (told): no form opens then.
bool PrepareNewPit11(std::int32_t firmId, std::int32_t employeeId, PackedDate from, PackedDate to, Pit11Data& d,
                     Pit11Computed& c);

// A stored information read back: the employee's PESEL and sex when he is
// identified by NIP or the edition is (29), then the figures gathered for
// comparison. False when the gathering failed (told).
bool CompleteStoredPit11(Pit11Data& d, Pit11Computed& c);

// The same for the editions up to 2018: the payer with his address and REGON,
// the taxpayer, the edition of the period and the period's sums of the books
// (edition) shown. False when something cannot be read (told).
bool PrepareNewPit11Old(std::int32_t firmId, std::int32_t employeeId, PackedDate from, PackedDate to,
                        Pit11OldData& d, Pit11PeriodSums& sums);
// False when the firm or the employee cannot be read (a database error told).
bool LoadEmployerFormIdentity(std::int32_t firmId, std::int32_t employeeId, EmployerFormIdentity& d);

// The payer's and taxpayer's identity of an older form, as a new form and the
// manager show them. False when the firm or the employee cannot be read.
bool LoadPit11OldIdentity(std::int32_t firmId, std::int32_t employeeId, Pit11OldData& d);
// A stored older information read back: the figures of its period summed from
// the books for comparison. False when the gathering failed (told).
bool CompleteStoredPit11Old(Pit11OldData& d, Pit11PeriodSums& sums);
