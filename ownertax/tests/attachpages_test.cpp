// PIT/ZG, PIT/M and PIT/UZ: their computations, checks, XML by edition and
// back, hostile stored declarations and the printed fields.
#include <gtest/gtest.h>

#include "ownertax/attachments/pitm.h"
#include "ownertax/attachments/pituz.h"
#include "ownertax/attachments/pitzg.h"
#include "base/amount/numberformat_scope.h"
#include "ownertax/tests/attachtest.h"

namespace {

using namespace attachtest;

class AttachPages : public ::testing::Test {
 protected:
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedMsgBoxAnswers answers;
  TaxpayerIdFields persons[2];
  AttachPages() { Persons(persons, true); }
};

// ---- PIT/ZG

void Country(PITZGPg& zg, int slot, const char* code, std::vector<std::tuple<int, int, const char*>> cells,
             const char* revenue = "0") {
  zg.SelectCountry(slot);
  zg.SetCountryCode(code);
  for (const auto& [row, col, v] : cells) zg.EnterAmount(row, col, A(v));
  zg.EnterRevenue(A(revenue));
}

TEST_F(AttachPages, ZgGoldenByVariantAndKindReadsBack) {
  struct Case { int index; bool flat; bool estate; const char* golden; };
  const Case cases[] = {
      {2, false, false, "pitzg7-1"},  // revenue at P_11, sums P_27 to P_29
      {0, false, false, "pitzg5"},    // zeros of a row written
      {6, false, false, "pitzg8"},
      {6, true, false, "pitzg8-flat"},
      {1, false, true, "pitzg6-estate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PITZGPg zg(c.flat);
    zg.SetPerson(7, &persons[0]);
    zg.variantIndex = static_cast<std::uint8_t>(c.index);
    if (c.flat) {
      zg.SelectCountry(0);
      zg.SetCountryCode("DE");
      zg.EnterFlat(false, A("1000"));
      zg.EnterFlat(true, A("190"));
    } else {
      Country(zg, 0, "DE", {{1, 0, "1000"}, {2, 0, "500.5"}}, "2000");
      Country(zg, 1, "FR", {{3, 1, "300"}, {3, 2, "30"}});
    }
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(zg.WriteXml(parent, c.estate));
    std::string text;
    for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) text += e.ToXmlText(false) + "\n";
    ExpectGolden(text, c.golden);

    PITZGPg back(c.flat);
    back.SetPerson(7, &persons[0]);
    ASSERT_EQ(back.ReadXml(parent, true), zg.CountCountries());
    EXPECT_EQ(back.variantIndex, c.index);
    for (int i = 0; i < back.TabCount(); ++i) {
      EXPECT_EQ(back.Slot(i).code, zg.Slot(i).code);
      EXPECT_EQ(back.Slot(i).name, zg.Slot(i).name);
      EXPECT_EQ(back.Slot(i).rows, zg.Slot(i).rows);
      EXPECT_EQ(back.Slot(i).sums, zg.Slot(i).sums);
      EXPECT_EQ(back.Slot(i).flatIncome, zg.Slot(i).flatIncome);
      EXPECT_EQ(back.Slot(i).flatTax, zg.Slot(i).flatTax);
      if (c.index) {
        EXPECT_EQ(back.Slot(i).revenue, zg.Slot(i).revenue);
      }
    }
  }
}

TEST_F(AttachPages, ZgTabsSumsAndNotes) {
  TestSheet sheet;
  PITZGPg zg;
  zg.SetHost(&sheet);
  zg.variantIndex = 6;
  Country(zg, 0, "DE", {{1, 0, "100"}});
  EXPECT_TRUE(sheet.notes.empty());
  zg.SetDisplayed(true);
  EXPECT_EQ(zg.TabCount(), 2);  // one empty tab after the filled country
  Country(zg, 1, "FR", {{2, 1, "50"}, {1, 0, "25"}});
  EXPECT_EQ(zg.TabCount(), 3);
  EXPECT_EQ(sheet.Kinds(), (std::vector<AttachNote>{AttachNote::CreditChanged, AttachNote::ExemptIncomeChanged}));
  EXPECT_EQ(zg.SumColumn(0), A("125"));
  EXPECT_EQ(zg.SumColumn(1), A("50"));
  EXPECT_EQ(zg.Slot(0).name, "NIEMCY");
  for (int i = 2; i < 14; ++i) Country(zg, i < 12 ? i : 11, "PL", {{1, 0, "1"}});
  EXPECT_EQ(zg.CountCountries(), 12);
  EXPECT_EQ(zg.TabCount(), 12);  // no empty tab past twelve
}

TEST_F(AttachPages, ZgValidationSelectsTheTab) {
  struct Case { bool flat; int index; const char* code; std::vector<std::tuple<int, int, const char*>> cells; const char* income; const char* tax; int control; int tab; const char* text; };
  const Case cases[] = {
      {false, 6, "DE", {}, "0", "0", 7551, 1, "Brak kwot w załączniku"},
      {true, 6, "DE", {}, "0", "0", 7591, 1, "Brak kwot w załączniku"},
      {false, 6, "Q", {{1, 0, "5"}}, "0", "0", 7542, 1, "Nieznany kod kraju"},
      {false, 6, "", {{1, 0, "5"}}, "0", "0", 7542, 1, "Brak kodu kraju"},
      {true, 6, "DE", {}, "0", "10", 7591, 1, "W załączniku PIT/ZG dochód musi być większy od zera skoro podatek jest niezerowy"},
      {true, 0, "DE", {}, "0", "10", 0, 0, ""},
      {false, 6, "DE", {{3, 0, "5"}, {1, 2, "1"}}, "0", "0", 7553, 1,
       "W załączniku PIT/ZG nie może być równocześnie podany dochód z art. 27 ust. 8 i dochód lub podatek z art. 27 ust. 9 i 9a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PITZGPg zg(c.flat);
    zg.variantIndex = static_cast<std::uint8_t>(c.index);
    Country(zg, 0, "FR", {{1, 1, "1"}});
    zg.SelectCountry(0);
    zg.EnterFlat(false, A("1"));
    zg.SelectCountry(1);
    zg.SetCountryCode(c.code);
    for (const auto& [row, col, v] : c.cells) zg.EnterAmount(row, col, A(v));
    zg.EnterFlat(false, A(c.income));
    zg.EnterFlat(true, A(c.tax));
    zg.SelectCountry(0);
    ScopedMsgBoxAnswers box;
    EXPECT_EQ(zg.Validate(), c.control);
    EXPECT_EQ(zg.CurrentTab(), c.tab);
    EXPECT_EQ(box.lastText(), c.text);
  }
}

TEST_F(AttachPages, ZgStoredDeclarationsMixedForeignOrTooMany) {
  PITZGPg writer;
  writer.variantIndex = 6;
  writer.SetPerson(7, &persons[0]);
  for (int i = 0; i < 12; ++i) Country(writer, i, "DE", {{1, 0, "1"}});
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(writer.WriteXml(parent, false));
  PITZGPg spouse;
  spouse.variantIndex = 6;
  spouse.SetPerson(7, &persons[1]);
  Country(spouse, 0, "FR", {{1, 0, "7"}});
  ASSERT_TRUE(spouse.WriteXml(parent, false));
  PITZGPg thirteenth = writer;
  XmlElemRef extra = XmlElemRef::New("x");
  ASSERT_TRUE(thirteenth.WriteXml(extra, false));
  parent.AppendChild(XmlElemRef(extra.FirstChild()));  // a thirteenth of the taxpayer's

  PITZGPg mine;
  mine.SetPerson(7, &persons[0]);
  EXPECT_EQ(mine.ReadXml(parent, true), 12);
  PITZGPg theirs;
  theirs.SetPerson(7, &persons[1]);
  EXPECT_EQ(theirs.ReadXml(parent, true), 1);
  EXPECT_EQ(theirs.Slot(0).code, "FR");

  PITZGPg older;
  older.variantIndex = 5;
  Country(older, 0, "DE", {{1, 0, "1"}});
  older.SetPerson(7, &persons[0]);
  XmlElemRef mixed = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(older.WriteXml(mixed, false));
  ASSERT_TRUE(writer.WriteXml(mixed, false));
  ScopedMsgBoxAnswers box;
  EXPECT_EQ(mine.ReadXml(mixed, true), -1);
  EXPECT_EQ(box.lastText(), "Nie zgadzają się wersje załączników PIT/ZG");
}

TEST_F(AttachPages, ZgPrintsOneSheetPerCountry) {
  PITZGPg zg;
  zg.variantIndex = 2;
  zg.taxYear = 2020;
  zg.SetPerson(7, &persons[0]);
  Country(zg, 0, "DE", {{1, 0, "1000"}}, "2000");
  Country(zg, 1, "", {});  // emptied in the middle: skipped
  Country(zg, 2, "FR", {{2, 1, "5"}});
  RecordingOutput out;
  ASSERT_TRUE(zg.PrintInto(out, false));
  out.Make();
  ASSERT_EQ(out.sheets.size(), 2u);
  EXPECT_EQ(out.sheets[0]["1N"], "_______");
  EXPECT_EQ(out.sheets[0]["6"], "NIEMCY");
  EXPECT_EQ(out.sheets[0]["11"], "2\xC2\xA0" "000,00");
  EXPECT_EQ(out.sheets[1]["7"], "FR");
  EXPECT_EQ(out.sheets[1]["13"], "5,00");
}

// ---- PIT/M

TEST_F(AttachPages, MHalvesRoundAwayFromZeroAndLossOnlyRental) {
  struct Case { const char* total; const char* half; };
  for (const Case& c : {Case{"0.03", "0.02"}, Case{"0.01", "0.01"}, Case{"101.11", "50.56"}}) {
    PITMPg m;
    m.EnterRevenue(1, PITMPg::Other, A(c.total));
    EXPECT_EQ(m.halfIncome, A(c.half)) << c.total;
    EXPECT_EQ(m.summaryIncome, A(c.half));
  }
  TestSheet sheet;
  PITMPg m;
  m.SetHost(&sheet);
  m.SetDisplayed(true);
  m.EnterRevenue(0, PITMPg::Rental, A("100"));
  m.EnterCosts(0, PITMPg::Rental, A("250"));
  m.EnterAdvance(0, PITMPg::Rights, A("12"));
  EXPECT_FALSE(m.IsEmpty());
  EXPECT_EQ(m.parts[0].income[PITMPg::Rental], CAmount());
  EXPECT_EQ(m.parts[0].loss[PITMPg::Rental], A("150"));
  EXPECT_EQ(m.summaryAdvances, A("12"));
  EXPECT_EQ(sheet.Kinds(), (std::vector<AttachNote>{AttachNote::SummaryIncomeChanged, AttachNote::SummaryIncomeChanged,
                                                    AttachNote::SummaryAdvancesChanged}));
}

TEST_F(AttachPages, MGoldenByVariantReadsBack) {
  for (int index : {3, 4, 5}) {
    SCOPED_TRACE(index);
    PITMPg m;
    m.variantIndex = static_cast<std::uint8_t>(index);
    m.SetPerson(7, &persons[1]);
    if (index <= 3) m.EnterRevenue(0, PITMPg::Pensions, A("1200"));
    m.EnterRevenue(1, PITMPg::Rights, A("500"));
    m.EnterCosts(1, PITMPg::Rights, A("100"));
    m.EnterAdvance(1, PITMPg::Rights, A("48"));
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(m.WriteXml(parent));
    ExpectGolden(FirstChildText(parent), "pitm" + std::to_string(index));
    PITMPg back;
    back.SetPerson(7, &persons[1]);
    ASSERT_EQ(back.ReadXml(parent, true), 1);
    EXPECT_EQ(back.variantIndex, index);
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(back.parts[p].revenue, m.parts[p].revenue);
      EXPECT_EQ(back.parts[p].income, m.parts[p].income);
      EXPECT_EQ(back.parts[p].advance, m.parts[p].advance);
      EXPECT_EQ(back.parts[p].totalIncome, m.parts[p].totalIncome);
    }
    EXPECT_EQ(back.halfIncome, m.halfIncome);
    EXPECT_EQ(back.summaryAdvances, m.summaryAdvances);
    PITMPg other;  // the taxpayer's page skips the spouse's element
    other.SetPerson(7, &persons[0]);
    EXPECT_EQ(other.ReadXml(parent, true), 1);
    EXPECT_TRUE(other.IsEmpty());
  }
}

// ---- PIT/UZ

TEST_F(AttachPages, UzRefundCases) {
  struct Case { const char* c0; const char* d0; const char* d1; const char* due; const char* over; const char* avail; const char* after; const char* refund; };
  const Case cases[] = {
      {"1000", "300", "200", "100", "0", "500", "0", "400"},
      {"250", "300", "200", "0", "50", "250", "0", "300"},
      {"100", "50", "0", "300", "0", "50", "250", "0"},
  };
  for (const Case& c : cases) {
    PITUZPg uz;
    uz.contributions[0] = A(c.c0);
    uz.differences[0] = A(c.d0);
    uz.differences[1] = A(c.d1);
    uz.amountDue = A(c.due);
    uz.overpayment = A(c.over);
    uz.Recalc();
    EXPECT_EQ(uz.available, A(c.avail));
    EXPECT_EQ(uz.dueAfter, A(c.after));
    EXPECT_EQ(uz.refund, A(c.refund));
  }
}

TEST_F(AttachPages, UzXmlPrintAndRefusals) {
  persons[1] = {};
  PITUZPg uz(7, persons);
  uz.differences[0] = A("300");
  uz.differences[1] = A("200");
  uz.contributions[0] = A("1000");
  uz.amountDue = A("100");
  uz.Recalc();
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(uz.WriteXml(parent));
  ExpectGolden(FirstChildText(parent), "pituz1");
  PITUZPg back;
  ASSERT_EQ(back.ReadXml(parent, true), 1);
  EXPECT_EQ(back.refund, A("400"));
  EXPECT_EQ(back.differences[1], A("200"));

  RecordingOutput out;
  uz.PrintInto(out, true);
  EXPECT_EQ(out.At("2"), "<none>");
  EXPECT_EQ(out.At("7"), "<none>");
  EXPECT_EQ(out.At("3"), "check:010");
  EXPECT_EQ(out.At("16"), "0,00");  // shown as zero
  EXPECT_EQ(out.At("17"), "");

  parent.FirstChild().GetChild("Naglowek").RemoveChild("WariantFormularza");
  parent.FirstChild().GetChild("Naglowek").AddChildText("WariantFormularza", "2");
  EXPECT_EQ(back.ReadXml(parent, false), -1);
  EXPECT_EQ(answers.lastText(), "");
  EXPECT_EQ(back.ReadXml(parent, true), -1);
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT/UZ(2)");

  uz.contributions[1] = A("-1");
  EXPECT_EQ(uz.Validate(), 7252);
  EXPECT_EQ(answers.lastText(), "Suma składek małżonka nie może być ujemna");
}

}  // namespace
