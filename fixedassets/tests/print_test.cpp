// The register's printouts: the list, the card with its plan, the value
// statement.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/assets/registerprint.h"
#include "fixedassets/tests/fatest.h"
#include "ledger/tests/printtest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class Printouts : public FixedAssetsTest {
 protected:
  std::vector<AssetRow> All() { return ReadAssets(firmDb(), AssetCondition{}); }
  void Improve(std::int32_t id, int count) {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(AddImprovement(
          firmDb(), rs, id,
          {D(2023, 1 + i / 28, 1 + i % 28), Zloty(10 + i), "ulepszenie " + std::to_string(i + 1),
           "FV " + std::to_string(i + 1), 0}));
  }
  void Checked(const ScopedPrintHooks& hooks) {
    ASSERT_EQ(hooks.opened.size(), 1u);
    EXPECT_TRUE(QpdfCheck(hooks.opened.front()));
  }
};

TEST_F(Printouts, ListPagesHold64RowsOr63UnderAFilter) {
  for (int i = 1; i <= 65; ++i)
    Add(Asset(i, "środek " + std::to_string(i), D(2022, 3, 1), Zloty(100 * i)));
  struct Case {
    const char* name;
    std::string description;
    std::size_t firstPage;
  };
  const Case cases[] = {{"no filter", "", 64}, {"filter", "przyjęte od 01.2022", 63}};
  for (const Case& c : cases) {
    ScopedPrintHooks hooks;
    ASSERT_TRUE(PrintAssetList(kFirm, "Firma testowa", c.description, All())) << c.name;
    const std::vector<ParsedPage> pages = hooks.capture.Parsed();
    ASSERT_EQ(pages.size(), 2u) << c.name;
    const double first = c.description.empty() ? 778 : 767;
    EXPECT_EQ(pages[0].Row(first), "1|491|środek 1|100,00|01.03.2022|liniowa") << c.name;
    const double last = first - 12.0 * static_cast<double>(c.firstPage - 1);
    EXPECT_EQ(pages[0].Row(last).substr(0, 3), std::to_string(c.firstPage) + "|") << c.name;
    EXPECT_EQ(pages[1].Row(first).substr(0, 3), std::to_string(c.firstPage + 1) + "|") << c.name;
    EXPECT_NE(pages[0].All().find("str.1"), std::string::npos);
    EXPECT_NE(pages[1].All().find("str.2"), std::string::npos);
    EXPECT_EQ(pages[0].All().find("Zbycie"), std::string::npos);
    EXPECT_TRUE(pages[0].HasHorizontal(last - 12 + 9, 40, 550)) << c.name;
    Checked(hooks);
    const std::string text = PdfToText(hooks.opened.front());
    EXPECT_NE(text.find("Ewidencja środków trwałych firmy Firma testowa"), std::string::npos);
  }
}

TEST_F(Printouts, CardDataLinesAndStamp) {
  struct Case {
    const char* name;
    CAmount grant;
    bool percent;
    CAmount prior;
    PackedDate liquidated;
    bool sale;
    std::string grantText;
    const char* stamp;
    double methodLine;
  };
  const Case cases[] = {
      {"plain", {}, false, {}, 0, false, "", nullptr, 727 - 24},
      {"25 %", Zloty(25), true, Zloty(100), D(2024, 3, 5), false, "25%", "ZLIKWIDOWANO", 727 - 48},
      {"12,5 %", Zloty(12, 50), true, {}, D(2024, 3, 5), true, "12,5%", "ZBYTO", 727 - 36},
      {"an amount", Zloty(3000), false, {}, 0, false, "3\u00a0000,00", nullptr, 727 - 36},
  };
  int lp = 0;
  for (const Case& c : cases) {
    AssetRow a = Asset(++lp, c.name, D(2023, 3, 15), Zloty(12000));
    a.grant = c.grant;
    a.grantIsPercent = c.percent;
    a.grantDescription = c.grant.IsZero() ? "" : "dotacja";
    a.priorWriteOffs = c.prior;
    a.oneOff = true;
    const std::int32_t id = Add(a);
    if (c.liquidated) {
      ASSERT_TRUE(LiquidateAsset(firmDb(), id, c.liquidated, "sprzedany", c.sale));
    }
    ScopedPrintHooks hooks;
    ASSERT_TRUE(PrintAssetCard(firmDb(), kFirm, "Firma testowa", Read(id), "", SuspensionList(), 2023));
    const std::vector<ParsedPage> pages = hooks.capture.Parsed();
    ASSERT_EQ(pages.size(), 1u) << c.name;
    const ParsedPage& p = pages[0];
    EXPECT_EQ(p.Row(775), std::string("określenie:|") + c.name) << c.name;
    if (!c.grantText.empty()) {
      const std::string expected = "nie stanowi kosztów:|" + c.grantText + "|(dotacja)";
      EXPECT_EQ(p.Row(715).substr(0, expected.size()), expected) << c.name;
    }
    EXPECT_EQ(p.Row(c.methodLine).substr(0, 17), "typ amortyzacji:|") << c.name;
    if (c.stamp) {
      EXPECT_NE(p.Find(c.stamp), nullptr) << c.name;
      EXPECT_NE(p.Find("05 MAR. 2024"), nullptr) << c.name;
      EXPECT_NE(p.Find("sprzedany"), nullptr) << c.name;
    } else {
      EXPECT_EQ(p.Find("ZBYTO"), nullptr) << c.name;
      EXPECT_EQ(p.Find("ZLIKWIDOWANO"), nullptr) << c.name;
    }
    EXPECT_NE(p.Find("Ewidencja środków trwałych: pozycja nr " + std::to_string(lp)), nullptr);
    Checked(hooks);
  }
}

