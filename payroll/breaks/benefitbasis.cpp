#include "payroll/breaks/benefitbasis.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "base/dates/calendar.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "payroll/breaks/leaveentry.h"
#include "payroll/compute/grossnet.h"
#include "payroll/contracts/contract.h"
#include "payroll/lists/payrolllist.h"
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
PackedDate FirstDayOfMonthIndex(int month) { return MakePackedDate(month / 12, month % 12 + 1, 1); }
std::string MonthName(int month) { return std::to_string(month % 12 + 1) + "/" + std::to_string(month / 12); }
std::string Money(const CAmount& a) { return a.FormatEx(true, 2, true, false, true) + " zł"; }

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

// The contract of employment (or its annex) last in force between two days:
// its pay and bonus for a whole month, its working time and its start.
struct ContractPay {
  bool found = false;
  CAmount gross;
  CFraction time{1, 1};
  PackedDate from = 0;
};

ContractPay ContractPayBetween(const std::vector<EmploymentRec>& list, PackedDate first, PackedDate last) {
  ContractPay out;
  PackedDate end = 0;
  for (const EmploymentRec& r : list) {
    if (r.from_date > last) break;
    if (!r.annex) end = r.thru_date;
    if (end != 0 && end < first) continue;
    out.found = true;
    out.gross = r.wynagr + r.premia;
    out.time = r.fraction;
    out.from = r.from_date;
  }
  return out;
}

// The employee's social contributions' rate (pension, disability, sickness)
// of a row or of the month's parameters.
template <typename Rates>
CRatio EmployeeSocialRate(const Rates& r) {
  return CRatio(static_cast<std::int16_t>(r.rt_ee_emeryt.GetValue() + r.rt_ee_rent.GetValue() +
                                          r.rt_chorob.GetValue()));
}

// The minimum wage after those contributions, of the working time.
CAmount MinimumNet(const ParmsRec& parms, const CFraction& time) {
  CAmount minimum = parms.placa_min - BillTimes(parms.placa_min, EmployeeSocialRate(parms));
  if (time.numerator != time.denominator) minimum.MulFraction(time).Round(2);
  return minimum;
}

// The basis from the pay it came from, the minimum its floor, and its day.
void SetBasis(BenefitBasis& out, const CAmount& pay) {
  out.basis = pay;
  if (pay < out.minimum) {
    out.basis = out.minimum;
    out.source = BasisSource::kMinimum;
  }
  out.daily = out.basis;
  out.daily.MulDiv(1, 30).Round(2);
}

// The payroll parameters of the benefit month (told when there are none).
bool ParmsOfMonth(int month, ParmsRec& parms) {
  MonthIndex m;
  m.value = static_cast<std::uint16_t>(month);
  return ParmsHistory::Lookup(parms, &m, &m);
}

// What the contributions take of a part of a row's insurance base: its share
// of those withheld (the row's rates where it has no base).
CAmount ContributionsOf(const CAmount& part, const PayrollEntry& r) {
  const CAmount withheld = r.ee_emeryt + r.ee_rent + r.chorob;
  if (!r.podst_zus.IsZero()) return MulDivRound2(part, withheld, r.podst_zus);
  return BillTimes(part, EmployeeSocialRate(r));
}
CAmount NetOf(const CAmount& part, const PayrollEntry& r) { return part - ContributionsOf(part, r); }

// A month's pay by kind, after the contributions.
struct MonthPay {
  CAmount monthly;    // the monthly components as paid
  CAmount variable;   // of them the variable ones
  CAmount fixedFull;  // the fixed ones for the whole month
};

// A component for a longer period, after the contributions: the last month
// of its period and its months.
struct LongerPart {
  int end = 0, months = 0;
  CAmount net;
};

