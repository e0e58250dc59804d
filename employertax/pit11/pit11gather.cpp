#include "employertax/pit11/pit11gather.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/amount/amountrange.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "ownertax/taxscale.h"
#include "payroll/compute/grossnet.h"
#include "payroll/contracts/contract.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"

namespace dao = platform::dao;

namespace {

constexpr std::uint8_t kYouthBit = 1;

class Gatherer {
 public:
  Gatherer(const Pit11GatherInput& in, Pit11Computed& out) : in_(in), c_(out) {}

  bool Run() {
    try {
      Statements();
      if (!Payroll() || !Bills()) return false;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
    for (int i : kPit11AdvanceValues) V(i).Round(0);
    return true;
  }

 private:
  bool New() const { return in_.edition >= 4; }
  CAmount& V(int i) { return c_.v[static_cast<std::size_t>(i)]; }

  // The zero-PIT statement of each month of the period.
  void Statements() {
    flags_.fill(0);
    int cursor = PackedMonth(in_.to);
    const int year = PackedYear(in_.to);
    const PackedDate lower = MakePackedDate(year > 2022 ? 2022 : year, 1, 1);
    DbRef db;
    OpenFirmDatabase(db, in_.firmId);
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT from_date, n0pit FROM eeparms WHERE ee_id = ? AND from_date <= ? ORDER BY from_date DESC",
        dao::dbOpenSnapshot, dao::dbForwardOnly, {dao::Variant(in_.employeeId), DateKey(in_.to)});
    for (; cursor > 0 && !rs.GetEOF(); rs.MoveNext()) {
      const PackedDate from = ReadPackedDate(rs, "from_date");
      if (from < lower) break;
      std::uint8_t n0pit = 0;
      ReadFieldBool(rs, "n0pit", &n0pit);
      const int first = PackedYear(from) < year ? 1 : PackedMonth(from);
      for (int m = cursor; m >= first; --m) flags_[static_cast<std::size_t>(m)] = n0pit;
      cursor = first - 1;
    }
  }

  bool Payroll() {
    PayrollPersonKeys keys;
    keys.Set(in_.pesel, in_.employeeId);
    if (keys.count == 0) return true;
    PayRefTable refs(in_.firmId);
    if (!refs.Load()) return false;
    DbRef db;
    OpenFirmDatabase(db, in_.firmId);
    for (bool more = refs.Begin(MonthOfPacked(in_.from), MonthOfPacked(in_.to), PayRefTable::kByPayout, 0); more;
         more = refs.Next()) {
      const PackedDate paid = refs.payoutDate;
      if (paid < in_.from || paid > in_.to) continue;
      for (int k = 0; k < keys.count; ++k) {
        dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
            "SELECT * FROM payroll WHERE mth = ? AND PESEL = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
            {dao::Variant(static_cast<std::int16_t>(refs.listMonth)),
             dao::Variant(keys.keys[static_cast<std::size_t>(k)])});
        for (; !rs.GetEOF(); rs.MoveNext()) {
          PayrollEntry r;
          r.Read(rs);
          if (r.tax_free) continue;
          if (!(New() ? RowOf29(r, refs.listMonth, paid) : RowBefore29(r, refs.listMonth, paid))) return false;
        }
      }
    }
    return true;
  }

  // The revenue a relief row exempted: what it may exempt, up to what the
  // person's earlier lists and bills of the year left of the yearly limit
  // (the sums the row was computed with).
  bool ExemptRevenue(int listMonth, int year, CAmount exemptable, CAmount& out) {
    out = CAmount();
    if (!(CAmount() < exemptable)) return true;
    PriorSums prior;
    if (!LoadPersonPriorSums(in_.firmId, listMonth, in_.pesel, in_.employeeId, prior)) return false;
    const CAmount left = GetYouthReliefLimit(year) - prior.exempt;
    out = left.IsNegative() ? CAmount() : left < exemptable ? left : exemptable;
    return true;
  }

  // The part of a row's amount that falls on its exempt revenue: the taxed
  // revenue's share of it comes off (the payroll's rounding).
  static CAmount ExemptShare(CAmount amount, CAmount exempt, CAmount exemptable) {
    return exemptable.IsZero() ? CAmount() : amount - MulDivRound2(amount, exemptable - exempt, exemptable);
  }

