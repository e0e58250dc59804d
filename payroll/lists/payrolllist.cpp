#include "payroll/lists/payrolllist.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/amount/amountrange.h"
#include "base/dates/calendar.h"
#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/doctables.h"
#include "firms/calendar.h"
#include "payroll/compute/yearlimit.h"
#include "payroll/lists/limitsettle.h"
#include "payroll/lists/storedrows.h"
#include "payroll/records/eerec.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "payroll/records/taxmonths.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

using Mask = std::uint32_t;

int MonthOf(PackedDate d) { return MonthOfPacked(d); }
PackedDate FirstDay(int month) { return MakePackedDate(month / 12, month % 12 + 1, 1); }
int DaysIn(int month) { return DaysInMonth(month / 12, month % 12 + 1); }
Mask FullMask(int days) { return static_cast<Mask>((std::uint64_t{1} << days) - 1); }
int Count(Mask m) { return std::popcount(m); }

int DaysBetween(PackedDate from, PackedDate thru) {
  return static_cast<int>(CDate(thru).ToOleDateValue() - CDate(from).ToOleDateValue()) + 1;
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool IsOneOf(const std::string& s, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (s == c) return true;
  return false;
}

CAmount Part(CAmount x, int n, int d) {
  return MulDivRound2(x, CAmount::FromParts(n, 0), CAmount::FromParts(d, 0));
}

std::string MonthText(int month) { return CMonth::FromMonthIndex(static_cast<std::uint16_t>(month)).Format(true); }

// The month's share of an amount belonging to a whole period of total days,
// before of them in the months before it and in of them in it.
CAmount MonthShare(const CAmount& amount, int before, int in, int total) {
  if (total <= 0 || (before == 0 && in == total)) return amount;
  return Part(amount, before + in, total) - Part(amount, before, total);
}

// The days of [from, thru] the employments cover before the list month.
int EmployedDaysBefore(PackedDate from, PackedDate thru, int listMonth,
                       const std::vector<EmploymentPeriod>& employments) {
  int before = 0;
  for (int month = MonthOf(from); month < listMonth && month <= MonthOf(thru); ++month)
    before += Count(DaysOfPeriodInMonth(from, thru, month) & EmployedMask(employments, month));
  return before;
}

// The working days of [from, thru] the employments cover before the list
// month and within it, and all of the period's; false when a calendar could
// not be read.
bool WorkdaysOfPeriod(PackedDate from, PackedDate thru, int listMonth, const PayComponentInput& in,
                      const std::vector<EmploymentPeriod>& employments, int& before, int& within, int& total) {
  before = within = total = 0;
  for (int month = MonthOf(from); month <= MonthOf(thru); ++month) {
    std::uint32_t mask = 0;
    if (month == listMonth) {
      mask = in.workdayMask;
    } else if (in.workdays) {
      if (!in.workdays(month / 12, month % 12 + 1, mask)) return false;
    } else {
      mask = DefaultCalendar(month / 12).WorkdayMask(month % 12 + 1);
    }
    const Mask days = mask & DaysOfPeriodInMonth(from, thru, month);
    total += Count(days);
    const int employed = Count(days & EmployedMask(employments, month));
    if (month < listMonth) before += employed;
    if (month == listMonth) within += employed;
  }
  return true;
}

}  // namespace

