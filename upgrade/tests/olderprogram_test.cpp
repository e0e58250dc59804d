// A database folder the program made at generation 64, before documents kept
// a contractor's whole tax number (data/gen64: a new database, one firm, one
// purchase document), is brought to the current generation and takes a new
// purchase document; the one it had reads as before.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/folder/databaseini.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "documents/posting/docseries.h"
#include "documents/record/doctables.h"
#include "platform/win/folders.h"
#include "upgrade/tests/upgradetest.h"

namespace {

using namespace upgradetest;
namespace fs = std::filesystem;

// The Ledger row of a document.
DocRecord ReadDocument(dao::CdbDatabase& db, std::int32_t id) {
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("ID");
  rs.Seek("=", {dao::Variant::Long(id)});
  DocRecord r;
  EXPECT_FALSE(rs.GetNoMatch()) << id;
  if (!rs.GetNoMatch()) {
    EXPECT_TRUE(r.ReadLedgerRow(rs, false)) << id;
  }
  return r;
}

TEST(FolderOfAnOlderProgram, ReachesTheCurrentGenerationAndSavesAPurchaseDocument) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  fs::copy(std::string(KALDER_TEST_DATA_DIR) + "/gen64", path, fs::copy_options::recursive);
  for (const char* empty : {"PERSON", "USER/0"}) fs::create_directories(path + "/" + empty);
  ASSERT_EQ(ReadDbGeneration(path), 64);
  // Archived today, as the start-up asks before it changes anything.
  ASSERT_TRUE(WriteFullBackupDate(path, GetToday().ToPacked()));
  const UpgradeRun run = RunUpgrade(path);
  ASSERT_TRUE(run.ok) << (run.messages.empty() ? "" : run.messages.front());
  EXPECT_TRUE(run.messages.empty()) << run.messages.front();
  ASSERT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  {
    Folder folder(path);
    for (const auto& [file, kind] :
         {std::pair{"MAIN.MDB", schema::DbKind::Main}, {"FRM0001.MDB", schema::DbKind::Firm}}) {
      for (const std::string& difference :
           schema::CompareWithSchema(folder.Db(file), schema::SchemaOf(kind)))
        ADD_FAILURE() << file << " " << difference;
    }
    folder.Close();
  }

  ScopedMsgBoxAnswers told;
  SetDatabaseFolder(path);
  SetMainDatabase(GetDbEngine().OpenDatabase(path + "/MAIN.MDB"));
  InitDatabaseId();
  {
    DbRef firm;
    OpenFirmDatabase(firm, 1);
    ASSERT_FALSE(firm.IsEmpty());
    dao::CdbDatabase& db = *firm.GetDatabase();
    // The document of generation 64: its number comes from the packed field.
    const DocRecord older = ReadDocument(db, 1);
    EXPECT_EQ(older.GetNumber(), "FZ/1/2024");
    EXPECT_EQ(older.GetContractorVatId(), "DE123456789");
    EXPECT_EQ(older.GrossTotal(), CAmount::FromParts(492, 0));

    DocTables t;
    t.Open(db);
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 4), 1);
    r.group = 2;
    r.subKind = 1;
    r.netToBook = 1;
    r.netBasic = CAmount::FromParts(250, 0);
    r.vatBasic = CAmount::FromParts(57, 50);
    r.ComputeTotals();
    r.SetNumber("FZ/2/2024");
    r.SetContractorName("Dostawca z Norwegii");
    r.SetContractorNip("NO 987 654 321 MVA");
    r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
    DocSeries series(t, regkind::kBookVat, 1, 2024, 3, false);
    series.Add(r, {{r.DataVAT, r.GrossTotal(), RegisterLine::kClosing}}, {});
    ASSERT_TRUE(series.Save());
    ASSERT_EQ(series.savedIds().size(), 1u);
    t.Close();
    const DocRecord saved = ReadDocument(db, series.savedIds()[0]);
    EXPECT_EQ(saved.GetNumber(), "FZ/2/2024");
    EXPECT_EQ(saved.GetContractorVatId(), "NO 987 654 321 MVA");
    EXPECT_EQ(saved.GrossTotal(), CAmount::FromParts(307, 50));
  }
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
  CloseDatabasePool();
  CloseMainDatabase();
  SetDatabaseFolder({});
}

}  // namespace
