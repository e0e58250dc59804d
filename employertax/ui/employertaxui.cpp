#include "employertax/ui/employertaxui.h"

#include <QApplication>
#include <charconv>

#include "edeclarations/kit/edekopen.h"
#include "edeclarations/kit/makezql.h"
#include "employertax/pit11/pit11entry.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/pit4/pit4store.h"
#include "employertax/pit4r/pit4rxml.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "employertax/ui/ift1dlg.h"
#include "employertax/ui/ift1olddlg.h"
#include "employertax/ui/pit11dlg.h"
#include "employertax/ui/pit11olddlg.h"
#include "employertax/ui/pit40dlg.h"
#include "employertax/ui/pit4dlg.h"
#include "employertax/ui/pit4rdlg.h"
#include "employertax/ui/pit8ardlg.h"
#include "employertax/ui/showpit11.h"
#include "employertax/ui/zalpit4.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "payroll/records/taxmonths.h"
#include "payroll/ui/employees/employeecommands.h"

namespace {

// The register's sub key: the employee's ID in hexadecimal; 0 when it is none.
std::int32_t EmployeeOfSubKey(const std::string& sub) {
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(sub.data(), sub.data() + sub.size(), id, 16);
  return error == std::errc() && end == sub.data() + sub.size() ? static_cast<std::int32_t>(id) : 0;
}

void OpenStoredPit11(const StoredDeclaration& row) {
  Pit11Data d;
  d.firmId = row.id;
  d.employeeId = EmployeeOfSubKey(row.sub);
  d.from = row.firstDay;
  d.to = row.lastDay;
  Pit11MsgBoxPrompter ui;
  if (!ReadPit11Xml(row.document, row.filler, d, ui)) return;
  Pit11Computed c;
  if (!CompleteStoredPit11(d, c)) return;
  Pit11Dlg dlg(d, c, row.edekFlag != 0, QApplication::activeWindow());
  dlg.m_refNo = row.ref;
  dlg.DoModal();
}

// The editions up to (24); the period comes from the document.
void OpenStoredPit11Old(const StoredDeclaration& row) {
  Pit11OldData d;
  d.firmId = row.id;
  d.employeeId = EmployeeOfSubKey(row.sub);
  Pit11MsgBoxPrompter ui;
  if (!ReadPit11OldXml(row.document, row.filler, d, ui)) return;
  Pit11PeriodSums sums;
  if (!CompleteStoredPit11Old(d, sums)) return;
  Pit11OldDlg dlg(d, sums, Pit11OldDlg::Mode::kFromRegister, false, QApplication::activeWindow());
  dlg.m_refNo = row.ref;
  dlg.DoModal();
}

void OpenStoredPit4R(const StoredDeclaration& row) {
  Pit4rData d;
  d.firmId = row.id;
  Pit4rMsgBoxPrompter ui;
  if (!ReadPit4rXml(row.document, row.filler, d, ui)) return;
  PIT4RDlg dlg(d, row.edekFlag != 0, QApplication::activeWindow());
  dlg.m_refNo = row.ref;
  dlg.DoModal();
}

void OpenStoredPit8AR(const StoredDeclaration& row) {
  Pit8arData d;
  d.firmId = row.id;
  Pit4rMsgBoxPrompter ui;
  if (!ReadPit8arXml(row.document, row.filler, d, ui)) return;
  PIT8ARDlg dlg(d, row.edekFlag != 0, QApplication::activeWindow());
  dlg.m_refNo = row.ref;
  dlg.DoModal();
}

}  // namespace

void InstallEmployerTaxUi() {
  // 41987 of every declaration form stays disabled unless the outside forms
  // program's library is there.
  InstallFormsProgramPrinter();
  // A list or bill stored, changed or moved names the stored PIT-4 months it
  // changes.
  SetTaxMonthsChangedHandler(TellStalePit4Months);
  SetEmployeeFormOpener(EmployeeForm::kPit11,
                        [](std::int32_t firmId, std::int32_t employeeId, const std::string& pesel,
                           const std::string& firstName, const std::string& surname, int year) {
                          ShowPit11(firmId, employeeId, pesel, firstName, surname, year,
                                    QApplication::activeWindow());
                        });
  // Edition 17 from 2024; the employee window refuses years before 2018.
  SetEmployeeFormOpener(EmployeeForm::kIft1Form17,
                        [](std::int32_t firmId, std::int32_t employeeId, const std::string&,
                           const std::string& firstName, const std::string& surname, int year) {
                          ShowIft1Form17(firmId, employeeId, firstName, surname, year, QApplication::activeWindow());
                        });
  SetEmployeeFormOpener(EmployeeForm::kIft1Form14,
                        [](std::int32_t firmId, std::int32_t employeeId, const std::string&,
                           const std::string& firstName, const std::string& surname, int year) {
                          ShowIft1Form14(firmId, employeeId, firstName, surname, year, QApplication::activeWindow());
                        });
  RegisterStoredDeclarationOpener("IFT-1", 0, 16, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    OpenIft1Form14FromRegister(row, EmployeeOfSubKey(row.sub));
  });
  RegisterStoredDeclarationOpener("IFT-1", 17, kLastEdition, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    OpenIft1Form17FromRegister(row, EmployeeOfSubKey(row.sub));
  });
  // The employee window refuses years from 2017.
  SetEmployeeFormOpener(EmployeeForm::kPit40,
                        [](std::int32_t firmId, std::int32_t employeeId, const std::string&,
                           const std::string& firstName, const std::string& surname, int year) {
                          ShowPit40Form(firmId, employeeId, firstName, surname, year, QApplication::activeWindow());
                        });
  RegisterStoredDeclarationOpener("PIT-40", 0, kLastEdition, CorrectionMatch::Any, [](const StoredDeclaration& row) {
    OpenPit40FromRegister(row, EmployeeOfSubKey(row.sub));
  });
  RegisterStoredDeclarationOpener("PIT-11", 25, kLastEdition, CorrectionMatch::Any, OpenStoredPit11);
  RegisterStoredDeclarationOpener("PIT-11", 0, 24, CorrectionMatch::Any, OpenStoredPit11Old);
  // The firm list has checked the right (2, 8), asked the month and titled the form.
  RegisterFirmOperation(firmcmd::kPit4, [](FirmCall& call) {
    ShowPit4(call.row.id, call.year, call.month, call.title, QApplication::activeWindow());
    return true;
  });
  // The firm list has checked the right and asked the register about a new filing.
  RegisterFirmOperation(firmcmd::kPit4R, [](FirmCall& call) {
    ShowPit4R(call.row.id, call.year, QApplication::activeWindow());
    return true;
  });
  RegisterStoredDeclarationOpener("PIT-4R", 3, kLastEdition, CorrectionMatch::Any, OpenStoredPit4R);
  RegisterFirmOperation(firmcmd::kPit8AR, [](FirmCall& call) {
    ShowPit8AR(call.row.id, call.year, QApplication::activeWindow());
    return true;
  });
  RegisterStoredDeclarationOpener("PIT-8AR", 1, kLastEdition, CorrectionMatch::Any, OpenStoredPit8AR);
  RegisterFirmOperation(firmcmd::kPit4Advances, [](FirmCall& call) {
    OpenZalPit4Window(call.row.id, call.row.shortName, call.displayName);
    return true;
  });
}
