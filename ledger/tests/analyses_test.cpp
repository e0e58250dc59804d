#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "documents/tests/postingtest.h"
#include "ledger/analyses/defects.h"
#include "ledger/analyses/numbering.h"
#include "ledger/tests/printtest.h"
#include "shell/web/producedfiles.h"

namespace {

TEST(NumberPatternTest, WholeTextAgainstWildcards) {
  struct Case {
    const char* pattern;
    const char* text;
    bool fits;
  } cases[] = {
      {"*", "FV/1/2024", true},       {"*", "", true},
      {"", "", true},                 {"", "x", false},
      {"FV/*/2024", "FV/12/2024", true}, {"FV/*/2024", "FV/12/2023", false},
      {"fv/*", "FV/1", false},        {"??", "ab", true},
      {"??", "abc", false},           {"?*?", "ab", true},
      {"?*?", "a", false},            {"*/2024", "1/2024/2024", true},
      {"A*B*C", "AxxBxxC", true},     {"A*B*C", "AxxCxxB", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchNumberPattern(c.pattern, c.text), c.fits) << c.pattern << " " << c.text;
}

TEST(NumberingGapsTest, GapsBetweenNeighbours) {
  auto gaps = FindNumberingGaps({7, 2, 1, 4});
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_EQ(gaps[0], (std::pair<long, long>{3, 3}));
  EXPECT_EQ(gaps[1], (std::pair<long, long>{5, 6}));
  EXPECT_TRUE(FindNumberingGaps({5, 5, 6}).empty());
}

TEST(RepeatedNumbersTest, PurchasesRepeatOnlyForOneContractor) {
  std::vector<NumberEntry> purchases = {{"F/1", "PL1111111111", 1}, {"F/1", "PL2222222222", 2},
                                        {"f/2", "PL1111111111", 3}, {"F/2", "PL1111111111", 4},
                                        {"X", "", 5},               {"x", "", 6}};
  auto groups = RepeatedNumberGroups(purchases, true);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0][0].id + groups[0][1].id, 11);  // the empty key first
  EXPECT_EQ(groups[1][0].id + groups[1][1].id, 7);
  auto sales = RepeatedNumberGroups({{"A", "", 1}, {"B", "", 2}, {"a", "", 3}}, false);
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].size(), 2u);
}

DocRecord VatDoc(const char* nip, double net, double vat) {
  DocRecord d;
  d.Init(regkind::kBookVat, MakePackedDate(2024, 3, 5), 1);
  d.group = 2;
  d.inVat = 1;
  d.SetNumber("Z/1");
  d.SetContractorName("Dostawca");
  d.SetContractorAddress("Polna 1");
  d.SetDescription("zakup");
  d.SetContractorNip(nip);
  d.netBasic = CAmount::FromRaw(static_cast<std::int64_t>(net * 10000));
  d.vatBasic = CAmount::FromRaw(static_cast<std::int64_t>(vat * 10000));
  return d;
}

TEST(EntryDefectsTest, LettersOfADocument) {
  int asked = 0;
  std::string askedCountry;
  ViesCheck vies = [&](std::string_view country, std::string_view) {
    ++asked;
    askedCountry = std::string(country);
    return country == "DE" ? 1 : 0;
  };
  struct Case {
    DocRecord doc;
    std::uint16_t defects;
    int asks;
  };
  DocRecord noVat = VatDoc("", 100, 1);
  noVat.inVat = 0;
  noVat.SetNumber("");
  noVat.SetDescription("");
  DocRecord fromGross = VatDoc("5260250274", 100.01, 23.00);  // 123,01 gross: VAT 23,00 from the top
  Case cases[] = {
      {noVat, defect::kNumber | defect::kDescription, 0},
      {VatDoc("", 100, 23), defect::kBadNip, 0},
      {VatDoc("PL5260250274", 100, 23), 0, 0},
      {VatDoc("5260250274", 100, 22), defect::kAmounts, 0},
      {fromGross, 0, 0},
      {VatDoc("123-456-32-18", 100, 23), defect::kFirmsOwn, 0},
      {VatDoc("DE123456789", 100, 23), defect::kViesInvalid, 1},
      {VatDoc("FR40303265045", 100, 23), defect::kViesNoAnswer, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.doc.GetContractorVatId());
    asked = 0;
    EXPECT_EQ(GetEntryDefects("1234563218", c.doc, &vies), c.defects);
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(GetEntryDefects("1234563218", c.doc, nullptr),
              c.defects & ~(defect::kViesInvalid | defect::kViesNoAnswer));
  }
}

class AnalysesDbTest : public PostingTest {
 protected:
  AnalysesDbTest() { TheProducedFiles().Clear(); }
  ScopedNumberFormat format{NumberFormatSettings{",", " ", true}};
  ScopedPrintHooks hooks;
  ScopedMsgBoxAnswers answers;
};

TEST_F(AnalysesDbTest, GapsOfSalesNumbersFittingThePattern) {
  Save({Sale(1, 10, 1), Sale(2, 10, 2), Sale(3, 10, 4), Sale(4, 10, 7)});
  ReportNumberingGapsRange(kFirm, "Firma", D(2024, 3, 1), D(2024, 3, 31), "*");
  auto pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Row(827 - 48), "3");
  EXPECT_EQ(pages[0].Row(827 - 60), "5 .. 6");
  EXPECT_EQ(pages[0].Row(827 - 12), "Firma|str.1");
  ASSERT_EQ(TheProducedFiles().Files().size(), 1u);

  hooks.capture.pages.clear();
  ReportNumberingGapsRange(kFirm, "Firma", D(2024, 3, 1), D(2024, 3, 31), "XX*");
  EXPECT_TRUE(hooks.capture.pages.empty());
  EXPECT_EQ(answers.lastText(),
            "W zadanym okresie nie ma dokumentów sprzedaży o numerach zgodnych z podanym formatem");
}

TEST_F(AnalysesDbTest, RepeatedNumbersListsGroupsAndNeedsTwoEntries) {
  ReportRepeatedNumbersRange(kFirm, "Firma", D(2024, 3, 1), D(2024, 3, 31));
  EXPECT_EQ(answers.lastText(), "W zadanym miesiącu nie ma zapisów");
  Save({Sale(1, 10, 1), Sale(2, 10, 1), Purchase(3, 50), Purchase(3, 60)});
  ReportRepeatedNumbersRange(kFirm, "Firma", D(2024, 3, 1), D(2024, 3, 31));
  auto pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 1u);
  // The purchase group first, marked, then the sales group.
  EXPECT_EQ(pages[0].Row(827 - 52).substr(0, 3), "Z/3");
  EXPECT_TRUE(pages[0].Find("*"));
  EXPECT_EQ(pages[0].Row(827 - 52 - 12 * 2 - 4).substr(0, 9), "FV/1/2024");
}

TEST_F(AnalysesDbTest, NoDefectiveDocumentMeansAnEmptyDocument) {
  Save({Purchase(3, 50)});
  ScanEntryDefects(kFirm, "", "Firma", D(2024, 4, 1), D(2024, 4, 30), nullptr);
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_EQ(hooks.messages[0], "Dokument jest pusty");
  EXPECT_TRUE(TheProducedFiles().Files().empty());

  ScanEntryDefects(kFirm, "", "Firma", D(2024, 3, 1), D(2024, 3, 31), nullptr);
  auto pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 1u);
  // The purchase has no contractor: K, A and I.
  EXPECT_EQ(pages[0].Row(827 - 101).substr(0, 6), "I|K|A|");
  EXPECT_FALSE(pages[0].Find("str.1"));
}

}  // namespace