  bool RowOf29(const PayrollEntry& r, int listMonth, PackedDate paid) {
    const CAmount rowRevenue = r.gross + r.dochod1;
    const CAmount rowSocial = r.ee_emeryt + r.ee_rent + r.chorob;
    if (r.other_src) {
      V(35) += rowRevenue;
      V(36) += r.cost;
      V(37) += r.zal;
      V(38) += rowSocial;
      Every29(r);
      return true;
    }
    CAmount empRevenue = rowRevenue, empAdvance = r.zal, matRevenue, matAdvance, leave;
    bool hasEmp = true, hasMat = false;
    if (!r.staz && CAmount() < r.zasilki_zus) {
      // The row's own maternity part, as the absences named it.
      leave = r.MaternityBenefit();
      if (CAmount() < leave) {
        if (!(leave < rowRevenue)) {
          matRevenue = leave;
          matAdvance = r.zal;
          hasEmp = false;
        } else {
          empRevenue = rowRevenue - leave;
          empAdvance = MultiplyAmountByDouble(r.zal, (rowRevenue - leave).Ratio(rowRevenue)).Round(0);
          matRevenue = leave;
          matAdvance = r.zal - empAdvance;
        }
        hasMat = true;
      }
    }
    const CAmount rest = r.zasilki_zus - leave;
    if (CAmount() < rest) {
      V(35) += rest;
      empRevenue -= rest;
      if (!(CAmount() < empRevenue)) {
        V(37) += empAdvance;
        hasEmp = false;
      }
    }
    const bool young = IsUpTo26thBirthday(in_.birth, paid);
    const bool senior = CAmount() < rowSocial && IsPastRetirementAge(in_.birth, paid, in_.male);
    // The revenue the row's relief exempted, split between the wage and the
    // maternity part; the contributions on the taxed revenue are the share
    // the row took off, the costs stay with the taxed part.
    const int year = PackedYear(paid);
    const bool relief = r.ulgi != 0;
    const CAmount empX = hasEmp ? empRevenue : CAmount();
    const CAmount matX = hasMat && year >= 2022 ? matRevenue : CAmount();
    const CAmount exemptable = empX + matX;
    CAmount exempt;
    if (r.staz && hasEmp && relief && (r.ulgi & kYouthBit) == 0) {
      // An internship under another relief: exempt only when it left no
      // tax base at all.
      if (r.tax_base.IsZero()) exempt = exemptable;
    } else if (relief && !ExemptRevenue(listMonth, year, exemptable, exempt)) {
      return false;
    }
    const CAmount exEmp = exemptable.IsZero() ? CAmount() : MulDivRound2(exempt, empX, exemptable);
    const CAmount exMat = exempt - exEmp;
    const CAmount exSocial = ExemptShare(rowSocial, exempt, exemptable);
    const CAmount txEmp = empRevenue - exEmp, txMat = matRevenue - exMat, txSocial = rowSocial - exSocial;
    const bool wholeExempt = relief && CAmount() < exemptable && exempt == exemptable && matX == matRevenue;
    if (!wholeExempt) {
      if (r.staz && hasEmp) {
        if (young) {
          V(27) += txEmp, V(28) += empAdvance, V(39) += txSocial;
        } else {
          V(25) += txEmp, V(26) += empAdvance, V(38) += txSocial;
        }
      } else {
        if (hasEmp) {
          const int base = young ? 3 : senior ? 6 : 0;
          V(base) += txEmp, V(base + 1) += r.cost, V(base + 2) += empAdvance;
          V(young || senior ? 39 : 38) += txSocial;
        }
        if (hasMat) {
          const int base = young ? 31 : senior ? 33 : 29;
          V(base) += txMat, V(base + 1) += matAdvance;
        }
      }
    } else if (CAmount() < rest && hasEmp) {
      // The advance of a wholly exempt row is the tax of its other benefits.
      V(37) += empAdvance + matAdvance;
    }
    if (relief && CAmount() < exempt) {
      const bool youth = (r.ulgi & kYouthBit) != 0;
      if (r.staz && hasEmp) {
        if (youth) {
          V(47) += exEmp, V(44) += exEmp;
        } else {
          // Exempt under another relief: the total of the other reliefs
          // (the form has no internship line there).
          V(49) += exEmp;
          c_.flags |= r.ulgi;
        }
        V(40) += exSocial;
      } else {
        if (hasEmp) {
          if (youth) {
            V(45) += exEmp, V(44) += exEmp;
          } else {
            V(50) += exEmp, V(49) += exEmp;
            c_.flags |= r.ulgi;
          }
          V(40) += exSocial;
        }
        if (hasMat && CAmount() < exMat) {
          if (youth) {
            V(48) += exMat, V(44) += exMat;
          } else {
            V(52) += exMat, V(49) += exMat;
            c_.flags |= r.ulgi;
          }
        }
      }
    }
    Every29(r);
    return true;
  }

  void Every29(const PayrollEntry& r) {
    V(pit11v::kHealth29) += r.zdrow;
    V(pit11v::kUnions) += r.unions;
  }

