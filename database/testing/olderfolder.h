#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/dates/clock.h"
#include "database/folder/databaseini.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schematext.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"

#ifndef KALDER_SOURCE_DIR
#error "the schemas of older generations are found through KALDER_SOURCE_DIR"
#endif

// The schema file of a generation the program upgrades from
// (database/testing/frozen), kept apart from the current declaration: an
// older folder made from it has what a folder of that generation had, not
// what today's declaration gives with the steps' changes undone.
inline std::string FrozenSchemaPath(int generation) {
  return std::string(KALDER_SOURCE_DIR) + "/database/testing/frozen/gen" +
         std::to_string(generation) + ".schema";
}

// The schema of a kind of file at a generation: from its schema file, the
// current declaration at the current generation. std::runtime_error when the
// file is missing or cannot be read.
inline schema::DatabaseDecl SchemaOfGeneration(schema::DbKind kind, int generation) {
  if (generation == kCurrentGeneration) return schema::SchemaOf(kind);
  const std::string path = FrozenSchemaPath(generation);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in)
    throw std::runtime_error("no schema of generation " + std::to_string(generation) + ": " + path);
  try {
    return schema::ReadSchemaText(text.str(), kind);
  } catch (const schema::SchemaTextError& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

// A database folder at an older generation (11 to the current one), made from
// the schema file of that generation: MAIN.MDB with firms and owners numbered
// from 1, both templates, a file for each firm and owner with the version mark
// of that generation, and database.ini (gen, the template level reached, an
// archive of today). The tests put in the rows they need. Headers only, so
// nothing of it reaches kalder_database.
inline void MakeFolderAtGeneration(const std::string& folder, int generation, int firms = 2,
                                   int owners = 2) {
  namespace dao = platform::dao;
  platform::win::CreateDirectories(folder);
  const auto path = [&](const std::string& name) { return platform::win::JoinPath(folder, name); };
  schema::CreateDatabaseFile(path("MAIN.MDB"),
                             SchemaOfGeneration(schema::DbKind::Main, generation));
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
  const schema::DatabaseDecl firm = SchemaOfGeneration(schema::DbKind::Firm, generation);
  const schema::DatabaseDecl owner = SchemaOfGeneration(schema::DbKind::Owner, generation);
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
