#include "shell/ui/users/usercommands.h"

#include "shell/app/appstate.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/users/passworddlgs.h"
#include "shell/ui/users/usersdlg.h"
#include "shell/ui/web/dubiexbox.h"
#include "shell/ui/web/witrynadlg.h"
#include "shell/users/rights.h"
#include "shell/users/useradmin.h"
#include "shell/web/producedfiles.h"

namespace {

// The administrator's check comes first, before the table is touched.
void OnUsers(CMainFrame&, int) {
  if (!RequireAdministrator() || !EnsureSarnetField()) return;
  PurgeOrphanRights();
  EnsureRightsQuery();
  ShowUsersDialog();
}

void OnGroups(CMainFrame&, int) {
  if (!RequireAdministrator()) return;
  PurgeOrphanRights();
  EnsureRightsQuery();
  ShowGroupsDialog();
}

void OnPortal(CMainFrame& frame, int) {
  if (!RequireAdministrator()) return;
  WitrynaDlg dlg(&frame);
  dlg.DoModal();
}

}  // namespace

void InstallUsersUi() {
  CMainFrame::RegisterCommand(cmd::kUsers, OnUsers);
  CMainFrame::RegisterCommand(cmd::kGroups, OnGroups);
  CMainFrame::RegisterCommand(cmd::kPortal, OnPortal);
  CMainFrame::RegisterCommand(
      cmd::kChangePassword, [](CMainFrame&, int) { ShowChangePasswordDialog(); },
      [](int) { return IsLoginSecurityOn() != 0; });
  InstallProducedFileList();
  InstallDubiexMsgBox();
}
