#include "payroll/breaks/benefitbasis.h"

#include <algorithm>
#include <vector>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/compute/grossnet.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/employment.h"
#include "payroll/records/openingdata.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

const char* const kNoFullMonthsMessage =
    "Do wyliczenia brak w pełni przepracowanych miesięcy ze stałym wymiarem czasu pracy";

namespace {

int MonthIndexOfDate(PackedDate d) { return PackedYear(d) * 12 + PackedMonth(d) - 1; }

struct EmploymentStretch {
  PackedDate start = 0;
  CFraction time{1, 1};
};

// The stretch of one working time that reaches the last day: every record
// that starts by then is walked; false when none reaches it.
bool FindStretch(const std::vector<EmploymentRec>& list, PackedDate lastDay, EmploymentStretch& out) {
  PackedDate p = 0, e = 0, k = 0;
  CFraction w;
  bool any = false;
  for (const EmploymentRec& r : list) {
    if (r.from_date > lastDay) break;
    if (!r.annex) k = r.thru_date;
    PackedDate dayBefore = r.from_date;
    PackedDateAddDays(dayBefore, -1);
    const bool continues = any && r.fraction.Equals(w) && (e == 0 || e >= dayBefore);
    if (!continues) {
      p = r.from_date;
      w = r.fraction;
    }
    e = k;
    any = true;
  }
  if (!any || (e != 0 && e < lastDay)) return false;
  out.start = p;
  out.time = w;
  return true;
}

// The contract of employment (or its annex) last in force in the month: its
// pay and bonus for a whole month and its working time.
struct ContractPay {
  bool found = false;
  CAmount gross;
  CFraction time{1, 1};
};

ContractPay ContractPayOfMonth(const std::vector<EmploymentRec>& list, int month) {
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  const PackedDate last = LastDayOfMonthIndex(month);
  ContractPay out;
  PackedDate end = 0;
  for (const EmploymentRec& r : list) {
    if (r.from_date > last) break;
    if (!r.annex) end = r.thru_date;
    if (end != 0 && end < first) continue;
    out.found = true;
    out.gross = r.wynagr + r.premia;
    out.time = r.fraction;
  }
  return out;
}

}  // namespace

CAmount BenefitAmount(const CAmount& dailyBasis, const CRatio& rate, int days) {
  CAmount amount = dailyBasis;
  amount.MulRatio(rate).Round(2);
  amount.MultiplyAmountInPlace(days);
  return amount;
}

std::string BasisSourceNote(const BenefitBasis& basis) {
  const std::string daily = basis.daily.FormatEx(true, 2, true, false, true);
  switch (basis.source) {
    case BasisSource::kContract:
      return "Brak wcześniejszych wynagrodzeń do przeciętnej: podstawą wymiaru jest wynagrodzenie za pełny miesiąc "
             "wg umowy o pracę (" +
             basis.contractGross.FormatEx(true, 2, true, false, true) + " zł brutto, " +
             basis.contractNet.FormatEx(true, 2, true, false, true) + " zł po składkach). Dzienna podstawa: " +
             daily + " zł.";
    case BasisSource::kMinimum:
      return "Podstawą wymiaru jest płaca minimalna po składkach (" +
             basis.minimum.FormatEx(true, 2, true, false, true) + " zł), bo wynagrodzenie jest niższe. Dzienna "
             "podstawa: " + daily + " zł.";
    case BasisSource::kAverage:
      break;
  }
  return {};
}