bool BuildPayComponents(PayrollEntry& row, int listMonth, const PayComponentInput& in,
                        const std::vector<EmploymentPeriod>& employments, const std::vector<BreakPeriod>& breaks,
                        bool* whole) {
  const Mask full = FullMask(in.daysInMonth);
  const Mask work = in.workdayMask & full;
  const Mask saturdays = in.saturdayHolidays & full;
  // Working days less the Saturday holidays among the days given.
  auto normDays = [&](Mask workdays, Mask days) { return std::max(Count(workdays) - Count(saturdays & days), 0); };
  Mask sick = 0, sickPaid = 0, sickDays = 0, unpaid = 0, holiday = 0;
  CAmount sickPay, benefits, maternity, holidayPay;
  // An absence counts only on the days of the employment: sick pay is pay of
  // the employment (Labour Code art. 92), and a benefit for days after it is
  // ZUS's to pay (the sickness benefits act art. 61 ust. 1 pkt 2 lit. d).
  const Mask employed = EmployedMask(employments, listMonth);
  for (const BreakPeriod& b : breaks) {
    const Mask m = DaysOfPeriodInMonth(b.from, b.thru, listMonth) & employed;
    if (m == 0) continue;
    const bool leave = IsOneOf(b.code, {"AA5", "AA6"});
    int before = 0, within = 0, total = 0;
    if (leave && !WorkdaysOfPeriod(b.from, b.thru, listMonth, in, employments, before, within, total)) {
      if (whole != nullptr) *whole = false;
      return false;
    }
    if (!leave || total == 0) {
      before = EmployedDaysBefore(b.from, b.thru, listMonth, employments);
      within = Count(m);
      total = DaysBetween(b.from, b.thru);
    }
    const CAmount amount = MonthShare(b.amount, before, within, total);
    if (StartsWith(b.code, "3")) sick |= m;
    if (IsOneOf(b.code, {"331", "333"})) {
      sickPaid |= m;
      sickDays |= m;
      sickPay += amount;
    } else if (IsPaidBenefitCode(b.code)) {
      // Every benefit the payer pays (sickness benefits act art. 61), the
      // maternity part apart for the tax information.
      if (IsOneOf(b.code, {"313", "314", "332", "334"})) sickDays |= m;
      benefits += amount;
      if (IsMaternityBenefitCode(b.code)) maternity += amount;
    } else if (StartsWith(b.code, "1") || b.code == "AA3") {
      unpaid |= m;
    } else if (leave) {
      holiday |= m;
      holidayPay += amount;
    }
  }

  // The employments in force in the month, each with its end.
  bool any = false;
  Mask allDays = 0;
  CAmount pay, bonus;
  row.urlopowe = holidayPay;
  ForEmploymentsOfMonth(employments, listMonth, [&](const EmploymentPeriod& e, Mask m) {
    any = true;
    allDays |= m;
    // The pay and bonus for the days of the employment less those absent
    // (none: as the month would have paid them without its absences).
    auto paid = [&](CAmount x, Mask sickDays, Mask unpaidDays) {
      const Mask w = m & ~sickDays & ~unpaidDays;
      if (in.prorationRule == 2 || in.prorationRule == 3) {
        const int div = in.prorationRule == 2 ? 30 : in.daysInMonth;
        return w != full ? ProrateAmount(x, Count(w), div) : x;
      }
      // Not a day present in the month: no pay for its days (Labour Code
      // art. 80; the pay regulation of 29 May 1996, § 11 ust. 1), where the
      // 1/30 cut of a February of sickness left 2/30.
      if (normDays(work, full) == 0 || Count(w & work) == 0) return CAmount();
      const int wd = normDays(work, full);
      const int a = Count(m & sickDays);
      // A day both sick and on unpaid leave is a day of sickness, counted once.
      const Mask absent = (unpaidDays & ~sickDays & m) | (full & ~m);
      const int b = normDays(work & absent, absent);
      // The unpaid hours at the hourly rate (the monthly pay over the norm's
      // hours, § 12 ust. 1 of the regulation), multiplied before it is rounded.
      const CAmount r = x - (Part(x, b, wd) + ProrateAmount(x, a, 30));
      return r < CAmount() ? CAmount() : r;
    };
    const Mask w = m & ~sick & ~unpaid;
    const int n = Count(w);
    CAmount p = paid(e.pay, sick, unpaid), q = paid(e.bonus, sick, unpaid);
    row.umowa_pm += paid(e.pay, 0, 0) + paid(e.bonus, 0, 0);
    const int h = Count(w & holiday);
    if (h != 0 && holidayPay.IsZero()) {
      // The fixed pay of the days of leave is their holiday pay (the holiday
      // pay regulation of 8 January 1997, § 6 pkt 1), the rest of it the pay
      // for the days worked, so that the two add up to the month's pay.
      const int o = Count(w & ~holiday);
      const CAmount fixedPay = p + q;
      p = Part(p, o, n);
      q = Part(q, o, n);
      row.urlopowe += fixedPay - p - q;
      row.urlop_stale += fixedPay - p - q;
    }
    pay += p;
    bonus += q;
    row.time = e.time;
    row.staz = e.staz;
    if (!e.bonusCode.empty()) row.premia_code = e.bonusCode;
  });
  if (!any) return false;
  row.basic_salary = pay;
  row.premia_brutto = bonus;
  row.sick_pay = sickPay;
  row.zasilki_zus = in.benefits ? benefits : CAmount();
  row.zasilki_macierz = in.benefits ? maternity : CAmount();
  const Mask worked = allDays & work;
  const Mask present = allDays & ~sick & ~unpaid;
  row.req_days = static_cast<std::uint8_t>(normDays(worked, allDays));
  row.job_days = static_cast<std::uint8_t>(normDays(worked & present, present));
  row.dni_zwolnien = static_cast<std::uint8_t>(Count(sickDays));
  row.dni_rozliczone = static_cast<std::uint8_t>(Count(sickPaid));
  row.dni_urlopu = static_cast<std::uint8_t>(Count(worked & holiday));
  return true;
}

bool PayrollRowWhole(const PayrollEntry& row, int listMonth) {
  const std::string figure = row.NullFigure();
  if (figure.empty()) return true;
  const int month = listMonth % 12 + 1;
  ShowTotalOutOfRange("„" + figure + "” pracownika " + row.nazwisko + " " + row.imie,
                      SumsPeriodText(listMonth / 12, month, month),
                      "Lista płac nie została zapisana.");
  return false;
}

