// A firm's legacy payroll lists and PIT-4 files, and what stays of its
// employee folders.
#include "database/restructure/payrollfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbtag.h"
#include "database/restructure/firmphase.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::WriteFile;

namespace {

// The key names the employee's folder and may differ from it in case. With marker 1 the
// contribution decides the zus column: zero gives False and the null amount True.
std::string PayrollRecord(const std::string& pesel, const std::string& key, std::uint8_t marker,
                          CAmount contribution = CAmount()) {
  // 40000 does not fit a signed 16-bit number, so tpd comes out right only if it is read unsigned.
  // "1234" is one character more than oddz_nfz keeps, and the row shows 123. The contribution goes
  // into the ninth of the 8-byte amounts that start at 359.
  return LegacyRecord(768)
      .Text(0, pesel)
      .At(12, marker)
      .Text(13, "Kowal")
      .At<std::int16_t>(90, 1)
      .At<std::uint16_t>(92, 40000)
      .At(103, CAmount::FromParts(3000, 0).GetRaw())
      .At(359 + 8 * 8, contribution.GetRaw())
      .Text(431, key)
      .Text(667, "1234")
      .bytes;
}

// The day is always the 15th, while the table stores a month number, so two records of one month
// collide whatever else they hold.
std::string Pit4Record(int month, const std::string& explanation) {
  // The numbered groups are 18 bytes apart, and index 7 is the eighth, read back as cnt8 and adv8.
  // The other groups stay zero.
  return LegacyRecord(704)
      .At(0, MakePackedDate(2001, month, 15))
      .At(4, CAmount::FromParts(10, 0).GetRaw())
      .At<std::uint16_t>(68 + 18 * 7, 3)
      .At(78 + 18 * 7, CAmount::FromParts(7, 0).GetRaw())
      .Text(333, "Jan")
      .Text(380, explanation)
      .bytes;
}

class PayrollFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.file("Baza");
    MakeFolderAtGeneration(folder, 38, 1, 0);
    firm = folder + "/BUSINESS/1/";
    for (const char* e : {"kowal", "Z"}) fs::create_directories(firm + "EMPLOYEE/" + e);
    ASSERT_TRUE(WriteFile(firm + "EMPLOYEE/kowal/eedata", LegacyRecord(1024).bytes));
    // Too short for an employee record: this folder raises one message box on each run and is not
    // converted, but it does not stop the firm.
    ASSERT_TRUE(WriteFile(firm + "EMPLOYEE/Z/eedata", "short"));
    const auto write = [&](const char* name, const std::vector<std::string>& records) {
      // The 12-byte key is the PESEL at offset 0, which ends right where the marker begins.
      WriteLegacyFile(firm + name, 12, records);
    };
    // The month comes from the file name as year * 12 + month - 1: 9912 gives 1999 * 12 + 11 =
    // 23999, and 0103 gives 2001 * 12 + 2 = 24014.
    write("PR9912.tsu", {PayrollRecord("*", "KOWAL", 0)});
    // The name is in the other case on purpose, since the lists must be found whatever the case.
    // No employee folder is called NIKT, so that row gets ee_id 0.
    write("pr0103.TSU", {PayrollRecord("*", "NIKT", 1),
                         PayrollRecord("80010112345", "kowal", 1, CAmount::Null())});
    // Month 00 with a year is still read and its row gets mth 0, while 0000 and the name without
    // digits are passed over: no SKIP row may appear.
    write("PR9900.tsu", {PayrollRecord("X", "", 0)});
    write("PR0000.tsu", {PayrollRecord("SKIP", "", 0)});
    write("PRABCD.tsu", {PayrollRecord("SKIP", "", 0)});
    WriteLegacyFile(firm + "pit4.tsu", 4, {Pit4Record(3, ""), Pit4Record(4, "Opis")},
                    KeyType::Signed);
    WriteLegacyFile(firm + "zal_pit4.tsu", 2,
                    {LegacyRecord(8).At<std::int16_t>(0, 24014).At<std::uint8_t>(6, 2).bytes},
                    KeyType::Signed);
  }

  bool Run() {
    RecordingProgress progress;
    std::vector<int> leftAlone;
    return RestructureFirmDatabases(folder, {1}, progress, leftAlone, {});
  }

  std::vector<std::string> Employees() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(firm + "EMPLOYEE"))
      names.push_back(e.path().filename());
    // Directory order is unspecified. Byte order puts "Z" before "kowal".
    std::sort(names.begin(), names.end());
    return names;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::string folder;
  std::string firm;
  dao::CdbDBEngine engine;
};

