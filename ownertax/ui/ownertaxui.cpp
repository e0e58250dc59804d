#include "ownertax/ui/ownertaxui.h"

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "baseui/ui/report/reportwindow.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/wslsheet.h"
#include "firms/ui/zrdbro.h"
#include "ownertax/scaletopic.h"
#include "ownertax/storedperiods.h"
#include "ownertax/ui/pitsdlg.h"
#include "ownertax/ui/sourcedlgs.h"
#include "ownertax/ui/taxcalcdlg.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

void ShowTaxScaleTopic(int year, int unheldFrom) {
  if (ActivateReportWindow(kTaxScaleTopicName, year)) return;
  ReportData report;
  std::string told;
  if (!BuildTaxScaleTopic(year, report, told, unheldFrom)) {
    MsgBox(told, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  report.Show(kTaxScaleTopicName, false, year, 0);
}

void InstallOwnerTaxUi() {
  InstallStoredPeriodsNotice();
  CMainFrame::RegisterCommand(cmd::kTaxCalculator, [](CMainFrame&, int) { ShowTaxCalculator(GetWorkYear()); });
  CMainFrame::RegisterCommand(cmd::kPitScale,
                              [](CMainFrame&, int) { ShowTaxScaleTopic(GetWorkYear(), kUnheldScaleFrom); });
  SetOwnerCommandHandler(kCmdOwnerIncomeTax, [](const OwnerCommandArgs& args) {
    OpenOwnerTaxHub(args.ownerId, args.year, args.parent);
    return std::int32_t{0};
  });
  SetSourceFiguresPageFactory([](ZrdStatYear& figures, int year, const ZrdRecord& source) -> BasePage* {
    return new CZrdFiguresPg(figures, year, source);
  });
  SetOwnerSourceIncomeViewer([](QWidget* parent, std::int32_t ownerId, bool isFirm, std::int32_t sourceId) {
    ShowOwnerSourceIncome(ownerId, isFirm, sourceId, GetWorkYear(), parent);
  });
}
