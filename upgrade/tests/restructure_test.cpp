// A generation-38 folder with payroll data through the driver to the current
// generation, the restructuring first; and a failing owner or firm, which
// keeps the folder at 38 until it is mended.
#include "upgrade/restructure/restructure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/restructure/copystage.h"
#include "database/legacy/recordfile.h"
#include "database/schema/schemabuild.h"
#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"
#include "upgrade/tests/legacyfolder.h"
#include "upgrade/tests/upgradetest.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

class RestructureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDialog = SetCopyDialogRunner([this](const std::string&, std::string& chosen) {
      if (!copyTo.empty()) chosen = copyTo;
      return copyTo.empty() ? 7 : 1;
    });
    folder = dir.file("Baza");
    upgradetest::MakeLegacyFolder(folder);
  }

  void TearDown() override { SetCopyDialogRunner(previousDialog); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  CopyDialogRunner previousDialog;
  std::string folder;
  std::string copyTo;
};

TEST_F(RestructureTest, AFolderOfGeneration38WithPayrollDataReachesTheCurrentOne) {
  copyTo = dir.file("Kopia");
  fs::create_directory(copyTo);
  const upgradetest::UpgradeRun run = upgradetest::RunUpgrade(folder);
  ASSERT_TRUE(run.ok) << (run.messages.empty() ? "" : run.messages.front());
  EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
  // ZLY's short data file is told.
  EXPECT_EQ(run.messages,
            std::vector<std::string>{"Plik " + folder + "/BUSINESS/1/EMPLOYEE/ZLY/eedata jest uszkodzony"});
  dao::CdbDBEngine engine;
  for (const auto& [file, kind] : {std::pair{"MAIN.MDB", schema::DbKind::Main},
                                   {"FRM0001.MDB", schema::DbKind::Firm},
                                   {"FRM0002.MDB", schema::DbKind::Firm},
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
    EXPECT_EQ(QueryTexts(main, "SELECT * FROM parms", {"from_date"}),
              std::vector<std::string>{"2019-01-01;"});
    dao::CdbDatabase owner = engine.OpenDatabase(folder + "/WSL0001.MDB");
    EXPECT_EQ(QueryTexts(owner, "SELECT * FROM aso", {"id", "nazwisko", "kod_kraju"}),
              std::vector<std::string>{"1;Nowak;PL;"});
    // (A later step adds settings of its own.)
    EXPECT_EQ(QueryTexts(owner, "SELECT * FROM pu WHERE parent_id = 1 ORDER BY from_date",
                         {"from_date"}),
              (std::vector<std::string>{"2010-01-01;", "2019-01-01;"}));
    EXPECT_EQ(QueryTexts(owner, "SELECT * FROM spouse", {"from_year", "last_name"}),
              std::vector<std::string>{"2009;Nowakowa;"});
  }
  {
    // The payroll data under KOWAL's new ID, carried on by the later steps:
    // the euro payment's rate in the one-integer form of 57.
    dao::CdbDatabase firm = engine.OpenDatabase(folder + "/FRM0001.MDB");
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM ee", {"id", "nazwisko", "imie1", "data_urodz"}),
              std::vector<std::string>{"1;Kowalski;Jan;1970-02-03;"});
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM employmt", {"ee_id", "from_date", "tpd", "stanowisko"}),
              std::vector<std::string>{"1;2001-01-02;2;Księgowa;"});
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM eeparms", {"ee_id", "from_date"}),
              std::vector<std::string>{"1;2002-01-01;"});
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM payroll", {"mth", "PESEL", "ee_id", "basic_salary"}),
              std::vector<std::string>{"24014;80010112345;1;3000;"});
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM pit4", {"mth", "p44", "first_name", "explanation"}),
              std::vector<std::string>{"24014;10;Jan;Opis;"});
    EXPECT_EQ(QueryTexts(firm, "SELECT * FROM payonact",
                         {"way", "VATN", "pay_amt", "cy_code", "xrate2", "method"}),
              std::vector<std::string>{"2;PL5260001001;250;EUR;423454;3;"});
    dao::CdbDatabase second = engine.OpenDatabase(folder + "/FRM0002.MDB");
    EXPECT_EQ(QueryTexts(second, "SELECT * FROM pms", {"mth", "closed_hr"}),
              std::vector<std::string>{"24014;True;"});
  }
  // The sources go once the folder holds 40, but for ZLY's folder, which was
  // not converted; the copy keeps them at 38.
  EXPECT_EQ(upgradetest::ListOtherFiles(folder),
            "BUSINESS\nBUSINESS/1\nBUSINESS/1/EMPLOYEE\nBUSINESS/1/EMPLOYEE/ZLY\n"
            "BUSINESS/1/EMPLOYEE/ZLY/eedata\nBUSINESS/1/EMPLOYEE/ZLY/leave.tsu\nBUSINESS/2\n"
            "BUSINESS/3\nPERSON\nPERSON/1\nPERSON/2\nTEMPLATE\nUSER\nUSER/1\n"
            "type=3\nafter=\nver2001=\n");
  EXPECT_EQ(ReadDbGeneration(copyTo), 38);
  EXPECT_TRUE(fs::exists(copyTo + "/PERSON/1/ASSOC/01/aso"));
  EXPECT_TRUE(fs::exists(copyTo + "/BUSINESS/1/EMPLOYEE/KOWAL/eedata"));
  EXPECT_TRUE(fs::exists(copyTo + "/parms.tsu"));
}

