// The documents of PIT-36 (27) and (28): golden per variant, read back
// position by position, and the edition's own elements and refusals.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36/edition27/pit36return27.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "pit36/tests/ed29test.h"

namespace ed27xml_test {

using PIT36_27::Return;

// A joint return with wages, rental, a loss of earlier years with its
// sources, foreign contributions, the marks of section C, monthly advances,
// an organisation and a refund to a foreign account.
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
  r.S(1).marks[6911] = 1;
  r.S(0).marks[2547] = 1;
  r.EnterSubject(1, 7063, A("20000"));
  r.EnterSubject(1, 7064, A("4000"));
  r.EnterSubject(1, 7066, A("2000"));
  r.EnterSubject(1, 7206, A("300.5"));
  FillTaxpayer(r);
  r.RecalcAll();
  r.M(7142) = A("40");
  r.mainPage.additionTitles = "zwrot   ulgi";
  r.RecalcTax(true);
  r.EnterAdvance(1, 7069, A("3000"));
  r.M(7181) += A("9000");
  r.RecalcAmountDue();
  r.mainPage.holder = "Jan Nowak";
  r.mainPage.iban = "DE89370400440532013000";
  r.mainPage.swift = "COBADEFFXXX";
  r.mainPage.claimTaxpayer = true;
}

TEST(Pit36Xml27, JointReturnsAreGoldenAndReadBackUnchanged) {
  for (int year : {2019, 2020}) {
    SCOPED_TRACE(year);
    ScopedMsgBoxAnswers answers;
    Return r(1, static_cast<std::int16_t>(year));
    FillJoint(r);
    bool ok = false;
    const std::string xml = Write(r, &ok);
    ASSERT_TRUE(ok) << answers.lastText();
    ExpectGolden(xml, year == 2019 ? "pit36_27_joint" : "pit36_28_joint");
    kalder::testing::TempDir dir;
    const std::string file = dir.file("doc.xml");
    std::ofstream(file, std::ios::binary) << xml;
    int status = -1;
    kalder::testing::RunCommand("xmllint --noout '" + file + "'", &status);
    EXPECT_EQ(status, 0);

    Return back(1, 0);
    ASSERT_TRUE(back.ReadXml(ParseXml(xml, "Deklaracja", false), r.FillerData(), false));
    EXPECT_EQ(back.formVariant, r.formVariant);
    EXPECT_TRUE(back.joint);
    EXPECT_EQ(back.S(1).address, r.S(1).address);
    EXPECT_EQ(back.S(0).year7f, 2015);
    EXPECT_EQ(back.S(0).lossSources, "najem lub dzierżawa");
    EXPECT_EQ(back.S(1).Mark(6911), year == 2020);
    for (const auto& [position, slot] : PIT36_27::Positions(r.formVariant).All()) {
      CAmount expected = Slot(r, slot);
      // The advances and the monthly tables are whole złoty.
      const int c = slot.control;
      if ((c >= 6951 && c <= 7028) || c == 7036 || c == 7039 || c == 7045 || c == 7050 || c == 7057 || c == 7062 ||
          c == 7069 || c == 7083 || c == 7090 || c == 7140 || c == 7172 || c == 7181 || (c >= 7196 && c <= 7197))
        expected.Round(0);
      EXPECT_EQ(Slot(back, slot), expected) << position;
    }
    EXPECT_EQ(Write(back), xml);
  }
}

