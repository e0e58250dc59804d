/*
 * Reads and replaces an employee's rows of table employmt and answers questions about such a list
 * in memory. A save deletes all his rows and adds the list anew in one transaction, together with
 * a row of eeparms when one is given. The two checks at the end skip annexes and stop at the first
 * contract that settles the answer, so they need the list in the order of EmploymentComesBefore.
 */
#include "payroll/records/employment.h"

#include "base/dates/date.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/doctables.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

// Seeks by the employee's id alone, so ">=" stops at his first row. When he has none it may stop
// at another person's row or match nothing, so IsEmployeeRow must be tested before the row is
// used.
dao::CdbRecordset OpenEmployments(DbRef& db, std::int32_t firmId, int options, std::int32_t employeeId) {
  dao::CdbRecordset rs = OpenFirmTable(db, firmId, "employmt", "PrimaryKey", options);
  rs.Seek(">=", {dao::Variant(employeeId)});
  return rs;
}

}  // namespace

void EmploymentRec::SetDefaults() {
  *this = EmploymentRec();
  // Set after the assignment above, which clears whatever an earlier use left in the record.
  indef = 1;
  fraction = CFraction(1, 1);
  pay_code = "21";
}

bool EmploymentRec::LoadAll(std::int32_t firmId, std::int32_t employeeId, std::vector<EmploymentRec>& out) {
  try {
    DbRef db;
    dao::CdbRecordset rs = OpenFirmTable(db, firmId, "employmt", "PrimaryKey", dao::dbReadOnly);
    ReadAll(rs, employeeId, out);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // A half-read list must not pass for the whole one, as saving it would delete the rest. An
    // employee without rows also gets an empty list, but with true.
    out.clear();
    return false;
  }
  return true;
}

// The recordset must be on index PrimaryKey: the walk ends at the first row that is not his, so
// his rows have to be adjacent.
void EmploymentRec::ReadAll(dao::CdbRecordset& rs, std::int32_t employeeId, std::vector<EmploymentRec>& out) {
  out.clear();
  rs.Seek(">=", {dao::Variant(employeeId)});
  for (; IsEmployeeRow(rs, employeeId); rs.MoveNext()) out.emplace_back().Read(rs);
}

void EmploymentRec::Read(dao::CdbRecordset& rs) {
  *this = EmploymentRec();
  from_date = ReadPackedDate(rs, "from_date");
  thru_date = ReadPackedDate(rs, "thru_date");
  std::int16_t annexValue = 0;
  ReadFieldAsShort(rs, "annex", &annexValue);
  // The column holds the annex's number and the member just yes or no: 3 reads as 1, and saving
  // counts the numbers again.
  annex = annexValue > 0 ? 1 : 0;
  ReadFieldBool(rs, "indef", &indef);
  std::int16_t tpn = 0;
  // A long holds any unsigned 16-bit denominator, where a signed short would end at 32767.
  std::int32_t tpd = 0;
  ReadFieldAsShort(rs, "tpn", &tpn);
  ReadFieldAsLong(rs, "tpd", &tpd);
  fraction = CFraction(tpn, static_cast<std::uint16_t>(tpd));
  GetAmountField(rs, "wynagr", wynagr);
  GetAmountField(rs, "premia", premia);
  pay_code = ReadFieldText(rs, "pay_code", 2);
  stanowisko = ReadFieldText(rs, "stanowisko", 70);
  date_signed = ReadPackedDate(rs, "date_signed");
  ReadFieldBool(rs, "staz", &staz);
}

// On the same day a contract (0) sorts before its annex (1), which the numbering in
// WriteEmployments relies on. Two annexes of one day compare as equal.
bool EmploymentComesBefore(const EmploymentRec& a, const EmploymentRec& b) {
  if (a.from_date != b.from_date) return a.from_date < b.from_date;
  return a.annex < b.annex;
}

