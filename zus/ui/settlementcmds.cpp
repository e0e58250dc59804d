#include "zus/ui/settlementcmds.h"

#include <cstdio>

#include "base/files/filefolders.h"
#include "baseui/ui/browser/browserseams.h"
#include "firms/firmcall.h"
#include "firms/ui/wslbro.h"
#include "payroll/ui/employees/employeecommands.h"
#include "platform/win/folders.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "zus/dra/draprint.h"
#include "zus/dra/payername.h"
#include "zus/dra/zusdra.h"
#include "zus/kedu/kedutext.h"
#include "zus/kedu/keduxml.h"
#include "zus/ui/kedufolder.h"

namespace pw = platform::win;

namespace {

constexpr int kOwnerReport = 42251;
constexpr int kOwnerKedu = 42252;

std::optional<std::string> AskKeduPath(QWidget* parent, std::int32_t firmId, const std::string& folder,
                                       const std::string& name, const std::string& extension,
                                       const std::string& filter) {
  const std::optional<std::string> path =
      AskSaveFileName(parent, pw::JoinPath(folder, name + "." + extension), extension, filter);
  if (path) RememberKeduFolder(firmId, *path);
  return path;
}

}  // namespace

std::optional<std::string> ChooseKeduFilePath(QWidget* parent, std::int32_t firmId, const std::string& folderName,
                                              const std::string& defaultName, const std::string& defaultExtension) {
  return AskKeduPath(parent, firmId, KeduInitialFolder(firmId, folderName), defaultName, defaultExtension,
                     "Pliki KEDU (*.xml)|*.xml|Pliki KEDU (*.kdu)|*.kdu|Wszystkie pliki (*.*)|*.*||");
}

void ExportOwnerDraKedu(QWidget* parent, std::int32_t ownerId, int year, int month, const std::string& name) {
  char defaultName[160];
  std::snprintf(defaultName, sizeof defaultName, "DRA %s %04d-%02d", MakeSafeFileName(name).c_str(), year, month);
  const std::optional<std::string> path = AskKeduPath(parent, 0, KeduInitialFolder(0, ""), defaultName, "xml",
                                                      "Pliki KEDU (*.xml)|*.xml|Wszystkie pliki (*.*)|*.*||");
  if (!path) return;
  ZusDra dra(ZusDra::ForOwner{}, ownerId, year, month);
  if (dra.Compute() && ConfirmPayerNamed(dra)) WriteKeduXml(dra, *path);
}

void ExportFirmDraKedu(QWidget* parent, std::int32_t firmId, int year, int month, const std::string& shortName) {
  char defaultName[32];
  std::snprintf(defaultName, sizeof defaultName, "DRA %04d%02d01", year, month);
  const std::optional<std::string> path = ChooseKeduFilePath(parent, firmId, shortName, defaultName, "xml");
  if (!path) return;
  ZusDra dra(ZusDra::ForFirm{}, firmId, year, month);
  if (dra.Compute() && ConfirmPayerNamed(dra)) WriteKeduXml(dra, *path);
}

void ExportKeduText(QWidget* parent, std::int32_t firmId, const std::string& folderName) {
  std::string symbol;
  if (!PayerKeduSymbol(firmId, symbol)) return;
  const std::optional<std::string> path = ChooseKeduFilePath(parent, firmId, folderName, symbol, "kdu");
  if (path) WritePayerKeduText(firmId, *path);
}

void ExportZuaText(QWidget* parent, std::int32_t firmId, std::int32_t employeeId, const std::string& folderName) {
  const std::optional<std::string> path =
      ChooseKeduFilePath(parent, firmId, folderName, "ZUA " + std::to_string(employeeId), "kdu");
  if (path) WriteZuaKeduText(firmId, employeeId, *path);
}

void InstallZusSettlementCommands() {
  SetOwnerCommandHandler(kOwnerReport, [](const OwnerCommandArgs& a) -> std::int32_t {
    PrintOwnerDra(a.ownerId, a.year, a.month);
    return 0;
  });
  SetOwnerCommandHandler(kOwnerKedu, [](const OwnerCommandArgs& a) -> std::int32_t {
    ExportOwnerDraKedu(a.parent, a.ownerId, a.year, a.month, a.surname + " " + a.firstName);
    return 0;
  });
  RegisterFirmOperation(firmcmd::kDraPrint, [](FirmCall& call) {
    return PrintFirmDra(call.row.id, call.year, call.month);
  });
  RegisterFirmOperation(firmcmd::kDraExport, [](FirmCall& call) {
    ExportFirmDraKedu(nullptr, call.row.id, call.year, call.month, call.shortName);
    return true;
  });
  RegisterFirmOperation(firmcmd::kZpaZfaExport, [](FirmCall& call) {
    ExportKeduText(nullptr, call.row.id, call.shortName);
    return true;
  });
  SetEmployeeCommandHandler(eecmd::kZuaExport, [](const EmployeeCommandArgs& a) {
    ExportZuaText(a.parent, a.firmId, a.employeeId, a.firmAlias);
  });
}
