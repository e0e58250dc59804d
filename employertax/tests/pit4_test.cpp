// The monthly PIT-4: the payroll and bills of a month, the stored row, the
// totals, the printout's fields.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "employertax/pit4/pit4store.h"
#include "employertax/tests/payerfirm.h"
#include "firms/firmrecord.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace dao = platform::dao;

namespace pit4_test {

// The tests store payroll lists and bills for one firm and let ComputePit4Month turn them into a
// month's form. A payroll row carries the month of its list, while StorePayrollRef gives that list
// its day of payment, and the form gathers by that day; a test therefore stores a reference for
// each list besides its rows. A form saved with SavePit4 comes back in place of the computed
// figures, which stay beside it for comparison.
class Pit4Test : public PayrollDatabaseTest {
 protected:
  Pit4Test() {
    FirmRecord firm = LegalPersonPayerFirm();
    firm.SetTown("Łódź");
    firm.SetStreet("Piotrkowska");
    firm.SetHouseNumber("12");
    firm.SetTaxOffice("Urząd Skarbowy Łódź-Śródmieście");
    EXPECT_TRUE(firm.Save());
    GetProgramSettings().pit4CountZero = 0;
  }
  // The setting belongs to the whole program and outlives the test, so it goes to 1 whatever a
  // test left in it.
  ~Pit4Test() override { GetProgramSettings().pit4CountZero = 1; }

  // By default the row lands in group 1; otherSource sends it to group 8.
  void AddRow(int listMonth, const char* pesel, std::int32_t ee, const char* income, const char* zal,
              bool otherSource = false, const char* title = "011000") {
    PayrollEntry r;
    r.InitNew();
    r.PESEL = pesel;
    r.ee_id = ee;
    r.income = Amt(income);
    r.zal = Amt(zal);
    r.other_src = otherSource;
    r.tytul_ub = title;
    AddEntry(listMonth, r);
  }
  void AddEntry(int listMonth, const PayrollEntry& r) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    // AddNew starts the record and only Update stores it, so all fields are set between the two.
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(listMonth));
    r.Write(rs);
    rs.Update();
  }
  void AddBill(PackedDate date, const char* tax, bool flatRate) {
    StoreBill(FirmDb(), 1, date, "1000,00", tax, flatRate ? contractflag::kRyczalt : std::uint16_t{0});
  }
  void SetApprentices(bool on) {
    FirmRecord firm;
    // The stored firm is loaded first so that saving the flag keeps the address and the tax office
    // set in the constructor.
    ASSERT_TRUE(firm.Load(kFirm));
    firm.SetFlag(firmflag::kApprenticesOnPit4, on);
    ASSERT_TRUE(firm.Save());
  }

  static Pit4Form Form(int year, int month) {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = year;
    f.month = month;
    return f;
  }
};

