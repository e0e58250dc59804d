#include "zus/health/zdrowpit.h"

#include <string>

#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/incomesources.h"
#include "firms/ownerparams.h"
#include "firms/suspensions.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/sourcelists.h"
#include "payroll/records/parms.h"
#include "zus/health/healthcolumns.h"
#include "zus/health/healthreaders.h"
#include "zus/health/healthyears.h"
#include "zus/settings/pusettings.h"

namespace dao = platform::dao;
using healthcol::Bit;
using healthcol::Money;
using healthcol::Nth;

namespace {

CAmount Pct(CAmount a, CRatio r) { return MulAmountByRatio(a, r).Round(2); }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }

}  // namespace

std::uint16_t ActivityMonths(int year, const CDate& start, const CDate& end) {
  std::uint16_t mask = 0;
  for (int i = 0; i < 13; ++i) {
    const int key = (year + i / 12) * 12 + i % 12;
    if (!start.IsNull() && start.year() * 12 + start.month() - 1 > key) continue;
    if (!end.IsNull() && end.year() * 12 + end.month() - 1 < key) continue;
    mask |= static_cast<std::uint16_t>(1u << i);
  }
  return mask;
}

CAmount ZdrowPitModel::MinimumBasis() const {
  std::int16_t share = 10000;
  for (const MinimumHealthBasisRow& r : kMinimumHealthBases)
    if (r.fromContributionYear <= year_) share = r.shareOfMinimumWage;
  return share == 10000 ? minWage : Pct(minWage, CRatio(share));
}

