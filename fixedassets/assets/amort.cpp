#include "fixedassets/assets/amort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "firms/suspensions.h"
#include "fixedassets/assets/amountmath.h"

namespace {

CAmount Round2(CAmount a) { return a.Round(2); }

CAmount NotBelowZero(CAmount a) { return a.IsNegative() ? CAmount() : a; }

}  // namespace

CRokItem CRokItem::Default(int year) {
  CRokItem item;
  item.year = static_cast<std::int16_t>(year);
  return item;
}

std::int32_t RateFromStored(double stawka) {
  return static_cast<std::int32_t>(std::llround(stawka * 10000.0));
}
std::int32_t CoefficientFromStored(double wsp) {
  return static_cast<std::int32_t>(std::llround(wsp * 100.0));
}
double RateToStored(std::int32_t rate) { return rate / 10000.0; }
double CoefficientToStored(std::int32_t coefficient) { return coefficient / 100.0; }

namespace {

PackedDate ImprovementsFrom(PackedDate accepted) {
  return PackedYear(accepted) < 1997 ? MakePackedDate(1997, 1, 1) : accepted;
}

// Walks the improvements dated from `from` by tax year, in the order of their
// days: raise gets each amount that raises (or, for a year below zero,
// lowers) the base on its day; the years are returned.
template <typename Raise>
std::vector<ImprovementYear> WalkImprovements(std::span<const AmortImprovement> all, PackedDate accepted,
                                              PackedDate from, Raise&& raise) {
  std::vector<AmortImprovement> u;
  for (const AmortImprovement& i : all)
    if (i.accepted >= from) u.push_back(i);
  std::stable_sort(u.begin(), u.end(),
                   [](const AmortImprovement& a, const AmortImprovement& b) { return a.accepted < b.accepted; });
  std::vector<ImprovementYear> years;
  for (std::size_t i = 0; i < u.size();) {
    ImprovementYear y;
    y.year = PackedYear(u[i].accepted);
    std::size_t end = i;
    while (end < u.size() && PackedYear(u[end].accepted) == y.year) y.total += u[end++].value;
    y.limit = ImprovementLimit(accepted, y.year);
    if (y.limit.IsZero() || y.total.IsNegative()) {
      y.raisedFrom = u[i].accepted;
      for (std::size_t k = i; k < end; ++k) raise(u[k]);
    } else if (y.limit.Less(y.total)) {
      // The sum passes the limit with one of them: from it on the value is
      // raised by what came so far, then by each later one.
      CAmount run;
      std::size_t k = i;
      for (; k < end; ++k) {
        run += u[k].value;
        if (y.limit.Less(run)) break;
      }
      if (k == end) --k;  // a null sum: the year's last
      y.raisedFrom = u[k].accepted;
      raise(AmortImprovement{u[k].accepted, run});
      for (++k; k < end; ++k) raise(u[k]);
    }
    years.push_back(y);
    i = end;
  }
  return years;
}

}  // namespace

CAmount ImprovementLimit(PackedDate accepted, int year) {
  if (year < 2000) return CAmount();
  return accepted >= MakePackedDate(2018, 1, 1) ? Zloty(10000) : Zloty(3500);
}

std::vector<ImprovementYear> ImprovementYears(std::span<const AmortImprovement> improvements,
                                              PackedDate accepted) {
  return WalkImprovements(improvements, accepted, ImprovementsFrom(accepted), [](const AmortImprovement&) {});
}