TEST_F(Pit4Test, ThePayrollOfTheListsPaidInTheMonth) {
  // December's list paid on 5 January counts in January.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 5), M(2023, 12), M(2024, 1)));
  AddRow(M(2023, 12), "80010112345", 1, "4000,00", "300,40");
  // A second list of December's person paid in January, and the same
  // person without PESEL on a third: counted once.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 1), MakePackedDate(2024, 1, 31), M(2024, 1), M(2024, 2)));
  AddRow(M(2024, 1), "80010112345", 1, "1000,00", "100,20");
  AddRow(M(2024, 1), "*1", 1, "500,00", "50,00");
  // Another person without PESEL; the same person in group 8 counts there.
  AddRow(M(2024, 1), "*7", 7, "600,00", "60,00");
  AddRow(M(2024, 1), "80010112345", 1, "200,00", "20,00", true);
  // A zero advance is not counted but its corrections are.
  PayrollEntry zero;
  zero.InitNew();
  zero.PESEL = "90020254321";
  zero.ee_id = 2;
  zero.income = Amt("900,00");
  zero.podwyz_zal = Amt("11,00");
  zero.obniz_zal = Amt("12,00");
  zero.zwrot = Amt("13,00");
  AddEntry(M(2024, 1), zero);
  // A tax-free row adds nothing.
  PayrollEntry free;
  free.InitNew();
  free.PESEL = "70030398765";
  free.ee_id = 3;
  free.income = Amt("5000,00");
  free.zal = Amt("500,00");
  free.tax_free = true;
  AddEntry(M(2024, 1), free);

  Pit4Form january = Form(2024, 1);
  ASSERT_TRUE(ComputePit4Month(january)) << answers.lastText();
  EXPECT_TRUE(january.isNew);
  // Income: 4000 + 1000 + 500 + 600 = 6100. Advances: 300,40 + 100,20 + 50,00 + 60,00 = 510,60,
  // rounded to 511 for the whole group. The two taxpayers are employees 1 and 7; the 900,00 with a
  // zero advance and the tax-free 5000,00 stay out.
  EXPECT_EQ(january.Group(1), (Pit4Group{2, Amt("6100,00"), Amt("511,00")}));
  EXPECT_EQ(january.Group(8), (Pit4Group{1, Amt("200,00"), Amt("20,00")}));
  // Three different amounts, so that corrections put into each other's positions would show.
  EXPECT_EQ(january.At(Pit4Pos::k46), Amt("11,00"));
  EXPECT_EQ(january.At(Pit4Pos::k47), Amt("12,00"));
  EXPECT_EQ(january.At(Pit4Pos::k48), Amt("13,00"));
  EXPECT_EQ(january.payer.nip, "5260250274");
  EXPECT_EQ(january.payer.nameLine, "Stolarnia Dębowa Sp. z o.o.");
  EXPECT_EQ(january.payer.taxOffice, "Urząd Skarbowy Łódź-Śródmieście");

  Pit4Form december = Form(2023, 12);
  ASSERT_TRUE(ComputePit4Month(december));
  // The list of December exists but was paid in January, so December's own form has nothing in
  // group 1.
  EXPECT_EQ(december.Group(1), Pit4Group{});
}

TEST_F(Pit4Test, ZeroAdvancesAndApprentices) {
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 3), MakePackedDate(2024, 3, 29), M(2024, 3), M(2024, 4)));
  AddRow(M(2024, 3), "80010112345", 1, "3000,00", "0,00");
  AddRow(M(2024, 3), "05231500001", 2, "900,00", "0,00", false, "012100");
  AddRow(M(2024, 3), "05231500002", 3, "950,00", "10,00", false, "012100");
  // The third row has an advance and counts in every case. The first, with a zero advance, needs
  // countZero. The second, a zero advance under title 012100, needs both settings, so apprentices
  // alone still gives 1.
  const struct {
    bool countZero, apprentices;
    std::uint16_t count;
  } cases[] = {{false, false, 1}, {true, false, 2}, {true, true, 3}, {false, true, 1}};
  for (const auto& c : cases) {
    GetProgramSettings().pit4CountZero = c.countZero ? 1 : 0;
    SetApprentices(c.apprentices);
    Pit4Form f = Form(2024, 3);
    ASSERT_TRUE(ComputePit4Month(f));
    EXPECT_EQ(f.Group(1).count, c.count) << c.countZero << c.apprentices;
  }
}

TEST_F(Pit4Test, TheBillsOfTheMonthWithoutFlatRate) {
  AddBill(MakePackedDate(2024, 5, 1), "120,00", false);
  AddBill(MakePackedDate(2024, 5, 31), "80,00", false);
  AddBill(MakePackedDate(2024, 5, 15), "999,00", true);
  AddBill(MakePackedDate(2024, 6, 1), "77,00", false);
  Pit4Form f = Form(2024, 5);
  ASSERT_TRUE(ComputePit4Month(f));
  // The first and the last day of the month both belong to it: 120 + 80 = 200. The flat-rate bill
  // and the one of 1 June are left out.
  EXPECT_EQ(f.At(Pit4Pos::k50), Amt("200,00"));
  EXPECT_EQ(f.Collected(), Amt("200,00"));
}