bool ZdrowPitModel::Load(const CIncomeSrcList0& sources, bool linear, bool continues, bool sw2022) {
  ParmsRec parms;
  const int found = parms.LoadForMonth(CMonth(year_, 2));
  if (found < 0) return false;
  parmsFound = found > 0;
  minWage = found ? parms.placa_min : CAmount();
  rate = found ? parms.rt_zdrow : CRatio();
  isNew = true;
  sets = {};
  adj = {};
  annualAdj = CAmount();
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId_);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT * FROM zdr_pit WHERE yr = ?", dao::dbOpenSnapshot, 0, {dao::Variant(static_cast<std::int16_t>(year_))});
    if (!rs.GetEOF()) {
      isNew = false;
      ZdrowPitSet& s = sets[0];
      s.linear = BoolFromVariant(rs.GetField("linear"));
      s.linear13 = BoolFromVariant(rs.GetField("linear13"));
      s.sw2022 = BoolFromVariant(rs.GetField("sw2022"));
      for (int k = 0; k < 12; ++k) {
        const int n = k + 2;
        if (BoolFromVariant(rs.GetField(Nth("active", n)))) s.active |= static_cast<std::uint16_t>(1u << k);
        s.income[k] = AmountFromVariant(rs.GetField(Nth("income", n)));
        adj[k] = AmountFromVariant(rs.GetField(Nth("adj", n)));
        s.soc[k] = AmountFromVariant(rs.GetField(Nth("soc", n)));
        s.net[k] = AmountFromVariant(rs.GetField(Nth("net", n)));
        s.basis[k] = AmountFromVariant(rs.GetField(Nth("basis", n)));
        s.contrib[k] = AmountFromVariant(rs.GetField(Nth("contrib", n)));
      }
      s.aIncome = AmountFromVariant(rs.GetField("a_income"));
      annualAdj = AmountFromVariant(rs.GetField("a_adj"));
      s.aSoc = AmountFromVariant(rs.GetField("a_soc"));
      s.aNet = AmountFromVariant(rs.GetField("a_net"));
      s.aBasis = AmountFromVariant(rs.GetField("a_basis"));
      s.aContrib = AmountFromVariant(rs.GetField("a_contrib"));
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  {
    ZdrowPitSet& s = sets[0];
    CAmount sum, running;
    for (int k = 0; k < 12; ++k) {
      annualAdj += adj[k];
      sum += s.contrib[k];
      if (!isNew && Bit(s.active, k)) {
        running += s.contrib[k];
        s.cumul[k] = running;
      }
    }
    s.diff = s.aContrib - sum;
  }
  const int d = isNew ? 0 : 1;
  ZdrowPitSet& t = sets[static_cast<std::size_t>(d)];
  t.linear = t.linear13 = linear;
  t.sw2022 = sw2022;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const IncomeSrcItem& src = sources[i];
    std::uint16_t shareMask = 0;
    bool hasShare = false;
    for (int m = 0; m < 12; ++m) {
      const bool some = src.shares[static_cast<std::size_t>(m)].numerator != 0;
      hasShare = hasShare || some;
      if (m >= 1 && some) shareMask |= static_cast<std::uint16_t>(1u << (m - 1));
    }
    std::uint16_t bits = static_cast<std::uint16_t>(shareMask & (ActivityMonths(year_, src.startDate, src.endDate) >> 1));
    if (bits) {
      SuspensionList suspended;
      if (!suspended.Load(src.id, src.isFirm != 0)) return false;
      bits &= static_cast<std::uint16_t>(suspended.NotSuspendedMonths(year_) >> 1);
      t.active |= bits;
    }
    if (!hasShare) continue;
    CAmount revenue[12], costs[12];
    if (!GetSourceMonthFigures(src.isFirm != 0, true, src.id, year_, revenue, costs)) return false;
    CAmount total;
    for (int m = 0; m < 12;) {
      const ShareRatio share = src.shares[static_cast<std::size_t>(m)];
      CAmount r, c;
      int j = m;
      for (; j < 12 && src.shares[static_cast<std::size_t>(j)].Equals(share); ++j) {
        r += revenue[j];
        c += costs[j];
        const bool counts = j == 11 ? continues : Bit(bits, j);
        if (counts) t.income[j] += total + ShareOfAmount(r, share) - ShareOfAmount(c, share);
      }
      total += ShareOfAmount(r, share) - ShareOfAmount(c, share);
      m = j;
    }
    t.aIncome += total;
  }
  if (continues) {
    std::uint8_t flat = 0;
    if (!GetOwnerPitParams(ownerId_, year_ + 1, &flat, nullptr)) return false;
    t.linear13 = flat != 0;
    if (t.active == 0) t.linear = t.linear13;
    t.active |= 1u << 11;
  }
  if (t.active == 0 && !quiet)
    MsgBox("W roku składkowym " + firstName + " " + surname +
               " nie ma działalności na zasadach ogólnych lub są zawieszone",
           MB_OK | MB_ICONINFORMATION);
  bool ok = true;
  const std::uint16_t liable = static_cast<std::uint16_t>(GetHealthDueMonths(year_, ownerId_, ok) >> 1);
  if (!ok) return false;
  if (liable == 0 && !quiet)
    MsgBox("W roku składkowym " + firstName + " " + surname + " nie podlega ubezpieczeniu zdrowotnemu",
           MB_OK | MB_ICONINFORMATION);
  t.active &= liable;
  std::array<CAmount, 12> paid{};
  if (linear) {
    Pit5LYear records{};
    if (!ReadPit5LFile(ownerId_, year_, records)) return false;
    for (int m = 0; m < 12; ++m) paid[m] = records[static_cast<std::size_t>(m)].GetAmount(pit5l::kSocialContrib);
  } else {
    Pit5Year records{};
    if (!ReadPit5File(ownerId_, year_, records)) return false;
    for (int m = 0; m < 12; ++m) paid[m] = records[static_cast<std::size_t>(m)].GetAmount(pit5::kSocialContrib);
  }
  for (CAmount& p : paid) {
    if (p.IsNegative()) p = CAmount();
    t.aSoc += p;
  }
  // Each active row takes what was paid since the row active before it.
  int next = 0;
  for (int k = 0; k < 12; ++k) {
    if (!Bit(t.active, k)) continue;
    for (; next <= k; ++next) t.soc[k] += paid[next];
  }
  Compute(d, true);
  equal = true;
  if (!isNew) CompareSets();
  return true;
}

