// The owner's advance files: their records' offsets, their lengths, and that
// writers of different months (another workstation, a write cut off) never
// lose a month or leave half a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <new>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "database/pool/dbhelpers.h"
#include "ownertax/tests/ownertaxdata.h"

namespace {

constexpr std::int32_t kOwner = 7;

std::int64_t Raw(const std::string& bytes, std::size_t offset) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int64_t>(v);
}

class AdvanceFilesTest : public ::testing::Test {
 protected:
  AdvanceFilesTest() : old_(GetDatabaseFolder()) { SetDatabaseFolder(dir.path()); }
  ~AdvanceFilesTest() override { SetDatabaseFolder(old_); }

  void WriteRaw(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(kalder::testing::WriteFile(path, bytes));
  }
  // A PIT-5 of the month prepared over no sources.
  std::unique_ptr<Pit5Computation> Pit5(int year, int month) {
    auto s = std::make_unique<Pit5Computation>(kOwner, year, month, "J. Nowak");
    EXPECT_TRUE(s->Prepare(none, none, false));
    return s;
  }
  std::unique_ptr<Pit5LComputation> Pit5L(int year, int month) {
    auto s = std::make_unique<Pit5LComputation>(kOwner, year, month, "J. Nowak");
    EXPECT_TRUE(s->Prepare(none, false));
    return s;
  }

  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;
  CIncomeSrcList0 none;

 private:
  std::string old_;
};

// A record built where memory held other bytes: what it writes must not
// depend on them.
template <typename Record>
std::string FreshBytesOverDirtyMemory() {
  alignas(Record) unsigned char buffer[sizeof(Record)];
  std::memset(buffer, 0xAB, sizeof buffer);
  auto* record = new (buffer) Record;
  std::string bytes = record->Bytes();
  record->~Record();
  return bytes;
}

TEST(AdvanceRecords, ANewRecordIsZeroButTheSimplifiedAdvancesReducedByHealth) {
  std::string spitExpected(spit::kRecordSize, '\0');
  spitExpected[spit::kDueReducedByHealth] = 1;
  EXPECT_EQ(FreshBytesOverDirtyMemory<SimplifiedAdvanceData>(), spitExpected);
  EXPECT_EQ(FreshBytesOverDirtyMemory<Pit5Data>(), std::string(pit5::kRecordSize, '\0'));
  EXPECT_EQ(FreshBytesOverDirtyMemory<Pit5LData>(), std::string(pit5l::kRecordSize, '\0'));
}

TEST_F(AdvanceFilesTest, Pit5RecordKeepsItsFieldsAtTheirOffsetsAndItsReservedBytes) {
  // Unused bytes of March as another program left them.
  std::string raw(pit5::kFileSize, '\0');
  for (std::size_t o : {33, 65, 252, 325, 359, 375, 383}) raw[2 * pit5::kRecordSize + o] = 0x5A;
  WriteRaw(GetPit5FilePath(kOwner, 2021), raw);
  answers.Push(IDYES);  // January and February were never saved
  auto s = Pit5(2021, 3);
  s->entries.income[Pit5Computation::kExempt] = Zloty(11, 11);
  s->entries.income[Pit5Computation::kRentalLosses] = Zloty(22, 22);
  s->entries.income[Pit5Computation::kZone] = Zloty(33, 33);
  s->entries.tax[Pit5Computation::kOtherTax] = Zloty(44, 44);
  s->entries.baseIncreases = Zloty(55, 55);
  s->housingDescription = "remont";
  s->decisionNumber = std::string(35, 'D');
  s->decisionDate = MakePackedDate(2021, 2, 15);
  s->decisionAmount = Zloty(300);
  s->interest = Zloty(7, 50);
  s->inventoryAttachments = 12;
  s->inventoryValue = Zloty(1000);
  s->incomeShare = 1250;
  s->paidEqualsComputed = false;
  s->advancePaidEntry = Zloty(99);
  s->familyRelief = true;
  s->Recalc();
  ASSERT_TRUE(s->SaveMonth(true));

  const std::string bytes = kalder::testing::ReadFile(GetPit5FilePath(kOwner, 2021));
  ASSERT_EQ(bytes.size(), pit5::kFileSize);
  const std::size_t m = 2 * pit5::kRecordSize;
  EXPECT_EQ(bytes[m + 0], 1);
  EXPECT_EQ(Raw(bytes, m + 1), 111100);
  EXPECT_EQ(Raw(bytes, m + 339), 222200);
  EXPECT_EQ(Raw(bytes, m + 73), 333300);
  EXPECT_EQ(Raw(bytes, m + 236), 444400);
  EXPECT_EQ(Raw(bytes, m + 163), 555500);
  EXPECT_EQ(bytes.substr(m + 81, 7), std::string("remont\0", 7));
  EXPECT_EQ(bytes.substr(m + 260, 36), std::string(35, 'D') + '\0');
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[m + 296]), 15);  // PackedDate, little-endian
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[m + 298]), 2021 & 0xFF);
  EXPECT_EQ(Raw(bytes, m + 316), 75000);
  EXPECT_EQ(bytes[m + 324], 12);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[m + 337]) | (static_cast<std::uint8_t>(bytes[m + 338]) << 8), 1250);
  EXPECT_EQ(bytes[m + 348], advanceflag::kPaidEntered);
  EXPECT_EQ(Raw(bytes, m + 349), 990000);
  EXPECT_EQ(bytes[m + 358], relief2022::kFamily);
  EXPECT_EQ(Raw(bytes, m + 244), s->advanceDue.GetRaw());
  for (std::size_t o : {325, 375}) EXPECT_EQ(bytes[m + o], 0x5A) << o;
  // The rest hold what the month was computed from: no source, no earlier
  // advance.
  EXPECT_EQ(bytes[m + 383], 1);
  for (std::size_t o : {33, 65, 252, 359, 367}) EXPECT_EQ(Raw(bytes, m + o), 0) << o;

  // Read back into a new sheet of the month.
  answers.Push(IDYES);
  auto again = Pit5(2021, 3);
  EXPECT_EQ(again->entries.income, s->entries.income);
  EXPECT_EQ(again->entries.tax, s->entries.tax);
  EXPECT_EQ(again->decisionNumber, s->decisionNumber);
  EXPECT_EQ(again->decisionDate, s->decisionDate);
  EXPECT_FALSE(again->paidEqualsComputed);
  EXPECT_EQ(again->advancePaidEntry, Zloty(99));
  EXPECT_TRUE(again->familyRelief);
  EXPECT_EQ(again->incomeShare, 1250);
  EXPECT_FALSE(again->IsChanged());
}

