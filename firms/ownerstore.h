#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firms/shares.h"
#include "platform/dao/dao.h"

class OwnerRecord;

// What the owners window stores beside the owner record: a new owner's
// database, the owner's shares in firms and income sources, and the deletion
// of an owner with his files.

// Stores a new owner (record.id 0): his Wsl row, his folder PERSON/<id> with
// the block, and his database WSLnnnn.MDB copied from the folder's WSL.MDB, in
// that order. A failing step undoes the earlier ones, is told, and leaves
// record.id 0.
bool CreateOwner(OwnerRecord& record);

// Deletes the owner: refused (told, false) while a share names him or while
// his database is open here or elsewhere; then his row (with his rights to
// him) in one transaction, his database file and his folder. A file or folder
// that cannot be deleted is told; the row is gone then.
bool DeleteOwner(std::int32_t ownerId);

// One share of an owner in a firm (WslXFrm) or a separate income source
// (WslXZrd) over a range of months; the open ends are 1800-01 and 2050-12.
struct OwnerShareRow {
  bool isFirm = true;
  std::int32_t sourceId = 0;
  std::string sourceName;  // for showing; not stored
  int fromYear = 1800;
  int fromMonth = 1;
  int toYear = 2050;
  int toMonth = 12;
  ShareRatio share = ShareRatio::Whole();

  int FromIndex() const { return fromYear * 12 + fromMonth - 1; }
  int ToIndex() const { return toYear * 12 + toMonth - 1; }
};

inline constexpr int kShareOpenFromYear = 1800;
inline constexpr int kShareOpenToYear = 2050;

// The owner's shares, firms first, each by source and start; the names of the
// sources filled. A database error is shown and gives false.
bool LoadOwnerShares(std::int32_t ownerId, std::vector<OwnerShareRow>& rows);

// Checks the rows as the sheet takes them: a source chosen, a share above 0
// and not above the whole, a range whose start is not after its end, and no
// two ranges of one source overlapping. Returns the reason (empty when right)
// and the index of the wrong row in *bad.
std::string CheckOwnerShares(const std::vector<OwnerShareRow>& rows, int* bad);

// A source whose owners' shares add up to more than the whole in some month
// (a partnership's shares never do; less is allowed: a partner whose taxes
// are kept elsewhere): the first run of months with one sum above it, and the
// message naming the source, those months and the sum.
struct ShareSumFault {
  bool isFirm = true;
  std::int32_t sourceId = 0;
  int from = 0, to = 0;  // month keys, year * 12 + month - 1
  std::string message;
};
// The sums of the owners' shares of table WslXFrm and WslXZrd, month by
// month, one fault per source; a share below zero or a fraction whose
// denominator is below one is a fault of its own. With ownerId not 0 his stored rows are left
// out, rows stand in for them, and only the sources rows name are looked at
// (what storing them would make). Database errors pass to the caller.
std::vector<ShareSumFault> FindShareSumFaults(platform::dao::CdbDatabase& db, std::int32_t ownerId,
                                              const std::vector<OwnerShareRow>& rows);

// Stores the owner's record and, when shares is given, replaces his rows of
// WslXFrm and WslXZrd with them, all in one transaction (the record's block
// file is written last). The owner must exist (id not 0). Shares that would
// make a source's shares add up to more than the whole in a month are
// refused, its fault told. A failure is shown and gives false, nothing
// changed in the tables.
bool SaveOwnerWithShares(OwnerRecord& record, const std::vector<OwnerShareRow>* shares);

// Whether any share names the owner (WslXFrm or WslXZrd). Database errors
// pass to the caller.
bool OwnerHasShares(std::int32_t ownerId);

// Stores the owner's colour marking in the last byte of his block (a missing
// or empty file gets a zeroed block; a shorter file is reported damaged and
// refused).
bool SetOwnerMarking(std::int32_t ownerId, std::uint8_t marking);

// A firm or separate income source an owner may hold a share in.
struct ShareSource {
  bool isFirm = true;
  std::int32_t id = 0;
  std::string name;
};
// The firms (by short name), then the separate sources (by name). A database
// error is shown and gives false.
bool ListShareSources(std::vector<ShareSource>& sources);
