/*
 * Routes a request for an employee's PIT-11 to one of three dialogs by year. ShowPit11 tests the
 * years in ascending order and each branch returns, so a later branch sees only what the earlier
 * ones let through. The data is prepared before a form is built, and a failed preparation ends the
 * call without a dialog.
 */
#include "employertax/ui/showpit11.h"

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "employertax/pit11/pit11entry.h"
#include "employertax/ui/pit11dlg.h"
#include "employertax/ui/pit11olddlg.h"
#include "employertax/ui/pitmgrdlg.h"
#include "employertax/ui/prdsdlg.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

// Whether table pit11 holds forms of the employee's year; a read error is
// told and counts as none.
bool HasOlderForms(std::int32_t firmId, std::int32_t employeeId, int year) {
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    // Only the existence of a row matters, so the recordset is read forward only and nr itself is
    // never fetched.
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT nr FROM pit11 WHERE ee_id = ? AND yr = ?", dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(employeeId), dao::Variant(static_cast<std::int16_t>(year))});
    return !rs.GetEOF();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void RunManager(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel, const std::string& firstName,
                const std::string& surname, int year, QWidget* parent) {
  CPitMgr mgr(firmId, employeeId, pesel, firstName, surname, year, parent);
  if (mgr.Gather()) mgr.DoModal();
}

}  // namespace

void ShowPit11(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel,
               const std::string& firstName, const std::string& surname, int year, QWidget* parent) {
  // The order of the conditions matters: the table is queried only for 2011, and the question is
  // asked only when forms were found. Answering No, or having no forms, lets 2011 fall through to
  // the branch below.
  if (year < 2011 ||
      (year == 2011 && HasOlderForms(firmId, employeeId, year) &&
       MsgBox("Znaleziono deklaracje za rok 2011 sporządzone według nieaktualnego wzoru - tj. PIT-11(17).\n"
              "Czy uruchomić menedżera tych nieaktualnych deklaracji?",
              MB_YESNO | MB_ICONQUESTION) == IDYES)) {
    RunManager(firmId, employeeId, pesel, firstName, surname, year, parent);
    return;
  }
  if (year <= 2018) {
    Pit11OldData d;
    Pit11PeriodSums sums;
    if (!PrepareNewPit11Old(firmId, employeeId, MakePackedDate(year, 1, 1), MakePackedDate(year, 12, 31), d, sums))
      return;
    Pit11OldDlg dlg(d, sums, Pit11OldDlg::Mode::kNew, false, parent);
    dlg.DoModal();
    return;
  }
  Pit11PeriodChoice period;
  if (!ChoosePit11Period(firmId, employeeId, year, period, parent)) return;
  Pit11Data d;
  Pit11Computed c;
  if (!PrepareNewPit11(firmId, employeeId, period.from, period.thru, d, c)) return;
  // The correction flag and number belong to the row picked in the chooser, and must be in d
  // before the dialog is built from it.
  d.correction = period.correction;
  d.number = period.number;
  Pit11Dlg dlg(d, c, true, parent);
  dlg.DoModal();
}
