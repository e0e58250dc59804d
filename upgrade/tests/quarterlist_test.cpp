// The VAT periods made from a legacy quarter list, case by case, and the
// right of 11 added once however often the step runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/tempdir.h"
#include "upgrade/steps/quarterlist.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"
#include "upgrade/tests/upgradetest.h"

namespace {

struct Quarter {
  int year;
  int quarter;  // 0 to 3
  std::uint8_t flag;
};

std::string QuarterList(std::initializer_list<Quarter> quarters) {
  std::string bytes;
  for (const Quarter& q : quarters) {
    const auto code = static_cast<std::uint16_t>((q.year - 2003) << 2 | q.quarter);
    bytes += {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8), static_cast<char>(q.flag), 0};
  }
  return bytes;
}

std::uint16_t Month(int year, int month) { return static_cast<std::uint16_t>(year * 12 + month - 1); }

std::string Describe(const std::vector<VatPeriodEntry>& entries) {
  std::string out;
  for (const VatPeriodEntry& e : entries)
    out += std::to_string(e.StartYear()) + "-" + std::to_string(e.StartMonth()) + " kind " +
           std::to_string(e.kind) + " day " + std::to_string(e.day) + "; ";
  return out;
}

std::string Expected(std::initializer_list<VatPeriodEntry> entries) { return Describe(entries); }

TEST(QuarterList, GivesThePeriodsOfTheDesignedCases) {
  const struct {
    const char* name;
    std::string quarters;
    bool payer;
    PackedDate since;
    std::string expected;
  } cases[] = {
      {"no VAT payer", QuarterList({{2005, 0, 1}}), false, MakePackedDate(2005, 1, 1), ""},
      {"no quarters: from the payer date", "", true, MakePackedDate(2005, 4, 12),
       Expected({{Month(2005, 4), 1, 12}})},
      {"no quarters, no date", "", true, 0, Expected({{0, 1, 0}})},
      {"the second quarter of 2004 begins in May", QuarterList({{2004, 1, 0}}), true, 0,
       Expected({{Month(2004, 5), 1, 0}})},
      {"a payer before the quarter, monthly: from its day", QuarterList({{2005, 0, 0}}), true,
       MakePackedDate(2004, 11, 20), Expected({{Month(2004, 11), 1, 20}})},
      {"a payer before the quarter, quarterly: a monthly period first", QuarterList({{2005, 0, 1}}), true,
       MakePackedDate(2004, 11, 20), Expected({{Month(2004, 11), 1, 20}, {Month(2005, 1), 2, 0}})},
      {"a payer inside the quarter, monthly: from its month", QuarterList({{2005, 0, 0}}), true,
       MakePackedDate(2005, 2, 15), Expected({{Month(2005, 2), 1, 15}})},
      {"a payer inside the quarter, quarterly cash: the day counted from the quarter",
       QuarterList({{2005, 0, 3}}), true, MakePackedDate(2005, 2, 15), Expected({{Month(2005, 1), 3, 46}})},
      {"a payer after the quarter changes nothing", QuarterList({{2005, 0, 1}}), true,
       MakePackedDate(2005, 5, 1), Expected({{Month(2005, 1), 2, 0}})},
      {"flag 2 is monthly cash, others monthly, only the first entry moved",
       QuarterList({{2005, 0, 2}, {2005, 2, 1}, {2006, 1, 7}}), true, MakePackedDate(2005, 1, 3),
       Expected({{Month(2005, 1), 4, 3}, {Month(2005, 7), 2, 0}, {Month(2006, 4), 1, 0}})},
      {"a remainder shorter than an entry is not read", QuarterList({{2005, 3, 1}}) + "\x01\x02", true, 0,
       Expected({{Month(2005, 10), 2, 0}})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Describe(PeriodsFromQuarterList(c.quarters, c.payer, c.since)), c.expected) << c.name;
}

// A flag the quarter list does not know is a damaged file: told with the
// entry and the flag, and the step fails (no monthly period made up).
TEST(QuarterList, AFlagNotKnownIsADamagedFile) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, 15, 1, 0);
  const std::string firm = FirmFolderOf(path, 1);
  std::filesystem::create_directories(firm);
  ASSERT_TRUE(kalder::testing::WriteFile(firm + "/QUARTERS", QuarterList({{2005, 0, 1}, {2005, 1, 7}})));
  ScopedMsgBoxAnswers boxes;
  EXPECT_FALSE(UpgradeGen15(path));
  ASSERT_FALSE(boxes.asked().empty());
  EXPECT_EQ(boxes.asked().front().text,
            "Plik " + firm + "/QUARTERS (wpis 2, flaga: „7” – nieznany rodzaj okresu) jest uszkodzony");
  EXPECT_FALSE(std::filesystem::exists(firm + "/Prds_VAT"));
}

TEST(RateRight, IsAddedOnceHoweverOftenTheStepRuns) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, 11);
  EXPECT_TRUE(UpgradeGen11(path));
  EXPECT_TRUE(UpgradeGen11(path));
  upgradetest::Folder folder(path);
  EXPECT_EQ(folder.Count("MAIN.MDB", "SELECT * FROM Rit WHERE CLASS = 1 AND OPTION = 7"), 1);
}

}  // namespace
