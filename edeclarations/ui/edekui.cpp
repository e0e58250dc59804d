#include "edeclarations/ui/edekui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdlib>

#include "base/ui/dialogs/modalrun.h"
#include "base/ui/helpers/framemessage.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/signing/pkcs11card.h"
#include "edeclarations/signing/xades.h"
#include "firms/ui/taxoffices.h"
#include "edeclarations/ui/authdlg.h"
#include "edeclarations/ui/certdlg.h"
#include "edeclarations/ui/edekdlg.h"
#include "edeclarations/ui/epuapdlg.h"
#include "edeclarations/upo/upolist.h"
#include "shell/app/appstate.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

struct CardLibraryCommand {
  int command;
  int kind;
};

constexpr CardLibraryCommand kCardLibraries[] = {
    {cmd::kSignWindows, 0},       {cmd::kSignKirCarbon, 1},      {cmd::kSignCertum, 2},
    {cmd::kSignEuroCert, 3},      {cmd::kSignSigillumCarbon, 4}, {cmd::kSignCenCert, 5},
    {cmd::kSignSimplySign, 6},    {cmd::kSignKirGraphite, 7},    {cmd::kSignSigillumDark, 8},
    {cmd::kSignOtherLibrary, -1},
};

bool ChooseCryptokiFile(std::string& path) {
  QWidget* parent = GetMainFrame();
  const QFileInfo current(QString::fromStdString(path));
  QFileDialog dialog(parent, QString(), current.absolutePath(),
                     QStringLiteral("Biblioteki Cryptoki (*.so)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile(current.fileName());
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString();
  return true;
}

void NotifyRegisterWindow(const EdekRegKey& key, std::int32_t rowId) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  const std::string text = FormatRegisterOwnerKey(key.owner, key.id);
  const qintptr sub = static_cast<qintptr>(std::strtol(key.sub.c_str(), nullptr, 16));
  if (QWidget* window =
          frame->SendToChildFrames(kMsgFindRegisterWindow, reinterpret_cast<qintptr>(&text), sub))
    SendFrameMessage(window, kMsgShowRegisterRow, 0, rowId);
}

}  // namespace

void InstallEdeclarationsUi() {
  CMainFrame::RegisterCommand(
      cmd::kPrintPendingUpo, [](CMainFrame&, int) { PrintPendingUpos(); },
      [](int) { return HasPendingUpos(); });
  for (const CardLibraryCommand& c : kCardLibraries) {
    const int kind = c.kind;
    CMainFrame::RegisterCommand(
        c.command, [kind](CMainFrame&, int) { SelectCryptokiLibrary(kind); }, {},
        [kind](int) { return GetProgramSettings().cryptoki == kind; });
  }
  CMainFrame::RegisterCommand(cmd::kSignTest, [](CMainFrame&, int) { RunSigningTest(); });
  RegisterEdekMenus();
  InstallSigningDialogs();
  InstallAuthorizationDialogs();
  InstallTrustedProfileDialogs();
  CMainFrame::SetPendingUpoService({[] { return HasPendingUpos(); }, [] { PrintPendingUpos(); }});
  SetCryptokiFileChooser(ChooseCryptokiFile);
  SetCtrlHeldSource([] { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; });
  SetRegisterRowNotifier(NotifyRegisterWindow);
  SetTaxOfficePicker([](QWidget* parent, std::string& code, std::string& name) {
    return PickTaxOffice(code, &name, parent);
  });
}
