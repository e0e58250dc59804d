#include "payroll/employees/eedelete.h"

#include "base/dates/month.h"
#include "base/text/numbers.h"
#include "database/fields/fieldhelpers.h"
#include "documents/record/doctables.h"

namespace dao = platform::dao;

namespace {

// Whether the bound query finds a row.
bool AnyRow(dao::CdbDatabase& db, const std::string& sql, const dao::Variant& key) {
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly, {key});
  return !rs.GetEOF();
}

}  // namespace

std::string EmployeeDeletionRefusal(dao::CdbDatabase& db, std::int32_t employeeId) {
  // Declarations of an employee name him as the subject in lower-case hex.
  if (AnyRow(db, "SELECT id FROM edeklar WHERE sub = ? LIMIT 1", dao::Variant(FormatHex(employeeId))))
    return "Nie można usunąć danych pracownika, bo są dla niego zarejestrowane deklaracje";
  {
    dao::CdbRecordset rs = db.OpenRecordset("SELECT MAX(mth) AS m FROM payroll WHERE ee_id = ?",
                                            dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant(employeeId)});
    const std::int32_t m = rs.GetEOF() ? 0 : LongFromVariant(rs.FieldValue("m"));
    if (m != 0)
      return "Nie można usunąć danych pracownika, bo jest na listach płac, np. za " +
             CMonth::FromMonthIndex(static_cast<std::uint16_t>(m)).Format();
  }
  if (AnyRow(db, "SELECT ee_id FROM contract WHERE ee_id = ? LIMIT 1", dao::Variant(employeeId)))
    return "Nie można usunąć danych pracownika, bo są dla niego umowy o dzieło lub zlecenia";
  return {};
}

int DeleteEmployee(dao::CdbDatabase& db, std::int32_t employeeId, std::string* refusal) {
  DocTransaction transaction;
  db.LockForWriting();
  std::string why = EmployeeDeletionRefusal(db, employeeId);
  if (!why.empty()) {
    if (refusal) *refusal = why;
    return 0;
  }
  db.Execute("DELETE FROM ee WHERE id = ?", 0, {dao::Variant(employeeId)});
  transaction.Commit();
  return 1;
}
