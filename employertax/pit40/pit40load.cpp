/*
 * Fills a Pit40Data, new or read back from a stored document, together with the sums of the books
 * for its year. A new form is reset, given its identity and sums, and then takes its figures
 * either from an old pit40 record or from the books. Both entry points end in the same gathering
 * step, which reads the firm, employee, PESEL and year out of the form, so these must be set
 * before it runs.
 */
#include "employertax/pit40/pit40load.h"

#include "base/msgbox/msgbox.h"
#include "base/text/numbers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "employertax/pit11/pit11entry.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Whether the register has a PIT-40 of the employee for the year. A database
// error counts as none: the record is then offered.
bool Pit40InRegister(std::int32_t firmId, std::int32_t employeeId, int year) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    // The sub column holds the employee id as hex text, compared without regard to case, and the
    // year is matched by its packed 31 December.
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT sub FROM " + EdekRegisterTableName() +
            " WHERE symbol = ? AND thru_date = ? AND UPPER(sub) = UPPER(?)",
        dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(std::string("PIT-40")),
         dao::Variant(static_cast<std::int32_t>(MakePackedDate(year, 12, 31))), dao::Variant(FormatHex(employeeId))});
    return !rs.GetEOF();
  } catch (const dao::CdbException&) {
    return false;
  }
}

// The record of the year; false after a database error (told). found stays
// false without a record of exactly 384 bytes.
bool ReadPit40Record(std::int32_t firmId, std::int32_t employeeId, int year, Pit40Record& r, bool& found) {
  found = false;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT struct FROM pit40 WHERE yr = ? AND ee_id = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(static_cast<std::int16_t>(year)), dao::Variant(employeeId)});
    if (!rs.GetEOF()) {
      const dao::Variant bytes = rs.GetField("struct");
      // The null test must come before bytes(). A null or wrongly sized record leaves found false
      // while the function still returns true, so the form is then filled from the books.
      found = !bytes.IsNull() && r.Decode(bytes.bytes());
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

}  // namespace

bool GatherPit40Year(const Pit40Data& d, Pit11PeriodSums& sums) {
  Pit11YearBooks books;
  if (!books.Gather(d.firmId, d.employeeId, d.taxpayer.pesel, d.year)) return false;
  sums = books.Sum(MakePackedDate(d.year, 1, 1), MakePackedDate(d.year, 12, 31), false);
  return true;
}

bool LoadPit40ForYear(std::int32_t firmId, std::int32_t employeeId, int year, Pit40Data& d,
                      Pit11PeriodSums& sums) {
  d = Pit40Data();
  d.firmId = firmId;
  d.employeeId = employeeId;
  d.year = year;
  d.variant = Pit40VariantForYear(year);
  if (!LoadEmployerFormIdentity(firmId, employeeId, d)) return false;
  // The edition of 2015 has a post office only in Poland.
  if (d.variant == 5 && !d.taxpayer.IsResident()) d.taxpayerPostOffice.clear();
  if (!GatherPit40Year(d, sums)) return false;
  Pit40Record record;
  bool found = false;
  // The tests run left to right: table pit40 is read only up to 2011 and only when the register
  // has nothing. Only a failed read returns false here.
  if (year <= 2011 && !Pit40InRegister(firmId, employeeId, year) &&
      !ReadPit40Record(firmId, employeeId, year, record, found))
    return false;
  // On this path the books' figures are not put on the form, but sums still goes back to the
  // caller.
  if (found) {
    MsgBox("Pola deklaracji zostaną wstępnie wypełnione danymi zapisanymi poza rejestrem deklaracji",
           MB_OK | MB_ICONINFORMATION);
    TakePit40Record(record, d);
    return true;
  }
  const PackedDate from = MakePackedDate(year, 1, 1), to = MakePackedDate(year, 12, 31);
  d.raisedCosts = EeHadRaisedCostsInPeriod(firmId, employeeId, &from, &to);
  TakePit40BooksFigures(d, sums);
  return true;
}

bool CompleteStoredPit40(Pit40Data& d, Pit11PeriodSums& sums) {
  // The PESEL has to be in place before the gathering, which passes it to the books. When no
  // employee is loaded the PESEL stays as it was.
  if (d.taxpayer.byNip) {
    EeRec ee;
    try {
      if (ee.Load(d.firmId, d.employeeId)) d.taxpayer.pesel = ee.PESEL;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  return GatherPit40Year(d, sums);
}
