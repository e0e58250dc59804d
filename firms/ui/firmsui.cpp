#include "firms/ui/firmsui.h"

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "firms/calendar.h"
#include "firms/ui/calendardlg.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/uikit.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

void EditCommonDaysOff(QWidget* parent) {
  if (!RightAllowed(1, 6, 0)) return;
  short year = 0;
  GetWorkMonth(&year, nullptr);
  Calendar calendar;
  calendar.year = year;
  if (!ReadCalendarFile(calendar, 0)) return;
  const auto before = calendar.masks;
  CCalendarDlg dlg(parent);
  dlg.SetDays(calendar);
  if (dlg.DoModal() != IDOK) return;
  dlg.GetDays(calendar);
  if (calendar.masks == before || !calendar.Save(0)) return;
  if (MsgBox("Czy tak samo zmienić dni wolne we wszystkich firmach?", MB_YESNO | MB_ICONQUESTION) !=
      IDYES)
    return;
  MergeCommonCalendarIntoFirms(year, before, calendar.masks);
}

void InstallFirmsUi() {
  CMainFrame::RegisterCommand(cmd::kTaxOffices, [](CMainFrame&, int) { OpenTaxOfficesWindow(); });
  CMainFrame::RegisterCommand(cmd::kDaysOff,
                              [](CMainFrame& frame, int) { EditCommonDaysOff(&frame); });
}
