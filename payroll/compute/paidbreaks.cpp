#include "payroll/compute/paidbreaks.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/compute/grossnet.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

using Mask = std::uint32_t;

PackedDate FirstDayOf(int month) { return MakePackedDate(month / 12, month % 12 + 1, 1); }
int DaysOf(int month) { return DaysInMonth(month / 12, month % 12 + 1); }
Mask AllDays(int days) { return static_cast<Mask>((std::uint64_t{1} << days) - 1); }

int DaysFromTo(PackedDate from, PackedDate thru) {
  return static_cast<int>(CDate(thru).ToOleDateValue() - CDate(from).ToOleDateValue()) + 1;
}

CAmount ShareOf(CAmount x, int n, int d) {
  return MulDivRound2(x, CAmount::FromParts(n, 0), CAmount::FromParts(d, 0));
}

// Whether the month's rows pay a break's code: sick pay always, the benefits
// the payer pays where the person's rows paid benefits; nothing else
// (breaks, benefits ZUS pays).
bool AmountStated(const std::string& code, bool benefitsPaid) {
  if (code == "331" || code == "333") return true;
  return benefitsPaid && IsPaidBenefitCode(code);
}

std::string BenefitDays(const std::string& code, int days, const CAmount& amount) {
  if (amount.IsZero() || amount.IsNull()) return {};
  if (code == "321" || code == "322" || code == "323" || code == "324") return "1";
  return std::to_string(days);
}

}  // namespace

BreakPeriod BreakPeriodOf(const LeaveRec& r) { return {r.from, r.thru == 0 ? r.from : r.thru, r.typ, r.amt}; }

EmploymentPeriod EmploymentPeriodOf(const EmploymentRec& r) {
  return {r.from_date, r.thru_date, r.annex != 0, r.fraction, r.wynagr, r.premia, r.pay_code, r.staz != 0};
}

std::map<std::int32_t, std::vector<EmploymentPeriod>> ReadEveryonesEmployments(dao::CdbDatabase& db) {
  std::map<std::int32_t, std::vector<EmploymentPeriod>> out;
  dao::CdbRecordset jobs = db.OpenRecordset("SELECT * FROM employmt ORDER BY ee_id, from_date, annex, rowid",
                                            dao::dbOpenSnapshot, dao::dbForwardOnly);
  const int eeAt = jobs.GetEOF() ? 0 : jobs.FieldIndex("ee_id");
  for (; !jobs.GetEOF(); jobs.MoveNext()) {
    EmploymentRec r;
    r.Read(jobs);
    out[LongAt(jobs, eeAt)].push_back(EmploymentPeriodOf(r));
  }
  return out;
}

std::vector<EmploymentPeriod> ReadEmployments(dao::CdbDatabase& db, std::int32_t employeeId) {
  std::vector<EmploymentPeriod> out;
  dao::CdbRecordset jobs =
      db.OpenRecordset("SELECT * FROM employmt WHERE ee_id = ? ORDER BY from_date, annex, rowid", dao::dbOpenSnapshot,
                       dao::dbForwardOnly, {dao::Variant(employeeId)});
  for (; !jobs.GetEOF(); jobs.MoveNext()) {
    EmploymentRec r;
    r.Read(jobs);
    out.push_back(EmploymentPeriodOf(r));
  }
  return out;
}

std::uint32_t DaysOfPeriodInMonth(PackedDate from, PackedDate thru, int month) {
  const PackedDate first = FirstDayOf(month);
  const PackedDate last = LastDayOfMonthIndex(month);
  const PackedDate start = from < first ? first : from;
  const PackedDate end = thru == 0 || thru > last ? last : thru;
  if (start > end) return 0;
  return AllDays(PackedDay(end)) & ~AllDays(PackedDay(start) - 1);
}