std::string ImprovementYearText(const ImprovementYear& y) {
  const auto money = [](CAmount a) { return a.FormatEx(true, 2, true, false, true); };
  std::string text = std::to_string(y.year) + ": ulepszenia " + money(y.total) + " zł";
  if (y.total.IsNegative()) return text + " obniżają wartość początkową";
  if (!y.Raises())
    return text + " (nie więcej niż " + money(y.limit) +
           " zł) są kosztem bieżącym i nie podwyższają wartości początkowej (art. 22g ust. 17 ustawy o "
           "podatku dochodowym)";
  const int after = MonthSerial(y.raisedFrom) + 1;
  char month[16];
  std::snprintf(month, sizeof month, "%02d.%04d", after % 12 + 1, after / 12);
  if (!y.limit.IsZero()) text += " (więcej niż " + money(y.limit) + " zł)";
  return text + " podwyższają wartość początkową od " + month;
}

CAmort::CAmort() = default;

void CAmort::LoadImprovements(PackedDate from, int y0) {
  for (YearRow& row : improvementsByMonth_) row.fill(CAmount());
  if (improvements_.empty()) return;
  // Those outside the table are not recorded.
  WalkImprovements(improvements_, inputs_.accepted, from, [&](const AmortImprovement& u) {
    const int row = PackedYear(u.accepted) - y0 + 1;
    if (row < 0 || row > kYears) return;
    improvementsByMonth_[row][PackedMonth(u.accepted) - 1] += u.value;
  });
}

void CAmort::Reset() {
  firstYear_ = 0;
  endDate_ = 0;
}

void CAmort::SetInputs(const AmortInputs& inputs) {
  if (inputs == inputs_) return;
  inputs_ = inputs;
  recompute_ = true;
}

void CAmort::LoadYearConditions(std::span<const CRokItem> conditions) {
  conditions_.assign(conditions.begin(), conditions.end());
  recompute_ = true;
}

void CAmort::SetImprovements(std::span<const AmortImprovement> improvements) {
  if (std::equal(improvements.begin(), improvements.end(), improvements_.begin(), improvements_.end()))
    return;
  improvements_.assign(improvements.begin(), improvements.end());
  recompute_ = true;
}

CRokItem CAmort::GetYearConditions(int year) const {
  const CRokItem* taken = nullptr;
  for (const CRokItem& item : conditions_) {
    if (item.year == year) return item;
    if (item.year > year) break;
    taken = &item;
  }
  return taken ? *taken : CRokItem::Default(year);
}

bool CAmort::Accepted1997() const { return PackedYear(inputs_.accepted) >= 1997; }

void CAmort::Compute(bool degressive, const SuspensionList& suspensions, PackedDate lastDate) {
  const int lastYear =
      lastDate != 0 && PackedYear(lastDate) < kLastYear ? PackedYear(lastDate) : kLastYear;
  const auto& periods = suspensions.Periods();
  if (!recompute_ && degressive == builtDegressive_ && lastYear == builtLastYear_ &&
      periods == builtSuspensions_)
    return;
  builtDegressive_ = degressive;
  builtLastYear_ = lastYear;
  builtSuspensions_ = periods;
  Build(degressive, suspensions, lastYear);
  valuesReady_ = false;
  recompute_ = false;
}

