// The PIT-4R declaration as XML: one golden file per edition a year requires
// (no PIT-4R schema is at hand: these wait for it), read back and written
// again unchanged, and the conversions between editions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "employertax/pit4r/pit4rxml.h"
#include "employertax/tests/ordzucheck.h"
#include "employertax/tests/yearlytest.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace pit4rxml_test {

Pit4rData Filled(int year, int variant) {
  Pit4rData d;
  d.year = year;
  d.variant = variant;
  FillYearlyPayer(d);
  for (int m = 0; m < 12; ++m) {
    d.counts[static_cast<std::size_t>(m)] = static_cast<std::uint16_t>(m == 6 ? 0 : 3);
    d.At(kWageAdvances, m) = A("1200");
    d.At(kAdvanceSum, m) = A("1200");
    d.At(kTaxCollected, m) = A("1200");
    d.At(kToTransfer, m) = m == 6 ? CAmount() : A("1196");
    d.At(kTimelyPaymentFee, m) = A("4");
    if (variant >= 14) d.At(kToPay, m) = d.At(kToTransfer, m);
  }
  d.At(kExtraForLastYear, 1) = A("15");
  if (variant >= 14) {
    d.At(kMonthReduction, 3) = A("100.50");
    d.RecalcToPay(3);
  }
  d.explanation[0] = "Wpłata w terminie";
  d.explanation[2] = "trzecia linia";
  if (variant >= 11) d.postponed[3] = true;
  return d;
}

std::string Build(Pit4rData& d, RecordingPit4rPrompter& ui, std::string* name = nullptr) {
  std::string formName;
  EdekFillerData filler;
  XmlElemRef root = BuildPit4rXml(d, false, ui, formName, filler);
  if (name) *name = formName;
  return root ? root.ToXmlText(true) : std::string();
}

TEST(Pit4rXml, GoldenFilesAndRoundTrip) {
  for (int year : {2010, 2018, 2019, 2022, 2024}) {
    RecordingPit4rPrompter ui;
    Pit4rData d = Filled(year, Pit4rRequiredVariant(year));
    const std::string text = Build(d, ui);
    ASSERT_FALSE(text.empty()) << year << ": " << ui.told;
    const std::string golden = "pit4r_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    if (d.variant == 14) {
      EXPECT_EQ(SchemaVerdict(text, "edeklaracje/PIT-4R(13)_v1-0E.xsd"), "") << golden;
    }
    XmlElemRef root = ParseXml(text, "Deklaracja", true);
    ASSERT_TRUE(root) << year;
    Pit4rData back;
    EdekFillerData filler;
    filler.US = d.officeName;
    ASSERT_TRUE(ReadPit4rXml(root, filler, back, ui)) << year << ": " << ui.told;
    EXPECT_EQ(back.variant, d.variant) << year;
    EXPECT_EQ(back.rows, d.rows) << year;
    EXPECT_EQ(back.counts, d.counts) << year;
    EXPECT_EQ(Build(back, ui), text) << year << ": " << ui.told;
    EXPECT_TRUE(ui.asked.empty()) << year;
  }
}

TEST(Pit4rXml, TheEditionsBeforeAndAfterConversion) {
  const struct {
    int year, variant;
    const char* told;    // a refusal
    const char* asked;   // the question before converting
    const char* name;    // the edition written
  } cases[] = {
      {2017, 5, "", "", "PIT-4R(6)"},
      {2019, 7, "", "Deklaracja zostanie zarejestrowana w postaci PIT-4R(9)", "PIT-4R(9)"},
      {2019, 8, "", "", "PIT-4R(9)"},
      {2018, 6, "Za dany okres obowiązuje PIT-4R(8). Nie można automatycznie przekształcić deklaracji do tej "
                "postaci. Utwórz deklarację od nowa.", "", ""},
      {2019, 2, "Za dany okres obowiązuje PIT-4R(9). Nie można automatycznie przekształcić deklaracji do tej "
                "postaci. Utwórz deklarację od nowa.", "", ""},
  };
  for (const auto& c : cases) {
    RecordingPit4rPrompter ui;
    Pit4rData d = Filled(c.year, c.variant);
    d.correctionKind = 1;
    std::string name;
    const std::string text = Build(d, ui, &name);
    EXPECT_EQ(ui.told, c.told) << c.variant;
    EXPECT_EQ(ui.asked, c.asked) << c.variant;
    EXPECT_EQ(name, c.name) << c.variant;
    EXPECT_EQ(text.empty(), *c.told != '\0') << c.variant;
    if (c.variant == 7) {
      EXPECT_NE(text.find("<P_7>1</P_7>"), std::string::npos) << text;
    }
  }
}

