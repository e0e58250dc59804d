#include <gtest/gtest.h>

#include "jpk/book/jpkbook.h"
#include "jpk/common/jpkhelpers.h"

namespace {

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
  EXPECT_TRUE(IsJpkFirmNip("5260250274"));
  for (const char* bad : {"0260250274", "5006250274", "526025027", "5260250275"})
    EXPECT_FALSE(IsJpkFirmNip(bad)) << bad;
  EXPECT_EQ(ChooseJpkEwpVariant(2020), 0);
  EXPECT_EQ(ChooseJpkEwpVariant(2021), 1);
  EXPECT_EQ(ChooseJpkEwpVariant(2022), 2);
  EXPECT_EQ(ChooseJpkEwpVariant(2025), 2);
}

}  // namespace
