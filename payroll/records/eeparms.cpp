/*
 * Reads, writes and looks up an employee's parameter rows, where a row holds from the first day of
 * its month until the employee's next row starts. A payroll can need up to three rows, because its
 * list, ZUS and payout months may differ. ReadForPayroll finds them by walking a recordset back,
 * EeParmsRows::ForPayroll in rows read beforehand; both share PayrollDays, ApplyYearRules and
 * TakeGroups and must keep the same order of steps.
 */
#include "payroll/records/eeparms.h"

#include <algorithm>
#include <optional>

#include "base/dates/date.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

struct FlagColumn {
  const char* column;
  std::uint16_t bit;
};

// Read and Write both walk this table and the two after it, so a column added to one of them is
// loaded and stored without further code.
constexpr FlagColumn kFlagColumns[] = {
    {"assoc", eeflag::kAssoc},       {"chorob", eeflag::kChorob},    {"uz_emeryt", eeflag::kUzEmeryt},
    {"uz_rent", eeflag::kUzRent},    {"uz_chorob", eeflag::kUzChorob}, {"uz_wypad", eeflag::kUzWypad},
    {"uz_zdrow", eeflag::kUzZdrow},  {"fp", eeflag::kFp},            {"fgsp", eeflag::kFgsp},
    {"n0pit", eeflag::kN0pit},
};

struct ByteColumn {
  const char* column;
  std::uint8_t EeParmsRec::*member;
  bool yesNo;
};

// yesNo columns are database booleans: a nonzero member is stored as true and comes back as 1. The
// others keep their byte value.
constexpr ByteColumn kByteColumns[] = {
    {"odl_koszty", &EeParmsRec::odl_koszty, false}, {"odl_wolna", &EeParmsRec::odl_wolna, false},
    {"dziel_wolna", &EeParmsRec::dziel_wolna, false}, {"prog", &EeParmsRec::prog, false},
    {"dzieci1", &EeParmsRec::dzieci1, false},       {"dzieci2", &EeParmsRec::dzieci2, false},
    {"dzieci3", &EeParmsRec::dzieci3, false},       {"pieleg", &EeParmsRec::pieleg, false},
    {"ulgi", &EeParmsRec::ulgi, false},             {"b17_75", &EeParmsRec::b17_75, true},
    {"ppk", &EeParmsRec::ppk, true},                {"not_kl_sr", &EeParmsRec::not_kl_sr, true},
    {"no_cut", &EeParmsRec::no_cut, true},          {"nie_zal", &EeParmsRec::nie_zal, true},
};

struct RateColumn {
  const char* column;
  CRatio EeParmsRec::*member;
};

constexpr RateColumn kRateColumns[] = {
    {"ppk0_ee", &EeParmsRec::ppk0_ee},
    {"ppk1_ee", &EeParmsRec::ppk1_ee},
    {"ppk1_er", &EeParmsRec::ppk1_er},
    {"unions_rt", &EeParmsRec::unions_rt},
};

struct BonusColumns {
  const char* amount;
  const char* descr;
  const char* code;
};

constexpr BonusColumns kBonusColumns[] = {
    {"bonus1", "bonus1_descr", "bonus1_code"},
    {"bonus2", "bonus2_descr", "bonus2_code"},
    {"bonus3", "bonus3_descr", "bonus3_code"},
    {"bonus4", "bonus4_descr", "bonus4_code"},
};

dao::CdbRecordset OpenEeParms(DbRef& db, std::int32_t firmId, int options) {
  return OpenFirmTable(db, firmId, "eeparms", "PrimaryKey", options);
}

// Choices that lasted only to the end of the year they were made in.
void ApplyYearRules(EeParmsRec& r, int rowYear, int year) {
  // Nothing changes within the row's own year. A row of 2021 used in 2022 loses prog 2 and the
  // kN0pit bit, and keeps b17_75 only if the rules of December 2021 have reducingInContracts.
  if (rowYear == year) return;
  if (r.prog == 2) r.prog = 0;
  if (rowYear < 2022) r.SetFlag(eeflag::kN0pit, false);
  if (!PayrollRulesOf(rowYear, 12).reducingInContracts) r.b17_75 = 0;
}

}  // namespace

