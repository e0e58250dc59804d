/*
 * Decides whether a person's absence may be stored, and writes it. The planning functions work on
 * rows already in memory: they count days against a limit and return a plan, which the text
 * functions turn into a message and the split functions into rows. The functions that open the
 * database read the person's other absences and contracts, run those same plans on them and catch
 * database exceptions at their own level. The check runs twice, once on request and again in the
 * save, under the write lock and before the first row is written. An end date of 0 stands for a
 * one-day absence, so most of the code takes the end through EndOf.
 */
#include "payroll/breaks/leaveentry.h"

#include <algorithm>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/doctables.h"
#include "payroll/compute/grossnet.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Both ends count: 1 to 10 March gives 9 + 1 = 10 days, and a single day gives 1.
int DaysOf(PackedDate from, PackedDate thru) { return PackedDateDiffDays(thru, from) + 1; }
PackedDate EndOf(const LeaveRec& r) { return r.thru == 0 ? r.from : r.thru; }
// PackedDateAddDays changes its argument in place; d is passed by value, so the caller's date
// stays as it was.
PackedDate DayAfter(PackedDate d) {
  PackedDateAddDays(d, 1);
  return d;
}
PackedDate DayBefore(PackedDate d) {
  PackedDateAddDays(d, -1);
  return d;
}
std::string Day(PackedDate d) { return FormatPackedDate(d, true); }

// Both tests are of inclusive bounds, so one day in common is enough: an absence from 31 December
// to 4 January touches both years.
bool TouchesYears(const LeaveRec& r, int firstYear, int lastYear) {
  return !(EndOf(r) < MakePackedDate(firstYear, 1, 1)) && !(MakePackedDate(lastYear, 12, 31) < r.from);
}

// One care benefit's days in a year as the walk found them.
struct CareDays {
  // Only days within the walked year are counted, so an absence over New Year has a separate
  // CareDays for each of its years. The paid days are days - unpaid.
  int days = 0, unpaid = 0;
  // Set together with limit on the first unpaid day and left alone afterwards; it has a meaning
  // only when unpaid > 0.
  PackedDate firstUnpaid = 0;
  int limit = 0;  // the one that ran out at firstUnpaid
};

// The year's care benefits walked day by day in the order of the calendar
// (the absences never share a day); those touching the year are of known
// kinds (PlanCareLimit).
std::vector<CareDays> WalkCareYear(const std::vector<const LeaveRec*>& rows, int year) {
  // The counters below start from zero for each call, so a new year brings the full limits back.
  // An absence that crosses the year's bounds is cut to them in the loop.
  const PackedDate first = MakePackedDate(year, 1, 1), last = MakePackedDate(year, 12, 31);
  bool child = false;
  // One absence of the kChild kind anywhere in the year lifts the limit without a child for the
  // whole year, for days before that absence too. This is why the flag is settled before the walk
  // starts.
  for (const LeaveRec* r : rows)
    if (TouchesYears(*r, year, year) && r->opieka == static_cast<std::uint8_t>(CareKind::kChild)) child = true;
  // The positions are sorted and not the rows, so out keeps the order of rows. PlanCareLimit
  // relies on this when it takes the entry's result from the last place and compares two walks
  // index by index.
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a]->from < rows[b]->from; });
  int total = 0;
  int own[kCareKinds] = {};
  std::vector<CareDays> out(rows.size());
  for (const std::size_t i : order) {
    const LeaveRec& r = *rows[i];
    if (!TouchesYears(r, year, year)) continue;
    // Used as an index into own and kCareDays, so it must be below kCareKinds. PlanCareLimit turns
    // away unknown kinds in these years before it calls the walk.
    const std::uint8_t k = r.opieka;
    const PackedDate to = std::min(EndOf(r), last);
    for (PackedDate d = std::max(r.from, first); !(to < d); PackedDateAddDays(d, 1)) {
      ++out[i].days;
      int limit = 0;
      // The common limit is tested first, then the kind's own, then the one for a year without a
      // child; the first that is full is the one reported. Kind 0 is never held to the last of
      // them.
      if (total >= kCareDaysTogether)
        limit = kCareDaysTogether;
      else if (own[k] >= kCareDays[k])
        limit = kCareDays[k];
      else if (k != 0 && !child && own[1] + own[2] >= kCareDaysWithoutChild)
        limit = kCareDaysWithoutChild;
      // Only a paid day raises the counters. An absence that ran out of its kind's limit therefore
      // does not use up the common limit, and a later absence of another kind may still be paid.
      if (limit == 0) {
        ++total;
        ++own[k];
        continue;
      }
      // The old count is tested, so only the first unpaid day is recorded. If a kind's limit were
      // 14 with 12 days used, an absence from 10 to 14 March would have 10 and 11 March paid,
      // firstUnpaid 12 March and unpaid 3.
      if (out[i].unpaid++ == 0) {
        out[i].firstUnpaid = d;
        out[i].limit = limit;
      }
    }
  }
  return out;
}

}  // namespace

