#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/tests/ed29test.h"

namespace ed29xml_test {

using PIT36_29::Return;

// A joint return with wages, rental, a loss of earlier years, foreign
// income, the marks of section C, monthly advances, an organisation and a
// refund to a foreign account.
void FillJoint(Return& r) {
  SetPersons(r, true);
  r.sameAddress = false;
  r.S(1).address = {"DE", "Niemcy", "", "", "", "Hauptstraße", "7", "", "Berlin", "10115"};
  r.mainPage.method = 1;
  r.S(0).marks[6901] = 1;
  r.S(0).year7f = 2015;
  r.S(0).marks[6907] = 1;
  r.S(1).marks[6909] = 1;
  r.S(1).marks[6910] = 1;
  r.S(1).marks[2547] = 1;
  r.EnterSubject(0, 7030, A("60000"));
  r.EnterSubject(0, 7032, A("3000"));
  r.EnterSubject(0, 7036, A("4100"));
  r.S(0).v[7058] = A("12000");
  r.S(0).v[7059] = A("2000");
  r.S(0).v[7060] = A("10000");
  r.S(0).rentalLossBasis = A("1500");
  r.S(0).lossSources = "najem lub dzierżawa";
  r.EnterSubject(1, 7063, A("20000"));
  r.EnterSubject(1, 7064, A("4000"));
  r.EnterSubject(1, 7066, A("2000"));
  r.EnterSubject(1, 7206, A("300.5"));
  for (int m = 0; m < 12; ++m) {
    // December paid, nothing due: its due advance is written as 0.
    r.S(0).v[6991 + m] = m == 11 ? CAmount() : A("300");
    r.S(0).v[7004 + m] = A("310");
  }
  r.S(0).v[7003] = A("3300");
  r.S(0).v[7016] = A("3720");
  r.S(0).v[6971 + 2] = A("12");
  r.M(7121) = A("250");
  r.mainPage.krs = "0000012345";
  r.mainPage.oppPurpose = "cel szczegółowy";
  r.mainPage.oppConsent = true;
  r.RecalcAll();
  r.EnterAdvance(1, 7069, A("3000"));
  r.M(7181) += A("9000");
  r.RecalcAmountDue();
  r.mainPage.holder = "Jan Nowak";
  r.mainPage.iban = "DE89370400440532013000";
  r.mainPage.swift = "COBADEFFXXX";
  r.mainPage.currency = "EUR";
  r.mainPage.claimTaxpayer = true;
}

TEST(Pit36Xml29, JointReturnIsGoldenAndReadsBackUnchanged) {
  ScopedMsgBoxAnswers answers;
  Return r(1, 2021);
  FillJoint(r);
  bool ok = false;
  const std::string xml = Write(r, &ok);
  ASSERT_TRUE(ok) << answers.lastText();
  ExpectGolden(xml, "pit36_29_joint");
  kalder::testing::TempDir dir;
  const std::string file = dir.file("doc.xml");
  std::ofstream(file, std::ios::binary) << xml;
  int status = -1;
  kalder::testing::RunCommand("xmllint --noout '" + file + "'", &status);
  EXPECT_EQ(status, 0);

  Return back(1, 0);
  ASSERT_TRUE(back.ReadXml(ParseXml(xml, "Deklaracja", false), r.FillerData(), true));
  EXPECT_TRUE(back.joint);
  EXPECT_FALSE(back.sameAddress);
  EXPECT_EQ(back.S(1).address, r.S(1).address);
  EXPECT_EQ(back.S(0).year7f, 2015);
  EXPECT_EQ(back.S(0).lossSources, "najem lub dzierżawa");
  for (const auto& [position, slot] : PIT36_29::Positions().All()) {
    const bool whole = (position >= 300 && position <= 496) || position == 283 || position == 296 || position == 409;
    CAmount expected = r.At(position);
    if (whole) expected.Round(0);
    EXPECT_EQ(back.At(position), expected) << position;
  }
  EXPECT_EQ(Write(back), xml);
}

TEST(Pit36Xml29, EveryPositionHasOneControl) {
  EXPECT_EQ(PIT36_29::Positions().ControlCount(), PIT36_29::Positions().All().size());
}

TEST(Pit36Xml29, OnlyOneOfEachPairOfResults) {
  struct Case {
    const char* advance;
    const char* present;
    const char* absent;
  } cases[] = {{"20000", "P_299", "P_298"}, {"0", "P_298", "P_299"}, {"20000", "P_423", "P_421"},
               {"0", "P_421", "P_423"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.present);
    Return r(1, 2021);
    SetPersons(r, false);
    r.EnterSubject(0, 7030, A("50000"));
    r.EnterSubject(0, 7036, A(c.advance));
    const std::string xml = Write(r);
    EXPECT_NE(xml.find(std::string("<") + c.present + ">"), std::string::npos);
    EXPECT_EQ(xml.find(std::string("<") + c.absent + ">"), std::string::npos);
  }
}

TEST(Pit36Xml29, RefundAccountAbroadCarriesCountryAndSwift) {
  struct Case {
    const char *iban, *swift;
    bool abroad;
  } cases[] = {{"DE89370400440532013000", "COBADEFFXXX", true}, {"PL61109010140000071219812874", "", false}};
  for (const Case& c : cases) {
    Return r(1, 2021);
    SetPersons(r, false);
    r.EnterSubject(0, 7030, A("1000"));
    r.EnterSubject(0, 7036, A("900"));
    r.mainPage.holder = "Jan Nowak";
    r.mainPage.iban = c.iban;
    r.mainPage.swift = c.swift;
    ScopedMsgBoxAnswers answers;
    const std::string xml = Write(r);
    EXPECT_EQ(Has(xml, "P_525A"), c.abroad) << answers.lastText();
    EXPECT_EQ(Has(xml, "P_527_2"), c.abroad);
    EXPECT_NE(xml.find(std::string("<P_527_1>") + c.iban), std::string::npos);
    Return back(1, 0);
    ASSERT_TRUE(back.ReadXml(ParseXml(xml, "Deklaracja", false), {}, false));
    EXPECT_EQ(back.mainPage.iban, c.iban);
    EXPECT_EQ(back.mainPage.swift, c.swift);
  }
}

TEST(Pit36Xml29, ReaderRefusesOtherEditionsAndIncompleteDocuments) {
  struct Case {
    const char* head;
    const char* message;
  } cases[] = {
      {"<KodFormularza wersjaSchemy=\"1-0E\">PIT-36</KodFormularza><WariantFormularza>28</WariantFormularza>"
       "<Rok>2020</Rok>",
       "Ta wersja programu nie obsługuje PIT-36(28) v1-0E"},
      {"<KodFormularza wersjaSchemy=\"2-0E\">PIT-36</KodFormularza><WariantFormularza>29</WariantFormularza>"
       "<Rok>2021</Rok>",
       "Ta wersja programu nie obsługuje PIT-36(29) v2-0E"},
      {"<KodFormularza wersjaSchemy=\"1-0E\">PIT-36</KodFormularza><WariantFormularza>29</WariantFormularza>",
       "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
  };
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    Return r(1, 0);
    const std::string xml = std::string("<Deklaracja><Naglowek>") + c.head + "</Naglowek></Deklaracja>";
    EXPECT_FALSE(r.ReadXml(ParseXml(xml, "Deklaracja", false), {}, true));
    EXPECT_EQ(answers.lastText(), c.message);
    // Without messages the same refusal is silent.
    ScopedMsgBoxAnswers silent;
    Return quiet(1, 0);
    EXPECT_FALSE(quiet.ReadXml(ParseXml(xml, "Deklaracja", false), {}, false));
    EXPECT_TRUE(silent.asked().empty());
  }
}

TEST(Pit36Xml29, PitDOfTheSpouseElsewhereKeepsATwoWordSurname) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.persons[1] = {"", "46021012349", "Anna", "Nowak Kowalska", MakePackedDate(1946, 2, 10)};
  r.SetAttachmentEditions();
  r.mainPage.pitDFiler = 2;
  r.mainPage.pitDReturn = 2;
  r.mainPage.spouseOffice = "Urząd Skarbowy Warszawa-Bemowo";
  r.EnterSubject(0, 7030, A("1000"));
  ScopedMsgBoxAnswers answers;
  const std::string xml = Write(r);
  ASSERT_FALSE(xml.empty()) << answers.lastText();
  EXPECT_NE(xml.find("<P_520>2</P_520><P_521>3</P_521><P_522>46021012349, Nowak Kowalska Anna, Urząd Skarbowy "
                     "Warszawa-Bemowo</P_522>"),
            std::string::npos);
  std::string hostile = xml;
  hostile.insert(hostile.find("</PozycjeSzczegolowe>"), "<P_99999>7</P_99999><P_x>1</P_x>");
  Return back(1, 0);
  ASSERT_TRUE(back.ReadXml(ParseXml(hostile, "Deklaracja", false), {}, false));
  EXPECT_EQ(back.persons[1].pesel, "46021012349");
  EXPECT_EQ(back.persons[1].lastName, "Nowak Kowalska");
  EXPECT_EQ(back.persons[1].firstName, "Anna");
  EXPECT_EQ(back.mainPage.spouseOffice, "Urząd Skarbowy Warszawa-Bemowo");
  EXPECT_EQ(back.mainPage.pitDFiler, 2);
  EXPECT_EQ(back.mainPage.pitDReturn, 2);
}

TEST(Pit36Xml29, WriterRefusals) {
  {
    // A later year needs the newer edition.
    Return r(1, 2022);
    SetPersons(r, false);
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(Write(r).empty());
    EXPECT_EQ(answers.lastText(),
              "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej "
              "wersji nie jest możliwe.\nProszę utworzyć zeznanie od nowa.");
  }
  {
    // A correction under art. 81b §1a needs its justification; one under
    // art. 81 goes without ORD-ZU.
    Return r(1, 2021);
    SetPersons(r, false);
    r.mainPage.purpose = 2;
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(Write(r).empty());
    EXPECT_NE(answers.lastText().find("art. 81b §1a Ordynacji podatkowej"), std::string::npos);
    r.mainPage.purpose = 1;
    const std::string xml = Write(r);
    EXPECT_NE(xml.find("<P_11>1</P_11>"), std::string::npos);
    EXPECT_EQ(xml.find("ORD-ZU"), std::string::npos);
  }
}

}  // namespace ed29xml_test
