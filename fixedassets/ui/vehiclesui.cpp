/*
 * Connects the vehicle and equipment windows to the program by registering handlers with the main
 * frame, the firm list, the owners window and the documents window. InstallVehiclesUi only stores
 * the handlers; each one runs later, when its command arrives, and takes firm, owner, year and
 * month from the call it is given. Handlers check a right themselves where their caller has not
 * done so.
 */
#include "fixedassets/ui/vehiclesui.h"

#include "base/app/workmonth.h"
#include "base/dates/monthnames.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/helpers/framemessage.h"
#include "documents/record/docrecord.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/uikit.h"
#include "firms/ui/wslbro.h"
#include "fixedassets/ui/equipment/equipmentwindow.h"
#include "fixedassets/ui/vehicles/billswindow.h"
#include "fixedassets/ui/vehicles/mileagewindow.h"
#include "fixedassets/ui/vehicles/ownervehicles.h"
#include "fixedassets/ui/vehicles/ratesdlg.h"
#include "fixedassets/ui/vehicles/settlementdlg.h"
#include "fixedassets/ui/vehicles/vehiclechoicedlg.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/firms/firmwindows.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

// Tells every open window; the mileage records recompute their rates.
void TellChildFrames(int message, qintptr wParam, qintptr lParam) {
  // Sent to all child frames without filtering, so a window has to ignore messages it doesn't
  // know.
  for (CChildFrame* frame : GetChildFrames()) SendFrameMessage(frame, message, wParam, lParam);
}

bool OpenMileageFromFirmList(FirmCall& call) {
  VehicleChoiceItem vehicle;
  // A cancelled choice ends here with false, before any record is opened.
  if (!ChooseVehicle(call.row.id, call.year, call.month, vehicle)) return false;
  const MileageRecordKey key{call.row.id, static_cast<std::int16_t>(call.year),
                             static_cast<std::uint8_t>(call.month), vehicle.number};
  const WindowCaptions c =
      MileageCaptions(call.year, call.month, vehicle.number, call.row.shortName, call.row.alias,
                      CurrentTabCaptionOptions());
  // True only when a window came back; a null window is reported to the firm list as failure.
  return OpenMileageRecord(key, vehicle.kind, vehicle.ownerId, call.row.shortName, c.title) !=
         nullptr;
}

}  // namespace

void InstallVehiclesUi() {
  CMainFrame::RegisterCommand(cmd::kMileageRates, [](CMainFrame& frame, int) {
    if (!RightAllowed(1, 3, 0)) return;
    // The broadcast follows only a true answer from the rates dialog, so open windows don't
    // recompute for nothing.
    if (EditMileageRates(&frame)) TellChildFrames(CEwPrzMDI::kMsgRatesChanged, 0, 0);
  });
  RegisterFirmOperation(firmcmd::kMileageRecord, OpenMileageFromFirmList);
  // The owners window has checked the right (3, 1) on the owner.
  SetOwnerCommandHandler(kCmdVehicles, [](const OwnerCommandArgs& a) {
    OpenOwnerVehiclesWindow(a.ownerId, "Pojazdy " + a.surname + " " + a.firstName);
    return 0;
  });
  // The settlement of an owner's vehicle: from the firm list (which checked
  // the right) for the working year, booking while the income-tax periods
  // say the tax book (periods that cannot be read are told, booking off).
  RegisterFirmOperation(firmcmd::kVehicleSettlement, [](FirmCall& call) {
    const int year = call.year;
    PitPeriods periods;
    // Load must succeed before FormForYear is asked; the && guarantees that order. Only the lowest
    // bit of the form decides: 3 & 1 is 1 and turns booking on, 2 & 1 is 0 and leaves it off.
    const bool book = periods.Load(call.row.id) && (periods.FormForYear(year) & 1) != 0;
    CRozlPoj settlement(call.row.id, static_cast<std::int16_t>(year), call.row.shortName, book);
    ShowSettlement(settlement);
    // Reports the operation as done however the settlement dialog was closed.
    return true;
  });
  RegisterDocumentsCommand(doccmd::kOwnerVehicle, [](const DocumentsCall& call) {
    if (!RightAllowed(2, 3, call.firmId)) return;
    // Here booking follows the kind of the open register, not the income-tax periods used from the
    // firm list.
    const bool book = call.registerKind == regkind::kBook || call.registerKind == regkind::kBookVat;
    // The call may carry no firm, in which case the settlement gets an empty name.
    CRozlPoj settlement(call.firmId, static_cast<std::int16_t>(call.year),
                        call.firm ? call.firm->ShortName() : std::string(), book);
    ShowSettlement(settlement, call.parent);
  });
  SetOwnerCommandHandler(kCmdVehicleExpenses, [](const OwnerCommandArgs& a) {
    // Narrowed into locals of the exact types that GetWorkMonth and AskMonth write through their
    // pointers.
    short year = static_cast<short>(a.year);
    std::uint8_t month = static_cast<std::uint8_t>(a.month);
    if (!a.monthGiven) {
      // The working month is loaded first so that the question starts from it. Cancelling returns
      // without opening anything; a month given by the call skips both steps.
      GetWorkMonth(&year, &month);
      if (!AskMonth(&year, &month, false, false)) return 0;
    }
    const std::string name = a.firstName + " " + a.surname;
    // Opened again at the next start for the month asked now.
    if (CMDIListaRachPoj* bills = OpenVehicleBills(
            a.ownerId, year, month, name, "Wydatki samochodowe " + FormatMonthYear(year, month) + ", " + name))
      CMainFrame::SetDocumentName(bills, OwnerCommandWindowName(kCmdVehicleExpenses, a.ownerId, year, month));
    return 0;
  });
  RegisterFirmOperation(firmcmd::kEquipment, [](FirmCall& call) {
    return OpenEquipment(call.row.id, call.row.shortName, call.title) != nullptr;
  });
  RegisterDocumentsCommand(doccmd::kEquipment, [](const DocumentsCall& call) {
    // The null test comes first, so without a current document the right isn't even asked about
    // and nothing is dereferenced.
    if (!call.current || !RightAllowed(2, 1, call.firmId)) return;
    // The register is kept in złoty; a document in a currency keeps its own.
    DocRecord doc = *call.current;
    // Works on the copy and has to run before bookAmount is read below, otherwise the amount would
    // go over unconverted.
    doc.ConvertToPln();
    AddEquipmentFromDocument(call.firmId, doc.DocDate, doc.bookAmount, doc.GetNumber(),
                             doc.description, doc.ID, call.parent);
  });
}
