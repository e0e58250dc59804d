/*
 * Checks that a PIT-36 return survives the way to XML and back. Write collects the outputs of one
 * WriteXml call, and FillSample supplies the large joint return that three tests share. The main
 * test compares the text with golden files, reads it into a new Return and writes that again, so a
 * value lost on either side shows as a difference. Others go straight to WritePositions and
 * ReadPositions, validate attachments against their schemas, or give the reader a small hand-made
 * document.
 */
#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "ownertax/tests/attachtest.h"
#include "pit36/edition30/variants.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

namespace {

constexpr const char* kEtd =
    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// Takes direct children only, in document order, so comparing the result checks order as well as
// presence. Each name is followed by a blank, the last one too, hence the trailing blank in the
// expected strings.
std::string Names(const XmlElemRef& e) {
  std::string out;
  for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling()) out += c.GetName() + " ";
  return out;
}

// Outputs of one write. separate stays null when PIT/WZ gets no document of its own, and filler
// has to be handed to ReadXml along with the text.
struct Written {
  bool ok = false;
  XmlElemRef doc, separate;
  std::string formName, kind;
  EdekFillerData filler;
};

Written Write(Return& r) {
  Written w;
  Focus focus;
  w.ok = r.WriteXml(w.doc, w.separate, w.formName, w.filler, w.kind, false, focus);
  return w;
}

// A joint return with income, deductions, advances, an organisation, a
// refund account and every attachment the return can carry.
void FillSample(Return& r) {
  SetPersons(r, true);
  r.SpouseAddressSame = false;
  r.Person[1].address = {"DE", "", "", "", "Hauptstraße", "1", "", "Berlin", "10115", {}};
  r.Person[1].countryName = "NIEMCY";
  r.SetMark(7, true);
  r.SetMark(40, true);
  r.Person[0].additionYear = 2021;
  r.SetMark(54, true);
  r.SetMark(57, true);
  r.SetMark(73, true);
  r.P(79) = A("1200");
  r.P(89) = A("60000");
  r.P(90) = A("3000");
  r.P(93) = A("4100");
  // The spouse's column of part E lies 62 positions after the taxpayer's: 96 + 62 = 158 is the
  // spouse's pension revenue and 98 + 62 = 160 its advance.
  r.P(96 + 62) = A("30000");
  r.P(98 + 62) = A("2000");
  r.Person[0].lossSources = "najem lub dzierżawa";
  // Goes to Typed, since P(218) holds the amount left after the cap.
  r.Typed(218) = A("500");
  if (r.TaxYear == 2022) {  // the rental row of edition (30), as the filling makes it
    r.P(117) = A("9000");
    r.P(118) = A("1000");
    r.P(119) = A("8000");
  }
  r.Persons[0].nip = "1234563218";
  r.PitB[0].ownActivity = true;
  r.PitB[0].ownRevenueFilled = A("20000");
  r.PitB[0].totalCosts = r.PitB[0].ownCosts = A("5000");
  r.Person[0].rentalLossPrior = A("500");
  r.Typed(220) = A("1000.55");
  r.P(248) = A("250");
  for (int m = 0; m < 6; ++m) r.P(320 + m) = r.P(338 + m) = A("350");
  r.P(429) = A("2100");
  r.P(433) = A("800");
  r.P(435) = A("300");
  r.P(471) = A("12");
  r.Krs = "0000012345";
  r.OppPurpose = "cel  szczegółowy";
  r.OppConsent = true;
  r.OppInfo = "Informacja";
  r.AccountHolder = "Jan Nowak";
  r.AccountIban = "PL61109010140000071219812874";
  r.AccountCurrency = "EUR";
  r.Person[0].refundReporter = true;
  r.Person[1].largeFamilyCard = true;
  // 1 stands for the taxpayer, so PIT/D becomes an attachment of this return; with 2 the tests
  // expect a reference to the spouse's in P_542 to P_544.
  r.PitDFiler = 1;
  r.PitD.Enter(10, A("4000"));
  r.PitD.Enter(11, A("4000"));
  r.PitD.pit2kFlag = 1;
  r.Pit2K.investmentKind = 2;
  r.Pit2K.totalExpenses = A("150000");
  r.Pit2K.invoicedExpenses = A("120000.5");
  r.Pit2K.endYear = 2004;
  r.Pit2K.loanYear = 2003;
  r.Pit2K.loanAmount = A("90000");
  r.Wz[0].AddRow(WZ2_Pg::B, {"Odbiorca sp. z o.o.", "5260250274", "FV 7",
                             MakePackedDate(r.TaxYear, 3, 1), A("1230")});
  r.Purpose = 2;
  r.Justification = "Błędnie wykazany przychód.";
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
  // the test that called it.
  ASSERT_TRUE(r.RecalcAll());
  r.P(429) = A("9100");  // a refund, so the account is written
  // Without this step the amount due and the refund would still rest on the advances before the
  // change.
  r.RecalcTaxDeductions(false);
}

}  // namespace