void ZdrowPitModel::Compute(int a, bool withMonths) {
  ZdrowPitSet& s = sets[static_cast<std::size_t>(a)];
  const CAmount b = MinimumBasis();
  const CAmount minimum = Pct(b, rate);
  if (withMonths) {
    CAmount counted, carry, corrections, running;
    const bool newForm = s.active != (1u << 11) && s.linear != s.linear13;
    for (int k = 0; k < 12; ++k) {
      if (!Bit(s.active, k)) {
        s.net[k] = s.basis[k] = s.contrib[k] = s.cumul[k] = CAmount();
        continue;
      }
      corrections += adj[k];
      carry += s.soc[k];
      const CAmount x = s.income[k] + corrections - counted;
      const CAmount increase = x.IsNegative() ? CAmount() : x;
      counted += increase;
      CAmount net;
      if (increase < carry) {
        carry -= increase;
      } else {
        net = increase - carry;
        carry = CAmount();
      }
      if (k == 11 && newForm) {
        s.income[k] = s.soc[k] = s.net[k] = CAmount();
        s.basis[k] = b;
        s.contrib[k] = minimum;
      } else if (k == 11 ? s.linear13 : s.linear) {
        s.net[k] = net;
        s.basis[k] = net;
        s.contrib[k] = Pct(net, CRatio(HealthRatesOf(year_).linearRate));
        if (s.contrib[k] < minimum) {
          s.basis[k] = b;
          s.contrib[k] = minimum;
        }
      } else {
        s.net[k] = net;
        s.basis[k] = Max(net, b);
        s.contrib[k] = Pct(s.basis[k], rate);
      }
      running += s.contrib[k];
      s.cumul[k] = running;
    }
  }
  const CAmount net = s.aIncome + annualAdj - s.aSoc;
  s.aNet = net.IsNegative() || net.IsZero() ? CAmount() : net;
  CAmount minSum, monthly;
  for (int k = 0; k < 12; ++k) {
    if (CAmount() < s.contrib[k]) minSum += b;
    monthly += s.contrib[k];
  }
  if (s.linear && !s.sw2022) {
    const CAmount c1 = Pct(s.aNet, CRatio(HealthRatesOf(year_).linearRate)),
                  c2 = Pct(minSum, CRatio(HealthRatesOf(year_).rate));
    s.aBasis = c2 <= c1 ? s.aNet : minSum;
    s.aContrib = c2 <= c1 ? c1 : c2;
  } else {
    s.aBasis = Max(s.aNet, minSum);
    s.aContrib = Pct(s.aBasis, CRatio(HealthRatesOf(year_).rate));
  }
  s.diff = s.aContrib - monthly;
}

void ZdrowPitModel::SettlementMonth(int month, bool& found, MonthHealth& out) const {
  const ZdrowPitSet& s = sets[0];
  const int k = month == 1 ? 11 : month - 2;
  out = MonthHealth();
  found = Bit(s.active, k);
  if (!found) return;
  out.flag = k == 11 ? s.linear13 : s.linear;
  out.income = s.net[static_cast<std::size_t>(k)];
  out.basis = s.basis[static_cast<std::size_t>(k)];
  out.contrib = s.contrib[static_cast<std::size_t>(k)];
}

void ZdrowPitModel::SettlementYear(ZusAnnualHealth& annual) const {
  const ZdrowPitSet& s = sets[0];
  annual.linear = s.linear;
  annual.switched2022 = s.sw2022;
  annual.income = s.aNet;
  annual.base = s.aBasis;
  annual.due = s.aContrib;
  if (annual.due.IsZero()) return;
  annual.paid = CAmount();
  for (const CAmount& c : s.contrib) annual.paid += c;
}

