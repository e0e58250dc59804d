#include "database/templates/databasetemplates.h"

#include <filesystem>

#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

// Whether an existing template must be made anew: its structure differs from
// the declaration, or it is no whole database at all. A template in use
// elsewhere (an upgrade running on another workstation) is left alone.
bool NeedsRebuild(const std::string& path, const schema::DatabaseDecl& decl) {
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(path, false, true);
    const bool differs = !schema::CompareWithSchema(db, decl).empty();
    db.Close();
    return differs;
  } catch (const dao::CdbException& e) {
    return e.Number() != dao::err::kFileInUse && e.Number() != dao::err::kDatabaseInUse &&
           e.Number() != dao::err::kLockedOnSave;
  }
}

}  // namespace

bool EnsureDatabaseTemplates(const std::string& folder) {
  bool ok = true;
  for (const auto& [name, kind] :
       {std::pair{"FRM.MDB", schema::DbKind::Firm}, std::pair{"WSL.MDB", schema::DbKind::Owner}}) {
    const std::string path = platform::win::JoinPath(folder, name);
    const schema::DatabaseDecl& decl = schema::SchemaOf(kind);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !NeedsRebuild(path, decl)) continue;
    try {
      // Built beside the template and renamed over it once complete.
      schema::CreateDatabaseFile(path, decl);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      ok = false;
    }
  }
  return ok;
}
