// The yearly income card: the rows gathered by payout month and card, and
// the document as written (qpdf, pdftotext).
#include "payroll/print/incomecard.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/tests/printedfile.h"
#include "shell/web/producedfiles.h"

namespace {


// Drives the income card from hand-written table rows for one employee. The helpers put rows
// straight into payroll and pit4_zal, then a test either collects the card and compares amounts,
// or prints it and searches the text of the produced file. AddRow and Setup must agree on id_ and
// the PESEL, since rows are matched to the employee by them.
class IncomeCardTest : public PayrollDatabaseTest {
 protected:
  IncomeCardTest() {
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    id_ = AddEmployee("Wiśniewska", "Anna", "85010112345");
  }
  ~IncomeCardTest() override { quorin::SetOpenFileHandler(oldOpen_); }

  // A stored row of the list month.
  void AddRow(int listMonth, PayrollEntry e, bool underId = false) {
    e.ee_id = id_;
    // Under the ID key the row carries NoPeselKey(id_) instead of the PESEL, while ee_id stays the
    // same.
    e.PESEL = underId ? NoPeselKey(id_) : "85010112345";
    e.nazwisko = "Wiśniewska";
    e.imie = "Anna";
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", platform::dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    // Set after Write so that the list month given here is the one stored. Months are numbered
    // year * 12 + a month from 0: March 2024 is 2024 * 12 + 2 = 24290, which fits in 16 bits.
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(listMonth));
    rs.Update();
  }
  void AddAdvanceDate(int month, PackedDate paid) {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("pit4_zal", platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(month));
    WritePackedDate(rs, "pay_date", paid);
    rs.Update();
  }
  IncomeCardSetup Setup(int year) const {
    IncomeCardSetup s;
    s.firmId = kFirm;
    s.firmName = "Piekarnia Żytnia";
    s.year = year;
    s.employeeId = id_;
    s.pesel = "85010112345";
    s.nip = "5261040828";
    s.firstName = "Anna";
    s.surname = "Wiśniewska";
    return s;
  }

  // One amount goes into basic, gross and tax base, and zal is not set: a row has no advance
  // unless the test adds one.
  static PayrollEntry Pay(const char* basic) {
    PayrollEntry e;
    e.basic_salary = Amt(basic);
    e.gross = Amt(basic);
    e.tax_base = Amt(basic);
    return e;
  }