// A row's monthly pay by kind into month, its longer components into longer.
void TakeRow(const PayrollEntry& r, int listMonth, MonthPay& month, std::vector<LongerPart>& longer) {
  CAmount fixedPaid = r.basic_salary + r.premia_brutto + std::clamp(r.urlop_stale, CAmount(), r.urlopowe);
  CAmount fixedAdditions, periods, kept;
  for (std::size_t i = 0; i < r.bonus.size(); ++i) {
    const std::uint8_t kind = r.bonus_rodz[i];
    if (const int n = BasisPeriodMonths(kind); n != 0) {
      const int end = r.bonus_okres[i] != 0 ? r.bonus_okres[i] : DefaultBasisPeriodEnd(kind, listMonth);
      longer.push_back({end, n, NetOf(r.bonus[i], r)});
      periods += r.bonus[i];
    } else if (kind == static_cast<std::uint8_t>(BasisKind::kKept)) {
      kept += r.bonus[i];
    } else if (kind == static_cast<std::uint8_t>(BasisKind::kFixed)) {
      fixedAdditions += r.bonus[i];
    }
  }
  fixedPaid += fixedAdditions;
  const CAmount monthly = r.podst_zus - periods - kept;
  // A row that does not know its fixed pay for the whole month (typed, or
  // stored before it was kept) has it filled up by the days as the rest.
  const bool known = CAmount() < r.umowa_pm || fixedPaid.IsZero();
  const CAmount fixedFull = known ? r.umowa_pm + fixedAdditions : CAmount();
  const CAmount variable = known ? monthly - fixedPaid : monthly;
  month.monthly += NetOf(monthly, r);
  month.variable += NetOf(variable, r);
  month.fixedFull += NetOf(fixedFull, r);
}

// A basic row an earlier version stored without the contract's pay for the
// whole month (umowa_pm 0, generation 72 added it) knows it again where its
// own pay is what the person's employments and absences of its month give:
// the month's components computed as the list does (each way of prorating
// the program offers), the row's basic pay, bonus and holiday pay the same,
// give that computation's whole month and fixed holiday pay. Nothing else is
// taken as known.
class WholeMonthJudge {
 public:
  WholeMonthJudge(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& employments)
      : firmId_(firmId), employeeId_(employeeId) {
    for (const EmploymentRec& r : employments) periods_.push_back(EmploymentPeriodOf(r));
  }
  // False after a calendar that could not be read (told). known: the row
  // with its whole month where it is given again.
  bool Judge(dao::CdbDatabase& db, const PayrollEntry& r, int month, PayrollEntry& known, bool& judged) {
    known = r;
    judged = true;
    const CAmount fixedPaid = r.basic_salary + r.premia_brutto;
    if (r.additional || CAmount() < r.umowa_pm || fixedPaid.IsZero()) return true;
    judged = false;
    if (!breaksRead_) {
      breaks_.Read(db, LastDayOfMonthIndex(month + 24), &employeeId_);
      breaksRead_ = true;
    }
    std::vector<BreakPeriod> breaks;
    const PackedDate first = FirstDayOfMonthIndex(month);
    for (const LeaveRec& b : breaks_.Of(employeeId_)) {
      if (b.thru != 0 && b.thru < first) continue;
      breaks.push_back(BreakPeriodOf(b));
    }
    Calendar* calendar = CalendarOf(month / 12);
    if (calendar == nullptr) return false;
    for (const int rule : {1, 2, 3}) {
      PayComponentInput in;
      in.workdayMask = calendar->WorkdayMask(month % 12 + 1);
      in.saturdayHolidays = calendar->SaturdayHolidayMask(month % 12 + 1);
      in.daysInMonth = DaysInMonth(month / 12, month % 12 + 1);
      in.prorationRule = rule;
      if (!workdays_) workdays_ = FirmWorkdays(firmId_);
      in.workdays = workdays_;
      PayrollEntry t;
      t.InitNew();
      bool whole = true;
      const bool built = BuildPayComponents(t, month, in, periods_, breaks, &whole);
      if (!whole) return false;
      if (!built || t.basic_salary != r.basic_salary || t.premia_brutto != r.premia_brutto ||
          t.urlopowe != r.urlopowe)
        continue;
      known.umowa_pm = t.umowa_pm;
      known.urlop_stale = t.urlop_stale;
      judged = true;
      return true;
    }
    return true;
  }

