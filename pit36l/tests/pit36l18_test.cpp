// PIT-36L (18), tax year 2021: the chain with the exemption, the health
// contributions off the tax and PIT/BR's costs; the checks; the document
// both ways with its PIT/WZ inside; the printout's art. 44 ust. 7f fields.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36l/flat/flatrate.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l18_test {

using namespace pit36ltest;
using PIT36L18::PIT36LReturn;

Written Write18(PIT36LReturn& r) {
  Written w;
  w.ok = r.WriteXml(w.doc, w.wz, w.formName, w.filler, w.symbol, false, w.focus);
  return w;
}

TEST(Pit36L18, TheChainFromIncomeToTheAmountToPay) {
  PIT36LReturn r(7, 2021);
  FillSample18(r);
  EXPECT_EQ(r.Page.P(21), A("200000"));
  EXPECT_EQ(r.Page.P(23), A("150000"));
  EXPECT_TRUE(r.Page.Mark[18]);
  r.Page.EnterDeduction(31, A("2000"));
  r.Page.EnterDeduction(37, A("200000"));
  // 150 000 - 2 000 - 1 000 - 15 000 = 132 000; PIT/BR takes all of it.
  EXPECT_EQ(r.Page.P(36), A("132000"));
  EXPECT_EQ(r.Page.P(38), A("132000"));
  EXPECT_EQ(r.Page.P(39), A("68000"));
  EXPECT_EQ(r.Page.P(56), CAmount());
  r.Page.EnterDeduction(37, A("32000"));
  EXPECT_EQ(r.Page.P(56), A("100000"));
  EXPECT_EQ(r.Page.P(64), A("100000"));
  EXPECT_EQ(r.Page.P(65), A("19000"));
  // Health contributions come off the tax.
  EXPECT_EQ(r.Page.P(70), A("4000"));
  EXPECT_EQ(r.Page.P(73), A("15000"));
  EXPECT_EQ(r.Page.P(74), A("24000"));
  EXPECT_EQ(r.Page.P(76), A("9000"));
  EXPECT_EQ(r.Page.P(137), A("7000"));
  r.Page.KrsNumber = "0000012345";
  r.Page.RecalcTaxDue(false);
  EXPECT_EQ(r.Page.P(164), A("150"));
  // The exemption above the income left is cut; the edit keeps what was typed.
  r.Page.EnterDeduction(31, A("160000"));
  EXPECT_EQ(r.Page.P(31), A("150000"));
  EXPECT_EQ(r.Page.P(33), CAmount());
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(r.Page.Validate(0), 6811);
  EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu nie może być większa niż dochód");
}

TEST(Pit36L18, ChecksOfTheEdition) {
  struct Case {
    const char* name;
    void (*spoil)(PIT36LReturn&);
    int control;
    const char* message;
  } cases[] = {
      {"business without NIP", [](PIT36LReturn& r) { r.Persons[0].nip.clear(); }, 4322,
       "Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)"},
      {"losses typed above the income",
       [](PIT36LReturn& r) { r.Page.EnterDeduction(33, A("200000")); }, 6813,
       "Suma odliczeń od dochodu nie może być większa niż dochód"},
      {"organisation above 1 %",
       [](PIT36LReturn& r) {
         r.Page.KrsNumber = "0000012345";
         r.Page.P(164) = A("1000");
       },
       0, "Kwota dla organizacji pożytku publicznego przekracza 1% należnego podatku.\nPoprawić?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT36LReturn r(7, 2021);
    FillSample18(r);
    c.spoil(r);
    ScopedMsgBoxAnswers answers({IDNO});
    EXPECT_EQ(r.Page.Validate(0), c.control);
    EXPECT_EQ(answers.asked().empty() ? std::string() : answers.asked().front().text, c.message);
  }
}

TEST(Pit36L18, GoldenDocumentReadsBackAndOtherYearsAreRefused) {
  PIT36LReturn r(7, 2021);
  FillSample18(r);
  r.Page.Mark[11] = true;
  r.Page.Mark[12] = true;
  r.Page.ExemptionYear = 2019;
  r.Page.EnterDeduction(31, A("2000"));
  r.Page.EnterDeduction(37, A("5000"));
  r.Wz.AddRow(WZ2_Pg::C, {"Hurtownia Lech", "5260250274", "FV 7/2021", MakePackedDate(2021, 6, 1), A("700")});
  r.Page.RecalcBase(false);
  ScopedMsgBoxAnswers answers;
  Written w = Write18(r);
  ASSERT_TRUE(w.ok) << answers.lastText();
  EXPECT_EQ(w.formName, "PIT-36L(18)");
  EXPECT_FALSE(w.wz);
  EXPECT_EQ(w.filler.kraj2, "");
  const std::string text = w.doc.ToXmlText(true);
  ExpectGolden(text, "pit36l_18");
  PIT36LReturn back(7, 0);
  ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), w.filler, true)) << answers.lastText();
  EXPECT_EQ(back.Page.ExemptionYear, 2019);
  EXPECT_EQ(back.Wz.rows[WZ2_Pg::C].size(), 1u);
  Written again = Write18(back);
  ASSERT_TRUE(again.ok) << answers.lastText();
  EXPECT_EQ(again.doc.ToXmlText(true), text);

  PIT36LReturn later(7, 2022);
  FillSample18(later);
  EXPECT_FALSE(Write18(later).ok);
  EXPECT_EQ(answers.lastText(), flat::kNewerEditionMessage);
  PIT36LReturn other(7, 0);
  EXPECT_FALSE(other.ReadXml(ParseXml(ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/pit36l_19.xml"),
                                      "Deklaracja", false),
                             {}, true));
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-36L(19) v1-1E");
}

TEST(Pit36L18, TheArt44MarkAndItsYearPrintOnlyWhenTicked) {
  for (bool ticked : {false, true}) {
    PIT36LReturn r(7, 2021);
    FillSample18(r);
    r.Page.Mark[12] = ticked;
    r.Page.ExemptionYear = 2019;
    Recording out;
    r.PrintInto(out, false);
    EXPECT_EQ(out.At("11"), "check:00");
    EXPECT_EQ(out.At("12"), ticked ? "check:01" : "<none>");
    EXPECT_EQ(out.At("P12A"), ticked ? "2019" : "<none>");
    EXPECT_EQ(out.At("21"), "200000.00");
    EXPECT_EQ(out.At("25"), "24000");
    EXPECT_EQ(out.At("107"), "24000");
    EXPECT_EQ(out.At("130"), "0");
    EXPECT_EQ(out.At("136"), "0.00");
    EXPECT_EQ(out.At("137"), "540.00");
    EXPECT_EQ(out.At("184"), "check:00");
  }
}

}  // namespace pit36l18_test