// Finds the entry's last paid day and the stored benefits it harms by walking each year twice,
// without the entry and with it. The difference between the two walks is what the entry causes.
CareLimitPlan PlanCareLimit(const LeaveList& others, const LeaveRec& entered) {
  CareLimitPlan plan;
  const int firstYear = PackedYear(entered.from), lastYear = PackedYear(EndOf(entered));
  // Holds pointers into others and to entered, so neither may change during the computation; what
  // the plan hands back is copied.
  std::vector<const LeaveRec*> rows;
  for (const LeaveRec& r : others)
    if (IsCareBenefitCode(r.typ)) rows.push_back(&r);
  // A kind past the known ones has no limit of the law: the years it shares
  // with the entry are not counted on a guess.
  const auto unknown = [&](const LeaveRec& r) {
    return r.opieka >= kCareKinds && TouchesYears(r, firstYear, lastYear);
  };
  // The entry itself is looked at first, then the stored rows; the search ends at the first
  // unknown kind. The walk must not start after that, as the kind would index past its arrays.
  const LeaveRec* unread = unknown(entered) ? &entered : nullptr;
  for (std::size_t j = 0; unread == nullptr && j < rows.size(); ++j)
    if (unknown(*rows[j])) unread = rows[j];
  if (unread != nullptr) {
    plan.whole = false;
    plan.unread = *unread;
    return plan;
  }
  // Stays at the entry's end when no day is unpaid, so callers see an overrun by lastDay being
  // before that end.
  plan.lastDay = EndOf(entered);
  const std::size_t own = rows.size();
  std::vector<bool> named(own, false);
  bool unpaidSeen = false;
  for (int y = PackedYear(entered.from); y <= PackedYear(EndOf(entered)); ++y) {
    // The walk without the entry has to come before the push. The entry is then added last, which
    // makes with.back() its result and keeps the indices of the stored rows equal in both walks.
    const std::vector<CareDays> without = WalkCareYear(rows, y);
    rows.push_back(&entered);
    const std::vector<CareDays> with = WalkCareYear(rows, y);
    rows.pop_back();
    const CareDays& e = with.back();
    // Looks at a later year than the one in which the limit ran out. For an entry from 20 December
    // to 10 January with days from 28 December unpaid, January starts on new counters; if any of
    // its days is paid, the flag is set.
    if (unpaidSeen && e.unpaid < e.days) plan.unpaidBetween = true;
    // Only the first year with an unpaid day sets lastDay, year and limit; later years leave them
    // as they are. If the entry's first day is already unpaid, lastDay becomes the day before its
    // start.
    if (e.unpaid > 0 && !unpaidSeen) {
      unpaidSeen = true;
      plan.lastDay = DayBefore(e.firstUnpaid);
      plan.year = y;
      plan.limit = e.limit;
    }
    for (std::size_t j = 0; j < own; ++j) {
      // A stored benefit is named only if it has more unpaid days with the entry than without. One
      // that was over the limit anyway is not blamed on the entry, and named keeps a row that
      // spans two years from being listed twice.
      if (named[j] || with[j].unpaid <= without[j].unpaid) continue;
      named[j] = true;
      plan.later.push_back(*rows[j]);
    }
  }
  return plan;
}

