#include "fixedassets/ui/fixedassetsui.h"

#include <functional>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/helpers/framemessage.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/ui/entry/entryservices.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "fixedassets/assets/purchasepreset.h"
#include "fixedassets/assets/recalc.h"
#include "fixedassets/assets/upgradeend.h"
#include "fixedassets/ui/assets/addstwizard.h"
#include "fixedassets/ui/assets/ewidwindow.h"
#include "fixedassets/ui/assets/podsumdlg.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"

namespace dao = platform::dao;

namespace {

void RegisterFixedAssetStrings() {
  RegisterStrings({
      {59400, "Odpis roczny powinien być kwotą dodatnią"},
      {59401, "Trzeba zaznaczyć przynajmniej jeden miesiąc"},
      {59407, "Data przyjęcia środka trwałego nie może być wcześniejsza od daty nabycia"},
      {59411, "Wcześniejsze odpisy nie mogą być większe niż wartość początkowa"},
      {59412, "Dotacja nie może być większa niż wartość początkowa"},
      {59417, "Czy usunąć zaznaczone parametry?"},
      {59424, "Z jaką stawką i współczynnikiem rozpocząć amortyzację?"},
  });
}

// A summary from the documents window, for the window's month.
void RunSummary(const DocumentsCall& call,
                void (*run)(std::int32_t, dao::CdbDatabase&, const std::string&, const CMonth&,
                            QWidget*)) {
  DbRef ref;
  if (!OpenFirmDatabaseShown(ref, call.firmId)) return;
  const std::string name = call.firm ? call.firm->ShortName() : std::string();
  run(call.firmId, *ref.GetDatabase(), name, CMonth(call.year, call.month), call.parent);
}

// The wizard preset from a fixed-asset purchase; a stored asset is shown by
// the firm's register (1234 finds it, 1324 asks it to run its query again).
void WizardFromPurchase(std::int32_t firmId, const DocRecord& doc, QWidget* parent) {
  DbRef ref;
  if (!OpenFirmDatabaseShown(ref, firmId)) return;
  PurchasePreset preset = PresetFromPurchase(doc);
  if (!preset.undeductedVat.IsZero() &&
      MsgBox("Czy podwyższyć wartość początkową środka trwałego o nieodliczony VAT?",
             MB_YESNO | MB_ICONQUESTION) == IDYES)
    preset.value += preset.undeductedVat;
  CAddSTWizard wizard(*ref.GetDatabase(), parent);
  wizard.Preset(preset.krst, preset.document, preset.date, preset.value);
  if (wizard.DoModal() != ID_WIZFINISH) return;
  const std::string name = wizard.AddAsset();
  if (name.empty()) return;
  for (CChildFrame* frame : GetChildFrames())
    if (SendFrameMessage(frame, CSrodekMDIWnd::kMsgFind, 0, firmId))
      SendFrameMessage(frame, CSrodekMDIWnd::kMsgRefresh, 0, reinterpret_cast<qintptr>(&name));
}

}  // namespace

void InstallFixedAssetsUi() {
  RegisterFixedAssetStrings();
  RegisterAnvilPictures();
  RegisterFirmOperation(firmcmd::kFixedAssets, [](FirmCall& call) {
    return OpenFixedAssets(call.row.id, call.row.shortName, call.title) != nullptr;
  });
  RegisterDocumentsCommand(doccmd::kOneOffWriteOffs,
                           [](const DocumentsCall& call) { RunSummary(call, RunOneOffSummary); });
  RegisterDocumentsCommand(doccmd::kMultipleWriteOffs, [](const DocumentsCall& call) {
    RunSummary(call, RunMultiPeriodSummary);
  });
  SetFixedAssetWizard(WizardFromPurchase);
  SetRecalculateFirmAssets(RecalculateFirmAssetsOf);
  SetAmortisationEnd(UpgradedAmortisationEnd);
}
