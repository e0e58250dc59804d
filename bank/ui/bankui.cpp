#include "bank/ui/bankui.h"

#include "bank/rates/ecbrates.h"
#include "bank/rates/rateright.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/interest/interestdlgs.h"
#include "bank/ui/rates/cyseldlg.h"
#include "bank/ui/rates/ratedlgs.h"
#include "bank/ui/rates/ratetabledlgs.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/transfersdlg.h"
#include "bank/ui/windows/bankwindows.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "shell/app/appstate.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/users/rights.h"

namespace {

// The right "Edycja kursów walut".
constexpr int kRateRightClass = 1;
constexpr int kRateRightOption = 7;

template <class Dialog, class... Args>
void RunDialog(Args... args) {
  Dialog dlg(args..., GetMainWindow());
  dlg.DoModal();
}

}  // namespace

void InstallBankUi() {
  using Handler = CMainFrame::CommandHandler;
  const std::pair<int, Handler> commands[] = {
      {cmd::kTransfers, [](CMainFrame&, int) { ShowTransfersDialog(false); }},
      {cmd::kSingleTransfer, [](CMainFrame&, int) { RunSingleTransfer(); }},
      {cmd::kInterestCalc, [](CMainFrame&, int) { RunDialog<CInterestCalcDlg>(); }},
      {cmd::kTaxInterestRates,
       [](CMainFrame&, int) {
         if (RequireAdministrator()) RunDialog<CIRatesDlg>(1);
       }},
      {cmd::kStatutoryInterestRates,
       [](CMainFrame&, int) {
         if (RequireAdministrator()) RunDialog<CIRatesDlg>(0);
       }},
      {cmd::kNbpRates, [](CMainFrame&, int) { RunDialog<XchgTableDlg>(); }},
      {cmd::kEcbUpdate, [](CMainFrame&, int) { DownloadEcbRates(); }},
      {cmd::kEcbBrowse, [](CMainFrame&, int) { RunDialog<ECB_TableDlg>(); }},
      {cmd::kCurrencySelection, [](CMainFrame&, int) { ShowCurrencySelection(); }},
  };
  for (const auto& [id, handler] : commands) CMainFrame::RegisterCommand(id, handler);
  CMainFrame::RegisterWindowCommand(cmd::kBanks, [](CMainFrame&, int) { OpenBanksWindow(); });
  CMainFrame::SetPendingTransferService(
      {[] { return HasUnsentPendingTransfers(); }, [](bool closing) { ShowTransfersDialog(closing); }});
  InstallRateDialogs();
  RegisterBankFirmOperations();
  SetRateEditRight([] {
    return !IsLoginSecurityOn() || CheckUserRight(kRateRightClass, kRateRightOption, 0);
  });
}
