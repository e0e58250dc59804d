#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/calendar.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/contracts/contract.h"
#include "payroll/lists/storedrows.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/limityear.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/win/collate.h"
#include "zus/dra/dragather.h"

namespace dao = platform::dao;

namespace {

constexpr std::size_t kMaxRanges = 6;

// One list's rows, ordered as the payroll table's main index orders them
// (its month is the one sought):
// the columns the settlement takes (the rest of a PayrollEntry stays as a
// new one has it), which a statement prepares and a walk reads far cheaper
// than whole rows. ListRow names the columns by their place in the list.
namespace ListRow {
enum : int {
  kPesel,
  kBasic,
  kEeId,
  kSurname,
  kFirstName,
  kTitle,
  kTpn,
  kTpd,
  kJobDays,
  kChildren,
  kNursed
};
constexpr int kFirstAmount = kNursed + 1;
// From kFirstAmount on, in the order of the statement.
constexpr CAmount PayrollEntry::*kAmounts[] = {
    &PayrollEntry::basic_salary, &PayrollEntry::urlopowe,     &PayrollEntry::premia_brutto,
    &PayrollEntry::zasilki_zus,  &PayrollEntry::zasil_rodzin, &PayrollEntry::zasil_pieleg,
    &PayrollEntry::podst_zus,    &PayrollEntry::podst_emeryt, &PayrollEntry::podst_zdrow,
    &PayrollEntry::ee_emeryt,    &PayrollEntry::ee_rent,      &PayrollEntry::chorob,
    &PayrollEntry::zdrow,        &PayrollEntry::er_emeryt,    &PayrollEntry::er_rent,
    &PayrollEntry::wypad,        &PayrollEntry::fp,           &PayrollEntry::fgsp,
    &PayrollEntry::zasilki_macierz, &PayrollEntry::dochod1};
constexpr int kDochod1 = kFirstAmount + static_cast<int>(std::size(kAmounts)) - 1;
constexpr int kFirstRate = kDochod1 + 1;
constexpr CRatio PayrollEntry::*kRates[] = {
    &PayrollEntry::rt_ee_emeryt, &PayrollEntry::rt_er_emeryt, &PayrollEntry::rt_ee_rent,
    &PayrollEntry::rt_er_rent,   &PayrollEntry::rt_chorob,    &PayrollEntry::rt_wypad,
    &PayrollEntry::rt_fp};
constexpr int kColumns = kFirstRate + static_cast<int>(std::size(kRates));
// The columns by their places.
constexpr const char* kNames[] = {
    "PESEL",        "basic",        "ee_id",        "nazwisko",     "imie",         "tytul_ub",
    "tpn",          "tpd",          "job_days",     "dzieci",       "pieleg",       "basic_salary",
    "urlopowe",     "premia_brutto", "zasilki_zus", "zasil_rodzin", "zasil_pieleg", "podst_zus",
    "podst_emeryt", "podst_zdrow",  "ee_emeryt",    "ee_rent",      "chorob",       "zdrow",
    "er_emeryt",    "er_rent",      "wypad",        "fp",           "fgsp",         "zasilki_macierz", "dochod1",
    "rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent",   "rt_er_rent",   "rt_chorob",    "rt_wypad",
    "rt_fp"};
static_assert(std::size(kNames) == kColumns);

const std::string& Query() {
  static const std::string sql = [] {
    std::string names;
    for (const char* name : kNames) names.append(names.empty() ? "" : ", ").append(name);
    return "SELECT " + names + " FROM payroll WHERE mth = ? ORDER BY PESEL, basic, rowid";
  }();
  return sql;
}

// The statement's columns read from its walk.
struct FromWalk {
  dao::CdbRecordset& rs;
  void Text(int c, std::string& out) { TextAt(rs, c, out); }
  void Text(int c, std::size_t width, std::string& out) { TextAt(rs, c, width, out); }
  bool Bool(int c) { return BoolAt(rs, c); }
  std::int32_t Long(int c) { return LongAt(rs, c); }
  std::int16_t Short(int c) { return ShortAt(rs, c); }
  std::uint8_t Byte(int c) { return ByteAt(rs, c); }
  CAmount Amount(int c) { return AmountAt(rs, c); }
};

// The places of the statement's columns among a stored row's values
// (PayrollInsertPlace); empty when one of them is not stored so.
const std::vector<int>& StoredPlaces() {
  static const std::vector<int> places = [] {
    std::vector<int> out;
    for (const char* name : kNames) {
      const int place = PayrollInsertPlace(name);
      if (place < 0) return std::vector<int>();
      out.push_back(place);
    }
    return out;
  }();
  return places;
}

// The same columns of a row a list stored (StoredListRows), read from the
// values it bound as the walk reads them from the file.
struct FromStored {
  const std::vector<dao::Variant>& row;
  const dao::Variant& At(int c) const {
    return row[static_cast<std::size_t>(StoredPlaces()[static_cast<std::size_t>(c)])];
  }
  void Text(int c, std::string& out) { TextFromVariant(At(c), out); }
  void Text(int c, std::size_t width, std::string& out) {
    TextFromVariant(At(c), out);
    if (out.size() > width) out = CutToChars(out, width);
  }
  bool Bool(int c) { return BoolFromVariant(At(c)); }
  std::int32_t Long(int c) { return LongFromVariant(At(c)); }
  std::int16_t Short(int c) { return ShortFromVariant(At(c)); }
  std::uint8_t Byte(int c) { return ByteFromVariant(At(c)); }
  CAmount Amount(int c) { return AmountFromVariant(At(c)); }
};

// The row as PayrollEntry::Read gives it of these columns, by their places.
template <typename Source>
void Read(Source& s, PayrollEntry& e) {
  s.Text(kPesel, 11, e.PESEL);
  e.additional = !s.Bool(kBasic);
  e.ee_id = s.Long(kEeId);
  s.Text(kSurname, 30, e.nazwisko);
  s.Text(kFirstName, 15, e.imie);
  s.Text(kTitle, 6, e.tytul_ub);
  e.time = CFraction(s.Short(kTpn), static_cast<std::uint16_t>(s.Long(kTpd)));
  e.job_days = s.Byte(kJobDays);
  e.dzieci = s.Byte(kChildren);
  e.pieleg = s.Byte(kNursed);
  for (int i = 0; i < static_cast<int>(std::size(kAmounts)); ++i)
    e.*kAmounts[i] = s.Amount(kFirstAmount + i);
  for (int i = 0; i < static_cast<int>(std::size(kRates)); ++i)
    e.*kRates[i] = CRatio(s.Short(kFirstRate + i));
}

// The stored rows in the statement's order: the PESEL by the file's text
// collation, a basic row (Yes, -1) before an additional one, then as
// stored (their rowids grow in the order of adding).
std::vector<const std::vector<dao::Variant>*> InStatementOrder(const StoredListRows& list) {
  struct Keyed {
    std::string pesel;
    std::int64_t basic;
    const std::vector<dao::Variant>* row;
  };
  const std::size_t pesel = static_cast<std::size_t>(StoredPlaces()[kPesel]);
  const std::size_t basic = static_cast<std::size_t>(StoredPlaces()[kBasic]);
  std::vector<Keyed> keyed;
  for (const auto& row : list.rows) {
    Keyed& k = keyed.emplace_back(Keyed{{}, row[basic].intVal(), &row});
    TextFromVariant(row[pesel], k.pesel);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (const int c = platform::win::ComparePolish(a.pesel, b.pesel, true); c != 0) return c < 0;
    return a.basic < b.basic;
  });
  std::vector<const std::vector<dao::Variant>*> sorted;
  for (const Keyed& k : keyed) sorted.push_back(k.row);
  return sorted;
}
}  // namespace ListRow
// The employees in the table's order with what names them in the
// settlement.
constexpr const char* kEmployeesQuery =
    "SELECT id, PESEL, NIP, dow_osob_nr, passport, nazwisko, imie1 FROM ee ORDER BY rowid";
