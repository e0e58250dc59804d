#include "pit36/common/jointbar.h"

#include "base/msgbox/msgbox.h"
#include "firms/incomesources.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ownertax/sourcelists.h"

namespace pit36 {
namespace {

bool ShareInMonth(const IncomeSrcItem& item, int m) {
  return item.shares[static_cast<std::size_t>(m)].numerator != 0;
}

// Some revenue of the source in a month the owner holds a share of it.
bool HasRevenue(const IncomeSrcItem& item, int year, bool lumpSum, bool& has) {
  has = false;
  if (lumpSum) {
    CAmount out[12][kLumpSumPositions] = {};
    if (!LoadZrdStatIncome(item.id, year, out, item.isFirm != 0)) return false;
    for (int m = 0; m < 12 && !has; ++m)
      for (int p = 0; p < kLumpSumPositions && !has; ++p)
        has = ShareInMonth(item, m) && !out[m][p].IsZero();
    return true;
  }
  CAmount revenues[12] = {}, costs[12] = {};
  if (!LoadZrdStatRevenueCosts(item.id, year, revenues, costs, item.isFirm != 0, false))
    return false;
  for (int m = 0; m < 12 && !has; ++m) has = ShareInMonth(item, m) && !revenues[m].IsZero();
  return true;
}

bool AnyRevenue(const CIncomeSrcList0& sources, int year, bool lumpSum, bool& any) {
  any = false;
  for (std::size_t i = 0; i < sources.size() && !any; ++i) {
    if (lumpSum && sources[i].privateRental) continue;
    if (!HasRevenue(sources[i], year, lumpSum, any)) return false;
  }
  return true;
}

// What bars an owner's year: the form of taxation of his revenue, empty
// when nothing does.
bool JointReturnBar(std::int32_t ownerId, int year, std::string& bar) {
  bar.clear();
  std::uint8_t linear = 0, way = 0, switches = 0;
  if (!GetOwnerPitParams(ownerId, year, &linear, &way)) return false;
  if (year == 2022) {
    OwnerRecord record;
    if (!record.Load(ownerId)) return false;
    switches = record.Sw2022() & 3;
  }
  CIncomeSrcList0 lumpSum, general, rental;
  if (!CollectIncomeSources(ownerId, year, lumpSum, general, rental, nullptr)) return false;
  bool any = false;
  if (linear && !(switches & 1)) {
    if (!AnyRevenue(general, year, false, any)) return false;
    if (any) {
      bar = "podatkiem liniowym (art. 30c ustawy)";
      return true;
    }
  }
  if (!(switches & 2)) {
    if (!AnyRevenue(lumpSum, year, true, any)) return false;
    if (any) bar = "ryczałtem od przychodów ewidencjonowanych";
  }
  return true;
}

}  // namespace

bool JointReturnRefusal(std::int32_t ownerId, std::int32_t spouseOwnerId, int year,
                        std::string& refusal) {
  refusal.clear();
  const std::int32_t owners[2] = {ownerId, spouseOwnerId};
  for (int p = 0; p < 2; ++p) {
    if (owners[p] == 0) continue;
    std::string bar;
    if (!JointReturnBar(owners[p], year, bar)) return false;
    if (bar.empty()) continue;
    refusal = std::string("Wspólne opodatkowanie z małżonkiem nie przysługuje, bo ") +
              (p == 1 ? "małżonek" : "podatnik") + " osiągał w roku " + std::to_string(year) +
              " przychody opodatkowane " + bar +
              " (art. 6 ust. 8 pkt 1 ustawy o podatku dochodowym od osób fizycznych).";
    return true;
  }
  return true;
}

bool DecideJoint(const std::string& refusal, bool ask, bool jointDefault) {
  if (!ask) return jointDefault;
  if (refusal.empty())
    return MsgBox("Zeznanie wspólne z małżonkiem?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  // Not asked: the law leaves no choice.
  MsgBox(refusal + "\nZeznanie zostanie wypełnione dla samego podatnika.",
         MB_OK | MB_ICONINFORMATION);
  return false;
}

std::int32_t SpouseOwnerOf(const TaxpayerIdFields& spouse) {
  SpouseRecord record;
  record.nip = spouse.nip;
  record.pesel = spouse.pesel;
  return record.nip.empty() && record.pesel.empty() ? 0 : FindSpouseOwner(record);
}

}  // namespace pit36
