#include "ownertax/ui/ownertaxui.h"

#include "base/app/workmonth.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/wslsheet.h"
#include "firms/ui/zrdbro.h"
#include "ownertax/ui/pitsdlg.h"
#include "ownertax/ui/sourcedlgs.h"
#include "ownertax/ui/taxcalcdlg.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

void InstallOwnerTaxUi() {
  CMainFrame::RegisterCommand(cmd::kTaxCalculator, [](CMainFrame&, int) { ShowTaxCalculator(GetWorkYear()); });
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
