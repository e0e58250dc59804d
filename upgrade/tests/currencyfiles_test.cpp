// waluty.tsu, kursy.tsu and ecbx.tsu of a generation-38 folder into the main
// database's waluty, NBP and ECB.
#include "upgrade/restructure/currencyfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/restructure/firmphase.h"
#include "database/testing/legacyfiles.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

constexpr PackedDate kDay = MakePackedDate(2019, 12, 31);

// A rate record of the given size: the date, the count at countAt, and the
// entries from entriesAt.
std::string RateRecord(std::size_t size, int countAt, int entriesAt, int count,
                       const std::vector<std::string>& entries, PackedDate date = kDay) {
  std::string r(size, '\0');
  std::memcpy(r.data(), &date, 4);
  r[countAt] = static_cast<char>(count);
  for (std::size_t j = 0; j < entries.size(); ++j) r.replace(entriesAt + 6 * j, 6, entries[j]);
  return r;
}

std::string NbpEntry(const char* code, unsigned char log10AndHigh, std::uint16_t low) {
  std::string e(code, 3);
  e += static_cast<char>(log10AndHigh);
  e.append(reinterpret_cast<const char*>(&low), 2);
  return e;
}

std::string EcbEntry(std::uint16_t code, std::int32_t rate) {
  std::string e(reinterpret_cast<const char*>(&code), 2);
  e.append(reinterpret_cast<const char*>(&rate), 4);
  return e;
}

class CurrencyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main = dir.file("MAIN.MDB");
    MakeMainDatabaseBeforeConversion(main);
  }

  void Write(const char* name, int keyLength, const std::vector<std::string>& records) {
    WriteLegacyFile(dir.file(name), keyLength, records);
  }

  std::vector<std::string> Rows(const std::string& sql, std::initializer_list<const char*> fields) {
    dao::CdbDatabase db = engine.OpenDatabase(main);
    return QueryTexts(db, sql, fields);
  }

  void Convert() {
    dao::CdbDatabase db = engine.OpenDatabase(main, true);
    try {
      ConvertCurrencyFiles(db, dir.path());
    } catch (const RecordFileError& e) {
      ADD_FAILURE() << FormatRecordFileError(e);
    }
  }

  kalder::testing::TempDir dir;
  dao::CdbDBEngine engine;
  std::string main;
};

TEST_F(CurrencyFilesTest, RecordsBecomeRowsSlotBySlot) {
  // A waluty.tsu record: the code's three bytes, the name and its NUL.
  const auto currency = [](const std::string& code, const std::string& name) {
    std::string r = code + name;
    r.resize(131, '\0');
    return r;
  };
  Write("WALUTY.TSU", 3,
        {currency("EUR", "euro"), currency("USD", "dolar ameryka\xF1ski"),  // Windows-1250 "ń"
         currency(std::string("X\0Y", 3), "x"),
         currency("ZZZ", std::string(128, 'N'))});  // no NUL: the field's 127 characters
  Write("kursy.tsu", 4,
        {RateRecord(607, 6, 7, 2, {NbpEntry("EUR", 0x00, 42773), NbpEntry("JPY", 0x2F, 1)}),
         RateRecord(607, 6, 7, 0, {NbpEntry("USD", 0, 1)}, MakePackedDate(2020, 1, 2))});
  // Every one of the record's 100 slots in use.
  std::vector<std::string> many;
  for (int j = 0; j < 100; ++j)
    many.push_back(EcbEntry(static_cast<std::uint16_t>(j), -j * 10 - 4));
  many[1] = EcbEntry(3241, -123);
  Write("ecbx.tsu", 4, {RateRecord(605, 4, 5, 100, many)});
  Convert();
  EXPECT_EQ(Rows("SELECT * FROM waluty ORDER BY symbol", {"symbol", "name"}),
            (std::vector<std::string>{"EUR;euro;", "USD;dolar amerykański;", "X;x;",
                                      "ZZZ;" + std::string(127, 'N') + ";"}));
  EXPECT_EQ(Rows("SELECT * FROM NBP ORDER BY symbol", {"symbol", "log10", "rate"}),
            (std::vector<std::string>{"EUR;0;42773;", "JPY;2;983041;"}));
  const auto ecb = Rows("SELECT * FROM ECB ORDER BY symbol", {"symbol", "rate"});
  ASSERT_EQ(ecb.size(), 100u);
  EXPECT_EQ(ecb[0], "AAA;-4;");
  EXPECT_EQ(ecb[99], "EUR;-123;");
}