TEST_F(PayrollFilesTest, ListsAndPit4RowsAsStoredWithTheNewEmployeeIds) {
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run());
  ASSERT_EQ(answers.asked().size(), 1u);  // Z's short data file
  // The converted employee's folder goes after the commit; Z's stays.
  EXPECT_EQ(Employees(), std::vector<std::string>{"Z"});
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  EXPECT_EQ(GetDbTag(db), 40);
  // A PESEL of "*" gets the employee's ID appended, so KOWAL becomes *1 and the unknown NIKT *0.
  // Marker 0 gives basic True, marker 1 False.
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM payroll ORDER BY mth, PESEL",
                       {"mth", "PESEL", "ee_id", "basic", "zus", "oddz_nfz", "tpn", "tpd",
                        "basic_salary", "nazwisko"}),
            (std::vector<std::string>{
                "0;X;0;True;True;123;1;40000;3000;Kowal;",
                "23999;*1;1;True;True;123;1;40000;3000;Kowal;",
                "24014;*0;0;False;False;123;1;40000;3000;Kowal;",
                "24014;80010112345;1;False;True;123;1;40000;3000;Kowal;",
            }));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM pit4 ORDER BY mth",
                       {"mth", "p44", "cnt8", "adv8", "pay8", "first_name", "explanation"}),
            (std::vector<std::string>{"24014;10;3;7;0;Jan;;", "24015;10;3;7;0;Jan;Opis;"}));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM pit4_zal", {"mth", "pay_date", "way"}),
            std::vector<std::string>{"24014;;2;"});
}

TEST_F(PayrollFilesTest, DeclarationReferencesMonthStatesAndIdentifiers) {
  {
    // The block closes this connection before Run opens the same file.
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
    for (const char* sql :
         {"INSERT INTO edeklar (sub) VALUES ('Kowal')", "INSERT INTO edeklar (sub) VALUES ('nikt')",
          "INSERT INTO edeklar (sub) VALUES ('')",
          "INSERT INTO edektesti (user_id, sub) VALUES (1, 'kOWAL')",
          "INSERT INTO edektesti (user_id, sub) VALUES (2, 'NIKT')",
          "INSERT INTO edektesti (user_id, sub) VALUES (3, '')",
          "INSERT INTO Ledger (ID) VALUES (5)", "INSERT INTO Ledger (ID) VALUES (6)"})
      db.Execute(sql);
  }
  // 0x2D is binary 101101. From the lowest bit up: closed_hr 1, closed_doc 0, not_pv0a 1, pv0b 1,
  // and the two bits above hold pv2, binary 10 or 2. The amount's second part counts
  // ten-thousandths, so 12 and 5000 make 12.5.
  WriteLegacyFile(firm + "pms.tsu", 2,
                  {LegacyRecord(64)
                       .At<std::int16_t>(0, 24014)
                       .At<std::uint8_t>(2, 0x2D)
                       .At(4, CAmount::FromParts(12, 5000).GetRaw())
                       .bytes},
                  KeyType::Signed);
  // Ledger has rows 5 and 6. The identifier for 4 finds no row and is dropped without an error, 6
  // receives its own, and 5 stays empty.
  WriteLegacyFile(firm + "xid.tsu", 4,
                  {LegacyRecord(256).At<std::int32_t>(0, 4).Text(5, "brak").bytes,
                   LegacyRecord(256).At<std::int32_t>(0, 6).Text(5, "KSEF-123").bytes},
                  KeyType::Signed);
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run());
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  // kowal got ID 1.
  EXPECT_EQ(QueryTexts(db, "SELECT sub FROM edeklar ORDER BY id", {"sub"}),
            (std::vector<std::string>{"1;", ";", ";"}));
  // An unknown employee is treated differently in the two tables: edeklar keeps the row with an
  // empty sub, while edektesti loses it, here that of user 2. A sub that was already empty is kept
  // in both.
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM edektesti ORDER BY user_id", {"user_id", "sub"}),
            (std::vector<std::string>{"1;1;", "3;;"}));
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM pms",
                       {"mth", "closed_hr", "closed_doc", "not_pv0a", "pv0b", "pv2", "pv1ed"}),
            std::vector<std::string>{"24014;True;False;True;True;2;12.5;"});
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM Ledger ORDER BY ID", {"ID", "xid"}),
            (std::vector<std::string>{"5;;", "6;KSEF-123;"}));
}

TEST_F(PayrollFilesTest, AFailingFileLeavesTheFirmWhollyAt38) {
  const struct {
    const char* what;
    const char* file;
    std::string bytes;  // empty: a PIT-4 month twice
    const char* message;
  } cases[] = {
      {"a PIT-4 month twice", "pit4.tsu", "", "Błąd 3022"},
      {"a garbled payroll list", "PR0103.tsu", "KREC" + std::string(60, '\x7f'), "PR0103.tsu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh folder at generation 38, as the case before has left its
    // broken file behind.
    fs::remove_all(folder);
    SetUp();
    if (c.bytes.empty()) {
      WriteLegacyFile(firm + c.file, 4, {Pit4Record(3, ""), Pit4Record(3, "")}, KeyType::Signed);
    } else {
      // On a case-sensitive file system the lower-case file would otherwise remain beside the
      // garbled one as a second list for the same month.
      fs::remove(firm + "pr0103.TSU");
      ASSERT_TRUE(WriteFile(firm + c.file, c.bytes));
    }
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(Run());
    // One box for Z's short data file, then one for the failure, which is the last text.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_NE(answers.lastText().find(c.message), std::string::npos) << answers.lastText();
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
    EXPECT_EQ(GetDbTag(db), 38);
    // kowal's folder is still there because employee folders are removed only after a commit, and
    // this run never reached one.
    EXPECT_EQ(Employees(), (std::vector<std::string>{"Z", "kowal"}));
  }
}

}  // namespace