TEST(Pit36Xml, GoldenDocumentsTravelBack) {
  const struct {
    int year;
    const char* golden;
    const char* formName;
  } cases[] = {{2022, "pit36_30", "PIT-36(30)"},
               {2023, "pit36_31_1", "PIT-36(31)"},
               {2024, "pit36_31_3", "PIT-36(31)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    ScopedMsgBoxAnswers answers;
    Return r(7, static_cast<std::int16_t>(c.year));
    FillSample(r);
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    EXPECT_EQ(w.formName, c.formName);
    EXPECT_EQ(w.kind, "PIT-36");
    EXPECT_EQ(w.filler.kraj2, "NIEMCY");
    const std::string text = w.doc.ToXmlText(true);
    ExpectGolden(text, c.golden);
    // PIT/WZ goes inside the declaration in 2022 and as its own document later.
    EXPECT_EQ(Names(w.doc.GetChild("Zalaczniki")),
              std::string("Zalacznik_PIT_B Zalacznik_PIT_D Zalacznik_PIT-2K ") +
                  (c.year == 2022 ? "Zalacznik_PIT_WZ " : "") + "Zalacznik_ORD-ZU ");
    EXPECT_EQ(static_cast<bool>(w.separate), c.year != 2022);
    const std::string wzText = w.separate ? w.separate.ToXmlText(true) : "";

    // Year 0 leaves the edition open, so the reader has to take it from the document.
    Return back(7, 0);
    // Both documents are parsed from their text again, so serialising is part of the trip; with no
    // separate PIT/WZ a null element is passed.
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), w.filler, true,
                             w.separate ? ParseXml(wzText, "Zalaczniki", true) : XmlElemRef()))
        << answers.lastText();
    EXPECT_EQ(back.VariantIndex, r.VariantIndex);
    EXPECT_TRUE(back.Joint);
    EXPECT_FALSE(back.SpouseAddressSame);
    EXPECT_EQ(back.Person[1].address.locality, "Berlin");
    EXPECT_EQ(back.Person[0].additionYear, 2021);
    EXPECT_EQ(back.Wz[0].rows[WZ2_Pg::B].size(), 1u);
    EXPECT_EQ(back.Justification, r.Justification);
    EXPECT_EQ(back.AccountIban, r.AccountIban);
    // The second write covers the many fields not compared one by one. In 2022 wzText is empty, so
    // the last check also shows that no separate document appears.
    Written again = Write(back);
    ASSERT_TRUE(again.ok) << answers.lastText();
    EXPECT_EQ(again.doc.ToXmlText(true), text);
    EXPECT_EQ(again.separate ? again.separate.ToXmlText(true) : "", wzText);
  }
}

TEST(Pit36Xml, TheAttachmentsOfLaterReturnsValidate) {
  for (int year : {2023, 2024}) {
    SCOPED_TRACE(year);
    ScopedMsgBoxAnswers answers;
    Return r(7, static_cast<std::int16_t>(year));
    FillSample(r);
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    const struct {
      const char *element, *schema;
    } cases[] = {
        {"Zalacznik_PIT_D", "2023/10/23/eD/PITD/PIT_D(31)_Z_v1-0E.xsd"},
        {"Zalacznik_PIT-2K", "2023/10/23/eD/PIT2K/PIT-2K(9)_Z_v2-0E.xsd"},
        {"Zalacznik_ORD-ZU", "2022/09/13/eD/ORDZU/ORD-ZU(3)_v10-0E.xsd"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.element);
      const XmlElemRef element = w.doc.GetChild("Zalaczniki").GetChild(c.element);
      ASSERT_TRUE(element);
      EXPECT_EQ(attachtest::SchemaErrors(element.ToXmlText(false), kEtd, c.schema), "");
    }
  }
}

// With nothing entered, amounts such as P_443, the tax to pay, are still written, while the
// spouse's Podmiot2 and the attachments are left out whole.
TEST(Pit36Xml, EmptyReturnCarriesOnlyTheObligatoryPositions) {
  ScopedMsgBoxAnswers answers;
  Return r(7, 2022);
  SetPersons(r, false);
  ASSERT_TRUE(r.RecalcAll());
  Written w = Write(r);
  ASSERT_TRUE(w.ok) << answers.lastText();
  EXPECT_EQ(Names(w.doc.GetChild("PozycjeSzczegolowe")),
            "P_6 P_302 P_305 P_306 P_311 P_314 P_316 P_317 P_318 P_430 P_443 ");
  EXPECT_FALSE(w.doc.GetChild("Podmiot2"));
  EXPECT_FALSE(w.doc.GetChild("Zalaczniki"));
}