TEST_F(CurrencyFilesTest, MissingFilesLeaveEmptyTablesAndRepeatsFail) {
  Convert();
  for (const char* table : {"waluty", "NBP", "ECB"})
    EXPECT_TRUE(Rows(std::string("SELECT * FROM ") + table, {}).empty()) << table;
  const struct {
    const char* what;
    std::vector<std::string> records;
  } cases[] = {
      {"a currency twice on one date",
       {RateRecord(607, 6, 7, 1, {NbpEntry("EUR", 0, 1)}),
        RateRecord(607, 6, 7, 1, {NbpEntry("EUR", 0, 2)})}},
      {"rates without a date", {RateRecord(607, 6, 7, 1, {NbpEntry("EUR", 0, 1)}, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Write("kursy.tsu", 4, c.records);
    EXPECT_THROW(Convert(), dao::CdbException);
  }
}

// A value that is not what its field holds is a damaged file, told with the
// record, the field and the value; no row of it is made up.
TEST_F(CurrencyFilesTest, AValueNotHeldByItsFieldIsADamagedFile) {
  const struct {
    const char* what;
    const char* file;
    std::string record;
    std::string text;
  } cases[] = {
      {"a count above the record's 100 slots", "ecbx.tsu", RateRecord(605, 4, 5, 101, {EcbEntry(3241, 1)}),
       "ecbx.tsu, rekord 2, pole liczba kursów: „101” – więcej niż 100 miejsc rekordu"},
      {"a day that does not exist", "kursy.tsu",
       RateRecord(607, 6, 7, 1, {NbpEntry("EUR", 0, 1)}, MakePackedDate(2024, 2, 30)),
       "kursy.tsu, rekord 2, pole dt: „2024-2-30” – nie ma takiego dnia"},
      {"a month that does not exist", "kursy.tsu",
       RateRecord(607, 6, 7, 1, {NbpEntry("EUR", 0, 1)}, MakePackedDate(2024, 13, 1)),
       "kursy.tsu, rekord 2, pole dt: „2024-13-1” – nie ma takiego dnia"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A sound record first, keyed before the damaged one.
    const std::string sound = std::string(c.file) == "ecbx.tsu"
                                  ? RateRecord(605, 4, 5, 1, {EcbEntry(3241, 1)}, MakePackedDate(2000, 1, 1))
                                  : RateRecord(607, 6, 7, 1, {NbpEntry("USD", 0, 1)}, MakePackedDate(2000, 1, 1));
    Write(c.file, 4, {sound, c.record});
    dao::CdbDatabase db = engine.OpenDatabase(main, true);
    try {
      ConvertCurrencyFiles(db, dir.path());
      ADD_FAILURE() << "converted";
    } catch (const RecordFileError& e) {
      EXPECT_EQ(e.status(), kRecDamaged);
      EXPECT_EQ(e.fileName(), dir.file(c.text));
      EXPECT_EQ(RecordStatusText(e.status()), "uszkodzony plik");
    }
  }
}

}  // namespace

namespace {

TEST(PaymentsOnAccountFileTest, CurrencyFormsDecodeAndTheEcbMarkFollowsTheNewForm) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string folder = dir.file("Baza");
  MakeFolderAtGeneration(folder, 38, 1, 0);
  CurrencyRate euro;
  euro.Set("EUR", 423454);
  std::uint8_t stored[8];
  euro.ToStored(stored);
  const auto record = [](std::uint8_t way, const std::uint8_t* form) {
    LegacyRecord r(38);
    r.At(0, way).Text(1, "PL5260001001").At(17, MakePackedDate(2001, 3, 15));
    r.At(21, CAmount::FromParts(250, 0).GetRaw()).At<std::uint8_t>(37, 3);
    if (form) r.bytes.replace(29, 8, reinterpret_cast<const char*>(form), 8);
    return r.bytes;
  };
  std::filesystem::create_directories(folder + "/BUSINESS/1");
  WriteLegacyFile(folder + "/BUSINESS/1/payonact.tsu", 1, {record(1, nullptr), record(2, stored)});
  RecordingProgress progress;
  std::vector<int> leftAlone;
  ASSERT_TRUE(
      RestructureFirmDatabases(folder, {1}, progress, leftAlone, ConvertPaymentsOnAccountFile));
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(folder + "/FRM0001.MDB");
  EXPECT_EQ(QueryTexts(db, "SELECT * FROM payonact ORDER BY way",
                       {"way", "VATN", "pay_date", "pay_amt", "cy_code", "cy_rate", "cy_dec", "ECB",
                        "method"}),
            (std::vector<std::string>{"1;PL5260001001;2001-03-15;250;PLN;10000;4;False;3;",
                                      "2;PL5260001001;2001-03-15;250;EUR;42345;4;True;3;"}));
}

}  // namespace