void ForEmploymentsOfMonth(const std::vector<EmploymentPeriod>& employments, int month,
                           const std::function<void(const EmploymentPeriod&, std::uint32_t)>& each) {
  PackedDate amendedEnd = 0;
  for (std::size_t i = 0; i < employments.size(); ++i) {
    const EmploymentPeriod& e = employments[i];
    if (MonthOfPacked(e.from) > month) break;
    if (!e.annex) amendedEnd = e.thru;
    PackedDate end = e.annex ? amendedEnd : e.thru;
    if (i + 1 < employments.size() && employments[i + 1].annex) {
      end = employments[i + 1].from;
      PackedDatePostDecrement(end);
    }
    if (end != 0 && MonthOfPacked(end) < month) continue;
    const Mask m = DaysOfPeriodInMonth(e.from, end, month);
    if (m != 0) each(e, m);
  }
}

std::uint32_t EmployedMask(const std::vector<EmploymentPeriod>& employments, int month) {
  Mask all = 0;
  ForEmploymentsOfMonth(employments, month, [&](const EmploymentPeriod&, Mask m) { all |= m; });
  return all;
}

std::vector<BreakRun> PaidRunsOfBreak(const BreakPeriod& b, int firstMonth, int lastMonth,
                                      const std::vector<EmploymentPeriod>* employments) {
  std::vector<BreakRun> runs;
  const PackedDate thru = b.thru == 0 || b.thru < b.from ? b.from : b.thru;
  if (thru < FirstDayOf(firstMonth) || b.from > LastDayOfMonthIndex(lastMonth)) return runs;
  const int total = DaysFromTo(b.from, thru);
  const auto employed = [&](int month) {
    return employments == nullptr ? AllDays(DaysOf(month)) : EmployedMask(*employments, month);
  };
  // The period's days the employments cover up to a day: the share up to it
  // is the amount times them over the period's days, each run the share up
  // to its end less the share before it (as each list month pays it).
  int counted = 0;
  for (int month = MonthOfPacked(b.from); month < firstMonth; ++month)
    counted += std::popcount(DaysOfPeriodInMonth(b.from, thru, month) & employed(month));
  int runStart = 0;
  const auto close = [&] {
    BreakRun& r = runs.back();
    r.days = counted - runStart;
    r.amount = ShareOf(b.amount, counted, total) - ShareOf(b.amount, runStart, total);
  };
  for (int month = std::max(MonthOfPacked(b.from), firstMonth); month <= std::min(MonthOfPacked(thru), lastMonth);
       ++month) {
    const Mask days = DaysOfPeriodInMonth(b.from, thru, month) & employed(month);
    for (int d = 1; d <= DaysOf(month); ++d) {
      if (!(days & (Mask{1} << (d - 1)))) continue;
      const PackedDate day = MakePackedDate(month / 12, month % 12 + 1, d);
      PackedDate next = runs.empty() ? 0 : runs.back().to;
      if (next != 0) PackedDateAddDays(next, 1);
      if (runs.empty() || next != day) {
        if (!runs.empty()) close();
        runs.push_back({day, day, 0, CAmount()});
        runStart = counted;
      }
      runs.back().to = day;
      ++counted;
    }
  }
  if (!runs.empty()) close();
  return runs;
}

std::vector<StatedBreak> StatedBreaks(const LeaveList& rows, int firstMonth, int lastMonth,
                                      const std::vector<EmploymentPeriod>* employments, bool benefitsPaid) {
  std::vector<StatedBreak> out;
  for (const LeaveRec& row : rows) {
    if (row.typ.empty() || (row.typ[0] != '1' && row.typ[0] != '3')) continue;
    const BreakPeriod period = BreakPeriodOf(row);
    const bool stated = AmountStated(period.code, benefitsPaid);
    for (const BreakRun& run : PaidRunsOfBreak(period, firstMonth, lastMonth, employments)) {
      StatedBreak& b = out.emplace_back();
      b.code = period.code;
      if (row.typ[0] == '3') b.sicknessCode = row.kod_choroby.substr(0, 2);
      b.from = run.from;
      b.to = run.to;
      if (stated) b.amount = run.amount;
      b.days = BenefitDays(b.code, run.days, b.amount);
    }
  }
  return out;
}