bool CheckPayrollMonthOpen(std::int32_t firmId, int listMonth) {
  const PackedDate first = FirstDay(listMonth);
  if (FirstClosedPayrollMonth(firmId, first, first) == 0) return true;
  MsgBox("Miesiąc " + MonthText(listMonth) + " jest zamknięty.", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

namespace {

MonthIndex AsMonthIndex(int month) {
  MonthIndex m;
  m.value = static_cast<std::uint16_t>(month);
  return m;
}

// The list's months as the parameter records take them.
struct ListMonthIndexes {
  explicit ListMonthIndexes(const PayrollListSetup& s)
      : list(AsMonthIndex(s.months.list)),
        zus(AsMonthIndex(s.months.zus)),
        payout(AsMonthIndex(MonthOf(s.months.payoutDate))) {}
  MonthIndex list, zus, payout;
};

bool LoadParms(const PayrollListSetup& s, ParmsRec& parms) {
  const ListMonthIndexes m(s);
  return ParmsHistory::Lookup(parms, &m.zus, &m.payout);
}

bool LoadEeParmsFor(const PayrollListSetup& s, std::int32_t id, EeParmsRec& ep) {
  const ListMonthIndexes m(s);
  return ep.LoadForPayroll(s.firmId, id, &m.list, &m.zus, &m.payout);
}

// The bases of the rows of one list, read once: a row's base converted to a
// full month, for the Labour Fund of the person's other rows of the list; what
// it takes of the yearly limit, for his rows after it in the list; and that
// base as PPK pay, for the reduced PPK rate of his other rows.
class ListRowBases {
 public:
  ListRowBases() = default;
  ListRowBases(dao::CdbDatabase& db, int listMonth, int workdays) {
    dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM payroll WHERE mth = ?", dao::dbOpenSnapshot,
                                            dao::dbForwardOnly, {dao::Variant(static_cast<std::int16_t>(listMonth))});
    FieldOrdinals fields;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      PayrollEntry r;
      r.Read(rs, fields);
      rows_.push_back({r.ee_id, r.PESEL, r.additional,
                       r.rt_fp.GetValue() != 0 ? r.FullMonthBase(workdays) : CAmount(), r.podst_zus,
                       r.podst_zus_inna, r.tax_free ? CAmount() : r.pomn_zal});
    }
  }
  // The Labour Fund bases of the person's rows but the one of his key and list.
  CAmount Others(std::int32_t id, const std::string& key, bool additional) const {
    return SumOfOthers(id, key, additional, &Row::fpBase);
  }
  // Their PPK pay (the social-insurance base).
  CAmount OtherPpkPay(std::int32_t id, const std::string& key, bool additional) const {
    return SumOfOthers(id, key, additional, &Row::base);
  }
  // Adds to the sums the person's rows of the list that stand before the row
  // of key and list kind for the yearly limit and the month's reduction of
  // the advance (a basic row before an additional one).
  void AddRowsBefore(std::int32_t id, const std::string& key, bool additional, PriorSums& sums) const {
    const LimitPlace place = RowPlace(0, 0, additional, key);
    for (const Row& r : rows_) {
      if (!OfPerson(r, id, key) || !(RowPlace(0, 0, r.additional, r.key) < place)) continue;
      sums.zus += r.base;
      sums.inna += r.otherPayers;
      sums.reduction += r.reduction;
    }
  }

 private:
  struct Row {
    std::int32_t id;
    std::string key;
    bool additional;
    CAmount fpBase, base, otherPayers;
    CAmount reduction;  // of the month's reduction of the advance
  };
  static bool OfPerson(const Row& r, std::int32_t id, const std::string& key) {
    return id != 0 ? r.id == id : r.key == key;
  }
  CAmount SumOfOthers(std::int32_t id, const std::string& key, bool additional, CAmount Row::*member) const {
    CAmount sum;
    for (const Row& r : rows_)
      if (OfPerson(r, id, key) && !(r.key == key && r.additional == additional)) sum += r.*member;
    return sum;
  }
  std::vector<Row> rows_;
};

// The sums of earlier lists as the file holds them now, for the list of the
// setup's months (one person's when only is given). False after a failure
// (shown).
bool ReadPriorSums(const PayrollListSetup& s, PriorListSums& out,
                   const PriorListSums::Person* only) {
  PayRefTable refs(s.firmId);
  return out.Build(refs, s.months.payoutDate, s.months.zus, only);
}

// The person of a stored row as the dialog looks up his sums: a key of a
// person without PESEL is no PESEL.
PriorListSums::Person PersonOfRow(const PayrollEntry& row) {
  return {!row.PESEL.empty() && row.PESEL[0] == '*' ? std::string() : row.PESEL, row.ee_id};
}

// The person's sums as the file holds them now, with his rows of the list
// before the row, or none without setup.prior. Database failures pass.
bool ReadPersonPriorSums(const PayrollListSetup& s, const PayrollEntry& row, PriorSums& out) {
  out.Clear();
  if (s.prior == nullptr) return true;
  PriorListSums sums(s.firmId, s.months.list);
  const PriorListSums::Person person = PersonOfRow(row);
  if (!ReadPriorSums(s, sums, &person)) return false;
  sums.Lookup(person.pesel, person.employeeId, out);
  DbRef db;
  OpenFirmDatabase(db, s.firmId);
  ListRowBases(*db.GetDatabase(), s.months.list, 0).AddRowsBefore(row.ee_id, row.PESEL, row.additional, out);
  return true;
}

PayrollInputs InputsOf(const PayrollListSetup& s, PayrollSite site, const ParmsRec& parms,
                       const EeParmsRec& ep, PackedDate birthDate, bool male) {
  PayrollInputs in;
  in.site = site;
  in.months = s.months;
  in.parms = parms;
  in.ee = ep;
  in.birthDate = birthDate;
  in.male = male;
  in.firmAccidentRate = s.firmAccidentRate;
  in.firmAccidentFrom = s.firmAccidentFrom;
  in.deferralAfter10January = s.deferralAfter10January;
  return in;
}

// One command's state: the parameters, the calendar and the open payroll
// table inside the command's transaction.
class ListJob {
 public:
  explicit ListJob(const PayrollListSetup& setup) : s_(setup) {}

  // Parameters (and for the commands that compute rows, the calendar:
  // the working days prorate pay and convert a part month to a full one).
  bool Prepare(bool calendar) {
    // The parameters' statements under one lock of the main file.
    std::optional<dao::CdbReadHold> hold;
    if (dao::CdbDatabase* main = GetMainDatabase()) hold.emplace(*main);
    if (calendar) {
      Calendar cal;
      cal.year = s_.months.list / 12;
      if (ReadCalendarFile(cal, s_.firmId) == 0) return false;
      workMask_ = cal.WorkdayMask(s_.months.list % 12 + 1);
      saturdayHolidays_ = cal.SaturdayHolidayMask(s_.months.list % 12 + 1);
      normDays_ = cal.NormDays(s_.months.list % 12 + 1);
    }
    return LoadParms(s_, parms_);
  }

  // The Labour Fund bases of the list's rows as they stand now, for the
  // commands that compute a row beside others of the person.
  void ReadFundBases() { fund_ = ListRowBases(Db(), s_.months.list, normDays_); }

  // Opens the database, begins the transaction, takes the write lock and
  // reads the closed flag again.
  bool Begin() {
    OpenFirmDatabase(db_, s_.firmId);
    transaction_.emplace();
    db_.GetDatabase()->LockForWriting();
    if (!CheckPayrollMonthOpen(s_.firmId, s_.months.list)) return false;
    return true;
  }
  void Commit() { transaction_->Commit(); }
  dao::CdbDatabase& Db() { return *db_.GetDatabase(); }
  // The list's table, opened when first needed: adding rows needs none.
  dao::CdbRecordset& Rows() {
    if (!rowsOpen_) {
      rs_ = OpenFirmTable(db_, s_.firmId, "payroll", "main", 0);
      rowsOpen_ = true;
    }
    return rs_;
  }
  // The parameters and breaks of everyone are read by one statement each
  // when first needed (else the person's own only).
  void ForEveryone() { everyone_ = true; }

  void DeleteMonth() {
    Db().Execute("DELETE FROM payroll WHERE mth = ?", dao::dbFailOnError,
                 {dao::Variant(static_cast<std::int16_t>(s_.months.list))});
  }

  // The sums of earlier lists the command's rows count, read after Begin,
  // under the write lock: the window's were read before, and another
  // workstation or window may have stored an earlier list or a bill since.
  // Of one person when only is given. False after a failure (shown).
  bool ReadPriorSums(const PriorListSums::Person* only = nullptr) {
    if (s_.prior == nullptr) return true;
    prior_.emplace(s_.firmId, s_.months.list);
    if (settlement_ == nullptr) return ::ReadPriorSums(s_, *prior_, only);
    // What the settlement read after the lock was taken still stands.
    const int taxMonth = MonthOfPacked(s_.months.payoutDate);
    prior_->UseReductionMonth(taxMonth, settlement_->EveryonesMonth(taxMonth));
    if (const auto days = settlement_->BilllessDays()) prior_->NoBillsIn(days->first, days->second);
    return prior_->Build(settlement_->Refs(), s_.months.payoutDate, s_.months.zus, only);
  }
  // The command's settlement, begun under its lock.
  void Settling(LimitSettlement* settlement) { settlement_ = settlement; }

  PayrollInputs InputsFor(PayrollSite site, const EeRec& ee, const EeParmsRec& ep, const PayrollEntry& row) const {
    PayrollInputs in = InputsOf(s_, site, parms_, ep, ee.data_urodz, ee.male != 0);
    if (prior_) {
      prior_->Lookup(row.PESEL, row.ee_id, in.prior);
      fund_.AddRowsBefore(row.ee_id, row.PESEL, row.additional, in.prior);
    }
    in.workdays = normDays_;
    in.listFpBase = fund_.Others(row.ee_id, row.PESEL, row.additional);
    in.listPpkPay = fund_.OtherPpkPay(row.ee_id, row.PESEL, row.additional);
    return in;
  }

  void LoadEeParms(std::int32_t id, EeParmsRec& ep) {
    const ListMonthIndexes m(s_);
    if (!parmsRows_ || (!everyone_ && parmsOf_ != id)) {
      // Each month's row starts on its first day.
      const PackedDate last =
          FirstDay(std::max({s_.months.list, s_.months.zus, MonthOf(s_.months.payoutDate)}));
      parmsRows_.emplace().Read(Db(), last, everyone_ ? nullptr : &id);
      parmsOf_ = id;
    }
    parmsRows_->ForPayroll(id, &m.list, &m.zus, &m.payout, ep);
  }

  // The person from the command's own table (kept open for the batch).
  bool LoadPerson(std::int32_t id, EeRec& ee) {
    if (!eeOpen_) {
      ee_ = OpenFirmTable(db_, s_.firmId, "ee", "id", dao::dbReadOnly);
      eeOpen_ = true;
    }
    ee_.Seek("=", {dao::Variant(id)});
    if (ee_.GetNoMatch()) {
      MsgBox("Nie znaleziono pracownika");
      return false;
    }
    ee.Read(ee_);
    return true;
  }

  // 1 a row appended, 0 none, -1 the person could not be read or the row
  // holds a figure past the range (told).
  int ComputeRow(std::int32_t id, const PayrollRowFlags& flags) {
    EeRec ee;
    if (!LoadPerson(id, ee)) return -1;
    return ComputeRowOf(id, ee, flags);
  }

  // Every employee (what a row takes of him: ComputeRowOf) with his
  // employments, in the order of his id, by one statement each instead of a
  // seek per person. A deque: a person's record, read in place, is never
  // moved as the staff grows.
  void ReadEveryone(std::deque<std::pair<std::int32_t, EeRec>>& people) {
    // The columns a row takes of its person (ComputeRowOf).
    dao::CdbRecordset ee = Db().OpenRecordset(
        "SELECT id, PESEL, nazwisko, imie1, grupa, oddzial_NFZ, data_urodz, male FROM ee ORDER BY id",
        dao::dbOpenSnapshot, dao::dbForwardOnly);
    FieldOrdinals fields(true);
    const int idAt = ee.GetEOF() ? 0 : ee.FieldIndex("id");
    for (; !ee.GetEOF(); ee.MoveNext()) {
      auto& [id, rec] =
          people.emplace_back(std::piecewise_construct, std::forward_as_tuple(LongAt(ee, idAt)),
                              std::forward_as_tuple());
      rec.Read(ee, fields);
    }
    dao::CdbRecordset jobs =
        Db().OpenRecordset("SELECT * FROM employmt ORDER BY ee_id, from_date, annex, rowid", dao::dbOpenSnapshot,
                           dao::dbForwardOnly);
    everyonesEmployments_.emplace();
    const int eeAt = jobs.GetEOF() ? 0 : jobs.FieldIndex("ee_id");
    for (; !jobs.GetEOF(); jobs.MoveNext())
      (*everyonesEmployments_)[LongAt(jobs, eeAt)].emplace_back().Read(jobs);
  }

  int ComputeRowOf(std::int32_t id, const EeRec& ee, const PayrollRowFlags& flags) {
    std::string key = ee.PESEL;
    if (key.empty()) {
      if (flags.askForPesel &&
          MsgBox("Czy pracownik ma numer PESEL? Jeśli tak, to trzeba go wprowadzić.", MB_YESNO | MB_ICONQUESTION) ==
              IDYES)
        return 0;
      key = NoPeselKey(id);
    }
    EeParmsRec ep;
    LoadEeParms(id, ep);
    PayrollEntry row;
    row.InitNew();
    row.PESEL = key;
    row.nazwisko = ee.nazwisko;
    row.imie = ee.imie1;
    row.grp = ee.grupa;
    row.oddz_nfz = ee.oddzial_NFZ;
    row.ee_id = id;
    bool built = false;
    if (flags.useEmployments) {
      std::vector<EmploymentPeriod> employments;
      std::vector<BreakPeriod> breaks;
      LoadEmployments(id, employments);
      LoadBreaks(id, breaks);
      PayComponentInput pin;
      pin.workdayMask = workMask_;
      pin.saturdayHolidays = saturdayHolidays_;
      pin.daysInMonth = DaysIn(s_.months.list);
      pin.prorationRule = s_.prorationRule;
      pin.benefits = s_.benefits;
      if (!workdays_) workdays_ = FirmWorkdays(s_.firmId);
      pin.workdays = workdays_;
      bool whole = true;
      built = BuildPayComponents(row, s_.months.list, pin, employments, breaks, &whole);
      if (!whole) return -1;  // the calendar's fault was told
    }
    const PayrollInputs in = InputsFor(PayrollSite::kBatch, ee, ep, row);
    PayrollChain chain(row, in);
    if (!built) {
      if (!flags.allowEmptyRow) return 0;
      row.additional = true;
      chain.ApplyRates();
      return Append(row) ? 1 : -1;
    }
    for (int i = 0; i < 4; ++i) {
      const EeBonus& b = ep.bonus[static_cast<std::size_t>(i)];
      row.bonus[static_cast<std::size_t>(i)] = b.amount;
      row.bonus_code[static_cast<std::size_t>(i)] = b.code;
      if (!b.descr.empty()) row.bonus_descr[static_cast<std::size_t>(i)] = b.descr;
    }
    row.dodatek1 = ep.addend1;
    row.dodatek2 = ep.addend2;
    if (!ep.addend1_descr.empty()) row.dodatek1_descr = ep.addend1_descr;
    if (!ep.addend2_descr.empty()) row.dodatek2_descr = ep.addend2_descr;
    chain.ApplyRates();
    chain.RunAll();
    NoteDeductions(row, chain);
    return Append(row) ? 1 : -1;
  }

  // The deductions a computed row could not take, told after the command.
  void NoteDeductions(const PayrollEntry& row, const PayrollChain& chain) {
    const PayDeductions& d = chain.Deductions();
    if (!d.NotTaken().IsZero())
      deductions_.push_back(row.nazwisko + " " + row.imie + ": " + DeductionNotTakenText(d));
  }
  void TellDeductions() const {
    if (deductions_.empty()) return;
    std::string text = kDeductionsNotTakenHeading;
    for (const std::string& line : deductions_) text += "\n- " + line;
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
  }

  // False (told) for a row holding a figure past the range: nothing added.
  // By one statement for all the rows the command adds.
  bool Append(const PayrollEntry& row) {
    if (!PayrollRowWhole(row, s_.months.list)) return false;
    row.InsertValues(s_.months.list, values_);
    Db().Execute(PayrollInsertSql(), dao::dbFailOnError, values_);
    if (kept_ != nullptr) {
      kept_->rows.push_back(std::move(values_));
      values_.reserve(kept_->rows.back().size());
    }
    return true;
  }

  // The rows the command adds kept as it binds them, for a list made anew.
  void KeepRows() {
    kept_ = s_.keep;
    if (kept_ != nullptr) kept_->rows.clear();
  }
  // Before the commit, under the write lock: the other workstations'
  // commits counted so far (none can come before the commit).
  std::int64_t OthersBeforeCommit() {
    if (kept_ == nullptr) return 0;
    try {
      return Db().GetChangeCount();
    } catch (const dao::CdbException&) {
      kept_ = nullptr;  // nothing is kept then; the list goes on
      return 0;
    }
  }
  // After the commit: the kept rows are the month's, unless the settlement
  // rewrote some (whole says it did not) or another workstation committed
  // once the lock was let go (its count is no longer others). The list is
  // stored by now: a mark that cannot be read only keeps nothing.
  void RowsCommitted(bool whole, std::int64_t others) {
    if (kept_ == nullptr || !whole) return;
    try {
      OpenFirmDatabase(kept_->file, s_.firmId);
      kept_->mark = kept_->file.GetDatabase()->GetChangeMark();
    } catch (const dao::CdbException&) {
      return;
    }
    if (kept_->mark.others != others) return;
    kept_->firmId = s_.firmId;
    kept_->listMonth = s_.months.list;
    kept_->complete = true;
  }

  // Recomputes the current row; false when its person cannot be read or a
  // figure passes the range (told).
  bool RecalculateCurrent() {
    PayrollEntry row;
    row.Read(rs_, rowFields_);
    EeRec ee;
    if (!LoadPerson(row.ee_id, ee)) return false;
    EeParmsRec ep;
    LoadEeParms(row.ee_id, ep);
    const PayrollInputs in = InputsFor(PayrollSite::kRecalculation, ee, ep, row);
    PayrollChain chain(row, in);
    chain.ApplyRates();
    chain.RunAll();
    NoteDeductions(row, chain);
    if (!PayrollRowWhole(row, s_.months.list)) return false;
    rs_.Edit();
    row.WriteFigures(rs_);
    rs_.Update();
    return true;
  }

  bool SeekMonth(int month) {
    Rows().Seek(">=", {dao::Variant(static_cast<std::int16_t>(month))});
    return OnMonth(month);
  }
  bool OnMonth(int month) {
    if (rs_.GetNoMatch() || rs_.GetEOF()) return false;
    std::int16_t mth = 0;
    ReadFieldShort(rs_, "mth", &mth);
    return static_cast<std::uint16_t>(mth) == month;
  }

  const PayrollListSetup& Setup() const { return s_; }

 private:
  void LoadEmployments(std::int32_t id, std::vector<EmploymentPeriod>& out) {
    std::vector<EmploymentRec> own;
    const std::vector<EmploymentRec>* list = &own;
    if (everyonesEmployments_) {
      const auto it = everyonesEmployments_->find(id);
      static const std::vector<EmploymentRec> kNone;
      list = it == everyonesEmployments_->end() ? &kNone : &it->second;
    } else {
      if (!employmentsOpen_) {
        employments_ = OpenFirmTable(db_, s_.firmId, "employmt", "PrimaryKey", dao::dbReadOnly);
        employmentsOpen_ = true;
      }
      EmploymentRec::ReadAll(employments_, id, own);
    }
    for (const EmploymentRec& r : *list) out.push_back(EmploymentPeriodOf(r));
  }
  void LoadBreaks(std::int32_t id, std::vector<BreakPeriod>& out) {
    if (!breakRows_ || (!everyone_ && breaksOf_ != id)) {
      breakRows_.emplace().Read(Db(), LastDayOfMonthIndex(s_.months.list),
                                everyone_ ? nullptr : &id);
      breaksOf_ = id;
    }
    const PackedDate first = FirstDay(s_.months.list);
    for (const LeaveRec& r : breakRows_->Of(id)) {
      if (r.thru != 0 && r.thru < first) continue;
      out.push_back(BreakPeriodOf(r));
    }
  }

  const PayrollListSetup& s_;
  ParmsRec parms_;
  std::uint32_t workMask_ = 0;
  std::uint32_t saturdayHolidays_ = 0;
  int normDays_ = 0;
  // The other months' working days, each year read once.
  WorkdayMaskSource workdays_;
  ListRowBases fund_;
  std::optional<PriorListSums> prior_;
  LimitSettlement* settlement_ = nullptr;
  DbRef db_;
  std::optional<DocTransaction> transaction_;
  dao::CdbRecordset rs_;
  dao::CdbRecordset ee_;
  dao::CdbRecordset employments_;
  bool eeOpen_ = false;
  bool rowsOpen_ = false;
  bool employmentsOpen_ = false;
  bool everyone_ = false;
  std::optional<std::map<std::int32_t, std::vector<EmploymentRec>>> everyonesEmployments_;
  std::optional<EeParmsRows> parmsRows_;
  std::optional<LeaveRows> breakRows_;
  std::int32_t parmsOf_ = 0, breaksOf_ = 0;
  std::vector<dao::Variant> values_;
  StoredListRows* kept_ = nullptr;
  FieldOrdinals rowFields_;
  std::vector<std::string> deductions_;
};

// Run right after a list command's commit (SetAfterListCommitForTests).
std::function<void()> gAfterListCommit;

// Whose items of the list's ZUS year a command may change for the yearly
// limit (everyone when employees is empty), and which of them it computed
// itself.
struct JobLimit {
  std::optional<std::set<std::int32_t>> employees;
  std::function<bool(const LimitItem&)> fresh;
  // What the command leaves at the list's place needs no check: rows the
  // chain computed, or none (LimitSettlement::OnlyAfter); a copy takes the
  // rows as they were, the entry dialog a typed base.
  bool onlyLater = false;
};

// The rows of the list are what a command over it computed.
JobLimit ListRowsFresh(const PayrollListSetup& s, std::optional<std::set<std::int32_t>> employees = {},
                       bool computed = true) {
  const int list = s.months.list;
  return {std::move(employees), [list](const LimitItem& i) { return !i.bill && i.listMonth == list; }, computed};
}

// A deletion stores nothing.
JobLimit NothingFresh() {
  return {std::nullopt, [](const LimitItem&) { return false; }, true};
}

// Runs a command in one transaction under the write lock; the later items of
// the persons' years whose room under the yearly limit the command changed are
// settled in it (LimitSettlement) and told after the commit.
template <typename Body>
PayrollListResult RunJob(const PayrollListSetup& setup, bool prepare, bool calendar, const JobLimit& limit,
                         Body body) {
  ListJob job(setup);
  if (prepare && !job.Prepare(calendar)) return PayrollListResult::kRefused;
  LimitSettleReport report;
  try {
    if (!job.Begin()) return PayrollListResult::kRefused;
    if (setup.storeReference &&
        !StoreNewPayrollRef(setup.firmId, setup.months.list, setup.months.payoutDate,
                            setup.months.zus, setup.months.ppk))
      return PayrollListResult::kFailed;
    LimitSettlement settlement({setup.firmId, setup.deferralAfter10January});
    settlement.Watch(setup.months.zus / 12, limit.employees ? &*limit.employees : nullptr);
    settlement.WatchTaxMonth(MonthOfPacked(setup.months.payoutDate),
                             limit.employees ? &*limit.employees : nullptr);
    if (limit.onlyLater)
      settlement.OnlyAfter(ListPlace(PayrollMoment(setup.months.payoutDate, setup.months.zus), setup.months.list));
    if (!settlement.Begin()) return PayrollListResult::kFailed;
    job.Settling(&settlement);
    const PayrollListResult r = body(job);
    if (r != PayrollListResult::kDone) return r;  // the transaction rolls back
    if (!settlement.Finish(limit.fresh, report)) return PayrollListResult::kFailed;
    const std::int64_t others = job.OthersBeforeCommit();
    job.Commit();
    if (gAfterListCommit) gAfterListCommit();
    job.RowsCommitted(report.Empty(), others);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return PayrollListResult::kFailed;
  }
  report.Tell();
  job.TellDeductions();
  std::vector<int> taxMonths = report.taxMonths;
  taxMonths.push_back(MonthOfPacked(setup.months.payoutDate));
  TellTaxMonthsChanged(setup.firmId, taxMonths);
  return PayrollListResult::kDone;
}

PayrollListResult ComputeEmployees(ListJob& job, const std::vector<std::int32_t>& ids, const PayrollRowFlags& flags,
                                   StepProgress* progress) {
  if (progress != nullptr) progress->SetRange(static_cast<int>(ids.size()));
  int i = 0;
  for (std::int32_t id : ids) {
    const int r = job.ComputeRow(id, flags);
    if (r < 0) return PayrollListResult::kRefused;
    if (r == 0 && flags.askForPesel) return PayrollListResult::kDeclined;
    if (progress != nullptr) progress->SetPos(++i);
  }
  return PayrollListResult::kDone;
}

}  // namespace

