// The documents of PIT-36 (19) to (26) and PIT-36S (26): golden per
// variant, read back position by position, conversions and refusals.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36/edition19/pit36return19.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "pit36/tests/ed29test.h"

namespace ed19xml_test {

using PIT36_19::Return;

// Both persons with addresses and post offices; wages, rental with a loss
// of earlier years, contributions with a foreign part, monthly tables, R1
// and R2, an organisation; a joint return but for the estate.
void Fill(Return& r) {
  SetPersons(r, !r.estate);
  r.S(0).postOffice = "Gniezno";
  if (!r.estate) {
    r.sameAddress = false;
    r.S(1).address = {"PL", "Polska", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Krótka", "1", "", "Gniezno",
                      "62-200"};
    r.S(1).postOffice = "Gniezno";
    r.mainPage.method = 1;
    r.S(1).marks[7204] = 1;
    r.EnterSubject(1, 7063, A("20000"));
    r.EnterSubject(1, 7064, A("4000"));
    r.EnterSubject(1, 7066, A("2000"));
  }
  r.S(0).marks[7203] = 1;
  FillTaxpayer(r);
  for (int m = 0; m < 12; ++m) r.S(0).v[7017 + m] = A("5");
  r.RecalcAll();
  r.EnterMain(7186, A("100"));
  r.EnterMain(7188, A("30"));
  r.M(7181) += A("9000");
  r.RecalcAmountDue();
}

// Whole złoty in the documents: advances, bases, the tax due, the tables.
bool WholeZloty(int c) {
  return (c >= 6951 && c <= 7028) || c == 7036 || c == 7039 || c == 7045 || c == 7050 || c == 7057 || c == 7062 ||
         c == 7069 || c == 7083 || c == 7090 || c == 7140 || c == 7172 || c == 7181 || c == 7182 || c == 7183;
}

void ExpectReadBack(const Return& r, const std::string& xml, bool estate) {
  Return back(1, 0, estate);
  ASSERT_TRUE(back.ReadXml(ParseXml(xml, "Deklaracja", false), r.FillerData(), false));
  EXPECT_EQ(back.formVariant, r.formVariant);
  EXPECT_EQ(back.joint, r.joint);
  EXPECT_EQ(back.persons[0].firstName, r.persons[0].firstName);
  EXPECT_EQ(back.S(0).lossSources, r.S(0).lossSources);
  EXPECT_EQ(back.S(0).Mark(7203), true);
  if (!estate) {
    EXPECT_EQ(back.S(0).address, r.S(0).address);
    EXPECT_EQ(back.S(1).address, r.S(1).address);
    EXPECT_EQ(back.S(1).postOffice, "Gniezno");
    EXPECT_TRUE(back.S(1).Mark(7204));
  }
  EXPECT_EQ(back.mainPage.krs, r.mainPage.krs);
  for (const auto& [position, slot] : PIT36_19::Positions(r.formVariant).All()) {
    CAmount expected = Slot(r, slot);
    if (WholeZloty(slot.control)) expected.Round(0);
    EXPECT_EQ(Slot(back, slot), expected) << position;
  }
  EXPECT_EQ(Write(back), xml);
}

TEST(Pit36Xml19, EveryVariantIsGoldenAndReadsBackUnchanged) {
  struct Case {
    int year;
    bool estate;
    const char* golden;
  } cases[] = {{2013, false, "pit36_19_joint"}, {2014, false, "pit36_20_joint"}, {2015, false, "pit36_22_joint"},
               {2016, false, "pit36_23_joint"}, {2017, false, "pit36_25_joint"}, {2018, false, "pit36_26_joint"},
               {2018, true, "pit36s_26"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ScopedMsgBoxAnswers answers;
    Return r(1, static_cast<std::int16_t>(c.year), c.estate);
    Fill(r);
    bool ok = false;
    const std::string xml = Write(r, &ok);
    ASSERT_TRUE(ok) << answers.lastText();
    ExpectGolden(xml, c.golden);
    kalder::testing::TempDir dir;
    const std::string file = dir.file("doc.xml");
    std::ofstream(file, std::ios::binary) << xml;
    int status = -1;
    kalder::testing::RunCommand("xmllint --noout '" + file + "'", &status);
    EXPECT_EQ(status, 0);
    ExpectReadBack(r, xml, c.estate);
  }
}

TEST(Pit36Xml19, StoredVariantsConvertedOrRefused) {
  const std::string v23 = ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/pit36_23_joint.xml");
  std::string v24 = v23;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"<WariantFormularza>23<", "<WariantFormularza>24<"},
                                 {"wersjaSchemy=\"1-1E\"", "wersjaSchemy=\"1-0E\""},
                                 {"</P_6>", "</P_6><P_99999>5</P_99999>"}})
    v24.replace(v24.find(from), from.size(), to);
  // A 2016 return stored as (24) is registered as (23) after the question.
  {
    ScopedMsgBoxAnswers answers({IDOK});
    Return r(1, 0);
    ASSERT_TRUE(r.ReadXml(ParseXml(v24, "Deklaracja", false), {}, false));
    EXPECT_EQ(r.formVariant, 4);
    r.mainPage.officeName = "Urząd Skarbowy w Gnieźnie";
    EXPECT_EQ(Write(r), v23);
    EXPECT_EQ(answers.asked().front().text, "Deklaracja zostanie zarejestrowana w postaci PIT-36(23)");
  }
  // Refusals: the schema of another variant; (25) for 2018; R3 of the
  // spouse when (24) must become (25).
  {
    std::string wrong = v23;
    wrong.replace(wrong.find("1-1E"), 4, "1-0E");
    ScopedMsgBoxAnswers answers;
    Return r(1, 0);
    EXPECT_FALSE(r.ReadXml(ParseXml(wrong, "Deklaracja", false), {}, true));
    EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-36(23) v1-0E");
  }
  // A (19) return with children carried over is sent only after
  // registering it in its year's form.
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2014);
    Fill(r);
    r.formVariant = 0;
    r.pitO.childCount = 1;
    r.M(7155) = A("10");
    bool ok = true;
    EXPECT_EQ(Write(r, &ok, true), "");
    EXPECT_EQ(answers.lastText(),
              "Przed wysłaniem zeznanie musi być zarejestrowane i w ten sposób przekształcone do postaci "
              "PIT-36(20).\nW przekształconej deklaracji należy uzupełnić kwoty odliczeń w części E. załącznika "
              "PIT/O, i dopiero potem wysłać.");
  }
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2018);
    Fill(r);
    r.formVariant = 5;
    EXPECT_EQ(Write(r), "");
    EXPECT_EQ(answers.lastText(),
              "Ministerstwo Finansów wymaga by zeznanie było postaci PIT-36(26).\nNie można wykonać automatycznego "
              "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.");
  }
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2017);
    Fill(r);
    r.formVariant = 4;
    r.EnterMain(7191, A("50"));
    XmlElemRef doc;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT36_29::Focus focus;
    EXPECT_FALSE(r.WriteXml(doc, formName, filler, symbol, false, focus));
    EXPECT_EQ(focus.control, 7191);
    EXPECT_EQ(r.formVariant, 4);
    EXPECT_EQ(answers.lastText(),
              "Zeznanie należy zarejestrować w postaci PIT-36(25), ale nie można tego zrobić gdy podatek zapłacony za "
              "granicą wg art.30a ust.10 ustawy jest niezerowy");
  }
}

