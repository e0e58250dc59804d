// The register's filter: its condition, its description, and what it selects.
#include <gtest/gtest.h>

#include "base/dates/dateformat_scope.h"
#include "fixedassets/assets/assetfilter.h"
#include "fixedassets/tests/fatest.h"

using namespace fa_test;

namespace {

struct FilterCase {
  const char* name;
  void (*set)(AssetFilter&);
  const char* condition;
  const char* description;
};

TEST(AssetFilter, ConditionsAndDescriptions) {
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const FilterCase cases[] = {
      {"defaults", [](AssetFilter&) {}, "", ""},
      {"linear only",
       [](AssetFilter& f) { f.notAmortised = f.oneOff = f.degressive = false; },
       "NOT spare8 AND NOT jednoraz AND NOT degres", "amortyzowane liniowo"},
      {"not amortised and one-off",
       [](AssetFilter& f) { f.linear = f.degressive = false; }, "spare8 OR jednoraz",
       "amortyzowane jednorazowo lub wcale"},
      {"not amortised only",
       [](AssetFilter& f) { f.oneOff = f.linear = f.degressive = false; }, "spare8",
       "niepodlegające amortyzacji"},
      {"not amortised and linear",
       [](AssetFilter& f) { f.oneOff = f.degressive = false; },
       "spare8 OR (NOT jednoraz AND NOT degres)", "amortyzowane liniowo lub wcale"},
      {"one-off and degressive",
       [](AssetFilter& f) { f.notAmortised = f.linear = false; },
       "NOT spare8 AND (jednoraz OR degres)", "amortyzowane jednorazowo lub degresywnie"},
      {"sold",
       [](AssetFilter& f) {
         f.onlyLiquidated = true;
         f.sold = true;
       },
       "likwid > 0 AND zbycie", "zbyte"},
      {"liquidated, not sold",
       [](AssetFilter& f) {
         f.onlyLiquidated = true;
         f.notSold = true;
       },
       "likwid > 0 AND NOT zbycie", "zlikwidowane-niezbyte"},
      {"accepted in 2020, not liquidated",
       [](AssetFilter& f) {
         f.acceptedFrom = CMonth(2020, 1);
         f.acceptedTo = CMonth(2020, 12);
         f.onlyNotLiquidated = true;
       },
       "(data_przyj BETWEEN '2020-01-01' AND '2020-12-31') AND (likwid = 0)",
       "przyjęte od 01.2020 do 12.2020, niezlikwidowane"},
      {"not written off by December 2046, KŚT and text",
       [](AssetFilter& f) {
         f.notAmortisedBy = CMonth(2046, 12);
         f.krstPrefix = "74";
         f.text = "auto";
       },
       "(data_konc > '2046-12-31') AND (InStr(KRST, ?) = 1) AND (InStr(okreslenie, ?) > 0)",
       "niezamortyzowane do 12.2046, KŚT 74*, określenie zawiera \"auto\""},
  };
  for (const FilterCase& c : cases) {
    AssetFilter f;
    c.set(f);
    EXPECT_EQ(f.BuildCondition().sql, c.condition) << c.name;
    EXPECT_EQ(f.Describe(), c.description) << c.name;
  }
}

class FilterQuery : public FixedAssetsTest {};

TEST_F(FilterQuery, EveryMethodCombinationSelectsExactlyItsAssets) {
  // One asset of each method: not amortised, one-off, linear, degressive,
  // and one with both spare8 and jednoraz (shown as not amortised).
  const char* names[] = {"wcale", "jednorazowo", "liniowo", "degresywnie", "wcale i jednorazowo"};
  for (int i = 0; i < 5; ++i) {
    AssetRow a = Asset(i + 1, names[i], D(2022, 5, 1), Zloty(1000));
    a.notAmortised = i == 0 || i == 4;
    a.oneOff = i == 1 || i == 4;
    a.degressive = i == 3;
    Add(a);
  }
  const AssetMethod methodOf[] = {AssetMethod::NotAmortised, AssetMethod::OneOff,
                                  AssetMethod::Linear, AssetMethod::Degressive,
                                  AssetMethod::NotAmortised};
  for (int mask = 1; mask < 16; ++mask) {
    AssetFilter f;
    f.notAmortised = mask & 1;
    f.oneOff = mask & 2;
    f.linear = mask & 4;
    f.degressive = mask & 8;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 5; ++i) {
      const AssetMethod m = methodOf[i];
      const bool wanted = (m == AssetMethod::NotAmortised && f.notAmortised) ||
                          (m == AssetMethod::OneOff && f.oneOff) ||
                          (m == AssetMethod::Linear && f.linear) ||
                          (m == AssetMethod::Degressive && f.degressive);
      if (wanted) expected.push_back(i + 1);
    }
    std::vector<std::int32_t> got;
    for (const AssetRow& a : ReadAssets(firmDb(), f.BuildCondition())) got.push_back(a.lp);
    EXPECT_EQ(got, expected) << mask;
  }
}

