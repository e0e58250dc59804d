// The employees of a firm of generation 38 into the firm database, and
// what stays of their folders.
#include "database/restructure/employeefolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/notes/notescodec.h"
#include "database/folder/dbtag.h"
#include "database/restructure/firmphase.h"
#include "database/restructure/recordlayout.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

std::string Scrambled(std::string text) {
  EncodeNoteBytes(text.data(), text.size(), text.data());
  return text;
}

// An opening-data file: salary 3000 at rate 15 % stored with contributions
// of 1.23 in every month.
std::string EeInit(std::uint16_t year, std::uint8_t month, std::uint8_t flags) {
  LegacyRecord r(320);
  for (int n = 0; n < 12; ++n)
    r.At<std::uint8_t>(n * 24, 20)
        .At<std::uint8_t>(n * 24 + 1, 21)
        .At(n * 24 + 2, CAmount::FromParts(3000, 0).GetRaw())
        .At<std::int16_t>(n * 24 + 10, 1500)
        .At(n * 24 + 12, CAmount::FromParts(1, 2300).GetRaw());
  return r.At(288, year).At(290, month).At(291, flags).bytes;
}

TEST(EmployeeFoldersTest, EmployeesGetIdsInNameOrderAndTheirRowsAsStored) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string folder = dir.file("Baza");
  MakeFolderAtGeneration(folder, 38, 1, 0);
  const std::string employees = folder + "/BUSINESS/1/EMPLOYEE/";
  for (const char* f : {"P1", "P2", "p3", "P4", "P5", "KOWALSKI1"})
    fs::create_directories(employees + f);
  ASSERT_TRUE(WriteFile(employees + "P1/eedata", LegacyRecord(1024)
                                                     .Text(0, "Kowalski")
                                                     .Text(62, "Jan")
                                                     .At(126, MakePackedDate(1970, 2, 3))
                                                     .Text(267, "pOLSKa")
                                                     .At<std::uint8_t>(266, 2)
                                                     .Text(512, "stary@b.pl")
                                                     .Text(625, "AB")  // byte 626 cleared
                                                     .At<std::uint8_t>(730, 3)
                                                     .At<std::uint8_t>(1023, 7)
                                                     .bytes));
  ASSERT_TRUE(WriteFile(employees + "P1/notes", Scrambled("Uwagi\0reszta")));
  ASSERT_TRUE(WriteFile(employees + "P1/eeinit", EeInit(2001, 3, 0)));
  ASSERT_TRUE(WriteFile(employees + "P2/eedata", LegacyRecord(1000).Text(0, "Krótki").bytes));
  ASSERT_TRUE(WriteFile(employees + "p3/eedata", LegacyRecord(1024)
                                                     .Text(267, "POLSKA ")
                                                     .Text(512, "stary@b.pl")
                                                     .Text(784, "nowy@b.pl")
                                                     .Text(696, "DEU")
                                                     .bytes));
  ASSERT_TRUE(WriteFile(employees + "p3/eeinit", EeInit(0, 3, 1)));
  ASSERT_TRUE(WriteFile(
      employees + "P4/eedata",
      LegacyRecord(1024).Text(267, std::string(25, 'X')).Text(727, "DE").Text(696, "CZ").bytes));
  ASSERT_TRUE(WriteFile(employees + "P4/notes", Scrambled(std::string(70000, 'a'))));
  ASSERT_TRUE(WriteFile(employees + "P4/eeinit", EeInit(2001, 3, 0).substr(0, 300)));
  ASSERT_TRUE(WriteFile(employees + "KOWALSKI1/eedata", LegacyRecord(1024).bytes));

  RecordingProgress progress;
  std::vector<int> leftAlone;
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(RestructureFirmDatabases(folder, {1}, progress, leftAlone, {}));
  // P2's data file is short, P5 has none, P4's opening data is short: told,
  // and their folders stay.
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_EQ(answers.asked()[0].text, "Plik " + employees + "P2/eedata jest uszkodzony");
  EXPECT_EQ(answers.asked()[1].text, "Plik " + employees + "P4/eeinit jest uszkodzony");
  EXPECT_NE(answers.asked()[2].text.find("P5/eedata"), std::string::npos);
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(employees)) kept.push_back(e.path().filename());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"P2", "P4", "P5"}));

  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  EXPECT_EQ(
      QueryTexts(db, "SELECT * FROM ee ORDER BY id",
                 {"id", "nazwisko", "imie1", "data_urodz", "kraj", "kod_kraju", "male", "email",
                  "grupa", "kraj_zagr_id", "NIP_as_id", "pal_sel"}),
      (std::vector<std::string>{"1;Kowalski;Jan;1970-02-03;pOLSKa;PL;True;stary@b.pl;A;;True;7;",
                                "2;;;;POLSKA ;;False;nowy@b.pl;;;False;0;",
                                "3;;;;" + std::string(24, 'X') + ";DE;False;;;CZ;False;0;"}));
  const std::vector<std::string> notes =
      QueryTexts(db, "SELECT notes FROM ee ORDER BY id", {"notes"});
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "Uwagi;");
  EXPECT_EQ(notes[1], ";");
  EXPECT_TRUE(notes[2] == std::string(65535, 'a') + ";") << notes[2].size();
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM ee_ini ORDER BY ee_id",
                       {"ee_id", "zero_mth", "job_days1", "req_days12", "salary1", "stopa_spol12",
                        "skladki1", "skladki12"}),
            (std::vector<std::string>{"1;24014;20;21;3000;1500;450;450;",
                                      "2;0;20;21;3000;1500;1.23;1.23;"}));
}

class EmploymentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 1, 0);
    employee = folder + "/BUSINESS/1/EMPLOYEE/E1/";
    fs::create_directories(employee);
    ASSERT_TRUE(WriteFile(employee + "eedata", LegacyRecord(1024).Text(0, "Nowak").bytes));
  }

  bool Run() {
    RecordingProgress progress;
    std::vector<int> leftAlone;
    return RestructureFirmDatabases(folder, {1}, progress, leftAlone, {});
  }

  static std::string Employment(int day, std::uint8_t annex) {
    return LegacyRecord(128)
        .At(0, MakePackedDate(2001, 1, day))
        .At<std::uint8_t>(8, annex)
        .At<std::int16_t>(10, 1)
        .At<std::uint16_t>(12, day == 2 ? 40000 : 2)
        .Text(33, "Ksi\xEAgowa")  // Windows-1250
        .bytes;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::string folder;
  std::string employee;
  dao::CdbDBEngine engine;
};

TEST_F(EmploymentFilesTest, EmploymentsAnnexesBenefitsAndParametersReachTheirTables) {
  std::string employments;
  for (const auto& [day, annex] : {std::pair{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}})
    employments += Employment(day, static_cast<std::uint8_t>(annex));
  ASSERT_TRUE(WriteFile(employee + "employmt", employments + std::string(44, 'x')));
  WriteLegacyFile(employee + "leave.tsu", 4, {}, KeyType::Signed);
  for (const char* name : {"beneft98.tsu", "BENEFT01.TSU", "beneft00.tsu", "beneftS1.tsu"})
    WriteLegacyFile(employee + name, 4,
                    {LegacyRecord(128)
                         .At(0, MakePackedDate(2002, 1, 10))
                         .At(12, CAmount::FromParts(100, 0).GetRaw())
                         .Text(28, name)
                         .bytes},
                    KeyType::Signed);
  WriteLegacyFile(employee + "eeparms.tsu", 4,
                  {LegacyRecord(300)
                       .At(0, MakePackedDate(2002, 1, 1))
                       .Text(4, "011000")
                       .At<std::uint16_t>(11, 0x8031)
                       .At<std::uint8_t>(13, 2)
                       .Text(136, "22")
                       .At<std::uint8_t>(265, 5)
                       .bytes},
                  KeyType::Signed);
  // A second employee whose file is cut at 20000 bytes, every record an annex.
  const std::string second = folder + "/BUSINESS/1/EMPLOYEE/E2/";
  fs::create_directories(second);
  ASSERT_TRUE(WriteFile(second + "eedata", LegacyRecord(1024).bytes));
  std::string annexes;
  while (annexes.size() < 20000) annexes += Employment(1, 1);
  ASSERT_TRUE(WriteFile(second + "employmt", annexes.substr(0, 20000)));

  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run());
  EXPECT_TRUE(answers.asked().empty());
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  EXPECT_EQ(
      QueryTexts(db, "SELECT * FROM employmt WHERE ee_id = 1 ORDER BY from_date",
                 {"from_date", "annex", "tpn", "tpd", "stanowisko"}),
      (std::vector<std::string>{"2001-01-01;0;1;2;Księgowa;", "2001-01-02;1;1;40000;Księgowa;",
                                "2001-01-03;2;1;2;Księgowa;", "2001-01-04;0;1;2;Księgowa;",
                                "2001-01-05;1;1;2;Księgowa;"}));
  EXPECT_EQ(QueryTexts(db,
                       "SELECT COUNT(*) AS n, MIN(annex) AS lo, MAX(annex) AS hi FROM employmt "
                       "WHERE ee_id = 2",
                       {"n", "lo", "hi"}),
            std::vector<std::string>{"128;1;128;"});
  EXPECT_EQ(QueryTexts(db, "SELECT COUNT(*) AS n FROM leave", {"n"}),
            std::vector<std::string>{"0;"});
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM benefit ORDER BY comment", {"ee_id", "gross", "comment"}),
            (std::vector<std::string>{"1;100;BENEFT01.TSU;", "1;100;beneft98.tsu;"}));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM eeparms",
                       {"ee_id", "from_date", "tytul_ub", "assoc", "chorob", "prog", "uz_emeryt",
                        "uz_zdrow", "fp", "fgsp", "n0pit", "odl_koszty", "bonus1_code",
                        "bonus2_code", "b17_75"}),
            std::vector<std::string>{
                "1;2002-01-01;011000;True;False;3;False;False;False;False;True;2;22;;True;"});
}