TEST(Pit36Xml27, ElementsOfTheEdition) {
  // Wages only: row 1 alone, its forced zeros.
  Return wages(1, 2019);
  SetPersons(wages, false);
  wages.EnterSubject(0, 7030, A("1000"));
  wages.EnterSubject(0, 7032, A("1000"));
  std::string xml = Positions(wages);
  for (const char* e : {"P_63", "P_64", "P_65", "P_67"}) EXPECT_TRUE(Has(xml, e)) << e;
  for (const char* e : {"P_66", "P_68", "P_69", "P_70"}) EXPECT_FALSE(Has(xml, e)) << e;
  EXPECT_NE(xml.find("<P_65>0.00</P_65>"), std::string::npos);
  EXPECT_NE(xml.find("<P_67>0</P_67>"), std::string::npos);
  // Art. 44 ust. 7f: the year right after the mark.
  Return f(1, 2019);
  SetPersons(f, false);
  f.S(0).marks[6901] = 1;
  f.S(0).year7f = 2015;
  EXPECT_NE(Positions(f).find("<P_42>1</P_42><P_58_1>2015</P_58_1>"), std::string::npos);
  // (28): one person's PIT/WZ counted between 478 and 480.
  Return wz(1, 2020);
  SetPersons(wz, false);
  WZ1_Row row;
  row.name = "Odbiorca";
  row.amount = A("100");
  wz.wz1[0].rows[0].push_back(row);
  wz.S(0).v[7200] = A("10");
  wz.M(7196) = A("5");
  xml = Positions(wz);
  EXPECT_NE(xml.find("<P_478>1</P_478><P_490>1</P_490><P_480>1</P_480>"), std::string::npos) << xml;
}

TEST(Pit36Xml27, RefundAccountAndTheResultPairs) {
  struct Case {
    int year;
    const char *iban, *paid;
    std::vector<const char*> present, absent;
  } cases[] = {
      {2019, "DE89370400440532013000", "5000", {"P_365", "P_464_1", "P_465", "P_466A", "P_467_2", "P_467_1"}, {"P_363"}},
      {2019, "PL61109010140000071219812874", "5000", {"P_467_1"}, {"P_466A", "P_467_2"}},
      {2020, "DE89370400440532013000", "5000", {"P_397", "P_497_1", "P_498", "P_499A", "P_500_2", "P_500_1"}, {"P_395"}},
      {2020, "", "0", {"P_395"}, {"P_397", "P_498"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    Return r(1, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.EnterSubject(0, 7030, A("20000"));
    r.M(7181) = A(c.paid);
    r.RecalcAmountDue();
    r.mainPage.holder = *c.iban ? "Jan Nowak" : "";
    r.mainPage.iban = c.iban;
    r.mainPage.swift = "COBADEFFXXX";
    r.mainPage.claimTaxpayer = true;
    const std::string xml = Positions(r);
    for (const char* e : c.present) EXPECT_TRUE(Has(xml, e)) << e;
    for (const char* e : c.absent) EXPECT_FALSE(Has(xml, e)) << e;
  }
}

TEST(Pit36Xml27, RefusalsOfWriterAndReader) {
  // The reader: another variant or schema.
  struct Case {
    const char *variant, *schema, *message;
  } cases[] = {
      {"28", "1-1E", "Ta wersja programu nie obsługuje PIT-36(28) v1-1E"},
      {"29", "1-0E", "Ta wersja programu nie obsługuje PIT-36(29) v1-0E"},
  };
  for (const Case& c : cases) {
    const std::string doc = std::string("<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"") + c.schema +
                            "\">PIT-36</KodFormularza><WariantFormularza>" + c.variant +
                            "</WariantFormularza><Rok>2020</Rok></Naglowek></Deklaracja>";
    ScopedMsgBoxAnswers answers;
    Return r(1, 0);
    EXPECT_FALSE(r.ReadXml(ParseXml(doc, "Deklaracja", false), {}, true)) << c.variant;
    EXPECT_EQ(answers.lastText(), c.message);
  }
  // The writer: a (27) return for 2020, a (28) one for 2019 (asked), 2021.
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2020);
    SetPersons(r, false);
    r.formVariant = 0;
    EXPECT_EQ(Write(r), "");
    EXPECT_EQ(answers.lastText(),
              "Ministerstwo Finansów wymaga by zeznanie było postaci PIT-36(28).\nNie można wykonać automatycznego "
              "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.");
  }
  {
    ScopedMsgBoxAnswers answers({IDCANCEL});
    Return r(1, 2019);
    SetPersons(r, false);
    r.formVariant = 1;
    EXPECT_EQ(Write(r), "");
    EXPECT_EQ(answers.lastText(), "Deklaracja zostanie zarejestrowana w postaci PIT-36(27)");
  }
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2021);
    SetPersons(r, false);
    EXPECT_EQ(Write(r), "");
    EXPECT_EQ(answers.lastText(),
              "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji "
              "nie jest możliwe.\nProszę utworzyć zeznanie od nowa.");
  }
}

}  // namespace ed27xml_test
