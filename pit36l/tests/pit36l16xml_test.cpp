// PIT-36L (16)/(17) as e-declarations: golden documents read back
// unchanged, the elements the positions leave out or force, the variants
// a stored document is refused in or converted to.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36l/flat/flatrate.h"
#include "platform/testing/tempdir.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l16xml_test {

using namespace pit36ltest;
using PIT36L16::PIT36LReturn;

XmlElemRef Parse(const std::string& text) { return ParseXml(text, "Deklaracja", false); }

bool Has(const std::string& doc, const std::string& element) { return doc.find("<" + element + ">") != std::string::npos; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The sample with the marks, the organisation and a refund account.
void Complete(PIT36LReturn& r) {
  FillSample16(r);
  r.Page.Mark[11] = true;
  r.Page.Mark[12] = true;
  r.Page.ExemptionYear = 2017;
  r.Page.KrsNumber = "0000012345";
  r.Page.OppPurpose = "Hospicjum";
  r.Page.OppConsent = true;
  r.Page.OppInfo = "Dla dzieci";
  r.Page.AccountHolder = "Jan Nowak";
  r.Page.AccountIban = "PL61109010140000071219812874";
  r.Page.RecalcTax(false);
}

TEST(Pit36L16Xml, GoldenDocumentsReadBackUnchanged) {
  struct Case {
    int year;
    const char* golden;
  } cases[] = {{2019, "pit36l_16"}, {2020, "pit36l_17"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    Complete(r);
    if (c.year == 2020) {
      r.Page.Mark[20] = true;
      r.Page.AdditionTitles = "  odsetki\tod  zaliczek ";
      r.Page.Enter(66, A("100"));
      r.Wz1.AddRow(WZ1_Pg::C, {"Hurtownia Lech", "5260250274", "FV 7/2020", MakePackedDate(2020, 3, 1),
                               MakePackedDate(2020, 4, 1), 0, A("700")});
      r.Page.OnWzChanged();
      EXPECT_EQ(r.Page.P(52), A("700"));
    }
    ScopedMsgBoxAnswers answers;
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    EXPECT_EQ(w.formName, c.year == 2019 ? "PIT-36L(16)" : "PIT-36L(17)");
    EXPECT_EQ(w.symbol, "PIT-36L");
    EXPECT_FALSE(w.wz);
    const std::string text = w.doc.ToXmlText(true);
    ExpectGolden(text, c.golden);
    PIT36LReturn back(7, 0);
    ASSERT_TRUE(back.ReadXml(Parse(text), w.filler, true)) << answers.lastText();
    EXPECT_EQ(back.Variant(), c.year - 2019);
    EXPECT_EQ(back.Page.ExemptionYear, 2017);
    EXPECT_EQ(back.Page.OppPurpose, "Hospicjum");
    EXPECT_EQ(back.Page.AccountIban, "PL61109010140000071219812874");
    EXPECT_EQ(back.Wz1.rows[WZ1_Pg::C].size(), c.year == 2020 ? 1u : 0u);
    Written again = Write(back);
    ASSERT_TRUE(again.ok) << answers.lastText();
    EXPECT_EQ(again.doc.ToXmlText(true), text);
  }
}

// The sample with income and tax abroad in three countries.
void ThreeCountries(PIT36LReturn& r) {
  FillSample16(r);
  for (int slot = 0; slot < 3; ++slot) {
    r.PitZg.SelectCountry(slot);
    r.PitZg.SetCountryCode(slot == 0 ? "DE" : slot == 1 ? "CZ" : "FR");
    r.PitZg.EnterFlat(false, A("1000"));
    r.PitZg.EnterFlat(true, A("100"));
  }
  r.Page.RecalcTax(false);
}

// PIT/BR's costs with no business of the return's own.
void ResearchWithoutPitB(PIT36LReturn& r) {
  FillSample16(r);
  r.PitB.ownActivity = false;
  r.PitB.ownRevenueFilled = r.PitB.ownRevenue = r.PitB.totalRevenue = r.PitB.ownCosts = r.PitB.totalCosts =
      CAmount();
  r.PitB.ApplyRevenueLimit(CAmount());
  r.Page.RecalcAllAndAccount();
  r.Page.Enter(39, A("100"));
}

// The country dictionary of the program's folder names PIT/ZG's countries.
class Pit36L16XmlZg : public ::testing::Test {
 protected:
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
};

TEST_F(Pit36L16XmlZg, PositionsLeftOutOrForced) {
  struct Case {
    const char* name;
    int year;
    void (*make)(PIT36LReturn&);
    std::vector<std::string> present, absent;
  } cases[] = {
      {"no business at all", 2019,
       [](PIT36LReturn& r) {
         r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
         r.TaxOfficeCode = "1016";
       },
       {"P_46>0.00</P_46", "P_58>0</P_58"}, {"P_20", "P_22", "P_24", "P_59", "P_151", "Zalaczniki"}},
      {"three countries (16)", 2019,
       &ThreeCountries,
       {"P_153>3</P_153", "P_151>1</P_151", "P_59>", "P_120>"}, {"P_58", "P_152", "P_154"}},
      {"three countries (17)", 2020,
       &ThreeCountries,
       {"P_170>3</P_170", "P_168>1</P_168"}, {"P_171", "P_178"}},
      {"PIT/BR without PIT/B (16)", 2019,
       &ResearchWithoutPitB,
       {"P_37>100.00</P_37"}, {"P_151", "P_154"}},
      {"PIT/BR without PIT/B (17)", 2020,
       &ResearchWithoutPitB,
       {"P_171>1</P_171", "P_48>0.00</P_48", "P_61>0.00</P_61"}, {"P_168"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    c.make(r);
    ScopedMsgBoxAnswers answers;
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    const std::string text = w.doc.ToXmlText(true);
    for (const std::string& p : c.present) EXPECT_NE(text.find("<" + p), std::string::npos) << p;
    for (const std::string& a : c.absent) EXPECT_FALSE(Has(text, a) || text.find("<" + a + " ") != std::string::npos) << a;
  }
}

TEST(Pit36L16Xml, StoredVariantsRefusedOrConverted) {
  const std::string seventeen = ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/pit36l_17.xml");
  const std::string sixteen = ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/pit36l_16.xml");
  {
    ScopedMsgBoxAnswers answers;
    PIT36LReturn r(7, 0);
    EXPECT_FALSE(r.ReadXml(Parse(Replaced(seventeen, "<WariantFormularza>17<", "<WariantFormularza>20<")), {},
                           true));
    EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-36L(20) v1-0E");
    EXPECT_FALSE(r.ReadXml(Parse(Replaced(sixteen, "<Rok>2019</Rok>", "")), {}, true));
    EXPECT_EQ(answers.lastText(), "Zapisana deklaracja jest niekompletna lub nie można jej odczytać");
  }
  // A (17) kept for 2019 is asked about and written as (16).
  for (int answer : {IDCANCEL, IDOK}) {
    PIT36LReturn r(7, 0);
    ScopedMsgBoxAnswers answers({answer});
    ASSERT_TRUE(r.ReadXml(Parse(Replaced(seventeen, "<Rok>2020<", "<Rok>2019<")), {}, true));
    Written w = Write(r);
    EXPECT_EQ(w.ok, answer == IDOK);
    EXPECT_EQ(answers.asked().front().text, "Deklaracja zostanie zarejestrowana w postaci PIT-36L(16)");
    if (w.ok) {
      EXPECT_NE(w.doc.ToXmlText(true).find("<WariantFormularza>16<"), std::string::npos);
    }
  }
  // A (16) kept for 2020 is not converted up; 2021 needs the next edition.
  {
    PIT36LReturn r(7, 0);
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(r.ReadXml(Parse(Replaced(sixteen, "<Rok>2019<", "<Rok>2020<")), {}, true));
    EXPECT_FALSE(Write(r).ok);
    EXPECT_EQ(answers.lastText(),
              "Ministerstwo Finansów wymaga by zeznanie było postaci PIT-36L(17).\nNie można wykonać automatycznego "
              "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.");
    PIT36LReturn later(7, 2021);
    FillSample16(later);
    EXPECT_FALSE(Write(later).ok);
    EXPECT_EQ(answers.lastText(), flat::kNewerEditionMessage);
  }
  // A correction under art. 81b §1a reads back as such.
  {
    PIT36LReturn r(7, 2019);
    Complete(r);
    r.Page.Purpose = 2;
    r.Justification = "Postępowanie w sprawie unikania opodatkowania";
    ScopedMsgBoxAnswers answers;
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    PIT36LReturn back(7, 0);
    ASSERT_TRUE(back.ReadXml(Parse(w.doc.ToXmlText(true)), w.filler, true));
    EXPECT_EQ(back.Page.Purpose, 2);
    EXPECT_EQ(back.Justification, r.Justification);
  }
}

}  // namespace pit36l16xml_test
