#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbtag.h"
#include "database/folder/stepframe.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;
using kalder::testing::TempDir;

// A folder with four firms: the template and FRM0001 at the step's expected
// version, FRM0002 already converted, no FRM0003, and FRM0004 of a version
// the step does not know.
class StepFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    schema::CreateDatabaseFile(folder + "/MAIN.MDB", schema::MainSchema());
    dao::CdbDBEngine engine;
    {
      dao::CdbDatabase main = engine.OpenDatabase(folder + "/MAIN.MDB");
      dao::CdbRecordset rs = main.OpenRecordset("Firma", dao::dbOpenTable);
      for (const char* name : {"A", "B", "C", "D"}) {
        rs.AddNew();
        rs.SetField("NAZWA_SKROC", dao::Variant(name));
        rs.Update();
      }
    }
    for (const auto& [name, version] : {std::pair{"FRM.MDB", 18}, std::pair{"FRM0001.MDB", 18},
                                        std::pair{"FRM0002.MDB", 19}, std::pair{"FRM0004.MDB", 12}}) {
      dao::CdbDatabase db = engine.CreateDatabase(folder + "/" + name);
      SetDbTag(db, false, version);
    }
  }

  int VersionOf(const char* name) {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/" + name);
    return GetDbTag(db);
  }

  bool HasMarker(const char* name) {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/" + name);
    return TableExists(db, "marker");
  }

  UpgradeStepFrame::Conversion Conversion(std::vector<long>& visited) {
    UpgradeStepFrame::Conversion c;
    c.expected = {18};
    c.target = 19;
    c.convert = [&visited](dao::CdbDatabase& db, bool isTemplate, long id) {
      visited.push_back(isTemplate ? 0 : id);
      db.Execute("CREATE TABLE marker (x INTEGER)");
      if (id == 1) dao::ThrowDaoError(dao::err::kNoSuchTable, "Srodek");
    };
    return c;
  }

  TempDir dir;
  std::string folder = dir.path();
};

TEST_F(StepFrameTest, ConvertsFilesOfTheExpectedVersionAndCountsFailures) {
  std::vector<long> visited;
  ScopedMsgBoxAnswers answers({IDOK, IDOK, IDOK});
  UpgradeStepFrame frame(folder, UpgradeStepFrame::WrongVersion::Ask);
  ASSERT_TRUE(frame.ReadIds("Firma"));
  EXPECT_EQ(frame.ids("Firma"), (std::vector<long>{1, 2, 3, 4}));
  frame.ConvertFiles(schema::DbKind::Firm, Conversion(visited));
  EXPECT_EQ(visited, (std::vector<long>{0, 1}));
  EXPECT_EQ(frame.failures(), 1);  // the error in FRM0001; FRM0004 was let pass with OK
  EXPECT_FALSE(frame.Finish());
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_EQ(answers.asked()[1].text,
            "Wersja bazy danych FRM0004.MDB jest niewłaściwa - ta baza danych nie zostanie zmodyfikowana");
  EXPECT_EQ(answers.asked()[2].text.rfind("Nie udało się w pełni zmodyfikować bazy danych.", 0), 0u);
  EXPECT_EQ(VersionOf("FRM.MDB"), 19);
  // Rolled back whole: it meets the step again on the next run.
  EXPECT_EQ(VersionOf("FRM0001.MDB"), 18);
  EXPECT_FALSE(HasMarker("FRM0001.MDB"));
  EXPECT_TRUE(HasMarker("FRM.MDB"));
  EXPECT_EQ(VersionOf("FRM0002.MDB"), 19);
  EXPECT_EQ(VersionOf("FRM0004.MDB"), 12);
}