TEST_F(AdvanceFilesTest, Pit5LRecordKeepsItsFieldsAndTheHealthOfIncomeFromJune2022) {
  for (int month : {5, 6}) {
    answers.Push(IDYES);
    auto s = Pit5L(2022, month);
    s->entries = {Zloty(1), Zloty(2), Zloty(3), Zloty(4), Zloty(5)};
    s->incomeShare = INT16_MIN;
    s->paysTaxInstead = false;
    ASSERT_TRUE(s->SaveMonth(true));
  }
  const std::string bytes = kalder::testing::ReadFile(GetPit5LFilePath(kOwner, 2022));
  ASSERT_EQ(bytes.size(), pit5l::kFileSize);
  for (int month : {5, 6}) {
    const std::size_t m = static_cast<std::size_t>(month - 1) * pit5l::kRecordSize;
    EXPECT_EQ(Raw(bytes, m + 1), 10000);
    EXPECT_EQ(Raw(bytes, m + 9), 20000);
    EXPECT_EQ(Raw(bytes, m + 17), 30000);
    EXPECT_EQ(Raw(bytes, m + 25), 40000);
    EXPECT_EQ(Raw(bytes, m + 134), month == 6 ? 50000 : 0);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[m + 122]), 0x00);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[m + 123]), 0x80);
  }
}

TEST_F(AdvanceFilesTest, ShortFilesAreDamagedLongerOnesReadByTheirFirstBytes) {
  struct Case {
    const char* file;
    std::size_t size;
    bool reads;
  } cases[] = {
      {"PIT5_24C", 4607, false}, {"PIT5_24C", 4608, true}, {"PIT5_24C", 5000, true},
      {"PIT5L24", 1919, false},  {"PIT5L24", 1920, true},  {"SPIT24", 511, false},
      {"SPIT24", 512, true},     {"SPIT24", 600, true},
  };
  for (const Case& c : cases) {
    const std::string path = platform::win::JoinPath(GetOwnerFolder(kOwner), c.file);
    WriteRaw(path, std::string(c.size, '\0'));
    ScopedMsgBoxAnswers told;
    bool read = false;
    if (c.file[4] == '_') {
      Pit5Year year;
      read = ReadPit5File(kOwner, 2024, year);
    } else if (c.file[0] == 'P') {
      Pit5LYear year;
      read = ReadPit5LFile(kOwner, 2024, year);
    } else {
      SimplifiedAdvanceData record;
      read = ReadSimplifiedAdvanceFile(record, kOwner, 2024) == 1;
    }
    EXPECT_EQ(read, c.reads) << c.file << " " << c.size;
    EXPECT_EQ(told.lastText(), c.reads ? "" : "Plik " + path + " jest uszkodzony") << c.file;
    std::filesystem::remove(path);
  }
}

// A longer file is read by its first bytes, so saving a month keeps what
// lies past them.
TEST_F(AdvanceFilesTest, SavingAMonthKeepsTheBytesPastALongerFilesRecords) {
  const std::string tail(392, '\x5A');
  WriteRaw(GetPit5FilePath(kOwner, 2024), std::string(pit5::kFileSize, '\0') + tail);
  WriteRaw(GetPit5LFilePath(kOwner, 2024), std::string(pit5l::kFileSize, '\0') + tail);
  ASSERT_TRUE(Pit5(2024, 1)->SaveMonth(true)) << answers.lastText();
  ASSERT_TRUE(Pit5L(2024, 1)->SaveMonth(true)) << answers.lastText();
  const std::string scale = kalder::testing::ReadFile(GetPit5FilePath(kOwner, 2024));
  const std::string linear = kalder::testing::ReadFile(GetPit5LFilePath(kOwner, 2024));
  ASSERT_EQ(scale.size(), pit5::kFileSize + tail.size());
  EXPECT_EQ(scale[0], 1);
  EXPECT_EQ(scale.substr(pit5::kFileSize), tail);
  ASSERT_EQ(linear.size(), pit5l::kFileSize + tail.size());
  EXPECT_EQ(linear[0], 1);
  EXPECT_EQ(linear.substr(pit5l::kFileSize), tail);
}

