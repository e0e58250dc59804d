// The PIT-8AR declaration as XML: golden files (no PIT-8AR schema is at
// hand: these wait for it), read back and written again unchanged, the
// conversions and refusals between editions, and the printout's fields.
#include <gtest/gtest.h>

#include <string>

#include "base/amount/numberformat_scope.h"
#include "base/xml/xmldom.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "employertax/tests/yearlytest.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace pit8arxml_test {

Pit8arData Filled(int year, int variant) {
  Pit8arData d;
  d.year = year;
  d.variant = variant;
  FillYearlyPayer(d);
  d.ClearRows();
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  for (int m = 0; m < 12; ++m) {
    if (m == 6) continue;  // July without tax
    d.At(v.nonResidentRow, m) = A("200");
    d.At(v.twoDecimalStart, m) = A(variant >= 2 ? "12.34" : "12");  // the first editions write whole złoty
    d.At(d.SumRow() - 1, m) = A("10");  // "Inne należności"
    d.At(d.FeeRow(), m) = A("1");
    d.Recalc(m);
  }
  if (variant >= 12) {
    d.monthReduction[3] = A("5.50");
    d.housingInterest[3] = A("7");
    d.Recalc(3);
  }
  if (variant >= 10) d.postponed[4] = true;
  return d;
}

std::string Build(Pit8arData& d, RecordingPit4rPrompter& ui, bool sending = false, std::string* name = nullptr) {
  std::string formName;
  EdekFillerData filler;
  XmlElemRef root = BuildPit8arXml(d, sending, ui, formName, filler);
  if (name) *name = formName;
  return root ? root.ToXmlText(true) : std::string();
}

TEST(Pit8arXml, GoldenFilesAndRoundTrip) {
  for (int year : {2010, 2016, 2021, 2024}) {
    RecordingPit4rPrompter ui;
    Pit8arData d = Filled(year, Pit8arRequiredVariant(year));
    const std::string text = Build(d, ui);
    ASSERT_FALSE(text.empty()) << year << ": " << ui.told;
    const std::string golden = "pit8ar_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    EXPECT_NE(text.find(year == 2010 ? "<P_205>0</P_205>" : "0.00</P_"), std::string::npos) << year;
    XmlElemRef root = ParseXml(text, "Deklaracja", true);
    ASSERT_TRUE(root) << year;
    Pit8arData back;
    ASSERT_TRUE(ReadPit8arXml(root, {}, back, ui)) << year << ": " << ui.told;
    EXPECT_EQ(back.variant, d.variant) << year;
    EXPECT_EQ(back.rows, d.rows) << year;
    EXPECT_EQ(back.toPay, d.toPay) << year;
    EXPECT_EQ(back.postponed, d.postponed) << year;
    back.officeName = d.officeName;
    EXPECT_EQ(Build(back, ui), text) << year << ": " << ui.told;
  }
}

TEST(Pit8arXml, AnEightOf2021IsCompletedBeforeItIsSent) {
  // Sending is refused; registering converts it, the six PPK rows left out.
  RecordingPit4rPrompter ui;
  Pit8arData d = Filled(2021, 8);
  EXPECT_TRUE(Build(d, ui, true).empty());
  EXPECT_EQ(ui.told,
            "Ministerstwo Finansów wymaga by deklaracja była postaci PIT-8AR(11).\nTrzeba zarejestrować i uzupełnić "
            "deklarację w tej postaci, zanim się ją wyśle.");
  std::string name;
  const std::string text = Build(d, ui, false, &name);
  ASSERT_FALSE(text.empty()) << ui.told;
  EXPECT_EQ(name, "PIT-8AR(11)");
  EXPECT_EQ(ui.asked, "Deklaracja zostanie zarejestrowana w postaci PIT-8AR(11)");
  // "Inne należności", row 25 of the eighth edition, is row 31 of the eleventh.
  EXPECT_NE(text.find("<P_382>10</P_382>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<P_298>"), std::string::npos);  // the first PPK row stays empty
}

TEST(Pit8arXml, EditionsThatCannotBeCarriedOver) {
  const struct {
    int year, variant;
    const char* told;
  } cases[] = {
      {2018, 6, "Ministerstwo Finansów wymaga by deklaracja była postaci PIT-8AR(7).\nNie można wykonać automatycznego "
                "przekształcenia do tej postaci.\nUtwórz deklarację od nowa."},
      {2024, 10, "Ministerstwo Finansów wymaga by deklaracja była postaci PIT-8AR(14).\nNie można wykonać "
                 "automatycznego przekształcenia do tej postaci.\nUtwórz deklarację od nowa."},
      {2006, 0, "Rok nie może być wcześniejszy niż 2007"},
  };
  for (const auto& c : cases) {
    RecordingPit4rPrompter ui;
    Pit8arData d = Filled(c.year, c.variant);
    EXPECT_TRUE(Build(d, ui).empty()) << c.variant;
    EXPECT_EQ(ui.told, c.told) << c.variant;
  }
  RecordingPit4rPrompter ui;
  Pit8arData negative = Filled(2024, 13);
  negative.At(1, 1) = A("-1");
  EXPECT_TRUE(Build(negative, ui).empty());
  EXPECT_EQ(ui.told, "Poz.23 nie może być ujemna");
}

TEST(Pit8arPrint, TheFieldsOfTheFourteenthAndTheFourthEditions) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Pit8arData d = Filled(2024, 13);
  RecordingMaker out;
  out.Open("");
  ASSERT_TRUE(WritePit8arPositions(d, out, 0, ""));
  auto& f = out.pages.back();
  EXPECT_EQ(f["4"], "2024");
  EXPECT_EQ(f["10"], "200");
  EXPECT_EQ(f["166"], "12,34");  // the first interest row, January
  EXPECT_EQ(f["460"], "0,00");   // July's amount to transfer, shown
  EXPECT_EQ(f["466"], "[010]");
  EXPECT_EQ(f["470"], "5,50");
  EXPECT_EQ(f["494"], "7");
  EXPECT_EQ(f["507"], "[01]");
  EXPECT_EQ(f["515"], "Anna Nowak");
  Pit8arData fourth = Filled(2014, 4);
  RecordingMaker old;
  old.Open("");
  ASSERT_TRUE(WritePit8arPositions(fourth, old, 0, ""));
  EXPECT_EQ(old.pages.back().count("4"), 0u);
  EXPECT_EQ(old.pages.back()["201"], "Anna");
  EXPECT_EQ(old.pages.back()["202"], "Nowak");
}

}  // namespace pit8arxml_test