std::string UnknownCareKindText(const LeaveRec& row, const std::string& person) {
  return "Zasiłek opiekuńczy (" + row.typ + ") pracownika " + person + " od " + Day(row.from) + " do " +
         Day(EndOf(row)) + " ma nieznany rodzaj opieki (pole opieka: " + std::to_string(row.opieka) +
         "), więc rocznego limitu zasiłku opiekuńczego nie można policzyć. Popraw tę nieobecność: wybierz, nad kim "
         "sprawowano opiekę.";
}

// Meant for a plan whose lastDay is before the entry's end: year and limit stay 0 in a plan with
// every day paid.
std::string CareLimitText(const CareLimitPlan& plan, const LeaveRec& entered) {
  std::string text = "Zasiłek opiekuńczy przysługuje w roku " + std::to_string(plan.year) + " najwyżej przez " +
                     std::to_string(plan.limit) +
                     " dni (ustawa o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i "
                     "macierzyństwa, art. 33)";
  const PackedDate unpaid = plan.lastDay < entered.from ? entered.from : DayAfter(plan.lastDay);
  if (plan.lastDay < entered.from)
    text += " i ten limit jest już wyczerpany";
  else
    text += ": przysługuje do " + Day(plan.lastDay);
  return text + ", a za dni od " + Day(unpaid) + " do " + Day(EndOf(entered)) + " nie przysługuje.";
}

// Returns one row when no day fits, otherwise two. lastDay must be before the entry's end, or
// there is no rest to turn into the second row.
std::vector<LeaveRec> SplitUnpaidCare(const LeaveRec& entered, PackedDate lastDay) {
  LeaveRec unpaid = entered;
  // Everything that belongs to the benefit is cleared, the care kind included, so that the unpaid
  // row carries no rate, amount or basis over from it.
  unpaid.typ = std::string(kUnpaidAbsenceCode);
  unpaid.kod_choroby.clear();
  unpaid.pay_rate = CRatio();
  unpaid.amt = CAmount();
  unpaid.podstawa = CAmount();
  unpaid.opieka = 0;
  if (lastDay < entered.from) return {unpaid};
  // SplitLeave is used for the dates and the first row's share of the amount. Of 600.00 for 10
  // days with 6 paid, the first row keeps 360.00; the other 240.00 goes with the replaced second
  // row.
  std::vector<LeaveRec> rows = SplitLeave(entered, lastDay, std::string(kUnpaidAbsenceCode));
  LeaveRec& rest = rows.back();
  unpaid.from = rest.from;
  rest = unpaid;
  return rows;
}

std::string LaterCareText(const CareLimitPlan& plan) {
  if (plan.later.empty()) return {};
  std::string text = "Przez tę nieobecność zasiłek opiekuńczy późniejszych nieobecności przekroczy roczny limit "
                     "(art. 33 ustawy o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i "
                     "macierzyństwa). Popraw je:";
  for (const LeaveRec& r : plan.later) text += "\n" + r.typ + " od " + Day(r.from) + " do " + Day(EndOf(r));
  return text;
}

// LeaveLengthQuestion treats any code accepted here other than 311 as parental leave, so a code
// added to this list would get that limit and text.
bool HasLeaveLength(std::string_view code) { return code == "311" || code == "319"; }

