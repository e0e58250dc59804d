// The main database's part of the restructuring of generation 38: every
// legacy source into its table in one transaction, or nothing at all.
#include "upgrade/restructure/mainphase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/folder/stepprogress.h"
#include "database/schema/schemabuild.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

class MainPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 2, 2);
    fs::create_directories(folder + "/PERSON/1");
    fs::create_directories(folder + "/PERSON/2");
    std::string parms =
        LegacyRecord(151).At(0, MakePackedDate(2019, 1, 1)).At<std::int64_t>(4, 1112500).bytes;
    WriteLegacyFile(folder + "/parms.tsu", 4, {parms}, KeyType::Unsigned);
    WriteLegacyFile(folder + "/waluty.tsu", 3,
                    {LegacyRecord(131).Text(0, "EUR").Text(3, "euro").bytes});
    // Two periods and the start of a third, which is not read.
    ASSERT_TRUE(
        WriteFile(folder + "/PERSON/1/obs", LegacyRecord(200)
                                                .At(0, MakePackedDate(2001, 2, 31))
                                                .Text(8, "ZUS")
                                                .Text(12, "zasi\xB3\x65k")  // Windows-1250 "ł"
                                                .At(96, MakePackedDate(2002, 1, 1))
                                                .At(100, MakePackedDate(2002, 13, 1))
                                                .bytes));
    WriteLegacyFile(folder + "/PERSON/2/PodstUb.tsu", 4,
                    {LegacyRecord(31)
                         .At(0, MakePackedDate(2019, 1, 1))
                         .At(4, CAmount::kNullRaw)
                         .At<std::int64_t>(12, 0)
                         .At<std::int64_t>(20, 31250000)
                         .At<std::uint8_t>(28, 1)
                         .At<std::uint8_t>(29, 255)
                         .At<std::uint8_t>(30, 2)
                         .bytes},
                    KeyType::Unsigned);
  }

  std::vector<std::string> Differences(int generation) {
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/MAIN.MDB");
    return schema::CompareWithSchema(db, schema::SchemaAt(schema::DbKind::Main, generation));
  }

  std::vector<std::string> Rows(const std::string& sql, std::initializer_list<const char*> fields) {
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/MAIN.MDB");
    return QueryTexts(db, sql, fields);
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  std::string folder;
  RecordingProgress progress;
};

TEST_F(MainPhaseTest, TheMainDatabaseReachesGeneration40WithEveryLegacySource) {
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(RestructureMainDatabase(folder, {1, 2}, {1, 2}, progress));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_EQ(progress.texts, std::vector<std::string>{"Modyfikacja głównej bazy danych..."});
  EXPECT_EQ(progress.range, 5);
  // The driver stamps the main database's mark when it writes the generation.
  EXPECT_EQ(Differences(40), std::vector<std::string>{"version mark 38, declared 40"});
  EXPECT_EQ(Rows("SELECT * FROM parms", {"from_date", "koszt_prac", "ppk0_ee"}),
            std::vector<std::string>{"2019-01-01;111.25;;"});
  EXPECT_EQ(Rows("SELECT * FROM waluty", {"symbol", "name"}),
            std::vector<std::string>{"EUR;euro;"});
  // 31 February counts on into March; month 13 is the date 0.
  EXPECT_EQ(Rows("SELECT * FROM obs ORDER BY from_date",
                 {"parent_id", "from_date", "thru_date", "typ", "comment"}),
            (std::vector<std::string>{"1;2001-03-03;;ZUS;zasiłek;", "1;2002-01-01;1899-12-30;;;"}));
  EXPECT_EQ(Rows("SELECT * FROM pu", {"parent_id", "from_date", "emeryt", "chorob", "zdrow", "sw",
                                      "krotnosc", "no_fp"}),
            std::vector<std::string>{"2;2019-01-01;;0;3125;1;0;True;"});
}

TEST_F(MainPhaseTest, AFailureLeavesTheMainDatabaseAsItWas) {
  const struct {
    const char* what;
    std::function<void(const std::string& folder)> spoil;
    const char* message;  // the start of the message shown
  } cases[] = {
      {"a period without its first day",
       [](const std::string& f) {
         ASSERT_TRUE(WriteFile(f + "/PERSON/2/obs", std::string(96, '\0')));
       },
       nullptr},
      {"a garbled settings file",
       [](const std::string& f) {
         std::string bytes = kalder::testing::ReadFile(f + "/PERSON/2/PodstUb.tsu");
         bytes[bytes.size() - 6] ^= 0x11;
         ASSERT_TRUE(WriteFile(f + "/PERSON/2/PodstUb.tsu", bytes));
       },
       "Błąd bazodanowy nr 7 - uszkodzony plik\nPlik: "},
      {"a periods file that cannot be read",
       [](const std::string& f) {
         fs::remove(f + "/PERSON/1/obs");
         fs::create_directory(f + "/PERSON/1/obs");
       },
       "Problem z plikiem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    SetUp();
    c.spoil(folder);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(RestructureMainDatabase(folder, {1, 2}, {1, 2}, progress));
    ASSERT_EQ(answers.asked().size(), 1u);
    if (c.message) {
      EXPECT_EQ(answers.lastText().rfind(c.message, 0), 0u) << answers.lastText();
    }
    EXPECT_EQ(Differences(38), std::vector<std::string>{});
  }
}

}  // namespace
