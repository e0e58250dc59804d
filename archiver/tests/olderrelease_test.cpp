// The archives the previous releases made of their own folders
// (upgrade/tests/data/gen65-archives to gen71-archives, made by that
// release's archiver; the folder beside them) go back after the folder was upgraded: the whole
// database, which the next start upgrades again after asking its questions,
// and the firm's, whose database is brought up as it is restored. Each time
// the folder holds what a new one holds, reads what that release typed and
// takes new records of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/objects/objinfo.h"
#include "archiver/run/archiving.h"
#include "archiver/run/restoring.h"
#include "archiver/tests/archivertest.h"
#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat_scope.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbpool.h"
#include "documents/install/documentsinstall.h"
#include "firms/firmsinstall.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "platform/win/staging.h"
#include "upgrade/install/upgradeinstall.h"
#include "venmark/tests/upgradechecks.h"

namespace backup::testing {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;

const std::string kData = std::string(KALDER_SOURCE_DIR) + "/upgrade/tests/data";

class PreviousReleaseArchives : public ::testing::TestWithParam<int> {
 protected:
  PreviousReleaseArchives() {
    static std::once_flag once;
    std::call_once(once, [] {
      InstallFirmsServices();
      InstallDocumentsServices();
      InstallUpgradeSteps();
    });
    fs::create_directories(platform::win::ConfigDir());
    fs::copy_file(kData + "/" + name + "-config/secret.key", platform::win::ConfigDir() + "/secret.key");
    current = upgradechecks::NewFolderCatalogs(dir.file("new"));
    // The previous release's folder, upgraded by the start-up after an
    // archive of today.
    fs::copy(kData + "/" + name, path, fs::copy_options::recursive);
    fs::create_directories(path + "/USER/0");
    EXPECT_TRUE(WriteFullBackupDate(path, GetToday().ToPacked()));
    EXPECT_TRUE(upgradechecks::UpgradeAtStart(path));
    EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
    ClearLog();
  }
  ~PreviousReleaseArchives() override { Close(); }

  // The folder opened as the program opens it after the start-up.
  dao::CdbDatabase& OpenAsProgram() {
    SetDatabaseFolder(path);
    SetMainDatabase(GetDbEngine().OpenDatabase(path + "/MAIN.MDB"));
    InitDatabaseId();
    OpenFirmDatabase(firm, 1);
    EXPECT_FALSE(firm.IsEmpty());
    return *firm.GetDatabase();
  }
  // The program ended: nothing of the folder is held.
  void Close() {
    firm.Release();
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  int FileMark(const std::string& file) {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(path + "/" + file, false, true);
    const int mark = GetDbTag(db);
    db.Close();
    return mark;
  }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  platform::win::UnsyncedFolderScope unsynced{dir.path()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const std::string name = "gen" + std::to_string(GetParam());
  const std::string path = dir.file(name);
  std::vector<schema::DatabaseDecl> current;
  DbRef firm;
};

TEST_P(PreviousReleaseArchives, TheWholeArchiveGoesBackAndTheNextStartUpgradesItAgain) {
  {
    ScopedMsgBoxAnswers told;
    // Typed after the upgrade: the archive takes the folder back before it.
    upgradechecks::SaveAndReadAPurchaseDocument(OpenAsProgram(), 1);
    Close();
    ObjInfo whole;
    whole.folder = name;
    ASSERT_TRUE(RestoreArchive(path, 0, whole, [&] { return kData + "/" + name + "-archives/FULLDB.kbak"; }))
        << HeadlessLog().Text();
    for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
  }
  EXPECT_EQ(ReadDbGeneration(path), GetParam());
  EXPECT_EQ(FileMark("MAIN.MDB"), GetParam());
  EXPECT_EQ(FileMark("FRM0001.MDB"), GetParam());
  // The start-up wants an archive of the folder as it now is; the user makes
  // one, and the next start asks its questions and upgrades.
  {
    ScopedMsgBoxAnswers told;
    ObjInfo whole;
    whole.folder = name;
    ASSERT_TRUE(ArchiveDatabase(path, dir.path(), 0, whole, [&](const std::string&) { return dir.file("a.kbak"); }))
        << HeadlessLog().Text();
    for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
  }
  std::vector<std::string> asked;
  ASSERT_TRUE(upgradechecks::UpgradeAtStart(path, &asked));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].find("Baza danych wymaga zmiany struktury."), std::string::npos) << asked[0];
  EXPECT_NE(asked[0].find("Czy zrobiłeś taką kopię?"), std::string::npos) << asked[0];
  EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  upgradechecks::ExpectAsNew(path, current);
  ScopedMsgBoxAnswers told;
  dao::CdbDatabase& db = OpenAsProgram();
  upgradechecks::ExpectThePreviousReleasesRecords(db, GetParam());
  // The document typed after the archive was made went with the folder: the
  // release's own are left (from 67 a sale besides the purchase, from 68 a
  // second one).
  EXPECT_EQ(Rows(path + "/FRM0001.MDB", "SELECT COUNT(*) FROM Ledger"),
            std::vector<std::string>{GetParam() >= 68 ? "3|" : GetParam() >= 67 ? "2|" : "1|"});
  upgradechecks::SaveAndReadEachKind(1, db);
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
}

TEST_P(PreviousReleaseArchives, TheFirmsArchiveGoesBackBroughtUpToTheCurrentVersion) {
  ScopedMsgBoxAnswers told;
  ObjInfo target;
  target.Set(1, "", "Piekarnia Zorza", "7740001454");
  ASSERT_TRUE(RestoreArchive(path, 1, target, [&] { return kData + "/" + name + "-archives/FRM0001.kbak"; }))
      << HeadlessLog().Text();
  EXPECT_NE(HeadlessLog().Text().find("Modyfikacja bazy danych " + FirmDatabasePathIn(path, 1) + " z wersji " +
                                      std::to_string(GetParam()) + "\n"),
            std::string::npos)
      << HeadlessLog().Text();
  EXPECT_EQ(FileMark("FRM0001.MDB"), kFirmFileVersion);
  upgradechecks::ExpectFileAsNew(path, current, 1);
  // The folder's next start has nothing to do.
  std::vector<std::string> asked;
  ASSERT_TRUE(upgradechecks::UpgradeAtStart(path, &asked));
  EXPECT_TRUE(asked.empty()) << asked.front();
  dao::CdbDatabase& db = OpenAsProgram();
  upgradechecks::ExpectThePreviousReleasesRecords(db, GetParam());
  upgradechecks::SaveAndReadEachKind(1, db);
  for (const MsgBoxRequest& m : told.asked()) ADD_FAILURE() << m.text;
}

INSTANTIATE_TEST_SUITE_P(Releases, PreviousReleaseArchives, ::testing::Values(65, 66, 67, 68, 69, 70, 71));

}  // namespace
}  // namespace backup::testing