std::string LeaveLengthQuestion(const LeaveList& others, const LeaveRec& entered) {
  if (!HasLeaveLength(entered.typ)) return {};
  const bool maternity = entered.typ == "311";
  // The absences of the code that join the entry without a day between.
  PackedDate from = entered.from, thru = EndOf(entered);
  // Repeated until a whole pass adds nothing, because the rows may come in any order. With an
  // entry of 10 to 20 May and rows 1 to 4 May and 5 to 9 May, the first pass joins only the later
  // row, and the second pass the earlier one.
  for (bool grew = true; grew;) {
    grew = false;
    for (const LeaveRec& o : others) {
      if (o.typ != entered.typ) continue;
      if (EndOf(o) == DayBefore(from)) {
        from = o.from;
        grew = true;
      } else if (o.from == DayAfter(thru)) {
        thru = EndOf(o);
        grew = true;
      }
    }
  }
  const int days = DaysOf(from, thru);
  // 37 * 7 = 259 and 41 * 7 = 287 days; exactly that many still fit. The 43 weeks appear only in
  // the text, so a parental leave of 290 days is asked about whatever the number of children.
  const int longest = (maternity ? 37 : 41) * 7;
  if (days <= longest) return {};
  const std::string period = " od " + Day(from) + " do " + Day(thru) + " obejmuje " + std::to_string(days) + " dni";
  if (maternity)
    return "Zasiłek macierzyński za okres urlopu macierzyńskiego" + period +
           ", a urlop macierzyński trwa najwyżej 37 tygodni (259 dni, przy urodzeniu pięciorga i więcej dzieci przy "
           "jednym porodzie; art. 180 § 1 Kodeksu pracy).\nCzy zapisać mimo to?";
  return "Zasiłek macierzyński za okres urlopu rodzicielskiego" + period +
         ", a urlop rodzicielski trwa najwyżej 41 tygodni (287 dni), przy urodzeniu więcej niż jednego dziecka przy "
         "jednym porodzie 43 tygodnie (301 dni; art. 182¹a § 1 Kodeksu pracy).\nCzy zapisać mimo to?";
}

// The row's old days are taken out before the new ones are added, so an edit does not count the
// same absence twice. The limit is then checked on counters that already hold the entry.
LeaveLimitPlan PlanLeaveLimit(const LeaveStat& window, const LeaveStat& ownBefore, const LeaveRec& entered,
                              int birthYear) {
  LeaveStat stat = window;
  stat.Subtract(ownBefore);
  stat.AddPeriod(entered.typ, entered.from, entered.thru);
  const LeaveLimit limit = CheckLeaveLimit(stat, entered.typ, entered.from, entered.thru, birthYear);
  LeaveLimitPlan plan;
  // Does not stop the function: ask and lastDay are filled in either way, so a caller has to look
  // at whole before using them.
  plan.whole = stat.Whole();
  plan.lastDay = limit.lastDay;
  plan.otherCode = limit.otherCode;
  // For an entry of 1 to 10 March: lastDay 6 March asks for a split into 1 to 6 and 7 to 10 March,
  // a lastDay before 1 March asks for the other code, and 10 March or later leaves kNone.
  if (limit.lastDay < entered.from)
    plan.ask = LeaveLimitAsk::kChangeCode;
  else if (limit.lastDay < entered.thru)
    plan.ask = LeaveLimitAsk::kSplit;
  return plan;
}

// Needs lastDay within the entry and before its end, and the end stored in thru: the days of the
// whole are counted from thru itself, without the reading of 0 as a single day. Other fields are
// copied to both rows.
std::vector<LeaveRec> SplitLeave(const LeaveRec& entered, PackedDate lastDay, const std::string& otherCode) {
  LeaveRec first = entered, second = entered;
  first.thru = lastDay;
  second.from = lastDay;
  PackedDateAddDays(second.from, 1);
  second.typ = otherCode;
  if (!entered.amt.IsZero()) {
    const CAmount whole = entered.amt;
    // amount × days of the first ÷ days of the whole, exact, rounded once.
    first.amt = MulDivRound2(whole, CAmount::FromParts(DaysOf(first.from, first.thru), 0),
                             CAmount::FromParts(DaysOf(entered.from, entered.thru), 0));
    // Taken as the remainder, never rounded by itself. Of 100.00 for 3 days split after the
    // second, the first row gets 66.67 and this one 33.33.
    second.amt = whole - first.amt;
  }
  return {first, second};
}

std::string LeaveLimitQuestion(const LeaveLimitPlan& plan, const std::string& code) {
  switch (plan.ask) {
    case LeaveLimitAsk::kChangeCode: return FormatStringId(65281, {code, plan.otherCode});
    case LeaveLimitAsk::kSplit: return FormatStringId(65280, {code, plan.otherCode});
    case LeaveLimitAsk::kNone: break;
  }
  return {};
}

