#include "database/templates/databasetemplates.h"

#include <filesystem>

#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"

bool EnsureDatabaseTemplates(const std::string& folder) {
  bool ok = true;
  for (const auto& [name, kind] : {std::pair{"FRM.MDB", schema::DbKind::Firm}, std::pair{"WSL.MDB", schema::DbKind::Owner}}) {
    const std::string path = platform::win::JoinPath(folder, name);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) continue;
    try {
      schema::CreateDatabaseFile(path, schema::SchemaOf(kind));
    } catch (const platform::dao::CdbException& e) {
      ShowDaoError(e);
      ok = false;
    }
  }
  return ok;
}
