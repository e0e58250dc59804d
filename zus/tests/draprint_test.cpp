#include <gtest/gtest.h>

#include <string>

#include "docgen/callbacks.h"
#include "payroll/tests/printedfile.h"
#include "zus/dra/draprint.h"
#include "zus/dra/zusdra.h"
#include "zus/tests/dratest.h"

namespace {

class DraPrintTest : public ZusDraTest {
 public:
  DraPrintTest() { oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; }); }
  ~DraPrintTest() override { quorin::SetOpenFileHandler(oldOpen_); }

  std::string OwnerPrintout(int pages) { return PrintedFileText(owner, pages, 1); }

 private:
  quorin::OpenFileHandler oldOpen_;
};

TEST_F(DraPrintTest, OwnerAloneIsOnePageWithHisDeclarationAndHealthTable) {
  HealthRow("zdr_pit", {{"yr", 2024}, {"linear", 0}, {"active6", 1}},
            {{"net6", Zloty(3000)}, {"basis6", Zloty(4242)}, {"contrib6", Zloty(381, 78)}});
  ASSERT_TRUE(PrintOwnerDra(owner, 2024, 6)) << answers.lastText();
  const std::string text = OwnerPrintout(1);
  for (const char* label : {"ZUS DRA za", "CZE.2024", "DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK", "MARIA ZIELIŃSKA",
                            "DEKLARACJA DOCHODU", "Kod tytułu ubezpieczenia:", "051000", "4 694,40",
                            "Zdrowotne wg form opodatkowania", "zasady ogólne, podatek wg skali", "381,78"})
    EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
  EXPECT_EQ(ProducedFilesOf(1, owner).front().title, "ZUS DRA za CZE.2024 (raport)");
}

TEST_F(DraPrintTest, HolidayMonthPrintsTheOwnersRcaBlocks) {
  EXPECT_TRUE(SaveHolidayRow(owner, 2024, {6, "0514", false}));
  ASSERT_TRUE(PrintOwnerDra(owner, 2024, 6));
  const std::string text = OwnerPrintout(2);
  EXPECT_NE(text.find("ZUS RCA za CZE.2024"), std::string::npos) << text;
  EXPECT_NE(text.find("051400"), std::string::npos);
  EXPECT_NE(text.find("budżet państwa"), std::string::npos);
}

TEST_F(DraPrintTest, SixtyTwoHealthOnlyRecordsTakeTwoRzaPages) {
  for (int i = 0; i < 62; ++i) {
    char pesel[16];
    std::snprintf(pesel, sizeof pesel, "900101%05d", i);
    const std::int32_t id = Employee("Osoba" + std::to_string(100 + i), "Jan", pesel, "041100");
    Bill(id, MakePackedDate(2021, 6, 15), "500,00", false);
  }
  ASSERT_TRUE(PrintFirmDra(firm, 2021, 6)) << answers.lastText();
  const std::string text = PrintedFileText(firm, 3);
  EXPECT_NE(text.find("strona 1 z 2"), std::string::npos) << text;
  EXPECT_NE(text.find("strona 2 z 2"), std::string::npos);
  EXPECT_NE(text.find("62"), std::string::npos);
  EXPECT_NE(text.find("ZUS RZA za CZE.2021"), std::string::npos);
}

TEST_F(DraPrintTest, AFailedComputationPrintsNothing) {
  Run("DROP TABLE obs");
  const std::size_t produced = ProducedFilesOf(1, owner).size();
  EXPECT_FALSE(PrintOwnerDra(owner, 2024, 6));
  EXPECT_EQ(ProducedFilesOf(1, owner).size(), produced);
}

TEST(DraPrintTexts, IdentifiersAndDates) {
  ZusPersonRef p{"N5260250274", "Lis", "Jan", "011000"};
  EXPECT_EQ(FormatIdentifier(p), "N 5260250274");
  EXPECT_EQ(FormatIdentifierKind('1'), "Dowód osobisty");
  EXPECT_EQ(FormatIdentifierKind('2'), "Paszport");
  EXPECT_EQ(FormatIdentifierKind('N'), "NIP");
  EXPECT_EQ(FormatIdentifierKind('P'), "PESEL");
  EXPECT_EQ(FormatShortDotDate(MakePackedDate(2024, 6, 3)), "03.06.24");
}

}  // namespace
