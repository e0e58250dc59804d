#pragma once

#include <cstdint>
#include <string>

#include "base/app/appcontext.h"
#include "database/folder/dbsetupstate.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/setup/dbsetup.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"

// Databases the tests of several subsystems stand on.

// Makes folder a new database folder as the install wizard does (a copy of
// the main database shipped beside the program), sets it as the program's
// database folder and opens its main database. False when the wizard's work
// failed. The test closes the main database and the pool.
inline bool OpenNewDatabaseFolder(const std::string& folder) {
  DbSetupState state;
  state.mode = DbSetupState::kNewEmpty;
  state.newFolder = folder;
  const bool made = FinishDbSetup(state);
  SetDatabaseFolder(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB")));
  return made;
}

// The firm's folder and a firm database of the current schema in the
// program's database folder.
inline void MakeFirmDatabase(std::int32_t firmId) {
  platform::win::CreateDirectories(GetFirmFolder(firmId));
  schema::CreateDatabaseFile(GetFirmDatabasePath(firmId), schema::FirmSchema());
}
