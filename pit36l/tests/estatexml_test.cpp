/*
 * Checks estate returns on their way into XML and back. Most tests fill a return, recompute it
 * with TakePitBTotals, write it through the Write helper and then look at single positions or read
 * the document into a second return built with year 0. Others build a small document by hand to
 * try which editions and years the reader takes. Message boxes are answered and recorded by
 * ScopedMsgBoxAnswers, whose last text shows why a return was refused. The family, kind and year
 * given to the constructor decide the edition, and position numbers hold for one edition only.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "ownertax/tests/attachtest.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"

namespace estatexml_test {

using estate::EstateFocus;
using estate::EstateReturn;
using estate::Family;
using namespace estate::ctl;
using estatetest::A;

// Compares the whole document text with the file of that name in the test data directory. A change
// in the writer's element order or number format therefore shows up here.
void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

// Writes with the arguments the tests have no use for held in locals. The caller gets the
// declaration in doc and, where the edition has one, the separate PIT/WZ document in wz.
bool Write(EstateReturn& r, XmlElemRef& doc, XmlElemRef& wz) {
  std::string formName, symbol;
  EdekFillerData filler;
  EstateFocus focus;
  return r.WriteXml(doc, wz, formName, filler, symbol, false, focus);
}

// Lists the direct children in document order, each name followed by a blank. The blank ends a
// name in a search, so P_1 is not found inside P_11.
std::string Names(const XmlElemRef& e) {
  std::string out;
  for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling()) out += c.GetName() + " ";
  return out;
}

// Every edition of both kinds: the golden document, read back into an equal
// return that writes the same document again.
TEST(EstateXml, EveryEditionRoundTripsThroughItsGoldenDocument) {
  // One row for each tax year and kind. The years 2023 and 2024 share a form variant and differ in
  // the schema version, hence the goldens ending in _2.
  struct Case {
    int kind, year;
    const char* golden;
  } cases[] = {
      {0, 2019, "pit36s_27"},  {0, 2020, "pit36s_28"},  {0, 2021, "pit36s_29"},    {0, 2022, "pit36s_30"},
      {0, 2023, "pit36s_31"},  {0, 2024, "pit36s_31_2"}, {1, 2019, "pit36ls_16"}, {1, 2020, "pit36ls_17"},
      {1, 2021, "pit36ls_18"}, {1, 2022, "pit36ls_19"}, {1, 2023, "pit36ls_20"},  {1, 2024, "pit36ls_20_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ScopedMsgBoxAnswers answers;
    EstateReturn r(estatetest::FamilyOf(c.year), c.kind, 7, c.year);
    estatetest::FillSample(r);
    r.EnterAmount(kAdditions, A("100"));
    // The uneven blanks are there on purpose: whatever the writer makes of them must survive
    // reading and writing again unchanged.
    r.AdditionsTitles = "  tytuł   doliczenia ";
    XmlElemRef doc, wz;
    ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
    const std::string text = doc.ToXmlText(true);
    ExpectGolden(text, c.golden);

    // Year 0 leaves the tax year and the edition to be taken from the document, which the next
    // checks confirm.
    EstateReturn back(estatetest::FamilyOf(c.year), c.kind, 7, 0);
    ASSERT_TRUE(back.ReadXml(doc, r.FillerData(), true));
    EXPECT_EQ(back.TaxYear, c.year);
    EXPECT_EQ(back.variant, r.variant);
    EXPECT_EQ(back.V(kTaxDue), r.V(kTaxDue));
    EXPECT_EQ(back.ExemptionYear, 2018);
    EXPECT_EQ(back.MonthPaid, r.MonthPaid);
    EXPECT_EQ(back.TaxOfficeName, "Urząd Skarbowy w Gnieźnie");
    XmlElemRef again, wz2;
    ASSERT_TRUE(Write(back, again, wz2)) << answers.lastText();
    // Comparing the full text also covers the fields that have no check of their own above.
    EXPECT_EQ(again.ToXmlText(true), text);
  }
}

TEST(EstateXml, ValuesAreWrittenInTheirFormats) {
  EstateReturn r(Family::Y2021, estate::kScale, 7, 2023);
  estatetest::SetDeceased(r);
  r.TakePitBTotals();
  // Set directly after the totals were taken, so that these fractions reach the writer as they
  // are.
  r.V(kCosts) = A("1234.565");
  r.V(kTaxBase) = A("1234.50");
  r.V(kOppAmount) = A("12.35");
  r.V(kTaxDue) = A("1234");
  r.Krs = "0000012345";
  // A question raised on the way is answered No, and the return must still be written.
  ScopedMsgBoxAnswers answers({IDNO});
  XmlElemRef doc, wz;
  ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
  const XmlElemRef p = doc.GetChild("PozycjeSzczegolowe");
  // Three roundings, all half up: costs to grosze, 1234.565 to 1234.57; the tax base to whole
  // złoty, 1234.50 to 1235; the organisation's amount to ten groszy, 12.35 to 12.4.
  EXPECT_EQ(p.GetChild("P_21").GetText(), "1234.57");
  EXPECT_EQ(p.GetChild("P_48").GetText(), "1235");
  EXPECT_EQ(p.GetChild("P_131").GetText(), "12.4");
}

// B - A of zero writes A - B as 0; of one złoty only B - A. An empty business
// block writes nothing and numbers on.
TEST(EstateXml, PairsAndTheEmptyBusinessBlock) {
  struct Case {
    const char* advance;
    const char* first;
    const char* second;
  } cases[] = {{"0", "P_61", "0"}, {"1", "P_62", "1"}};
  for (const Case& c : cases) {
    EstateReturn r(Family::Y2021, estate::kScale, 7, 2021);
    // No revenue and no costs mean no tax, so the advance alone decides the pair: 0 gives a
    // difference of zero in P_61, 1 gives an overpayment of 1 in P_62.
    estatetest::SetDeceased(r, "0", "0");
    r.V(kAdvance) = A(c.advance);
    r.TakePitBTotals();
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
    const XmlElemRef p = doc.GetChild("PozycjeSzczegolowe");
    EXPECT_EQ(p.GetChild(c.first).GetText(), c.second);
    // The two positions exclude each other, so the one not expected must be missing altogether,
    // not written as 0.
    EXPECT_TRUE(p.GetChild(std::string(c.first) == "P_61" ? "P_62" : "P_61").IsNull());
    if (std::string(c.advance) == "0") {
      // The positions of the empty business block are left out, yet the pair keeps its numbers 61
      // and 62.
      EXPECT_TRUE(p.GetChild("P_19").IsNull());
      EXPECT_TRUE(p.GetChild("P_23").IsNull());
    }
  }
}

TEST(EstateXml, MarksStandInTheirDocumentOrder) {
  {
    // PIT-36S of 2022: the exemption year right after its mark.
    EstateReturn r(Family::Y2021, estate::kScale, 7, 2022);
    estatetest::SetDeceased(r);
    r.Marks[kArt44_7f] = true;
    r.Marks[kArt14_1j] = true;
    r.Marks[kScaleForLinear] = true;
    r.ExemptionYear = 2019;
    r.TakePitBTotals();
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
    // The first 20 characters are four names of four characters with their blanks. P_21 stands
    // before P_12, so the order is that of the schema and not of the numbers.
    EXPECT_EQ(Names(doc.GetChild("PozycjeSzczegolowe")).substr(0, 20), "P_11 P_21 P_12 P_19 ");
    // In this edition P_21 is the exemption year, while in the 2023 one checked above it holds the
    // costs.
    EXPECT_EQ(doc.GetChild("PozycjeSzczegolowe").GetChild("P_21").GetText(), "2019");
  }
  {
    // PIT-36LS of 2021 with PIT/B and research costs: P_135, then P_142.
    EstateReturn r(Family::Y2021, estate::kFlat, 7, 2021);
    estatetest::SetDeceased(r);
    r.EnterDeduction(kBrCosts, A("50"));
    r.V(kPitIpTax) = A("3");
    r.TakePitBTotals();
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
    const std::string names = Names(doc.GetChild("PozycjeSzczegolowe"));
    // The names are searched as one run, because P_142 has to stand between P_135 and P_136.
    EXPECT_NE(names.find("P_135 P_142 P_136 "), std::string::npos) << names;
  }
}

TEST(EstateXml, StoredVariantsAndRefusals) {
  // The form variant and the schema version together select the edition. All rows carry the year
  // 2024, so 31 with 1-0E giving variant 2 shows that the year does not decide it. Form 28 belongs
  // to the other family and is refused like an unknown schema.
  struct Case {
    const char* formVariant;
    const char* schema;
    int variant;  // -1 refused
    const char* message;
  } cases[] = {
      {"31", "2-0E", 3, ""},
      {"31", "1-0E", 2, ""},
      {"31", "3-0E", -1, "Ta wersja programu nie obsługuje PIT-36S(31) v3-0E"},
      {"28", "1-0E", -1, "Ta wersja programu nie obsługuje PIT-36S(28) v1-0E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schema);
    XmlElemRef root = XmlElemRef::New("Deklaracja");
    XmlElemRef head = XmlElemRef::New("Naglowek");
    XmlElemRef code = XmlElemRef::New("KodFormularza", "PIT-36S");
    code.SetAttribute("wersjaSchemy", c.schema);
    head.AppendChild(code);
    head.AddChildText("WariantFormularza", c.formVariant);
    head.AddChildText("Rok", "2024");
    root.AppendChild(head);
    XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
    positions.AddChildText("P_170", "5");
    root.AppendChild(positions);
    EstateReturn r(Family::Y2021, estate::kScale, 7, 0);
    ScopedMsgBoxAnswers answers;
    // Acceptance and refusal are told by the result, and the message must be empty when the
    // document is taken.
    EXPECT_EQ(r.ReadXml(root, {}, true), c.variant >= 0);
    if (c.variant >= 0) {
      EXPECT_EQ(r.variant, c.variant);
    }
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST(EstateXml, WritingChecksTheEditionTheYearWants) {
  // The return is built for pageYear and then moved to year. A move to another form is refused, as
  // from 2021 to 2022. From 2023 to 2024 the form stays the same and the newer schema is taken
  // without a word. Going back from 2020 to 2019 asks first, and Cancel stops the writing.
  struct Case {
    Family family;
    int pageYear, year;
    std::deque<int> answers;
    bool written;
    const char* message;
  } cases[] = {
      {Family::Y2021, 2021, 2022, {}, false,
       "Ministerstwo Finansów wymaga by zeznanie było postaci PIT-36S(30).\nAutomatyczne przekształcenie do tej "
       "postaci nie jest możliwe.\nUtwórz zeznanie od nowa."},
      {Family::Y2021, 2023, 2024, {}, true, ""},
      {Family::Y2019, 2019, 2021, {}, false,
       "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji nie "
       "jest możliwe.\nProszę utworzyć zeznanie od nowa."},
      {Family::Y2019, 2020, 2019, {IDCANCEL}, false, "Deklaracja zostanie zarejestrowana w postaci PIT-36S(27)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EstateReturn r(c.family, estate::kScale, 7, c.pageYear);
    estatetest::SetDeceased(r);
    r.TakePitBTotals();
    // Only the year is changed. The edition chosen by the constructor stays, and that mismatch is
    // what the writer has to notice.
    r.TaxYear = static_cast<std::int16_t>(c.year);
    ScopedMsgBoxAnswers answers(c.answers);
    XmlElemRef doc, wz;
    EXPECT_EQ(Write(r, doc, wz), c.written);
    EXPECT_EQ(answers.lastText(), c.message);
    if (c.written) {
      // A single case gets written, the one moved to 2024, so the schema version and the namespace
      // can be fixed values.
      EXPECT_EQ(doc.GetChild("Naglowek").GetChild("KodFormularza").GetAttribute("wersjaSchemy"), "2-0E");
      EXPECT_EQ(doc.GetAttribute("xmlns"), "http://crd.gov.pl/wzor/2024/10/30/13564/");
    }
  }
}

TEST(EstateXml, CorrectionPurposeRoundTrips) {
  EstateReturn r(Family::Y2021, estate::kFlat, 7, 2022);
  estatetest::SetDeceased(r);
  r.TakePitBTotals();
  r.Purpose = 1;
  r.Justification = "uzasadnienie";
  ScopedMsgBoxAnswers answers;
  XmlElemRef doc, wz;
  ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
  // The header and the positions count differently: purpose 1 is written as 2 in CelZlozenia and
  // as 1 in P_7. Reading has to bring back 1.
  EXPECT_EQ(doc.GetChild("Naglowek").GetChild("CelZlozenia").GetText(), "2");
  EXPECT_EQ(doc.GetChild("PozycjeSzczegolowe").GetChild("P_7").GetText(), "1");
  EstateReturn back(Family::Y2021, estate::kFlat, 7, 0);
  ASSERT_TRUE(back.ReadXml(doc, {}, true));
  EXPECT_EQ(back.Purpose, 1);
  EXPECT_EQ(back.Justification, "uzasadnienie");
  // Purpose 2 without a justification is refused. The next test writes the same purpose with one.
  r.Purpose = 2;
  r.Justification.clear();
  EXPECT_FALSE(Write(r, doc, wz));
  EXPECT_NE(answers.lastText().find("Ordynacji podatkowej"), std::string::npos);
}

// The ORD-ZU (3) 10-0E justification of a 2024 correction, cut out of the
// return, passes its official schema (none of PIT-36S itself is at hand).
TEST(EstateXml, TheCorrectionsJustificationPassesItsSchema) {
  EstateReturn r(Family::Y2021, estate::kScale, 7, 2024);
  estatetest::SetDeceased(r);
  r.TakePitBTotals();
  r.Purpose = 2;
  r.Justification = "Korekta z powodu błędu w przychodach.";
  ScopedMsgBoxAnswers answers;
  XmlElemRef doc, wz;
  ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
  // The justification travels as an attachment of its own, which can be checked apart from the
  // return around it.
  const XmlElemRef ordZu = doc.GetChild("Zalaczniki").GetChild("Zalacznik_ORD-ZU");
  ASSERT_FALSE(ordZu.IsNull());
  EXPECT_EQ(attachtest::SchemaErrors(ordZu.ToXmlText(false),
                                     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/",
                                     "2022/09/13/eD/ORDZU/ORD-ZU(3)_v10-0E.xsd"),
            "");
}

// From 2023 the PIT/WZ rows go only into the separate document, and come
// back from it; up to 2022 they stand inside the declaration.
TEST(EstateXml, BadDebtRowsInsideOrBeside) {
  // The years on both sides of the change: 2022 writes the rows inside, 2023 beside.
  for (int year : {2022, 2023}) {
    SCOPED_TRACE(year);
    EstateReturn r(Family::Y2021, estate::kScale, 7, year);
    estatetest::SetDeceased(r);
    r.Wz2.AddRow(WZ2_Pg::B, {"Kontrahent Sp. z o.o.", "5260250274", "FV/1", MakePackedDate(year, 3, 1), A("100")});
    r.TakePitBTotals();
    // The row of 100 lowers the base in both years. Only the place where it is written differs.
    EXPECT_EQ(r.V(kWzBaseDecrease), A("100"));
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    ASSERT_TRUE(Write(r, doc, wz)) << answers.lastText();
    const bool inside = year == 2022;
    // Exactly one of the two places holds the rows: wz is null when they are inside, and the
    // attachment is missing when they are not.
    EXPECT_EQ(wz.IsNull(), inside);
    EXPECT_EQ(doc.GetChild("Zalaczniki").GetChild("Zalacznik_PIT_WZ").IsNull(), !inside)
        << Names(doc.GetChild("Zalaczniki"));
    EstateReturn back(Family::Y2021, estate::kScale, 7, 0);
    // The separate document must be handed in along with the declaration, or the rows of 2023
    // would have nowhere to come from.
    ASSERT_TRUE(back.ReadXml(doc, {}, true, wz)) << answers.lastText();
    // Asserted and not just expected, as the next line indexes the row.
    ASSERT_EQ(back.Wz2.rows[WZ2_Pg::B].size(), 1u);
    EXPECT_EQ(back.Wz2.rows[WZ2_Pg::B][0].amount, A("100"));
  }
}

// A stored estate return whose PIT/O carries a child and its relief (written
// before the relief was refused) is told when read and refused by the writer,
// naming the relief: an estate has no parental authority (PIT act art. 27f).
TEST(EstateXml, AStoredChildReliefIsToldAndRefused) {
  EstateReturn stored(Family::Y2021, estate::kScale, 7, 2024);
  estatetest::SetDeceased(stored, "150000", "50000");
  // With the estate flag off, PIT/O takes the child and the writer lets the return through, which
  // is how such a document can be made here.
  stored.PitO.estate = false;  // as the return was before
  stored.PitO.EnterChildMonths(0, 0, 12);
  stored.PitO.children[0].pesel = "15230112340";
  stored.TakePitBTotals();
  // Twelve months at 92.67 give 1112.04, so the relief really entered the return.
  ASSERT_EQ(stored.V(kPitOTax), A("1112.04"));
  XmlElemRef doc, wz;
  {
    // Its own scope keeps the messages of this first writing apart from those checked later.
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(Write(stored, doc, wz)) << answers.lastText();
  }
  // The document must hold part E, or the refusals below would prove nothing.
  ASSERT_TRUE(doc.GetChild("Zalaczniki").GetChild("Zalacznik_PIT_O").GetChild("PozycjeSzczegolowe").GetChild("P_E"));

  EstateReturn read(Family::Y2021, estate::kScale, 7, 0);
  ScopedMsgBoxAnswers answers;
  // Reading succeeds and only tells. The refusal comes with the writing.
  ASSERT_TRUE(read.ReadXml(doc, {}, true));
  EXPECT_EQ(answers.lastText(),
            "Zapisane zeznanie zawiera w części E. załącznika PIT/O dzieci lub ulgę na nie, a przedsiębiorstwu w "
            "spadku ulga na dzieci nie przysługuje (art. 27f ustawy o podatku dochodowym od osób fizycznych).\n"
            "Takiego zeznania nie można zarejestrować ani wysłać: utwórz je od nowa.");
  XmlElemRef again;
  EXPECT_FALSE(Write(read, again, wz));
  EXPECT_EQ(answers.lastText(),
            "Przedsiębiorstwu w spadku nie przysługuje ulga na dzieci (art. 27f ustawy o podatku dochodowym od osób "
            "fizycznych): w załączniku PIT/O nie może być części E.");
  // A refused writing leaves no document behind.
  EXPECT_FALSE(again);
}

// An estate's return exists only after a death after 24 November 2018 (the
// succession act of 5 July 2018): a stored one of a year before its family's
// first is refused when read and when written, naming the form the year
// needs.
TEST(EstateXml, AYearBeforeTheFamilysFirstIsRefused) {
  // An empty message marks a year that is taken. For 2017 no estate could exist, so PIT-36 is
  // named; for 2018 and 2020 the message names the form edition that the year needs.
  struct Case {
    Family family;
    int kind;
    const char *code, *formVariant, *schema;
    int year;
    const char* message;
  } cases[] = {
      {Family::Y2019, estate::kScale, "PIT-36S", "27", "1-1E", 2017,
       "Zeznanie PIT-36S(27) nie może dotyczyć roku 2017: przedsiębiorstwo w spadku powstaje tylko po śmierci "
       "przedsiębiorcy po 24 listopada 2018 r.\nZa rok 2017 zmarły rozlicza się w zeznaniu PIT-36."},
      {Family::Y2019, estate::kScale, "PIT-36S", "27", "1-1E", 2018,
       "Zeznanie PIT-36S(27) nie może dotyczyć roku 2018: za ten rok wymagane jest zeznanie PIT-36S(26)."},
      {Family::Y2019, estate::kFlat, "PIT-36LS", "16", "1-0E", 2018,
       "Zeznanie PIT-36LS(16) nie może dotyczyć roku 2018: za ten rok wymagane jest zeznanie PIT-36LS(15)."},
      {Family::Y2021, estate::kScale, "PIT-36S", "29", "1-0E", 2020,
       "Zeznanie PIT-36S(29) nie może dotyczyć roku 2020: za ten rok wymagane jest zeznanie PIT-36S(28)."},
      {Family::Y2019, estate::kScale, "PIT-36S", "27", "1-1E", 2019, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The header alone is enough, since the year is judged from it. The last case, 2019, is read
    // without any positions.
    XmlElemRef root = XmlElemRef::New("Deklaracja");
    XmlElemRef head = XmlElemRef::New("Naglowek");
    XmlElemRef code = XmlElemRef::New("KodFormularza", c.code);
    code.SetAttribute("wersjaSchemy", c.schema);
    head.AppendChild(code);
    head.AddChildText("WariantFormularza", c.formVariant);
    head.AddChildText("Rok", std::to_string(c.year));
    root.AppendChild(head);
    EstateReturn r(c.family, c.kind, 7, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.ReadXml(root, {}, true), !*c.message);
    EXPECT_EQ(answers.lastText(), c.message);

    // The same year is given to a new return, to show that the writer refuses it with the same
    // words as the reader.
    EstateReturn made(c.family, c.kind, 7, c.year);
    estatetest::SetDeceased(made);
    made.TakePitBTotals();
    // A second recorder keeps the writer's message apart from the reader's.
    ScopedMsgBoxAnswers written;
    XmlElemRef doc, wz;
    EXPECT_EQ(Write(made, doc, wz), !*c.message);
    EXPECT_EQ(written.lastText(), c.message);
  }
}

}  // namespace estatexml_test