std::function<void()> SetAfterListCommitForTests(std::function<void()> run) {
  return std::exchange(gAfterListCommit, std::move(run));
}

PayrollListResult CreatePayrollList(const PayrollListSetup& setup, StepProgress* progress) {
  if (setup.keep != nullptr) setup.keep->complete = false;
  return RunJob(setup, true, true, ListRowsFresh(setup), [&](ListJob& job) {
    if (!job.ReadPriorSums()) return PayrollListResult::kFailed;
    job.ForEveryone();
    job.KeepRows();
    std::deque<std::pair<std::int32_t, EeRec>> people;
    job.ReadEveryone(people);
    job.DeleteMonth();
    const PayrollRowFlags flags{false, true, false};
    if (progress != nullptr) progress->SetRange(static_cast<int>(people.size()));
    int i = 0;
    for (const auto& [id, ee] : people) {
      // Without asking for a PESEL, a row or none; a row past the range ends
      // the command.
      if (job.ComputeRowOf(id, ee, flags) < 0) return PayrollListResult::kRefused;
      if (progress != nullptr) progress->SetPos(++i);
    }
    return PayrollListResult::kDone;
  });
}

PayrollListResult ReAddPayrollEmployee(const PayrollListSetup& setup, std::int32_t employeeId) {
  return RunJob(setup, true, true, ListRowsFresh(setup, std::set<std::int32_t>{employeeId}), [&](ListJob& job) {
    EeRec ee;
    if (!job.LoadPerson(employeeId, ee)) return PayrollListResult::kRefused;
    const PriorListSums::Person person{ee.PESEL, employeeId};
    if (!job.ReadPriorSums(&person)) return PayrollListResult::kFailed;
    job.Db().Execute("DELETE FROM payroll WHERE mth = ? AND ee_id = ?", dao::dbFailOnError,
                     {dao::Variant(static_cast<std::int16_t>(setup.months.list)), dao::Variant(employeeId)});
    return ComputeEmployees(job, {employeeId}, PayrollRowFlags{true, true, false}, nullptr);
  });
}

