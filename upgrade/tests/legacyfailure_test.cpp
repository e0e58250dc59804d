// A firm's legacy file that cannot be converted is told, keeps the firm's
// database where it was and the file itself, and the folder at its
// generation; once it is mended the next start completes.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"
#include "upgrade/steps/amortend.h"
#include "upgrade/tests/upgradetest.h"

namespace {

using namespace upgradetest;
namespace fs = std::filesystem;

TEST(LegacyFailure, AShortPaymentReferenceFileKeepsItsFirmUntilItIsMended) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, 34);
  const std::string prRef = path + "/BUSINESS/1/PrRef";
  fs::create_directories(path + "/BUSINESS/1");
  fs::create_directories(path + "/BUSINESS/2");
  ASSERT_TRUE(kalder::testing::WriteFile(prRef, std::string(1000, '\x81')));
  ASSERT_TRUE(kalder::testing::WriteFile(path + "/BUSINESS/2/PrRef", std::string(1024, '\0')));
  const UpgradeRun failed = RunUpgrade(path);
  EXPECT_FALSE(failed.ok);
  ASSERT_EQ(failed.messages.size(), 2u);
  EXPECT_EQ(failed.messages[0], "Plik " + prRef + " jest uszkodzony");
  EXPECT_EQ(failed.messages[1].rfind("Nie udało się w pełni zmodyfikować bazy danych.", 0), 0u);
  EXPECT_EQ(ReadDbGeneration(path), 34);
  EXPECT_TRUE(fs::exists(prRef));
  {
    Folder folder(path);
    EXPECT_EQ(folder.Version("FRM0001.MDB"), 31);
    EXPECT_EQ(folder.Version("FRM0002.MDB"), 35);
  }
  // The other firm's source stays until the step is done.
  EXPECT_TRUE(fs::exists(path + "/BUSINESS/2/PrRef"));

  std::string mended(1024, '\0');
  mended[0] = '\x81';
  ASSERT_TRUE(kalder::testing::WriteFile(prRef, mended));
  ASSERT_TRUE(RunUpgrade(path).ok);
  EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  EXPECT_FALSE(fs::exists(prRef));
  EXPECT_FALSE(fs::exists(path + "/BUSINESS/2/PrRef"));
  Folder folder(path);
  EXPECT_EQ(folder.Count("FRM0001.MDB", "SELECT * FROM payref"), 1);
  EXPECT_EQ(folder.Count("FRM0002.MDB", "SELECT * FROM payref"), 0);
}

// Two invoices of one series, type, year and number cannot take the unique
// numbering: that firm's file stays wholly at 26 and the folder at 27 until
// they are mended.
TEST(LegacyFailure, RepeatedInvoiceNumbersKeepTheirFirmUntilMended) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, 27);
  std::int32_t repeated = 0;
  {
    Folder folder(path);
    const Values invoice = {{"Year", dao::Variant::Short(2017)}, {"Type", dao::Variant::Short(1)},
                            {"No", dao::Variant::Long(7)}};
    folder.AddRow("FRM0001.MDB", "Invoice", invoice);
    repeated = folder.AddRow("FRM0001.MDB", "Invoice", invoice);
    folder.AddRow("FRM0002.MDB", "Invoice", invoice);
  }
  const UpgradeRun failed = RunUpgrade(path);
  EXPECT_FALSE(failed.ok);
  ASSERT_EQ(failed.messages.size(), 2u);
  EXPECT_EQ(failed.messages[0],
            "Nie można zmodyfikować bazy danych FRM0001.MDB: te same numery mają faktury "
            "(seria, rodzaj, rok, numer):\nseria \"\", rodzaj 1, rok 2017, numer 7: 2 faktury\n"
            "Baza danych nie została zmieniona. Po poprawieniu numerów proszę ponownie uruchomić "
            "program.");
  EXPECT_EQ(ReadDbGeneration(path), 27);
  {
    Folder folder(path);
    EXPECT_EQ(folder.Version("FRM0001.MDB"), 26);
    EXPECT_TRUE(folder.HasField("FRM0001.MDB", "Invoice", "Year"));
    EXPECT_FALSE(folder.HasField("FRM0001.MDB", "Invoice", "per"));
    EXPECT_EQ(folder.Version("FRM0002.MDB"), 29);
    folder.Db("FRM0001.MDB").Execute("UPDATE Invoice SET No = 8 WHERE ID = ?", 0,
                                     {dao::Variant::Long(repeated)});
  }
  ASSERT_TRUE(RunUpgrade(path).ok);
  EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  Folder folder(path);
  EXPECT_EQ(folder.Count("FRM0001.MDB", "SELECT * FROM Invoice WHERE per = 26221"), 2);
}

