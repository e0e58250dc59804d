/*
 * Holds the validators to their exact Polish messages and to the part of the text they mark as
 * wrong. Most of the larger tests are tables run by one loop: the validator gets a text and an
 * output range, returns an empty reason for a good text, and both results are compared with the
 * row. The message variants put the same reason into a question, which scoped scripted answers
 * reply to, so no window has to be clicked. Later tests build on the earlier rules: VAT numbers
 * fall back on the NIP check, and the keys and party checks on the VAT rules of each country.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "base/validators/bankaccount.h"
#include "base/validators/classification.h"
#include "base/validators/countries.h"
#include "base/validators/email.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "base/validators/polishnumbers.h"

namespace {

// Put into a range before a call, so that the check afterwards shows whether the callee wrote to
// it or left it alone.
constexpr ErrorRange kUnset = 0x12345678;

}  // namespace

// The check digit is the sum of the first nine digits weighted 6, 5, 7, 2, 3, 4, 5, 6, 7, modulo
// 11. For 774000145 that is 42 + 35 + 28 + 5 + 24 + 35 = 169, remainder 4, so 7740001454 passes
// and the same number ending in 3 does not.
TEST(NipValidator, ReasonsAndRanges) {
  struct Case {
    const char* text;
    // skipPrefix lets the text begin with PL, and places are still counted from the start of the
    // whole text: the x in PL774000145x is at the 12th. noDashes turns a dash that is otherwise
    // well placed into an error of its own.
    bool skipPrefix, noDashes;
    const char* reason;
    // Ranges are zero-based with an exclusive end, while the reasons count places from one: the
    // 4th place is the range 3 to 4. Both count characters, so the two-byte Ą at the 6th place is
    // 5 to 6. Faults of the text as a whole, such as the digit count or the check digit, mark the
    // whole text.
    ErrorRange range;
  } cases[] = {
      // Real numbers, plain and in both dashed forms.
      {"7740001454", false, false, "", kWholeTextRange},
      {"774-000-14-54", false, false, "", kWholeTextRange},
      {"774-00-01-454", false, false, "", kWholeTextRange},
      {"5261040828", false, true, "", kWholeTextRange},
      {"PL5213017228", true, true, "", kWholeTextRange},
      {"7740001453", false, false, "nie zgadza się suma kontrolna", kWholeTextRange},
      {"774000145", false, false, "niewłaściwa ilość cyfr (powinno być 10)", kWholeTextRange},
      {"", false, false, "niewłaściwa ilość cyfr (powinno być 10)", kWholeTextRange},
      {"77400014540", false, false, "niewłaściwa ilość cyfr (powinno być 10)", kWholeTextRange},
      {"774-0001454", false, false, "za mało myślników", kWholeTextRange},
      {"774-000-14-5-4", false, false, "za dużo myślników", kWholeTextRange},
      {"7740-00-14-54", false, false, "myślniki są na niewłaściwych miejscach", kWholeTextRange},
      {"774-000-14-54", false, true, "niedozwolony myślnik na 4. miejscu", MakeErrorRange(3, 4)},
      {"774 000 14 54", false, false, "niedozwolona spacja na 4. miejscu", MakeErrorRange(3, 4)},
      {"77400Ą1454", false, false, "niedozwolony znak 'Ą' na 6. miejscu", MakeErrorRange(5, 6)},
      {"PL774000145x", true, true, "niedozwolony znak 'x' na 12. miejscu", MakeErrorRange(11, 12)},
      // The weighted sum leaves 10: no such NIP is issued, and 0 must not pass for it.
      {"1234567890", false, false, "nie zgadza się suma kontrolna", kWholeTextRange},
      {"1234567080", false, false, "nie zgadza się suma kontrolna", kWholeTextRange},
  };
  for (const Case& c : cases) {
    // Reset for each row, so a range left over from the row before cannot satisfy the check. A
    // good text must set it too, to the whole text.
    ErrorRange range = kUnset;
    EXPECT_EQ(ValidateNip(c.text, c.skipPrefix, c.noDashes, &range), c.reason) << c.text;
    EXPECT_EQ(range, c.range) << c.text;
  }
  EXPECT_TRUE(IsValidNip("774-000-14-54", false));
  EXPECT_FALSE(IsValidNip("774-000-14-54", true));
  // The index passed in is zero-based and the message adds one. The last argument appends the hint
  // that a digit belongs there.
  EXPECT_EQ(FormatBadCharReason(U'x', 0, true),
            "niedozwolony znak 'x' na 1. miejscu (powinna być cyfra)");
}

TEST(NipValidator, MessageLetsTheUserKeepOrCorrect) {
  {
    // Cancel means the user goes back to correct the number: the function returns true and hands
    // out the range to select. OK means the number is kept as it is.
    ScopedMsgBoxAnswers answers({IDCANCEL});
    ErrorRange range = kUnset;
    EXPECT_TRUE(CheckNipMsg("774-000-14-54", true, &range));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(),
              "Niepoprawny NIP \"774-000-14-54\":\nniedozwolony myślnik na 4. miejscu");
    // With MB_DEFBUTTON2 the default is Cancel, so pressing Enter without reading does not keep a
    // bad number.
    EXPECT_EQ(answers.asked()[0].type, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING);
    EXPECT_EQ(range, MakeErrorRange(3, 4));
  }
  {
    ScopedMsgBoxAnswers answers({IDOK});
    ErrorRange range = kUnset;
    EXPECT_FALSE(CheckNipMsg("7740001453", false, &range));
    EXPECT_EQ(answers.asked().size(), 1u);
    // When the user keeps the number there is nothing to select, and the caller's range stays
    // untouched.
    EXPECT_EQ(range, kUnset);
  }
  {
    // A good number must be passed without a question, hence no scripted answer and an empty list
    // of questions.
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(CheckNipMsg("7740001454", false));
    EXPECT_TRUE(answers.asked().empty());
  }
}

TEST(PolishNumbers, PeselRegonSortCode) {
  // Weights 1, 3, 7, 9 repeat over the first ten digits. For 4405140135 they give 4 + 12 + 45 + 1
  // + 12 + 9 + 3 + 15 = 101, and 9 is what brings that to a multiple of ten.
  EXPECT_TRUE(IsValidPesel("44051401359"));
  EXPECT_TRUE(IsValidPesel("02070803628"));
  EXPECT_TRUE(IsValidPesel("02251401232"));
  const std::string good = "44051401359";
  // Raises each of the ten weighted digits in turn by one, modulo ten. The weights share no factor
  // with 10, so a single changed digit must always move the sum and break the check.
  for (int i = 0; i < 10; ++i) {
    std::string changed = good;
    changed[i] = changed[i] == '9' ? '0' : static_cast<char>(changed[i] + 1);
    EXPECT_FALSE(IsValidPesel(changed)) << changed;
  }
  EXPECT_FALSE(IsValidPesel("4405140135"));
  EXPECT_FALSE(IsValidPesel("4405140135a"));

  EXPECT_EQ(BirthDateFromPesel("44051401359"), MakePackedDate(1944, 5, 14));
  // The century is coded in the month: 20 is added for the 2000s, 40 for the 2100s, 60 for the
  // 2200s and 80 for the 1800s. Here 25 - 20 is May 2002, and below 92 - 80 is December 1885.
  EXPECT_EQ(BirthDateFromPesel("02251401232"), MakePackedDate(2002, 5, 14));
  EXPECT_EQ(BirthDateFromPesel("85923100129"), MakePackedDate(1885, 12, 31));
  // The birth date is read without regard to the check digit: the sum here is 46, which would call
  // for 4, yet the text ending in 0 still gives a date.
  EXPECT_EQ(BirthDateFromPesel("01413100000"), MakePackedDate(2101, 1, 31));
  EXPECT_EQ(BirthDateFromPesel("01613100000"), MakePackedDate(2201, 1, 31));
  EXPECT_EQ(BirthDateFromPesel("44131401359"), 0u);  // month code 13
  // A day the month does not have gives no date rather than a shifted one.
  EXPECT_EQ(BirthDateFromPesel("23023101235"), 0u);
  EXPECT_EQ(BirthDateFromPesel("230200"), 0u);

  // Weights 8, 9, 2, 3, 4, 5, 6, 7 give 192 for 12345678, and 192 mod 11 = 5 is the ninth digit.
  EXPECT_TRUE(IsValidRegon9("123456785"));
  EXPECT_TRUE(IsValidRegon9("012100784"));
  EXPECT_TRUE(IsValidRegon9("000331501"));
  EXPECT_FALSE(IsValidRegon9("123456786"));
  EXPECT_FALSE(IsValidRegon9("12345678"));
  // A remainder of 10 counts as 0 here, unlike in a NIP: the thirteen weighted digits sum to 219,
  // 219 mod 11 = 10, and the last digit is 0.
  EXPECT_TRUE(IsValidRegon14("12345678500010"));
  EXPECT_TRUE(IsValidRegon14("00033150100017"));
  EXPECT_FALSE(IsValidRegon14("00033150100018"));  // check digit
  // The last digit alone would pass, since 225 mod 11 = 5. The number fails only because the first
  // nine digits are checked as a REGON of their own.
  EXPECT_FALSE(IsValidRegon14("12345678600015"));  // the entity's REGON is wrong
  EXPECT_FALSE(IsValidRegon14("123456785"));

  // Weights 3, 9, 7, 1, 3, 9, 7 give 3 + 14 + 3 + 14 = 34 for 1020102, so the eighth digit is 6.
  for (const char* code : {"10201026", "10901014", "10101023", "11402004", "60000002"})
    EXPECT_TRUE(IsValidBankSortCode(code)) << code;
  EXPECT_FALSE(IsValidBankSortCode("10201027"));
  EXPECT_FALSE(IsValidBankSortCode("1020102"));

  // An empty text counts as digits only, so a caller that needs at least one digit has to test for
  // that itself.
  EXPECT_TRUE(IsDigitsOnly(""));
  EXPECT_TRUE(IsDigitsOnly("0123"));
  EXPECT_FALSE(IsDigitsOnly("01 23"));
  EXPECT_TRUE(IsShortTaxNumber("7740001454"));
  EXPECT_FALSE(IsShortTaxNumber("PL7740001454"));
}

TEST(CountryTables, FlagsAndIbanRows) {
  // The values are bit sets: PL, DE and CH share 0x08, PL and DE share 0x04, PL alone has 0x02,
  // and CH and US share 0x01. Only the first two characters are looked up, so a whole VAT number
  // can be passed.
  EXPECT_EQ(GetCountryFlags("PL"), 0x0E);
  EXPECT_EQ(GetCountryFlags("DE123"), 0x0C);
  EXPECT_EQ(GetCountryFlags("XI"), 0x0C);
  EXPECT_EQ(GetCountryFlags("CH"), 0x09);
  EXPECT_EQ(GetCountryFlags("US"), 0x01);
  // The lookup takes capital country codes as they are. The Greek VAT prefix EL is not one of
  // them, so it has to be turned into GR before the flags are asked for.
  EXPECT_EQ(GetCountryFlags("EL"), 0);
  EXPECT_EQ(GetCountryFlags("pl"), 0);
  EXPECT_EQ(GetCountryFlags("P"), 0);
  // Every listed code once: 1 home, 27 member states, 18 European third
  // countries and 208 others.
  int counts[16] = {};
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b) ++counts[GetCountryFlags(std::string{a, b})];
  EXPECT_EQ(counts[0x0E], 1);
  EXPECT_EQ(counts[0x0C], 27);
  EXPECT_EQ(counts[0x09], 18);
  EXPECT_EQ(counts[0x01], 208);

  IbanCountryInfo info;
  // ASSERT rather than EXPECT, because the fields read next mean nothing when the lookup has
  // failed.
  ASSERT_TRUE(LookupIbanCountry("PL", &info));
  EXPECT_EQ(info.length, 28);
  ASSERT_TRUE(LookupIbanCountry("AD", &info));
  EXPECT_EQ(info.length, 24);
  ASSERT_TRUE(LookupIbanCountry("XK", &info));
  EXPECT_EQ(info.length, 20);
  ASSERT_TRUE(LookupIbanCountry("GB", &info));
  // The start is counted after the country and check digits. In GB82WEST12345698765432 the rest is
  // WEST12345698765432, and six characters from index 4 are 123456, the bank code the table in
  // CountryRulesAndOutputs expects.
  EXPECT_EQ(info.bankStart, 4);
  EXPECT_EQ(info.bankLength, 6);
  // US is a known country in the flags table but has no IBAN, so it is refused just like the
  // unknown ZZ.
  EXPECT_FALSE(LookupIbanCountry("US", &info));
  EXPECT_FALSE(LookupIbanCountry("ZZ", &info));
}

// The general test moves the first four characters to the end, reads letters as 10 to 35 and wants
// remainder 1 modulo 97. Spaces are skipped; a missing or changed digit, a small-letter country, a
// letter in the check digits and a trailing dash are refused.
TEST(IbanValidator, GeneralTest) {
  for (const char* iban :
       {"GB82 WEST 1234 5698 7654 32", "DE89370400440532013000", "FR1420041010050500013M02606",
        "NO9386011117947", "PL61109010140000071219812874", "CH9300762011623852957"})
    EXPECT_TRUE(IsValidIban(iban)) << iban;
  for (const char* bad :
       {"GB82WEST1234569876543", "GB82 WEST 1234 5698 7654 33", "gb82WEST12345698765432",
        "GB8XWEST12345698765432", "PL6110901014", "GB82WEST1234569876543-"})
    EXPECT_FALSE(IsValidIban(bad)) << bad;
}

TEST(IbanValidator, CountryRulesAndOutputs) {
  struct Case {
    const char* text;
    // Matters for Polish accounts: without it the PL is taken off the account handed back, with it
    // the PL is put there even when the text had none. The foreign accounts below keep their
    // country though the flag is false.
    bool keepPrefix;
    bool valid;
    // A text with no country in front is taken as Polish, so 26 bare digits report PL. Spaces and
    // dashes are gone from the account, and the bank is cut out by the country's own position and
    // length.
    const char* country;
    const char* bank;
    const char* account;
  } cases[] = {
      {"61 1090 1014 0000 0712 1981 2874", false, true, "PL", "10901014",
       "61109010140000071219812874"},
      {"61 1090 1014 0000 0712 1981 2874", true, true, "PL", "10901014",
       "PL61109010140000071219812874"},
      {"PL61-1090-1014-0000-0712-1981-2874", false, true, "PL", "10901014",
       "PL61109010140000071219812874"},
      {"60102010260000042270201111", false, true, "PL", "10201026", "60102010260000042270201111"},
      {"GB82 WEST 1234 5698 7654 32", false, true, "GB", "123456", "GB82WEST12345698765432"},
      {"IT60X0542811101000000123456", false, true, "IT", "0542811101",
       "IT60X0542811101000000123456"},
      {"DE89370400440532013000", false, true, "DE", "37040044", "DE89370400440532013000"},
      // 27 digits; a wrong check; a valid remainder with a wrong sort code.
      {"611090101400000712198128741", false, false, "", "", ""},
      {"61109010140000071219812875", false, false, "", "", ""},
      {"PL35102010270000042270201111", false, false, "", "", ""},
      // Unknown country, country without IBAN, letters where the check digits go.
      {"ZZ61109010140000071219812874", false, false, "", "", ""},
      {"US61109010140000071219812874", false, false, "", "", ""},
      {"PLAB109010140000071219812874", false, false, "", "", ""},
      {"", false, false, "", "", ""},
  };
  for (const Case& c : cases) {
    // Filled with x beforehand, so the rows that fail also show that the three outputs are emptied
    // and no part of a refused number is handed on.
    std::string country = "x", bank = "x", account = "x";
    EXPECT_EQ(ValidateIban(c.text, &country, &bank, &account, c.keepPrefix), c.valid) << c.text;
    EXPECT_EQ(country, c.country) << c.text;
    EXPECT_EQ(bank, c.bank) << c.text;
    EXPECT_EQ(account, c.account) << c.text;
  }
  // The PL prefix and the spaces make no difference to the answer.
  EXPECT_TRUE(IsZusNbpAccount("PL49 6000 0002 0261 2345 6789 0123"));
  EXPECT_TRUE(IsZusNbpAccount("49600000020261234567890123"));
  EXPECT_FALSE(IsZusNbpAccount("PL61109010140000071219812874"));
}

TEST(BicValidator, CodesAndAccountWithBic) {
  std::string country;
  // A BIC has 8 or 11 characters, with the country at the 5th and 6th: BPKO, PL, PW. Seven
  // characters are refused, and the country from the call before is cleared rather than kept.
  EXPECT_TRUE(IsValidBic("BPKOPLPW", &country));
  EXPECT_EQ(country, "PL");
  EXPECT_TRUE(IsValidBic("DEUTDEFF500", &country));
  EXPECT_EQ(country, "DE");
  EXPECT_FALSE(IsValidBic("BPKOPLP", &country));
  EXPECT_EQ(country, "");
  // The country output is optional, and a null pointer is accepted for it.
  EXPECT_FALSE(IsValidBic("BPKOZZPW", nullptr));  // unknown country
  EXPECT_FALSE(IsValidBic("BPK0PLPW", nullptr));  // digit in the bank code
  EXPECT_FALSE(IsValidBic("BPKOPLpw", nullptr));
  EXPECT_TRUE(IsValidSwiftCode("NBPLPLPW"));

  std::string bic, account;
  // The split is at the last slash, as the account may hold slashes itself: GB/12/3456 stays
  // whole. The country comes from the BIC, so it is DE although the account begins with GB.
  EXPECT_TRUE(SplitAccountAndBic("GB/12/3456/DEUTDEFF500", &country, &bic, &account));
  EXPECT_EQ(country, "DE");
  EXPECT_EQ(bic, "DEUTDEFF500");
  EXPECT_EQ(account, "GB/12/3456");
  EXPECT_FALSE(SplitAccountAndBic("123456/XYZ", &country, &bic, &account));
  // Joined, so that one check shows all three outputs to be empty after a refusal.
  EXPECT_EQ(country + bic + account, "");
  // A BIC with no slash has no account in front of it, which is not enough.
  EXPECT_FALSE(SplitAccountAndBic("DEUTDEFF500", &country, &bic, &account));
}

TEST(EuVatValidator, ReasonsAndRangesByCountry) {
  const std::string deExplain = " (po \"DE\" powinno być tylko i wyłącznie 9 cyfr)";
  // With a foreign prefix the shape is what counts, meaning length and the kind of character at
  // each place: DE123456789 passes with no check digit worked out. PL numbers and texts without a
  // country go to the NIP rules, which do compute it. Dashes are accepted in a bare NIP but not
  // after PL.
  struct Case {
    const char* text;
    const char* reason;
    // Ranges count the country prefix. Too many characters are marked from the first one over: DE
    // and nine digits fill indexes 0 to 10, so a tenth digit gives 11 to the end. Too few digits
    // give kNoErrorRange, as there is no character to point at, and a wrong character gets a range
    // of one.
    ErrorRange range;
  } cases[] = {
      {"DE123456789", "", kWholeTextRange},
      {"DE12345678", "za mało cyfr (po \"DE\" powinno być 9 cyfr)", kNoErrorRange},
      {"DE1234567890", "za dużo znaków (po \"DE\" powinno być tylko i wyłącznie 9 cyfr)",
       MakeErrorRange(11, kRangeToEnd)},
      {"DE1234X6789",
       "niedozwolony znak 'X' na 7. miejscu (po \"DE\" powinno być tylko i wyłącznie 9 cyfr)",
       MakeErrorRange(6, 7)},
      {"ATU12345678", "", kWholeTextRange},
      {"ATU1234567", "za mało cyfr (po \"ATU\" powinno być 8 cyfr)", kNoErrorRange},
      {"DK1234567", "za mało cyfr (po \"DK\" powinno być 8 cyfr)", kNoErrorRange},
      {"HU12345678", "", kWholeTextRange},
      {"IT12345678901", "", kWholeTextRange},
      {"SE123456789012", "", kWholeTextRange},
      {"EL123456789", "", kWholeTextRange},
      {"BE0123456789", "", kWholeTextRange},
      {"BE123456789", "", kWholeTextRange},
      {"BE2123456789", "po \"BE\" powinno być 9 cyfr lub 10 z zerem lub '1' na początku",
       kWholeTextRange},
      {"BG12345678", "po \"BG\" powinno być tylko i wyłącznie 9 lub 10 cyfr", kWholeTextRange},
      {"BG1234567890", "", kWholeTextRange},
      {"ESB12345678", "", kWholeTextRange},
      {"ESX1234567L", "", kWholeTextRange},
      {"ESB1234567", "po \"ES\" musi być dokładnie 9 znaków", MakeErrorRange(11, kRangeToEnd)},
      {"ES+12345678", "po \"ES\" musi być litera lub cyfra", MakeErrorRange(2, 3)},
      {"ESB1234567+", "na ostatnim miejscu musi być litera lub cyfra", MakeErrorRange(10, 11)},
      {"ESB12X45678", "niedozwolony znak 'X' na 6. miejscu (powinna być cyfra)",
       MakeErrorRange(5, 6)},
      {"FR40303265045", "", kWholeTextRange},
      {"FRAB303265045", "", kWholeTextRange},
      {"FRIB303265045", "na 3. miejscu musi być cyfra lub litera inna niż 'I' i 'O'",
       MakeErrorRange(2, 3)},
      {"FR4O303265045", "na 4. miejscu musi być cyfra lub litera inna niż 'I' i 'O'",
       MakeErrorRange(3, 4)},
      {"FR4030326504",
       "za mało cyfr (po \"FR\" powinno być 11 znaków, z czego ostatnich 9 to muszą być cyfry)",
       kNoErrorRange},
      {"GB123456789", "", kWholeTextRange},
      {"GB123456789012", "", kWholeTextRange},
      {"GBGD123", "", kWholeTextRange},
      {"GBHA1234", "za dużo znaków (po \"GBHA\" powinny być tylko i wyłącznie 3 cyfry)",
       MakeErrorRange(7, kRangeToEnd)},
      {"GB12345678",
       "za mało cyfr (po \"GB\" powinno być 9 lub 12 cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)",
       kNoErrorRange},
      {"GB1234567890",
       "za dużo znaków (po \"GB\" powinno być 9 lub 12 cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)",
       MakeErrorRange(11, kRangeToEnd)},
      {"GB1234567890X",
       "niedozwolony znak 'X' na 13. miejscu (po \"GB\" powinno być 9 lub 12 "
       "cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)",
       MakeErrorRange(12, 13)},
      {"XI1234567", "", kWholeTextRange},
      {"XI123456789", "", kWholeTextRange},
      {"XI12345",
       "za mało cyfr (po \"XI\" powinno być 9 lub 12 cyfr, albo \"GD\" lub \"HA\" i 3 cyfry)",
       kNoErrorRange},
      {"IE1234567T", "", kWholeTextRange},
      {"IE1A23456T", "", kWholeTextRange},
      {"IE1234567WA", "", kWholeTextRange},
      {"IEX234567T", "pierwszy znak po \"IE\" musi być cyfrą", MakeErrorRange(2, 3)},
      {"IE1-23456T", "drugi znak po \"IE\" to musi być cyfra, litera, plus lub gwiazdka",
       MakeErrorRange(3, 4)},
      {"IE12345678", "na ostatnim - 10. miejscu powinna być litera", MakeErrorRange(9, 10)},
      {"IE12345678A", "na 10. miejscu powinna być litera", MakeErrorRange(9, 10)},
      {"IE1234567WB", "na 11. miejscu powinna być litera 'A' lub 'H'", MakeErrorRange(10, 11)},
      {"IE123456", "po \"IE\" musi być 7 lub 8 znaków (żadnych spacji)", kWholeTextRange},
      {"NL123456789B01", "", kWholeTextRange},
      {"NL123456789X01", "na 12. miejscu powinna być litera 'B'", MakeErrorRange(11, 12)},
      {"NL123456789B00", "jedna z dwóch ostatnich cyfr musi być różna od zera",
       MakeErrorRange(12, 14)},
      {"NL123456789B012", "po \"NL\" powinno być dokładnie 12 znaków",
       MakeErrorRange(14, kRangeToEnd)},
      {"NL12345678", "za mało cyfr", kNoErrorRange},
      {"RO12", "", kWholeTextRange},
      {"RO1", "po \"RO\" powinno być od 2 do 10 cyfr", kWholeTextRange},
      {"CY12345678X", "", kWholeTextRange},
      {"CY123456789", "na 11. miejscu powinna być litera", MakeErrorRange(10, 11)},
      {"CY12345678XY", "po \"CY\" powinno być dokładnie 9 znaków", MakeErrorRange(11, kRangeToEnd)},
      {"CZ12345678", "", kWholeTextRange},
      {"CZ1234567", "po \"CZ\" powinno być od 8 do 10 cyfr", kWholeTextRange},
      {"LT123456789012", "", kWholeTextRange},
      {"LT1234567890", "po \"LT\" powinno być 9 lub 12 cyfr", kWholeTextRange},
      {"SK1234567890", "", kWholeTextRange},
      {"SK12345678", "po \"SK\" powinno być 9 lub 10 cyfr", kWholeTextRange},
      {"ZZ123", "nieznany kod kraju", MakeErrorRange(0, 2)},
      {"GR123456789", "nieznany kod kraju", MakeErrorRange(0, 2)},
      {"D", "za mało znaków", kNoErrorRange},
      {"De123456789", "na początku muszą być dwie litery kodu kraju", MakeErrorRange(0, 2)},
      {"DE 123456789", "między kodem kraju a numerem nie może być spacji ani myślnika",
       MakeErrorRange(2, 3)},
      {"PL7740001454", "", kWholeTextRange},
      {"PL774-000-14-54", "niedozwolony myślnik na 6. miejscu", MakeErrorRange(5, 6)},
      {"774-000-14-54", "", kWholeTextRange},
      {"7740001453", "nie zgadza się suma kontrolna", kWholeTextRange},
  };
  for (const Case& c : cases) {
    // The validator has to write a range for every row, the good ones included; a branch that
    // returns a reason without setting it would leave kUnset and fail.
    ErrorRange range = kUnset;
    EXPECT_EQ(ValidateEuVatNumber(c.text, false, &range), c.reason) << c.text;
    EXPECT_EQ(range, c.range) << c.text;
  }
  ErrorRange range = kUnset;
  // With the flag set only a foreign number will do. A correct Polish one is then refused with its
  // prefix marked, and a bare one is refused for lacking a country.
  EXPECT_EQ(ValidateEuVatNumber("PL7740001454", true, &range), "wymagany NIP zagraniczny");
  EXPECT_EQ(range, MakeErrorRange(0, 2));
  EXPECT_EQ(ValidateEuVatNumber("7740001454", true, &range), "brak kodu kraju");
  EXPECT_EQ(range, 0);
  EXPECT_TRUE(IsValidEuVatNumber("DE123456789", true));
  EXPECT_FALSE(IsValidEuVatNumber("PL7740001454", true));
}

TEST(EuVatValidator, MessageCountryAndStoredForm) {
  ScopedMsgBoxAnswers answers({IDCANCEL});
  ErrorRange range = kUnset;
  // Same convention as CheckNipMsg: Cancel in the question gives true, and the range of the fault
  // is handed out. A well-formed number gives false.
  EXPECT_TRUE(CheckEuVatNumberMsg("DE12345678", false, &range));
  EXPECT_EQ(answers.lastText(),
            "Niepoprawny NIP \"DE12345678\":\nza mało cyfr (po \"DE\" powinno być 9 cyfr)");
  EXPECT_EQ(range, kNoErrorRange);
  EXPECT_FALSE(CheckEuVatNumberMsg("DE123456789", false, &range));

  EXPECT_EQ(CountryFromTaxNumber(""), "");
  EXPECT_EQ(CountryFromTaxNumber("DE123456789"), "DE");
  // The country is told only from a number that passes its rules: one digit short gives an empty
  // text, and so does a bare NIP with a wrong check digit.
  EXPECT_EQ(CountryFromTaxNumber("DE12345678"), "");
  EXPECT_EQ(CountryFromTaxNumber("PL7740001454"), "PL");
  EXPECT_EQ(CountryFromTaxNumber("774-000-14-54"), "PL");
  // Numbers write Greece as EL, country codes as GR; this function returns the country code.
  EXPECT_EQ(CountryFromTaxNumber("EL123456789"), "GR");
  EXPECT_EQ(CountryFromTaxNumber("EL12345678"), "");
  EXPECT_EQ(CountryFromTaxNumber("7740001453"), "");

  EXPECT_EQ(MakeVatIdWithPrefix(""), "");
  // Adds the prefix and strips separators but checks nothing: the weighted sum of 123456789 is
  // 230, remainder 10, so this is no valid NIP, yet it is stored.
  EXPECT_EQ(MakeVatIdWithPrefix("123-456-78-90"), "PL1234567890");
  EXPECT_EQ(MakeVatIdWithPrefix("PL 774 000 14 54"), "PL7740001454");
  EXPECT_EQ(MakeVatIdWithPrefix("DE123456789"), "DE123456789");
  // The stored form is at most 15 characters with the prefix included, so 13 digits remain. An
  // added PL takes up two of the places in the same way.
  EXPECT_EQ(MakeVatIdWithPrefix("GB123456789012345"), "GB1234567890123");
  EXPECT_EQ(MakeVatIdWithPrefix("12345678901234567"), "PL1234567890123");
  EXPECT_EQ(MakeVatIdWithPrefix("de 136 695 976"), "DE136695976");
}

// One VAT number however it is spelt: the country apart or in the number,
// given twice, separators, small letters, Greece as GR or EL; a Swiss number
// whose letters begin like its country keeps them.
TEST(EuVatValidator, OneFormOfAVatNumberForKeys) {
  // A country in the number itself wins over the one beside it: DE with PL5260250274 stays PL.
  // Without one, the country given is put in front, or PL when there is none. GR becomes EL in
  // either place, so both spellings of a Greek number meet in one key. An empty number gives an
  // empty key even with a country, so parties without a number are not joined under DE.
  const struct {
    const char* country;
    const char* number;
    const char* key;
  } cases[] = {
      {"", "DE136695976", "DE136695976"},
      {"DE", "136695976", "DE136695976"},
      {"DE", "DE136695976", "DE136695976"},
      {"de", "de 136-695.976", "DE136695976"},
      {"", "DE 136 695 976", "DE136695976"},
      {"GR", "094259216", "EL094259216"},
      {"GR", "EL094259216", "EL094259216"},
      {"", "EL094259216", "EL094259216"},
      {"", "GR094259216", "EL094259216"},
      {"", "526-025-02-74", "PL5260250274"},
      {"PL", "5260250274", "PL5260250274"},
      {"", "PL 526 025 02 74", "PL5260250274"},
      {"DE", "PL5260250274", "PL5260250274"},
      {"CH", "CHE-123.456.789", "CHE123456789"},
      {"", "CHE123456789", "CHE123456789"},
      {"US", "98-7654321", "US987654321"},
      {"DE", "", ""},
  };
  // Country and number go into the failure text together, since several rows share the same number
  // or the same key.
  for (const auto& c : cases)
    EXPECT_EQ(VatIdKey(c.country, c.number), c.key) << c.country << " " << c.number;
}

// A number beside another member state is that state's VAT number, in the
// one form of the keys, whether it begins with a digit or a letter; a Polish
// NIP beside it that is none of that state's stays a NIP; numbers of Poland
// and of a country outside the union are as they are. The national check
// characters are right (worked by hand): ES B1234567 sums 2+4+6 and
// 2+6+1+5, 26, key 4; the NIE X1234567 is 1234567 mod 23 = 19, L; AT
// U1234567 sums 1+4+3+8+5+3+7 = 31, (10 - 35 mod 10) mod 10 = 5; the SIREN
// 12345678 takes Luhn's 2, its numeric key (12 + 3 × 32) mod 97 = 11; IE 1234567 weighs 8..2 to 112, mod 23 = 20, T
// (with A: 121 mod 23 = 6, F); NL 12345678 weighs 9..2 to 156, mod 11 = 2;
// CY 12345678 maps its odd places to 0, 7, 13, 17 and sums 57, mod 26 = 5, F.
TEST(EuVatValidator, ANumberBesideAMemberStateIsItsNumber) {
  // The state's rule decides before the NIP rule only when the number fits it. 5260250995 beside
  // DE has ten digits where Germany wants nine, and as a NIP it is right: 225 mod 11 = 5, its last
  // digit. It is therefore left without DE. Eight digits beside DE are no NIP either, so they do
  // get the prefix and the German rule can say what is missing.
  const struct {
    const char* country;
    const char* nip;
    // The expected result: cleaned, in capitals and with the prefix when it was taken as the
    // state's number, or exactly the typed text when it was not, as 98-7654321 beside US shows
    // with its dash.
    const char* number;
  } cases[] = {
      {"DE", "811234567", "DE811234567"},
      {"DE", "811 234 567", "DE811234567"},
      {"GR", "094259216", "EL094259216"},
      {"ES", "B12345674", "ESB12345674"},
      {"ES", "b-1234567-4", "ESB12345674"},
      {"ES", "X1234567L", "ESX1234567L"},
      {"ES", "ESB12345674", "ESB12345674"},
      {"AT", "U12345675", "ATU12345675"},
      {"AT", "atu 12345675", "ATU12345675"},
      {"FR", "K7123456782", "FRK7123456782"},
      {"FR", "AB123456782", "FRAB123456782"},
      {"FR", "11123456782", "FR11123456782"},
      {"IE", "1234567T", "IE1234567T"},
      {"IE", "1234567FA", "IE1234567FA"},
      {"NL", "123456782B01", "NL123456782B01"},
      {"NL", "nl123456782b01", "NL123456782B01"},
      {"CY", "12345678F", "CY12345678F"},
      {"DE", "DE811907980", "DE811907980"},
      {"DE", "de 811907980", "DE811907980"},
      // No number of that state: told by its rules, a Polish NIP by the
      // mismatch, letters as typed.
      {"DE", "81123456", "DE81123456"},
      {"DE", "5260250995", "5260250995"},
      {"ES", "B1234567", "B1234567"},
      {"PL", "5260250995", "5260250995"},
      {"US", "98-7654321", "98-7654321"},
      {"", "811234567", "811234567"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuyerVatNumber(c.country, c.nip), c.number) << c.country << " " << c.nip;
    // The number is the one every key of the buyer takes.
    if (std::string_view(c.number).substr(0, 2) == c.country) {
      // Reached only by rows whose result begins with the country given. The Greek row begins with
      // EL and the numbers left as typed begin with no country, so for those the two functions are
      // not compared.
      EXPECT_EQ(VatIdKey(c.country, c.nip), c.number) << c.country << " " << c.nip;
    }
  }
}

// A party's number beside its country is checked as that country's: the
// digits of a German number ask nothing, too few of them are told by
// Germany's rule, digits alone or beside Poland by the NIP's; a row under
// the older key is the party only as IsPartyUnderOlderKey tells.
TEST(EuVatValidator, APartysNumberIsCheckedAsItsCountrysAndAnOlderRowIsThatParty) {
  // The first two rows differ by one digit: nine satisfy the German rule, eight do not, and the
  // question then quotes the number with DE in front. The same nine digits alone or beside PL are
  // judged as a NIP and are one short. Ten digits beside CZ fit the Czech rule of 8 to 10.
  const struct {
    const char* country;
    const char* nip;
    const char* told;  // the start of the question, "" for none
  } checks[] = {
      {"DE", "811234567", ""},
      {"DE", "81123456", "Niepoprawny NIP \"DE81123456\":\n"},
      {"", "811234567", "Niepoprawny NIP \"811234567\""},
      {"PL", "811234567", "Niepoprawny NIP \"811234567\""},
      {"CZ", "5260250995", ""},
      {"", "5260250995", ""},
  };
  for (const auto& c : checks) {
    // A new script for each row, so the last text cannot come from an earlier row. Cancel makes a
    // question return true.
    ScopedMsgBoxAnswers answers({IDCANCEL});
    ErrorRange range = kUnset;
    // A true result is expected exactly where a question is. This line is what proves the silent
    // rows: with told empty the comparison below looks at no characters, but a question would have
    // been cancelled and returned true.
    EXPECT_EQ(CheckPartyVatNumberMsg(c.country, c.nip, &range), *c.told != 0) << c.country << c.nip;
    EXPECT_EQ(answers.lastText().substr(0, std::string(c.told).size()), c.told)
        << c.country << c.nip;
  }
  // A row with no country can still be the party when its number is the key without the prefix and
  // is no NIP: 811234567 has nine digits, so it belongs to DE811234567. 5260250995 is a valid NIP,
  // so without a country it stays Polish and is not the Czech party. Another country, an empty
  // number or an empty key gives false.
  const struct {
    const char* rowCountry;
    const char* rowNip;
    const char* key;
    bool party;
  } rows[] = {
      {"DE", "811234567", "DE811234567", true},
      {"", "811234567", "DE811234567", true},
      {"FR", "811234567", "DE811234567", false},
      {"PL", "5260250995", "CZ5260250995", false},
      {"", "5260250995", "CZ5260250995", false},
      {"CZ", "5260250995", "CZ5260250995", true},
      {"", "", "DE811234567", false},
      {"DE", "811234567", "", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(IsPartyUnderOlderKey(r.rowCountry, r.rowNip, r.key), r.party)
        << r.rowCountry << r.rowNip << r.key;
}

// The short form has 35 characters: ten of NIP, eight of date, twelve hex digits and two of check,
// with dashes at places 11, 20 and 33. The long form has one more dash at place 27, which moves
// the last one to 34; the length tells them apart and decides which place a message names.
TEST(KsefNumbers, InvoiceNumberReasons) {
  struct Case {
    const char* text;
    // The length comes first and the check last, so a bad character is named at its place instead
    // of ending up as a wrong sum. Places count from one. Hex digits must be capitals: the small a
    // at place 26 is refused.
    const char* reason;
  } cases[] = {
      {"7740001454-20240307-0100001AF629-25", ""},
      {"7740001454-20240307-010000-1AF629-25", ""},
      {"7740001454-20240307-0100001AF629-26", "nie zgadza się suma kontrolna"},
      {"7740001454-20240307-0100001AF629-2", "nieprawidłowa długość"},
      {"774000145X-20240307-0100001AF629-25", "nieprawidłowy znak w NIP"},
      {"7740001453-20240307-0100001AF629-25", "niepoprawny NIP"},
      {"7740001454+20240307-0100001AF629-25", "11. znakiem powinien być myślnik"},
      {"7740001454-2024030A-0100001AF629-25", "nieoczekiwany znak w dacie wystawienia"},
      {"7740001454-20240230-0100001AF629-25", "niepoprawna data wystawienia"},
      {"7740001454-20240307+0100001AF629-25", "20. znakiem powinien być myślnik"},
      {"7740001454-20240307-01000a1AF629-25", "26. znak jest nieprawidłowy"},
      {"7740001454-20240307-0100001AF62G-25", "32. znak jest nieprawidłowy"},
      {"7740001454-20240307-010000+1AF629-25", "27. znakiem powinien być myślnik"},
      {"7740001454-20240307-010000-1AF62X-25", "33. znak jest nieprawidłowy"},
      {"7740001454-20240307-0100001AF629+25", "33. znakiem powinien być myślnik"},
      {"7740001454-20240307-010000-1AF629+25", "34. znakiem powinien być myślnik"},
      {"7740001454-20240307-0100001AF629-x5", "przedostatni znak jest nieprawidłowy"},
      {"7740001454-20240307-0100001AF629-2x", "ostatni znak jest nieprawidłowy"},
  };
  for (const Case& c : cases) {
    PackedDate date = 1;
    EXPECT_EQ(ValidateKsefNumber(c.text, &date), c.reason) << c.text;
  }
  PackedDate date = 0;
  EXPECT_EQ(ValidateKsefNumber("7740001454-20240307-0100001AF629-25", &date), "");
  EXPECT_EQ(date, MakePackedDate(2024, 3, 7));
  // The published check of issued numbers: CRC-8 of the first 32 characters.
  EXPECT_EQ(ValidateKsefNumber("7740001454-20240307-0100001AF629-D2", &date), "");
  EXPECT_EQ(ValidateKsefNumber("7740001454-20240307-0100001AF629-D3", &date),
            "nie zgadza się suma kontrolna");
}

// 36 characters: date, SE, two groups of ten hex digits and a check of two, with dashes at places
// 9, 12, 23 and 34. As with invoice numbers, a fault in the form is told before the sum, since a
// changed character would spoil the sum as well.
TEST(KsefNumbers, ReferenceNumberReasons) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4B-AA", ""},
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4B-AB", "nie zgadza się suma kontrolna"},
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4B-A", "nieprawidłowa długość"},
      {"2024030X-SE-1A2B3C4D5E-0F1E2D3C4B-AA", "nieoczekiwany znak w dacie wystawienia"},
      {"20241307-SE-1A2B3C4D5E-0F1E2D3C4B-AA", "niepoprawna data wystawienia"},
      {"20240307+SE-1A2B3C4D5E-0F1E2D3C4B-AA", "9. znakiem powinien być myślnik"},
      {"20240307-XE-1A2B3C4D5E-0F1E2D3C4B-AA", "10. znakiem powinna być litera 'S'"},
      {"20240307-SX-1A2B3C4D5E-0F1E2D3C4B-AA", "11. znakiem powinna być litera 'E'"},
      {"20240307-SE+1A2B3C4D5E-0F1E2D3C4B-AA", "12. znakiem powinien być myślnik"},
      {"20240307-SE-1A2B3C4D5e-0F1E2D3C4B-AA", "22. znak jest nieprawidłowy"},
      {"20240307-SE-1A2B3C4D5E+0F1E2D3C4B-AA", "23. znakiem powinien być myślnik"},
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4Z-AA", "33. znak jest nieprawidłowy"},
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4B+AA", "34. znakiem powinien być myślnik"},
      {"20240307-SE-1A2B3C4D5E-0F1E2D3C4B-AG", "ostatni znak jest nieprawidłowy"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateKsefReferenceNumber(c.text), c.reason) << c.text;

  // Exactly 64 characters, and capitals only: one small a at the end is enough to refuse it.
  EXPECT_TRUE(IsHex64(std::string(64, 'A')));
  EXPECT_FALSE(IsHex64(std::string(63, 'A')));
  EXPECT_FALSE(IsHex64(std::string(63, 'A') + "a"));
}

TEST(ClassificationSymbols, FormatsAndSavingQuestions) {
  // Groups of two, two, one or two, and one digit, joined by dots; the text may stop after a
  // complete group, and "ex " may stand in front. A trailing dot or a missing one is refused.
  for (const char* s : {"01", "01.11", "01.11.1", "01.11.11.0", "ex 01.11"})
    EXPECT_TRUE(IsValidPkwiuFormat(s)) << s;
  for (const char* s : {"0", "01.", "01.11.11.00", "0111", "01-11", "01.11.11.0.1"})
    EXPECT_FALSE(IsValidPkwiuFormat(s)) << s;
  // Four digits, then up to two pairs, each after one space. The space is required, so 123456 is
  // refused.
  for (const char* s : {"1234", "1234 56", "1234 56 78", "ex 1234 56"})
    EXPECT_TRUE(IsValidCnCodeFormat(s)) << s;
  for (const char* s : {"123", "1234 5", "123456", "1234 56 7"})
    EXPECT_FALSE(IsValidCnCodeFormat(s)) << s;
  EXPECT_TRUE(IsValidCnPrefixFormat("1"));
  EXPECT_TRUE(IsValidCnPrefixFormat("1264"));
  EXPECT_FALSE(IsValidCnPrefixFormat("12645"));
  EXPECT_FALSE(IsValidCnPrefixFormat(""));

  {
    // These are clear as they stand: empty, marked with the PKOB prefix, or shaped by a dot or a
    // space in a way only one classification has. None may lead to a question.
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(ValidateClassificationSymbol(""));
    EXPECT_TRUE(ValidateClassificationSymbol("PKOB 1264"));
    EXPECT_TRUE(ValidateClassificationSymbol("01.11.1"));
    EXPECT_TRUE(ValidateClassificationSymbol("1234 56"));
    EXPECT_TRUE(answers.asked().empty());
  }
  {
    ScopedMsgBoxAnswers answers;
    // The prefix settles which classification is meant, so a wrong number after it is refused
    // outright with a plain message and no offer to continue.
    EXPECT_FALSE(ValidateClassificationSymbol("PKOB 12345"));
    EXPECT_EQ(answers.lastText(), "Niepoprawny symbol PKOB");
  }
  {
    // The answers are used in order: No for the first symbol, Yes for the second, and the result
    // follows the answer.
    ScopedMsgBoxAnswers answers({IDNO, IDYES});
    EXPECT_FALSE(ValidateClassificationSymbol("1234"));
    EXPECT_EQ(answers.lastText(),
              "Podany symbol może należeć do CN, ale też do PKOB. Jeśli jest to symbol PKOB, to "
              "wprowadź go z przedrostkiem \"PKOB \" - czyli w postaci: \"PKOB 1234\". W "
              "przeciwnym razie zostanie uznany za symbol CN.\nCzy chcesz kontynuować "
              "zapisywanie symbolu jako CN?");
    EXPECT_EQ(answers.asked()[0].type, MB_YESNO | MB_ICONWARNING);
    // Two digits alone are also a complete PKWiU symbol, so the question names that classification
    // instead of PKOB.
    EXPECT_TRUE(ValidateClassificationSymbol("12"));
    EXPECT_NE(answers.lastText().find("może należeć do PKWiU"), std::string::npos);
  }
  {
    ScopedMsgBoxAnswers answers;  // the default button answers: No
    EXPECT_FALSE(ValidateClassificationSymbol("ABC"));
    EXPECT_EQ(answers.lastText(),
              "Podany symbol nie należy ani do PKWiU, ani do CN, ani do PKOB, więc nie znajdzie "
              "się w fakturze ustrukturyzowanej.\nCzy mimo to kontynuować zapisywanie?");
    // This question defaults to No, since the symbol fits nothing; the one about an ambiguous
    // symbol has no MB_DEFBUTTON2 and so defaults to Yes.
    EXPECT_EQ(answers.asked()[0].type, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING);
  }
}

TEST(EmailValidator, ReasonsAndRanges) {
  // One over the limit of 64 characters for the account name, as the label below is one over the
  // 63 for a part of the domain.
  const std::string longAccount(65, 'a');
  const std::string longLabel(64, 'b');
  struct Case {
    // std::string rather than const char*, because some rows are put together at run time from
    // repeated characters.
    std::string text;
    std::string reason;
    // Counted in characters from the start of the address. In jan@example..pl the second dot,
    // index 12, stands for the empty part and is marked. After a final dot there is no character
    // left to mark, so the range is the empty 15 to 15 at the end of the text.
    ErrorRange range;
  } cases[] = {
      {"jan.kowalski@example.pl", "", kWholeTextRange},
      {"zażółć_gęślą-jaźń@poczta.pl", "", kWholeTextRange},
      {"biuro@localhost", "", kWholeTextRange},
      {"a@b.c.d.example.com", "", kWholeTextRange},
      {"jan.kowalski.example.pl", "Brak '@'", MakeErrorRange(0, kRangeToEnd)},
      {std::string(250, 'a') + "@b.pl", "Adres jest za długi", MakeErrorRange(0, kRangeToEnd)},
      {longAccount + "@b.pl", "Nazwa konta jest za długa", MakeErrorRange(0, 65)},
      {"a@" + std::string(125, 'b') + ".pl", "Nazwa domeny jest za długa",
       MakeErrorRange(2, kRangeToEnd)},
      {".jan@example.pl", "Nazwa konta nie może zaczynać się od kropki", MakeErrorRange(0, 1)},
      {"jan.@example.pl", "Nazwa konta nie może kończyć się kropką", MakeErrorRange(3, 4)},
      {"jan..k@example.pl", "W nazwie konta kropki nie mogą być jedna przy drugiej",
       MakeErrorRange(3, 5)},
      {"jan+k@example.pl", "Niedozwolony znak '+' w nazwie konta", MakeErrorRange(3, 4)},
      {"jan@x", "Nazwa domeny głównej musi składać się z co najmniej dwóch znaków",
       MakeErrorRange(4, 5)},
      {"jan@example.pl.", "Nazwa domeny głównej musi składać się z co najmniej dwóch znaków",
       MakeErrorRange(15, 15)},
      {"jan@example..pl", "Pusta nazwa subdomeny", MakeErrorRange(12, 13)},
      {"jan@-example.pl", "Nazwa subdomeny \"-example\" nie może zaczynać się od myślnika",
       MakeErrorRange(4, 5)},
      {"jan@example-.pl", "Nazwa subdomeny \"example-\" nie może konczyć się myślnikiem",
       MakeErrorRange(11, 12)},
      {"jan@exa mple.pl", "Niedozwolony znak ' ' w nazwie subdomeny \"exa mple\"",
       MakeErrorRange(7, 8)},
      {"jan@example.p!", "Niedozwolony znak '!' w nazwie domeny głównej", MakeErrorRange(13, 14)},
      {"jan@" + longLabel + ".pl", "Za długa nazwa subdomeny \"" + longLabel + "\"",
       MakeErrorRange(4, 68)},
      {"jan@example.p_l", "Nazwa domeny głownej nie może zawierać podkreślnika",
       MakeErrorRange(12, 15)},
      {"jan@example.123", "Nazwa domeny głównej nie może składać się z samych cyfr",
       MakeErrorRange(12, 15)},
      {"jan@ex@mple.pl", "Niedozwolony znak '@' w nazwie subdomeny \"ex@mple\"",
       MakeErrorRange(6, 7)},
  };
  // Rows with several faults fix the order of the tests. 250 letters before @b.pl break both the
  // address and the account limit, and the address is told; a domain of 128 characters is told
  // before its label of 125. The text is split at the first @, so a second one is a bad character
  // in the domain.
  for (const Case& c : cases) {
    ErrorRange range = kUnset;
    EXPECT_EQ(ValidateEmailAddress(c.text, &range), c.reason) << c.text;
    EXPECT_EQ(range, c.range) << c.text;
  }
}
