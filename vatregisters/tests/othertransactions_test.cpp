#include <gtest/gtest.h>

#include "vatregisters/print/othertransactions.h"
#include "vatregisters/tests/registerfixture.h"

namespace {

class OtherTransactionsTest : public RegisterTest {
 protected:
  static DocRecord Other(PackedDate date, int group, int kind, const char* number) {
    DocRecord r = Doc(date, group, number, "Kontrahent");
    r.vatDueKind = static_cast<std::uint8_t>(kind);
    r.netBasic = A(100);
    r.vatBasic = group == 1 ? CAmount() : A(23);
    return r;
  }
};

TEST_F(OtherTransactionsTest, SectionsOfTheKinds) {
  struct Case {
    int group, kind;
    std::uint8_t vatFlags, docFlags;
    int category;
  } cases[] = {
      {2, 1, 0, 0, 0},          {2, 4, 0, 0, 1},  {2, 2, 0, 0, 2},
      {2, 2, vatflag::kArt28b, 0, 3},             {1, 3, 0, 0, 4},
      {2, 3, 0, 0, 5},          {2, 3, 0, docflag::kArt17Point7or8, 6},
      {2, 5, 0, 0, -1},         {2, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    DocRecord r = Other(D(2024, 3, 1), c.group, c.kind, "X");
    r.vatFlags = c.vatFlags;
    r.docFlags = c.docFlags;
    EXPECT_EQ(othertrans::Category(r), c.category) << c.group << "/" << c.kind;
  }
  DocRecord noVat = Other(D(2024, 3, 1), 2, 1, "X");
  noVat.inVat = 0;
  EXPECT_EQ(othertrans::Category(noVat), -1);
}

TEST_F(OtherTransactionsTest, GroupedMonthWithTheReceiptCorrection) {
  Add(Other(D(2024, 3, 4), 2, 1, "WNT/1"));
  DocRecord services = Other(D(2024, 3, 5), 2, 2, "IU/1");
  services.netExempt = A(10);
  Add(services);
  Add(Other(D(2024, 3, 6), 1, 3, "FV/17/1"));
  DocRecord receipt = Other(D(2024, 3, 7), 1, 3, "FP/17/1");
  receipt.jpkDocType = 1;
  Add(receipt);
  DocRecord unknown = Other(D(2024, 3, 8), 2, 5, "NIEZNANY/1");
  Add(unknown);
  answers.Push(IDYES);
  PrintOtherVatTransactions(kFirm, 4, 0, 1, "Firma testowa", 2024, 3, 3);
  EXPECT_EQ(TheProducedFiles().Files().front().title,
            "Pozostałe transakcje za MAR.2024 (dla rozliczenia podatku należnego)");
  const std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "Raport pozostałych transakcji dla rozliczenia podatku należnego za "
                             "MAR.2024"));
  EXPECT_TRUE(Contains(text, "Wewnątrzwspólnotowe nabycie towarów"));
  EXPECT_TRUE(Contains(text, "Import usług bez art.28b"));
  EXPECT_TRUE(Contains(text, "110,00"));  // services with their exempt net
  EXPECT_TRUE(Contains(text, "korekta dotycząca faktur do paragonów"));
  EXPECT_FALSE(Contains(text, "NIEZNANY"));
  EXPECT_FALSE(Contains(text, "Import towarów"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "ooDoPar");
  EXPECT_EQ(Cells(shown[0]).at(0).at(1), "FP/17/1");
}

TEST_F(OtherTransactionsTest, LayoutByTheLastMonthAndLongSections) {
  Add(Other(D(2015, 5, 4), 2, 1, "WNT/MAJ"));
  Add(Other(D(2015, 6, 4), 2, 1, "WNT/CZE"));
  PrintOtherVatTransactions(kFirm, 4, 0, 1, "Firma testowa", 2015, 5, 6);
  std::string text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "WNT/CZE"));
  EXPECT_FALSE(Contains(text, "WNT/MAJ"));
  EXPECT_TRUE(Contains(text, "Wewnątrzwspólnotowe"));  // the pair's caption

  Add(Other(D(2015, 7, 4), 2, 1, "WNT/LIP"));
  for (int i = 0; i < 70; ++i) Add(Other(D(2015, 8, 1 + i % 28), 2, 4, "IMP"));
  PrintOtherVatTransactions(kFirm, 4, 0, 1, "Firma testowa", 2015, 6, 8);
  text = CheckedPdfText(LastProduced());
  EXPECT_TRUE(Contains(text, "WNT/CZE"));
  EXPECT_TRUE(Contains(text, "WNT/LIP"));
  EXPECT_TRUE(Contains(text, "Import towarów wg art.33a"));
  EXPECT_TRUE(Contains(text, "Podsumowanie strony"));
  EXPECT_TRUE(Contains(text, "Przeniesienie z poprzedniej"));
  EXPECT_TRUE(Contains(text, "7 000,00") || Contains(text, "7\xC2\xA0" "000,00")) << text;
}

}  // namespace