TEST_F(AdvanceFilesTest, MissingMonthsAreAskedAndNoKeepsTheSheetClosed) {
  auto january = Pit5L(2011, 1);
  ASSERT_TRUE(january->SaveMonth(true));
  answers.Push(IDNO);
  Pit5LComputation march(kOwner, 2011, 3, "J. Nowak");
  EXPECT_FALSE(march.Prepare(none, false));
  EXPECT_EQ(answers.lastText(), "Brak PIT-5L za LUT.\nPrzyjąć zerowe wartości i kontynuować?");
  answers.Push(IDNO);
  Pit5Computation pit5(kOwner, 2011, 4, "J. Nowak");
  EXPECT_FALSE(pit5.Prepare(none, none, false));
  EXPECT_EQ(answers.lastText(), "Brak PIT-5 za 1, 2, 3\nPrzyjąć zerowe wartości i kontynuować?");
}

TEST_F(AdvanceFilesTest, SavingAMonthKeepsTheMonthsOthersSavedMeanwhile) {
  // Two workstations open March and April before either saves.
  answers.Push(IDYES);
  auto march = Pit5(2024, 3);
  answers.Push(IDYES);
  auto april = Pit5(2024, 4);
  march->entries.income[Pit5Computation::kSocial] = Zloty(300);
  april->entries.income[Pit5Computation::kSocial] = Zloty(400);
  ASSERT_TRUE(march->SaveMonth(true));
  ASSERT_TRUE(april->SaveMonth(true));
  Pit5Year year;
  ASSERT_TRUE(ReadPit5File(kOwner, 2024, year));
  EXPECT_TRUE(year[2].IsSaved());
  EXPECT_EQ(year[2].GetAmount(pit5::kSocialContrib), Zloty(300));
  EXPECT_EQ(year[3].GetAmount(pit5::kSocialContrib), Zloty(400));

  // Another process saving May again and again while this one saves June.
  answers.Push(IDYES);
  auto june = Pit5(2024, 6);
  auto child = kalder::testing::ChildProcess::Start([&](int toParent) {
    ScopedMsgBoxAnswers quiet({IDYES});
    Pit5Computation may(kOwner, 2024, 5, "J. Nowak");
    if (!may.Prepare(none, none, false)) return 1;
    kalder::testing::SignalParent(toParent);
    for (int i = 1; i <= 200; ++i) {
      may.entries.income[Pit5Computation::kSocial] = Zloty(i);
      if (!may.SaveMonth(true)) return 2;
    }
    return 0;
  });
  ASSERT_TRUE(child.AwaitSignal());
  for (int i = 1; i <= 200; ++i) {
    june->entries.income[Pit5Computation::kSocial] = Zloty(1000 + i);
    ASSERT_TRUE(june->SaveMonth(true));
  }
  ASSERT_EQ(child.Wait(), 0);
  ASSERT_TRUE(ReadPit5File(kOwner, 2024, year));
  EXPECT_EQ(year[4].GetAmount(pit5::kSocialContrib), Zloty(200));
  EXPECT_EQ(year[5].GetAmount(pit5::kSocialContrib), Zloty(1200));
  EXPECT_EQ(year[2].GetAmount(pit5::kSocialContrib), Zloty(300));
}

TEST_F(AdvanceFilesTest, AWriteKilledMidwayLeavesTheOldFileWhole) {
  SimplifiedAdvanceData a, b;
  for (int m = 0; m < 12; ++m) {
    a.SetHealthContrib(m, Zloty(100 + m));
    b.SetHealthContrib(m, Zloty(200 + m));
  }
  ASSERT_TRUE(WriteSimplifiedAdvanceFile(a, kOwner, 2024));
  const std::string path = BuildSimplifiedAdvanceFilePath(kOwner, 2024);
  for (int round = 0; round < 20; ++round) {
    auto child = kalder::testing::ChildProcess::Start([&](int toParent) {
      kalder::testing::SignalParent(toParent);
      for (int i = 0;; ++i) WriteSimplifiedAdvanceFile(i % 2 ? a : b, kOwner, 2024);
      return 0;
    });
    ASSERT_TRUE(child.AwaitSignal());
    usleep(static_cast<useconds_t>(200 + round * 150));
    child.Kill();
    child.Wait();
    const std::string now = kalder::testing::ReadFile(path);
    ASSERT_TRUE(now == a.Bytes() || now == b.Bytes()) << "round " << round << ", " << now.size() << " bytes";
  }
}

}  // namespace
