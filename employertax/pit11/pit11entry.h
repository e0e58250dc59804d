#pragma once

#include <cstdint>

#include "employertax/pit11/pit11gather.h"
#include "employertax/pit11/pit11model.h"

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
