/*
 * Checks how values are read back from a stored declaration. StoredValues turns text into amounts,
 * percentages, integers and dates; a text it cannot read answers zero and adds a fault naming the
 * form, the element, the text and the reason. The faults gather in the object until Message builds
 * the refusal from them, so a test that needs a clean count takes a new object. The last two tests
 * follow the same faults through the reader of a person's data and the display of authorisation
 * data.
 */
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "edeclarations/register/signerinfo.h"
#include "edeclarations/xml/idblocks.h"
#include "edeclarations/xml/storedvalues.h"

namespace {

// The values a damaged or edited stored document may hold where an amount
// stands, each with the reason it is not read.
struct Hostile {
  const char* text;
  // The end of the fault line, compared word for word.
  const char* reason;
};
// The last row is a well-formed number, but its twenty digits exceed even an unsigned 64-bit
// integer, so it fails on range and not on form.
const Hostile kAmounts[] = {
    {"1e400", "kwota z wykładnikiem"},
    {"1 000,00", "kwota z separatorem tysięcy albo z dwoma separatorami"},
    {"1 000.00", "kwota z separatorem tysięcy albo z dwoma separatorami"},
    {"NaN", "to nie jest kwota"},
    {"-", "to nie jest kwota"},
    {"12,345,67", "kwota z separatorem tysięcy albo z dwoma separatorami"},
    {"99999999999999999999", "kwota poza zakresem"},
};

TEST(StoredValues, AValueNotReadIsNamedAndAnswersZero) {
  for (const Hostile& h : kAmounts) {
    // A new object for each row keeps the fault count at exactly one.
    StoredValues values("PIT-11");
    EXPECT_EQ(values.Amount("P_29", h.text), CAmount()) << h.text;
    ASSERT_EQ(values.Faults().size(), 1u) << h.text;
    EXPECT_EQ(values.Faults()[0], std::string("PIT-11, P_29: „") + h.text + "” – " + h.reason);
  }
  // The first two have the form of a date but name no day of the calendar; the others already fail
  // on form, 2024-1-5 for its missing zeros.
  const struct {
    const char* text;
    const char* reason;
  } dates[] = {{"2024-02-30", "nie ma takiego dnia"},
               {"0000-00-00", "nie ma takiego dnia"},
               {"30.01.2024", "to nie jest data"},
               {"2024-1-5", "to nie jest data"}};
  for (const auto& [text, reason] : dates) {
    StoredValues values("IFT-1");
    EXPECT_EQ(values.Date("OkresOd", text), 0) << text;
    ASSERT_EQ(values.Faults().size(), 1u) << text;
    EXPECT_EQ(values.Faults()[0], std::string("IFT-1, OkresOd: „") + text + "” – " + reason);
  }
  // One object takes four bad reads, two for each element name, and counts four faults, so
  // repeated names are not merged. 70000 is a whole number but lies above the limit of 65535.
  StoredValues values("PIT-4R");
  EXPECT_EQ(values.Integer("P_10", "3.5", 0, 65535), 0);
  EXPECT_EQ(values.Integer("P_10", "70000", 0, 65535), 0);
  EXPECT_EQ(values.Percent("P_G1", "19,5"), CRatio());
  EXPECT_EQ(values.Percent("P_G1", "400"), CRatio());
  EXPECT_EQ(values.Faults().size(), 4u);
}

TEST(StoredValues, WhatTheWritersWriteIsReadExactly) {
  StoredValues values("PIT-36");
  // The second part counts ten-thousandths: .56 becomes 5600 and .05 becomes 500. In -0.05 the
  // whole part is 0, so the fraction carries the sign.
  EXPECT_EQ(values.Amount("P_1", "1234.56"), CAmount::FromParts(1234, 5600));
  EXPECT_EQ(values.Amount("P_1", "-0.05"), CAmount::FromParts(0, -500));
  EXPECT_EQ(values.Amount("P_1", "4500"), CAmount::FromParts(4500, 0));
  EXPECT_EQ(values.Amount("P_1", ""), CAmount());  // a position left out
  // The form passed here reads a decimal comma.
  EXPECT_EQ(values.Amount("P_1", "1234,56", StoredPlainAmountForm()),
            CAmount::FromParts(1234, 5600));
  // A ratio counts hundredths of a percent, so 19.5 gives 1950.
  EXPECT_EQ(values.Percent("P_G1", "20.00"), CRatio(2000));
  EXPECT_EQ(values.Percent("P_G1", "19.5"), CRatio(1950));
  EXPECT_EQ(values.Integer("Rok", "2024", 1, 9999), 2024);
  // For an empty text the last argument is the answer, although the empty text is no fault.
  EXPECT_EQ(values.Integer("P_6", "", 0, 9, 7), 7);
  EXPECT_EQ(values.Date("P_73", "2024-02-29"), MakePackedDate(2024, 2, 29));
  EXPECT_EQ(values.Date("P_73", ""), 0);
  EXPECT_TRUE(values.AllRead());
  // Without faults the message is the general sentence alone.
  EXPECT_EQ(values.Message(), "Zapisana deklaracja jest niekompletna lub nie można jej odczytać");
}

TEST(StoredValues, TheMessageNamesTheFirstValuesNotReadAndCountsTheRest) {
  StoredValues values("VAT-7");
  // Makes ten faults, P_10 to P_19. The message lists the first eight, up to P_17, and then gives
  // the total of 10, not the two left over.
  for (int n = 10; n < 20; ++n) (void)values.Amount("P_" + std::to_string(n), "x");
  const std::string message = values.Message();
  // rfind with position 0 matches at the start only, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(message.rfind("Zapisana deklaracja jest niekompletna lub nie można jej odczytać\n\n"
                          "VAT-7, P_10: „x” – to nie jest kwota\n",
                          0),
            0u)
      << message;
  EXPECT_NE(message.find("VAT-7, P_17: „x”"), std::string::npos);
  EXPECT_EQ(message.find("P_18"), std::string::npos);
  EXPECT_NE(message.find("(wartości nieodczytanych razem: 10)"), std::string::npos);
  // A caller's own sentence replaces the general one, and the list of faults follows unchanged.
  EXPECT_EQ(values.Message("Nie udało się odczytać zarejestrowanego JPK_FA")
                .rfind("Nie udało się odczytać zarejestrowanego JPK_FA\n\nVAT-7, P_10", 0),
            0u);
}

