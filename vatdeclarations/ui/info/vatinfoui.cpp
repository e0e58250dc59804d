#include "vatdeclarations/ui/info/vatinfoui.h"

#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/kit/edekopen.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "vatdeclarations/report/vatreport.h"
#include "vatdeclarations/ui/info/infodlgs.h"
#include "vatdeclarations/ui/info/viudodlg.h"
#include "vatregisters/ui/osswindow.h"

namespace {

void RunReport() {
  short y = 0;
  std::uint8_t m = 0;
  GetWorkMonth(&y, &m);
  if (!AskMonth(&y, &m, false, false)) return;
  if (CheckYearSupported(2005, y)) return;
  RunVatDeclarationsReport(y, m);
}

}  // namespace

void RegisterVatInfoOpeners() {
  RegisterStoredDeclarationOpener("VAT-27", 0, kLastEdition, CorrectionMatch::Any,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredVat27(d.id, d.document, d.filler, d.ref, d.edekFlag);
                                  });
  RegisterStoredDeclarationOpener("VAT-UE", 0, 4, CorrectionMatch::Declaration,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredVatUe(false, d.id, d.document, d.filler, d.ref,
                                                    d.edekFlag);
                                  });
  RegisterStoredDeclarationOpener("VAT-UE", 5, kLastEdition, CorrectionMatch::Declaration,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredVatUe(true, d.id, d.document, d.filler, d.ref,
                                                    d.edekFlag);
                                  });
  RegisterStoredDeclarationOpener("VAT-UE", 0, 4, CorrectionMatch::Correction,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredVatUek(false, d.id, d.document, d.filler, d.ref,
                                                     d.edekFlag);
                                  });
  RegisterStoredDeclarationOpener("VAT-UE", 5, kLastEdition, CorrectionMatch::Correction,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredVatUek(true, d.id, d.document, d.filler, d.ref,
                                                     d.edekFlag);
                                  });
  RegisterStoredDeclarationOpener("VIU-DO", 0, kLastEdition, CorrectionMatch::Any,
                                  [](const StoredDeclaration& d) {
                                    OpenStoredViuDo(d.id, d.document, d.ref, d.edekFlag);
                                  });
}

void InstallVatInfoUi() {
  RegisterVatInfoOpeners();
  RegisterFirmOperation(firmcmd::kVat27, [](FirmCall& call) {
    int year = call.year, month = call.month;
    if (AskMonth(year, month)) CreateVat27(call.row.id, year, month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVatUe, [](FirmCall& call) {
    CreateVatUe(call.row.id, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVatUek, [](FirmCall& call) {
    CreateVatUek(call.row.id, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kViuDo, [](FirmCall& call) {
    CreateViuDo(call.row.id, call.year, call.month);
    return true;
  });
  RegisterDocumentsCommand(doccmd::kVat27, [](const DocumentsCall& c) {
    int year = c.year, month = c.month;
    if (AskMonth(year, month)) CreateVat27(c.firmId, year, month);
  });
  RegisterDocumentsCommand(doccmd::kVatUe, [](const DocumentsCall& c) {
    int year = c.year, month = c.month;
    if (AskMonth(year, month)) CreateVatUe(c.firmId, year, month);
  });
  RegisterDocumentsCommand(doccmd::kVatUek, [](const DocumentsCall& c) {
    int year = c.year, month = c.month;
    if (AskMonth(year, month)) CreateVatUek(c.firmId, year, month);
  });
  SetViuDoOpener([](std::int32_t firmId, int year, int lastMonth) {
    CreateViuDo(firmId, year, lastMonth);
  });
  CMainFrame::RegisterCommand(firmcmd::kVatDeclarationsReport,
                              [](CMainFrame&, int) { RunReport(); });
}
