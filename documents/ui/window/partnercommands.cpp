#include "documents/record/docrecord.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/partner/sarnet.h"
#include "firms/firmrecord.h"

void RegisterPartnerDocumentsCommands() {
  // The window enables them for a document the partner's system gave its
  // identifier; the firm is read afresh for its NIP and name.
  for (const int id : {doccmd::kPartnerView, doccmd::kPartnerPrint}) {
    RegisterDocumentsCommand(id, [id](const DocumentsCall& call) {
      FirmRecord firm;
      if (!call.current || !firm.Load(call.firmId)) return;
      SarnetCallWithFlag(firm.Nip(), firm.ShortName(), call.current->xid,
                         id == doccmd::kPartnerPrint);
    });
  }
}
