// A generation-38 folder through the driver to the current generation, the
// restructuring first (firms without legacy payroll data: their schema stage
// alone).
#include "upgrade/restructure/restructure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/dates/packeddate.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/folder/upgradechain.h"
#include "database/legacy/recordmanager.h"
#include "database/restructure/copystage.h"
#include "database/restructure/firmphase.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"
#include "upgrade/tests/upgradetest.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

std::string Bytes(std::size_t size,
                  std::initializer_list<std::pair<std::size_t, std::string>> parts) {
  std::string r(size, '\0');
  for (const auto& [at, text] : parts) r.replace(at, text.size(), text);
  return r;
}

std::string Le(std::uint32_t v, std::size_t n = 4) {
  return std::string(reinterpret_cast<const char*>(&v), n);
}

class RestructureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    upgradetest::InstallSteps();
    std::map<int, UpgradeStep> steps;
    for (int g = 40; g < 64; ++g)
      if (UpgradeStep s = GetUpgradeStep(g)) steps[g] = s;
    steps[38] = [this](const std::string& f) {
      return RestructureDatabase(f, [this](const std::string& folder, const std::vector<int>& firms,
                                           StepProgress& progress, std::vector<int>& leftAlone) {
        firmsSeen = firms;
        return RestructureFirmDatabases(folder, firms, progress, leftAlone, {});
      });
    };
    scoped = std::make_unique<ScopedUpgradeSteps>(std::move(steps), LoadBuiltInRecordManager);
    previousDialog = SetCopyDialogRunner([this](const std::string&, std::string& chosen) {
      if (!copyTo.empty()) chosen = copyTo;
      return copyTo.empty() ? 7 : 1;
    });
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 3, 2);
    fs::create_directories(folder + "/TEMPLATE");
    fs::create_directories(folder + "/USER/1");
    for (const char* firm : {"1", "2", "3"}) fs::create_directories(folder + "/BUSINESS/" + firm);
    const std::string person = folder + "/PERSON/1/ASSOC/01";
    fs::create_directories(person);
    ASSERT_TRUE(WriteFile(person + "/aso", Bytes(640, {{0, "Nowak"}, {95, "Polska"}})));
    WriteLegacyFile(person + "/PodstUb.tsu", 4, {Bytes(31, {{0, Le(MakePackedDate(2019, 1, 1))}})},
                    KeyType::Unsigned);
    WriteLegacyFile(folder + "/PERSON/1/spouse.tsu", 2,
                    {Bytes(497, {{0, Le(2009, 2)}, {18, "Nowakowa"}})}, KeyType::Signed);
    fs::create_directories(folder + "/PERSON/2");
    WriteLegacyFile(folder + "/PERSON/2/PodstUb.tsu", 4,
                    {Bytes(31, {{0, Le(MakePackedDate(2018, 1, 1))}})}, KeyType::Unsigned);
    WriteLegacyFile(folder + "/parms.tsu", 4, {Bytes(151, {{0, Le(MakePackedDate(2019, 1, 1))}})},
                    KeyType::Unsigned);
    WriteLegacyFile(folder + "/waluty.tsu", 3, {Bytes(131, {{0, "EUR"}, {3, "euro"}})});
    platform::win::WritePrivateProfileString("database", "ver2001", "1",
                                             GetDatabaseIniPath(folder));
  }

  void TearDown() override { SetCopyDialogRunner(previousDialog); }

  std::vector<std::string> LegacyFilesLeft() {
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.path().extension() == ".tsu") left.push_back(fs::relative(e.path(), folder));
    return left;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::unique_ptr<ScopedUpgradeSteps> scoped;
  CopyDialogRunner previousDialog;
  std::string folder;
  std::string copyTo;
  std::vector<int> firmsSeen{-1};
};