bool LeavePeriodOpen(std::int32_t firmId, PackedDate from, PackedDate thru, const std::string& verb,
                     std::string* message) {
  // 0 means that every month is open, a negative value that the read failed, and a positive one is
  // a month as year * 12 + month - 1. So 24290 gives 24290 / 12 = 2024 and 24290 % 12 + 1 = 3,
  // March 2024.
  const int closed = FirstClosedPayrollMonth(firmId, from, thru);
  if (closed == 0) return true;
  if (message != nullptr)
    *message = closed < 0 ? std::string()
                          : FormatStringId(65144, {verb, FormatMonthYear(closed / 12, closed % 12 + 1)});
  return false;
}

namespace {

// The person's absences in the order of their starts, the row of ownRowid
// left out; database failures pass.
LeaveList OthersIn(dao::CdbDatabase& db, std::int32_t employeeId, std::int64_t ownRowid) {
  LeaveList out;
  // rowid is selected under a name of its own beside the other columns, so that the row being
  // edited can be recognised and passed over.
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT rowid AS rid, * FROM leave WHERE ee_id = ? ORDER BY from_date",
                       dao::dbOpenSnapshot, dao::dbForwardOnly, {dao::Variant(employeeId)});
  FieldOrdinals fields;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (LongFromVariant(rs.FieldValue("rid")) == ownRowid) continue;
    out.emplace_back().Read(rs, fields);
  }
  return out;
}

// "Nowak Anna" as the person's row names him ("nr 17" without one).
std::string PersonIn(dao::CdbDatabase& db, std::int32_t employeeId) {
  dao::CdbRecordset rs = db.OpenRecordset("SELECT nazwisko, imie1 FROM ee WHERE id = ?", dao::dbOpenSnapshot,
                                          dao::dbForwardOnly, {dao::Variant(employeeId)});
  if (rs.GetEOF()) return "nr " + std::to_string(employeeId);
  return ReadFieldText(rs, "nazwisko", 30) + " " + ReadFieldText(rs, "imie1", 15);
}

// The end of the person's contract of employment last ended before a benefit
// or sick pay (a code beginning with "3") that lies wholly outside every
// contract of his; 0 when it does not, or when he has no contract stored
// (nothing to hold it to) or only later ones.
PackedDate EndBeforeOutsideBenefit(dao::CdbDatabase& db, std::int32_t employeeId, const LeaveRec& entered) {
  if (entered.typ.empty() || entered.typ[0] != '3') return 0;
  const PackedDate thru = EndOf(entered);
  PackedDate endedBefore = 0;
  for (const EmploymentPeriod& e : ReadEmployments(db, employeeId)) {
    // Annexes are passed over: neither their dates nor their ends count here, only those of the
    // contracts themselves.
    if (e.annex) continue;
    // One shared day with any contract is enough to return 0. With a contract to 31 March, a
    // benefit from 30 March to 10 April gives 0, while one from 1 to 10 April gives 31 March.
    if (e.from <= thru && (e.thru == 0 || e.thru >= entered.from)) return 0;
    // The latest end is picked by comparison, so the order in which the contracts are read does
    // not matter.
    if (e.thru != 0 && e.thru < entered.from) endedBefore = std::max(endedBefore, e.thru);
  }
  return endedBefore;
}

// Whether a contract of the person with the firm insures him for sickness
// on a day of from..thru: under a contract of mandate a benefit is the
// firm's to state after the employment ended too (the sickness benefits act
// art. 4, art. 61).
bool SicknessInsuredByContracts(dao::CdbDatabase& db, std::int32_t employeeId, PackedDate from, PackedDate thru) {
  const std::vector<InsuredContract> contracts = ReadSicknessInsuredContracts(db, employeeId);
  // A single insured day within the period is enough; the contract need not cover all of it.
  return std::any_of(contracts.begin(), contracts.end(),
                     [&](const InsuredContract& c) { return c.from <= thru && c.thru >= from; });
}

