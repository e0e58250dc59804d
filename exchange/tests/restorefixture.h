#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "database/folder/archiveservice.h"
#include "database/folder/dbsetupstate.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/setup/dbsetup.h"
#include "exchange/restore/ownerimport.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/tests/transferfixture.h"

// The import's restorers installed over a folder with the export's writers:
// archives made by the export or by hand, imported through the install
// wizard's work or one firm folder at a time, and the rows that came back.

namespace kdx {

// The rows a query gives, each as its values joined.
inline std::vector<std::string> Rows(const std::string& database, const std::string& sql) {
  platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(database);
  platform::dao::CdbRecordset rs = db.OpenRecordset(sql, platform::dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string row;
    for (short i = 0; i < rs.Fields.GetCount(); ++i) row += rs.GetField(i).Describe() + "|";
    rows.push_back(row);
  }
  rs.Close();
  db.Close();
  return rows;
}

// The first column of each row as plain text (the queries build one).
inline std::vector<std::string> Texts(const std::string& database, const std::string& sql) {
  std::vector<std::string> out;
  for (std::string row : Rows(database, sql)) {
    row.pop_back();
    out.push_back(row == "Null" ? row : row.substr(row.find(':') + 1));
  }
  return out;
}

// A table file's line of n columns, the given ones set.
inline std::string ColumnsLine(int n, std::initializer_list<std::pair<int, std::string>> set) {
  std::vector<std::string> cols(static_cast<std::size_t>(n));
  for (const auto& [i, v] : set) cols[static_cast<std::size_t>(i)] = v;
  std::string out;
  for (const std::string& c : cols) out += c + "\t";
  out.pop_back();
  return out + "\r\n";
}

// The differences of a restored database from its declared schema, joined
// (empty when it is whole): a new file's tables, indexes and relations.
inline std::string SchemaDifferences(const std::string& path, const schema::DatabaseDecl& decl) {
  platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
  std::string out;
  for (const std::string& d : schema::CompareWithSchema(db, decl)) out += d + "\n";
  db.Close();
  return out;
}

class RestoreTables : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    previous_ = SetArchiveService({});
    InstallTransferImport();
  }
  void TearDown() override {
    SetArchiveService(previous_);
    TransferFixture::TearDown();
  }

  // The archive made by the export imported through the install wizard's
  // work into a new folder (of the name); the folder.
  std::string ImportThroughWizard(const std::string& archive, const std::string& name = "Nowa") {
    const std::string folder = temp_.file(name);
    DbSetupState state;
    state.mode = DbSetupState::kNewFromArchive;
    state.newFolder = folder;
    state.archivePath = archive;
    EXPECT_TRUE(AcceptSetupArchive(state));
    EXPECT_TRUE(FinishDbSetup(state));
    return folder;
  }

  // One firm's folder of a hand-made archive imported as the whole import
  // does; the firm database's path.
  std::string ImportFirmFolder(const std::string& key) {
    const Outcome out = Import(FirmLineText(key), 0, true);
    EXPECT_TRUE(out.ok);
    return FirmDatabasePathIn(folder_, out.id);
  }

  // One owner's folder p/<key> of a hand-made archive imported as the whole
  // import does; whether it is in place.
  bool ImportOwnerFolder(const std::string& key) {
    TsvLine line;
    line.Number(std::stol(key)).Text("").Text("Nowak").Text("Ewa");
    platform::dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("owner");
    platform::dao::CdbDatabase mainDb = ws.OpenDatabase(folder_ + "/MAIN.MDB");
    OwnerImportCall call;
    call.archiveRoot = root_;
    call.workspace = &ws;
    call.mainDb = &mainDb;
    call.databaseFolder = folder_;
    call.ownerLine = line.bytes();
    call.wholeDatabase = true;
    call.archiveSealed = true;
    call.archiveUtf8 = true;
    const bool done = ImportOwner(call);
    mainDb.Close();
    ws.Close();
    return done;
  }

  // A file of the archive owner folder p/<key>.
  void OwnerArchiveFile(const std::string& key, const std::string& name, const std::string& content) {
    const std::string folder = root_ + "/p/" + key;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(kalder::testing::WriteFile(folder + "/" + name, content));
  }

  ArchiveService previous_;
};

}  // namespace kdx
