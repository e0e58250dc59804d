#include "edeclarations/ui/edekui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdlib>
#include <memory>

#include "base/app/workmonth.h"
#include "base/ui/dialogs/modalrun.h"
#include "base/ui/dialogs/zakresm.h"
#include "base/ui/helpers/framemessage.h"
#include "base/ui/helpers/mainwindow.h"
#include "base/ui/progress/monitor.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/bulk/bulksearch.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/partner/sarnet.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/signing/pkcs11card.h"
#include "edeclarations/signing/xades.h"
#include "edeclarations/ui/authdlg.h"
#include "edeclarations/ui/bulkdlg.h"
#include "edeclarations/ui/certdlg.h"
#include "edeclarations/ui/edekdlg.h"
#include "edeclarations/ui/epuapdlg.h"
#include "edeclarations/ui/registerwindow.h"
#include "edeclarations/upo/fetchupo.h"
#include "edeclarations/upo/upolist.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/wslbro.h"
#include "shell/app/appstate.h"
#include "shell/app/makerinfo.h"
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

// The progress window of the runs.
class MonitorProgress : public RunProgress {
 public:
  explicit MonitorProgress(bool withCancel) : monitor_(withCancel) { monitor_.Show(); }
  ~MonitorProgress() override { monitor_.Close(); }
  void SetRange(int total) override { monitor_.SetRange(total); }
  void SetPos(int pos) override { monitor_.SetPos(pos); }
  void SetText(std::string_view text) override {
    monitor_.SetText(text);
    PumpPaintMessages();
  }
  bool Pump() override {
    PumpMessages();
    return monitor_.IsCancelled();
  }
  void DisableCancel() override { monitor_.DisableCancel(); }

 private:
  CMonitor monitor_;
};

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
  SetRunProgressFactory(
      [](bool withCancel) { return std::make_unique<MonitorProgress>(withCancel); });
  InstallBulkDialog();
  CMainFrame::RegisterCommand(cmd::kBulkSign,
                              [](CMainFrame&, int) { SearchDeclarationsToSign(true); });
  CMainFrame::RegisterCommand(cmd::kBulkSend,
                              [](CMainFrame&, int) { SearchDeclarationsToSign(false); });
  CMainFrame::RegisterCommand(cmd::kFetchMissingUpo,
                              [](CMainFrame&, int) { FetchMissingUposForAllFirms(); });
  SetOwnerCommandHandler(kCmdDeclarationRegister, [](const OwnerCommandArgs& a) {
    const std::string name = a.surname + " " + a.firstName;
    FetchMissingUpos(name, a.surname, 1, a.ownerId, 0);
    return std::int32_t{0};
  });
  RegisterEdeclarationsFirmOperations();
  RegisterPartnerDocumentsCommands();
  SetPartnerFolderSource([] { return GetSarnetInstallDir(); });
  if (QCoreApplication* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { ShutdownSarnet(0); });
  SetTaxOfficePicker([](QWidget* parent, std::string& code, std::string& name) {
    return PickTaxOffice(code, &name, parent);
  });
}

void ReportEmployeesEdeclarations(std::int32_t firmId, const std::string& firmName) {
  CZakresM months(GetMainWindow());
  months.SetMonths(1, 12);
  if (months.DoModal() != IDOK) return;
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  ReportEmployeesEdeclarationsForMonths(firmId, firmName, year, months.GetFirst(),
                                        months.GetLast());
}