// The entry's check over the open database (inside the save's transaction).
LeaveEntryCheck CheckEntryIn(dao::CdbDatabase& db, std::int32_t employeeId, std::int64_t ownRowid,
                             const LeaveRec& entered) {
  // Every reader counts a period from its start to its end: a reversed one
  // would count negative days (no end stored means the start alone).
  if (entered.thru != 0 && entered.thru < entered.from) return {LeaveFault::kReversed, LoadStringId(65271)};
  if (entered.amt.IsNegative())
    return {LeaveFault::kNegativeAmount, "Kwota przerwy lub świadczenia nie może być ujemna."};
  const PackedDate thru = entered.thru == 0 ? entered.from : entered.thru;
  // Sick pay is pay of the employment (Labour Code art. 92) and a benefit for
  // a period after the insurance ended is paid by ZUS (the sickness benefits
  // act art. 61 ust. 1 pkt 2 lit. d): nothing of it is the payer's, unless a
  // contract of mandate with the firm insures the person then.
  const PackedDate ended = EndBeforeOutsideBenefit(db, employeeId, entered);
  // Has a meaning only where ended is set, which needs a code beginning with 3; for other codes it
  // is true as well, but nothing reads it.
  const bool sickPay = !IsBenefitCode(entered.typ);
  // The contracts are read only for a benefit that lies after the employment; the earlier
  // conditions spare the query for other entries.
  const bool underContract = ended != 0 && !sickPay && SicknessInsuredByContracts(db, employeeId, entered.from, thru);
  if (ended != 0 && !underContract)
    return {LeaveFault::kAfterEmployment,
            "Świadczenie " + entered.typ + " od " + FormatPackedDate(entered.from, true) + " do " +
                FormatPackedDate(thru, true) + " przypada w całości po ustaniu zatrudnienia (umowa o pracę do " +
                FormatPackedDate(ended, true) + ")" +
                (sickPay ? "" : " i poza okresami umów zleceń firmy z ubezpieczeniem chorobowym") +
                ": płatnik go nie wypłaca, a zasiłek za okres po ustaniu ubezpieczenia wypłaca ZUS (art. 61 ust. 1 "
                "pkt 2 lit. d ustawy o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i "
                "macierzyństwa).\n" +
                (sickPay ? "Jeśli pracownik jest znów zatrudniony, najpierw zapisz jego nową umowę o pracę."
                         : "Jeśli osoba jest znów zatrudniona albo ubezpieczona chorobowo z umowy zlecenia w firmie, "
                           "najpierw zapisz tę umowę.")};
  const LeaveList others = OthersIn(db, employeeId, ownRowid);
  for (const LeaveRec& other : others) {
    const PackedDate otherThru = other.thru == 0 ? other.from : other.thru;
    // Days are compared inclusively: an absence ending on 5 March clashes with an entry starting
    // that day, but not with one starting on 6 March.
    if (otherThru < entered.from || thru < other.from) continue;
    return {LeaveFault::kOverlap, "Przerwa od " + FormatPackedDate(entered.from, true) + " do " +
                                      FormatPackedDate(thru, true) +
                                      " obejmuje dni zapisanej już przerwy " + other.typ + " od " +
                                      FormatPackedDate(other.from, true) + " do " +
                                      FormatPackedDate(otherThru, true) +
                                      ": dzień nieobecności może należeć tylko do jednej przerwy."};
  }
  if (IsCareBenefitCode(entered.typ)) {
    // Refused here before the plan is made, so a plan that is not whole below can only point to a
    // stored row. The message for that case names the person and the row to correct.
    if (entered.opieka >= kCareKinds) return {LeaveFault::kCareKind, "Nieznany rodzaj opieki zasiłku opiekuńczego."};
    const CareLimitPlan plan = PlanCareLimit(others, entered);
    if (!plan.whole) return {LeaveFault::kUnreadRow, UnknownCareKindText(plan.unread, PersonIn(db, employeeId))};
    // Only the entry's own days refuse it. Later benefits pushed past the limit (plan.later) do
    // not prevent saving; they are left to LaterCareText.
    if (plan.lastDay < thru)
      return {LeaveFault::kCareLimit, CareLimitText(plan, entered) +
                                          " Dni ponad limit zapisuje się jako usprawiedliwioną nieobecność bez "
                                          "wynagrodzenia (kod 152)."};
  }
  // Stored, but nothing pays the typed amount: the lists pay the employment's
  // days only and a bill no benefit.
  if (underContract) {
    // The fault stays kNone, so SaveLeaveRows goes on to store the row and only collects the text.
    LeaveEntryCheck check;
    check.notice = "Świadczenie " + entered.typ + " od " + FormatPackedDate(entered.from, true) + " do " +
                   FormatPackedDate(thru, true) + " przypada po ustaniu zatrudnienia (umowa o pracę do " +
                   FormatPackedDate(ended, true) +
                   "), w okresie umowy zlecenia z ubezpieczeniem chorobowym: listy płac i rachunki go nie "
                   "wypłacają" +
                   (entered.amt.IsZero() ? std::string()
                                         : " (kwota " + entered.amt.FormatEx(true, 2, true, false, true) +
                                               " zł pozostaje tylko w zapisie nieobecności)") +
                   ", a raport RSA podaje tylko jego kod i okres.";
    return check;
  }
  return {};
}