PayrollListResult AddPayrollEmployeeRow(const PayrollListSetup& setup, std::int32_t employeeId) {
  return RunJob(setup, true, true, ListRowsFresh(setup, std::set<std::int32_t>{employeeId}), [&](ListJob& job) {
    EeRec ee;
    if (!ee.Load(setup.firmId, employeeId)) return PayrollListResult::kRefused;
    const PriorListSums::Person person{ee.PESEL, employeeId};
    if (!job.ReadPriorSums(&person)) return PayrollListResult::kFailed;
    PayrollPersonKeys keys;
    keys.Set(ee.PESEL, employeeId);
    bool hasBasic = false;
    for (int i = 0; i < keys.count && !hasBasic; ++i) {
      job.Rows().Seek("=", {dao::Variant(static_cast<std::int16_t>(setup.months.list)),
                            dao::Variant(keys.keys[static_cast<std::size_t>(i)]), dao::Variant(true)});
      hasBasic = !job.Rows().GetNoMatch();
    }
    job.ReadFundBases();
    return ComputeEmployees(job, {employeeId}, PayrollRowFlags{true, !hasBasic, true}, nullptr);
  });
}

PayrollListResult CopyPreviousPayrollList(const PayrollListSetup& setup) {
  return RunJob(setup, false, false, ListRowsFresh(setup, {}, false), [&](ListJob& job) {
    job.DeleteMonth();
    std::vector<PayrollEntry> rows;
    FieldOrdinals fields;
    for (bool on = job.SeekMonth(setup.months.list - 1); on; on = job.OnMonth(setup.months.list - 1)) {
      rows.emplace_back().Read(job.Rows(), fields);
      job.Rows().MoveNext();
    }
    for (const PayrollEntry& r : rows)
      if (!job.Append(r)) return PayrollListResult::kRefused;
    return PayrollListResult::kDone;
  });
}