// A PIT-11 record with S1, U1 and V1 and the description mark.
std::string Pit11(CAmount s1, CAmount u1, CAmount v1, bool marked) {
  return LegacyRecord(512)
      .At(112, s1.GetRaw())
      .At(160, u1.GetRaw())
      .At(184, v1.GetRaw())
      .At<std::uint8_t>(383, marked)
      .At<std::uint8_t>(511, 9)
      .bytes;
}

TEST_F(EmploymentFilesTest, PitFilesAndContractsReachTheirTables) {
  const CAmount a100 = CAmount::FromParts(100, 0), a20 = CAmount::FromParts(20, 0),
                a5 = CAmount::FromParts(5, 0);
  ASSERT_TRUE(WriteFile(employee + "pit11_99", Pit11(a100, a20, a5, false) +
                                                   Pit11(a100, CAmount::Null(), a5, false) +
                                                   std::string(276, 'x')));
  ASSERT_TRUE(WriteFile(
      employee + "PIT11_01",
      Pit11(a100, a20, a5, true) + Pit11(a100, a20, a5, false) + Pit11(a100, a20, a5, true)));
  ASSERT_TRUE(WriteFile(employee + "pit11m01", std::string("pierwszy\0drugi", 14)));
  for (const char* passedOver : {"pit11_00", "pit11_xy", "pit40_00"})
    ASSERT_TRUE(WriteFile(employee + passedOver, Pit11(a100, a20, a5, false)));
  ASSERT_TRUE(WriteFile(employee + "pit40_05", std::string(383, '\x01') + std::string(117, 'x')));
  ASSERT_TRUE(WriteFile(employee + "pit40_06", std::string(300, '\x01')));
  ASSERT_TRUE(
      WriteFile(employee + "eedata", LegacyRecord(1024).Text(0, "Nowak").Text(62, "Ewa").bytes));
  const auto contract = [&](int day, std::uint16_t flags) {
    return LegacyRecord(512)
        .At(0, MakePackedDate(2001, 3, day))
        .At<std::int16_t>(4, -1)
        .At(18, flags)
        .At(20, CAmount::FromParts(1000, 0).GetRaw())
        .At(98, a5.GetRaw())
        .At(106, a5.GetRaw())
        .Text(299, "Projekt")
        .bytes;
  };
  WriteLegacyFile(employee + "contract.tsu", 4, {contract(15, 0x0101), contract(16, 0x0040)},
                  KeyType::Signed);

  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run());
  // The PIT-11 file ending in a part of a record and the short PIT-40 file
  // are told, and the folder is kept.
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Plik " + employee + "pit11_99 jest uszkodzony");
  EXPECT_EQ(answers.lastText(), "Plik " + employee + "pit40_06 jest uszkodzony");
  EXPECT_TRUE(fs::exists(employee));
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  dao::CdbRecordset rs =
      db.OpenRecordset("SELECT * FROM pit11 ORDER BY yr, nr", dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::vector<std::uint8_t> bytes = rs.GetField("struct").bytes();
    ASSERT_EQ(bytes.size(), 512u);
    std::string descr;
    rs.GetField("descr").ToText(descr);
    const CAmount s1 = CAmount::FromRaw(ReadLegacy<std::int64_t>(bytes.data() + 112));
    rows.push_back(std::to_string(rs.GetField("yr").iVal()) + " " +
                   std::to_string(rs.GetField("nr").bVal()) + " " + descr + " " +
                   (s1.IsNull() ? "null" : std::to_string(s1.GetRaw() / 10000)) + " " +
                   std::to_string(std::count(bytes.begin() + 160, bytes.begin() + 208, 0)) + " " +
                   std::to_string(bytes[511]));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1999 0  125 48 9", "1999 1  null 48 9",
                                            "2001 0 pierwszy 125 48 9", "2001 1  125 48 9",
                                            "2001 2 drugi 125 48 9"}));
  EXPECT_EQ(QueryTexts(db, "SELECT yr FROM pit40", {"yr"}), std::vector<std::string>{"2005;"});
  EXPECT_EQ(
      QueryTexts(db, "SELECT * FROM contract ORDER BY doc_day",
                 {"doc_mth", "doc_day", "number", "bill_amt", "doc_amt", "podst_emeryt",
                  "podst_chorob", "dzielo", "resident", "subject1", "nazwisko", "imie"}),
      (std::vector<std::string>{"24014;15;-1;1000;1000;1000;1000;True;False;Projekt;Nowak;Ewa;",
                                "24014;16;-1;1000;5;5;0;False;True;Projekt;Nowak;Ewa;"}));
}