void CAmort::Build(bool degressive, const SuspensionList& suspensions, int lastYear) {
  zeroRate_ = liquidation_ = before1997_ = false;
  remaining_ = remainingCost_ = CAmount();
  for (int y = 0; y < rowsUsed_; ++y) writeOffs_[y].fill(CAmount()), costWriteOffs_[y].fill(CAmount());
  rowsUsed_ = 0;

  const PackedDate dp = inputs_.accepted;
  const int dpYear = PackedYear(dp);
  const int dpMonth = PackedMonth(dp);
  const bool before1997 = dpYear < 1997;
  firstYear_ = before1997 ? 1997 : dpYear + (dpMonth == 12 ? 1 : 0);
  const int y0 = firstYear_;

  // Improvements by the month they raise the base in, from the acceptance
  // date (from 1997 for older assets).
  LoadImprovements(ImprovementsFrom(dp), y0);

  const CAmount p = inputs_.priorWriteOffs;
  const CAmount g = inputs_.grant;
  CAmount v, s;
  if (before1997) {
    v = inputs_.updatedValue1997;
    s = inputs_.writeOffsBefore1997;
    if (!s.Less(v)) {
      endDate_ = MakePackedDate(1996, 12, 31);
      before1997_ = true;
      return;
    }
  } else {
    v = inputs_.initialValue;
    s = CAmount();
    if (!CAmount().Less(inputs_.initialValue - p)) {
      endDate_ = dp;
      return;
    }
    v += improvementsByMonth_[dpYear - y0 + 1][dpMonth - 1];
  }

  // The cost base and the cost part of the prior write-offs.
  CAmount k = v, pk = p;
  if (!g.IsZero() && !inputs_.grantIsPercent) {
    k = v - g;
    pk = !p.IsZero() && !v.IsZero() ? Round2(MulDivExact(p, k.GetRaw(), v.GetRaw())) : CAmount();
  } else if (!g.IsZero()) {
    const std::int64_t r = g.GetRaw() / 100;
    k = v - Round2(MulDivExact(v, r, 10000));
    pk = p.IsZero() ? CAmount() : p - Round2(MulDivExact(p, r, 10000));
  }

  endDate_ = 0;
  bool improved = false;
  bool coefficientMark = true;
  bool linear = !degressive;
  CAmount sk;
  const int ye = std::min(lastYear, kLastYear);

  // A liquidation before the first year of the schedule (accepted and
  // liquidated in one December) leaves nothing to write off.
  const PackedDate dl = inputs_.liquidated;
  if (dl != 0 && PackedYear(dl) < y0) {
    liquidation_ = true;
    endDate_ = PackedLastDayOfMonth(PackedYear(dl), PackedMonth(dl));
    return;
  }

  auto costShare = [&]() {
    Share q;
    if (!linear && improved && (p + s).Less(v)) {
      const CAmount num = k - pk - sk;
      const CAmount den = v - p - s;
      if (!num.IsNull() && !den.IsNull()) q = {num.GetRaw(), den.GetRaw()};
      return q;
    }
    if (CAmount().Less(v) && !k.IsNull()) q = {k.GetRaw(), v.GetRaw()};
    return q;
  };
  // The computed yearly write-off and its linear comparison value.
  auto yearly = [&](const CRokItem& c, CAmount& r, CAmount& rl) {
    const std::int32_t coefficient = std::min(c.coefficient, kMaxCoefficient);
    if (linear) {
      r = MulDivExact(v, c.rate, 10000);
      if (coefficientMark) r = MulDivExact(r, coefficient, 100);
      rl = CAmount();
    } else {
      r = MulDivExact(MulDivExact(v - p - s, c.rate, 10000), coefficient, 100);
      rl = MulDivExact(v, c.rate, 10000);
    }
    r = Round2(r);
    rl = Round2(rl);
  };

  const PackedDate noCostFrom = inputs_.noCostFrom;
  auto noCost = [&](int year, int month0) {
    return noCostFrom != 0 && MakePackedDate(year, month0 + 1, 1) >= noCostFrom;
  };
  const int dpSerial = MonthSerial(dpYear, dpMonth);
  bool finished = false;
  std::array<Share, 12> share{};
  YearRow linearRow{};
  for (int year = y0; year <= ye; ++year) {
    const int y = year - y0;
    rowsUsed_ = y + 1;
    YearRow& w = writeOffs_[y];
    const CRokItem c = GetYearConditions(year);
    if (c.rate == 0 && c.computed) {
      zeroRate_ = true;
      endDate_ = MakePackedDate(year - 1, 12, 31);
      finished = true;
      break;
    }
    linearRow.fill(CAmount());
    CAmount r, rl;
    if (!c.computed) {
      r = c.fixedWriteOff;
      if (!linear) rl = r;
      r = Round2(r);
      rl = Round2(rl);
    } else {
      yearly(c, r, rl);
    }
    if (!linear && year >= 2000 && r.Less(rl)) {
      linear = true;
      r = rl;
      coefficientMark = false;
    }
    if (!g.IsZero()) share.fill(costShare());

    const int n = std::popcount(static_cast<unsigned>(c.months & 0xFFF));
    auto monthly = [&](CAmount total) { return n ? Round2(MulDivExact(total, 1, n)) : CAmount(); };
    CAmount m = monthly(r);
    CAmount ml = linear ? CAmount() : monthly(rl);
    CAmount sa, sl;
    int first = -1, last = -1;
    for (int i = 0; i < 12; ++i) {
      if (!(c.months & (1u << i))) continue;
      w[i] = m;
      linearRow[i] = ml;
      sa += m;
      sl += ml;
      if (first < 0) first = i;
      last = i;
    }
    if (first >= 0 && MonthSerial(year, first + 1) > dpSerial) {
      w[last] = r - (sa - m);
      linearRow[last] = rl - (sl - ml);
    }

    // Improvements raise the base from the month after their own.
    if (c.computed) {
      const YearRow& u = improvementsByMonth_[y + 1];
      for (int j = year == dpYear ? dpMonth : 0; j < 12; ++j) {
        if (u[j].IsZero()) continue;
        v = NotBelowZero(v + u[j]);
        k = NotBelowZero(k + u[j]);
        improved = true;
        if (!g.IsZero()) std::fill(share.begin() + j + 1, share.end(), costShare());
        yearly(c, r, rl);
        m = monthly(r);
        ml = linear ? CAmount() : monthly(rl);
        for (int i = j + 1; i < 12; ++i) {
          const bool used = c.months & (1u << i);
          w[i] = used ? m : CAmount();
          linearRow[i] = used ? ml : CAmount();
        }
      }
    }
    if (year == dpYear)
      for (int i = 0; i < dpMonth; ++i) w[i] = linearRow[i] = CAmount();

    // Months of suspended activity carry no write-off.
    const PackedDate december = MakePackedDate(year, 12, 1);
    for (const auto& [start, thru] : suspensions.Periods()) {
      if (PackedYear(thru) < year) continue;
      if (start >= december) break;
      const int lo = std::max(MonthSerial(start) + 1, MonthSerial(year, 1));
      const int thruSerial = MonthSerial(thru);
      const int hi = std::min(PackedLastDayOfMonth(PackedYear(thru), PackedMonth(thru)) == thru
                                  ? thruSerial
                                  : thruSerial - 1,
                              MonthSerial(year, 12));
      for (int i = lo; i <= hi; ++i) w[i - year * 12] = linearRow[i - year * 12] = CAmount();
    }

    r = CAmount();
    rl = CAmount();
    for (int i = 0; i < 12; ++i) r += w[i], rl += linearRow[i];
    // Up to 1998 the method turns linear from the next year when the
    // degressive write-offs no longer pass the linear ones.
    const bool switchNextYear = !linear && year <= 1998 && !rl.Less(r);
    if (switchNextYear) coefficientMark = false;

    // The last write-offs take back what passes the base.
    if (!(p + s + r).Less(v)) {
      CAmount e = p + s + r - v;
      int at = -1;
      for (int i = 11; i >= 0; --i) {
        if (!CAmount().Less(w[i])) continue;
        if (w[i].Less(e)) {
          e -= w[i];
          w[i] = CAmount();
          continue;
        }
        w[i] -= e;
        at = i;
        break;
      }
      if (at < 0) {
        endDate_ = std::max(dp, MakePackedDate(year - 1, 12, 31));
      } else {
        const int endMonth = w[at].IsZero() ? at - 1 : at;
        endDate_ = endMonth < 0 ? MakePackedDate(year - 1, 12, 31)
                                : PackedLastDayOfMonth(year, endMonth + 1);
      }
      finished = true;
    }

    if (dl != 0 && PackedYear(dl) == year && !(finished && endDate_ <= dl)) {
      for (int i = PackedMonth(dl); i < 12; ++i) w[i] = CAmount();
      liquidation_ = true;
      endDate_ = PackedLastDayOfMonth(year, PackedMonth(dl));
      finished = true;
    }

    YearRow& wk = costWriteOffs_[y];
    for (int i = 0; i < 12; ++i) {
      if (noCost(year, i))
        wk[i] = CAmount();
      else if (g.IsZero())
        wk[i] = w[i];
      else
        wk[i] = share[i].den == 0 ? CAmount() : Round2(MulDivExact(w[i], share[i].num, share[i].den));
      sk += wk[i];
    }
    if (finished) break;
    s += r;
    if (switchNextYear) linear = true;
  }
  if (!finished && ye == kLastYear) {
    endDate_ = MakePackedDate(kLastYear + 1, 12, 31);
    remaining_ = v - p - s;
    remainingCost_ = noCostFrom != 0 ? CAmount() : k - pk - sk;
  }
}