  std::int32_t id_ = 0;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

TEST_F(IncomeCardTest, RowsGoToTheirCardsAndEachCardPresentIsAPage) {
  // card is the index into data.cards; a null suffix means that the row stays on the main card and
  // no second one is expected.
  struct Case {
    bool taxFree, otherSrc, underId;
    int card;
    const char* suffix;
  } const cases[] = {
      {false, false, false, 0, nullptr},
      {false, false, true, 0, nullptr},  // a row kept under the ID key
      {false, true, false, 1, " z innych źródeł"},
      {true, false, false, 2, " nieopodatkowanych"},
      {true, true, false, 2, " nieopodatkowanych"},  // the untaxed card only
  };
  constexpr int kMarch = 2024 * 12 + 2;
  for (const Case& c : cases) {
    // The cases share one database, so the rows of the previous case would add to this one's sums.
    Run("DELETE FROM payroll");
    AddRow(kMarch, Pay("4000,00"));
    PayrollEntry extra = Pay("321,09");
    extra.tax_free = c.taxFree;
    extra.other_src = c.otherSrc;
    extra.additional = true;
    AddRow(kMarch, extra, c.underId);
    IncomeCardData data;
    ASSERT_TRUE(CollectIncomeCard(Setup(2024), data));
    // The 4000,00 row keeps card 0 present in each case. For a row both untaxed and from another
    // source, card 1 must be absent.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(data.present[k], k == 0 || k == c.card) << c.card << k;
    // On the main card both rows add up, 4000,00 + 321,09 = 4321,09; on a card of its own the
    // extra row stands alone.
    EXPECT_EQ(data.cards[c.card][2][CardAmount::kBasic], c.card == 0 ? Amt("4321,09") : Amt("321,09"));
    // Index 12 holds the year's total, equal to March (index 2) because no other month has rows.
    EXPECT_EQ(data.cards[c.card][12][CardAmount::kGross], data.cards[c.card][2][CardAmount::kGross]);

    // Counted before printing, to show below that a single card brings up no message about several
    // pages.
    const std::size_t asked = answers.asked().size();
    ASSERT_TRUE(PrintIncomeCard(Setup(2024)));
    const std::string text = PrintedFileText(kFirm, c.suffix ? 2 : 1);
    EXPECT_NE(text.find("Karta przychodów za rok 2024"), std::string::npos) << text;
    if (c.suffix) {
      EXPECT_NE(text.find(std::string("Karta przychodów") + c.suffix + " za rok 2024"), std::string::npos);
      EXPECT_EQ(answers.lastText(), "Dokument składa się z więcej niż jednej strony (karty)");
    } else {
      EXPECT_EQ(answers.asked().size(), asked);
    }
    EXPECT_NE(text.find("Anna Wiśniewska"), std::string::npos);
    EXPECT_NE(text.find("5261040828"), std::string::npos);
  }
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Karta przychodów za 2024");
}

TEST_F(IncomeCardTest, ThePayoutDateDecidesTheMonthAndTheAdvanceDatesShowWhereThereIsAnAdvance) {
  // December 2023 paid in January 2024: January of the 2024 card.
  constexpr int kDecember2023 = 2023 * 12 + 11, kJanuary = 2024 * 12, kFebruary = kJanuary + 1;
  // Payout on 10 January 2024 moves the December list to index 0 of the 2024 card. February gets
  // no such record and is expected in its own month, index 1.
  ASSERT_TRUE(StorePayrollRef(kFirm, kDecember2023, MakePackedDate(2024, 1, 10), kDecember2023, kJanuary));
  PayrollEntry december = Pay("511,11");
  december.zal = Amt("12,00");
  AddRow(kDecember2023, december);
  AddRow(kFebruary, Pay("622,22"));  // no advance
  AddAdvanceDate(kJanuary, MakePackedDate(2024, 2, 20));
  AddAdvanceDate(kFebruary, MakePackedDate(2024, 3, 20));
  // This is a January as well: if the year were ignored, its date could take the place of 20
  // February 2024 at index 0.
  AddAdvanceDate(kJanuary + 12, MakePackedDate(2025, 2, 20));  // the next year: not read

  IncomeCardData data;
  ASSERT_TRUE(CollectIncomeCard(Setup(2023), data));
  // The December list must be missing from the 2023 total too, or its income would count in both
  // years.
  EXPECT_TRUE(data.cards[0][12][CardAmount::kBasic].IsZero());
  ASSERT_TRUE(CollectIncomeCard(Setup(2024), data));
  EXPECT_EQ(data.cards[0][0][CardAmount::kBasic], Amt("511,11"));
  EXPECT_EQ(data.cards[0][1][CardAmount::kBasic], Amt("622,22"));
  EXPECT_EQ(data.advanceDates[0], MakePackedDate(2024, 2, 20));
  EXPECT_EQ(data.advanceDates[1], MakePackedDate(2024, 3, 20));
  for (std::size_t m = 2; m < 12; ++m) EXPECT_EQ(data.advanceDates[m], 0) << m;

  ASSERT_TRUE(PrintIncomeCard(Setup(2024)));
  const std::string text = PrintedFileText(kFirm, 1);
  EXPECT_NE(text.find(FormatPackedDate(MakePackedDate(2024, 2, 20))), std::string::npos) << text;
  // February's date was collected above but must not be printed, as its row has no advance;
  // January's row has 12,00.
  EXPECT_EQ(text.find(FormatPackedDate(MakePackedDate(2024, 3, 20))), std::string::npos) << text;
  // The running income of February and the year's total.
  EXPECT_NE(text.find("1 133,33"), std::string::npos) << text;
}

TEST_F(IncomeCardTest, TheUnionDuesReduceTheAdditionsUntil2022AndHaveTheirOwnColumnFrom2023) {
  struct Case {
    int year;
    const char* shown;
    const char* notShown;
  } const cases[] = {
      {2021, "100,05", "123,45"},
      {2022, "100,05", "123,45"},
      {2023, "123,45", "100,05"},
  };
  for (const Case& c : cases) {
    Run("DELETE FROM payroll");
    PayrollEntry e = Pay("700,00");
    // 123,45 - 23,40 = 100,05: the reduced addition is looked for up to 2022, the full one from
    // 2023, and the other figure must be absent.
    e.dodatek1 = Amt("123,45");
    e.unions = Amt("23,40");
    AddRow(c.year * 12 + 4, e);
    ASSERT_TRUE(PrintIncomeCard(Setup(c.year)));
    const std::string text = PrintedFileText(kFirm, 1);
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.year << text;
    EXPECT_EQ(text.find(c.notShown), std::string::npos) << c.year;
    // The dues themselves appear only from 2023, when they are no longer hidden in the reduced
    // addition.
    EXPECT_EQ(text.find("23,40") != std::string::npos, c.year >= 2023) << c.year;
    EXPECT_EQ(text.find("ulga dla klasy") != std::string::npos, c.year == 2022) << c.year;
  }
}

TEST_F(IncomeCardTest, TheThreeLatestContractsWithoutAnnexesAndNoCardAfterADatabaseError) {
  std::vector<EmploymentRec> list;
  for (int year = 2020; year <= 2023; ++year) {
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(year, 1, 1);
    e.thru_date = MakePackedDate(year, 12, 31);
    e.indef = 0;
    list.push_back(e);
  }
  // The annex starts later than the four contracts, so if it counted it would come first and push
  // 2021 off the list.
  EmploymentRec annex = list.back();
  annex.from_date = MakePackedDate(2023, 7, 1);
  annex.annex = 1;
  list.push_back(annex);
  ASSERT_TRUE(SaveEmployments(kFirm, id_, list));
  IncomeCardData data;
  ASSERT_TRUE(CollectIncomeCard(Setup(2024), data));
  // Latest first; 2020 is the fourth contract back and drops out.
  const std::vector<std::string> periods = {
      FormatPackedDate(MakePackedDate(2023, 1, 1)) + " .. " + FormatPackedDate(MakePackedDate(2023, 12, 31)),
      FormatPackedDate(MakePackedDate(2022, 1, 1)) + " .. " + FormatPackedDate(MakePackedDate(2022, 12, 31)),
      FormatPackedDate(MakePackedDate(2021, 1, 1)) + " .. " + FormatPackedDate(MakePackedDate(2021, 12, 31)),
  };
  EXPECT_EQ(data.periods, periods);

  // The rows cannot be read: the error shown and no card passing a part of
  // the year for the whole.
  AddRow(2024 * 12, Pay("100,00"));
  // Both counts are taken before the failure, so that the checks below see only what the failed
  // print adds.
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  const std::size_t asked = answers.asked().size();
  // Renaming the table makes reading the rows fail while the rest of the database stays usable.
  Run("ALTER TABLE payroll RENAME TO payroll_moved");
  EXPECT_FALSE(PrintIncomeCard(Setup(2024)));
  EXPECT_GT(answers.asked().size(), asked);
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}
