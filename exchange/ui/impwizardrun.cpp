/*
 * Takes a document import from the menu command to the saved records: the month is checked, the
 * firm loaded, the partner step passed if asked for, the wizard run and its result saved. A step
 * that refuses ends the run before anything is saved here. The two registered commands share this
 * path and differ only in the partner flag.
 */
#include <QApplication>

#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "base/msgbox/msgbox.h"
#include "documents/closing/monthclosing.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/partner/sarnet.h"
#include "exchange/ui/impwizard.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"

using namespace impwizard;

namespace impwizard_run {

// The month must be open for documents (65232 when it is closed or its
// state cannot be read).
bool MonthOpenForImport(std::int32_t firmId, int year, int month) {
  // A database error is shown to the user and then counts as a closed month, so the import does
  // not start.
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    return CheckMonthOpenForDocuments(*ref.GetDatabase(), year, month, kMsgMonthClosedForImport);
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

}  // namespace impwizard_run

void RunDocumentImport(const DocumentsCall& call, bool fromPartner) {
  if (!impwizard_run::MonthOpenForImport(call.firmId, call.year, call.month)) return;
  FirmRecord firm;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = firm.Load(call.firmId);
  QApplication::restoreOverrideCursor();
  if (!loaded) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (fromPartner && !SarnetCall(firm.Nip(), firm.ShortName())) return;
  ImportTarget target;
  target.firmId = call.firmId;
  target.nip = firm.Nip();
  target.registerKind = call.registerKind;
  // A zero code byte becomes 1, so the target never carries 0; a byte of 3 stays 3.
  target.lumpSumRate = firm.CodeByte() ? firm.CodeByte() : 1;
  target.ksefDemo = firm.demo1 != 0;
  target.year = call.year;
  target.month = call.month;
  target.salesPattern = firm.NumberFormat();
  CImpWizard wizard(target, !fromPartner, call.parent);
  if (!wizard.Prepare()) return;
  // Any ending but Finish drops what the wizard has read.
  if (wizard.DoModal() != ID_WIZFINISH) return;
  SaveImportedDocuments(target, wizard.Settings().salesReg, wizard.Documents(), wizard.FilesToDelete());
}

void RegisterDocumentImportCommands() {
  RegisterDocumentsCommand(doccmd::kImport, [](const DocumentsCall& call) { RunDocumentImport(call, false); });
  RegisterDocumentsCommand(doccmd::kPartnerImport,
                           [](const DocumentsCall& call) { RunDocumentImport(call, true); });
}