bool ComputeBenefitBasisFigures(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                                const BenefitBasisOptions& options, BenefitBasis& out) {
  out = BenefitBasis();
  const int last = options.lastMonth;
  out.lastMonth = last;
  const PackedDate lastDay = LastDayOfMonthIndex(last);
  std::vector<EmploymentRec> employments;
  if (!EmploymentRec::LoadAll(firmId, person.id, employments)) return false;
  const ContractPay contract = ContractPayOfMonth(employments, benefitMonth);
  EmploymentStretch stretch;
  int g = 0;
  if (FindStretch(employments, lastDay, stretch)) {
    out.periodStart = stretch.start;
    out.time = stretch.time;
    g = last - MonthIndexOfDate(stretch.start) + (PackedDay(stretch.start) == 1 ? 1 : 0);
  }
  if (g <= 0) {
    // Not a full month insured before: the contract's whole month alone.
    if (!contract.found) {
      MsgBox(kNoFullMonthsMessage, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    out.periodStart = 0;
    out.time = contract.time;
    g = 0;
  }
  const int m = std::min({options.months, g, 12});
  out.used = m;
  const int first = last - (m - 1);
  auto rowOf = [&](int month) -> BasisMonthRow* {
    const int k = last - month;
    return k >= 0 && k < m ? &out.rows[static_cast<std::size_t>(k)] : nullptr;
  };

  // The months before the program's own lists come from the opening data.
  OpeningDataMonths opening;
  const int loaded = OpeningDataMonths::Load(firmId, person.id, opening);
  if (loaded < 0) return false;
  int s = first;
  if (loaded > 0 && opening.year != 0) {
    const int z = opening.year * 12 + opening.month - 1;
    for (int month = first; month < z && month <= last; ++month) {
      if (z - month > 12) continue;
      const OpeningDataMonth& o = opening.months[static_cast<std::size_t>(z - month - 1)];
      BasisMonthRow& row = *rowOf(month);
      row.jobDays = o.jobDays;
      row.reqDays = o.reqDays;
      row.gross = o.salary;
      row.net = o.salary - o.contributions;
      row.rate = o.rate;
    }
    s = std::max(first, z);
  }

  PayRefTable refs(firmId);
  if (s <= last && !refs.Load()) return false;
  try {
    DbRef db;
    if (s <= last) {
      PayrollPersonKeys keys;
      keys.Set(person.pesel, person.id);
      if (keys.count == 0) return false;
      dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "main", dao::dbReadOnly);
      for (bool more = refs.Begin(s, last, PayRefTable::kByZus, 0); more; more = refs.Next()) {
        BasisMonthRow* row = rowOf(refs.zusMonth);
        if (row == nullptr || refs.zusMonth < s) continue;
        ForEachPersonRow(rs, refs.listMonth, keys, [&](const PayrollEntry& r) {
          if (r.tax_free || r.other_src) return;
          row->gross += r.podst_zus;
          row->net += r.podst_zus - r.ee_emeryt - r.ee_rent - r.chorob;
          if (!r.additional) {
            row->jobDays += r.job_days;
            row->reqDays += r.req_days;
            row->rate = CRatio(static_cast<std::int16_t>(r.rt_ee_emeryt.GetValue() + r.rt_ee_rent.GetValue() +
                                                          r.rt_chorob.GetValue()));
          }
        });
      }
    }
    if (options.contracts) {
      dao::CdbRecordset rs = OpenFirmTable(db, firmId, "contract", "bill", dao::dbReadOnly);
      rs.Seek(">=", {dao::Variant(person.id), DateKey(FirstDayPacked(CMonth(first / 12, first % 12 + 1)))});
      for (; IsEmployeeRow(rs, person.id); rs.MoveNext()) {
        ContractRec bill;
        bill.Read(rs);
        if (bill.bill_date > lastDay) break;
        if (bill.HasFlag(contractflag::kDzielo) ||
            !EmploymentsOverlapPeriod(employments, &bill.from_date, &bill.thru_date))
          continue;
        BasisMonthRow* row = rowOf(MonthIndexOfDate(bill.bill_date));
        if (row == nullptr) continue;
        ContractCalc calc;
        calc.Compute(bill);
        row->contractGross += bill.bill_amt;
        row->contractNet += calc.revenue;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    out = BenefitBasis();
    return false;
  }

  // Incomplete months are filled up when at least half was worked; when none
  // qualifies, every month with days worked is.
  bool anyQualified = false;
  for (int k = 0; k < m; ++k) {
    BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
    if (!(CAmount() < row.net)) continue;
    if (row.jobDays >= row.reqDays) {
      row.toAverage = row.net;
    } else if (row.jobDays > 0 && 2 * row.jobDays >= row.reqDays) {
      const CAmount filled = ProrateAmount(row.net, row.reqDays, row.jobDays);
      if (CAmount() < filled) row.toAverage = filled;
    }
    anyQualified = anyQualified || CAmount() < row.toAverage;
  }
  if (!anyQualified)
    for (int k = 0; k < m; ++k) {
      BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
      if (row.jobDays > 0) row.toAverage = ProrateAmount(row.net, row.reqDays, row.jobDays);
    }
  for (int k = 0; k < m; ++k) {
    BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
    if (!(CAmount() < row.toAverage)) continue;
    row.sum = row.toAverage;
    if (CAmount() < row.contractNet) row.sum += row.contractNet;
    out.total += row.sum;
    ++out.count;
  }
  if (out.count > 0) {
    out.average = out.total;
    out.average.MulDiv(1, static_cast<std::uint16_t>(out.count)).Round(2);
  }

  ParmsRec parms;
  MonthIndex bm;
  bm.value = static_cast<std::uint16_t>(benefitMonth);
  if (!ParmsHistory::Lookup(parms, &bm, &bm)) {
    out = BenefitBasis();
    return false;
  }
  const CRatio eeRate(static_cast<std::int16_t>(parms.rt_ee_emeryt.GetValue() + parms.rt_ee_rent.GetValue() +
                                                parms.rt_chorob.GetValue()));
  out.minimum = parms.placa_min - BillTimes(parms.placa_min, eeRate);
  if (out.time.numerator != out.time.denominator) out.minimum.MulFraction(out.time).Round(2);
  CAmount pay = out.average;
  if (out.count == 0 && contract.found) {
    out.contractGross = contract.gross;
    out.contractNet = contract.gross - BillTimes(contract.gross, eeRate);
    out.contractTaken = true;
    out.source = BasisSource::kContract;
    pay = out.contractNet;
  }
  out.basis = pay;
  if (pay < out.minimum) {
    out.basis = out.minimum;
    out.source = BasisSource::kMinimum;
  }
  out.daily = out.basis;
  out.daily.MulDiv(1, 30).Round(2);
  return true;
}
