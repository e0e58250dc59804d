#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "ledger/datafile/pit28file.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"

namespace pit28file_test {

constexpr std::int32_t kOwner = 12;

class Pit28FileTest : public ::testing::Test {
 protected:
  Pit28FileTest() : old_(GetDatabaseFolder()) { SetDatabaseFolder(dir.path()); }
  ~Pit28FileTest() override { SetDatabaseFolder(old_); }

  std::string Path(int year = 2024) { return Pit28DataFilePath(kOwner, year); }
  void WriteRaw(const std::string& bytes, int year = 2024) {
    std::filesystem::create_directories(std::filesystem::path(Path(year)).parent_path());
    ASSERT_TRUE(kalder::testing::WriteFile(Path(year), bytes));
  }

  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;

 private:
  std::string old_;
};

TEST_F(Pit28FileTest, NameCarriesTheYearsLastTwoDigits) {
  EXPECT_EQ(std::filesystem::path(Pit28DataFilePath(kOwner, 2005)).filename(), "PIT28_05");
  EXPECT_EQ(std::filesystem::path(Pit28DataFilePath(kOwner, 2010)).filename(), "PIT28_10");
  EXPECT_EQ(std::filesystem::path(Pit28DataFilePath(kOwner, 2010)).parent_path().filename(), "12");
}

TEST_F(Pit28FileTest, LengthDecidesWhetherTheFileReads) {
  struct Case {
    std::size_t size;
    bool reads;
  } cases[] = {{8191, false}, {8192, true}, {9000, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes(c.size, '\0');
    if (c.size > 17) bytes[17] = 5;  // January's social contributions, low byte
    WriteRaw(bytes);
    Pit28Data data;
    data.month(3).SetByte(pit28::kStatus, 9);
    EXPECT_EQ(ReadPit28DataFile(kOwner, 2024, data), c.reads);
    if (c.reads) {
      EXPECT_EQ(data.month(1).GetAmount(pit28::kSocial).GetRaw(), 5);
    } else {
      EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
      EXPECT_NE(answers.lastText().find("PIT28_24"), std::string::npos);
    }
    EXPECT_EQ(data.month(3).GetByte(pit28::kStatus), 0);  // never the caller's old data
  }
}

TEST_F(Pit28FileTest, MissingFileIsZeroAndAWriteMakesAWholeFile) {
  Pit28Data data;
  data.month(2).SetByte(pit28::kStatus, 7);
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, data));
  EXPECT_EQ(data.ToBytes(), std::string(pit28::kFileSize, '\0'));
  EXPECT_TRUE(answers.asked().empty());

  data.month(5).SetAmount(pit28::kLosses, Zloty(100));
  ASSERT_TRUE(WritePit28DataFile(kOwner, 2024, data, Pit28Fields::Entries));
  std::string bytes = kalder::testing::ReadFile(Path());
  ASSERT_EQ(bytes.size(), pit28::kFileSize);
  EXPECT_EQ(bytes, data.ToBytes());
}

TEST_F(Pit28FileTest, ReadingRoundsTheYearlyTaxAndFillsDecembersTexts) {
  Pit28Data stored;
  stored.totals.SetAmount(pit28::kYearExemptTax, CAmount::FromParts(1234, 5678));
  stored.month(3).SetText(pit28::kText1, "ulga marcowa");
  stored.month(7).SetText(pit28::kText1, "ulga lipcowa ąę");
  stored.month(4).SetText(pit28::kText2, "kwietniowa");
  stored.month(12).SetText(pit28::kText2, "grudniowa");
  WriteRaw(stored.ToBytes());

  Pit28Data data;
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, data));
  EXPECT_EQ(data.totals.GetAmount(pit28::kYearExemptTax), Zloty(1235));
  EXPECT_EQ(data.month(12).GetText(pit28::kText1), "ulga lipcowa ąę");
  EXPECT_EQ(data.month(12).GetText(pit28::kText2), "grudniowa");
  EXPECT_EQ(data.month(3).GetText(pit28::kText1), "ulga marcowa");
}

TEST_F(Pit28FileTest, TwoWritersOfOneReadKeepEachOthersFields) {
  Pit28Data stored;
  for (std::size_t i = 0; i < pit28::kMonthSize; ++i) stored.months[5].bytes[i] = 0x5A;  // reserved too
  WriteRaw(stored.ToBytes());

  Pit28Data sheet, computation;
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, sheet));
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, computation));

  // The deductions sheet enters June's losses and a December text.
  sheet.month(6).SetAmount(pit28::kLosses, Zloty(250));
  sheet.month(12).SetText(pit28::kText1, "inne");
  // The computation of the second quarter stores its results.
  computation.month(4).SetByte(pit28::kStatus, 0);
  computation.month(5).SetByte(pit28::kStatus, 0);
  computation.month(6).SetByte(pit28::kStatus, 3);
  computation.month(6).SetAmount(pit28::kDue, Zloty(1730));
  computation.month(6).SetAmount(pit28::kRevenueDeducted, Zloty(40));

  ASSERT_TRUE(WritePit28DataFile(kOwner, 2024, sheet, Pit28Fields::Entries));
  ASSERT_TRUE(WritePit28DataFile(kOwner, 2024, computation, Pit28Fields::PeriodResults, 4, 6));

  Pit28Data now;
  ASSERT_TRUE(ReadPit28DataFile(kOwner, 2024, now));
  EXPECT_EQ(now.month(6).GetAmount(pit28::kLosses), Zloty(250));
  EXPECT_EQ(now.month(12).GetText(pit28::kText1), "inne");
  EXPECT_EQ(now.month(6).GetByte(pit28::kStatus), 3);
  EXPECT_EQ(now.month(6).GetAmount(pit28::kDue), Zloty(1730));
  EXPECT_EQ(now.month(6).GetAmount(pit28::kRevenueDeducted), Zloty(40));
  EXPECT_EQ(now.month(4).GetByte(pit28::kStatus), 0);
  // Reserved bytes stay as the file held them.
  EXPECT_EQ(now.month(6).GetByte(25), 0x5A);
  EXPECT_EQ(now.month(6).GetByte(600), 0x5A);
  // A month outside the period keeps its status.
  EXPECT_EQ(now.month(7).GetByte(pit28::kStatus), 0);
}

TEST_F(Pit28FileTest, AWriteKilledMidwayLeavesAWholeFile) {
  Pit28Data a, b;
  for (int m = 1; m <= 12; ++m) {
    a.month(m).SetAmount(pit28::kSocial, Zloty(100 + m));
    b.month(m).SetAmount(pit28::kSocial, Zloty(200 + m));
  }
  ASSERT_TRUE(WritePit28DataFile(kOwner, 2024, a, Pit28Fields::Whole));
  const std::string bytesA = a.ToBytes(), bytesB = b.ToBytes();
  for (int round = 0; round < 20; ++round) {
    auto child = kalder::testing::ChildProcess::Start([&](int toParent) {
      kalder::testing::SignalParent(toParent);
      for (int i = 0;; ++i) WritePit28DataFile(kOwner, 2024, i % 2 ? a : b, Pit28Fields::Whole);
      return 0;
    });
    ASSERT_TRUE(child.AwaitSignal());
    usleep(static_cast<useconds_t>(200 + round * 150));
    child.Kill();
    child.Wait();
    const std::string now = kalder::testing::ReadFile(Path());
    ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ", " << now.size() << " bytes";
  }
}

}  // namespace pit28file_test
