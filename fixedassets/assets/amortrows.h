#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fixedassets/assets/amort.h"
#include "platform/dao/dao.h"

// The amortisation conditions (WarunkiAmort) and improvements (Ulepsz) of
// assets as the schedule takes them. Database errors pass to the caller as
// CdbException: a schedule is never computed from part of its rows.

// The conditions of one asset in ascending year.
std::vector<CRokItem> ReadYearConditions(platform::dao::CdbDatabase& db, std::int32_t assetId);
// The improvements of one asset in date order.
std::vector<AmortImprovement> ReadImprovements(platform::dao::CdbDatabase& db,
                                               std::int32_t assetId);

// The conditions and improvements of every asset of a firm database, read
// in one pass over each table, for the work over the whole register.
class FirmAmortRows {
 public:
  void Load(platform::dao::CdbDatabase& db);

  std::span<const CRokItem> Conditions(std::int32_t assetId) const;
  std::span<const AmortImprovement> Improvements(std::int32_t assetId) const;

 private:
  template <class T>
  struct Rows {
    std::vector<std::int32_t> ids;  // ascending, one per row
    std::vector<T> rows;
    std::span<const T> Of(std::int32_t id) const;
  };
  Rows<CRokItem> conditions_;
  Rows<AmortImprovement> improvements_;
};