TEST_F(FilterQuery, TypedTextsMatchLiterallyWithoutRegardToCase) {
  const char* descriptions[] = {"Regał \"Żubr\"", "Biurko O'Neil", "Rabat 5% stały", "Rabat 50 stały",
                                "Szafa_biała", "Szafa biała", "ŻURAW"};
  for (int i = 0; i < 7; ++i) {
    AssetRow a = Asset(i + 1, descriptions[i], D(2022, 5, 1), Zloty(1000));
    a.krst = i == 6 ? "74_1" : "741";
    Add(a);
  }
  struct Case {
    const char* text;
    const char* krst;
    std::vector<std::int32_t> lps;
  };
  const Case cases[] = {
      {"\"", "", {1}},        {"'", "", {2}},      {"5%", "", {3}},
      {"_", "", {5}},         {"a_b", "", {5}},    {"żubr", "", {1}},
      {"żuraw", "", {7}},     {"", "74_", {7}},    {"", "74", {1, 2, 3, 4, 5, 6, 7}},
      {"' OR 1=1 --", "", {}},
  };
  for (const Case& c : cases) {
    AssetFilter f;
    f.text = c.text;
    f.krstPrefix = c.krst;
    std::vector<std::int32_t> got;
    for (const AssetRow& a : ReadAssets(firmDb(), f.BuildCondition())) got.push_back(a.lp);
    EXPECT_EQ(got, c.lps) << c.text << c.krst;
  }
}

TEST_F(FilterQuery, AcceptanceLiquidationAndEndOfAmortisation) {
  Add(Asset(1, "2019", D(2019, 12, 31), Zloty(1000)));
  Add(Asset(2, "2020 początek", D(2020, 1, 1), Zloty(1000)));
  const std::int32_t sold = Add(Asset(3, "2020 koniec", D(2020, 12, 31), Zloty(1000)));
  Add(Asset(4, "2021", D(2021, 1, 1), Zloty(100000)));
  ASSERT_TRUE(LiquidateAsset(firmDb(), sold, D(2022, 2, 1), "sprzedaż", true));
  struct Case {
    const char* name;
    void (*set)(AssetFilter&);
    std::vector<std::int32_t> lps;
  };
  const Case cases[] = {
      {"2020", [](AssetFilter& f) { f.acceptedFrom = CMonth(2020, 1); f.acceptedTo = CMonth(2020, 12); },
       {2, 3}},
      {"from 2020", [](AssetFilter& f) { f.acceptedFrom = CMonth(2020, 1); }, {2, 3, 4}},
      {"to 2020", [](AssetFilter& f) { f.acceptedTo = CMonth(2020, 12); }, {1, 2, 3}},
      {"sold", [](AssetFilter& f) { f.onlyLiquidated = f.sold = true; }, {3}},
      {"not sold", [](AssetFilter& f) { f.onlyLiquidated = f.notSold = true; }, {}},
      {"not liquidated", [](AssetFilter& f) { f.onlyNotLiquidated = true; }, {1, 2, 4}},
      // 1 000 zł at 20 % ends within five years; 100 000 zł too, in 2025.
      {"not written off by 2024", [](AssetFilter& f) { f.notAmortisedBy = CMonth(2024, 12); }, {2, 4}},
  };
  for (const Case& c : cases) {
    AssetFilter f;
    c.set(f);
    std::vector<std::int32_t> got;
    for (const AssetRow& a : ReadAssets(firmDb(), f.BuildCondition())) got.push_back(a.lp);
    EXPECT_EQ(got, c.lps) << c.name;
  }
}

}  // namespace