TEST_F(Pit4Test, TheStoredRowWinsAndTheNewestSignerIsProposed) {
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 2), MakePackedDate(2024, 2, 28), M(2024, 2), M(2024, 3)));
  AddRow(M(2024, 2), "80010112345", 1, "3000,00", "200,00");
  Pit4Form stored = Form(2024, 2);
  ASSERT_TRUE(ComputePit4Month(stored));
  // The payroll gives 200,00 here; the changed figure shows later whether the stored or the
  // computed one is used.
  stored.Group(1).advances = Amt("150,00");
  stored.Group(3) = {2, Amt("2500,00"), Amt("90,00")};
  stored.At(Pit4Pos::k52) = Amt("4,00");
  // The empty second line and the Polish letters must come back unchanged and in their places.
  stored.explanation = {"Wpłata w terminie", "", "trzecia linia ąę", ""};
  stored.firstName = "Ewa";
  stored.lastName = "Dębska";
  ASSERT_TRUE(SavePit4(stored));

  Pit4Form again = Form(2024, 2);
  ASSERT_TRUE(ComputePit4Month(again));
  EXPECT_FALSE(again.isNew);
  EXPECT_EQ(again.groups, stored.groups);
  EXPECT_EQ(again.pos, stored.pos);
  EXPECT_EQ(again.explanation, stored.explanation);
  // Total is 150 + 90 = 240, and position 52 takes off 4, which leaves 236 to pay.
  EXPECT_EQ(again.Total(), Amt("240,00"));
  EXPECT_EQ(again.ToPay(), Amt("236,00"));
  EXPECT_TRUE(Pit4Differs(again, Pit4Computable::kAdv1));
  EXPECT_FALSE(Pit4Differs(again, Pit4Computable::kPay1));
  // Only figures that the lists and bills give are replaced: group 1 returns to 200,00 while the
  // typed group 3 stays.
  again.TakeComputed();
  EXPECT_FALSE(again.DiffersFromComputed());
  EXPECT_EQ(again.Group(3), stored.Group(3));

  Pit4Form later = Form(2024, 6);
  ASSERT_TRUE(ComputePit4Month(later));
  EXPECT_TRUE(later.isNew);
  EXPECT_EQ(later.firstName, "Ewa");
  EXPECT_EQ(later.lastName, "Dębska");
  // The signer is proposed from a form of an earlier month only; January comes before the stored
  // February and gets no name.
  Pit4Form earlier = Form(2024, 1);
  ASSERT_TRUE(ComputePit4Month(earlier));
  EXPECT_EQ(earlier.lastName, "");
}

// A read that fails opens no form: partial sums are never proposed.
TEST_F(Pit4Test, AFaultInAnyTableOpensNoForm) {
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 2), MakePackedDate(2024, 2, 28), M(2024, 2), M(2024, 3)));
  AddRow(M(2024, 2), "80010112345", 1, "3000,00", "200,00");
  // The pit4 table is among them because a failed read must not pass for a month without a stored
  // form.
  for (const char* table : {"payref", "payroll", "contract", "pit4"}) {
    Run(std::string("ALTER TABLE ") + table + " RENAME TO gone");
    Pit4Form f = Form(2024, 2);
    const std::size_t before = answers.asked().size();
    // EXPECT rather than ASSERT, so that a failed check still lets the table get its name back
    // below.
    EXPECT_FALSE(ComputePit4Month(f)) << table;
    EXPECT_GT(answers.asked().size(), before) << table;
    Run(std::string("ALTER TABLE gone RENAME TO ") + table);
  }
}

TEST(Pit4Totals, CollectedAndToPayNeverGoBelowZero) {
  // First case: 100 - 300 stops at 0. Second: 100 + 5 - 20 = 85. Third: position 52 lowers only
  // the sum to pay, 100 - 150 stopping at 0, while 100 stays collected.
  const struct {
    const char* advances;
    const char* p45;
    const char* p47;
    const char* p52;
    const char* collected;
    const char* toPay;
  } cases[] = {
      {"100,00", "0,00", "300,00", "0,00", "0,00", "0,00"},
      {"100,00", "5,00", "20,00", "0,00", "85,00", "85,00"},
      {"100,00", "0,00", "0,00", "150,00", "100,00", "0,00"},
  };
  for (const auto& c : cases) {
    Pit4Form f;
    f.Group(2).advances = Amt(c.advances);
    f.At(Pit4Pos::k45) = Amt(c.p45);
    f.At(Pit4Pos::k47) = Amt(c.p47);
    f.At(Pit4Pos::k52) = Amt(c.p52);
    EXPECT_EQ(f.Total(), Amt(c.advances));
    EXPECT_EQ(f.Collected(), Amt(c.collected)) << c.p47;
    EXPECT_EQ(f.ToPay(), Amt(c.toPay)) << c.p52;
  }
}