void CAmort::ComputeValues() const {
  valuesReady_ = true;
  const bool before1997 = !Accepted1997();
  CAmount run = before1997 ? inputs_.updatedValue1997 - inputs_.writeOffsBefore1997
                           : inputs_.initialValue - inputs_.priorWriteOffs;
  const int dpSerial = MonthSerial(inputs_.accepted);
  const int endSerial = endDate_ ? MonthSerial(endDate_) : std::numeric_limits<int>::max();
  for (int i = 0; i <= kYears; ++i) {
    const int year = firstYear_ - 1 + i;
    for (int j = 0; j < 12; ++j) {
      run += improvementsByMonth_[i][j];
      if (i > 0) run -= writeOffs_[i - 1][j];
      const int serial = MonthSerial(year, j + 1);
      CAmount value = before1997 || serial >= dpSerial ? run : CAmount();
      if (serial > endSerial) value = CAmount();
      values_[i][j] = value;
    }
  }
}

CAmount CAmort::YearTotal(int year, bool costs) const {
  CAmount sum;
  for (int m = 1; m <= 12; ++m) sum += MonthWriteOff(year, m, costs);
  return sum;
}

CAmount CAmort::MonthWriteOff(int year, int month, bool costs) const {
  const int y = year - firstYear_;
  if (y < 0 || y >= kYears || month < 1 || month > 12) return CAmount();
  return (costs ? costWriteOffs_ : writeOffs_)[y][month - 1];
}

