#pragma once

#include "base/dates/packeddate.h"
#include "platform/dao/database.h"
#include "upgrade/steps/amortend.h"

// The end of amortisation that the upgrade of generation 16 computes again
// for an asset stored as ending in 2050: the schedule over the asset's yearly
// conditions, without suspension periods or improvements.
PackedDate UpgradedAmortisationEnd(platform::dao::CdbDatabase& db, const AmortisedAsset& asset);
