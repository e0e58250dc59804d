#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// The vehicles a firm's mileage record may be opened for in a month: those
// of the owners holding a share in the firm then (W2) and those with trips in
// the firm's record (F1) from the month before on.

struct VehicleChoiceItem {
  std::string number;
  std::int16_t kind = 1;
  std::int32_t ownerId = 0;  // 0: known only from the mileage record
};

struct VehicleCandidates {
  std::vector<VehicleChoiceItem> items;
  int preselect = -1;  // the lowest number driven lately, or none
};

// The owners' vehicles in the owners' order, each number once (the first
// owner's); then the walk down F1's numbers from its last row. Errors pass
// to the caller, keeping what was collected in out.
void CollectOwnerVehicles(platform::dao::CdbDatabase& main, const std::vector<std::int32_t>& owners,
                          VehicleCandidates& out);
void CollectDrivenVehicles(platform::dao::CdbDatabase& firm, int year, int month,
                           VehicleCandidates& out);

// Both, for the firm of the pool: database errors are shown and what was
// collected before is offered.
VehicleCandidates CollectVehicleCandidates(std::int32_t firmId, int year, int month);

// The owner's vehicles through the stored query WslCars (made first where an
// older main database lacks it), updatable. Errors pass to the caller.
platform::dao::CdbRecordset OpenOwnerVehicles(platform::dao::CdbDatabase& main,
                                              std::int32_t ownerId);
// Their numbers in the query's order.
std::vector<std::string> OwnerVehicleNumbers(platform::dao::CdbDatabase& main,
                                             std::int32_t ownerId);
// Whether the owner has a vehicle of that number (W2 on PrimaryKey).
bool OwnerHasVehicle(platform::dao::CdbDatabase& main, std::int32_t ownerId,
                     const std::string& number);
