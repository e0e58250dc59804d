#include "baseui/ui/helpers/mainwindow.h"
#include "firms/calendar.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/ui/calendardlg.h"
#include "firms/ui/firmsheet.h"
#include "firms/ui/firmsui.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/plankdlg.h"
#include "shell/firms/firmcommandids.h"

void RegisterFirmsFirmOperations() {
  RegisterFirmOperation(firmop::kFirmSheet, [](FirmCall& call) {
    return RunFirmSheet(call.row.id, GetMainWindow(), &call.row, call.record);
  });
  RegisterFirmOperation(firmop::kDaysOffDialog, [](FirmCall& call) {
    return call.calendar && EditCalendar(*call.calendar, GetMainWindow());
  });
  RegisterFirmOperation(firmcmd::kContractors, [](FirmCall& call) {
    return OpenContractorsWindow(call.row.id, call.tabCaption) != nullptr;
  });
  RegisterFirmOperation(firmcmd::kAccounts, [](FirmCall& call) {
    FindAccountForFirm(call.row.id, nullptr, 0, GetMainWindow());
    return true;
  });
  RegisterFirmOperation(firmcmd::kAssignAccountSet, [](FirmCall& call) {
    GetFirmAccountSetStatus(call.row.id, GetMainWindow());
    return true;
  });
}
