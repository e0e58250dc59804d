#include "vatdeclarations/ui/vatdeclui.h"

#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/kit/edekopen.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "vatdeclarations/ui/monthlydlg.h"
#include "vatdeclarations/ui/ratiosdlg.h"
#include "vatdeclarations/ui/vat7dlg.h"

void InstallVatDeclarationsUi() {
  RegisterFirmOperation(firmcmd::kVat7, [](FirmCall& call) {
    CreateVat7(call.row.id, 0, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVat12, [](FirmCall& call) {
    CreateVat12(call.row.id, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVat8, [](FirmCall& call) {
    CreateVat8(call.row.id, 0, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVat9M, [](FirmCall& call) {
    CreateVat9M(call.row.id, 0, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kDeductionProportion, [](FirmCall& call) {
    OpenDeductionProportion(call.row.id,
                            call.displayName.empty() ? call.row.shortName : call.displayName);
    return true;
  });
  // The same commands of the documents window work on its firm and month.
  RegisterDocumentsCommand(doccmd::kVat7, [](const DocumentsCall& call) {
    CreateVat7(call.firmId, call.year, call.month);
  });
  RegisterDocumentsCommand(doccmd::kVat12, [](const DocumentsCall& call) {
    CreateVat12(call.firmId, call.year, call.month);
  });
  RegisterDocumentsCommand(doccmd::kVat8, [](const DocumentsCall& call) {
    CreateVat8(call.firmId, call.year, call.month);
  });
  RegisterDocumentsCommand(doccmd::kVat9M, [](const DocumentsCall& call) {
    CreateVat9M(call.firmId, call.year, call.month);
  });
  RegisterDocumentsCommand(doccmd::kDeductionProportion, [](const DocumentsCall& call) {
    OpenDeductionProportion(call.firmId, call.firm ? call.firm->ShortName() : std::string());
  });
  static const bool openers = [] {
    RegisterStoredDeclarationOpener(
        "VAT-7", 0, kLastEdition, CorrectionMatch::Any, [](const StoredDeclaration& row) {
          OpenStoredVat7(row.id, row.document, row.filler, row.ref, row.edekFlag != 0);
        });
    const std::pair<const char*, MonthlyKind> monthly[] = {{"VAT-12", MonthlyKind::Vat12},
                                                           {"VAT-8", MonthlyKind::Vat8},
                                                           {"VAT-9M", MonthlyKind::Vat9M}};
    for (const auto& [symbol, kind] : monthly) {
      const MonthlyKind k = kind;
      RegisterStoredDeclarationOpener(
          symbol, 0, kLastEdition, CorrectionMatch::Any, [k](const StoredDeclaration& row) {
            OpenStoredMonthly(k, row.id, row.document, row.filler, row.ref, row.edekFlag != 0);
          });
    }
    return true;
  }();
  (void)openers;
}