  bool RowBefore29(const PayrollEntry& r, int listMonth, PackedDate paid) {
    const CAmount revenue = r.gross - r.zasilki_zus + r.dochod1;
    const CAmount social = r.ee_emeryt + r.ee_rent + r.chorob;
    const bool staz27 = r.staz && in_.edition == 3;
    auto taxed = [&](CAmount rev, CAmount soc, CAmount health) {
      if (staz27) {
        V(27) += rev, V(28) += r.zal;
      } else {
        V(3) += rev, V(4) += r.cost, V(5) += r.zal;
      }
      V(39) += soc, V(42) += health;
    };
    auto exempted = [&](CAmount rev, CAmount soc, CAmount health) {
      V(44) += rev;
      V(staz27 ? 47 : 45) += rev;
      V(40) += soc;
      V(43) += health;
    };
    // The deductible health of a zero-PIT row that deducted none: its rate
    // of the base, never above the contribution.
    auto exemptHealth = [&] {
      CAmount health = r.zdrow_odl;
      if (health.IsZero()) {
        health = r.podst_zdrow;
        health.MulRatio(r.rt_zdrow_odl).Round(2);
        if (r.zdrow < health) health = r.zdrow;
      }
      return health;
    };
    if (r.other_src) {
      V(35) += revenue, V(36) += r.cost, V(37) += r.zal, V(38) += social, V(41) += r.zdrow_odl;
    } else if (HasYouthRelief(in_.birth, paid)) {
      // A row whose relief left only its ZUS benefits taxed (they are no
      // part of the relief) is zero-PIT revenue with its benefits' advance.
      const bool onlyBenefitsTaxed =
          (r.ulgi & kYouthBit) != 0 && !(r.TaxedBenefits(PackedYear(paid)) < r.dochod0);
      if ((r.ulgi & kYouthBit) != 0 && !onlyBenefitsTaxed) {
        // The relief exempts revenue up to its yearly limit, as the row was
        // computed: the month that crosses it is split, the contributions
        // and the deducted health by the revenue's shares.
        CAmount exempt;
        if (!ExemptRevenue(listMonth, PackedYear(paid), revenue, exempt)) return false;
        if (exempt == revenue && CAmount() < revenue) {
          V(37) += r.zal;
          exempted(revenue, social, exemptHealth());
        } else {
          const CAmount exSocial = ExemptShare(social, exempt, revenue);
          const CAmount exHealth = ExemptShare(r.zdrow_odl, exempt, revenue);
          taxed(revenue - exempt, social - exSocial, r.zdrow_odl - exHealth);
          if (CAmount() < exempt) exempted(exempt, exSocial, exHealth);
        }
      } else if ((r.tax_due.IsZero() &&
                  (CAmount() < r.zdrow || flags_[static_cast<std::size_t>(PackedMonth(paid))] == 0)) ||
                 onlyBenefitsTaxed) {
        // Rows written before the reliefs had their column tell the exempt
        // month by its tax alone.
        V(37) += r.zal;
        exempted(revenue, social, exemptHealth());
      } else {
        taxed(revenue, social, r.zdrow_odl);
      }
    } else {
      if (staz27) {
        V(25) += revenue, V(26) += r.zal;
      } else {
        V(0) += revenue, V(1) += r.cost, V(2) += r.zal;
      }
      V(38) += social, V(41) += r.zdrow_odl;
    }
    V(35) += r.zasilki_zus;
    return true;
  }

  // A mandate's bill under an exempting relief: the revenue the relief
  // exempted, up to what the person's lists and earlier bills of the year
  // left of the yearly limit (the sums the bill was computed with), and the
  // part above it taxed with its shares of the contributions and the costs,
  // and the bill's advance, in the mandates' row, as BillModel computed it.
  bool ReliefBill29(const ContractRec& b, const ContractCalc& calc,
                    const std::vector<std::uint8_t>& bookmark) {
    const CAmount revenue = b.bill_amt + b.er_ppk;
    const CAmount social = calc.EmployeeTotal();
    BillYearSums before;
    if (!LoadBillYearSums(in_.firmId, in_.employeeId, b.bill_date, bookmark, before)) return false;
    const CAmount left = GetYouthReliefLimit(PackedYear(b.bill_date)) - before.exemptRevenue;
    const CAmount exempt = left.IsNegative() ? CAmount() : std::min(left, revenue);
    const CAmount taxed = revenue - exempt;
    const bool young = IsUpTo26thBirthday(in_.birth, b.bill_date);
    const bool senior = CAmount() < social && IsPastRetirementAge(in_.birth, b.bill_date, in_.male);
    const int base = young ? 15 : senior ? 18 : 12;
    CAmount exSocial = social;
    if (CAmount() < taxed) {
      const CAmount txSocial = MulDivRound2(social, taxed, revenue);
      const CAmount txCost = b.CostKind() == ContractCostKind::kAsEmployment
                                 ? b.cost
                                 : MulDivRound2(b.cost, taxed, revenue);
      exSocial = social - txSocial;
      V(base) += taxed, V(base + 1) += txCost;
      V(young || senior ? 39 : 38) += txSocial;
    }
    // The advance withheld, for the taxpayer's return to credit it.
    V(base + 2) += calc.advance;
    if (CAmount() < exempt) {
      if ((b.ulgi & kYouthBit) != 0) {
        V(44) += exempt, V(46) += exempt;
      } else {
        V(49) += exempt, V(51) += exempt;
        c_.flags |= b.ulgi;
      }
    }
    V(40) += exSocial;
    return true;
  }

