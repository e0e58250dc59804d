// The firm databases' schema stage of the restructuring of generation 38.
#include "database/restructure/firmphase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbhelpers.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

class FirmPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 2, 0);
  }

  dao::CdbDatabase Open(int firm) {
    return engine.OpenDatabase(folder + (firm == 1 ? "/FRM0001.MDB" : "/FRM0002.MDB"));
  }

  void AddInvoices(const std::vector<std::pair<bool, int>>& rows) {
    dao::CdbDatabase db = Open(1);
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    for (const auto& [split, spare2] : rows) {
      rs.AddNew();
      rs.SetField("split", dao::Variant::Bool(split));
      rs.SetField("spare2", dao::Variant::Short(static_cast<std::int16_t>(spare2)));
      rs.Update();
    }
  }

  std::vector<std::string> Invoices() {
    dao::CdbDatabase db = Open(1);
    return QueryTexts(db, "SELECT * FROM Invoice ORDER BY ID", {"spare2", "doc_type", "proc"});
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  std::string folder;
  RecordingProgress progress;
  std::vector<int> leftAlone;
};

TEST_F(FirmPhaseTest, InvoiceMarkingsMoveAndTheFirmReaches40) {
  AddInvoices({{true, 133}, {false, 129}, {true, 5}, {false, 5}, {false, 384}});
  std::vector<std::string> seen;
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(RestructureFirmDatabases(
      folder, {1, 2, 3}, progress, leftAlone,
      [&](dao::CdbDatabase&, const std::string& firmFolder) { seen.push_back(firmFolder); }));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_EQ(seen, (std::vector<std::string>{folder + "/BUSINESS/1", folder + "/BUSINESS/2"}));
  EXPECT_EQ(progress.pos, 5);  // one step per firm, the missing third included
  EXPECT_EQ(Invoices(),
            (std::vector<std::string>{"5;1;1;", "1;1;0;", "5;0;1;", "5;;;", "256;1;0;"}));
  for (int firm : {1, 2}) {
    dao::CdbDatabase db = Open(firm);
    EXPECT_EQ(GetDbTag(db), 40);
    EXPECT_EQ(schema::CompareWithSchema(db, schema::SchemaAt(schema::DbKind::Firm, 40)),
              std::vector<std::string>{});
  }
}

TEST_F(FirmPhaseTest, InvoicesWithTheirNewFieldsAlreadyKeepSplit) {
  AddInvoices({{true, 133}});
  {
    dao::CdbDatabase db = Open(1);
    db.Execute("ALTER TABLE Invoice ADD COLUMN proc LONG");
  }
  ASSERT_TRUE(RestructureFirmDatabases(folder, {1}, progress, leftAlone, {}));
  dao::CdbDatabase db = Open(1);
  dao::CdbTableDef invoice = db.TableDefs["Invoice"];
  EXPECT_TRUE(FieldExists(invoice, "split"));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM Invoice", {"split", "spare2", "doc_type", "proc"}),
            std::vector<std::string>{"True;133;;;"});
}

TEST_F(FirmPhaseTest, AFailedOrRefusedFirmStaysAt38) {
  const struct {
    const char* what;
    int version;
    int answer;
    bool ok;
  } cases[] = {
      {"an older version left alone", 37, IDOK, true},
      {"an older version refused", 37, IDCANCEL, false},
      {"a failing conversion", 38, IDOK, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    SetUp();
    AddInvoices({{true, 133}});
    {
      dao::CdbDatabase db = Open(1);
      SetDbTag(db, true, c.version);
    }
    leftAlone.clear();
    ScopedMsgBoxAnswers answers({c.answer});
    // The first firm's conversion fails after a row of its own.
    EXPECT_EQ(RestructureFirmDatabases(folder, {1, 2}, progress, leftAlone,
                                       [&](dao::CdbDatabase& db, const std::string& firmFolder) {
                                         if (firmFolder != folder + "/BUSINESS/1") return;
                                         db.Execute("INSERT INTO ee (nazwisko) VALUES ('x')");
                                         db.Execute("DELETE FROM NoSuchTable");
                                       }),
              c.ok);
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(leftAlone, c.ok ? std::vector<int>{1} : std::vector<int>{});
    dao::CdbDatabase db = Open(1);
    EXPECT_EQ(GetDbTag(db), c.version);
    // As it was: only a mark set here differs from the declaration of 38.
    EXPECT_EQ(schema::CompareWithSchema(db, schema::SchemaAt(schema::DbKind::Firm, 38)).size(),
              c.version == 38 ? 0u : 1u);
    EXPECT_EQ(QueryTexts(db, "SELECT * FROM Invoice", {"split", "spare2"}),
              std::vector<std::string>{"True;133;"});
    dao::CdbDatabase other = Open(2);
    EXPECT_EQ(GetDbTag(other), 40);
  }
}

}  // namespace
