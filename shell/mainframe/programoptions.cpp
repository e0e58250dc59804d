/*
 * Tells for a settings command whether it is an option, how its menu item is marked, and what
 * choosing it does. A table serves options that merely flip a byte of the settings, id ranges
 * serve the radio groups, and a switch serves the rest. The three public functions look in that
 * same sequence, so a plain flag needs one table row, while another kind of option needs a place
 * in all three. Execution changes the value and returns effect bits; the window work is left to
 * the caller.
 */
#include "shell/mainframe/programoptions.h"

#include <cstdint>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "baseui/display/displaysettings.h"
#include "docgen/pdf/pdfoptions.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "shell/mainframe/commandids.h"

namespace {

using Flag8 = std::uint8_t ProgramSettings::*;

// Ties a command to a member pointer, so the same code can read or flip the flag for each row.
// Only uint8_t members fit.
struct FlagOption {
  int command;
  Flag8 field;
};

// Options that only toggle a flag of the program settings, marked when on.
const FlagOption kFlagOptions[] = {
    {cmd::kPrintRef, &ProgramSettings::printRef},
    {cmd::kSaveIncomes, &ProgramSettings::saveIncomes},
    {cmd::kInstructions, &ProgramSettings::instructions},
    {cmd::kRemindAppendix, &ProgramSettings::remindAppendix},
    {cmd::kOldJpkMicro, &ProgramSettings::oldJpkMicro},
    {cmd::kProtectPdf, &ProgramSettings::protectPdf},
    {cmd::kInvoiceSeries, &ProgramSettings::series},
    {cmd::kAutoUpdate, &ProgramSettings::autoUpdate},
    {cmd::kRemindBackup, &ProgramSettings::remindBackup},
    {cmd::kHalfNetCars, &ProgramSettings::halfNetCars},
    {cmd::kBookVatWithNet, &ProgramSettings::bookVatWithNet},
    {cmd::kSplitAddress, &ProgramSettings::splitAddress},
    {cmd::kOldStatusVat, &ProgramSettings::oldStatusVat},
    {cmd::kPit4CountZero, &ProgramSettings::pit4CountZero},
    {cmd::kDelayCut, &ProgramSettings::delayCut},
    {cmd::kConfirmExit, &ProgramSettings::confirmExit},
};

// Null means the command is not a plain flag; the callers then go on to the id ranges and the
// switch.
const FlagOption* FindFlag(int command) {
  for (const FlagOption& f : kFlagOptions)
    if (f.command == command) return &f;
  return nullptr;
}

// Packs the three tab flags into one number: alias and owner code together give 2 + 4 = 6.
int TabBits(const ProgramSettings& s) {
  return (s.tabSkipIcon ? 1 : 0) | (s.tabAlias ? 2 : 0) | (s.tabOwnerCode ? 4 : 0);
}

OptionState Check(bool on, bool enabled = true) { return OptionState{on, false, enabled}; }
OptionState Radio(bool on) { return OptionState{on, true, true}; }

}  // namespace

bool IsOptionCommand(int command) {
  using namespace cmd;
  if (FindFlag(command)) return true;
  if (command >= kDarkModeNone && command <= kDarkModeAll) return true;
  // One test spans the list and dialog font groups, so an id placed between them would count as an
  // option too.
  if (command >= kListFontSmall && command <= kDialogFontXL) return true;
  if (command >= kGusNo && command <= kGusYes) return true;
  switch (command) {
    case kTabSkipIcon:
    case kTabAlias:
    case kTabOwnerCode:
    case kDialogCaptionButtons:
    case kDialogMenuItems:
    case kPlainGraphics:
    case kToolbar:
    case kStatusBar:
    case kColorMarks:
    case kDosKeys:
    case kTestGateway:
    case kRemindUpo:
    case kPdfTemporary:
    case kPdfOpenAfter:
    case kPdfAlternate:
    case kPdfDuplex:
    case kPdfTwoPartBook:
    case kPdfAccrual:
    case kOpenFormula:
    case kNumsInColumn:
    case kSaveSettings:
      return true;
    default:
      return false;
  }
}

