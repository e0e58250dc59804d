#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixedassets/assets/assetrow.h"
#include "platform/dao/dao.h"

class SuspensionList;

// The printouts of the fixed-asset register, drawn with the ledger's
// printout frame. Each makes a PDF entered in the produced files; failures
// are shown and give false (no file).

// "Ewidencja środków trwałych firmy %s": the listed assets, 64 rows a page
// (63 under a filter's description).
bool PrintAssetList(std::int32_t firmId, const std::string& firmName,
                    const std::string& filterDescription, const std::vector<AssetRow>& rows);

// "Zestawienie wartości środków trwałych na koniec %s": for the end of the
// month, the listed assets accepted by then with their value including
// improvements (O), their write-offs (P) and their value now (S), with page
// sums, the amounts carried and the running totals. A month before 1997 is
// refused with a message.
bool PrintValueStatement(platform::dao::CdbDatabase& db, std::int32_t firmId,
                         const std::string& firmName, const std::string& filterDescription,
                         const std::vector<AssetRow>& rows, const SuspensionList& suspensions,
                         int year, int month);

// The three amounts of an asset in the value statement.
struct AssetValues {
  CAmount initial;     // O: the initial value with improvements
  CAmount writeOffs;   // P: the sum of write-offs
  CAmount current;     // S: the value now
};
// Database errors pass to the caller.
AssetValues ComputeAssetValues(platform::dao::CdbDatabase& db, const AssetRow& asset,
                               const SuspensionList& suspensions, int year, int month);

// The improvements of an asset accepted from the start date (none: from the
// beginning) to the end of the month. Database errors pass to the caller.
CAmount SumImprovementsToMonthEnd(platform::dao::CdbDatabase& db, std::int32_t assetId,
                                  PackedDate start, int year, int month);

// The card of one asset: its data with the liquidation stamp, its
// improvements, for a plan the periods of suspended activity, the plan and
// the costs, and (asked first) its annotations. workingYear is where the
// plan may be cut (asked).
bool PrintAssetCard(platform::dao::CdbDatabase& db, std::int32_t firmId, const std::string& firmName,
                    const AssetRow& asset, const std::string& annotations,
                    const SuspensionList& suspensions, int workingYear);
