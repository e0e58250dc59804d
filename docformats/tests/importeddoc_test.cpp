/*
 * Checks the steps that importers share once a document is read: recording an error, sorting VAT
 * lines into net fields by rate, settling the account and description, and two text helpers. The
 * larger tests are tables, and each row starts from a fresh DocRecord and ImportResult, so no
 * error carries over to the next row.
 */
#include "docformats/importeddoc.h"

#include <gtest/gtest.h>

#include <map>

#include "bank/tests/testvalues.h"

namespace {

TEST(ImportResult, FirstErrorWinsAndTheDetailIsCut) {
  ImportResult r;
  r.SetError(6, "kwiecień 2024");
  // The second call must change neither the code nor the text, even though its own text is empty.
  r.SetError(8, "");
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.Describe(), "miesiąc rejestracji tego dokumentu to kwiecień 2024");
  ImportResult longText;
  // In UTF-8, "ż" takes two bytes, at offsets 64 and 65, so a cut that left its first byte behind
  // would fail here too.
  longText.SetError(12, std::string(64, 'a') + "ż");
  EXPECT_EQ(longText.text, std::string(64, 'a'));
  ImportResult payments;
  payments.SetError(12, "więcej niż 256 płatności");
  EXPECT_EQ(payments.Describe(), "więcej niż 256 płatności");
}

TEST(DistributeVatLines, LinesLandOnTheRatesOfTheSet) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> lines;  // rate, net (VAT at the rate)
    bool farmer;
    const char *basic, *reduced, *superReduced, *farmerNet;
    int code;
  };
  // Tolerance by example: 6 % is exactly 2 points from 8 and counts as reduced, while 5.99 % is
  // 2.01 points away and falls to 5. Both are inexact matches and give code 10.
  const Case cases[] = {
      {"23, 23 and 8", {{2300, "100"}, {800, "50"}, {2300, "10"}}, false, "110", "50", "0", "0", 0},
      {"a lone 12 % is summed after the check", {{1200, "40"}}, false, "40", "0", "0", "0", 0},
      {"6 % is within 2 points of 8", {{600, "30"}}, false, "0", "30", "0", "0", 10},
      {"5.99 % misses 8 and meets 5", {{599, "30"}}, false, "0", "0", "30", "0", 10},
      {"5 % meets 5", {{500, "30"}}, false, "0", "0", "30", "0", 0},
      {"a rate of no set goes to the basic rate", {{100, "7"}}, false, "7", "0", "0", "0", 0},
      {"flat-rate farmer", {{700, "20"}, {700, "5"}}, true, "0", "0", "0", "25", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocRecord doc;
    doc.Init(regkind::kBookVat, MakePackedDate(2024, 5, 1), 1);
    doc.vatRateSet = 3;  // 23/8/5 %
    std::vector<ImportVatLine> lines;
    // Rates are in hundredths of a percent, hence the divisor 10000: net 100 at 2300 gives VAT
    // 23.00.
    for (const auto& [rate, net] : c.lines)
      lines.push_back({A(net), CAmount(A(net)).MulDiv(static_cast<std::int16_t>(rate), 10000).Round(2),
                       static_cast<std::uint16_t>(rate)});
    ImportResult r;
    DistributeVatLines(doc, r, c.farmer, lines);
    EXPECT_EQ(doc.netBasic, A(c.basic));
    EXPECT_EQ(doc.netReduced, A(c.reduced));
    EXPECT_EQ(doc.netSuperReduced, A(c.superReduced));
    EXPECT_EQ(doc.netFarmer, A(c.farmerNet));
    EXPECT_EQ(r.code, c.code);
  }
}

TEST(ApplyAccountAndDescription, AccountsAndLabels) {
  const std::map<std::string, AcctEntry> set = {
      {"100", {0, "100", "Sprzedaż hurtowa", "", 1, 0}},
      {"400", {0, "400", "Czynsz", "", 4, 0}},
  };
  // On a miss the finder returns false and leaves the entry untouched.
  const AccountFinder find = [&set](std::string_view number, AcctEntry& e) {
    const auto it = set.find(std::string(number));
    if (it == set.end()) return false;
    e = it->second;
    return true;
  };
  struct Case {
    int group, subKind;
    const char* account;
    int code;
    const char *keptAccount, *description;
  };
  // An unknown account (999) stays on the document with code 5, and the description falls back to
  // the label for group and subKind. Account 400 is refused for group 2 with code 3 and is
  // cleared.
  const Case cases[] = {
      {1, 1, "100", 0, "100", "Sprzedaż hurtowa"},
      {1, 1, "999", 5, "999", "sprzedaż towarów/usług"},
      {2, 0, "400", 3, "", "zakup towarów handlowych"},
      {4, 2, "", 0, "", "wynagrodzenie"},
      {1, 2, "", 0, "", "pozostałe przychody"},
      {5, 0, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    DocRecord doc;
    doc.group = static_cast<std::uint8_t>(c.group);
    doc.subKind = static_cast<std::uint8_t>(c.subKind);
    doc.SetAccount(c.account);
    ImportResult r;
    ApplyAccountAndDescription(find, doc, r);
    EXPECT_EQ(r.code, c.code);
    // The error text must name the account even where the document has lost it, as with 400.
    if (c.code) {
      EXPECT_EQ(r.text, c.account);
    }
    EXPECT_EQ(doc.account, c.keptAccount);
    EXPECT_EQ(doc.description, c.description);
  }
}

TEST(ImportTexts, BlanksAndFlags) {
  // Spaces go, but the tab stays.
  EXPECT_EQ(StripBlanks(" 12 34\t5"), "1234\t5");
  EXPECT_TRUE(IsTrueText("TRUE"));
  EXPECT_FALSE(IsTrueText("True"));
}

}  // namespace