 private:
  Calendar* CalendarOf(int year) {
    auto it = calendars_.find(year);
    if (it == calendars_.end()) {
      Calendar c;
      if (ReadCalendarFile(firmId_, year, c) == 0) return nullptr;
      it = calendars_.emplace(year, c).first;
    }
    return &it->second;
  }
  std::int32_t firmId_, employeeId_;
  std::vector<EmploymentPeriod> periods_;
  LeaveRows breaks_;
  bool breaksRead_ = false;
  std::map<int, Calendar> calendars_;
  WorkdayMaskSource workdays_;
};

// The last month of the latest period like [end - months + 1, end] that ends
// before the benefit month (periods follow one another by their months).
int LatestPeriodEnd(int end, int months, int benefitMonth) {
  return end + (benefitMonth - 1 - end) / months * months;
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
  const std::string act = "ustawy o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i "
                          "macierzyństwa";
  const auto period = [](const LeaveRec& r) {
    return r.typ + " od " + FormatPackedDate(r.from, true) + " do " +
           FormatPackedDate(r.thru == 0 ? r.from : r.thru, true);
  };
  std::string note;
  switch (basis.source) {
    case BasisSource::kContract:
      note = "Brak wcześniejszych wynagrodzeń do przeciętnej: podstawą wymiaru jest wynagrodzenie za pełny miesiąc "
             "wg umowy o pracę (" +
             basis.contractGross.FormatEx(true, 2, true, false, true) + " zł brutto, " +
             basis.contractNet.FormatEx(true, 2, true, false, true) + " zł po składkach). Dzienna podstawa: " +
             daily + " zł.";
      break;
    case BasisSource::kTimeChange:
      note = "Od " + FormatPackedDate(basis.timeChangedFrom, true) + " zmienił się wymiar czasu pracy (" +
             basis.time.Format(false) + " etatu): podstawą wymiaru jest wynagrodzenie za pełny miesiąc w nowym "
             "wymiarze (" + basis.contractGross.FormatEx(true, 2, true, false, true) + " zł brutto, " +
             basis.contractNet.FormatEx(true, 2, true, false, true) + " zł po składkach; art. 40 " + act +
             "). Dzienna podstawa: " + daily + " zł.";
      break;
    case BasisSource::kKept:
      note = "Podstawy wymiaru nie ustala się na nowo: od świadczenia " + period(basis.previous) +
             " nie minął pełny miesiąc kalendarzowy (art. 43 " + act + "). Podstawa wymiaru jak przy nim: " +
             basis.basis.FormatEx(true, 2, true, false, true) + " zł, dzienna podstawa: " + daily + " zł.";
      break;
    case BasisSource::kMinimum:
      note = "Podstawą wymiaru jest płaca minimalna po składkach (" +
             basis.minimum.FormatEx(true, 2, true, false, true) + " zł), bo wynagrodzenie jest niższe. Dzienna "
             "podstawa: " + daily + " zł.";
      break;
    case BasisSource::kAverage:
      break;
  }
  if (!basis.unknownWholeMonths.empty()) {
    std::string months;
    for (const int month : basis.unknownWholeMonths) months += (months.empty() ? "" : ", ") + MonthName(month);
    if (!note.empty()) note += "\n\n";
    note += "Wiersze list płac za " + months +
            " zapisała starsza wersja programu, bez wynagrodzenia z umowy za pełny miesiąc, a umowa i "
            "nieobecności tych miesięcy nie dają zapisanego wynagrodzenia: stałe składniki tych miesięcy "
            "uzupełniono według dni, jak zmienne (art. 37 ust. 2 " + act +
            " każe je przyjąć w pełnej wysokości). Sprawdź podstawę; listy tych miesięcy utworzone na nowo "
            "(„Dopisz na nowo”) podadzą wynagrodzenie za pełny miesiąc.";
  }
  if (basis.previousUnknown) {
    if (!note.empty()) note += "\n\n";
    note += "Od świadczenia " + period(basis.previous) +
            " nie minął pełny miesiąc kalendarzowy, więc podstawą powinna być jego podstawa wymiaru (art. 43 " +
            act + "), ale nie została przy nim zapisana: podstawę wyliczono na nowo. Sprawdź ją.";
  }
  return note;
}

