#pragma once

#include "base/dates/packeddate.h"

// The dates of the last archives, from database.ini of the database folder,
// section [backup]: "full" ("year,month,day", written by the archiver) and "kdx"
// ("YYYY-MM-DD", written by the export of all databases). 0 for no or no valid date.
void ReadBackupDates(PackedDate& outFull, PackedDate& outTransfer);
