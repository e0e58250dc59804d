#include <gtest/gtest.h>

#include "pit28/tests/pit28test.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit28/edition25/pit28return.h"

namespace {

using PIT28_25::PIT28Return;

TEST(Pit28Return, DocumentsAreGoldenAndReadBackUnchanged) {
  struct Case {
    int year;
    bool pit28s;
    const char* golden;
  } cases[] = {
      {2022, false, "pit28_25"},
      {2023, false, "pit28_26_1"},
      {2024, false, "pit28_26_2"},
      {2024, true, "pit28s_26_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PIT28Return r(7, static_cast<std::int16_t>(c.year));
    FillSample(r, c.pit28s);
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc;
    std::string formName, symbol;
    ASSERT_TRUE(Write(r, doc, formName, symbol, false)) << answers.lastText();
    EXPECT_EQ(symbol, c.pit28s ? "PIT-28S" : "PIT-28");
    const std::string text = doc.ToXmlText(true);
    ExpectGolden(text, c.golden);

    PIT28Return back(7, 0);
    back.Page.IsPit28S = c.pit28s;
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), EdekFillerData{}, true)) << answers.lastText();
    EXPECT_EQ(back.Page.TaxYear, c.year);
    EXPECT_EQ(back.Persons[0].lastName, "Nowak");
    EXPECT_EQ(back.Address.locality, c.pit28s ? "" : "Gniezno");
    ASSERT_EQ(back.Partnerships.rows.size(), 1u);
    XmlElemRef again;
    ASSERT_TRUE(Write(back, again, formName, symbol, false)) << answers.lastText();
    EXPECT_EQ(again.ToXmlText(true), text);
  }
}

TEST(Pit28Return, AReturnOfAnotherVariantAsksBeforeItIsWritten) {
  struct Case {
    int readVariant;
    int answer;
    bool written;
    size_t asked;
  } cases[] = {{0, IDCANCEL, false, 1}, {0, IDOK, true, 1}, {1, IDCANCEL, true, 0}};
  for (const Case& c : cases) {
    PIT28Return r(7, 2024);
    FillSample(r, false);
    r.Page.VariantIndex = static_cast<std::uint8_t>(c.readVariant);
    ScopedMsgBoxAnswers answers({c.answer});
    XmlElemRef doc;
    std::string formName, symbol;
    EXPECT_EQ(Write(r, doc, formName, symbol, true), c.written);
    ASSERT_EQ(answers.asked().size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(answers.asked()[0].text, "Deklaracja zostanie wysłana w postaci PIT-28(26)");
    }
    EXPECT_EQ(doc.GetDescendantText("WariantFormularza"), c.written ? "26" : "");
  }
}

TEST(Pit28Return, StoredDocumentsTheReaderRefuses) {
  struct Case {
    const char* xml;
    const char* message;
  } cases[] = {
      {"<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"3-0E\">PIT-28</KodFormularza>"
       "<WariantFormularza>26</WariantFormularza><Rok>2024</Rok></Naglowek></Deklaracja>",
       "Ta wersja programu nie obsługuje PIT-28(26) v3-0E"},
      {"<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"2-0E\">PIT-28</KodFormularza>"
       "<WariantFormularza>26</WariantFormularza></Naglowek><PozycjeSzczegolowe><P_25>1</P_25>"
       "</PozycjeSzczegolowe></Deklaracja>",
       "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
  };
  for (const Case& c : cases) {
    PIT28Return r(7, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(r.ReadXml(ParseXml(c.xml, "Deklaracja", false), EdekFillerData{}, true));
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

}  // namespace