TEST(Pit36Xml19, ElementsOfTheVariants) {
  // (25): PIT/D with the spouse's PIT-37 at 343 to 345; a two-word surname
  // comes back whole.
  {
    Return r(1, 2017);
    SetPersons(r, false);
    r.persons[1] = {"", "46021012349", "Anna", "Nowak Kowalska", MakePackedDate(1946, 2, 10)};
    r.mainPage.pitDFiler = 2;
    r.mainPage.pitDReturn = 2;
    r.mainPage.spouseOffice = "Urząd Skarbowy w Poznaniu";
    r.RecalcAll();
    const std::string xml = Positions(r);
    EXPECT_NE(xml.find("<P_343>2</P_343><P_344>3</P_344><P_345>46021012349, Nowak Kowalska Anna, Urząd Skarbowy w "
                       "Poznaniu</P_345>"),
              std::string::npos)
        << xml;
    Return back(1, 2017);
    back.formVariant = 5;
    back.ReadPositions(ParseXml("<Deklaracja>" + xml + "</Deklaracja>", "Deklaracja", false));
    EXPECT_EQ(back.persons[1].lastName, "Nowak Kowalska");
    EXPECT_EQ(back.mainPage.pitDReturn, 2);
  }
  // The settlement: B - A alone when above zero, else A - B even at zero;
  // R2 + R3 above R1 under its own number.
  struct Case {
    int year;
    const char *advances, *r3;
    std::vector<const char*> present, absent;
  } cases[] = {
      {2016, "0", "0", {"P_208", "P_228", "P_224"}, {"P_209", "P_230", "P_226"}},
      {2016, "5000", "190", {"P_209", "P_226", "P_230"}, {"P_208", "P_224", "P_228"}},
      {2013, "0", "0", {"P_194", "P_211", "P_197"}, {"P_195", "P_212"}},
      {2018, "0", "0", {"P_217", "P_338", "P_329"}, {"P_218", "P_340", "P_436_1"}},
  };
  // (26): December's due forced when only its paid advance is there; the
  // spouse's PIT/BR alone counts 1.
  {
    Return r(1, 2018);
    SetPersons(r, true);
    r.S(0).v[7004 + 11] = A("40");
    r.S(1).v[7200] = A("10");
    const std::string xml = Positions(r);
    EXPECT_NE(xml.find("<P_248>0</P_248><P_269>40</P_269>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<P_420>0</P_420><P_421>1</P_421>"), std::string::npos) << xml;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(1, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.EnterSubject(0, 7030, A("20000"));
    r.EnterSubject(0, 7036, A(c.advances));
    r.EnterMain(7186, A("100"));
    r.EnterMain(7190, A(c.r3));
    r.M(7182) = A("10");
    const std::string xml = Positions(r);
    for (const char* e : c.present) EXPECT_TRUE(Has(xml, e)) << e << " " << xml;
    for (const char* e : c.absent) EXPECT_FALSE(Has(xml, e)) << e;
  }
}

}  // namespace ed19xml_test
