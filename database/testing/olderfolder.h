#pragma once

#include <cstdio>
#include <string>

#include "base/dates/clock.h"
#include "database/folder/databaseini.h"
#include "database/schema/schemabuild.h"
#include "database/upgrade/stepschema.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"

// A database folder at an older generation (40 to 65), made from the schema
// declared for that generation: MAIN.MDB with firms and owners numbered from
// 1, both templates, a file for each firm and owner with the version mark of
// that generation, and database.ini (gen, the template level reached, an
// archive of today). The tests put in the rows they need. Headers only, so
// nothing of it reaches kalder_database.
inline void MakeFolderAtGeneration(const std::string& folder, int generation, int firms = 2,
                                   int owners = 2) {
  namespace dao = platform::dao;
  platform::win::CreateDirectories(folder);
  const auto path = [&](const std::string& name) { return platform::win::JoinPath(folder, name); };
  schema::CreateDatabaseFile(path("MAIN.MDB"), schema::SchemaAt(schema::DbKind::Main, generation));
  {
    dao::CdbDBEngine engine;
    dao::CdbDatabase main = engine.OpenDatabase(path("MAIN.MDB"));
    dao::CdbRecordset firmRows = main.OpenRecordset("Firma", dao::dbOpenTable);
    for (int i = 1; i <= firms; ++i) {
      firmRows.AddNew();
      firmRows.SetField("NAZWA_SKROC", dao::Variant("Firma " + std::to_string(i)));
      firmRows.Update();
    }
    dao::CdbRecordset ownerRows = main.OpenRecordset("Wsl", dao::dbOpenTable);
    for (int i = 1; i <= owners; ++i) {
      ownerRows.AddNew();
      ownerRows.SetField("NAZWISKO", dao::Variant("Właściciel " + std::to_string(i)));
      ownerRows.Update();
    }
  }
  const schema::DatabaseDecl firm = schema::SchemaAt(schema::DbKind::Firm, generation);
  const schema::DatabaseDecl owner = schema::SchemaAt(schema::DbKind::Owner, generation);
  schema::CreateDatabaseFile(path("FRM.MDB"), firm);
  schema::CreateDatabaseFile(path("WSL.MDB"), owner);
  char name[32];
  for (int i = 1; i <= firms; ++i) {
    std::snprintf(name, sizeof name, "FRM%04d.MDB", i);
    schema::CreateDatabaseFile(path(name), firm);
  }
  for (int i = 1; i <= owners; ++i) {
    std::snprintf(name, sizeof name, "WSL%04d.MDB", i);
    schema::CreateDatabaseFile(path(name), owner);
  }
  WriteDbGeneration(folder, generation);
  WriteTemplateLevel(folder, kTemplateLevel);
  WriteFullBackupDate(folder, GetToday().ToPacked());
}