std::vector<InsuredContract> ReadSicknessInsuredContracts(dao::CdbDatabase& db, std::int32_t employeeId) {
  std::vector<InsuredContract> out;
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT from_date, thru_date, bill_date, tytul_ub FROM contract WHERE ee_id = ? AND rt_chorob <> 0",
      dao::dbOpenSnapshot, dao::dbForwardOnly, {dao::Variant(employeeId)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const PackedDate bill = ReadPackedDate(rs, "bill_date");
    InsuredContract c;
    c.from = ReadPackedDate(rs, "from_date");
    c.thru = ReadPackedDate(rs, "thru_date");
    if (c.from == 0) c.from = bill;
    if (c.from == 0) continue;
    if (c.thru == 0) c.thru = std::max(c.from, bill);
    c.title = ReadFieldText(rs, "tytul_ub", 6);
    out.push_back(std::move(c));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const InsuredContract& a, const InsuredContract& b) { return a.from < b.from; });
  return out;
}

std::vector<ContractBenefit> StatedContractBenefits(const LeaveList& rows, int firstMonth, int lastMonth,
                                                    const std::vector<InsuredContract>& contracts,
                                                    const std::vector<EmploymentPeriod>& employments) {
  std::vector<ContractBenefit> out;
  if (contracts.empty()) return out;
  for (const LeaveRec& row : rows) {
    if (!IsBenefitCode(row.typ)) continue;
    const BreakPeriod period = BreakPeriodOf(row);
    const PackedDate thru = period.thru == 0 || period.thru < period.from ? period.from : period.thru;
    const std::string* openTitle = nullptr;
    for (int month = std::max(MonthOfPacked(period.from), firstMonth);
         month <= std::min(MonthOfPacked(thru), lastMonth); ++month) {
      const Mask days = DaysOfPeriodInMonth(period.from, thru, month) & ~EmployedMask(employments, month);
      for (int d = 1; d <= DaysOf(month); ++d) {
        const Mask bit = Mask{1} << (d - 1);
        const auto covering = std::find_if(contracts.begin(), contracts.end(), [&](const InsuredContract& c) {
          return (days & bit) && (DaysOfPeriodInMonth(c.from, c.thru, month) & bit);
        });
        if (covering == contracts.end()) {
          openTitle = nullptr;
          continue;
        }
        const PackedDate day = MakePackedDate(month / 12, month % 12 + 1, d);
        if (openTitle == nullptr || *openTitle != covering->title) {
          ContractBenefit& b = out.emplace_back();
          b.title = covering->title;
          b.stated.code = period.code;
          b.stated.sicknessCode = row.kod_choroby.substr(0, 2);
          b.stated.from = day;
          openTitle = &covering->title;
        }
        out.back().stated.to = day;
      }
    }
  }
  return out;
}

MonthBenefits BenefitsOfMonth(dao::CdbDatabase& db, std::int32_t employeeId, int month) {
  MonthBenefits out;
  LeaveRows leave;
  leave.Read(db, LastDayOfMonthIndex(month), &employeeId);
  std::optional<std::vector<EmploymentPeriod>> employments;
  for (const LeaveRec& r : leave.Of(employeeId)) {
    if (!IsBenefitCode(r.typ)) continue;
    if ((r.thru == 0 ? r.from : r.thru) < FirstDayOf(month)) continue;
    if (!employments) employments = ReadEmployments(db, employeeId);
    CAmount amount;
    for (const BreakRun& run :
         PaidRunsOfBreak(BreakPeriodOf(r), month, month, employments->empty() ? nullptr : &*employments))
      amount += run.amount;
    out.named += amount;
    if (IsMaternityBenefitCode(r.typ)) out.maternity += amount;
  }
  return out;
}