OptionState GetOptionState(int command) {
  using namespace cmd;
  const ProgramSettings& s = GetProgramSettings();
  if (const FlagOption* f = FindFlag(command)) return Check(s.*(f->field) != 0);
  // In the radio groups the distance from the first id is the value itself, so the ids must stay
  // consecutive and in the order of the values.
  if (command >= kDarkModeNone && command <= kDarkModeAll)
    return Radio(GetColorScheme() == command - kDarkModeNone);
  // The list font is kept as a point size, not a step, so the step is converted before comparing.
  // A size that matches no step leaves the group unmarked.
  if (command >= kListFontSmall && command <= kListFontXL)
    return Radio(GetListFontSize() == ListFontStepPoints(command - kListFontSmall));
  if (command >= kDialogFontSmall && command <= kDialogFontXL)
    return Radio(GetDialogFontIndex() == command - kDialogFontSmall);
  if (command >= kGusNo && command <= kGusYes) return Radio(s.initFromGus == command - kGusNo);
  switch (command) {
    case kTabSkipIcon:
      return Check((TabBits(s) & 1) == 0);
    case kTabAlias:
      return Check(s.tabAlias != 0);
    case kTabOwnerCode:
      return Check(s.tabOwnerCode != 0);
    // This item and the next read one switch from opposite sides, so one of the two is marked.
    case kDialogCaptionButtons:
      return Radio(UseCaptionButtons());
    case kDialogMenuItems:
      return Radio(!UseCaptionButtons());
    case kPlainGraphics:
      // The mark is the reverse of the switch: plain graphics means Direct2D drawing is off.
      return Check(!GetDirect2DDrawing());
    case kToolbar:
      return Check(s.toolbar != 0);
    case kStatusBar:
      return Check(s.statusBar != 0);
    case kColorMarks:
      return Check(!GetColorMarkingsOff());
    case kDosKeys:
      return Check(s.altDialog != 0);
    case kTestGateway:
      return Check(GetTestGateway());
    case kRemindUpo:
      return Check(GetPrintUpoReminder());
    // Both options for protected files are disabled while protectPdf is off, but still show their
    // own marks.
    case kPdfTemporary:
      return Check(GetPdfTempMode(), s.protectPdf != 0);
    case kPdfOpenAfter:
      return Check(GetPdfOpenAfter(), s.protectPdf != 0);
    case kPdfAlternate:
      return Check(IsAlternateItems());
    case kPdfDuplex:
      return Check(IsDuplex());
    case kPdfTwoPartBook:
      return Check(IsPkprLayout2());
    case kPdfAccrual:
      return Check(IsPkprAccrual());
    case kOpenFormula:
      return Check(s.openFormula == 0);
    case kNumsInColumn:
      return Check(s.numsInColumn != 0);
    case kSaveSettings:
      return Check(TheAppState().saveSettings != 0);
    // An unknown command comes back unmarked and enabled, so the answer does not reveal that it is
    // no option; IsOptionCommand does.
    default:
      return {};
  }
}