PayrollListResult RecalculatePayrollList(const PayrollListSetup& setup, StepProgress* progress) {
  const PayrollListResult result = RunJob(setup, true, true, ListRowsFresh(setup), [&](ListJob& job) {
    if (!job.ReadPriorSums()) return PayrollListResult::kFailed;
    job.ReadFundBases();
    job.ForEveryone();
    int n = 0;
    if (progress != nullptr) {
      dao::CdbRecordset count = job.Db().OpenRecordset(
          "SELECT COUNT(*) AS n FROM payroll WHERE mth = ?", dao::dbOpenSnapshot, 0,
          {dao::Variant(static_cast<std::int16_t>(setup.months.list))});
      progress->SetRange(LongFromVariant(count.FieldValue("n")));
    }
    for (bool on = job.SeekMonth(setup.months.list); on; on = job.OnMonth(setup.months.list)) {
      if (!job.RecalculateCurrent()) return PayrollListResult::kRefused;
      if (progress != nullptr) progress->SetPos(++n);
      job.Rows().MoveNext();
    }
    return PayrollListResult::kDone;
  });
  if (result == PayrollListResult::kDone) MsgBoxTimed("Lista płac została przeliczona", 1200);
  return result;
}

PayrollListResult DeletePayrollMonth(const PayrollListSetup& setup) {
  return RunJob(setup, false, false, NothingFresh(), [&](ListJob& job) {
    job.DeleteMonth();
    return PayrollListResult::kDone;
  });
}