CAmount CAmort::MonthImprovements(int year, int month) const {
  const int row = year - firstYear_ + 1;
  if (row < 0 || row > kYears || month < 1 || month > 12) return CAmount();
  return improvementsByMonth_[row][month - 1];
}

CAmount CAmort::MonthValue(int year, int month) const {
  const int row = year - firstYear_ + 1;
  if (row < 0 || row > kYears || month < 1 || month > 12) return CAmount();
  if (!valuesReady_) ComputeValues();
  return values_[row][month - 1];
}

bool CAmort::MonthShown(int year, int month) const {
  // A month beginning after the end date (while it lies in the plan's years).
  return !(endDate_ != 0 && PackedYear(endDate_) <= kLastYear &&
           MakePackedDate(year, month, 1) > endDate_);
}

std::string CAmort::MonthWriteOffText(int year, int month, bool costs) const {
  if (!(GetYearConditions(year).months & (1u << (month - 1)))) return {};
  if (!MonthShown(year, month)) return {};
  if (MonthSerial(year, month) <= MonthSerial(inputs_.accepted)) return {};
  return MonthWriteOff(year, month, costs).FormatEx(true, 2, false, false, true);
}

std::string CAmort::MonthValueText(int year, int month) const {
  if (!MonthShown(year, month)) return {};
  if (MonthSerial(year, month) < MonthSerial(inputs_.accepted)) return {};
  return MonthValue(year, month).FormatEx(true, 2, true, false, true);
}