// An asset whose end of amortisation is stored as 2050 needs the schedule of
// the fixed assets: without it that firm's file stays at 16 (the other
// converts, the owners wait); with it the end is the schedule's.
TEST(LegacyFailure, AnAmortisationEndOf2050WaitsForTheSchedule) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, 16);
  {
    Folder folder(path);
    folder.AddRow("FRM0001.MDB", "Srodek",
                  {{"Lp", dao::Variant::Long(1)}, {"okreslenie", dao::Variant::Text("Samochód")},
                   {"data_przyj", DateValue(2010, 3, 15)}, {"wart_pocz", Money(50000)},
                   {"degres", dao::Variant::Bool(true)}, {"likwid", dao::Variant::Short(0)},
                   {"data_likwid", DateValue(2012, 1, 1)}, {"data_konc", DateValue(2050, 12, 31)}});
    folder.AddRow("FRM0001.MDB", "Srodek",
                  {{"Lp", dao::Variant::Long(2)}, {"data_konc", DateValue(2020, 1, 31)}});
  }
  const AmortisationEnd installed = GetAmortisationEnd();
  SetAmortisationEnd({});
  const UpgradeRun failed = RunUpgrade(path);
  EXPECT_FALSE(failed.ok);
  ASSERT_EQ(failed.messages.size(), 2u);
  EXPECT_EQ(failed.messages[0],
            "Nie można zmodyfikować bazy danych FRM0001.MDB: nie można obliczyć końca amortyzacji "
            "środka trwałego \"Samochód\" (ID 1), bo program nie ma modułu środków trwałych.\n"
            "Baza danych nie została zmieniona.");
  EXPECT_EQ(ReadDbGeneration(path), 16);
  {
    Folder folder(path);
    EXPECT_EQ(folder.Version("FRM0001.MDB"), 16);
    EXPECT_FALSE(folder.HasTable("FRM0001.MDB", "edeklar"));
    EXPECT_EQ(folder.Version("FRM0002.MDB"), 17);
    EXPECT_EQ(folder.Version("WSL0001.MDB"), 0);
  }

  std::vector<AmortisedAsset> asked;
  SetAmortisationEnd([&](dao::CdbDatabase&, const AmortisedAsset& asset) {
    asked.push_back(asset);
    return MakePackedDate(2030, 6, 30);
  });
  const bool ok = RunUpgrade(path).ok;
  SetAmortisationEnd(installed);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].accepted, MakePackedDate(2010, 3, 15));
  EXPECT_EQ(asked[0].initialValue, CAmount::FromParts(50000, 0));
  EXPECT_TRUE(asked[0].degressive);
  EXPECT_EQ(asked[0].liquidated, 0u);  // not liquidated: its date is not taken
  Folder folder(path);
  EXPECT_EQ(folder.Value("FRM0001.MDB", "SELECT data_konc FROM Srodek WHERE Lp = 1"), DateValue(2030, 6, 30));
  EXPECT_EQ(folder.Value("FRM0001.MDB", "SELECT data_konc FROM Srodek WHERE Lp = 2"), DateValue(2020, 1, 31));
}

// A firm or owner file of a version the step does not expect is told in the
// step's own words and left as it was; the folder stays at its generation.
TEST(LegacyFailure, AnUnexpectedVersionIsToldInTheStepsOwnWords) {
  const struct {
    int generation;
    const char* file;
    int version;
    const char* text;
  } cases[] = {
      {12, "FRM0001.MDB", 5, "Nie można rozpoznać wersji bazy danych firmy"},
      {13, "FRM0001.MDB", 12, "Nie można rozpoznać wersji bazy danych firmy"},
      {15, "FRM0001.MDB", 14, "Nie można rozpoznać wersji bazy danych firmy"},
      {16, "FRM0001.MDB", 15, "Niedopuszczalna wersja bazy danych firmy"},
      {17, "FRM0001.MDB", 16, "Nie można rozpoznać wersji bazy danych firmy"},
      {18, "WSL0001.MDB", 16, "Niedopuszczalna wersja bazy danych właściciela"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generation);
    kalder::testing::ScopedSandbox sandbox;
    kalder::testing::TempDir dir;
    const std::string path = dir.file("db");
    MakeFolderAtGeneration(path, c.generation);
    {
      Folder folder(path);
      SetDbTag(folder.Db(c.file), HasDbTag(folder.Db(c.file)), c.version);
    }
    const UpgradeRun run = RunUpgrade(path);
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0], c.text);
    EXPECT_EQ(ReadDbGeneration(path), c.generation);
    Folder folder(path);
    EXPECT_EQ(folder.Version(c.file), c.version);
  }
}

}  // namespace