TEST(Pit4Explanation, FourLinesOfEightyCharacters) {
  const std::string ninety(90, 'x');
  // The carriage return is dropped with the line break, and the fifth line, e, has no place and is
  // lost.
  const auto lines = SplitPit4Explanation("a\r\n" + ninety + "\nc\nd\ne");
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], std::string(80, 'x'));
  EXPECT_EQ(lines[3], "d");
  // The limit counts characters, not bytes: ą is the 80th and stays whole although it takes two
  // bytes in UTF-8, and ę is cut off.
  const std::string polish = std::string(79, 'x') + "ąę";
  EXPECT_EQ(SplitPit4Explanation(polish)[0], std::string(79, 'x') + "ą");
  // Empty lines at the end are dropped, but the one in front stays, or b would move up to the
  // first line.
  EXPECT_EQ(JoinPit4Explanation({"", "b", "", ""}, "\n"), "\nb");
}

TEST(Pit4Print, TheFieldsOfEachMode) {
  // The expected texts need the decimal comma and the no-break space between thousands, whatever
  // format was set before.
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Pit4Form f;
  f.year = 2024;
  f.month = 3;
  f.payer.nip = "5260250274";
  f.payer.person = true;
  f.payer.nameLine = "Nowak Jan, 01.02.1970";
  f.payer.address[0] = "POLSKA";
  f.payer.address[9] = "Łódź";
  f.Group(1) = {3, Amt("12345,67"), Amt("1234,00")};
  f.At(Pit4Pos::k46) = Amt("1,50");
  f.explanation = {"pierwsza", "", "trzecia", ""};
  f.firstName = "Jan";
  f.lastName = "Nowak";
  // Position 51 is 1234,00 + 1,50 = 1235,50. The form's mode groups thousands and prints each
  // explanation line in a field of its own; the program's mode writes a decimal point without
  // grouping and puts all lines into field 54, the empty second one still marked by its
  // separators.
  const struct {
    int mode;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {kPit4PrintForm,
       {{"1", "5260250274"}, {"4", "03"}, {"5", "2024"}, {"7", "[001]"}, {"8", "Nowak Jan, 01.02.1970"},
        {"9", "POLSKA"}, {"18", "Łódź"}, {"19", "3"}, {"20", "12\u00a0345,67"}, {"21", "1\u00a0234"}, {"22", ""},
        {"43", "1\u00a0234"}, {"46", "1,50"}, {"51", "1\u00a0235,50"}, {"53", "1\u00a0235,50"}, {"52", ""},
        {"54.1", "pierwsza"}, {"54.3", "trzecia"}, {"55", "Jan"}, {"56", "Nowak"}}},
      {kPit4PrintProgram,
       {{"20", "12345.67"}, {"43", "1234"}, {"51", "1235.50"}, {"54", "pierwsza\xFF\xFE\xFF\xFEtrzecia"}}},
  };
  for (const auto& c : cases) {
    RecordingMaker out;
    out.Open("");
    ASSERT_TRUE(WritePit4Positions(f, out, c.mode));
    auto& fields = out.pages.back();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(fields[name], value) << c.mode << " " << name;
    EXPECT_EQ(fields.count("54.1"), c.mode == kPit4PrintProgram ? 0u : 1u);
  }
  // The period is the last two digits of the year, the letter M and the month in two digits.
  EXPECT_EQ(Pit4TransferPeriod(2024, 3), "24M03");
}

}  // namespace pit4_test
