#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "ledger/print/taxbook.h"
#include "ledger/tests/printtest.h"
#include "platform/testing/tempdir.h"

namespace taxbookdraw_test {

TaxBookLine Line(int day, std::uint8_t group, std::uint8_t subKind, std::int64_t zl) {
  TaxBookLine l;
  l.day = day;
  l.number = "FV/" + std::to_string(day);
  l.name = "Kontrahent " + std::to_string(day);
  l.address = "00-950 Warszawa, Polna 1";
  l.description = "zdarzenie";
  l.remarks = "uw";
  l.group = group;
  l.subKind = subKind;
  l.amount = Zloty(zl);
  return l;
}

class TaxBookDrawTest : public ::testing::Test {
 protected:
  std::vector<ParsedPage> Print(TaxBookOptions o, const std::vector<TaxBookLine>& lines,
                                const BookColumns* prior, BookColumns* total = nullptr) {
    printout::Document doc(printout::Subject::Firm, 1, !o.twoPart);
    o.firmName = "Alfa";
    TaxBookDrawer drawer(doc, o);
    BookColumns t = drawer.PrintMonth(2024, 3, lines, prior);
    if (total) *total = t;
    return hooks.capture.Parsed();
  }

  kalder::testing::ScopedSandbox sandbox;
  ScopedNumberFormat format{NumberFormatSettings{",", " ", true}};
  ScopedPrintHooks hooks;
};

TEST(TaxBookColumnsTest, LineAmountGoesToTheColumnsOfItsGroup) {
  struct Case {
    std::uint8_t group, subKind;
    bool second;
    std::vector<int> columns;
  } cases[] = {
      {1, 1, true, {7, 9}},   {1, 2, true, {8, 9}},   {1, 0, true, {8, 9}}, {2, 0, true, {10}},
      {3, 5, true, {11}},     {4, 2, true, {12, 14}}, {4, 1, true, {13, 14}}, {4, 3, false, {13, 14}},
      {4, 4, true, {}},       {5, 0, true, {}},       {6, 0, true, {16}},   {6, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.subKind));
    TaxBookLine l = Line(1, c.group, c.subKind, 5);
    l.freeColumn = Zloty(2);
    BookColumns got = LineColumns(l, c.second);
    for (int k = 7; k <= 16; ++k) {
      const bool want = std::find(c.columns.begin(), c.columns.end(), k) != c.columns.end();
      const CAmount expected = k == 15 ? Zloty(2) : want ? Zloty(5) : CAmount();
      EXPECT_EQ(got[static_cast<std::size_t>(k - 7)], expected) << "column " << k;
    }
  }
}