PayrollListResult DeletePayrollRow(const PayrollListSetup& setup, const std::string& key, bool additional) {
  return RunJob(setup, false, false, NothingFresh(), [&](ListJob& job) {
    job.Db().Execute("DELETE FROM payroll WHERE mth = ? AND PESEL = ? AND basic = ?", dao::dbFailOnError,
                     {dao::Variant(static_cast<std::int16_t>(setup.months.list)), dao::Variant(key),
                      dao::Variant(!additional)});
    return PayrollListResult::kDone;
  });
}

bool LoadPayrollRowInputs(const PayrollListSetup& setup, const PayrollEntry& row, PayrollInputs& in) {
  ParmsRec parms;
  if (!LoadParms(setup, parms)) return false;
  Calendar calendar;
  calendar.year = setup.months.list / 12;
  if (ReadCalendarFile(calendar, setup.firmId) == 0) return false;
  const int workdays = calendar.NormDays(setup.months.list % 12 + 1);
  CAmount listFpBase;
  CAmount listPpkPay;
  MonthBenefits absences;
  PackedDate birth = 0;
  bool male = false;
  if (row.ee_id != 0) {
    try {
      DbRef db;
      dao::CdbRecordset ee = OpenFirmTable(db, setup.firmId, "ee", "id", dao::dbReadOnly);
      ee.Seek("=", {dao::Variant(row.ee_id)});
      if (!ee.GetNoMatch()) {
        EeRec person;
        person.Read(ee);
        birth = person.data_urodz;
        male = person.male != 0;
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);  // the person counts as not young then
    }
  }
  try {
    DbRef db;
    OpenFirmDatabase(db, setup.firmId);
    const ListRowBases bases(*db.GetDatabase(), setup.months.list, workdays);
    listFpBase = bases.Others(row.ee_id, row.PESEL, row.additional);
    listPpkPay = bases.OtherPpkPay(row.ee_id, row.PESEL, row.additional);
    if (row.ee_id != 0) absences = BenefitsOfMonth(*db.GetDatabase(), row.ee_id, setup.months.list);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);  // the Labour Fund and the kinds of benefits could not be told
    return false;
  }
  EeParmsRec ep;
  if (!LoadEeParmsFor(setup, row.ee_id, ep)) return false;
  PriorSums prior;
  try {
    if (!ReadPersonPriorSums(setup, row, prior)) return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  in = InputsOf(setup, PayrollSite::kDialog, parms, ep, birth, male);
  in.prior = prior;
  in.workdays = workdays;
  in.listFpBase = listFpBase;
  in.listPpkPay = listPpkPay;
  in.absences = absences;
  return true;
}