TEST(Pit36Xml, PositionsAsTheTablesWriteThem) {
  // set runs on a calculated return and must be a lambda without captures to fit the function
  // pointer; absent may be null, which skips that check.
  struct Case {
    const char* name;
    void (*set)(Return&);
    const char* element;
    const char* text;
    const char* absent;
  };
  const Case cases[] = {
      {"overpayment", [](Return& r) { r.P(429) = A("100"); }, "P_445", "100.00", "P_443"},
      {"organisation",
       [](Return& r) {
         // Position 521 is written with one decimal: 123.45 becomes 123.5.
         r.P(521) = A("123.45");
         r.Krs = "0000012345";
       },
       "P_521", "123.5", nullptr},
      {"pit/d elsewhere",
       [](Return& r) {
         r.Persons[1] = {"", "02070803628", "Anna", "Nowak Kowalska", MakePackedDate(1902, 7, 8)};
         r.PitDFiler = 2;
         r.SpouseTaxOffice = "Urząd Skarbowy w Koninie";
       },
       "P_544", "02070803628, Nowak Kowalska Anna, Urząd Skarbowy w Koninie", "P_531"},
      {"widow", [](Return& r) { r.Way = 2; }, "P_6", "3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMsgBoxAnswers answers;
    Return r(7, 2022);
    SetPersons(r, false);
    // Full calculation first, then the case's own entry, then only the amount due. In the first
    // case 100 paid against no tax gives P_445 100.00, and P_443 disappears.
    r.RecalcAll();
    c.set(r);
    r.RecalcAmountDue(false);
    XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
    ASSERT_TRUE(r.WritePositions(positions, 0));
    EXPECT_EQ(positions.GetDescendantText(c.element), c.text);
    if (c.absent) {
      EXPECT_FALSE(positions.GetChild(c.absent));
    }
    // A bare positions element has no header, so the year is given here.
    Return back(7, 2022);
    StoredValues values;
    back.ReadPositions(positions, 0, values);
    EXPECT_TRUE(values.AllRead()) << values.Message();
    XmlElemRef again = XmlElemRef::New("PozycjeSzczegolowe");
    ASSERT_TRUE(back.WritePositions(again, 0));
    EXPECT_EQ(again.ToXmlText(false), positions.ToXmlText(false));
  }
  // The spouse's PIT/D elsewhere: "2", "2" and the spouse at the place of 531.
  Return r(7, 2022);
  SetPersons(r, false);
  r.Persons[1] = {"", "02070803628", "Anna", "Nowak", MakePackedDate(1902, 7, 8)};
  r.PitDFiler = 2;
  r.SpouseTaxOffice = "US";
  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  ASSERT_TRUE(r.WritePositions(positions, 0));
  const std::string names = Names(positions);
  // Finding the names as one run checks that the three references follow P_443 directly, in this
  // order.
  EXPECT_NE(names.find("P_443 P_542 P_543 P_544 "), std::string::npos) << names;
  EXPECT_EQ(positions.GetDescendantText("P_542"), "2");
  EXPECT_EQ(positions.GetDescendantText("P_543"), "2");
  Return back(7, 2022);
  StoredValues values;
  back.ReadPositions(positions, 0, values);
  EXPECT_TRUE(values.AllRead()) << values.Message();
  EXPECT_EQ(back.Persons[1].lastName, "Nowak");
  EXPECT_EQ(back.SpouseTaxOffice, "US");
  EXPECT_EQ(back.PitDFiler, 2);
}

// Variant and schema version together choose the index; the year does not, as 30 with year 2023
// still gives 0. The pair 31 and 2-0E is refused although 31 itself is known.
TEST(Pit36Xml, StoredVariantsAndRefusals) {
  const struct {
    const char *variant, *schema;
    int expected;
  } cases[] = {{"30", "1-0E", 0}, {"31", "1-1E", 1}, {"31", "3-0E", 2}, {"31", "2-0E", -1}};
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    const std::string text = std::string("<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"") +
                             c.schema + "\">PIT-36</KodFormularza><WariantFormularza>" + c.variant +
                             "</WariantFormularza><Rok>2023</Rok></"
                             "Naglowek><PozycjeSzczegolowe><P_6>3</P_6></PozycjeSzczegolowe>"
                             "</Deklaracja>";
    Return back(7, 0);
    const bool read = back.ReadXml(ParseXml(text, "Deklaracja", false), {}, true);
    EXPECT_EQ(read, c.expected >= 0) << c.variant << " " << c.schema;
    if (read) {
      EXPECT_EQ(back.VariantIndex, c.expected);
      // P_6 counts the ways from 1 and Way from 0, so 3 is read as 2.
      EXPECT_EQ(back.Way, 2);  // "3. dla wdów i wdowców"
      EXPECT_FALSE(back.Joint);
    } else {
      EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-36(31) v2-0E");
    }
  }
}

// An empty identity makes PIT/WZ fail. In 2023 it is a separate document, and its failure must
// hold back the declaration too, so that neither is handed out alone.
TEST(Pit36Xml, AFailingPitWzDocumentHandsOutNothing) {
  ScopedMsgBoxAnswers answers;
  Return r(7, 2023);
  FillSample(r);
  TaxpayerIdFields nobody;
  r.Wz[0].SetPerson(&nobody);
  Written w = Write(r);
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.doc);
  EXPECT_FALSE(w.separate);
}
