#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/dao/dao.h"

// The one-off write-offs of art. 22k ust. 7 of the PIT act (de minimis): at
// most the equivalent of 50 000 euro a year for all assets together, the rest
// of an asset amortised by its plan; passenger cars are excluded. An asset of
// at most 10 000 zł is written off at once under art. 22d ust. 1 and is not
// counted.

// The limit of a year in złoty (ust. 8: the euro at the NBP's mean rate of
// the first working day of October of the year before, rounded to 1 000 zł);
// none for a year whose figure this version does not know.
std::optional<CAmount> DeMinimisLimit(int year);

// "Ta wersja programu nie zna limitu jednorazowej amortyzacji na rok %d ..."
std::string DeMinimisLimitUnknown(int year);

// What a one-off asset writes off at once: its value less prior write-offs.
CAmount OneOffBase(const AssetRow& asset);

// Whether the asset's one-off counts under the limit (more than 10 000 zł)
// and whether the limit allows it at all (KŚT groups 3 to 8 without the
// passenger cars, KŚT 741; a KŚT of no group is taken as allowed).
bool CountsUnderDeMinimis(const AssetRow& asset);
// Whether a value is past the 10 000 zł an asset may be written off at once
// outside the limit (art. 22d ust. 1).
bool AboveLowValueLimit(CAmount value);
bool DeMinimisAllowed(const AssetRow& asset);

// Shares the limits among the one-off assets of the list (any order; other
// rows are passed over): in each acceptance year in the order of acceptance
// and Lp, so that an asset's share does not depend on the order of entry.
// Sets oneOffCut, the part of its base above what the limit left. The years
// with a counting asset and no figure keep their cuts at zero and are listed
// in *unknownYears when given.
void ShareOneOffs(std::vector<AssetRow>& assets, std::vector<int>* unknownYears = nullptr);

// The one-off assets of the register. Database errors pass on.
std::vector<AssetRow> ReadOneOffAssets(platform::dao::CdbDatabase& db);

// The cut of one asset among the register's one-off assets (the asset as
// given, in place of its stored row); *unknown tells a year without its
// figure. Database errors pass on.
CAmount OneOffCutOf(platform::dao::CdbDatabase& db, const AssetRow& asset, bool* unknown = nullptr);
