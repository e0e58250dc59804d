// The VAT rate and scale drop-downs.
#include <gtest/gtest.h>

#include "base/dates/dateformat_scope.h"
#include "base/dates/month.h"
#include "baseui/ui/testing/uiapp.h"
#include "vatrates/ui/combos/vatcombos.h"

namespace {

TEST(VatCombos, RateCodesOfTheItems) {
  kalder::testing::EnsureApplication();
  VatCombo combo;
  combo.AddItems();
  ASSERT_EQ(combo.count(), 8);
  combo.SelectCode(8);  // a fixed rate of earlier law: not listed
  EXPECT_EQ(combo.currentText(), QStringLiteral("podstawowa"));
  combo.setCurrentIndex(5);
  EXPECT_EQ(combo.GetSelectedCode(), 10);
  combo.SelectCode(11);
  EXPECT_EQ(combo.currentText(), QStringLiteral("TAXI"));
  combo.setCurrentIndex(-1);
  EXPECT_EQ(combo.GetSelectedCode(), 0);
}

TEST(VatCombos, ScalesOfAMonth) {
  kalder::testing::EnsureApplication();
  ScopedDateFormat dates(ScopedDateFormat::Polish());
  struct Case {
    int year, month, countBack, defaultScale;
    int count;
    int firstScale;
  };
  const Case cases[] = {
      {2012, 6, 0, 2, 1, 2},
      {2012, 6, 2, 2, 3, 0},
      {2009, 6, 0, 0, 2, 0},
      {2009, 6, 2, 1, 2, 0},
  };
  for (const Case& k : cases) {
    VatSetCombo combo;
    combo.AddItems(k.year, k.month, static_cast<std::uint8_t>(k.countBack),
                   static_cast<std::uint8_t>(k.defaultScale));
    EXPECT_EQ(combo.count(), k.count) << k.year << " " << k.countBack;
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetSelectedScale(), k.firstScale) << k.year;
  }
  VatSetCombo combo;
  combo.AddItems(2012, 6, 0, 2);
  combo.setCurrentIndex(-1);
  EXPECT_EQ(combo.GetSelectedScale(), 2);
  combo.SelectScale(1);  // below the first listed: the first item
  EXPECT_EQ(combo.currentIndex(), 0);
  VatSetCombo all;
  all.AddAll();
  ASSERT_EQ(all.count(), 3);
  EXPECT_EQ(all.itemText(2), QString::fromStdString(CMonth(2011, 1).Format()));
}

}  // namespace