// The lines of a listing under a prefix.
std::string Under(const std::string& listing, const std::string& prefix) {
  std::string out;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) out += line + "\n";
  return out;
}

TEST_F(RestructureTest, AFailedOwnerOrFirmKeepsTheFolderAt38UntilItIsMended) {
  // The reference: the same folder restructured without a fault.
  const std::string reference = dir.file("reference");
  upgradetest::MakeLegacyFolder(reference);
  ASSERT_TRUE(upgradetest::RunUpgrade(reference).ok);
  const struct {
    const char* what;
    const char* file;  // of the failing database, the record written twice
    int keyLength;
    int recordSize;
    const char* database;
    int version;
  } cases[] = {
      {"a spouse year twice", "PERSON/1/spouse.tsu", 2, 497, "WSL0001.MDB", 19},
      {"a PIT-4 month twice", "BUSINESS/1/pit4.tsu", 4, 704, "FRM0001.MDB", 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    upgradetest::MakeLegacyFolder(folder);
    const std::string path = folder + "/" + c.file;
    std::string record(c.recordSize, '\0');
    {
      RecordFile f;
      f.Open(path, kRecReadOnly);
      ASSERT_TRUE(f.GetFirst(record.data(), c.recordSize));
    }
    WriteLegacyFile(path, c.keyLength, {record, record}, KeyType::Signed);
    const std::string prefix = fs::path(c.file).parent_path().string();
    const std::string before = Under(upgradetest::ListOtherFiles(folder), prefix);
    const upgradetest::UpgradeRun run = upgradetest::RunUpgrade(folder);
    EXPECT_FALSE(run.ok);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.back(),
              "Nie udało się w pełni zmodyfikować bazy danych.\nProszę skontaktować się z "
              "hot line-m.\nMoże być konieczne odtworzenie bazy z archiwum.");
    EXPECT_EQ(ReadDbGeneration(folder), 38);
    EXPECT_EQ(Under(upgradetest::ListOtherFiles(folder), prefix), before);
    EXPECT_TRUE(fs::exists(folder + "/parms.tsu"));
    {
      upgradetest::Folder files(folder);
      EXPECT_EQ(files.Version(c.database), c.version);
      EXPECT_EQ(files.Version("FRM0002.MDB"), 40);
      EXPECT_EQ(files.Version("WSL0002.MDB"), 40);
    }
    // Mended, the next start ends as the run without the fault.
    WriteLegacyFile(path, c.keyLength, {record}, KeyType::Signed);
    ASSERT_TRUE(upgradetest::RunUpgrade(folder).ok);
    EXPECT_EQ(upgradetest::DumpFolder(folder), upgradetest::DumpFolder(reference));
    EXPECT_EQ(upgradetest::ListOtherFiles(folder), upgradetest::ListOtherFiles(reference));
  }
}

}  // namespace