namespace EeRow {
enum : int { kId, kPesel, kNip, kIdCard, kPassport, kSurname, kFirstName, kColumns };
// The employee's fields as EeRec::Read gives them of these columns (the
// record's widths), the rest as a new record has them.
void Read(dao::CdbRecordset& rs, EeRec& e) {
  TextAt(rs, kPesel, 11, e.PESEL);
  TextAt(rs, kNip, 15, e.NIP);
  TextAt(rs, kIdCard, 9, e.dow_osob_nr);
  TextAt(rs, kPassport, 11, e.passport);
  TextAt(rs, kSurname, 30, e.nazwisko);
  TextAt(rs, kFirstName, 15, e.imie1);
}
}  // namespace EeRow
// The bills dated in a month, ordered as the contract table's bill index
// orders them.
constexpr const char* kMonthBillsQuery =
    "SELECT * FROM contract WHERE bill_date >= ? AND bill_date <= ? ORDER BY ee_id, bill_date, rowid";
const std::vector<ContractRec> kNoBills;

ZusInsuredRec* FindTitle(std::vector<std::unique_ptr<ZusInsuredRec>>& list, const std::string& title) {
  for (auto& r : list)
    if (r->titleCode == title) return r.get();
  return nullptr;
}

// The payer's own data from his row of Wsl; database errors pass.
bool ReadOwner(std::int32_t ownerId, OwnerRecord& owner) {
  dao::CdbRecordset wsl = GetMainDatabase()->OpenRecordset("Wsl", dao::dbOpenTable, dao::dbReadOnly);
  wsl.SetIndex("ID");
  return owner.Read(wsl, ownerId);
}

