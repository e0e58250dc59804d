#pragma once

#include <cstdint>

class QWidget;

// Joins the firm, owner and contractor windows to the program: the System
// menu's owners (32795), income sources (32969), tax offices (32783), shared
// contractors (42185), account sets (32791) and days off (42010); the
// documents "Wsl" and "Zrd" of the saved tab layout; the contractor lookup of
// the NIP dialog. Called once at the program's start.
void InstallFirmsUi();

// The common days off of the working year (command 42010): the calendar
// dialog and, after a change, the question whether every firm's calendar
// takes the same change.
void EditCommonDaysOff(QWidget* parent);

// Entry points for the firm list's commands:
// - RunFirmSheet (firmsheet.h): "&Nowa..." and "&Edycja..." with CFirmaSheet;
// - OpenContractorsWindow (ktbro.h): "&Kontrahenci..." of a firm;
// - EditCalendar / CCalendarDlg (calendardlg.h): "&Dni wolne w firmie...";
// - FindAccountForFirm and GetFirmAccountSetStatus (plankdlg.h): the account
//   set of a firm.

// The firm list's per-firm operations of these windows: the firm sheet
// (40980, 40981), the firm's days off (42011), contractors (32826) and the
// account set (32798, 32797).
void RegisterFirmsFirmOperations();
