#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixedassets/vehicles/mileage.h"

// "Ewidencja przebiegu pojazdu": one vehicle's trips of one month, 40 to an
// A4 landscape page with the page's sum, the sum carried and the running
// total. The file is "Przebieg", locked with the owner's PDF password and
// entered in the owner's produced files. False when nothing was written.
bool PrintMileageRecord(const MileageRecordKey& key, std::int16_t kind, std::int32_t ownerId,
                        const std::string& firmName, const std::vector<TripRow>& trips);