TEST_F(RestructureTest, AFolderOfGeneration38ReachesTheCurrentOne) {
  copyTo = dir.file("Kopia");
  fs::create_directory(copyTo);
  const upgradetest::UpgradeRun run = upgradetest::RunUpgrade(folder);
  ASSERT_TRUE(run.ok) << (run.messages.empty() ? "" : run.messages.front());
  EXPECT_EQ(ReadDbGeneration(folder), 64);
  EXPECT_EQ(firmsSeen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.messages, std::vector<std::string>{});
  dao::CdbDBEngine engine;
  for (const auto& [file, kind] : {std::pair{"MAIN.MDB", schema::DbKind::Main},
                                   {"FRM0001.MDB", schema::DbKind::Firm},
                                   {"FRM0003.MDB", schema::DbKind::Firm},
                                   {"WSL0001.MDB", schema::DbKind::Owner},
                                   {"WSL0002.MDB", schema::DbKind::Owner}}) {
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/" + file);
    EXPECT_EQ(schema::CompareWithSchema(db, schema::SchemaOf(kind)), std::vector<std::string>{})
        << file;
  }
  {
    dao::CdbDatabase main = engine.OpenDatabase(folder + "/MAIN.MDB");
    EXPECT_EQ(QueryTexts(main, "SELECT * FROM pu ORDER BY parent_id", {"parent_id", "from_date"}),
              std::vector<std::string>{"2;2018-01-01;"});
    EXPECT_EQ(QueryTexts(main, "SELECT * FROM waluty", {"symbol", "name"}),
              std::vector<std::string>{"EUR;euro;"});
    dao::CdbDatabase owner = engine.OpenDatabase(folder + "/WSL0001.MDB");
    EXPECT_EQ(QueryTexts(owner, "SELECT * FROM aso", {"id", "nazwisko", "kod_kraju"}),
              std::vector<std::string>{"1;Nowak;PL;"});
    // (A later step adds settings of its own.)
    EXPECT_THAT(QueryTexts(owner, "SELECT * FROM pu", {"parent_id", "from_date"}),
                ::testing::Contains("1;2019-01-01;"));
    EXPECT_EQ(QueryTexts(owner, "SELECT * FROM spouse", {"from_year", "last_name"}),
              std::vector<std::string>{"2009;Nowakowa;"});
  }
  // The sources go once the folder holds 40; the copy keeps them at 38.
  EXPECT_EQ(LegacyFilesLeft(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder + "/PERSON/1/ASSOC"));
  const std::string ini = GetDatabaseIniPath(folder);
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "type", "", ini), "3");
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "ver2001", "none", ini), "none");
  EXPECT_EQ(ReadDbGeneration(copyTo), 38);
  EXPECT_TRUE(fs::exists(copyTo + "/PERSON/1/ASSOC/01/aso"));
  EXPECT_TRUE(fs::exists(copyTo + "/parms.tsu"));
}

TEST_F(RestructureTest, AFailedOwnerKeepsTheFolderAt38WithEveryLegacyFile) {
  // A spouse year twice: the owner's pass fails, the other owner converts.
  WriteLegacyFile(folder + "/PERSON/1/spouse.tsu", 2,
                  {Bytes(497, {{0, Le(2009, 2)}}), Bytes(497, {{0, Le(2009, 2)}})},
                  KeyType::Signed);
  const auto before = LegacyFilesLeft();
  const upgradetest::UpgradeRun run = upgradetest::RunUpgrade(folder);
  EXPECT_FALSE(run.ok);
  ASSERT_FALSE(run.messages.empty());
  EXPECT_EQ(
      run.messages.back(),
      "Nie udało się w pełni zmodyfikować bazy danych.\nProszę skontaktować się z hot line-m.\n"
      "Może być konieczne odtworzenie bazy z archiwum.");
  EXPECT_EQ(ReadDbGeneration(folder), 38);
  EXPECT_EQ(LegacyFilesLeft(), before);
  EXPECT_TRUE(fs::exists(folder + "/PERSON/1/ASSOC/01/aso"));
  dao::CdbDBEngine engine;
  dao::CdbDatabase failed = engine.OpenDatabase(folder + "/WSL0001.MDB");
  EXPECT_EQ(GetDbTag(failed), 19);
  dao::CdbDatabase other = engine.OpenDatabase(folder + "/WSL0002.MDB");
  EXPECT_EQ(GetDbTag(other), 40);
  failed.Close();
  other.Close();
  // Mended, the next start completes.
  WriteLegacyFile(folder + "/PERSON/1/spouse.tsu", 2, {Bytes(497, {{0, Le(2009, 2)}})},
                  KeyType::Signed);
  const upgradetest::UpgradeRun again = upgradetest::RunUpgrade(folder);
  ASSERT_TRUE(again.ok) << (again.messages.empty() ? "" : again.messages.front());
  EXPECT_EQ(ReadDbGeneration(folder), 64);
  EXPECT_EQ(LegacyFilesLeft(), std::vector<std::string>{});
}

}  // namespace
