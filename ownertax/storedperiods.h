#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The owners' stored periods that count an income source's figures: the
// months of the PIT-5 and PIT-5L advances and the lump-sum periods stored
// from a month on. When the source's figures of a month change, those from
// that month on were computed from figures that are no more; the change
// names them, and computing a later period offers to compute them again.

struct StoredPeriodsOfOwner {
  std::int32_t ownerId = 0;
  std::string owner;  // "J. Nowak"
  std::string form;   // "PIT-5", "PIT-5L", "ryczałt"
  std::vector<std::string> periods;  // "LUT.2025", "2 kw. 2025"
};

// Of each owner with a share in the source in a month changed (month
// indexes, year * 12 + month - 1): the periods stored from the first such
// month on, by the source's form of taxation (the advances on the tax book,
// the lump sum on the revenue record). False after a database or file error
// (shown); out then holds what was found before it.
bool StoredPeriodsCounting(bool isFirm, std::int32_t sourceId, const std::vector<std::uint16_t>& months,
                           std::vector<StoredPeriodsOfOwner>& out);

// What the change tells: the periods by owner, and that they are computed
// again when a later period is.
std::string StoredPeriodsNotice(const std::vector<StoredPeriodsOfOwner>& periods);

// Installs the notice after every change of a source's figures (the firms'
// SetSourceFiguresListener).
void InstallStoredPeriodsNotice();
