#pragma once

// Many firms of the same data made fast: the first filled, its database file
// copied over the others' (each keeps its own record in the main database).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"

namespace bench {

// The IDs of the firms "Firma 1" … "Firma n" (shape, when given, completes
// the record of firm f from 0 before it is made); empty when one cannot be
// made.
inline std::vector<std::int32_t> CreateFirmsLikeFirst(
    int n, const std::function<void(std::int32_t)>& fillFirst,
    const std::function<void(FirmRecord&, int)>& shape = nullptr) {
  std::vector<std::int32_t> ids;
  for (int f = 0; f < n; ++f) {
    FirmRecord firm;
    firm.SetShortName("Firma " + std::to_string(f + 1));
    firm.fullName = firm.ShortName();
    if (shape) shape(firm, f);
    if (!CreateFirm(firm)) return {};
    ids.push_back(firm.id);
  }
  fillFirst(ids[0]);
  CloseDatabasePool();
  for (std::size_t f = 1; f < ids.size(); ++f)
    std::filesystem::copy_file(GetFirmDatabasePath(ids[0]), GetFirmDatabasePath(ids[f]),
                               std::filesystem::copy_options::overwrite_existing);
  return ids;
}

}  // namespace bench