  bool Bills() {
    bool whole = true;
    ForEachComputedBill(
        in_.firmId, in_.employeeId, in_.from, in_.to,
        [&](const ContractRec& b, const ContractCalc& calc,
            const std::vector<std::uint8_t>& bookmark) {
          if (!whole || b.IsFlatRate()) return;
          const CAmount revenue = b.bill_amt + b.er_ppk;
          const CAmount social = calc.EmployeeTotal();
          if (b.CostKind() == ContractCostKind::kAuthor) {
            if (b.cost.IsZero()) {
              V(21) += revenue;
            } else {
              V(22) += revenue, V(23) += b.cost;
            }
            V(24) += calc.advance, V(38) += social, V(41) += calc.health_deducted;
          } else if (b.HasFlag(contractflag::kDzielo)) {
            V(9) += revenue, V(10) += b.cost, V(11) += calc.advance, V(38) += social,
                V(41) += calc.health_deducted;
          } else if (New()) {
            if (b.ulgi != 0) {
              whole = ReliefBill29(b, calc, bookmark);
            } else if (IsUpTo26thBirthday(in_.birth, b.bill_date)) {
              V(15) += revenue, V(16) += b.cost, V(17) += calc.advance, V(39) += social;
            } else if (CAmount() < social &&
                       IsPastRetirementAge(in_.birth, b.bill_date, in_.male)) {
              V(18) += revenue, V(19) += b.cost, V(20) += calc.advance, V(39) += social;
            } else {
              V(12) += revenue, V(13) += b.cost, V(14) += calc.advance, V(38) += social;
            }
          } else if (HasYouthRelief(in_.birth, b.bill_date)) {
            if (b.tax_due.IsZero()) {
              V(44) += revenue, V(46) += revenue, V(40) += social;
              CAmount health = calc.health_deducted;
              if (health.IsZero()) {
                health = calc.health_base + b.er_ppk;
                health.MulRatio(b.rt_zdrow_odl).Round(2);
                if (calc.health < health) health = calc.health;
              }
              V(43) += health;
            } else {
              V(15) += revenue, V(16) += b.cost, V(17) += calc.advance, V(39) += social,
                  V(42) += calc.health_deducted;
            }
          } else {
            V(12) += revenue, V(13) += b.cost, V(14) += calc.advance, V(38) += social,
                V(41) += calc.health_deducted;
          }
          V(pit11v::kHealth29) += calc.health;
        });
    return whole;
  }

  const Pit11GatherInput& in_;
  Pit11Computed& c_;
  std::array<std::uint8_t, 13> flags_{};
};

}  // namespace

bool IsPastRetirementAge(PackedDate birth, PackedDate day, bool male) {
  if (birth == 0 || day == 0) return false;
  int d = PackedDay(birth);
  const int m = PackedMonth(birth);
  if (m == 2 && d == 29) d = 28;
  return day > MakePackedDate(PackedYear(birth) + (male ? 65 : 60), m, d);
}

bool GatherPit11(const Pit11GatherInput& in, Pit11Computed& out) {
  Pit11Computed work;
  if (!Gatherer(in, work).Run()) return false;
  // A sum of the period past the amount's range is proposed nowhere: the
  // first position of the edition that shows one is told.
  AmountRangeCheck check;
  for (const Pit11Field& f : Pit11Fields())
    if (f.computed >= 0 && Pit11EditionHas(in.edition, f))
      check.Whole(work.v[static_cast<std::size_t>(f.computed)],
                  [&] { return "Kwota poz. " + std::to_string(Pit11Position(in.edition, f.ctrl)); });
  for (const CAmount& a : work.v) check.Whole(a, "Kwota informacji PIT-11");
  if (check.Tell(FormatPeriod(in.from, in.to), "Informacja PIT-11 nie została wypełniona.")) return false;
  out = work;
  return true;
}
