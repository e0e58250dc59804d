#include "pit36l/flat/flatrate.h"

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "ownertax/advances/spitdata.h"
#include "zus/health/healthreaders.h"

namespace flat {

CAmount FlatTax(CAmount base) { return MulAmountByRatio(base, kFlatRate).Round(2); }

void DeductInTurn(CAmount income, std::span<const Deduction> steps, int changed) {
  CAmount r = income;
  for (const Deduction& s : steps) {
    if (s.step >= changed) {
      const CAmount v = s.step == changed ? *s.typed : Max(s.floor, *s.typed);
      *s.amount = Min(Max0(v), Max0(r));
      if (s.step != changed) *s.typed = *s.amount;
    }
    r = Max0(r - *s.amount);
    *s.after = r;
  }
}

CAmount OppAmount(CAmount taxDue, std::int16_t share) {
  if (!(CAmount() < taxDue)) return CAmount();
  return MulAmountByRatio(taxDue, CRatio(share)).Truncate(1);
}

AdvanceMonths TakePit5LMonths(const Pit5LYear& months, bool simplified, MonthNames names,
                              const EarlyMonthRules* early, const YearPart& part) {
  AdvanceMonths out;
  CAmount carry;
  for (int m = 1; m <= 12; ++m) {
    if (!part.TakesAdvanceMonth(m)) continue;
    const Pit5LData& r = months[static_cast<std::size_t>(m - 1)];
    const std::size_t i = static_cast<std::size_t>(m - 1);
    if (r.GetByte(pit5l::kSaved) == 0) {
      if (!out.missing.empty()) out.missing += ", ";
      out.missing += names == MonthNames::Numbers ? std::to_string(m) : GetMonthAbbrev(m);
      continue;
    }
    out.reliefs = r.GetByte(pit5l::kReliefs2022);
    out.losses += r.GetAmount(pit5l::kBusinessLosses);
    if (!early || !early->withoutContributions) {
      out.social += r.GetAmount(pit5l::kSocialContrib);
      out.health += r.GetAmount(pit5l::kHealthContribFromIncome);
      out.healthFromTax += r.GetAmount(pit5l::kHealthContribFromTax);
    }
    out.lostDeductions += r.GetAmount(pit5l::kBaseIncreases);
    out.interest[i] = r.GetAmount(pit5l::kInterest);
    if (early && m == 12) out.decemberDue = (r.GetByte(pit5l::kFlags) & 1) == 0;
    if (simplified) continue;
    const CAmount advance = r.GetAmount(pit5l::kAdvanceDue);
    if (m < 12 || out.decemberDue) {
      out.due[i] = Rounded(advance, 0);
      out.dueTotal += out.due[i];
    }
    CAmount t = advance - r.GetAmount(pit5l::kLimitationUsedNow);
    if (early && early->year < 2012) {
      // December's advance went with November's (September's when quarterly).
      if (m == 12) t = CAmount();
      if (m == (early->quarterly ? 9 : 11)) t += advance;
    } else if (m == 12 && !out.decemberDue) {
      t = CAmount();
    }
    CAmount paid;
    if (r.GetByte(pit5l::kFlags) & 2) {
      paid = r.GetAmount(pit5l::kAdvancePaid);
      carry += t - paid;
    } else {
      paid = carry + t;
      carry = CAmount() < paid ? CAmount() : paid;
    }
    out.paid[i] = Max0(paid);
    out.paidTotal += out.paid[i];
  }
  return out;
}

bool AcceptMissingMonths(const std::string& missing) {
  return missing.empty() || MsgBox(FormatStringId(65274, {"L", missing}), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CAmount SimplifiedTwelfth(CAmount baseYearTaxBase) {
  CAmount a = MulAmountByRatio(baseYearTaxBase, kFlatRate).Round(2);
  return a.MulDiv(1, 12).Round(2);
}

bool TakeSimplifiedAdvances(std::int32_t ownerId, int year, AdvanceMonths& out) {
  SimplifiedAdvanceData record;
  if (ReadSimplifiedAdvanceFile(record, ownerId, year) <= 0) return false;
  record.ComputeAdvances(year, SimplifiedTwelfth(record.ReturnIncome()), out.decemberDue ? 12 : 11, out.dueTotal,
                         out.paidTotal, out.due.data(), out.paid.data());
  return true;
}

}  // namespace flat

namespace flat {
namespace {
LinearHealthReader g_healthReader = &GetLinearHealthContrib;
}
LinearHealthReader SetLinearHealthReader(LinearHealthReader reader) {
  const LinearHealthReader previous = g_healthReader;
  g_healthReader = reader ? reader : &GetLinearHealthContrib;
  return previous;
}
bool ReadLinearHealth(std::int32_t ownerId, int year, CAmount& monthly, CAmount& annual) {
  return g_healthReader(ownerId, year, monthly, annual);
}
}  // namespace flat
