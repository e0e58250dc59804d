#include <gtest/gtest.h>

#include "base/amount/amount.h"
#include "base/amount/amountwords.h"

TEST(AmountInWords, NounFormsAtTheGrammaticalBoundaries) {
  struct Case {
    std::int64_t whole;
    const char* words;
  } cases[] = {
      {1, "jeden zł zero gr"},
      {2, "dwa zł zero gr"},
      {4, "cztery zł zero gr"},
      {5, "pięć zł zero gr"},
      {10, "dziesięć zł zero gr"},
      {11, "jedenaście zł zero gr"},
      {21, "dwadzieścia jeden zł zero gr"},
      {22, "dwadzieścia dwa zł zero gr"},
      {100, "sto zł zero gr"},
      {101, "sto jeden zł zero gr"},
      {999, "dziewięćset dziewięćdziesiąt dziewięć zł zero gr"},
      {1000, "jeden tysiąc zł zero gr"},
      {2000, "dwa tysiące zł zero gr"},
      {4000, "cztery tysiące zł zero gr"},
      {5000, "pięć tysięcy zł zero gr"},
      {12000, "dwanaście tysięcy zł zero gr"},
      {13000, "trzynaście tysięcy zł zero gr"},
      {14000, "czternaście tysięcy zł zero gr"},
      {21000, "dwadzieścia jeden tysięcy zł zero gr"},
      {22000, "dwadzieścia dwa tysiące zł zero gr"},
      {24000, "dwadzieścia cztery tysiące zł zero gr"},
      {25000, "dwadzieścia pięć tysięcy zł zero gr"},
      {100000, "sto tysięcy zł zero gr"},
      {101000, "sto jeden tysięcy zł zero gr"},
      {102000, "sto dwa tysiące zł zero gr"},
      {112000, "sto dwanaście tysięcy zł zero gr"},
      {1000000, "jeden milion zł zero gr"},
      {1001001, "jeden milion jeden tysiąc jeden zł zero gr"},
      {2000000, "dwa miliony zł zero gr"},
      {5000000, "pięć milionów zł zero gr"},
      {12000000, "dwanaście milionów zł zero gr"},
      {22000000, "dwadzieścia dwa miliony zł zero gr"},
      {999999999,
       "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt "
       "dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć zł zero gr"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountInWords(Zloty(c.whole), "PLN"), c.words) << c.whole;
}

TEST(AmountInWords, GroszeAndCurrencies) {
  EXPECT_EQ(AmountInWords(Zloty(1234, 56), "PLN"),
            "jeden tysiąc dwieście trzydzieści cztery zł pięćdziesiąt sześć gr");
  EXPECT_EQ(AmountInWords(Zloty(0, 1), "PLN"), "zero zł jeden gr");
  EXPECT_EQ(AmountInWords(Zloty(0, 12), "PLN"), "zero zł dwanaście gr");
  EXPECT_EQ(AmountInWords(Zloty(0, 22), "PLN"), "zero zł dwadzieścia dwa gr");
  EXPECT_EQ(AmountInWords(Zloty(0, 5), ""), "zero 05/100");
  EXPECT_EQ(AmountInWords(Zloty(0, -50), ""), "minus zero 50/100");
  EXPECT_EQ(AmountInWords(Zloty(-1000, -1), "PLN"), "minus jeden tysiąc zł jeden gr");
  EXPECT_EQ(AmountInWords(Zloty(15, 10), "EUR"), "piętnaście i 10/100 EUR");
  EXPECT_EQ(AmountInWords(Zloty(15, 5), "EUR"), "piętnaście i 5/100 EUR");
  EXPECT_EQ(AmountInWords(CAmount(), ""), "zero 00/100");
  // Rounded to grosze, half away from zero.
  EXPECT_EQ(AmountInWords(CAmount::FromRaw(19950), ""), "dwa 00/100");
  EXPECT_EQ(AmountInWords(CAmount::FromRaw(-19949), ""), "minus jeden 99/100");
  EXPECT_EQ(AmountInWords(Zloty(999999999, 99), "PLN"),
            "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt "
            "dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć zł dziewięćdziesiąt "
            "dziewięć gr");
  EXPECT_EQ(AmountInWords(Zloty(1000000000), "PLN"), "");
  EXPECT_EQ(AmountInWords(Zloty(-1000000000), "PLN"), "");
  EXPECT_EQ(AmountInWords(CAmount::FromRaw(9999999999995000), ""), "");  // rounds up to 1e9
  EXPECT_EQ(AmountInWords(CAmount::Null(), "PLN"), "");
}

TEST(AmountInWords, FittedFallsBackToTheShortForm) {
  EXPECT_EQ(AmountInWordsFitted(Zloty(1234, 56), 20), "jed*dwa*trz*czt*zł*56/100");
  EXPECT_EQ(AmountInWordsFitted(Zloty(-70, -5), 10), "sie*zer*zł*05/100");
  EXPECT_EQ(AmountInWordsFitted(Zloty(1234, 56), 100),
            "jeden tysiąc dwieście trzydzieści cztery 56/100");
  // Counted in characters: "pięć 00/100" is 11 characters, 13 bytes.
  EXPECT_EQ(AmountInWordsFitted(Zloty(5), 11), "pięć 00/100");
  EXPECT_EQ(AmountInWordsFitted(Zloty(5), 10), "pię*zł*00/100");
}

TEST(AmountInWords, TripletWithAndWithoutNoun) {
  const NounForms forms{"sztuka ", "sztuki ", "sztuk "};
  EXPECT_EQ(TripletInWords(0, nullptr), "");
  EXPECT_EQ(TripletInWords(0, &forms), "sztuk ");
  EXPECT_EQ(TripletInWords(1, &forms), "jeden sztuka ");
  EXPECT_EQ(TripletInWords(10, nullptr), "dziesięć ");
  EXPECT_EQ(TripletInWords(214, &forms), "dwieście czternaście sztuk ");
  EXPECT_EQ(TripletInWords(603, &forms), "sześćset trzy sztuki ");
}