// The defaults for an employee without a row. They differ from a plain EeParmsRec(), from which
// Read starts because it fills the members from the columns.
void EeParmsRec::Clear() {
  *this = EeParmsRec();
  flags = eeflag::kDefaults;
  odl_koszty = 1;
  odl_wolna = 1;
  for (EeBonus& b : bonus) b.code = "21";
}

void EeParmsRec::SetFlag(std::uint16_t bits, bool on) {
  flags = static_cast<std::uint16_t>(on ? (flags | bits) : (flags & ~bits));
}

// The bit means that the relief is not applied, hence the negation. For months before
// kYouthReliefFirstMonth it is cleared, and YouthReliefApplies answers false there whatever the
// bit says.
void EeParmsRec::SetYouthRelief(std::uint16_t monthIndex, bool apply) {
  SetFlag(eeflag::kN0pit, monthIndex >= kYouthReliefFirstMonth && !apply);
}

bool EeParmsRec::YouthReliefApplies(std::uint16_t monthIndex) const {
  return monthIndex >= kYouthReliefFirstMonth && !HasFlag(eeflag::kN0pit);
}

void EeParmsRec::Read(dao::CdbRecordset& rs) {
  FieldOrdinals fields;
  Read(rs, fields);
}

// A caller that reads many rows can pass one FieldOrdinals for all of them; the short overload
// makes a new one for its single row.
void EeParmsRec::Read(dao::CdbRecordset& rs, FieldOrdinals& f) {
  *this = EeParmsRec();
  from_date = PackedDateAt(rs, f(rs, "from_date"));
  TextAt(rs, f(rs, "tytul_ub"), 6, tytul_ub);
  for (const FlagColumn& c : kFlagColumns) SetFlag(c.bit, BoolAt(rs, f(rs, c.column)));
  for (const ByteColumn& b : kByteColumns)
    this->*b.member = b.yesNo ? (BoolAt(rs, f(rs, b.column)) ? 1 : 0) : ByteAt(rs, f(rs, b.column));
  for (const RateColumn& r : kRateColumns) this->*r.member = CRatio(ShortAt(rs, f(rs, r.column)));
  addend1 = AmountAt(rs, f(rs, "addend1"));
  addend2 = AmountAt(rs, f(rs, "addend2"));
  unions = AmountAt(rs, f(rs, "unions"));
  TextAt(rs, f(rs, "addend1_descr"), 30, addend1_descr);
  TextAt(rs, f(rs, "addend2_descr"), 30, addend2_descr);
  for (std::size_t i = 0; i < 4; ++i) {
    bonus[i].amount = AmountAt(rs, f(rs, kBonusColumns[i].amount));
    TextAt(rs, f(rs, kBonusColumns[i].descr), 30, bonus[i].descr);
    TextAt(rs, f(rs, kBonusColumns[i].code), 2, bonus[i].code);
  }
  f.RowDone();
}

// Leaves out the key columns ee_id and from_date, which WriteEeParmsRow sets when it adds a row.
void EeParmsRec::Write(dao::CdbRecordset& rs) const {
  SetFieldString(rs, "tytul_ub", CutToChars(tytul_ub, 6));
  for (const FlagColumn& f : kFlagColumns) WriteFieldBool(rs, f.column, HasFlag(f.bit));
  for (const ByteColumn& b : kByteColumns) {
    if (b.yesNo)
      WriteFieldBool(rs, b.column, this->*b.member != 0);
    else
      SetFieldByte(rs, b.column, this->*b.member);
  }
  for (const RateColumn& r : kRateColumns) SetFieldInt16(rs, r.column, (this->*r.member).GetValue());
  WriteFieldAmount(rs, "addend1", &addend1);
  WriteFieldAmount(rs, "addend2", &addend2);
  WriteFieldAmount(rs, "unions", &unions);
  SetFieldString(rs, "addend1_descr", CutToChars(addend1_descr, 30));
  SetFieldString(rs, "addend2_descr", CutToChars(addend2_descr, 30));
  for (int i = 0; i < 4; ++i) {
    const std::string b = "bonus" + std::to_string(i + 1);
    WriteFieldAmount(rs, b, &bonus[i].amount);
    SetFieldString(rs, b + "_descr", CutToChars(bonus[i].descr, 30));
    SetFieldString(rs, b + "_code", CutToChars(bonus[i].code, 2));
  }
}