bool ZdrowPitModel::Differs(std::size_t field, int row) const {
  const ZdrowPitSet &a = sets[0], &b = sets[1];
  const auto k = static_cast<std::size_t>(row);
  switch (field) {
    case kIncome: return a.income[k] != b.income[k];
    case kSoc: return a.soc[k] != b.soc[k];
    case kNet: return a.net[k] != b.net[k];
    case kBasis: return a.basis[k] != b.basis[k];
    case kContrib: return a.contrib[k] != b.contrib[k];
    case kCumul: return a.cumul[k] != b.cumul[k];
    default: break;
  }
  const CAmount av[6] = {a.aIncome, a.aSoc, a.aNet, a.aBasis, a.aContrib, a.diff};
  const CAmount bv[6] = {b.aIncome, b.aSoc, b.aNet, b.aBasis, b.aContrib, b.diff};
  return row >= 0 && row < 6 && av[row] != bv[row];
}

bool ZdrowPitModel::CompareSets() {
  const ZdrowPitSet &a = sets[0], &b = sets[1];
  bool same = a.active == b.active && a.linear == b.linear && (a.linear && a.sw2022) == (b.linear && b.sw2022) &&
              (!Bit(a.active, 11) || a.linear13 == b.linear13);
  for (int i = 0; i < 6 && same; ++i) same = !Differs(kAnnual, i);
  for (int k = 0; k < 12 && same; ++k)
    for (std::size_t f = kIncome; f <= kContrib && same; ++f) same = !Differs(f, k);
  equal = same;
  return equal;
}

void ZdrowPitModel::TakeOverRecomputed() {
  sets[0] = sets[1];
  for (int k = 0; k < 12; ++k)
    if (!Bit(sets[0].active, k)) adj[k] = CAmount();
  modified = true;
  equal = true;
}

void ZdrowPitModel::SetMonthCorrection(int k, CAmount value) {
  adj[static_cast<std::size_t>(k)] = value;
  annualAdj = CAmount();
  for (CAmount v : adj) annualAdj += v;
  Compute(0, true);
  if (!equal) {
    Compute(1, true);
    CompareSets();
  }
  modified = true;
}

void ZdrowPitModel::SetAnnualCorrection(CAmount value) {
  annualAdj = value;
  Compute(0, false);
  if (!equal) {
    Compute(1, false);
    CompareSets();
  }
  modified = true;
}

bool ZdrowPitModel::Save() {
  const ZdrowPitSet& s = sets[0];
  const auto fill = [&](dao::CdbRecordset& rs) {
    WriteFieldBool(rs, "linear", s.linear);
    WriteFieldBool(rs, "linear13", s.linear13);
    CAmount monthlyAdj;
    for (int k = 0; k < 12; ++k) {
      const int n = k + 2;
      WriteFieldBool(rs, Nth("active", n), Bit(s.active, k));
      rs.SetField(Nth("income", n), Money(s.income[k]));
      rs.SetField(Nth("adj", n), Money(adj[k]));
      rs.SetField(Nth("soc", n), Money(s.soc[k]));
      rs.SetField(Nth("net", n), Money(s.net[k]));
      rs.SetField(Nth("basis", n), Money(s.basis[k]));
      rs.SetField(Nth("contrib", n), Money(s.contrib[k]));
      monthlyAdj += adj[k];
    }
    rs.SetField("a_income", Money(s.aIncome));
    rs.SetField("a_adj", Money(annualAdj - monthlyAdj));
    rs.SetField("a_soc", Money(s.aSoc));
    rs.SetField("a_net", Money(s.aNet));
    rs.SetField("a_basis", Money(s.aBasis));
    rs.SetField("a_contrib", Money(s.aContrib));
    WriteFieldBool(rs, "sw2022", s.sw2022);
  };
  if (!healthcol::StoreYearRow(ownerId_, "zdr_pit", year_, fill)) return false;
  isNew = false;
  modified = false;
  return true;
}
