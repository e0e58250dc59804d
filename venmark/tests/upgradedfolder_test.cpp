// A database folder of every generation the program upgrades from, made from
// that generation's schema file, is brought to the current generation by the
// start-up and then holds what a new folder holds, table by table and column
// by column; the records of the books are saved into it and read back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/folder/databaseini.h"
#include "database/pool/dbpool.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "platform/win/staging.h"
#include "venmark/subsystems.h"
#include "venmark/tests/upgradechecks.h"

namespace {

namespace dao = platform::dao;

constexpr std::int32_t kFirm = 1;

std::vector<int> UpgradedGenerations() {
  std::vector<int> out;
  for (int g = kOldestGeneration; g < kCurrentGeneration; ++g)
    if (g != 28 && g != 39) out.push_back(g);
  return out;
}

class UpgradedFolderTest : public ::testing::Test {
 protected:
  UpgradedFolderTest() {
    static std::once_flag once;
    std::call_once(once, [] {
      kalder::testing::EnsureApplication();
      InstallSubsystems();
    });
  }
  ~UpgradedFolderTest() override {
    firm.Release();
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  std::vector<schema::DatabaseDecl> NewFolderCatalogs() {
    return upgradechecks::NewFolderCatalogs(dir.file("new"));
  }
  bool Upgrade(const std::string& path) { return upgradechecks::UpgradeAtStart(path); }

  // The folder opened as the program opens it after the start-up.
  void OpenAsProgram(const std::string& path) {
    SetDatabaseFolder(path);
    SetMainDatabase(GetDbEngine().OpenDatabase(path + "/MAIN.MDB"));
    InitDatabaseId();
    OpenFirmDatabase(firm, kFirm);
    ASSERT_FALSE(firm.IsEmpty());
  }
  dao::CdbDatabase& FirmDb() { return *firm.GetDatabase(); }

  void ExpectAsNew(const std::string& path, const std::vector<schema::DatabaseDecl>& current) {
    upgradechecks::ExpectAsNew(path, current);
  }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  // Nothing here has to outlive a crash: the commits skip their syncs.
  platform::win::UnsyncedFolderScope unsynced{dir.path()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  DbRef firm;
};

class UpgradedFolder : public UpgradedFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpgradedFolder, HoldsWhatANewFolderHoldsAndKeepsWhatIsSaved) {
  const int generation = GetParam();
  const std::vector<schema::DatabaseDecl> current = NewFolderCatalogs();
  const std::string path = dir.file("old");
  MakeFolderAtGeneration(path, generation, 1, 1);
  ASSERT_TRUE(Upgrade(path));
  ASSERT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  ExpectAsNew(path, current);
  // Whatever the records' saving and reading tell fails.
  ScopedMsgBoxAnswers told;
  OpenAsProgram(path);
  upgradechecks::SaveAndReadEachKind(kFirm, FirmDb());
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
}

INSTANTIATE_TEST_SUITE_P(Generations, UpgradedFolder, ::testing::ValuesIn(UpgradedGenerations()));

// The folders the previous releases made (upgrade/tests/data/gen65 to
// gen71: their wizard, a firm with a sealed KSeF token, a document, a
// payroll row, an asset (from 66 a car, from 67 a sale with its KSeF number,
// from 68 one issued outside KSeF, from 69 the row's reduction, from 70 an
// invoice and its correction, at 71 a supply in the OSS register) and a bill
// typed through its stores; its secret key beside it) are brought up by the
// start-up, hold what a new folder holds, read what was typed there and take
// new records of every kind.
class PreviousRelease : public UpgradedFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(PreviousRelease, ItsFolderIsUpgradedReadsItsRecordsAndTakesNewOnes) {
  const std::vector<schema::DatabaseDecl> current = NewFolderCatalogs();
  const std::string name = "gen" + std::to_string(GetParam());
  const std::string path = dir.file(name);
  std::filesystem::copy(std::string(KALDER_SOURCE_DIR) + "/upgrade/tests/data/" + name, path,
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(path + "/USER/0");
  std::filesystem::create_directories(platform::win::ConfigDir());
  std::filesystem::copy_file(std::string(KALDER_SOURCE_DIR) + "/upgrade/tests/data/" + name + "-config/secret.key",
                             platform::win::ConfigDir() + "/secret.key");
  ASSERT_EQ(ReadDbGeneration(path), GetParam());
  // Archived today, as the start-up asks before it changes anything.
  ASSERT_TRUE(WriteFullBackupDate(path, GetToday().ToPacked()));
  ASSERT_TRUE(Upgrade(path));
  ASSERT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  ExpectAsNew(path, current);
  ScopedMsgBoxAnswers told;
  OpenAsProgram(path);
  upgradechecks::ExpectThePreviousReleasesRecords(FirmDb(), GetParam());
  upgradechecks::SaveAndReadEachKind(kFirm, FirmDb());
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
}

INSTANTIATE_TEST_SUITE_P(Releases, PreviousRelease, ::testing::Values(65, 66, 67, 68, 69, 70, 71));

}  // namespace