void TakePayerPerson(ZusDra& d, const OwnerRecord& o) {
  d.payerFirstName = o.FirstName();
  d.payerSurname = o.Surname();
  d.payerPesel = o.Pesel();
  d.payerNip = DigitsOnly(o.Nip());
  d.payerBirthDate = o.BirthDate();
}

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

bool ZusDra::Compute() {
  DraGatherer gatherer(*this);
  return gatherer.Run();
}

bool DraGatherer::Run() {
  WaitCursorScope wait;
  // The settlement reads the firm's file and the main one statement after
  // statement: each read once under one lock of each file (a message box
  // lets go of them).
  std::optional<dao::CdbReadHold> mainHold;
  if (dao::CdbDatabase* main = GetMainDatabase()) mainHold.emplace(*main);
  DbRef firm;
  std::optional<dao::CdbReadHold> firmHold;
  if (d.isFirm) {
    try {
      OpenFirmDatabase(firm, d.payerId);
      firmHold.emplace(*firm.GetDatabase());
    } catch (const dao::CdbException&) {
      // Without a hold: the reads meet the same failure and tell it.
    }
  }
  firstDay = MakePackedDate(d.year, d.month, 1);
  lastDay = PackedLastDayOfMonth(d.year, d.month);
  monthIndex = d.year * 12 + d.month - 1;
  if (!PayerData() || !AccidentRate()) return false;
  if (d.isFirm) {
    if (!ListRanges() || !YearLimit() || !Employees() || !PayrollPass() || !BillsLabourFund() || !MaternityTitles())
      return false;
    TakeTitleMonths();
    if (!TakeBreaks()) return false;
    MovePersonLists();
  }
  if (!Owners()) return false;
  d.Assemble(g);
  return true;
}

