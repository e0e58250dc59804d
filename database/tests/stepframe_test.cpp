#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbtag.h"
#include "database/folder/stepframe.h"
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

  UpgradeStepFrame::Conversion Conversion(std::vector<long>& visited) {
    UpgradeStepFrame::Conversion c;
    c.expected = {18};
    c.target = 19;
    c.convert = [&visited](dao::CdbDatabase& db, bool isTemplate, long id) {
      visited.push_back(isTemplate ? 0 : id);
      if (id == 1) dao::ThrowDaoError(dao::err::kNoSuchTable, "Srodek");
      db.Execute("CREATE TABLE marker (x INTEGER)");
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
  EXPECT_EQ(frame.ids(), (std::vector<long>{1, 2, 3, 4}));
  frame.ConvertFiles("FRM.MDB", "FRM%04ld.MDB", Conversion(visited));
  EXPECT_EQ(visited, (std::vector<long>{0, 1}));
  EXPECT_EQ(frame.failures(), 1);  // the error in FRM0001; FRM0004 was let pass with OK
  EXPECT_FALSE(frame.Finish());
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_EQ(answers.asked()[1].text,
            "Wersja bazy danych FRM0004.MDB jest niewłaściwa - ta baza danych nie zostanie zmodyfikowana");
  EXPECT_EQ(answers.asked()[2].text.rfind("Nie udało się w pełni zmodyfikować bazy danych.", 0), 0u);
  EXPECT_EQ(VersionOf("FRM.MDB"), 19);
  EXPECT_EQ(VersionOf("FRM0001.MDB"), 18);  // meets the step again on the next run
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
  frame.ConvertFiles("FRM.MDB", "FRM%04ld.MDB", c);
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

}  // namespace
