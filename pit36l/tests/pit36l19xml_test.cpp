// PIT-36L (19)/(20) as an e-declaration: golden documents of the three
// variants read back unchanged, the refusals, the register row's 8531 and
// the attachments' cut-outs against their schemas.
#include <gtest/gtest.h>

#include "base/amount/numberformat.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "ownertax/tests/attachtest.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/tests/pit36ltest.h"

namespace {

using namespace pit36ltest;
using PIT36L19::PIT36LReturn;

// The namespace of the shared type definitions, which SchemaErrors needs to check an attachment
// cut out of its document.
constexpr const char* kEtd = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// The row is dated within the return's own tax year, so one helper serves each variant. Adding it
// does not touch the page, hence the RecalcBase that brings it into the tax base.
void AddWzRow(PIT36LReturn& r) {
  WZ2_Row row{"Hurtownia Lech", "5260250274", "FV 12/2023", MakePackedDate(r.Page.TaxYear, 3, 4), A("1230")};
  r.Wz.AddRow(WZ2_Pg::B, row);
  r.Page.RecalcBase(false);
}

// The three documents: 2022 with PIT/WZ inside and R&D costs; 2023 with an
// overpayment to a foreign account and 8531; 2024 a correction with its
// reasons, the organisation and PIT/WZ as a document of its own.
struct Case {
  int year;
  const char* golden;
  // A plain function pointer is enough, as the fillers below capture nothing.
  void (*fill)(PIT36LReturn&);
};
const Case kCases[] = {
    {2022, "pit36l_19",
     [](PIT36LReturn& r) {
       AddWzRow(r);
       r.Page.EnterDeduction(5, A("1000"));
       r.Page.LargeFamilyCard = true;
       // The tab, the doubled space and the trailing space are deliberate: what is written must
       // stay the same after it has been read and written again.
       r.Page.AdditionTitles = "odsetki\tod  pożyczki ";
       r.Page.P(76) = A("120.50");
       r.Page.RecalcTaxDue(false);
     }},
    {2023, "pit36l_20_1",
     [](PIT36LReturn& r) {
       // Set before RecalcExempt so that the income includes it. The amount itself is kept in the
       // filler data beside the document, so reading it back needs both.
       r.Page.RefundAddition = A("500");
       r.Page.P(137) = A("40000");
       r.Page.RecalcExempt(false);
       r.Page.AccountHolder = "Jan Nowak";
       r.Page.AccountIban = "DE89370400440532013000";
       r.Page.AccountSwift = "COBADEFFXXX";
       r.Page.AccountCurrency = "EUR";
     }},
    {2024, "pit36l_20_2",
     [](PIT36LReturn& r) {
       AddWzRow(r);
       r.Page.Purpose = 1;
       r.Justification = "Błąd w kwocie zaliczek.";
       r.Page.KrsNumber = "0000012345";
       r.Page.OppPurpose = "Hospicjum";
       r.Page.OppConsent = true;
       r.Page.P(23) = A("1000");
       r.Page.RecalcExempt(false);
     }},
};

// Each return is written, compared with its golden document, read into an empty return and written
// again. The golden text catches a change in what is written, and the second writing catches a
// position that is written but lost in reading.
TEST(Pit36L19Xml, GoldenDocumentsReadBackUnchanged) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.golden);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    FillSample19(r);
    c.fill(r);
    // A country the dictionary of the tests does not know, let through.
    ScopedMsgBoxAnswers answers(c.year == 2023 ? std::deque<int>{IDOK, IDOK, IDOK, IDOK} : std::deque<int>{});
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    EXPECT_EQ(w.symbol, "PIT-36L");
    EXPECT_EQ(w.formName, c.year == 2022 ? "PIT-36L(19)" : "PIT-36L(20)");
    const std::string text = w.doc.ToXmlText(true);
    ExpectGolden(text, c.golden);
    // Only the 2024 variant hands PIT/WZ over as a separate document. The 2022 one carries its row
    // inside the declaration, so nothing separate may appear there.
    const std::string wz = w.wz ? w.wz.ToXmlText(true) : std::string();
    if (c.year == 2024) ExpectGolden(wz, std::string(c.golden) + "_wz");
    else EXPECT_EQ(wz, "");

    // Starts with year 0, so the year and the variant checked below can come only from the
    // document.
    PIT36LReturn back(7, 0);
    const XmlElemRef root = ParseXml(text, "Deklaracja", false);
    const XmlElemRef wzRoot = wz.empty() ? XmlElemRef() : ParseXml(wz, "Zalaczniki", false);
    ASSERT_TRUE(back.ReadXml(root, w.filler, true, wzRoot)) << answers.lastText();
    EXPECT_EQ(back.Page.VariantIndex, PIT36L19::FormVariantByYear(c.year));
    // Compared on its own because the document's text would not show its loss: the amount travels
    // in w.filler.
    EXPECT_EQ(back.Page.RefundAddition, r.Page.RefundAddition);
    Written again = Write(back);
    ASSERT_TRUE(again.ok) << answers.lastText();
    EXPECT_EQ(again.doc.ToXmlText(true), text);
    EXPECT_EQ(again.wz ? again.wz.ToXmlText(true) : std::string(), wz);
  }
}