namespace {

// parmsMonth and parms are given together or are both null; parmsMonth is read only when parms is
// set.
bool WriteEmployments(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                      const CMonth* parmsMonth, EeParmsRec* parms) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    // Commit is reached only when every delete and add went through, so both tables change
    // together.
    DocTransaction transaction;
    db.GetDatabase()->LockForWriting();
    if (parms != nullptr) {
      dao::CdbRecordset rows = OpenFirmTable(db, firmId, "eeparms", "PrimaryKey", 0);
      WriteEeParmsRow(rows, employeeId, *parmsMonth, *parms);
      rows.Close();
    }
    dao::CdbRecordset rs = OpenEmployments(db, firmId, 0, employeeId);
    while (IsEmployeeRow(rs, employeeId)) {
      rs.Delete();
      // A deleted row stays current in DAO until the recordset moves, so this comes before the
      // next test.
      rs.MoveNext();
    }
    int annex = 0;
    for (const EmploymentRec& r : list) {
      // Annexes are numbered within their contract by list order: flags 0, 1, 1, 0, 1 are written
      // as 0, 1, 2, 0, 1.
      annex = r.annex ? annex + 1 : 0;
      rs.AddNew();
      SetFieldLong(rs, "ee_id", employeeId);
      WritePackedDate(rs, "from_date", r.from_date);
      WritePackedDate(rs, "thru_date", r.thru_date);
      SetFieldShort(rs, "annex", annex);
      WriteFieldBool(rs, "indef", r.indef != 0);
      SetFieldInt16(rs, "tpn", r.fraction.numerator);
      SetFieldLong(rs, "tpd", r.fraction.denominator);
      WriteFieldAmount(rs, "wynagr", &r.wynagr);
      WriteFieldAmount(rs, "premia", &r.premia);
      SetFieldString(rs, "pay_code", CutToChars(r.pay_code, 2));
      SetFieldString(rs, "stanowisko", CutToChars(r.stanowisko, 70));
      WritePackedDate(rs, "date_signed", r.date_signed);
      WriteFieldBool(rs, "staz", r.staz != 0);
      rs.Update();
    }
    rs.Close();
    transaction.Commit();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

}  // namespace

bool SaveEmployments(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list) {
  return WriteEmployments(firmId, employeeId, list, nullptr, nullptr);
}

bool SaveEmploymentsAndParms(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                             const CMonth& parmsMonth, EeParmsRec& parms) {
  return WriteEmployments(firmId, employeeId, list, &parmsMonth, &parms);
}

// Stops at the first contract whose starting month has no title code, leaving that month and its
// parameters in the outputs. Otherwise month is untouched, but parms may hold values of the last
// contract looked at.
int FindContractWithoutTitle(std::int32_t firmId, std::int32_t employeeId, const std::vector<EmploymentRec>& list,
                             CMonth& month, EeParmsRec& parms) {
  for (const EmploymentRec& r : list) {
    if (r.annex || r.from_date == 0) continue;
    const CMonth start = MonthOfPackedDate(r.from_date);
    const int found = parms.LoadAt(firmId, employeeId, start);
    if (found < 0) return -1;
    if (!IsFourDigitCode(parms.tytul_ub)) {
      month = start;
      return 1;
    }
  }
  return 0;
}

bool EmploymentsOverlapPeriod(const std::vector<EmploymentRec>& list, const PackedDate* start,
                              const PackedDate* end) {
  if (*end < *start) return false;
  for (const EmploymentRec& r : list) {
    if (r.annex) continue;
    // For a period of 1 to 31 March, a contract from 10 March gives true and one from 5 April
    // false, since later contracts start no earlier. One that ended on 15 February falls through
    // to the next.
    if (r.from_date >= *start) return r.from_date <= *end;
    if (r.thru_date == 0 || r.thru_date >= *start) return true;
  }
  return false;
}

// One shared day is enough, as whole months are compared: a contract from 20 May to 3 June counts
// for both May and June.
bool EmploymentsCoverMonth(const std::vector<EmploymentRec>& list, const CMonth& month) {
  for (const EmploymentRec& r : list) {
    if (r.annex) continue;
    if (MonthOfPackedDate(r.from_date) > month) return false;
    if (r.thru_date == 0 || MonthOfPackedDate(r.thru_date) >= month) return true;
  }
  return false;
}