TEST_F(TaxBookDrawTest, TwoPartSheetsBreakCarryAndSum) {
  std::vector<TaxBookLine> lines;
  for (int i = 0; i < 61; ++i) lines.push_back(Line(1 + i % 28, 1, 1, 100));
  lines.push_back(Line(30, 6, 0, 7));
  lines.back().rd = "badania";
  BookColumns prior{};
  prior[0] = prior[2] = Zloty(1000);  // columns 7 and 9 of the earlier months
  BookColumns total;
  auto pages = Print({true, true, false, ""}, lines, &prior, &total);
  ASSERT_EQ(pages.size(), 4u);  // two sheets, each part I and part II
  EXPECT_EQ(pages[0].title, "MAR.");
  EXPECT_EQ(pages[1].title, "");
  EXPECT_EQ(pages[2].title, "");
  ASSERT_TRUE(pages[0].Find("Księga przychodów i rozchodów firmy Alfa za MAR.2024, str.1, część I"));
  ASSERT_TRUE(pages[3].Find("Księga przychodów i rozchodów firmy Alfa za MAR.2024, str.2, część II"));

  // With the year-to-date line 59 lines fit a sheet: baselines 765 down to 69.
  EXPECT_EQ(pages[0].Row(69), "59|3|FV/3|Kontrahent 3|00-950 Warszawa, Polna 1|zdarzenie");
  EXPECT_EQ(pages[0].Row(57), "Podsumowanie strony");
  EXPECT_EQ(pages[1].Row(57), "5900,00|----|5900,00|----|----|----|----|----|----");
  EXPECT_EQ(pages[1].Row(45), "----|----|----|----|----|----|----|----|----");  // nothing carried
  EXPECT_EQ(pages[1].Row(33), "5900,00|----|5900,00|----|----|----|----|----|----");
  EXPECT_EQ(pages[1].Row(21), "6900,00|----|6900,00|----|----|----|----|----|----");
  EXPECT_EQ(pages[1].Row(765), "1|100,00|----|100,00|----|----|----|----|----|----|----|uw");
  EXPECT_EQ(pages[0].Row(21), "Razem od początku roku");
  // The second sheet: three lines, the last for research costs.
  EXPECT_EQ(pages[3].Row(741), "62|opis kosztu: badania|7,00|uw");
  EXPECT_EQ(pages[3].Row(729), "200,00|----|200,00|----|----|----|----|----|7,00");
  EXPECT_EQ(pages[3].Row(717), "5900,00|----|5900,00|----|----|----|----|----|----");  // carried
  EXPECT_EQ(pages[3].Row(705), "6100,00|----|6100,00|----|----|----|----|----|7,00");
  EXPECT_EQ(pages[3].Row(693), "7100,00|----|7100,00|----|----|----|----|----|7,00");
  EXPECT_EQ(total[0], Zloty(6100));
  EXPECT_EQ(total[9], Zloty(7));
  // The research line's own rules and dashed separator; column 15 crossed.
  EXPECT_TRUE(pages[3].HasHorizontal(751, 45, 515));
  EXPECT_TRUE(pages[3].HasVertical(470, 739, 751, true));
  EXPECT_TRUE(pages[3].HasVertical(94, 751, 763));  // the line before has its separators
  EXPECT_FALSE(pages[3].HasVertical(94, 739, 751));
  // Part I closes under the last line; part II's Lp. rule runs to the footer.
  EXPECT_TRUE(pages[2].HasVertical(24, 739, 807));
  EXPECT_TRUE(pages[3].HasVertical(45, 691, 807));
}

TEST_F(TaxBookDrawTest, FirstLayoutShadingBlanksZeros) {
  std::vector<TaxBookLine> lines = {Line(5, 4, 2, 300), Line(6, 2, 0, 40)};
  lines[1].freeColumn = Zloty(1);
  auto pages = Print({false, true, true, ""}, lines, nullptr);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].title, "");  // the first layout has no bookmarks
  EXPECT_EQ(pages[1].Row(765), "1|300,00|300,00|uw");
  EXPECT_EQ(pages[1].Row(753), "2|40,00|1,00|uw");
  // No year-to-date line; carried sums blank on the first sheet.
  EXPECT_EQ(pages[1].Row(741), "40,00|300,00|300,00");
  EXPECT_EQ(pages[1].Row(729), "");
  EXPECT_FALSE(pages[0].Find("Razem od początku roku"));
  // Bands under the first line and every second after it.
  ASSERT_EQ(pages[1].rects.size(), 1u);
  EXPECT_DOUBLE_EQ(pages[1].rects[0].w, 559);
}

