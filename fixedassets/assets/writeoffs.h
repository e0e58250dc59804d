#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/dao/dao.h"

class SuspensionList;
struct DocRecord;

// The amortisation write-offs of a voucher ("dowód wewnętrzny"), gathered
// from the fixed-asset register.

// One entry: the asset's number (Lp), a description, the amount.
struct OdpisEntry {
  std::int32_t lp = 0;
  std::string description;
  CAmount amount;
};
using COdpisList = std::vector<OdpisEntry>;

// The one-off write-off of an asset written off at once: its value less
// prior write-offs, less the part that is no cost (a percentage or the
// amount's share of the value), rounded to two decimals when there is such
// a part.
CAmount OneOffWriteOff(const AssetRow& asset);

// The one-off write-offs of the month of acceptance: assets written off at
// once accepted in the month, and the improvements of such assets accepted
// in the month (up to the liquidation day). False after a database error
// (shown): nothing is listed then.
bool CollectOneOffWriteOffs(platform::dao::CdbDatabase& db, int year, int month, COdpisList& out);

// The cost write-offs of the months first to last of a year of every asset
// amortised by a plan, one entry per asset with a positive sum. False after
// a database error (shown): nothing is listed then.
bool CollectMultiPeriodWriteOffs(platform::dao::CdbDatabase& db, const SuspensionList& suspensions,
                                 int year, int firstMonth, int lastMonth, COdpisList& out);

// The captions of the two summaries.
std::string OneOffCaption(int year, int month);
std::string MultiPeriodCaption(int year, int firstMonth, int lastMonth);

// The total of the entries.
CAmount SumEntries(const std::vector<const OdpisEntry*>& entries);

// The document booking a voucher into the tax book under "pozostałe
// wydatki".
void MakeWriteOffDocument(const std::string& number, PackedDate date, CAmount total,
                          DocRecord& doc);

// The voucher's PDF ("Dowód wewnętrzny nr %s"): the ticked entries in list
// order, 56 rows a page with page sums, the amount carried and the running
// total. False when no file was made (failures are shown).
bool PrintWriteOffVoucher(std::int32_t firmId, const std::string& firmName,
                          const std::string& caption, const std::string& number, PackedDate date,
                          const std::vector<const OdpisEntry*>& entries);