TEST(Pit36L19Xml, PositionsWrittenAsTheFormAsks) {
  PIT36LReturn r(7, 2022);
  FillSample19(r);
  // An empty PIT/B takes the business out, while the sample's deductions and the 22 000 of paid
  // advances stay on the page. With P(33) as the only amount, 100 against far larger deductions,
  // the tax is zero and the 22 000 comes out whole in P_146.
  r.PitB = PITB17Pg(7, r.Persons);  // no business at all, no advances
  r.Page.P(32) = CAmount();
  r.Page.Due = {};
  r.Page.P(33) = A("100");
  r.Page.RecalcExempt(false);
  ScopedMsgBoxAnswers answers;
  Written w = Write(r);
  ASSERT_TRUE(w.ok) << answers.lastText();
  const XmlElemRef p = w.doc.GetChild("PozycjeSzczegolowe");
  // Positions with nothing to show are left out of the document, not written as zero.
  for (int n : {28, 29, 30, 31, 32, 22, 23, 82, 145, 179, 180, 187}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(p.GetChild("P_" + std::to_string(n)));
  }
  // These are written even when zero. The text also fixes the precision: amounts in groszy give
  // 0.00, those in full złoty give 0.
  const std::pair<int, const char*> present[] = {{33, "100.00"}, {35, "0.00"}, {37, "0"}, {66, "0.00"},
                                                 {69, "0.00"},   {71, "0.00"}, {72, "0.00"}, {73, "0"},
                                                 {80, "0.00"},   {81, "0"},    {83, "0"},   {138, "0"},
                                                 {146, "22000.00"}};
  for (const auto& [n, text] : present) {
    SCOPED_TRACE(n);
    EXPECT_EQ(p.GetChild("P_" + std::to_string(n)).GetText(), text);
  }
}

TEST(Pit36L19Xml, StoredDocumentsOfOtherEditionsAreRefused) {
  // The variant number alone does not decide: 20 is an edition read here, but not with schema
  // 1-0E. 18 and 21 are refused as variants.
  struct Refused {
    const char* variant;
    const char* schema;
    const char* message;
  } cases[] = {
      {"20", "1-0E", "Ta wersja programu nie obsługuje PIT-36L(20) v1-0E"},
      {"18", "1-0E", "Ta wersja programu nie obsługuje PIT-36L(18) v1-0E"},
      {"21", "1-0E", "Ta wersja programu nie obsługuje PIT-36L(21) v1-0E"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.message);
    // The document has a header and no positions, so the refusal must come from the header.
    // Reading further first would end in the message about an incomplete declaration.
    const std::string text = std::string("<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"") + c.schema +
                             "\">PIT-36L</KodFormularza><WariantFormularza>" + c.variant +
                             "</WariantFormularza><Rok>2023</Rok></Naglowek></Deklaracja>";
    PIT36LReturn r(7, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(r.ReadXml(ParseXml(text, "Deklaracja", false), {}, true));
    EXPECT_EQ(answers.lastText(), c.message);
  }
  PIT36LReturn r(7, 0);
  ScopedMsgBoxAnswers answers;
  // With no form code in the header there is no edition to name, so the general message is
  // expected.
  EXPECT_FALSE(r.ReadXml(ParseXml("<Deklaracja><Naglowek/></Deklaracja>", "Deklaracja", false), {}, true));
  EXPECT_EQ(answers.lastText(), "Zapisana deklaracja jest niekompletna lub nie można jej odczytać");
}

TEST(Pit36L19Xml, TheRefundAdditionKeepsItsPointUnderACommaLocale) {
  NumberFormatSettings comma;
  comma.decimalSeparator = ",";
  comma.groupingSeparator = " ";
  // The settings are shared by the whole program. They are put back right after Write and before
  // the first ASSERT, so a failed check cannot leave the comma to other tests.
  const NumberFormatSettings before = GetNumberFormatSettings();
  SetNumberFormatSettings(comma);
  PIT36LReturn r(7, 2024);
  FillSample19(r);
  r.Page.RefundAddition = A("1234.5");
  ScopedMsgBoxAnswers answers;
  Written w = Write(r);
  SetNumberFormatSettings(before);
  ASSERT_TRUE(w.ok) << answers.lastText();
  // The stored form is independent of the settings: a point, two decimals and no grouping, so
  // 1234.5 becomes 1234.50 and not 1 234,50.
  EXPECT_EQ(w.filler.kraj2, "1234.50");
  EXPECT_EQ(w.filler.first_name, "Jan");
  EXPECT_EQ(w.filler.last_name, "Nowak");
  PIT36LReturn back(7, 0);
  ASSERT_TRUE(back.ReadXml(w.doc, w.filler, false));
  EXPECT_EQ(back.Page.RefundAddition, A("1234.5"));
}

TEST(Pit36L19Xml, TheCorrectionsReasonsValidateAgainstTheirSchema) {
  PIT36LReturn r(7, 2024);
  FillSample19(r);
  r.Page.Purpose = 2;
  r.Justification = "Korekta po kontroli.";
  ScopedMsgBoxAnswers answers;
  Written w = Write(r);
  ASSERT_TRUE(w.ok) << answers.lastText();
  EXPECT_EQ(w.doc.GetChild("PozycjeSzczegolowe").GetChild("P_7").GetText(), "2");
  // The reasons travel as an ORD-ZU attachment inside the declaration. It is cut out and checked
  // by itself, and an empty list of errors means that it fits the schema.
  const XmlElemRef element = w.doc.GetChild("Zalaczniki").GetChild("Zalacznik_ORD-ZU");
  ASSERT_TRUE(element);
  EXPECT_EQ(attachtest::SchemaErrors(element.ToXmlText(false), kEtd, "2022/09/13/eD/ORDZU/ORD-ZU(3)_v10-0E.xsd"),
            "");
  // Without its reasons the art. 81b correction is refused.
  r.Justification.clear();
  EXPECT_FALSE(Write(r).ok);
  // The length counts bytes, not letters: the phrase has 38 characters, and ś and ł take two bytes
  // each in UTF-8, which makes 40.
  EXPECT_EQ(answers.lastText().substr(0, 40), "Jeśli korekta deklaracji jest składana");
}

}  // namespace