bool ComputeBenefitBasisFigures(std::int32_t firmId, const BenefitPerson& person, int benefitMonth,
                                const BenefitBasisOptions& options, BenefitBasis& out) {
  out = BenefitBasis();
  const int last = options.lastMonth;
  out.lastMonth = last;
  const PackedDate lastDay = LastDayOfMonthIndex(last);
  std::vector<EmploymentRec> employments;
  if (!EmploymentRec::LoadAll(firmId, person.id, employments)) return false;
  // The contract in force on the illness's first day (in the benefit month
  // when that is not given).
  const bool onDay = options.illnessStart != 0;
  const ContractPay contract =
      ContractPayBetween(employments, onDay ? options.illnessStart : FirstDayOfMonthIndex(benefitMonth),
                         onDay ? options.illnessStart : LastDayOfMonthIndex(benefitMonth));
  if (contract.found && contract.gross.IsNegative()) {
    MsgBox("Wynagrodzenie z umowy o pracę od " + FormatPackedDate(contract.from, true) + " jest ujemne (" +
               Money(contract.gross) + "): podstawy wymiaru zasiłku nie można wyliczyć. Popraw umowę.",
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  EmploymentStretch stretch;
  int g = 0;
  const bool inStretch = FindStretch(employments, lastDay, stretch);
  if (inStretch) {
    out.periodStart = stretch.start;
    out.time = stretch.time;
    g = last - MonthIndexOfDate(stretch.start) + (PackedDay(stretch.start) == 1 ? 1 : 0);
  }
  // A working time changed after the last month, by the illness's first day:
  // no month of the new one to average, its whole month instead (art. 40).
  const bool timeChanged =
      inStretch && contract.found && contract.from > lastDay && !contract.time.Equals(stretch.time);
  if (g <= 0 || timeChanged) {
    // Not a full month insured before: the contract's whole month alone.
    if (!contract.found) {
      MsgBox(kNoFullMonthsMessage, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    out.periodStart = timeChanged ? contract.from : 0;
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
  std::array<MonthPay, 12> pay{};
  auto payOf = [&](int month) -> MonthPay& { return pay[static_cast<std::size_t>(last - month)]; };

  // The months before the program's own lists come from the opening data.
  OpeningDataMonths opening;
  const int loaded = m > 0 ? OpeningDataMonths::Load(firmId, person.id, opening) : 0;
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
      payOf(month) = {row.net, row.net, CAmount()};
    }
    s = std::max(first, z);
  }

  // The components for longer periods may have been paid with any list of
  // the two years up to the benefit month.
  std::vector<LongerPart> longer;
  std::set<int> unjudged;
  try {
    DbRef db;
    if (m > 0) {
      OpenFirmDatabase(db, firmId);
      WholeMonthJudge judge(firmId, person.id, employments);
      bool calendarsRead = true;
      PayrollPersonKeys keys;
      keys.Set(person.pesel, person.id);
      if (keys.count == 0) return false;
      dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "main", dao::dbReadOnly);
      // Each month is the pay of its own lists: the month the pay is for,
      // whenever it was paid (art. 36 ust. 1).
      for (int month = first - 12; month <= benefitMonth; ++month) {
        BasisMonthRow* row = month >= s && month <= last ? rowOf(month) : nullptr;
        ForEachPersonRow(rs, month, keys, [&](const PayrollEntry& stored) {
          if (stored.tax_free || stored.other_src) return;
          PayrollEntry r;
          bool judged = true;
          if (row != nullptr) {
            if (!calendarsRead) return;
            calendarsRead = judge.Judge(*db.GetDatabase(), stored, month, r, judged);
            if (!judged) unjudged.insert(month);
          } else {
            r = stored;
          }
          MonthPay ignored;
          TakeRow(r, month, row != nullptr ? payOf(month) : ignored, longer);
          if (row == nullptr) return;
          row->gross += r.podst_zus;
          row->net += r.podst_zus - r.ee_emeryt - r.ee_rent - r.chorob;
          if (!r.additional) {
            row->jobDays += r.job_days;
            row->reqDays += r.req_days;
            row->rate = EmployeeSocialRate(r);
          }
        });
      }
      if (!calendarsRead) {
        out = BenefitBasis();
        return false;
      }
    }
    if (options.contracts && m > 0) {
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

  // A month whose pay is below zero cannot be: it is told, not left out.
  for (int k = 0; k < m; ++k) {
    const BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
    if (row.gross.IsNegative() || row.net.IsNegative()) {
      MsgBox("Wynagrodzenie za " + MonthName(last - k) + " jest ujemne (podstawa składek " + Money(row.gross) +
                 ", po składkach " + Money(row.net) +
                 "): podstawy wymiaru zasiłku nie można wyliczyć. Popraw listę płac tego miesiąca.",
             MB_OK | MB_ICONEXCLAMATION);
      out = BenefitBasis();
      return false;
    }
  }

  // A month with an absence of which at least half was worked: its fixed
  // components at their whole month, its variable ones filled up by the days
  // (art. 37 ust. 2, art. 38); when none qualifies, every month with days
  // worked is.
  auto filled = [](const MonthPay& p, const BasisMonthRow& row) {
    return p.fixedFull + ProrateAmount(p.variable, row.reqDays, row.jobDays);
  };
  bool anyQualified = false;
  for (int k = 0; k < m; ++k) {
    BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
    const MonthPay& p = pay[static_cast<std::size_t>(k)];
    if (!(CAmount() < p.monthly)) continue;
    if (row.jobDays >= row.reqDays) {
      row.toAverage = p.monthly;
    } else if (row.jobDays > 0 && 2 * row.jobDays >= row.reqDays) {
      const CAmount f = filled(p, row);
      if (CAmount() < f) row.toAverage = f;
      if (unjudged.count(last - k) != 0) out.unknownWholeMonths.push_back(last - k);
    }
    anyQualified = anyQualified || CAmount() < row.toAverage;
  }
  if (!anyQualified)
    for (int k = 0; k < m; ++k) {
      BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
      if (row.jobDays <= 0) continue;
      row.toAverage = filled(pay[static_cast<std::size_t>(k)], row);
      if (row.jobDays < row.reqDays && unjudged.count(last - k) != 0) out.unknownWholeMonths.push_back(last - k);
    }
  std::sort(out.unknownWholeMonths.begin(), out.unknownWholeMonths.end());
  for (int k = 0; k < m; ++k) {
    BasisMonthRow& row = out.rows[static_cast<std::size_t>(k)];
    if (!(CAmount() < row.toAverage)) continue;
    row.sum = row.toAverage;
    if (CAmount() < row.contractNet) row.sum += row.contractNet;
    out.total += row.sum;
    ++out.count;
  }

  // The components for quarters, half-years and years: 1/12 of those for the
  // periods of the twelve months before the benefit month (art. 42 ust. 1,
  // 3 and 4: a yearly one for the calendar year before), of an employment
  // shorter than those quarters or half-years the ones of its whole periods
  // by their months (ust. 2).
  const int firstFull = out.periodStart == 0 ? benefitMonth
                        : MonthIndexOfDate(out.periodStart) + (PackedDay(out.periodStart) == 1 ? 0 : 1);
  // Over a common denominator of the averages (12 and the months of whole
  // quarters or half-years fewer than 12 divide 36), rounded once.
  CAmount longerOver36;
  for (const LongerPart& part : longer) {
    if (part.end >= benefitMonth) continue;
    const int windowEnd = LatestPeriodEnd(part.end, part.months, benefitMonth);
    const int windowStart = part.months == 12 ? windowEnd - 11 : std::max(windowEnd - 11, firstFull);
    if (part.end - part.months + 1 < windowStart) continue;
    const int months = (windowEnd - windowStart + 1) / part.months * part.months;
    if (months <= 0) continue;
    out.longer += part.net;
    out.longerMonths = std::max(out.longerMonths, months);
    CAmount share = part.net;
    share.MultiplyAmountInPlace(36 / months);
    longerOver36 += share;
  }
  if (out.count > 0) {
    CAmount numerator = out.total;
    numerator.MultiplyAmountInPlace(36);
    CAmount shares = longerOver36;
    shares.MultiplyAmountInPlace(out.count);
    out.average = MulDivRound2(numerator + shares, CAmount::FromParts(1, 0), CAmount::FromParts(36 * out.count, 0));
  }

  ParmsRec parms;
  if (!ParmsOfMonth(benefitMonth, parms)) {
    out = BenefitBasis();
    return false;
  }
  out.minimum = MinimumNet(parms, out.time);
  CAmount basisPay = out.average;
  if ((out.count == 0 || timeChanged) && contract.found) {
    out.contractGross = contract.gross;
    out.contractNet = contract.gross - BillTimes(contract.gross, EmployeeSocialRate(parms));
    out.contractTaken = true;
    out.source = timeChanged ? BasisSource::kTimeChange : BasisSource::kContract;
    if (timeChanged) out.timeChangedFrom = contract.from;
    basisPay = out.contractNet;
  }
  SetBasis(out, basisPay);
  return true;
}

namespace {

// Whether the days between two periods (after one ends, before the other
// starts) hold a whole calendar month.
bool BreakHoldsWholeMonth(PackedDate endedOn, PackedDate startsOn) {
  PackedDate from = endedOn;
  PackedDateAddDays(from, 1);
  PackedDate to = startsOn;
  PackedDateAddDays(to, -1);
  if (to < from) return false;
  const int month = MonthIndexOfDate(from) + (PackedDay(from) == 1 ? 0 : 1);
  return !(to < LastDayOfMonthIndex(month));
}

}  // namespace

int FindPreviousBenefit(std::int32_t firmId, std::int32_t employeeId, PackedDate start,
                        const std::vector<std::uint8_t>& ownBookmark, LeaveRec& out) {
  LeaveList others;
  if (!ReadOtherLeave(firmId, employeeId, ownBookmark, others)) return -1;
  bool found = false;
  LeaveRec latest;
  for (LeaveRec& r : others) {
    if (!(r.from < start) || r.typ.empty() || r.typ[0] != '3') continue;
    if (r.thru == 0) r.thru = r.from;
    if (!(r.thru < start)) continue;
    if (!found || latest.thru < r.thru) latest = r;
    found = true;
  }
  if (!found || BreakHoldsWholeMonth(latest.thru, start)) return 0;
  out = latest;
  return 1;
}

bool BenefitBasisFrom(std::int32_t firmId, const BenefitPerson& person, PackedDate start,
                      const std::vector<std::uint8_t>& ownBookmark,
                      const std::function<bool(BenefitBasisOptions&)>& ask, BenefitBasis& out) {
  const int benefitMonth = MonthIndexOfDate(start);
  LeaveRec previous;
  const int found = FindPreviousBenefit(firmId, person.id, start, ownBookmark, previous);
  if (found < 0) return false;
  if (found > 0 && CAmount() < previous.podstawa) {
    // The basis kept, with the minimum of the benefit month of the working
    // time in force on its first day as its floor.
    std::vector<EmploymentRec> employments;
    if (!EmploymentRec::LoadAll(firmId, person.id, employments)) return false;
    ParmsRec parms;
    if (!ParmsOfMonth(benefitMonth, parms)) return false;
    BenefitBasis kept;
    kept.lastMonth = benefitMonth - 1;
    const ContractPay contract = ContractPayBetween(employments, start, start);
    if (contract.found) kept.time = contract.time;
    kept.minimum = MinimumNet(parms, kept.time);
    kept.previous = previous;
    kept.previousFound = true;
    kept.source = BasisSource::kKept;
    SetBasis(kept, previous.podstawa);
    out = kept;
    return true;
  }
  BenefitBasisOptions options;
  options.lastMonth = benefitMonth - 1;
  if (!ask(options)) return false;
  options.illnessStart = start;
  if (!ComputeBenefitBasisFigures(firmId, person, benefitMonth, options, out)) return false;
  if (found > 0) {
    out.previous = previous;
    out.previousFound = true;
    out.previousUnknown = true;
  }
  return true;
}