// Returns 1 for a row found, 0 for none, with the defaults left in place, and -1 after a database
// failure. The seek takes the latest row that starts by the month: with rows from January and May,
// March gets January's. It may also stop on another employee's row, hence the check that follows.
int EeParmsRec::LoadAt(std::int32_t firmId, std::int32_t employeeId, const CMonth& month) {
  Clear();
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenEeParms(db, firmId, dao::dbReadOnly);
    rs.Seek("<=", {dao::Variant(employeeId), DateKey(FirstDayPacked(month))});
    if (!IsEmployeeRow(rs, employeeId)) return 0;
    Read(rs);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // Read may have failed halfway, so the defaults are put back.
    Clear();
    return -1;
  }
  ApplyYearRules(*this, PackedYear(from_date), month.year());
  return 1;
}

bool EeParmsRec::LoadForPayroll(std::int32_t firmId, std::int32_t employeeId, const MonthIndex* listMonth,
                                const MonthIndex* zusMonth, const MonthIndex* payoutMonth) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenEeParms(db, firmId, dao::dbReadOnly);
    ReadForPayroll(rs, employeeId, listMonth, zusMonth, payoutMonth);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    Clear();
    return false;
  }
  return true;
}

namespace {

// The first days of a list's months.
struct PayrollDays {
  // The three pointers are dereferenced unchecked and must not be null.
  PayrollDays(const MonthIndex* listMonth, const MonthIndex* zusMonth,
              const MonthIndex* payoutMonth)
      : list(FirstDayPacked(CMonth::FromMonthIndex(*listMonth))),
        zus(FirstDayPacked(CMonth::FromMonthIndex(*zusMonth))),
        payout(FirstDayPacked(CMonth::FromMonthIndex(*payoutMonth))) {}
  PackedDate list, zus, payout;
};

// A new row starts after the list month: each group from its own month's
// row, r in force in the payout month (its year's rules applied), z in the
// ZUS month, l in the list month (null: none by then).
void TakeGroups(EeParmsRec& out, const EeParmsRec& r, const EeParmsRec* z, const EeParmsRec* l) {
  out.odl_koszty = r.odl_koszty;
  out.odl_wolna = r.odl_wolna;
  out.dziel_wolna = r.dziel_wolna;
  out.prog = r.prog;
  out.b17_75 = r.b17_75;
  out.SetFlag(eeflag::kN0pit, r.HasFlag(eeflag::kN0pit));
  out.not_kl_sr = r.not_kl_sr;
  out.ulgi = r.ulgi;
  out.no_cut = r.no_cut;
  out.ppk = r.ppk;
  out.ppk0_ee = r.ppk0_ee;
  out.ppk1_ee = r.ppk1_ee;
  out.ppk1_er = r.ppk1_er;
  out.nie_zal = r.nie_zal;
  // Without a row by the ZUS month the remaining groups keep what the caller put in out, which is
  // the defaults set by Clear.
  if (z == nullptr) return;
  out.tytul_ub = z->tytul_ub;
  for (std::uint16_t bit : {eeflag::kAssoc, eeflag::kChorob, eeflag::kFp, eeflag::kFgsp})
    out.SetFlag(bit, z->HasFlag(bit));
  out.dzieci1 = z->dzieci1;
  out.dzieci2 = z->dzieci2;
  out.dzieci3 = z->dzieci3;
  out.pieleg = z->pieleg;
  if (l == nullptr) return;
  out.addend1 = l->addend1;
  out.addend2 = l->addend2;
  out.addend1_descr = l->addend1_descr;
  out.addend2_descr = l->addend2_descr;
  out.unions = l->unions;
  out.unions_rt = l->unions_rt;
  out.bonus = l->bonus;
}

}  // namespace

