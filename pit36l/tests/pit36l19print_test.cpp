// PIT-36L (19)/(20) printed: the fields by the variant's numbers, what is
// written always, the marks, the organisation and the refund account.
#include <gtest/gtest.h>

#include "pit36l/tests/pit36ltest.h"

namespace {

using namespace pit36ltest;
using PIT36L19::PIT36LReturn;

TEST(Pit36L19Print, FieldsByTheVariantsNumbers) {
  // The members starting with f, and field72 apart, are the numbers of printed fields; the others
  // are the texts expected in them. The same amount sits one number lower from 2023's variant on,
  // such as the tax due in 81 for 2022 and in 80 for 2024.
  struct Case {
    int year;
    const char* paid;
    const char *taxDue, *aMinusB, *bMinusA, *toPay, *over, *opp, *field72;
    const char *fAmB, *fBmA, *fToPay, *fOver, *fTaxDue, *fCard, *fHolder, *fDec;
  } cases[] = {
      // 2022: health capped at 8 700, base 124 644,45.
      {2022, "22000", "23682", "0", "318", "1682.00", "0.00", "355.20", "124644.45", "83", "84", "145", "146", "81",
       "193", "189", "115"},
      {2024, "22000", "23625", "0", "375", "1625.00", "0.00", "354.30", "124344", "82", "83", "144", "145", "80",
       "191", "187", "114"},
      {2024, "40000", "23625", "0", "375", "0.00", "16375.00", "354.30", "124344", "82", "83", "144", "145", "80",
       "191", "187", "114"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + c.paid);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    FillSample19(r);
    // For 2024 the income of 150 000 less 1 000, 15 000, 9 000 and this 655.55 is 124 344.45,
    // rounded to 124 344. The tax at 19% is 23 625, and 1.5% of it, cut to full ten groszy, is
    // 354.30.
    r.Page.P(70) = A("655.55");
    r.Page.P(137) = A(c.paid);
    r.Page.KrsNumber = "0000012345";
    r.Page.OppPurpose = "Hospicjum";
    r.Page.AccountHolder = "Jan Nowak";
    r.Page.AccountIban = "PL61109010140000071219812874";
    r.Page.AccountCurrency = "PLN";
    // Positions set directly do not recalculate the rest, so this has to follow the last of them
    // and precede printing.
    r.Page.RecalcTax(false);
    Recording out;
    r.PrintInto(out, false);
    EXPECT_EQ(out.At("1"), "5260250274");
    EXPECT_EQ(out.At("2"), "<none>");
    EXPECT_EQ(out.At("3"), "<none>");
    EXPECT_EQ(out.At("4"), std::to_string(c.year));
    EXPECT_EQ(out.At("6"), "check:010");
    EXPECT_EQ(out.At("10"), "17-05-1975");
    EXPECT_EQ(out.At("11"), "check:00");
    EXPECT_EQ(out.At("17"), "check:01");
    EXPECT_EQ(out.At(c.fTaxDue), c.taxDue);
    EXPECT_EQ(out.At(c.fAmB), c.aMinusB);
    EXPECT_EQ(out.At(c.fBmA), c.bMinusA);
    EXPECT_EQ(out.At(c.fToPay), c.toPay);
    EXPECT_EQ(out.At(c.fOver), c.over);
    EXPECT_EQ(out.At(c.fDec), "24000");
    EXPECT_EQ(out.At(c.fCard), "check:00");
    // The whole organisation block, from its KRS to the information.
    const int opp = c.year == 2022 ? 172 : 171;
    EXPECT_EQ(out.At(std::to_string(opp)), "0000012345");
    EXPECT_EQ(out.At(std::to_string(opp + 1)), c.opp);
    EXPECT_EQ(out.At(std::to_string(opp + 2)), "Hospicjum");
    EXPECT_EQ(out.At(std::to_string(opp + 3)), "check:00");
    EXPECT_EQ(out.At(std::to_string(opp + 4)), "");
    // Account data are set in each case but printed only with an overpayment: 40 000 paid against
    // 23 625 of tax leaves 16 375 to return, while 22 000 leaves tax to pay.
    const bool over = std::string(c.over) != "0.00";
    EXPECT_EQ(out.At(c.fHolder), over ? "Jan Nowak" : "<none>");
    EXPECT_EQ(out.At("SWIFT"), "<none>");
    EXPECT_EQ(out.At("72"), c.field72);
    EXPECT_EQ(out.At("138"), c.year == 2022 ? "0" : "");
  }
}

}  // namespace
