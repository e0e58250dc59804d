#include "upgrade/restructure/restructure.h"

#include <filesystem>
#include <memory>

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/stepprogress.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbhelpers.h"
#include "database/restructure/copystage.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/firmphase.h"
#include "database/restructure/ownerphase.h"
#include "platform/win/folders.h"
#include "upgrade/restructure/currencyfiles.h"
#include "upgrade/restructure/mainphase.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

bool RestructureDatabase(const std::string& folder, const FirmPhase& firmPhase) {
  std::unique_ptr<StepProgress> progress = CreateStepProgress();
  progress->SetText("Analiza bazy danych...");
  progress->SetRange(1);
  progress->SetPos(0);
  std::vector<int> firms, owners;
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase main =
        engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"), true, true);
    firms = ReadMainIds(main, "Firma");
    owners = ReadMainIds(main, "Wsl");
    main.Close();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!RunCopyStage(folder, firms, owners, *progress)) return false;
  bool ok = RestructureMainDatabase(folder, firms, owners, *progress);
  progress->SetPos(1);
  ok = RestructureOwnerDatabases(folder, owners, *progress, nullptr) && ok;
  progress->SetPos(2);
  std::vector<int> firmsLeft;  // their sources are kept by the version they stay at
  ok = firmPhase(folder, firms, *progress, firmsLeft) && ok;
  if (!ok) {
    progress.reset();
    RegisterUpgradeStrings();
    MsgBoxId(kIdsUpgradeFailed, MB_OK);
    return false;
  }
  // The templates of generation 38 would stop the next steps; the database
  // folder's start makes them anew from the declaration.
  std::error_code ec;
  for (const char* name : {"frm.mdb", "wsl.mdb"}) fs::remove(FindFileNoCase(folder, name), ec);
  progress->SetPos(static_cast<int>(firms.size()) + 3);
  return true;
}

bool RestructureFirmsWithPayments(const std::string& folder, const std::vector<int>& firms,
                                  StepProgress& progress, std::vector<int>& leftAlone) {
  return RestructureFirmDatabases(folder, firms, progress, leftAlone, ConvertPaymentsOnAccountFile);
}