void EeParmsRec::ReadForPayroll(dao::CdbRecordset& rs, std::int32_t employeeId,
                                const MonthIndex* listMonth, const MonthIndex* zusMonth,
                                const MonthIndex* payoutMonth) {
  Clear();
  const PayrollDays days(listMonth, zusMonth, payoutMonth);
  rs.Seek("<=", {dao::Variant(employeeId), DateKey(days.payout)});
  if (!IsEmployeeRow(rs, employeeId)) return;
  EeParmsRec r;
  r.Read(rs);
  // The year rules touch prog, kN0pit and b17_75, which TakeGroups takes from r alone; that is why
  // the rows for the ZUS and list months are used as read.
  ApplyYearRules(r, PackedYear(r.from_date), PackedYear(days.payout));
  // The row in force at payout had already begun by the list month, so no other row is needed. A
  // row that starts in February, for a January list paid in February, goes on to the search below.
  if (r.from_date <= days.list) {
    *this = r;
    return;
  }
  // Back to the row in force in the ZUS month, then to the list month's.
  auto walkTo = [&](PackedDate day) {
    while (IsEmployeeRow(rs, employeeId)) {
      if (ReadPackedDate(rs, "from_date") <= day) return true;
      rs.MovePrevious();
    }
    return false;
  };
  std::optional<EeParmsRec> z, l;
  // The walk only goes back and moves the shared cursor, so z must be read before the search for
  // the list month begins.
  if (walkTo(days.zus)) {
    z.emplace().Read(rs);
    if (walkTo(days.list)) l.emplace().Read(rs);
  }
  TakeGroups(*this, r, z ? &*z : nullptr, l ? &*l : nullptr);
}

// The order by from_date is what the backward search in ForPayroll relies on.
void EeParmsRows::Read(dao::CdbDatabase& db, PackedDate startsBy, const std::int32_t* only) {
  ReadEmployeeRowsBy(db, "eeparms", "from_date, rowid", startsBy, only, rows_);
}

void EeParmsRows::ForPayroll(std::int32_t employeeId, const MonthIndex* listMonth,
                             const MonthIndex* zusMonth, const MonthIndex* payoutMonth,
                             EeParmsRec& out) const {
  out.Clear();
  const auto own = rows_.find(employeeId);
  if (own == rows_.end()) return;
  const std::vector<EeParmsRec>& rows = own->second;
  const PayrollDays days(listMonth, zusMonth, payoutMonth);
  // The last of the rows before i that starts by day, as a walk back finds it.
  auto inForce = [&](std::size_t i, PackedDate day) -> std::size_t {
    while (i > 0 && rows[i - 1].from_date > day) --i;
    // The result is a count, one more than the index of the row found, and 0 means none. With rows
    // from January, March and June, a payout in April gives 2, so rows[1], March, is in force.
    return i;
  };
  const std::size_t p = inForce(rows.size(), days.payout);
  if (p == 0) return;
  // A copy, because the year rules change it while the stored rows serve other payrolls.
  EeParmsRec r = rows[p - 1];
  ApplyYearRules(r, PackedYear(r.from_date), PackedYear(days.payout));
  if (r.from_date <= days.list) {
    out = r;
    return;
  }
  const std::size_t z = inForce(p, days.zus);
  const std::size_t l = z == 0 ? 0 : inForce(z, days.list);
  TakeGroups(out, r, z ? &rows[z - 1] : nullptr, l ? &rows[l - 1] : nullptr);
}

