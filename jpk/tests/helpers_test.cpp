/*
 * Checks the helpers that bring free texts and imported amounts into the form a JPK needs, by
 * running each over a table of inputs beside the expected results. Texts yield a phone, a date or
 * party numbers, while a net and VAT pair lands in the fields of one rate of a document. The table
 * checks use EXPECT and print the input, so one run shows the failing rows together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "jpk/book/jpkbook.h"
#include "jpk/common/jpkhelpers.h"
#include "documents/record/docrecord.h"

namespace {

// A comma, a semicolon or a word ends the number, a tab or a run of blanks inside it becomes one
// blank, and 20 digits are cut to 16 characters.
TEST(JpkHelpers, PhoneStartsAtItsFirstDigitAndEndsBeforeASecondNumber) {
  const struct {
    const char* text;
    const char* phone;
  } cases[] = {
      {"tel. 22 123 45 67", "22 123 45 67"},  // "te" before the first digit was taken
      {"+48 22 1234567, kom. 600 100 200", "+48 22 1234567"},
      {"601 234 567 lub 602 000 000", "601 234 567"},
      {"22\t123  45 67; fax 22 000", "22 123 45 67"},
      {"12345678901234567890", "1234567890123456"},
      {"brak", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PhoneForJpk(c.text), c.phone) << c.text;
}

// 12-13-2020 has no month 13, so the search goes on and finds 1-2-2020, read day first as 1
// February. 15-03-1985 is a real day but gives 0 as well.
TEST(JpkHelpers, DatesAreFoundInFreeTexts) {
  const struct {
    const char* text;
    PackedDate date;
  } cases[] = {
      {"zapłacono 15-03-2020 gotówką", MakePackedDate(2020, 3, 15)},
      {"wpis 2020-03-15", MakePackedDate(2020, 3, 15)},
      {"15/03/2020 przelew", MakePackedDate(2020, 3, 15)},
      {"nr 7-1-2021", MakePackedDate(2021, 1, 7)},
      {"31-02-2020", 0},
      {"15-03-1985", 0},
      {"12-13-2020 i 1-2-2020", MakePackedDate(2020, 2, 1)},
      {"bez daty", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindDateInText(c.text), c.date) << c.text;
}

TEST(JpkHelpers, NumbersOfRowsAndParties) {
  const struct {
    const char* text;
    const char* contractor;
    const char* party;
    const char* country;
    const char* rest;
  } cases[] = {
      {"774-000-14-54", "PL7740001454", "7740001454", "", "774-000-14-54"},
      {"7740001455", "7740001455", "7740001455", "", "7740001455"},
      // Numbers that are no Polish NIP stay whole, letters and separators too.
      {"774-000-14-55", "774-000-14-55", "774-000-14-55", "", "774-000-14-55"},
      {"6191448RZ", "6191448RZ", "6191448RZ", "", "6191448RZ"},
      {"871513542MVB", "871513542MVB", "871513542MVB", "", "871513542MVB"},
      {"11806287XXXFXZJS98", "11806287XXXFXZJS98", "11806287XXXFXZJS98", "",
       "11806287XXXFXZJS98"},
      {"DE123456789", "DE123456789", "DE123456789", "DE", "123456789"},
      {"XX123", "XX123", "XX123", "", "XX123"},
      {"brak", "brak", "brak", "", "brak"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpkContractorId(c.text), c.contractor) << c.text;
    EXPECT_EQ(JpkPartyId(c.text), c.party) << c.text;
    std::string country, rest;
    SplitCountryPrefix(c.text, country, rest);
    EXPECT_EQ(country, c.country) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // The NIP weights 6 5 7 2 3 4 5 6 7 give the first nine digits the sum 169, and 169 mod 11 is 4,
  // the last digit; the same number ending in 5 fails.
  EXPECT_TRUE(IsJpkFirmNip("5260250274"));
  for (const char* bad : {"0260250274", "5006250274", "526025027", "5260250275"})
    EXPECT_FALSE(IsJpkFirmNip(bad)) << bad;
  EXPECT_EQ(ChooseJpkEwpVariant(2020), 0);
  EXPECT_EQ(ChooseJpkEwpVariant(2021), 1);
  EXPECT_EQ(ChooseJpkEwpVariant(2022), 2);
  EXPECT_EQ(ChooseJpkEwpVariant(2025), 2);
}

// An imported pair goes to the rate whose VAT of the net, rounded to the
// grosz, lies within a grosz of the VAT; amounts of a few złoty meet no rate
// by their ratio.
TEST(JpkHelpers, AnImportedPairGoesToTheRateItsGroszFit) {
  // The values index the slots array below, so both must keep one order.
  enum Slot { kBasic, kReduced, kSuperReduced, kTaxi, kFarmer };
  const struct {
    double net, vat;
    bool recognised;
    Slot slot;
  } cases[] = {
      {-3.41, -0.78, true, kBasic},  // 22.9 %
      {3.70, 0.30, true, kReduced},  // 0.296
      {-3.70, -0.30, true, kReduced},
      {-4.10, -0.21, true, kSuperReduced},  // -0.205 rounded away from zero
      {1000, 230, true, kBasic},
      {100, 8.01, true, kReduced},  // a grosz off
      {100, 8.02, false, kBasic},
      {1.00, 0.04, true, kTaxi},  // 5 % is a grosz off too: the nearer rate
      {1.00, 0.05, true, kSuperReduced},
      {10.00, 0.70, true, kFarmer},
      {3.41, -0.78, false, kBasic},  // signs differ
      {0.04, 0, false, kBasic},
      {0, 0.78, false, kBasic},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.net << " / " << c.vat);
    DocRecord doc;
    doc.vatRateSet = 3;  // the rates from 2011
    // FromRaw counts ten-thousandths, so 8.01 is 80100; llround is needed because the product of a
    // double may lie a hair below the whole number.
    const CAmount net = CAmount::FromRaw(std::llround(c.net * 10000));
    const CAmount vat = CAmount::FromRaw(std::llround(c.vat * 10000));
    // A pair that no rate fits returns false, yet its amounts are kept under the basic rate: 100
    // with 8.02 is two grosze off 8 %, and ends in netBasic and vatBasic.
    EXPECT_EQ(PlaceAmountsByRate(doc, net, vat), c.recognised);
    const std::pair<CAmount, CAmount> slots[] = {{doc.netBasic, doc.vatBasic},
                                                 {doc.netReduced, doc.vatReduced},
                                                 {doc.netSuperReduced, doc.vatSuperReduced},
                                                 {doc.netTaxi, doc.vatTaxi},
                                                 {doc.netFarmer, doc.vatFarmer}};
    for (int i = 0; i < 5; ++i) {
      const bool here = i == c.slot;
      EXPECT_EQ(slots[i].first, here ? net : CAmount()) << i;
      EXPECT_EQ(slots[i].second, here ? vat : CAmount()) << i;
    }
  }
}

}  // namespace