bool DraGatherer::PayerData() {
  try {
    if (d.isFirm) {
      FirmRecord firm;
      if (!firm.LoadZusPayer(d.payerId)) return false;
      d.payerNip = DigitsOnly(firm.Nip());
      d.payerRegon = firm.Regon();
      d.payerShortName = firm.zusShortName;
      firmAccidentFrom = firm.AccidentRateFrom();
      firmAccidentRate = firm.AccidentRate();
      legalPerson = firm.HasFlag(firmflag::kLegalPerson);
      firmPaysBenefits = firm.HasFlag(firmflag::kPaysSicknessBenefits);
      if (!legalPerson) {
        std::int32_t ownerId = 0;
        bool failed = false;
        if (GetOwnerShareInFirm(d.payerId, nullptr, &ownerId, &failed)) {
          OwnerRecord owner;
          if (ReadOwner(ownerId, owner)) TakePayerPerson(d, owner);
        } else if (failed) {
          return false;
        }
      }
    } else {
      OwnerRecord owner;
      if (!ReadOwner(d.payerId, owner)) return false;
      TakePayerPerson(d, owner);
      d.payerShortName = owner.ZusShortName();
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool DraGatherer::LoadParms() {
  if (parmsLoaded) return true;
  MonthIndex m;
  m.Set(d.year, d.month);
  std::vector<ParmsLack> lacks;
  const int found = ParmsHistory::Find(parms, &m, &m, &lacks);
  if (found < 0) return false;
  if (found == 0) {
    MsgBox(FormatParmsLacks(lacks), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  parmsLoaded = true;
  return true;
}

bool DraGatherer::AccidentRate() {
  if (d.isFirm && firmAccidentFrom != 0 &&
      PackedYear(firmAccidentFrom) * 12 + PackedMonth(firmAccidentFrom) - 1 <= monthIndex) {
    d.accidentRate = firmAccidentRate;
    return true;
  }
  if (!LoadParms()) return false;
  d.accidentRate = parms.rt_wypad;
  return true;
}

bool DraGatherer::LoadRefs() { return refs.IsLoaded() || refs.Load(); }

bool DraGatherer::ListRanges() {
  if (!LoadRefs()) return false;
  int previous = -2;
  for (bool more = refs.Begin(monthIndex, monthIndex, PayRefTable::kByZus, 0); more; more = refs.Next()) {
    const PackedDate from = MakePackedDate(refs.listMonth / 12, refs.listMonth % 12 + 1, 1);
    const PackedDate to = LastDayOfMonthIndex(refs.listMonth);
    if (refs.listMonth == previous + 1 && !ranges.empty()) {
      ranges.back().to = to;
    } else if (ranges.size() < kMaxRanges) {
      ranges.push_back({from, to});
    }
    previous = refs.listMonth;
  }
  return true;
}

bool DraGatherer::YearLimit() {
  std::vector<LimitFault> faults;
  try {
    DbRef db;
    OpenFirmDatabase(db, d.payerId);
    // Only a person whose year up to the month takes more than the limit can
    // have an item past it; a year without rows or bills needs no parameters,
    // so it is asked for them only while they are not loaded yet.
    if (!parmsLoaded) {
      bool any = false;
      if (!LimitItemsAfter(*db.GetDatabase(), refs, d.year, RowPlace(0, 0), any)) return false;
      if (!any) return true;
      if (!LoadParms()) return false;
    }
    std::set<std::int32_t> near;
    bool anyBill = false;
    if (!LimitCandidates(*db.GetDatabase(), refs, monthIndex, parms.max_podst_emeryt, near, &anyBill))
      return false;
    noBillsToMonthEnd = !anyBill;
    if (near.empty()) return true;
    LimitYear month;
    if (!LoadLimitMonth(*db.GetDatabase(), refs, monthIndex, &near, month)) return false;
    faults = LimitFaultsOfMonth(month, monthIndex, parms.max_podst_emeryt);
    if (faults.empty()) return true;
    NameLimitItems(*db.GetDatabase(), faults);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  MsgBox(LimitFaultMessage(faults, parms.max_podst_emeryt), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool DraGatherer::Employees() {
  try {
    DbRef db;
    OpenFirmDatabase(db, d.payerId);
    // The employees in the table's order, by one statement read through:
    // while it is open the seeks below run inside its read of the file
    // instead of each taking and giving back the file's lock.
    dao::CdbRecordset ee =
        db.GetDatabase()->OpenRecordset(kEmployeesQuery, dao::dbOpenForwardOnly, dao::dbReadOnly);
    // The month's bills of everyone by one statement, each person's in the
    // order of the table's bill index: seeking them person by person
    // prepares a statement of every column for each shape of the walk.
    std::map<std::int32_t, std::vector<ContractRec>> monthBills;
    // A month without bills prepares no statement of all their columns.
    const std::vector<dao::Variant> month = {DateKey(firstDay), DateKey(lastDay)};
    // The year without a bill up to the month's end (the limit's look, under
    // the same hold of the file) has none in the month.
    if (!noBillsToMonthEnd && AnyBillDated(*db.GetDatabase(), firstDay, lastDay)) {
      dao::CdbRecordset bills =
          db.GetDatabase()->OpenRecordset(kMonthBillsQuery, dao::dbOpenSnapshot, dao::dbForwardOnly, month);
      for (; !bills.GetEOF(); bills.MoveNext()) {
        std::int32_t owner = 0;
        ReadFieldAsLong(bills, "ee_id", &owner);
        monthBills[owner].emplace_back().Read(bills);
      }
    }
    // The title of each employee's parameters in force in the month: the
    // last of his rows by then in the order of the table's PrimaryKey.
    std::map<std::int32_t, std::string> titles;
    {
      dao::CdbRecordset parms = db.GetDatabase()->OpenRecordset(
          "SELECT ee_id, tytul_ub FROM eeparms WHERE from_date <= ? OR from_date IS NULL "
          "ORDER BY ee_id, from_date, rowid",
          dao::dbOpenForwardOnly, dao::dbReadOnly, {DateKey(firstDay)});
      FieldOrdinals fields;
      for (; !parms.GetEOF(); parms.MoveNext()) {
        const std::int32_t id = LongAt(parms, fields(parms, "ee_id"));
        TextAt(parms, fields(parms, "tytul_ub"), 6, titles[id]);
        fields.RowDone();
      }
    }
    // The breaks of the lists' months, each person's latest first, and the
    // employments they are held to, read at the first break in those months.
    if (!ranges.empty()) leave.Read(*db.GetDatabase(), ranges.back().to);
    assert(ee.GetEOF() || ee.FieldIndex("imie1") == EeRow::kColumns - 1);
    for (; !ee.GetEOF(); ee.MoveNext()) {
      EeRec rec;
      EeRow::Read(ee, rec);
      const std::int32_t id = LongAt(ee, EeRow::kId);
      const auto titled = titles.find(id);
      const std::string title = titled == titles.end() ? std::string() : titled->second;

      auto person = std::make_unique<ZusPersonRef>();
      person->id = FormatZusPersonIdentifier(rec);
      person->surname = rec.nazwisko;
      person->firstName = rec.imie1;
      person->titleCode = title;
      person->titleFrom = titlesource::kPayroll;
      const ZusPersonRef* ref = person.get();
      d.persons.push_back(std::move(person));

      const std::string key = rec.PESEL.empty() ? NoPeselKey(id) : rec.PESEL;
      auto& list = personMap[key];
      std::vector<std::unique_ptr<ZusHealthOnlyRec>> healthOnly;

      const auto own = monthBills.find(id);
      for (const ContractRec& bill : own == monthBills.end() ? kNoBills : own->second) {
        ContractCalc c;
        c.Compute(bill);
        d.healthTotal += c.health;
        if (bill.rt_fp.GetValue() != 0) {
          fund[id].base += bill.bill_amt;
          fund[id].bills += c.labour_fund;
        }
        d.fgspTotal += c.fgsp;
        if (!BillJoinsTitleMonth(c, d.year)) {
          if (c.health.IsZero()) continue;
          ZusHealthOnlyRec* h = nullptr;
          for (auto& x : healthOnly)
            if (x->titleCode == bill.tytul_ub) h = x.get();
          if (!h) {
            healthOnly.push_back(std::make_unique<ZusHealthOnlyRec>());
            h = healthOnly.back().get();
            h->titleCode = bill.tytul_ub;
            h->person = ref;
          }
          h->healthBase += c.revenue;
          h->health += c.health;
          continue;
        }
        ZusInsuredRec* r = FindTitle(list, bill.tytul_ub);
        if (!r) {
          list.push_back(std::make_unique<ZusInsuredRec>());
          r = list.back().get();
          r->id = ref->id;
          r->surname = rec.nazwisko;
          r->firstName = rec.imie1;
          r->titleCode = bill.tytul_ub;
        }
        r->titleFrom |= titlesource::kBill;
        titleMonths[r].AddBill(bill, c);
        r->employerPpk += bill.er_ppk;
      }
      if (!list.empty() || !healthOnly.empty()) g.payerAlone = false;
      for (auto& h : healthOnly) g.healthOnly.push_back(std::move(h));

      if (ranges.empty()) continue;
      // A person with a break within the lists' months, stated once the
      // payroll pass tells what his rows paid (TakeBreaks).
      const auto within = [&](const LeaveRec& row) {
        if (row.typ.empty() || (row.typ[0] != '1' && row.typ[0] != '3')) return false;
        const PackedDate thru = row.thru == 0 ? row.from : row.thru;
        for (const Range& range : ranges)
          if (thru >= range.from && row.from <= range.to) return true;
        return false;
      };
      const LeaveList& rows = leave.Of(id);
      if (std::none_of(rows.begin(), rows.end(), within)) continue;
      if (!employments) employments = ReadEveryonesEmployments(*db.GetDatabase());
      breakPersons.push_back({key, id, ref, ReadSicknessInsuredContracts(*db.GetDatabase(), id)});
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool DraGatherer::PayrollPass() {
  if (!LoadRefs()) return false;
  // The lists counted for the month's ZUS, then those paid in the month
  // (their employer PPK), each walked once; a list of both is walked with
  // the first.
  std::vector<int> zusLists, payoutLists;
  for (bool more = refs.Begin(monthIndex, monthIndex, PayRefTable::kByZus, 0); more; more = refs.Next())
    zusLists.push_back(refs.listMonth);
  for (bool more = refs.Begin(monthIndex, monthIndex, PayRefTable::kByPayout, 0); more; more = refs.Next())
    payoutLists.push_back(refs.listMonth);
  auto paidIn = [&](int list) { return std::find(payoutLists.begin(), payoutLists.end(), list) != payoutLists.end(); };
  std::vector<int> walks = zusLists;
  for (const int list : payoutLists)
    if (std::find(zusLists.begin(), zusLists.end(), list) == zusLists.end()) walks.push_back(list);
  // The employer PPK of the rows, given to the persons' records once every
  // record is made (from the bills and the lists alike).
  struct Ppk {
    std::string pesel, title;
    CAmount amount;
  };
  std::vector<Ppk> ppks;
  fundLists = walks;
  try {
    DbRef db;
    OpenFirmDatabase(db, d.payerId);
    for (std::size_t w = 0; w < walks.size(); ++w) {
      const int listMonth = walks[w];
      const bool zus = w < zusLists.size();
      const bool ppk = paidIn(listMonth);
      // The working days of the list's month convert its rows to a full month.
      int workdays = 0;
      if (zus) {
        Calendar calendar;
        if (ReadCalendarFile(d.payerId, listMonth / 12, calendar) == 0) return false;
        workdays = calendar.NormDays(listMonth % 12 + 1);
      }
      std::string runKey, runId;
      bool inRun = false;
      const auto take = [&](auto& row) {
        if (ppk) {
          Ppk p;
          p.amount = row.Amount(ListRow::kDochod1);
          if (CAmount() < p.amount) {
            row.Text(ListRow::kPesel, p.pesel);
            row.Text(ListRow::kTitle, p.title);
            ppks.push_back(std::move(p));
          }
        }
        if (!zus) return;
        PayrollEntry e;
        ListRow::Read(row, e);
        if (!inRun || !platform::win::EqualsNoCasePl(e.PESEL, runKey)) {
          inRun = true;
          runKey = e.PESEL;
          runId = std::string(1, 'P').append(runKey);
          if (!runKey.empty() && runKey[0] == '*') {
            EeRec ee;
            runId = ee.Load(d.payerId, std::atoi(runKey.c_str() + 1)) ? FormatZusPersonIdentifier(ee) : "P";
          }
        }
        auto& list = personMap[e.PESEL];
        d.benefitsPaid += e.zasilki_zus;
        listedKeys.insert(e.PESEL);
        if (e.ee_id != 0) listedIds.insert(e.ee_id);
        if (!e.zasilki_zus.IsZero()) {
          benefitKeys.insert(e.PESEL);
          if (e.ee_id != 0) benefitIds.insert(e.ee_id);
          PersonBenefits& b = personBenefits[e.PESEL];
          if (b.surname.empty()) b.id = e.ee_id, b.surname = e.nazwisko, b.firstName = e.imie;
          b.rows += e.zasilki_zus;
        }
        AddMaternityBenefit(e, runId);
        d.healthTotal += e.zdrow;
        d.fpTotal += e.fp;
        if (e.rt_fp.GetValue() != 0) {
          LabourFundMonth& f = fund[e.ee_id];
          f.base += e.FullMonthBase(workdays);
          // Rows without an employee meet no bill of his: their fund stands.
          if (e.ee_id != 0) {
            const std::uint64_t list = std::uint64_t{1} << (2 * std::min<std::size_t>(w, 31) + (e.additional ? 1 : 0));
            if (e.LabourFundStale(true)) f.staleIfDue |= list;
            if (e.LabourFundStale(false)) f.staleIfNotDue |= list;
            if (f.surname.empty()) f.surname = e.nazwisko, f.firstName = e.imie;
          }
        }
        d.fgspTotal += e.fgsp;
        if (!RowJoinsTitleMonth(e)) return;
        ZusInsuredRec* r = FindTitle(list, e.tytul_ub);
        if (!r) {
          list.push_back(std::make_unique<ZusInsuredRec>());
          r = list.back().get();
          r->id = runId;
          r->surname = e.nazwisko;
          r->firstName = e.imie;
          r->titleCode = e.tytul_ub;
        }
        r->titleFrom |= titlesource::kPayroll;
        titleMonths[r].AddRow(e);
        r->familyAllowance += e.zasil_rodzin;
        r->nursingAllowance += e.zasil_pieleg;
        r->workTime.Add(e.time);
        if (!e.zasil_rodzin.IsZero()) r->familyAllowanceCount = std::max(r->familyAllowanceCount, e.dzieci);
        if (!e.zasil_pieleg.IsZero()) r->nursingAllowanceCount = std::max(r->nursingAllowanceCount, e.pieleg);
      };
      // The list a month-end made just before, while the file is as its
      // commit left it: its rows as stored, without reading them again.
      const StoredListRows* stored = d.storedList;
      if (stored != nullptr && d.isFirm && stored->Of(d.payerId, listMonth) &&
          db.GetDatabase()->GetChangeMark() == stored->mark && !ListRow::StoredPlaces().empty()) {
        for (const std::vector<dao::Variant>* values : ListRow::InStatementOrder(*stored)) {
          ListRow::FromStored row{*values};
          take(row);
        }
        continue;
      }
      // The list's rows in the order of the table's main index, by one
      // statement: a walk of the table through its index prepares a
      // statement of every column for each shape of its steps.
      dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
          ListRow::Query(), dao::dbOpenSnapshot, dao::dbForwardOnly,
          {dao::Variant(static_cast<std::int16_t>(listMonth))});
      assert(rs.GetEOF() || rs.FieldIndex("rt_fp") == ListRow::kColumns - 1);
      ListRow::FromWalk row{rs};
      for (; !rs.GetEOF(); rs.MoveNext()) take(row);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  for (const Ppk& p : ppks) {
    auto it = personMap.find(p.pesel);
    if (it == personMap.end()) continue;
    if (ZusInsuredRec* r = FindTitle(it->second, p.title)) r->employerPpk += p.amount;
  }
  return true;
}

bool DraGatherer::BillsLabourFund() {
  std::string faults;
  for (const auto& [id, month] : fund) {
    if (month.bills.IsZero() && month.staleIfDue == 0 && month.staleIfNotDue == 0) continue;
    if (!LoadParms()) return false;
    const bool due = LabourFundDue(month.base, parms.placa_min);
    if (due) d.fpTotal += month.bills;
    const std::uint64_t stale = due ? month.staleIfDue : month.staleIfNotDue;
    for (std::size_t w = 0; w < fundLists.size() && w < 32; ++w)
      for (const bool additional : {false, true}) {
        if (!(stale & (std::uint64_t{1} << (2 * w + (additional ? 1 : 0))))) continue;
        faults += "\n" + month.surname + " " + month.firstName + ", " +
                  (additional ? "dodatkowa lista płac za " : "lista płac za ") + MonthIndexText(fundLists[w]) +
                  ": suma podstaw " + Money(month.base) + " zł, składka " + (due ? "należna" : "nienależna");
      }
  }
  if (faults.empty()) return true;
  MsgBox("Nie można sporządzić rozliczenia: składka na Fundusz Pracy zapisana na listach płac nie odpowiada "
         "całemu miesiącowi osoby u płatnika (jest należna, gdy suma podstaw osoby w miesiącu, przeliczona na "
         "pełny miesiąc, wynosi co najmniej minimalne wynagrodzenie " +
             Money(parms.placa_min) + " zł, " + LabourFundProvision(monthIndex) +
             "), bo po przeliczeniu listy wprowadzono lub zmieniono rachunek albo listę:" + faults +
             "\nPrzelicz te listy (\"Przelicz listę\") i sporządź rozliczenie ponownie.",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

const ZusPersonRef* DraGatherer::PersonUnderTitle(const BreakPerson& p, const std::string& title) {
  const auto records = personMap.find(p.key);
  if (records != personMap.end())
    if (const ZusInsuredRec* r = FindTitle(records->second, title)) return r;
  const ZusPersonRef*& known = titledPersons[{p.key, title}];
  if (known == nullptr) {
    auto person = std::make_unique<ZusPersonRef>(*p.ref);
    person->titleCode = title;
    person->titleFrom = titlesource::kBill;
    known = person.get();
    d.persons.push_back(std::move(person));
  }
  return known;
}

bool DraGatherer::TakeBreaks() {
  // A payer who pays the benefits: a person whose rows paid none has his
  // fresh ones stated by code and period, which is told.
  const bool payerPays = firmPaysBenefits || !benefitKeys.empty();
  for (const BreakPerson& p : breakPersons) {
    // Insured in the month: rows of its lists, or a record of its bills.
    const auto records = personMap.find(p.key);
    const bool listed = listedKeys.count(p.key) != 0 || (p.id != 0 && listedIds.count(p.id) != 0);
    const bool insured = listed || (records != personMap.end() && !records->second.empty());
    if (!insured) continue;
    const bool benefitsPaid = benefitKeys.count(p.key) != 0 || (p.id != 0 && benefitIds.count(p.id) != 0);
    // Within the person's employments (all its days there for a person
    // without any): an absence counts for the payer only while he employs
    // the person, the list paying its days then (BuildPayComponents).
    const auto own = employments->find(p.id);
    const std::vector<EmploymentPeriod>* employed = own == employments->end() ? nullptr : &own->second;
    auto paid = personBenefits.find(p.key);
    if (paid == personBenefits.end())
      paid = std::find_if(personBenefits.begin(), personBenefits.end(),
                          [&](const auto& b) { return p.id != 0 && b.second.id == p.id; });
    const bool unpaid = listed && !benefitsPaid && payerPays;
    CAmount unpaidAbsences;
    const auto add = [&](StatedBreak&& s, const ZusPersonRef* person) {
      if (paid != personBenefits.end() && IsBenefitCode(s.code)) paid->second.stated += s.amount;
      auto b = std::make_unique<ZusBreakRec>();
      b->code = std::move(s.code);
      b->sicknessCode = std::move(s.sicknessCode);
      b->from = s.from;
      b->to = s.to;
      b->amount = s.amount;
      b->days = std::move(s.days);
      b->person = person;
      g.breaks.push_back(std::move(b));
    };
    for (const Range& range : ranges) {
      const int first = MonthOfPacked(range.from), last = MonthOfPacked(range.to);
      for (StatedBreak& s : StatedBreaks(leave.Of(p.id), first, last, employed, benefitsPaid)) add(std::move(s), p.ref);
      if (employed)
        for (ContractBenefit& c : StatedContractBenefits(leave.Of(p.id), first, last, p.contracts, *employed))
          add(std::move(c.stated), PersonUnderTitle(p, c.title));
      // What the lists would have paid of his absences.
      if (unpaid)
        for (const StatedBreak& s : StatedBreaks(leave.Of(p.id), first, last, employed, true))
          if (IsBenefitCode(s.code)) unpaidAbsences += s.amount;
    }
    if (unpaid && !unpaidAbsences.IsZero()) {
      PersonBenefits& b = personBenefits[p.key];
      b.id = p.id, b.surname = p.ref->surname, b.firstName = p.ref->firstName;
      b.stated = unpaidAbsences;
      b.codeOnly = true;
    }
  }
  breakPersons.clear();
  return TellUnstatedBenefits();
}

// Whether to go on: the DRA and the RSA would state different benefits, so
// the user is asked, No the default.
bool DraGatherer::TellUnstatedBenefits() const {
  std::string lines;
  for (const auto& [key, b] : personBenefits)
    if (b.stated != b.rows)
      lines += "\n" + b.surname + " " + b.firstName + ": na listach płac " + Money(b.rows) +
               " zł, z nieobecności " + Money(b.stated) + " zł" +
               (b.codeOnly ? " (raport RSA podaje tylko kod i okres zasiłku)" : "");
  if (lines.empty()) return true;
  return MsgBox(
             "Zasiłki ZUS wypłacone na listach płac różnią się od zasiłków z nieobecności tych "
             "osób:" +
                 lines +
                 "\nDeklaracja DRA podaje zasiłki z list płac, a raport RSA zasiłki z nieobecności "
                 "(osobie, której "
                 "listy płac nie wypłaciły zasiłków, tylko ich kod i okres). Sprawdź nieobecności "
                 "tych osób (okresy i "
                 "kwoty zasiłków) albo zasiłki na ich listach płac: nieobecność wprowadzoną lub "
                 "zmienioną po "
                 "sporządzeniu listy uwzględni jej przeliczenie (\"Przelicz listę\"). Potem "
                 "sporządź rozliczenie "
                 "ponownie.\n\nCzy mimo to sporządzić rozliczenie z tymi kwotami?",
             MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void DraGatherer::TakeTitleMonths() {
  for (const auto& [r, t] : titleMonths) {
    const TitleMonthFigures f = t.Figures();
    r->pensionBase = f.pensionBase;
    r->sicknessBase = f.sicknessBase;
    r->healthBase = f.healthBase;
    r->pensionInsured = f.eePension;
    r->pensionPayer = f.erPension;
    r->disabilityInsured = f.eeDisability;
    r->disabilityPayer = f.erDisability;
    r->sicknessInsured = f.sickness;
    r->accidentPayer = f.accident;
    r->health = f.health;
  }
  titleMonths.clear();
}

void DraGatherer::MovePersonLists() {
  for (auto& [key, list] : personMap) {
    for (auto& r : list) {
      d.totalFte += r->workTime.ToDouble();
      g.payerAlone = false;
      g.social.push_back(std::move(r));
    }
  }
  personMap.clear();
}