TEST_F(Printouts, FiftyThreeImprovementsFillTheFirstPage) {
  AssetRow a = Asset(1, "hala", D(2022, 12, 20), Zloty(100000));
  a.oneOff = true;
  const std::int32_t id = Add(a);
  Improve(id, 54);
  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintAssetCard(firmDb(), kFirm, "Firma testowa", Read(id), "", SuspensionList(), 2023));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].Find("Ulepszenia"), nullptr);
  EXPECT_EQ(pages[0].Row(648).substr(0, 10), "01.01.2023");
  EXPECT_NE(pages[0].Row(24).find("ulepszenie 53"), std::string::npos);
  EXPECT_EQ(pages[0].All().find("ulepszenie 54"), std::string::npos);
  EXPECT_NE(pages[1].Find("Ewidencja środków trwałych: pozycja nr 1 - ulepszeń cd."), nullptr);
  EXPECT_NE(pages[1].Find("str.2"), nullptr);
  EXPECT_NE(pages[1].All().find("ulepszenie 54"), std::string::npos);
  Checked(hooks);
}

TEST_F(Printouts, PlanTablesFollowTheScheduleAndTheAnswers) {
  // 10 000 at 20 % from March 2023: E is 2028.
  AssetRow a = Asset(1, "maszyna", D(2023, 3, 15), Zloty(10000));
  a.grant = Zloty(25);
  a.grantIsPercent = true;
  const std::int32_t id = Add(a);
  SuspensionList periods;
  periods.Add(D(2023, 9, 10), D(2023, 10, 31));
  struct Case {
    const char* name;
    std::deque<int> answers;
    int lastYear;
  };
  const Case cases[] = {{"cut at the working year", {IDYES, IDNO}, 2024},
                        {"whole plan", {IDNO, IDNO}, 2028}};
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers given(c.answers);
    ScopedPrintHooks hooks;
    ASSERT_TRUE(PrintAssetCard(firmDb(), kFirm, "Firma testowa", Read(id), "notatka", periods, 2024));
    ASSERT_GE(given.asked().size(), 1u);
    EXPECT_EQ(given.asked()[0].text,
              "Amortyzacja tego środka trwałego kończy się w roku 2028.\nCzy chcesz żeby wydruk planu "
              "amortyzacji kończył się na roku domyślnym - tj. 2024?");
    const std::vector<ParsedPage> pages = hooks.capture.Parsed();
    std::string all;
    for (const ParsedPage& p : pages) all += p.All() + "|";
    EXPECT_NE(all.find("Okresy zawieszenia działalności|od 10.09.2023 do 31.10.2023"), std::string::npos)
        << c.name;
    EXPECT_NE(all.find("Plan amortyzacji"), std::string::npos) << c.name;
    EXPECT_NE(all.find("Koszty uzyskania przychodów"), std::string::npos) << c.name;
    EXPECT_NE(all.find("20.00%|1.0"), std::string::npos) << c.name;
    EXPECT_NE(all.find("|" + std::to_string(c.lastYear) + "|"), std::string::npos) << c.name;
    EXPECT_EQ(all.find("|" + std::to_string(c.lastYear + 1) + "|"), std::string::npos) << c.name;
    // Declining the annotations prints none.
    EXPECT_EQ(all.find("Adnotacje"), std::string::npos) << c.name;
    Checked(hooks);
  }
}

TEST_F(Printouts, AnnotationsStartOnTheCardsPageWhenThatSavesAPage) {
  AssetRow a = Asset(1, "szafa", D(2023, 3, 15), Zloty(1000));
  a.notAmortised = true;
  const std::int32_t id = Add(a);
  ScopedMsgBoxAnswers given({IDYES});
  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintAssetCard(firmDb(), kFirm, "Firma testowa", Read(id), "pierwsza\r\n\r\ndruga",
                             SuspensionList(), 2023));
  EXPECT_EQ(given.asked().front().text, "Czy wydrukować adnotacje?");
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].All().find("Adnotacje|pierwsza|druga"), std::string::npos);
}