TEST_F(StepFrameTest, EarlierStepsReportAnUnknownVersionAsAFailure) {
  std::vector<long> visited;
  UpgradeStepFrame::Conversion c = Conversion(visited);
  c.convert = [](dao::CdbDatabase&, bool, long) {};
  ScopedMsgBoxAnswers answers;
  UpgradeStepFrame frame(folder, UpgradeStepFrame::WrongVersion::Report);
  ASSERT_TRUE(frame.ReadIds("Firma"));
  frame.ConvertFiles(schema::DbKind::Firm, c);
  EXPECT_EQ(frame.failures(), 1);
  EXPECT_EQ(answers.asked()[0].text, "Nie można rozpoznać wersji bazy danych firmy");
  EXPECT_EQ(VersionOf("FRM0001.MDB"), 19);
}

TEST_F(StepFrameTest, MainDatabaseErrorIsShownAndCounted) {
  std::filesystem::remove(folder + "/MAIN.MDB");
  ScopedMsgBoxAnswers answers;
  UpgradeStepFrame frame(folder);
  EXPECT_FALSE(frame.ReadIds("Firma"));
  EXPECT_EQ(frame.failures(), 1);
  EXPECT_EQ(answers.asked().size(), 1u);
}

// Some steps pass over any version above the one they expect, others only
// those at or above the one they write; below, the wrong-version question.
TEST_F(StepFrameTest, VersionsPassedOverSilentlyFollowTheStepsRule) {
  struct Case {
    UpgradeStepFrame::PassOver rule;
    int version;
    bool asked;
  } cases[] = {
      {UpgradeStepFrame::PassOver::AboveExpected, 17, true},
      {UpgradeStepFrame::PassOver::AboveExpected, 18, false},  // converted
      {UpgradeStepFrame::PassOver::AboveExpected, 19, false},
      {UpgradeStepFrame::PassOver::AtOrAboveTarget, 19, true},
      {UpgradeStepFrame::PassOver::AtOrAboveTarget, 20, false},
      {UpgradeStepFrame::PassOver::AtOrAboveTarget, 21, false},
  };
  for (const auto& c : cases) {
    {
      dao::CdbDBEngine engine;
      dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0004.MDB");
      SetDbTag(db, true, c.version);
    }
    UpgradeStepFrame::Conversion conversion;
    conversion.expected = {18};
    conversion.target = 20;
    conversion.passOver = c.rule;
    ScopedMsgBoxAnswers answers({IDOK, IDOK, IDOK});
    UpgradeStepFrame frame(folder);
    ASSERT_TRUE(frame.ReadIds("Firma"));
    frame.ConvertFiles(schema::DbKind::Firm, conversion);
    EXPECT_TRUE(frame.Finish());
    bool asked = false;
    for (const auto& a : answers.asked()) asked = asked || a.text.find("FRM0004.MDB") != std::string::npos;
    EXPECT_EQ(asked, c.asked) << c.version;
  }
}

TEST_F(StepFrameTest, MainDatabaseChangesAreRolledBackWholeOnAnError) {
  ScopedMsgBoxAnswers answers;
  UpgradeStepFrame frame(folder);
  EXPECT_FALSE(frame.ReadIds({"Firma", "Wsl"}, [](dao::CdbDatabase& main) {
    dao::CdbTableDef t = main.TableDefs["Firma"];
    t.Fields.Append(t.CreateField("added", dao::dbLong));
    main.Execute("UPDATE Firma SET NAZWA_SKROC = 'X'");
    dao::ThrowDaoError(dao::err::kNoSuchTable, "Banki");
  }));
  EXPECT_EQ(frame.failures(), 1);
  EXPECT_EQ(frame.ids("Firma").size(), 4u);
  dao::CdbDBEngine engine;
  dao::CdbDatabase main = engine.OpenDatabase(folder + "/MAIN.MDB");
  dao::CdbTableDef t = main.TableDefs["Firma"];
  EXPECT_FALSE(FieldExists(t, "added"));
  dao::CdbRecordset rs = main.OpenRecordset("SELECT count(*) FROM Firma WHERE NAZWA_SKROC = 'X'", dao::dbOpenSnapshot);
  EXPECT_EQ(rs.GetField(0).lVal(), 0);
}

}  // namespace
