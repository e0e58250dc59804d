#include "fixedassets/assets/deminimis.h"

#include <algorithm>
#include <map>

#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/assetstore.h"

namespace {

// 50 000 euro by art. 22k ust. 8, from the NBP's mean euro rate of the first
// working day of October of the year before, rounded to 1 000 zł.
struct YearLimit {
  int year;
  long zloty;
};
constexpr YearLimit kLimits[] = {
    {2023, 241000},  // 3 October 2022: 4,8272 zł (241 360 zł)
    {2024, 230000},  // 2 October 2023
    {2025, 214000},  // 1 October 2024: 4,2846 zł (214 230 zł)
    {2026, 213000},  // 1 October 2025: 4,2586 zł, table 190/A/NBP/2025 (212 930 zł)
};

// Art. 22d ust. 1: an asset of at most 10 000 zł may be written off at once
// outside the limit.
const CAmount kLowValue = CAmount::FromParts(10000, 0);

bool Sharing(const AssetRow& a) { return a.oneOff && !a.notAmortised; }

}  // namespace

std::optional<CAmount> DeMinimisLimit(int year) {
  for (const YearLimit& l : kLimits)
    if (l.year == year) return CAmount::FromParts(l.zloty, 0);
  return std::nullopt;
}

std::string DeMinimisLimitUnknown(int year) {
  return "Ta wersja programu nie zna limitu jednorazowej amortyzacji (art. 22k ust. 7 ustawy o "
         "podatku dochodowym) na rok " +
         std::to_string(year) + ", więc nie może ustalić odpisów jednorazowych tego roku.";
}

CAmount OneOffBase(const AssetRow& a) { return a.initialValue - a.priorWriteOffs; }

bool CountsUnderDeMinimis(const AssetRow& a) { return Sharing(a) && AboveLowValueLimit(OneOffBase(a)); }

bool AboveLowValueLimit(CAmount value) { return kLowValue.Less(value); }

bool DeMinimisAllowed(const AssetRow& a) {
  if (TrimmedKst(a.krst) == "741") return false;
  const int group = KstGroup(a.krst);
  return group < 0 || (group >= 3 && group <= 8);
}

void ShareOneOffs(std::vector<AssetRow>& assets, std::vector<int>* unknownYears) {
  if (unknownYears) unknownYears->clear();
  std::vector<AssetRow*> counted;
  for (AssetRow& a : assets) {
    if (!Sharing(a)) continue;
    a.oneOffCut = CAmount();
    if (CountsUnderDeMinimis(a)) counted.push_back(&a);
  }
  std::sort(counted.begin(), counted.end(), [](const AssetRow* x, const AssetRow* y) {
    return x->accepted != y->accepted ? x->accepted < y->accepted : x->lp < y->lp;
  });
  std::map<int, CAmount> used;
  for (AssetRow* a : counted) {
    const int year = PackedYear(a->accepted);
    const std::optional<CAmount> limit = DeMinimisLimit(year);
    if (!limit) {
      if (unknownYears && std::find(unknownYears->begin(), unknownYears->end(), year) == unknownYears->end())
        unknownYears->push_back(year);
      continue;
    }
    const CAmount base = OneOffBase(*a);
    CAmount left = *limit - used[year];
    if (!DeMinimisAllowed(*a) || left.IsNegative()) left = CAmount();
    const CAmount atOnce = std::min(base, left);
    used[year] += atOnce;
    a->oneOffCut = base - atOnce;
  }
}

std::vector<AssetRow> ReadOneOffAssets(platform::dao::CdbDatabase& db) {
  return ReadAssets(db, AssetCondition{"jednoraz <> 0", {}});
}

CAmount OneOffCutOf(platform::dao::CdbDatabase& db, const AssetRow& asset, bool* unknown) {
  if (unknown) *unknown = CountsUnderDeMinimis(asset) && !DeMinimisLimit(PackedYear(asset.accepted));
  if (!CountsUnderDeMinimis(asset)) return CAmount();
  std::vector<AssetRow> rows = ReadOneOffAssets(db);
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const AssetRow& r) { return r.id == asset.id; });
  if (it == rows.end() || asset.id == 0)
    rows.push_back(asset);
  else
    *it = asset;
  ShareOneOffs(rows);
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const AssetRow& r) {
    return r.id == asset.id && r.lp == asset.lp && r.accepted == asset.accepted;
  });
  return at != rows.end() ? at->oneOffCut : CAmount();
}