// Changes the row that starts in this month or adds one, and sets from_date in the caller's record
// too. Database exceptions pass to the caller, as SaveForMonth expects.
void WriteEeParmsRow(dao::CdbRecordset& rs, std::int32_t employeeId, const CMonth& month, EeParmsRec& record) {
  record.from_date = FirstDayPacked(month);
  rs.Seek("=", {dao::Variant(employeeId), DateKey(record.from_date)});
  if (rs.GetNoMatch()) {
    rs.AddNew();
    SetFieldLong(rs, "ee_id", employeeId);
    WritePackedDate(rs, "from_date", record.from_date);
  } else {
    rs.Edit();
  }
  record.Write(rs);
  rs.Update();
}

bool EeParmsRec::SaveForMonth(std::int32_t firmId, std::int32_t employeeId, const CMonth& month) {
  from_date = FirstDayPacked(month);
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenEeParms(db, firmId, 0);
    WriteEeParmsRow(rs, employeeId, month, *this);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool LoadEeParmsMonths(std::int32_t firmId, std::int32_t employeeId, std::vector<CMonth>& months) {
  DbRef db;
  // Seeking by the employee alone lands on his first row; if he has none, the IsEmployeeRow test
  // below ends the reading at once.
  const auto open = [&] {
    dao::CdbRecordset rs = OpenEeParms(db, firmId, dao::dbReadOnly);
    rs.Seek(">=", {dao::Variant(employeeId)});
    return rs;
  };
  return ReadStartMonths(
      open, [&](dao::CdbRecordset& rs) { return IsEmployeeRow(rs, employeeId); }, months);
}

bool DeleteEeParmsMonth(std::int32_t firmId, std::int32_t employeeId, const CMonth& month) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenEeParms(db, firmId, 0);
    rs.Seek("=", {dao::Variant(employeeId), DateKey(FirstDayPacked(month))});
    // A month without a row counts as deleted, so the result is still true.
    if (!rs.GetNoMatch()) rs.Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

// The birthday itself still counts. For someone born on February 29 the limit is February 28,
// because a leap year plus 26 is not a leap year: 2000 gives 2026. An unset date gives false.
bool IsUpTo26thBirthday(PackedDate birthDate, PackedDate date) {
  if (birthDate == 0 || date == 0) return false;
  int day = PackedDay(birthDate);
  if (PackedMonth(birthDate) == 2 && day == 29) day = 28;
  return date <= MakePackedDate(PackedYear(birthDate) + 26, PackedMonth(birthDate), day);
}

// Walks back from the row in force at the end of the period. The costs are tested before the start
// date, because the row already running at the start counts as well: with costs 2 from January and
// 1 from April, a period from March to December gives true. After a database failure the answer is
// false.
bool EeHadRaisedCostsInPeriod(std::int32_t firmId, std::int32_t employeeId, const PackedDate* start,
                              const PackedDate* end) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenEeParms(db, firmId, dao::dbReadOnly);
    rs.Seek("<=", {dao::Variant(employeeId), DateKey(*end)});
    while (IsEmployeeRow(rs, employeeId)) {
      std::uint8_t costs = 0;
      ReadFieldByte(rs, "odl_koszty", &costs);
      if (costs == 2) return true;
      if (ReadPackedDate(rs, "from_date") <= *start) return false;
      rs.MovePrevious();
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return false;
}

const char* const kBadTitleCodeMessage =
    "Niepoprawny kod tytułu ubezpieczenia.\nKod ma postać 9999 9 9: cztery cyfry tytułu (np. 0110 pracownik), "
    "cyfra prawa do emerytury lub renty i cyfra stopnia niepełnosprawności.";

// Drops spaces and fills four or five digits up to six with zeros: "0110" becomes "011000" and
// "0110 5" becomes "011050". Other input, including an empty text, comes back without its spaces
// but otherwise as typed, so this does not validate the code.
std::string CompleteTitleCode(std::string_view typed) {
  std::string code;
  for (char c : typed)
    if (c != ' ') code += c;
  const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits && code.size() >= 4 && code.size() < 6) code.resize(6, '0');
  return code;
}

// Looks at the first four characters only, so a full six-digit code passes too. The length test
// keeps the loop inside the text.
bool IsFourDigitCode(std::string_view text) {
  if (text.size() < 4) return false;
  for (int i = 0; i < 4; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