// 0 stands for a new entry, for which OthersIn has no row of its own to leave out.
std::int64_t RowidOf(const std::vector<std::uint8_t>& bookmark) {
  return bookmark.empty() ? 0 : dao::CdbRecordset::TableBookmarkRowid(bookmark);
}

}  // namespace

// out is assigned only once all rows are read, so it keeps its old content after a failure.
bool ReadOtherLeave(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                    LeaveList& out) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    out = OthersIn(*db.GetDatabase(), employeeId, RowidOf(bookmark));
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Runs without the write lock, so its result may be out of date by the time of saving;
// SaveLeaveRows therefore repeats the check.
bool CheckLeaveEntry(std::int32_t firmId, std::int32_t employeeId,
                     const std::vector<std::uint8_t>& bookmark, const LeaveRec& entered,
                     LeaveEntryCheck& out) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    out = CheckEntryIn(*db.GetDatabase(), employeeId, RowidOf(bookmark), entered);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

LeaveSaveResult SaveLeaveRows(std::int32_t firmId, std::int32_t employeeId, const std::vector<std::uint8_t>& bookmark,
                              const std::vector<LeaveRec>& rows, std::vector<std::uint8_t>* lastWritten,
                              std::string* notice) {
  std::string notices;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    // Taken before the checks, so that no other writer can add an overlapping absence between them
    // and the writing below.
    db.GetDatabase()->LockForWriting();
    if (bookmark.empty() && !rows.empty()) {
      std::string message;
      if (!LeavePeriodOpen(firmId, rows.front().from, rows.back().thru, "dopisać", &message)) {
        // An empty message means that the failed read has already been shown, and a second box is
        // left out.
        if (!message.empty()) MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
        return LeaveSaveResult::kClosed;
      }
    }
    // All rows are checked before any is written. The two rows of a split are each compared with
    // the stored absences only, and with the edited row left out, so neither clashes with the old,
    // longer version of itself.
    for (const LeaveRec& row : rows) {
      const LeaveEntryCheck check =
          CheckEntryIn(*db.GetDatabase(), employeeId, RowidOf(bookmark), row);
      if (check.fault != LeaveFault::kNone) {
        MsgBox(check.message, MB_OK | MB_ICONEXCLAMATION);
        return LeaveSaveResult::kRefused;
      }
      if (!check.notice.empty()) notices += (notices.empty() ? "" : "\n") + check.notice;
    }
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "leave", "", 0);
    std::vector<std::uint8_t> last;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Only the first row can replace the edited one, which keeps its ee_id. Every other row is
      // added and has to be given the employee.
      if (i == 0 && !bookmark.empty()) {
        rs.SetBookmark(bookmark);
        rs.Edit();
      } else {
        rs.AddNew();
        SetFieldLong(rs, "ee_id", employeeId);
      }
      rows[i].Write(rs);
      rs.Update();
      // An edited row keeps the bookmark it came with, and an added one takes its bookmark from
      // GetLastModified. After an edit that was split, the result is the added second row.
      last = i == 0 && !bookmark.empty() ? bookmark : rs.GetLastModified();
    }
    // The early returns above and an exception leave before this point, so nothing is committed
    // then. The caller's lastWritten and notice are filled only afterwards, and stay untouched if
    // the save fails.
    transaction.Commit();
    if (lastWritten != nullptr) *lastWritten = last;
    if (notice != nullptr) *notice = std::move(notices);
    return LeaveSaveResult::kSaved;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return LeaveSaveResult::kFailed;
  }
}