TEST_F(TaxBookDrawTest, OnePartFreeColumnRunsIntoRemarks) {
  std::vector<TaxBookLine> lines = {Line(2, 4, 3, 1500), Line(3, 2, 0, 0)};
  lines[0].freeColumn = Zloty(12345);  // "12345,00": 8 characters
  lines[1].freeColumn = Zloty(12345);
  lines[1].remarks = "kept";
  auto pages = Print({false, false, true, ""}, lines, nullptr);
  ASSERT_EQ(pages.size(), 1u);
  const ParsedPage& p = pages[0];
  EXPECT_TRUE(p.Find("Alfa"));
  EXPECT_TRUE(p.Find("str.1"));
  // With column 14 taken, the free column runs unboxed into the remarks.
  const PageText* run = nullptr;
  for (const PageText& t : p.texts)
    if (t.text == "12345,00" && t.y == 522) run = &t;
  ASSERT_TRUE(run);
  EXPECT_DOUBLE_EQ(run->x, 755);
  EXPECT_EQ(p.Row(522).find("uw"), std::string::npos);
  EXPECT_NE(p.Row(510).find("kept"), std::string::npos);
  // Dashed slots: the rule after 15 is open on the first line only; the rule
  // after 14 is open on the second (column 15 overflowing its box).
  EXPECT_FALSE(p.HasVertical(783, 520, 532, true));
  EXPECT_TRUE(p.HasVertical(783, 508, 520, true));
  EXPECT_TRUE(p.HasVertical(753, 520, 532, true));
  EXPECT_FALSE(p.HasVertical(753, 508, 520, true));
}

// The contractor's address is printed whole, postal code included, on
// one-part pages as on two-part ones.
TEST_F(TaxBookDrawTest, OnePartAddressesKeepTheirPostalCode) {
  std::vector<TaxBookLine> lines = {Line(2, 1, 1, 10), Line(3, 1, 1, 10)};
  lines[1].address = "00-950, Warszawa";
  auto pages = Print({true, false, true, ""}, lines, nullptr);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].Row(522).find("|00-950 Warszawa, Polna 1|"), std::string::npos) << pages[0].Row(522);
  const PageText* second = nullptr;
  for (const PageText& t : pages[0].texts)
    if (t.y == 510 && t.text.find("Warszawa") != std::string::npos) second = &t;
  ASSERT_TRUE(second);
  EXPECT_EQ(second->text, "00-950, Warszawa");
  EXPECT_EQ(pages[0].title, "MAR.");
}

// A long address is drawn narrower, down to half its width, instead of
// losing its town; the lines after it keep their scale.
TEST_F(TaxBookDrawTest, LongAddressesAreDrawnNarrowerNotCut) {
  const std::string longer = "Aleje Jerozolimskie 123A lok. 45, 02-017 Warszawa";
  std::vector<TaxBookLine> lines = {Line(2, 1, 1, 10), Line(3, 1, 1, 10)};
  lines[1].address = longer;
  struct Case {
    bool twoPart;
    std::string shown;
    bool whole;
  } cases[] = {
      {true, longer, true},
      {false, longer, false},  // 93 points at most half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twoPart);
    hooks.capture.pages.clear();
    auto pages = Print({false, c.twoPart, false, ""}, lines, nullptr);
    ASSERT_FALSE(pages.empty());
    const PageText* normal =
        pages[0].Find("00-950 Warszawa, Polna 1");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->scale, 70);
    const PageText* address = nullptr;
    for (const PageText& t : pages[0].texts)
      if (t.text.rfind("Aleje", 0) == 0) address = &t;
    ASSERT_TRUE(address);
    EXPECT_LT(address->scale, 70);
    EXPECT_GE(address->scale, 50);
    if (c.whole)
      EXPECT_EQ(address->text, c.shown);
    else
      EXPECT_EQ(c.shown.rfind(address->text, 0), 0u) << address->text;
    const PageText* description = nullptr;
    for (const PageText& t : pages[0].texts)
      if (t.y == address->y && t.text == "zdarzenie") description = &t;
    ASSERT_TRUE(description);
    EXPECT_EQ(description->scale, 70);
  }
}

TEST_F(TaxBookDrawTest, AMonthWithoutLinesMakesNoPage) {
  auto pages = Print({true, true, true, ""}, {}, nullptr);
  EXPECT_TRUE(pages.empty());
}

}  // namespace taxbookdraw_test
