/*
 * Hooks the firm list into the main frame: the command that opens it, the ways to reopen its
 * windows, the right check, the reaction to a new working year, the question about saving on
 * closing, and the portal upload.
 */
#include "firmlist/ui/firmlistui.h"

#include "firmlist/firmcommands.h"
#include "firmlist/ui/firmbrowser.h"
#include "firmlist/ui/firmlistwindow.h"
#include "firmlist/ui/firmwindowsreopen.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/web/uploaddlg.h"

void InstallFirmListUi() {
  // Later calls do nothing; otherwise the year listener and the closing question would be added
  // again.
  static bool installed = false;
  if (installed) return;
  installed = true;
  CMainFrame::RegisterCommand(cmd::kFirms, [](CMainFrame&, int) { OpenFirmListWindow(); });
  CMainFrame::RegisterDocumentWindow(QString::fromLatin1(CFirmaBroMDI::kDocumentName),
                                     [](CMainFrame&) -> QWidget* { return OpenFirmListWindow(); });
  SetFirmCommandCheck(MayRunFirmCommandFor);
  CMainFrame::RegisterDocumentWindowKind(QString::fromLatin1(kFirmCommandWindowKind),
                                         [](CMainFrame&, const QStringList& parts) { return ReopenFirmCommandWindow(parts); });
  // The window is looked up on each change, as it may be closed by then; with none open nothing
  // happens.
  CMainFrame::AddYearChangeListener([] {
    if (CFirmaBroMDI* window = GetFirmListWindow()) window->Browser()->RefreshRows();
  });
  CMainFrame::AddClosingQuestion([] {
    if (CFirmaBroMDI* window = GetFirmListWindow()) window->AskSaveFirmSet();
  });
  RegisterFirmOperation(firmcmd::kPortalUpload, [](FirmCall& call) {
    ShowUploadDialog(0, call.row.id, call.row.nip);
    return true;
  });
}
