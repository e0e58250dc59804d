// The owner databases' part of the restructuring of generation 38.
#include "database/restructure/ownerphase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/notes/notescodec.h"
#include "database/folder/dbtag.h"
#include "database/folder/stepprogress.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

class OwnerPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 0, 2);
    const std::string assoc = folder + "/PERSON/1/ASSOC";
    for (const char* f : {"A2", "B", "C", "DLUGANAZWA"}) fs::create_directories(assoc + "/" + f);
    ASSERT_TRUE(WriteFile(assoc + "/x.txt", "x"));
    ASSERT_TRUE(WriteFile(assoc + "/A2/notes", "n"));  // no data file: skipped, kept
    ASSERT_TRUE(WriteFile(assoc + "/B/aso", LegacyRecord(700)
                                                .Text(0, "Nowak")
                                                .Text(31, "Anna")
                                                .At(63, MakePackedDate(1980, 5, 17))
                                                .Text(95, "polska")
                                                .Text(340, "a@b.pl")
                                                .Text(371, "0570")
                                                .At<std::uint8_t>(378, 1)
                                                .bytes));
    ASSERT_TRUE(WriteFile(assoc + "/C/aso", LegacyRecord(640)
                                                .Text(0, std::string(31, 'K'))  // no zero: 30 taken
                                                .Text(95, "Niemcy")
                                                .Text(340, "stary@b.pl")
                                                .Text(392, "DE")
                                                .Text(395, "nowy@b.pl")
                                                .bytes));
    std::string notes = std::string("Uwagi o \xB3\x61wce", 13) + '\0' + "reszta";
    EncodeNoteBytes(notes.data(), notes.size(), notes.data());
    ASSERT_TRUE(WriteFile(assoc + "/C/notes", notes));
    ASSERT_TRUE(
        WriteFile(assoc + "/C/obs", LegacyRecord(96).At(0, MakePackedDate(2020, 1, 1)).bytes));
    WriteLegacyFile(assoc + "/C/PodstUb.tsu", 4,
                    {LegacyRecord(31).At(0, MakePackedDate(2020, 2, 1)).bytes}, KeyType::Unsigned);
    WriteLegacyFile(
        folder + "/PERSON/1/spouse.tsu", 2,
        {LegacyRecord(497).At<std::int16_t>(0, 2009).Text(18, "Kowalska").Text(132, "!-").bytes,
         LegacyRecord(497).At<std::int16_t>(0, 2005).At(77, MakePackedDate(1981, 1, 2)).bytes},
        KeyType::Signed);
  }

  dao::CdbDatabase Open(int owner) {
    char name[32];
    std::snprintf(name, sizeof name, "/WSL%04d.MDB", owner);
    return engine.OpenDatabase(folder + name);
  }

  std::vector<std::string> Listing(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  std::string folder;
  RecordingProgress progress;
};

TEST_F(OwnerPhaseTest, PersonsAndSpouseReachTheOwnersDatabaseInNameOrder) {
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(RestructureOwnerDatabases(folder, {1}, progress));
  EXPECT_EQ(progress.texts, std::vector<std::string>{"Modyfikacja bazy danych WSL0001.MDB ..."});
  // The person without a data file is told and skipped; its folder stays.
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("A2/aso"), std::string::npos) << answers.lastText();
  EXPECT_EQ(Listing(folder + "/PERSON/1/ASSOC"), std::vector<std::string>{"A2"});
  dao::CdbDatabase db = Open(1);
  EXPECT_EQ(GetDbTag(db), 40);
  EXPECT_EQ(schema::CompareWithSchema(db, schema::SchemaAt(schema::DbKind::Owner, 40)),
            std::vector<std::string>{});
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM aso ORDER BY id",
                       {"id", "nazwisko", "imie1", "data_urodz", "kod_kraju", "email", "tytul_ub",
                        "emeryt", "rent", "notes"}),
            (std::vector<std::string>{
                "1;Nowak;Anna;1980-05-17;PL;a@b.pl;0570;True;False;;",
                "2;" + std::string(30, 'K') + ";;;DE;nowy@b.pl;;False;False;Uwagi o ławce;"}));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM obs", {"parent_id", "from_date"}),
            std::vector<std::string>{"2;2020-01-01;"});
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM pu", {"parent_id", "from_date", "krotnosc"}),
            std::vector<std::string>{"2;2020-02-01;1;"});
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM spouse ORDER BY from_year",
                       {"from_year", "last_name", "birth_date", "kod_kraju", "skr_poczt"}),
            (std::vector<std::string>{"2005;;1981-01-02;;;", "2009;Kowalska;;!-;;"}));
}

TEST_F(OwnerPhaseTest, AFailedOrRefusedOwnerStaysAsItWas) {
  const struct {
    const char* what;
    int version;      // of WSL0001.MDB
    bool repeatYear;  // a spouse year twice
    int answer;       // to a version message
    bool ok;
  } cases[] = {
      {"an older version left alone", 18, false, IDOK, true},
      {"an older version refused", 18, false, IDCANCEL, false},
      {"a spouse year twice", 19, true, IDOK, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    SetUp();
    {
      dao::CdbDatabase db = Open(1);
      SetDbTag(db, true, c.version);
    }
    if (c.repeatYear)
      WriteLegacyFile(folder + "/PERSON/1/spouse.tsu", 2,
                      {LegacyRecord(497).At<std::int16_t>(0, 2009).bytes,
                       LegacyRecord(497).At<std::int16_t>(0, 2009).bytes},
                      KeyType::Signed);
    ScopedMsgBoxAnswers answers({c.answer});  // the version message comes first
    EXPECT_EQ(RestructureOwnerDatabases(folder, {1, 2}, progress), c.ok);
    ASSERT_FALSE(answers.asked().empty());
    if (c.version != 19) {
      EXPECT_EQ(answers.asked().front().text,
                "Wersja bazy danych WSL0001.MDB jest niewłaściwa - ta baza danych nie zostanie "
                "zmodyfikowana");
    }
    dao::CdbDatabase db = Open(1);
    EXPECT_EQ(GetDbTag(db), c.version);
    EXPECT_EQ(schema::CompareWithSchema(db, schema::SchemaAt(schema::DbKind::Owner, 38)).size(),
              c.version == 19 ? 0u : 1u);  // only the mark differs when it was set here
    EXPECT_EQ(Listing(folder + "/PERSON/1/ASSOC").size(), 5u);
    // The other owner is converted all the same.
    dao::CdbDatabase other = Open(2);
    EXPECT_EQ(GetDbTag(other), 40);
  }
}

}  // namespace
