// PIT/WZ from 2021: the part sums as rows change, the row checks, the
// element by variant and back, the stored sum check and the printed pages.
#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/tests/attachtest.h"

namespace pitwz_test {

using namespace attachtest;

WZ2_Row Row(const char* name, const char* id, const char* number, int month, const char* amount) {
  return {name, id, number, MakePackedDate(2023, month, 10), A(amount)};
}

class PitWz : public ::testing::Test {
 protected:
  PitWz() { Persons(persons, true); }
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedMsgBoxAnswers answers;
  TaxpayerIdFields persons[2];
};

TEST_F(PitWz, AmountEditsMoveTheSumAndNotifyNameEditsDoNot) {
  TestSheet sheet;
  WZ2_Pg page(7);
  page.taxYear = 2023;
  page.SetHost(&sheet);
  page.AddRow(WZ2_Pg::B, Row("Alfa", "5260250274", "FV/1", 3, "100.00"));
  EXPECT_TRUE(sheet.notes.empty());  // the return's own filling
  page.SetDisplayed(true);
  WZ2_Row edited = page.rows[0][0];
  edited.amount = A("150.00");
  page.EditRow(WZ2_Pg::B, 0, edited);
  EXPECT_EQ(page.sums[0], A("150.00"));
  edited.name = "Alfa sp. z o.o.";
  page.EditRow(WZ2_Pg::B, 0, edited);
  page.AddRow(WZ2_Pg::D, Row("Beta", "", "FV/2", 2, "20"));
  page.DeleteRow(WZ2_Pg::D, 0);
  EXPECT_EQ(sheet.Kinds(), (std::vector<AttachNote>{AttachNote::WzPartB, AttachNote::WzPartD, AttachNote::WzPartD}));
  EXPECT_EQ(page.sums[2], CAmount());
}

TEST_F(PitWz, RowsSortByDateThenNumberKeepingInsertion) {
  std::vector<WZ2_Row> list;
  for (const auto& r : {Row("a", "", "FV/2", 5, "1"), Row("b", "", "FV/1", 5, "1"), Row("c", "", "FV/9", 1, "1"),
                        Row("d", "", "FV/1", 5, "2")})
    InsertRowSortedWZ2(list, r);
  std::string order;
  for (const auto& r : list) order += r.name;
  EXPECT_EQ(order, "cbda");
}

TEST_F(PitWz, RowAndPageChecks) {
  struct Case { WZ2_Row row; bool receivable; int control; const char* dialog; const char* page; };
  const Case cases[] = {
      {Row("  ", "", "FV", 1, "1"), true, 8210, "Trzeba podać nazwę dłużnika", ""},  // the page checks what was stored
      {Row("", "", "FV", 1, "1"), false, 8210, "Trzeba podać nazwę wierzyciela", "Brak nazwy kontrahenta"},
      {Row("A", "12345678901", "FV", 1, "1"), true, 8212, "Niepoprawny PESEL", "Niepoprawny PESEL kontrahenta"},
      {Row("A", "1234567891", "FV", 1, "1"), true, 8212, "Niepoprawny NIP", "Niepoprawny NIP kontrahenta"},
      {Row("A", "80010112340", "", 1, "1"), true, 8213, "Trzeba podać numer faktury", "Brak numeru faktury"},
      {{"A", "", "FV", MakePackedDate(2024, 1, 1), A("1")}, true, 8214,
       "Data wystawienia faktury nie może być późniejsza niż z roku podatkowego", "Niepoprawna data wystawienia faktury"},
      {Row("A", "", "FV", 1, "0"), true, 8216, "Wartość nie może być zerowa", "Dług nie może być zerowy"},
      {Row("A  B", "5260250274", "FV  1", 1, "1"), true, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    WZ2_Row row = c.row;
    int control = -1;
    EXPECT_EQ(CheckRowWZ2(row, c.receivable, 2023, control), c.dialog);
    EXPECT_EQ(control, c.control);
    WZ2_Pg page;
    page.taxYear = 2023;
    page.rows[1] = {Row("ok", "", "FV/0", 1, "5"), c.row};
    ScopedMsgBoxAnswers box;
    EXPECT_EQ(page.Validate(), *c.page == 0);
    if (*c.page == 0) continue;
    EXPECT_EQ(box.lastText(), c.page);
    EXPECT_EQ(page.SelectedPart(), 1);
    EXPECT_EQ(page.SelectedRow(), 1);
  }
}

TEST_F(PitWz, GoldenByVariantReadsBackAndOtherPersonSkipped) {
  struct Case { int variant; int schema; const char* golden; };
  for (const Case& c : {Case{0, 0, "pitwzr2"}, Case{2, 1, "pitwz2-36"}, Case{1, 1, "pitwz2-36l"}}) {
    SCOPED_TRACE(c.golden);
    WZ2_Pg page(7);
    page.SetPerson(&persons[0]);
    page.variant = c.variant;
    page.schemaIndex = static_cast<std::uint8_t>(c.schema);
    page.taxYear = 2023;
    page.AddRow(WZ2_Pg::B, Row("Alfa", "5260250274", "FV/1", 3, "100"));
    page.AddRow(WZ2_Pg::B, Row("Beta", "", "FV/2", 4, "50.5"));
    page.AddRow(WZ2_Pg::E, Row("Gamma", "80010112340", "Z/7", 1, "12"));
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(page.WriteXml(parent));
    ExpectGolden(FirstChildText(parent), c.golden);
    WZ2_Pg back(7);
    back.SetPerson(&persons[0]);
    ASSERT_EQ(back.ReadXml(parent, true, 2023, c.variant), 1);
    EXPECT_EQ(back.schemaIndex, c.schema);
    EXPECT_EQ(back.sums, page.sums);
    ASSERT_EQ(back.rows[0].size(), 2u);
    EXPECT_EQ(back.rows[0][1].name, "Beta");
    EXPECT_EQ(back.rows[3][0].date, MakePackedDate(2023, 1, 10));
    EXPECT_EQ(answers.lastText(), "");
    WZ2_Pg spouse(7);
    spouse.SetPerson(&persons[1]);
    EXPECT_EQ(spouse.ReadXml(parent, true, 2023, c.variant), 1);
    EXPECT_EQ(spouse.rows[0].size(), c.variant == 2 ? 0u : 2u);  // only PIT-36 names the person
  }
}

TEST_F(PitWz, StoredSumMismatchAndRefusedVersions) {
  WZ2_Pg page(7);
  page.AddRow(WZ2_Pg::B, Row("Alfa", "", "FV/1", 3, "100"));
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(page.WriteXml(parent));
  XmlElemRef pos = parent.FirstChild().GetChild("PozycjeSzczegolowe");
  pos.RemoveChild("P_12");
  pos.AddChildText("P_12", "90.00");
  for (int i = 0; i < 100; ++i) pos.AddChildText("P_999", "1");  // hostile numbers: ignored
  WZ2_Pg back;
  ASSERT_EQ(back.ReadXml(parent, false, 2023, 0), 1);
  EXPECT_EQ(answers.lastText(),
            "Suma odczytanych pozycji części B. załącznika PIT/WZR nie zgadza się z odczytaną sumą tej części załącznika");
  EXPECT_EQ(back.rows[0].size(), 1u);

  XmlElemRef head = parent.FirstChild().GetChild("Naglowek");
  head.RemoveChild("WariantFormularza");
  head.AddChildText("WariantFormularza", "3");
  WZ2_Pg refused;
  EXPECT_EQ(refused.ReadXml(parent, true, 2023, 0), -1);
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT/WZR(3) v1-0E");
  EXPECT_EQ(refused.ReadXml(XmlElemRef::New("Zalaczniki"), true, 2023, 0), 0);
}

TEST_F(PitWz, ThreeBRowsAndOneDRowPrintOnTwoPages) {
  WZ2_Pg page(7);
  page.SetPerson(&persons[0]);
  page.taxYear = 2023;
  for (int i = 1; i <= 3; ++i) page.AddRow(WZ2_Pg::B, Row("B", "5260250274", ("FV/" + std::to_string(i)).c_str(), i, "10"));
  page.AddRow(WZ2_Pg::D, Row("D", "80010112340", "FV/9", 5, "7"));
  EXPECT_EQ(page.GetPageCount(), 2);
  RecordingOutput out;
  ASSERT_TRUE(page.PrintInto(out, 0));
  out.Make();
  ASSERT_EQ(out.sheets.size(), 2u);
  EXPECT_EQ(out.sheets[0]["1N"], "_________");
  EXPECT_EQ(out.sheets[0]["B.2.9"], "FV/2");
  EXPECT_EQ(out.sheets[0]["D.1.20"], "80010112340");
  EXPECT_EQ(out.sheets[0]["D.1.P"], "__________________");
  EXPECT_EQ(out.sheets[0].count("12"), 0u);
  EXPECT_EQ(out.sheets[1]["B.1.9"], "FV/3");
  EXPECT_EQ(out.sheets[1]["3"], "2");
  EXPECT_EQ(out.sheets[1]["12"], "30,00");
  EXPECT_EQ(out.sheets[1]["18"], "0,00");
  RecordingOutput list;
  page.PrintInto(list, 1);
  EXPECT_EQ(list.sheets.size(), 1u);
  WZ2_Pg empty;
  EXPECT_EQ(empty.GetPageCount(), 0);
}

}  // namespace pitwz_test
