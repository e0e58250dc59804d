// The tables of PIT-36 (27) and (28): the variant of a year and the
// numbering of both variants.
#include <gtest/gtest.h>

#include "pit36/edition27/variants27.h"

namespace {

using PIT36_27::Positions;

TEST(Pit36Edition27, VariantByYear) {
  const std::pair<int, int> cases[] = {{2018, 0}, {2019, 0}, {2020, 1}, {2021, 2}};
  for (const auto& [year, variant] : cases) EXPECT_EQ(PIT36_27::VariantOfYear(year), variant) << year;
  EXPECT_EQ(PIT36_27::kVariants[0].firstPosition, 58);
  EXPECT_EQ(PIT36_27::kVariants[1].firstPosition, 62);
}

TEST(Pit36Edition27, NumberingOfBothVariants) {
  // (main page, person, control) -> (27), (28)
  struct Case {
    bool main;
    int person, control, v27, v28;
  } cases[] = {
      {false, 0, 7206, 59, 63},  {false, 1, 7206, 60, 64},  {false, 0, 7030, 63, 67},  {false, 1, 7030, 120, 124},
      {false, 0, 7090, 119, 123}, {false, 1, 7090, 176, 180}, {false, 0, 7105, 190, 194}, {false, 1, 7202, 201, 205},
      {false, 0, 6991, 242, 274}, {false, 0, 7003, 272, 304}, {false, 1, 7016, 345, 377}, {false, 1, 7028, 438, 470},
      {true, 0, 7109, 202, 206},  {true, 0, 7132, 220, 224},  {true, 0, 7137, 221, 253},  {true, 0, 7257, 364, 396},
      {true, 0, 2535, 441, 473},  {true, 0, 7210, 0, 225},    {true, 0, 7237, 0, 252},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Positions(0).PositionOf(c.main, c.person, c.control), c.v27) << c.control;
    EXPECT_EQ(Positions(1).PositionOf(c.main, c.person, c.control), c.v28) << c.control;
  }
  // Every number is carried by one control only.
  for (int v = 0; v < 2; ++v) EXPECT_EQ(Positions(v).ControlCount(), Positions(v).All().size()) << v;
}

}  // namespace