unsigned ExecuteOptionCommand(int command, const RegisterOpenQuery& registerOpen) {
  using namespace cmd;
  ProgramSettings& s = GetProgramSettings();
  if (const FlagOption* f = FindFlag(command)) {
    // Stores strictly 0 or 1, whatever nonzero value was there before.
    s.*(f->field) = s.*(f->field) ? 0 : 1;
    return kOptionNoEffect;
  }
  if (command >= kDarkModeNone && command <= kDarkModeAll) {
    // The old scheme must be read before the setter runs, because the effect depends on leaving or
    // entering scheme 0. Going from 0 to 2 returns 32 + 2 = 34; going from 1 to 2 returns 32.
    const int before = GetColorScheme();
    SetColorScheme(command - kDarkModeNone);
    return kOptionSchemeChrome |
           ((before == 0) != (GetColorScheme() == 0) ? kOptionSchemeCrossed : kOptionNoEffect);
  }
  if (command >= kListFontSmall && command <= kListFontXL) {
    SetListFontSize(ListFontStepPoints(command - kListFontSmall));
    return kOptionRepaintChildren;
  }
  if (command >= kDialogFontSmall && command <= kDialogFontXL) {
    SetDialogFontIndex(command - kDialogFontSmall);
    return kOptionDialogFont;
  }
  if (command >= kGusNo && command <= kGusYes) {
    s.initFromGus = command - kGusNo;
    return kOptionNoEffect;
  }
  switch (command) {
    case kTabSkipIcon:
      s.tabSkipIcon = !s.tabSkipIcon;
      break;
    case kTabAlias:
      s.tabAlias = !s.tabAlias;
      break;
    case kTabOwnerCode:
      s.tabOwnerCode = !s.tabOwnerCode;
      break;
    case kDialogCaptionButtons:
      SetCommandBarMode(true);
      break;
    case kDialogMenuItems:
      SetCommandBarMode(false);
      break;
    case kPlainGraphics:
      SetDirect2DDrawing(!GetDirect2DDrawing());
      break;
    case kToolbar:
      s.toolbar = !s.toolbar;
      return kOptionToolbar;
    case kStatusBar:
      s.statusBar = !s.statusBar;
      return kOptionStatusBar;
    case kColorMarks:
      SetColorMarkingsOff(!GetColorMarkingsOff());
      return kOptionRepaintChildren;
    case kDosKeys:
      s.altDialog = !s.altDialog;
      // Called after the flip, so it passes on the new value.
      SetEnterMovesFocus(s.altDialog != 0);
      break;
    case kTestGateway:
      // An empty query counts as no register open. When it answers true, the user gets a message
      // and the gateway stays as it was.
      if (registerOpen && registerOpen()) {
        MsgBoxId(65373);
        break;
      }
      SetTestGateway(!GetTestGateway());
      break;
    case kRemindUpo:
      SetPrintUpoReminder(!GetPrintUpoReminder());
      break;
    case kPdfTemporary:
      // Temporary files require opening after creation. If both are off, turning this on asks
      // first and sets the other too; Cancel leaves both unchanged.
      if (!GetPdfTempMode() && !GetPdfOpenAfter()) {
        if (MsgBox("Zaznaczenie tej opcji pociąga zaznaczenie opcji \"Otwieraj po utworzeniu\"",
                   MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
          break;
        SetPdfOpenAfter(true);
      }
      SetPdfTempMode(!GetPdfTempMode());
      break;
    case kPdfOpenAfter:
      // The same rule from the other side: opening cannot be cleared while temporary mode stays
      // on, so both go off after consent. Turning it on never asks.
      if (GetPdfTempMode() && GetPdfOpenAfter()) {
        if (MsgBox(
                "Odznaczenie tej opcji pociąga odznaczenie opcji \"Twórz jako pliki tymczasowe\"",
                MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
          break;
        SetPdfTempMode(false);
      }
      SetPdfOpenAfter(!GetPdfOpenAfter());
      break;
    case kPdfAlternate:
      SetPdfAlternateItems(!IsAlternateItems());
      break;
    case kPdfDuplex:
      SetPdfDuplex(!IsDuplex());
      break;
    case kPdfTwoPartBook:
      SetPdfTwoPartBook(!IsPkprLayout2());
      break;
    case kPdfAccrual:
      SetPdfAccrual(!IsPkprAccrual());
      break;
    case kOpenFormula:
      s.openFormula = !s.openFormula;
      break;
    case kNumsInColumn:
      // Only turning this on asks, with Cancel as the default button; turning it off takes effect
      // without a question.
      if (!s.numsInColumn &&
          MsgBox(
              "Ta opcja jest dla użytkowników przywiązanych do starego (tj. sprzed kasowego PIT) "
              "układu okna-listy dokumentów.\nJej zaznaczenie spowoduje znaczne zwiększenie "
              "ilości operacji bazodanowych podczas przeglądania lub rejestracji dokumentów, i - "
              "w efekcie - spowolnienie działania programu.",
              MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        break;
      s.numsInColumn = !s.numsInColumn;
      break;
    case kSaveSettings:
      // This flag lives in the application state, not in the program settings.
      TheAppState().saveSettings = !TheAppState().saveSettings;
      break;
    default:
      break;
  }
  // Refused, cancelled and unknown commands also end here, so a caller cannot tell them from a
  // change that needs no window work.
  return kOptionNoEffect;
}
