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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  if (std::getenv("KALDER_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

// A taxpayer with own revenue, rental and one partnership.
void Fill(PIT28Return& r, bool pit28s) {
  r.Page.IsPit28S = pit28s;
  r.Persons[0] = {"1234563218", "44051401359", "Jan", "Nowak", 0};
  r.Persons[0].birthDate = MakePackedDate(1944, 5, 14);
  r.Address = {"PL", "WIELKOPOLSKIE", "gnieźnieński", "Gniezno", "Długa", "5", "2", "Gniezno", "62-200", {}};
  r.TaxOfficeCode = "3003";
  PartnershipRow row;
  row.name = "Spółka Jawna Nowak i Wspólnicy";
  row.nip = "5260250274";
  row.share = ShareRatio::Whole();
  row.partnershipRevenue[4] = A("20000");
  row.partnershipRevenueTotal = A("20000");
  row.taxpayerRevenue[4] = A("20000");
  row.taxpayerRevenueTotal = A("20000");
  r.Partnerships.rows.push_back(row);
  r.Page.OwnRevenueByRate[4] = A("50000.40");
  r.Page.TakeRowsBeforeExemption();
  if (!pit28s) r.Page.P(46) = A("12000");
  r.Page.ApplyRentalThreshold(A("100000"));
  r.Page.P(235) = A("2000");
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
}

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
    Fill(r, c.pit28s);
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc;
    std::string formName, symbol;
    ASSERT_TRUE(r.WriteXml(doc, formName, symbol, false)) << answers.lastText();
    EXPECT_EQ(symbol, c.pit28s ? "PIT-28S" : "PIT-28");
    const std::string text = doc.ToXmlText(true);
    ExpectGolden(text, c.golden);

    PIT28Return back(7, 0);
    back.Page.IsPit28S = c.pit28s;
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), true)) << answers.lastText();
    EXPECT_EQ(back.Page.TaxYear, c.year);
    EXPECT_EQ(back.Persons[0].lastName, "Nowak");
    EXPECT_EQ(back.Address.locality, c.pit28s ? "" : "Gniezno");
    ASSERT_EQ(back.Partnerships.rows.size(), 1u);
    XmlElemRef again;
    ASSERT_TRUE(back.WriteXml(again, formName, symbol, false)) << answers.lastText();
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
    Fill(r, false);
    r.Page.VariantIndex = static_cast<std::uint8_t>(c.readVariant);
    ScopedMsgBoxAnswers answers({c.answer});
    XmlElemRef doc;
    std::string formName, symbol;
    EXPECT_EQ(r.WriteXml(doc, formName, symbol, true), c.written);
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
    EXPECT_FALSE(r.ReadXml(ParseXml(c.xml, "Deklaracja", false), true));
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

}  // namespace
