#pragma once

#include <cstdint>
#include <string>

#include "fixedassets/equipment/equipment.h"
#include "platform/dao/dao.h"

// "Ewidencja wyposażenia": the items the filter takes, portrait with six
// columns, landscape with the liquidation when liquidated items are in. The
// file is "Wyposaz", locked with the firm's PDF password. Database errors are
// shown and leave the document unfinished; false unless written.
bool PrintEquipmentReport(platform::dao::CdbDatabase& db, std::int32_t firmId,
                          const std::string& firmName, const EquipmentFilter& filter);
