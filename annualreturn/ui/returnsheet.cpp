#include "annualreturn/ui/returnsheet.h"

#include <QAction>
#include <QMenu>

#include "annualreturn/frame.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/formfamilies.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "edeclarations/ui/edekdlg.h"

AnnualReturnSheet::AnnualReturnSheet(bool edekMenu, bool printOnly, QWidget* parent)
    : BaseSheet(QString(), printOnly ? 15u : kBarPrint | kBarHelp | (edekMenu ? kBarEdek : 0u), parent),
      edekMenu_(edekMenu && !printOnly) {
  RegisterEdekMenus();
  GetCmdBar().SetPrintMenu(kPrintMenuForms, 0);
  if (edekMenu_) GetCmdBar().SetEdekMenu(static_cast<unsigned>(EdekMenuId(true)), 0);
}

void AnnualReturnSheet::SetReturnTitle(bool newlyFilled, const std::string& formName, int taxYear) {
  setWindowTitle(Q(annual::FormatReturnTitle(newlyFilled, formName, taxYear)));
}

bool AnnualReturnSheet::OnInitDialog() {
  const bool result = BaseSheet::OnInitDialog();
  // The outside forms program only where the return has the command, and
  // only while it is installed.
  if (QMenu* print = GetCmdBar().GetPrintMenu())
    if (QAction* outside = FindMenuCommand(print, edekcmd::kPrintFormsProgram)) {
      if (HasFormsProgramCommand()) outside->setEnabled(HasFormsProgramPrinter());
      else print->removeAction(outside);
    }
  if (IsNewReturn())
    if (const std::string text = NewerEditionText(ReturnSymbol(), ReturnYear()); !text.empty())
      MsgBox(text, MB_OK | MB_ICONWARNING);
  return result;
}

bool AnnualReturnSheet::LeaveActivePage() {
  BasePage* page = GetActivePage();
  return !page || page->OnKillActive();
}

void AnnualReturnSheet::TurnTo(BasePage* page, int control) {
  if (GetPageIndex(page) < 0 || !SetActivePage(page)) return;
  if (BasePage* active = GetActivePage()) active->UpdateData(false);
  if (control > 0)
    if (QWidget* w = FindCtrl(page, control)) w->setFocus();
}

void AnnualReturnSheet::ShowPage(BasePage* page, bool show) {
  const bool present = GetPageIndex(page) >= 0;
  if (show && !present)
    AddPage(page);
  else if (!show && present)
    RemovePage(page);
}

std::string AnnualReturnSheet::JustificationOf(ORD_ZU_Pg& page) {
  if (page.IsInitialized()) page.UpdateData(true);
  return page.justification;
}

void AnnualReturnSheet::OnCommand(int id) {
  switch (id) {
    case IDCANCEL:
      OnCancel();
      return;
    case edekcmd::kPrintPositions:
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      if (LeaveActivePage()) PrintReturn(id);
      return;
    case edekcmd::kPrintFormsProgram:
      if (HasFormsProgramCommand() && LeaveActivePage()) PrintReturn(id);
      return;
    default:
      break;
  }
  if (id >= edekcmd::kSendSigned && id <= edekcmd::kRegisterFiledOutside) {
    if (!LeaveActivePage()) return;
    if (RunEdekCommand(id)) SetSheetModified(false);
    return;
  }
  BaseSheet::OnCommand(id);
}

void AnnualReturnSheet::OnCancel() {
  if (IsModified() && MsgBoxId(IsNewReturn() ? 65374 : 61219, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) !=
                          IDOK)
    return;
  EndDialog(IDCANCEL);
}
