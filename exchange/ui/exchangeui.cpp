#include "exchange/ui/exchangeui.h"

#include <QGuiApplication>
#include <filesystem>

#include "base/app/appfiles.h"
#include "baseui/ui/browser/browserseams.h"
#include "exchange/kdx/exportdriver.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/ui/exportcommands.h"
#include "exchange/ui/impfrmdlg.h"
#include "exchange/ui/impwizard.h"
#include "firms/firmcall.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "shell/app/exportservice.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"

namespace {

bool CtrlHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool SaveArchiveAs(const kdx::SaveArchiveQuestion& question, std::string& path) {
  const std::string proposed =
      question.folder.empty() ? question.fileName
                              : (std::filesystem::path(question.folder) / question.fileName).string();
  const std::optional<std::string> chosen =
      AskSaveFileName(nullptr, proposed, question.defaultExtension, question.filter);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

// One firm or owner from the archive the user picks: 0 for a new one, else
// the one to overwrite; the imported object's ID, 0 when nothing was imported.
std::int32_t ImportObject(int kind, std::int32_t targetId, const std::string& presetNip) {
  ChosenArchiveObject chosen;
  if (!ShowImportDialog(kind == kdx::kOneFirm, presetNip, chosen)) return 0;
  kdx::ImportRequest request;
  request.archivePath = chosen.path;
  request.databaseFolder = GetDataFolder();
  request.kind = kind;
  request.version = chosen.version;
  request.objectId = targetId;
  request.otherDatabase = chosen.otherDatabase;
  request.sourceSeed = chosen.sourceSeed;
  request.archiveSealed = chosen.sealed;
  request.archiveUtf8 = chosen.utf8;
  request.objectLine = chosen.line;
  request.ctrlHeld = CtrlHeld();
  if (!kdx::ImportDatabaseArchive(request)) return 0;
  return request.objectId;
}

bool ExportObject(int kind, std::int32_t id, const std::string& nip, const std::string& name) {
  kdx::ExportRequest request;
  request.kind = kind;
  request.id = id;
  request.nip = nip;
  request.name = name;
  request.ctrlHeld = CtrlHeld();
  return kdx::ExportDatabases(request);
}

}  // namespace

void InstallExchangeUi() {
  kdx::SetSaveArchiveDialog(SaveArchiveAs);
  SetExportAllHandler([](bool unattended) {
    if (unattended) kdx::SetUnattendedExport();
    kdx::ExportRequest request;
    request.ctrlHeld = !unattended && CtrlHeld();
    return kdx::ExportDatabases(request);
  });
  RegisterFirmOperation(firmcmd::kExportFirm, [](FirmCall& call) {
    const FirmRow& row = call.row;
    return ExportObject(kdx::kOneFirm, row.id, row.nip, row.alias.empty() ? row.shortName : row.alias);
  });
  RegisterFirmOperation(firmop::kImportFirm, [](FirmCall& call) {
    const bool overwrite = call.argument == 1;
    call.resultId = ImportObject(kdx::kOneFirm, overwrite ? call.row.id : 0, overwrite ? call.row.nip : "");
    return call.resultId != 0;
  });
  SetOwnerCommandHandler(kCmdExportOwnerDb, [](const OwnerCommandArgs& a) -> std::int32_t {
    ExportObject(kdx::kOneOwner, a.ownerId, a.nip, a.surname);
    return 0;
  });
  SetOwnerCommandHandler(kCmdImportNewOwner,
                         [](const OwnerCommandArgs&) { return ImportObject(kdx::kOneOwner, 0, ""); });
  SetOwnerCommandHandler(kCmdImportOverOwner, [](const OwnerCommandArgs& a) {
    return ImportObject(kdx::kOneOwner, a.ownerId, a.nip);
  });
  InstallExportCommands();
  RegisterDocumentImportCommands();
}
