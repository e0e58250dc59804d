/*
 * Connects the firm windows and dialogs to the main frame. InstallFirmsUi only registers handlers
 * and hooks; windows open later, when a command or a document window is asked for.
 */
#include "firms/ui/firmsui.h"

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/nipinput.h"
#include "firms/calendar.h"
#include "firms/ui/calendardlg.h"
#include "firms/ui/firmsheet.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/newfirmlookup.h"
#include "firms/ui/plankdlg.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/uikit.h"
#include "firms/ui/wslbro.h"
#include "firms/ui/zrdbro.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

// Edits the common calendar for the year of the current work month, then offers to carry the
// changes into the firms' calendars.
void EditCommonDaysOff(QWidget* parent) {
  if (!RightAllowed(1, 6, 0)) return;
  short year = 0;
  GetWorkMonth(&year, nullptr);
  Calendar calendar;
  calendar.year = year;
  if (!ReadCalendarFile(calendar, 0)) return;
  // Taken before the dialog, both to detect a change and to give the merge the old and new masks.
  const auto before = calendar.masks;
  CCalendarDlg dlg(parent);
  dlg.SetDays(calendar);
  if (dlg.DoModal() != IDOK) return;
  dlg.GetDays(calendar);
  // An unchanged calendar is neither saved nor asked about, and a failed save ends here, so firms
  // never receive days the common calendar didn't store.
  if (calendar.masks == before || !calendar.Save(0)) return;
  if (MsgBox("Czy tak samo zmienić dni wolne we wszystkich firmach?", MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  MergeCommonCalendarIntoFirms(year, before, calendar.masks);
}

void InstallFirmsUi() {
  CMainFrame::RegisterCommand(cmd::kOwners, [](CMainFrame&, int) { OpenOwnersWindow(); });
  CMainFrame::RegisterCommand(cmd::kIncomeSources,
                              [](CMainFrame&, int) { OpenIncomeSourcesWindow(); });
  CMainFrame::RegisterWindowCommand(cmd::kTaxOffices, [](CMainFrame&, int) { OpenTaxOfficesWindow(); });
  CMainFrame::RegisterWindowCommand(cmd::kCommonContractors, [](CMainFrame&, int) {
    // The right is tested each time the command runs, not at registration.
    if (RightAllowed(1, 5, 0)) OpenContractorsWindow(0, {});
  });
  CMainFrame::RegisterCommand(cmd::kAccountSets, [](CMainFrame& frame, int) {
    if (!RightAllowed(1, 4, 0)) return;
    CPlanKDlg dlg(1, -1, &frame);
    dlg.DoModal();
  });
  CMainFrame::RegisterCommand(cmd::kDaysOff,
                              [](CMainFrame& frame, int) { EditCommonDaysOff(&frame); });
  // The document window entries reuse the openers of the menu commands, here for the window they
  // return.
  CMainFrame::RegisterDocumentWindow(QStringLiteral("Wsl"),
                                     [](CMainFrame&) -> QWidget* { return OpenOwnersWindow(); });
  CMainFrame::RegisterDocumentWindow(
      QStringLiteral("Zrd"), [](CMainFrame&) -> QWidget* { return OpenIncomeSourcesWindow(); });
  RegisterOwnerCommandWindows();
  SetContractorNipLookup(LookupContractorNip);
  // A new firm's sheet starts from the public register's data as the user's
  // option "Pobierz z GUS dane nowych firm" says.
  SetNewFirmPrefill(
      [](FirmRecord& firm, QWidget* parent) { return FetchNewFirmFromGus(firm, parent); });
  RegisterFirmsFirmOperations();
}
