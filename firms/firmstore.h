#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "firms/periods.h"
#include "firms/suspensions.h"

class FirmRecord;

// What the firm sheet stores beside the firm record: a new firm's database,
// the logo picture, the period lists and the periods of suspended activity.

// Stores a new firm (record.id 0): its Firma row, its folder BUSINESS/<id>
// with the block, and its database FRMnnnn.MDB copied from the folder's
// FRM.MDB, in that order. A failing step undoes the earlier ones (row, block,
// folder), is told, and leaves record.id 0. An existing database file under
// the new firm's name is never overwritten (told, undone).
bool CreateFirm(FirmRecord& record);

// The firm's logo picture (columns jpg, jpg_cx, jpg_cy of its row): an empty
// picture clears it. A database error is shown and gives false.
bool SaveFirmLogo(std::int32_t firmId, const std::vector<std::uint8_t>& jpeg, std::int32_t cx,
                  std::int32_t cy);

// The largest logo picture a firm takes.
inline constexpr std::size_t kMaxLogoBytes = 1024 * 1024;

// The thru date of a suspension without an end.
inline constexpr PackedDate kOpenSuspensionEnd = MakePackedDate(2200, 12, 31);

// Checks periods of suspended activity as the sheet takes them: every period
// has a start, its end (none is the open end) not before the start, no two
// start on one day, and none overlaps another. Returns the reason (empty when
// they are right) and the index of the wrong period in *bad. Sorts them.
std::string CheckSuspensionPeriods(std::vector<SuspensionList::Period>& periods, int* bad);

// Adds the periods to an open table of periods (suspens, or suspensi with
// the source's ID in idField); the open end is 2200-12-31. Database errors
// pass to the caller.
void WriteSuspensionRows(platform::dao::CdbRecordset& table,
                         const std::vector<SuspensionList::Period>& periods, const char* idField,
                         std::int32_t id);

// Writes the firm's periods of suspended activity (table suspens of its
// database), replacing the old ones in one transaction. A database error is
// shown and gives false.
bool SaveFirmSuspensions(std::int32_t firmId, const std::vector<SuspensionList::Period>& periods);

// Checks a period list as the sheet takes it: sorted by the first month, no
// two entries of one month. Returns the reason (empty when right) and the
// index of the repeated entry.
std::string CheckVatPeriodEntries(std::vector<VatPeriodEntry>& entries, int* bad);
std::string CheckPitPeriodEntries(std::vector<PitPeriodEntry>& entries, int* bad);

// The fixed-asset register's answer to changed suspension periods of a firm
// (it recomputes the write-offs of the months they cover). Installed by the
// fixed-asset windows; without it nothing is recomputed.
using RecalculateFirmAssetsHandler =
    std::function<void(std::int32_t firmId, const SuspensionList& periods)>;
RecalculateFirmAssetsHandler SetRecalculateFirmAssets(RecalculateFirmAssetsHandler handler);
void RecalculateFirmAssets(std::int32_t firmId, const SuspensionList& periods);
