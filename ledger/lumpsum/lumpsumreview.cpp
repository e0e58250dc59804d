// The earlier periods of a lump-sum computation computed again: a late
// document or a changed source moves what an earlier period deducted (from
// revenue, the health contribution, the reliefs' exempt revenue) and what it
// owes; a later period must not take over the difference unseen.
#include <array>
#include <map>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "ledger/lumpsum/lumpsumcalc.h"

namespace {

using YearRevenue = std::array<std::array<CAmount, kLumpSumPositions>, 12>;

}  // namespace

bool LumpSumComputation::ReviewEarlierPeriods(const std::vector<LumpSumSource>& sources) {
  recomputed_.clear();
  const int length = IsQuarter() ? 3 : 1;
  if (owner_.firstMonth <= length) return true;
  // Each source's revenue of the year read once for all the periods.
  std::map<std::pair<bool, std::int32_t>, YearRevenue> read;
  for (const LumpSumSource& s : sources) {
    YearRevenue revenue{};
    CAmount raw[12][kLumpSumPositions];
    if (!loader_(s, owner_.year, raw)) return false;
    for (int m = 0; m < 12; ++m)
      for (int p = 0; p < kLumpSumPositions; ++p)
        revenue[static_cast<std::size_t>(m)][static_cast<std::size_t>(p)] = raw[m][p];
    read[{s.isFirm, s.id}] = revenue;
  }
  const RevenueLoader fromRead = [&read](const LumpSumSource& s, int, CAmount out[12][kLumpSumPositions]) {
    const YearRevenue& revenue = read.at({s.isFirm, s.id});
    for (int m = 0; m < 12; ++m)
      for (int p = 0; p < kLumpSumPositions; ++p)
        out[m][p] = revenue[static_cast<std::size_t>(m)][static_cast<std::size_t>(p)];
    return true;
  };

  Pit28Data work = data_;
  std::vector<std::pair<int, int>> periods;  // first and last month of those computed again
  for (int last = length; last < owner_.firstMonth; last += length) {
    const Pit28MonthData& stored = data_.month(last);
    const int status = stored.GetByte(pit28::kStatus);
    if (status < 2 && !(status == 1 && owner_.year < 2018)) continue;
    LumpSumOwner o = owner_;
    o.firstMonth = last - length + 1;
    o.lastMonth = last;
    LumpSumComputation again(o);
    again.loader_ = fromRead;
    again.quiet_ = true;
    again.given_ = &work;
    // A period that has no figure now (no share, no row) is left as stored.
    if (!again.Prepare(sources)) continue;
    again.Recompute();
    const auto differs = [&](int offset, CAmount now) { return !AmountEquals(stored.GetAmount(offset), now); };
    bool changed = differs(pit28::kDue, again.due_) || differs(pit28::kRevenueDeducted, again.revenueDeducted_) ||
                   differs(pit28::kTaxDeducted, again.taxDeducted_);
    if (owner_.year >= 2022)
      changed = changed || differs(pit28::kExempt, again.exempt_) || differs(pit28::kHealthDeducted, again.health_);
    RecomputedPeriod p;
    p.lastMonth = last;
    p.name = again.PeriodText();
    p.storedDue = stored.GetAmount(pit28::kDue);
    p.due = again.due_;
    if (stored.GetByte(pit28::kBasisMark) == 1) {
      p.sumsChanged = differs(pit28::kBasisRevenue, again.total_) ||
                      differs(pit28::kBasisRentalRevenue, again.rentalTotal_);
      p.earlierChanged = differs(pit28::kBasisRevenueDeductedEarlier, again.revEarlier_) ||
                         differs(pit28::kBasisTaxDeductedEarlier, again.taxEarlier_) ||
                         differs(pit28::kBasisHealthEarlier, again.healthEarlier_) ||
                         differs(pit28::kBasisExemptEarlier, again.reliefEarlier_);
    }
    if (!changed && !p.sumsChanged && !p.earlierChanged) continue;
    again.StoreResults(work);
    recomputed_.push_back(p);
    periods.emplace_back(o.firstMonth, last);
  }
  if (recomputed_.empty()) return true;
  const int answer = MsgBox(RecomputePeriodsQuestion("Ryczałt za " + PeriodText(), "ryczałt zapisany",
                                                     PeriodText(), recomputed_),
                            MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer != IDYES) return true;
  for (const auto& [first, last] : periods)
    if (!WritePit28DataFile(owner_.ownerId, owner_.year, work, Pit28Fields::PeriodResults, first, last))
      return false;
  data_ = work;
  ReadDeductions();
  return true;
}