TEST(Pit4rXml, RefusalsBeforeBuilding) {
  ScopedMsgBoxAnswers answers;
  const struct {
    const char* what;
    void (*spoil)(Pit4rData&);
    const char* told;
  } cases[] = {
      {"negative", [](Pit4rData& d) { d.At(kPfronAmount, 1) = A("-1"); }, "Poz.111 nie może być ujemna"},
      {"old year", [](Pit4rData& d) { d.year = 2008; }, "Rok nie może być wcześniejszy niż 2009"},
      {"art. 81b without justification", [](Pit4rData& d) { d.correctionKind = 2; },
       "Jeśli korekta deklaracji jest składana w toku postępowania podatkowego w sprawie unikania opodatkowania, o "
       "której mowa w art. 81b §1a Ordynacji podatkowej, korektę należy złożyć wraz z uzasadnieniem przyczyn "
       "korekty"},
  };
  for (const auto& c : cases) {
    RecordingPit4rPrompter ui;
    Pit4rData d = Filled(2024, 14);
    c.spoil(d);
    EXPECT_TRUE(Build(d, ui).empty()) << c.what;
    EXPECT_EQ(ui.told, c.told) << c.what;
  }
}

TEST(Pit4rXml, TheCorrectionsAttachmentValidates) {
  RecordingPit4rPrompter ui;
  Pit4rData d = Filled(2024, 14);
  d.correctionKind = 2;
  d.justification = "Korekta kwot za kwiecień.";
  const std::string text = Build(d, ui);
  ASSERT_FALSE(text.empty()) << ui.told;
  EXPECT_NE(text.find("<P_7>2</P_7>"), std::string::npos);
  EXPECT_EQ(SchemaVerdict(text, "edeklaracje/PIT-4R(13)_v1-0E.xsd"), "");
  const OrdZuCheck check = ValidateOrdZuAttachment(text);
  if (!check.atHand) GTEST_SKIP() << check.output;
  EXPECT_NE(check.output.find("validates"), std::string::npos) << check.output;
}

TEST(Pit4rXml, StoredDocumentsRefused) {
  ScopedMsgBoxAnswers answers;
  RecordingPit4rPrompter ui;
  Pit4rData d;
  XmlElemRef unknown = ParseXml(
      "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"9-9E\">PIT-4R</KodFormularza>"
      "<WariantFormularza>13</WariantFormularza><Rok>2024</Rok></Naglowek></Deklaracja>",
      "Deklaracja", true);
  EXPECT_FALSE(ReadPit4rXml(unknown, {}, d, ui));
  EXPECT_EQ(ui.told, "Ta wersja programu nie obsługuje PIT-4R(13) v9-9E");
  XmlElemRef noYear = ParseXml(
      "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"1-0E\">PIT-4R</KodFormularza>"
      "<WariantFormularza>13</WariantFormularza></Naglowek></Deklaracja>",
      "Deklaracja", true);
  EXPECT_FALSE(ReadPit4rXml(noYear, {}, d, ui));
  EXPECT_EQ(answers.lastText(), "Zapisana deklaracja jest niekompletna lub nie można jej odczytać");
}

}  // namespace pit4rxml_test