PayrollListResult SavePayrollRow(const PayrollListSetup& setup, const PayrollEntry& row,
                                 PriorSums& prior) {
  const int list = setup.months.list;
  const JobLimit saved{row.ee_id != 0 ? std::optional(std::set<std::int32_t>{row.ee_id}) : std::nullopt,
                       [&](const LimitItem& i) {
                         return !i.bill && i.listMonth == list && i.key == row.PESEL && i.additional == row.additional;
                       }};
  return RunJob(setup, false, false, saved, [&](ListJob& job) {
    job.Rows().Seek("=", {dao::Variant(static_cast<std::int16_t>(setup.months.list)), dao::Variant(row.PESEL),
                          dao::Variant(!row.additional)});
    if (job.Rows().GetNoMatch()) {
      MsgBox("Pozycji nie ma już na liście płac.");
      return PayrollListResult::kRefused;
    }
    // The dialog read the sums before the lock: the row is stored only when
    // they still stand.
    PriorSums now;
    if (!ReadPersonPriorSums(setup, row, now)) return PayrollListResult::kFailed;
    if (!(now == prior)) {
      prior = now;
      return PayrollListResult::kSumsChanged;
    }
    if (!PayrollRowWhole(row, setup.months.list)) return PayrollListResult::kRefused;
    job.Rows().Edit();
    row.WriteFigures(job.Rows());
    job.Rows().Update();
    return PayrollListResult::kDone;
  });
}

bool StoreChangedPayrollRef(std::int32_t firmId, const PayrollMonths& before, PackedDate payoutDate, int zusMonth,
                            int ppkMonth, bool deferralAfter10January) {
  LimitSettleReport report;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    LimitSettlement settlement({firmId, deferralAfter10January});
    for (const int taxMonth : {MonthOf(before.payoutDate), MonthOf(payoutDate)})
      settlement.WatchTaxMonth(taxMonth, nullptr);
    for (const int zus : {before.zus, zusMonth}) settlement.Watch(zus / 12, nullptr);
    if (!settlement.Begin()) return false;
    if (!StorePayrollRef(firmId, before.list, payoutDate, zusMonth, ppkMonth)) return false;
    if (!settlement.ReferencesChanged()) return false;
    // Nothing of the list was computed anew by the move: each of its rows is
    // compared with what it had before it where it stood.
    if (!settlement.Finish([](const LimitItem&) { return false; }, report)) return false;
    transaction.Commit();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  report.Tell();
  // The list's advances leave one tax month for another.
  std::vector<int> taxMonths = report.taxMonths;
  taxMonths.push_back(MonthOf(before.payoutDate));
  taxMonths.push_back(MonthOf(payoutDate));
  TellTaxMonthsChanged(firmId, taxMonths);
  return true;
}

bool ReadEmployeeNotes(std::int32_t firmId, std::int32_t employeeId, std::string& notes, bool* found) {
  notes.clear();
  *found = false;
  try {
    DbRef db;
    dao::CdbRecordset ee = OpenFirmTable(db, firmId, "ee", "id", dao::dbReadOnly);
    ee.Seek("=", {dao::Variant(employeeId)});
    if (ee.GetNoMatch()) return true;
    ReadFieldString(ee, "notes", &notes);
    *found = true;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool WriteEmployeeNotes(std::int32_t firmId, std::int32_t employeeId, const std::string& notes) {
  try {
    DbRef db;
    dao::CdbRecordset ee = OpenFirmTable(db, firmId, "ee", "id", 0);
    ee.Seek("=", {dao::Variant(employeeId)});
    if (ee.GetNoMatch()) {
      MsgBox("Nie znaleziono pracownika");
      return false;
    }
    ee.Edit();
    SetFieldString(ee, "notes", notes);
    ee.Update();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool PayrollFilter::Passes(const PayrollEntry& row) const {
  if (!on) return true;
  if (!groups.empty() && (row.grp.empty() || groups.find(row.grp[0]) == std::string::npos)) return false;
  return !zusOnly || row.CountsForZus();
}

bool LoadPayrollMonth(std::int32_t firmId, int month, std::vector<PayrollEntry>& rows) {
  rows.clear();
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "payroll", "browse", dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(static_cast<std::int16_t>(month))});
    FieldOrdinals fields;
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t mth = 0;
      ReadFieldShort(rs, "mth", &mth);
      if (static_cast<std::uint16_t>(mth) != month) break;
      rows.emplace_back().Read(rs, fields);
    }
  } catch (const dao::CdbException& e) {
    rows.clear();
    ShowDaoError(e);
    return false;
  }
  return true;
}