// A PIT-11 record of the older generation whose bytes all differ from their
// neighbours', with the contract groups S, U and V at 112, 160 and 184.
std::string PatternedPit11(int k) {
  LegacyRecord r(512);
  for (std::size_t i = 0; i < r.bytes.size(); ++i) r.bytes[i] = static_cast<char>(i * 7 + 3 + k);
  for (int j = 0; j < 3; ++j)
    r.At(112 + 8 * j, CAmount::FromParts(100 + j + k, 0).GetRaw())
        .At(160 + 8 * j, CAmount::FromParts(20 + j, 0).GetRaw())
        .At(184 + 8 * j, CAmount::FromParts(5 + j, 0).GetRaw());
  return r.bytes;
}

// What the record is stored as: S + (V + U) in S, U and V cleared, every
// other byte as it was.
std::vector<std::uint8_t> StoredPit11(int k) {
  std::string r = PatternedPit11(k);
  for (int j = 0; j < 3; ++j) {
    const std::int64_t s = CAmount::FromParts(125 + 3 * j + k, 0).GetRaw();
    std::memcpy(r.data() + 112 + 8 * j, &s, sizeof s);
  }
  std::fill(r.begin() + 160, r.begin() + 208, '\0');
  return {r.begin(), r.end()};
}

TEST_F(EmploymentFilesTest, Pit11RecordsAreStoredByteForByteAndAPartOfOneIsTold) {
  const struct {
    const char* what;
    int records;
    std::size_t tail;  // bytes of a record cut off at the end
  } cases[] = {
      {"two whole records", 2, 0},
      {"a record and 100 bytes of the next", 1, 100},
      {"511 bytes only", 0, 511},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    SetUp();
    std::string file;
    for (int k = 0; k < c.records; ++k) file += PatternedPit11(k);
    file += PatternedPit11(c.records).substr(0, c.tail);
    ASSERT_TRUE(WriteFile(employee + "pit11_05", file));
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(Run());
    const bool told = c.tail != 0;
    ASSERT_EQ(answers.asked().size(), told ? 1u : 0u);
    EXPECT_EQ(answers.lastText(), told ? "Plik " + employee + "pit11_05 jest uszkodzony" : "");
    EXPECT_EQ(fs::exists(employee), told);
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
    dao::CdbRecordset rs = db.OpenRecordset("SELECT * FROM pit11 ORDER BY nr", dao::dbOpenSnapshot);
    int k = 0;
    for (; !rs.GetEOF(); rs.MoveNext(), ++k) {
      EXPECT_EQ(rs.GetField("yr").iVal(), 2005);
      EXPECT_EQ(rs.GetField("nr").bVal(), k);
      EXPECT_EQ(rs.GetField("struct").bytes(), StoredPit11(k)) << "record " << k;
    }
    EXPECT_EQ(k, c.records);
  }
}

TEST_F(EmploymentFilesTest, ARefusedRowOrDamagedFileLeavesTheFirmAt38) {
  const struct {
    const char* what;
    const char* file;
    std::string bytes;  // empty: two parameter records of one date
    const char* message;
  } cases[] = {
      {"two parameter records of one date", "eeparms.tsu", "", "Błąd 3022"},
      {"a garbled absence file", "leave.tsu", "KREC" + std::string(60, '\x7f'),
       "Błąd bazodanowy nr 1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    SetUp();
    if (c.bytes.empty()) {
      const std::string r = LegacyRecord(512).At(0, MakePackedDate(2002, 1, 1)).bytes;
      WriteLegacyFile(employee + c.file, 4, {r, r}, KeyType::Signed);
    } else {
      ASSERT_TRUE(WriteFile(employee + c.file, c.bytes));
    }
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(Run());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_NE(answers.lastText().find(c.message), std::string::npos) << answers.lastText();
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
    EXPECT_EQ(GetDbTag(db), 38);
    EXPECT_TRUE(fs::exists(employee + c.file));
  }
}

}  // namespace