TEST_F(Printouts, ValueStatementAtTheEndOfTheMonth) {
  Add(Asset(1, "linia", D(2023, 3, 15), Zloty(12000)));
  AssetRow old = Asset(2, "z 1995", D(1995, 5, 1), Zloty(8000));
  old.updatedValue1997 = Zloty(10000);
  old.writeOffsBefore1997 = Zloty(4000);
  const std::int32_t oldId = Add(old, 100);
  {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), oldId);
    // Above the 3 500 zł that bound an asset accepted before 2018.
    ASSERT_TRUE(AddImprovement(firmDb(), rs, oldId, {D(2023, 2, 1), Zloty(4000), "u", "", 0}));
  }
  AssetRow once = Asset(3, "jednorazowo", D(2023, 4, 1), Zloty(3000));
  once.oneOff = true;
  Add(once);
  AssetRow none = Asset(4, "grunt zbyty", D(2020, 4, 1), Zloty(50000));
  none.notAmortised = true;
  const std::int32_t noneId = Add(none);
  ASSERT_TRUE(LiquidateAsset(firmDb(), noneId, D(2023, 6, 30), "", true));
  Add(Asset(5, "po czerwcu", D(2023, 7, 1), Zloty(1000)));

  // Linear: April to June 200,00 a month. The 1995 asset at 1 %: the value
  // of 1997 and the improvement of 2023, less the write-offs before 1997
  // and those since January 1997.
  const std::vector<AssetRow> rows = All();
  const AssetValues linear = ComputeAssetValues(firmDb(), rows[0], SuspensionList(), 2023, 6);
  EXPECT_EQ(linear.initial, Zloty(12000));
  EXPECT_EQ(linear.writeOffs, Zloty(600));
  EXPECT_EQ(linear.current, Zloty(11400));
  const AssetValues older = ComputeAssetValues(firmDb(), rows[1], SuspensionList(), 2023, 6);
  // 1 % of 10 000 to February 2023 (8,33 a month), of 14 000 from March
  // (11,67).
  EXPECT_EQ(older.initial, Zloty(14000));
  EXPECT_EQ(older.writeOffs, Zloty(4000 + 26 * 100) + Grosze(2 * 833 + 4 * 1167));
  EXPECT_EQ(older.current, older.initial - older.writeOffs);
  const AssetValues oneOff = ComputeAssetValues(firmDb(), rows[2], SuspensionList(), 2023, 6);
  EXPECT_EQ(oneOff.writeOffs, Zloty(3000));
  EXPECT_EQ(oneOff.current, CAmount());
  EXPECT_EQ(ComputeAssetValues(firmDb(), rows[3], SuspensionList(), 2023, 6).current, CAmount());
  EXPECT_EQ(ComputeAssetValues(firmDb(), rows[3], SuspensionList(), 2023, 5).current, Zloty(50000));

  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintValueStatement(firmDb(), kFirm, "Firma testowa", "", rows, SuspensionList(), 2023, 6));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 1u);
  const ParsedPage& p = pages[0];
  EXPECT_NE(p.Find("Zestawienie wartości środków trwałych na koniec CZE.2023"), nullptr);
  EXPECT_EQ(p.Row(802 - 12 - 26),
            "1|491|linia|15.03.2023|liniowa|12\u00a0000,00|600,00|11\u00a0400,00");
  EXPECT_EQ(p.All().find("po czerwcu"), std::string::npos);
  EXPECT_NE(p.Find("Razem"), nullptr);
  EXPECT_EQ(p.Find("Podsumowanie strony"), nullptr);
  Checked(hooks);

  // December 1996 is refused.
  ScopedPrintHooks none1996;
  EXPECT_FALSE(PrintValueStatement(firmDb(), kFirm, "Firma testowa", "", rows, SuspensionList(), 1996, 12));
  EXPECT_EQ(answers.lastText(), "Tego raportu nie można sporządzić dla roku wcześniejszego niż 1997");
  EXPECT_TRUE(none1996.capture.pages.empty());
}

TEST_F(Printouts, ValueStatementCarriesTotalsToTheNextPage) {
  for (int i = 1; i <= 70; ++i) {
    AssetRow a = Asset(i, "środek " + std::to_string(i), D(2023, 1, 1), Zloty(100));
    a.notAmortised = true;
    Add(a);
  }
  ScopedPrintHooks hooks;
  ASSERT_TRUE(PrintValueStatement(firmDb(), kFirm, "Firma testowa", "", All(), SuspensionList(), 2023, 6));
  const std::vector<ParsedPage> pages = hooks.capture.Parsed();
  ASSERT_EQ(pages.size(), 2u);
  // Page 1: rows from 764 down to 32 (62 rows), then only "Razem".
  EXPECT_EQ(pages[0].Find("Podsumowanie strony"), nullptr);
  const PageText* total1 = pages[0].Find("Razem");
  ASSERT_NE(total1, nullptr);
  EXPECT_EQ(pages[0].Row(total1->y), "Razem|6\u00a0200,00|6\u00a0200,00");
  const PageText* carried = pages[1].Find("Przeniesienie z poprzedniej");
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(pages[1].Row(carried->y), "Przeniesienie z poprzedniej|6\u00a0200,00|6\u00a0200,00");
  EXPECT_EQ(pages[1].Row(pages[1].Find("Razem")->y), "Razem|7\u00a0000,00|7\u00a0000,00");
  EXPECT_EQ(pages[1].Row(pages[1].Find("Podsumowanie strony")->y),
            "Podsumowanie strony|800,00|800,00");
  Checked(hooks);
}

}  // namespace