TEST(StoredValues, ABirthDateThatIsNoDateIsReportedByTheReaderOfTheSubject) {
  for (const char* birth : {"2024-02-30", "0000-00-00", "1980-13-01"}) {
    const XmlElemRef person =
        ParseXml(std::string("<OsobaFizyczna><PESEL>44051401359</PESEL>"
                             "<ImiePierwsze>Zofia</ImiePierwsze><DataUrodzenia>") +
                     birth + "</DataUrodzenia></OsobaFizyczna>",
                 "OsobaFizyczna", false);
    XmlSubject s;
    ReadPersonIdXml(person, s, false);
    EXPECT_EQ(s.birth, 0) << birth;
    StoredValues values("PIT-28");
    // The reader has no StoredValues at hand: it leaves birth at 0 and keeps the unread text in
    // the subject, from which this call makes the fault.
    NoteUnreadSubject(s, values);
    ASSERT_EQ(values.Faults().size(), 1u) << birth;
    EXPECT_EQ(values.Faults()[0].rfind(std::string("PIT-28, DataUrodzenia: „") + birth + "”", 0),
              0u);
  }
  XmlSubject read;
  ReadPersonIdXml(ParseXml("<O><DataUrodzenia>1944-05-14</DataUrodzenia></O>", "O", false), read,
                  false);
  EXPECT_EQ(read.birth, MakePackedDate(1944, 5, 14));
  StoredValues values;
  // A date that was read leaves nothing to note.
  NoteUnreadSubject(read, values);
  EXPECT_TRUE(values.AllRead());
}

TEST(StoredValues, AuthorisationDataShowAValueNotReadAsStored) {
  const std::string data =
      "<DaneAutoryzujace><NIP>5260250274</NIP><DataUrodzenia>1980-02-30</DataUrodzenia>"
      "<Kwota>1e400</Kwota></DaneAutoryzujace>";
  // The display keeps the stored text and adds the reason, where a bare zero would hide what the
  // document holds.
  const std::string text = AuthorizationDataText(data);
  EXPECT_NE(text.find("\ndata urodzenia: „1980-02-30” – nie ma takiego dnia"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nkwota: „1e400” – kwota z wykładnikiem"), std::string::npos) << text;
}

}  // namespace
