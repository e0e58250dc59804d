// The yearly PIT-4R: its editions by year, the numbering of each layout and
// the twelve monthly PIT-4 rows summed into it.
#include <gtest/gtest.h>

#include <string>

#include "employertax/pit4/pit4store.h"
#include "employertax/pit4r/pit4rform.h"
#include "employertax/tests/yearlytest.h"
#include "employertax/tests/payerfirm.h"
#include "firms/firmrecord.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/taxmonths.h"
#include "payroll/tests/payrolltest.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace {

TEST(Pit4rVariants, TheEditionATaxYearRequires) {
  const struct {
    int year;
    const char* name;
    const char* schema;
    const char* nameSpace;
  } cases[] = {
      {2010, "PIT-4R(3)", "", ""},
      {2018, "PIT-4R(8)", "1-0E", "/wzor/2018/12/06/6329/"},
      {2019, "PIT-4R(9)", "1-2E", "/wzor/2020/08/19/9863/"},
      {2022, "PIT-4R(12)", "3-0E", "/wzor/2022/12/12/11983/"},
      {2024, "PIT-4R(13)", "1-0E", "/wzor/2023/11/07/12978/"},
  };
  for (const auto& c : cases) {
    const Pit4rVariant& v = Pit4rVariantAt(Pit4rRequiredVariant(c.year));
    EXPECT_STREQ(v.name, c.name) << c.year;
    EXPECT_STREQ(v.schemaVersion, c.schema) << c.year;
    EXPECT_STREQ(v.nameSpace, c.nameSpace) << c.year;
  }
  EXPECT_NE(Pit4rPaymentWarning(0).find("poz. od 167 do 178 lub wpłacenia ich w niepełnej wysokości, niniejsza"),
            std::string::npos);
  EXPECT_NE(Pit4rPaymentWarning(1).find("wysokości niniejsza"), std::string::npos);
  EXPECT_NE(Pit4rPaymentWarning(12).find("poz. od 146 do 157"), std::string::npos);
  EXPECT_EQ(Pit4rRoundingNote(3), "");
}

// Every layout ends at the variant's last position, and its rows stand where
// the official forms put them.
TEST(Pit4rLayout, ThePositionsOfEachVariant) {
  const struct {
    int variant;
    int count1, wage7, row1, row5, row12, explanation, firstPostponement;
    std::size_t postponements;
  } cases[] = {
      {0, 19, 37, 43, 91, 167, 179, 180, 0},  {4, 9, 27, 33, 81, 157, 169, 170, 0},
      {6, 9, 27, 33, 0, 141, 153, 154, 0},     {7, 9, 27, 33, 105, 157, 169, 170, 0},
      {10, 10, 28, 34, 106, 158, 170, 171, 0}, {11, 10, 28, 34, 106, 146, 158, 159, 6},
      {13, 10, 28, 34, 106, 146, 158, 159, 12}, {14, 10, 28, 34, 106, 146, 183, 184, 12},
  };
  for (const auto& c : cases) {
    const Pit4rLayout l = Pit4rLayoutOf(c.variant);
    EXPECT_EQ(l.counts[0], c.count1) << c.variant;
    EXPECT_EQ(l.rows[kWageAdvances][6], c.wage7) << c.variant;
    EXPECT_EQ(l.rows[kOtherAdvances][0], c.row1) << c.variant;
    EXPECT_EQ(l.rows[kExtraForLastYear][0], c.row5) << c.variant;
    EXPECT_EQ(l.rows[kExtraForLastYear][4], 0) << c.variant;
    EXPECT_EQ(l.rows[kToTransfer][0], c.row12) << c.variant;
    EXPECT_EQ(l.explanation, c.explanation) << c.variant;
    EXPECT_EQ(l.firstPostponement, c.firstPostponement) << c.variant;
    EXPECT_EQ(l.postponedMonths.size(), c.postponements) << c.variant;
    const int last = c.postponements ? l.firstPostponement + static_cast<int>(c.postponements) - 1 : l.explanation;
    EXPECT_EQ(last, Pit4rVariantAt(c.variant).lastPosition) << c.variant;
  }
  const Pit4rLayout v14 = Pit4rLayoutOf(14);
  EXPECT_EQ(v14.choice, 158);
  EXPECT_EQ(v14.rows[kMonthReduction][0], 159);
  EXPECT_EQ(v14.rows[kToPay][11], 182);
  EXPECT_EQ(Pit4rLayoutOf(7).rows[kArt41Advances][0], 45);
}

TEST(Pit4rPrint, TheFieldsOfTwoEditions) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Pit4rData d;
  d.year = 2024;
  d.payer.nip = "5260250274";
  d.payer.natural = false;
  d.officeName = "Urząd Skarbowy Łódź-Śródmieście";
  d.displayText = "Stolarnia Dębowa Sp. z o.o.";
  d.correctionKind = 2;
  d.counts[0] = 3;
  d.At(kToTransfer, 0) = Amt("1234,00");
  d.At(kToTransfer, 1) = Amt("0,00");
  d.At(kMonthReduction, 11) = Amt("10,50");
  d.At(kToPay, 11) = Amt("5,25");
  d.explanation[0] = "pierwsza";
  d.explanation[2] = "trzecia";
  d.postponed[3] = true;
  d.fillerFirstName = "Ewa";
  d.fillerSurname = "Dębska";
  const struct {
    int variant;
    int mode;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {14, 0, {{"1", "5260250274"}, {"2", "REF-1"}, {"4", "2024"}, {"6", "[001]"}, {"7", "[001]"}, {"8", "[010]"},
               {"9", "Stolarnia Dębowa Sp. z o.o."}, {"10", "3"}, {"11", ""}, {"146", "1\u00a0234"}, {"147", ""},
               {"158", "[010]"}, {"170", "10,50"}, {"182", "5,25"}, {"183.1", "pierwsza"}, {"183.2", ""},
               {"183.3", "trzecia"}, {"184", "[00]"}, {"187", "[01]"}, {"196", "Ewa Dębska"}}},
      {14, 2, {{"146", "1234"}, {"183", "pierwsza\xFF\xFE\xFF\xFEtrzecia"}}},
      {5, 1, {{"6", "[001]"}, {"7", "[010]"}, {"8", "Stolarnia Dębowa Sp. z o.o."}, {"9", "3"}, {"157", "1\u00a0234"},
              {"169.1", "pierwsza"}, {"170", "Ewa"}, {"171", "Dębska"}}},
  };
  for (const auto& c : cases) {
    d.variant = c.variant;
    RecordingMaker out;
    out.Open("");
    ASSERT_TRUE(WritePit4rPositions(d, out, c.mode, "REF-1"));
    auto& fields = out.pages.back();
    for (const auto& [name, value] : c.expected) EXPECT_EQ(fields[name], value) << c.variant << " " << name;
  }
}

class Pit4rSumTest : public PayrollDatabaseTest {
 protected:
  // The monthly form of the month stored as the PIT-4 window stores it.
  static void Store(int month, const char* advances, const char* p47, const char* bonus, const std::string& text) {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = 2024;
    f.month = month;
    f.Group(1) = {3, Amt("9000,00"), Amt(advances)};
    f.Group(8) = {1, Amt("500,00"), Amt("10,00")};
    f.At(Pit4Pos::k47) = Amt(p47);
    f.At(Pit4Pos::k52) = Amt(bonus);
    f.explanation = SplitPit4Explanation(text);
    ASSERT_TRUE(SavePit4(f));
  }
  static Pit4rData Data(int variant) {
    Pit4rData d;
    d.firmId = kFirm;
    d.year = 2024;
    d.variant = variant;
    return d;
  }
};

TEST_F(Pit4rSumTest, TheMonthsOfTheYearAndTheMissingOnes) {
  for (int m = 1; m <= 12; ++m) {
    if (m == 6 || m == 7) continue;
    std::string text;
    // Eleven lines in all: three in each of the first three months, two in April.
    if (m <= 3) text = "linia " + std::to_string(m) + "a\nlinia " + std::to_string(m) + "b\n" + std::string(100, 'x');
    if (m == 4) text = "linia 4a\nlinia 4b";
    // March: the overpayment exceeds the advances; April: the fee exceeds the tax.
    Store(m, m == 3 ? "100,00" : "800,00", m == 3 ? "500,00" : "0,00", m == 4 ? "900,00" : "4,00", text);
  }
  RecordingPit4rPrompter ui;
  Pit4rData d = Data(10);
  ASSERT_TRUE(SumMonthlyPit4(d, ui)) << answers.lastText();
  EXPECT_EQ(ui.question, "Brak deklaracji PIT-4 za CZE., LIP. 2024 roku.\nPrzyjąć zera i kontynuować?");
  EXPECT_EQ(d.counts[0], 3);
  EXPECT_EQ(d.At(kOtherAdvances, 0), Amt("10,00"));
  EXPECT_EQ(d.At(kToTransfer, 0), Amt("806,00"));
  EXPECT_EQ(d.At(kTaxCollected, 2), CAmount());  // 110 - 500 stops at zero
  EXPECT_EQ(d.At(kToTransfer, 3), CAmount());   // 810 - 900
  EXPECT_EQ(d.At(kTaxCollected, 5), CAmount());
  for (int row = 0; row < kPit4rRows; ++row)
    for (int m = 0; m < 12; ++m) EXPECT_FALSE(d.At(row, m).IsNegative()) << row << " " << m;
  // Nine lines of three months' explanations, a line of 100 cut to 80.
  EXPECT_NE(ui.cut.find("linia 3a"), std::string::npos);
  EXPECT_EQ(d.explanation[0], "linia 1a");
  EXPECT_EQ(d.explanation[2], std::string(80, 'x'));
  EXPECT_EQ(d.explanation[8], std::string(80, 'x'));

  RecordingPit4rPrompter no;
  no.accept = false;
  Pit4rData declined = Data(14);
  EXPECT_FALSE(SumMonthlyPit4(declined, no));
  EXPECT_FALSE(declined.isNew);
}

// PIT-4R is made from the monthly PIT-4 rows, and each month's PIT-4 of the
// lists paid in it (the advances are withheld in the month of payment, PIT
// act art. 42 ust. 2 pkt 1 with art. 32 ust. 1). 6 000,00 a month in 2022:
// social contributions 822,60 (the PIT-4's payments of the month 5 177,40),
// costs 250,00; paid from July (12 %, the
// reducing 300,00) a base of 4 927 gives 591,24 - 300,00 = 291; paid in June
// (17 %, 425,00, the middle-class relief of (6 000,00 x 6,68 % - 380,50) /
// 17 % = 119,41) a base of 4 808 gives 817,36 - 425,00 = 392. A PIT-4 the
// lists no longer give is named beside what they give, by the list command
// and by PIT-4R, which asks whether to declare it as stored (No the default:
// nothing filled); saved anew from the lists the months are declared as paid:
// - July's PIT-4 stored (291), then June's list paid on 5 July: July 582
//   (2 x 291);
// - June's list paid on 30 June and its PIT-4 stored (392), July's (291),
//   then June's payout moved to 5 July (July's lists 291 + 392 = 683 until
//   June's is recalculated by July's rules) and the list recalculated: June
//   0, July 582.
class Pit4rOfTheListsTest : public Pit4rSumTest {
 protected:
  Pit4rOfTheListsTest() {
    FirmRecord firm = LegalPersonPayerFirm();
    EXPECT_TRUE(firm.Save());
    StorePublicParms();
    ee = AddEmployee("Nowak", "Anna", "80010112345");
    Employ(D(2022, 1, 1));
    old = SetTaxMonthsChangedHandler(TellStalePit4Months);
  }
  ~Pit4rOfTheListsTest() override { SetTaxMonthsChangedHandler(old); }
  // Her whole-time employment on 6 000,00 from the day, title 01 10 from its
  // month.
  void Employ(PackedDate from) {
    EmploymentRec e = EmploymentFrom(from);
    e.fraction = CFraction(1, 1);
    e.wynagr = Amt("6000,00");
    EXPECT_TRUE(SaveEmployments(kFirm, ee, {e}));
    EeParmsRec p;
    p.Clear();
    p.tytul_ub = "011000";
    EXPECT_TRUE(p.SaveForMonth(kFirm, ee, CMonth(PackedYear(from), PackedMonth(from))));
  }
  // A PIT-4 of the month typed in by hand: one taxpayer, 5 000,00, 300,00.
  static void TypedPit4(int year, int month) {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = year;
    f.month = month;
    f.Group(1) = {1, Amt("5000,00"), Amt("300,00")};
    ASSERT_TRUE(SavePit4(f));
  }
  static PayrollListSetup Setup(int list, PackedDate payout) {
    PayrollListSetup s;
    s.firmId = kFirm;
    s.months = {list, list, list + 1, payout};
    return s;
  }
  // The list of the month paid on the day, made by its command.
  void List(int month, PackedDate payout, int year = 2022) {
    const int list = M(year, month);
    ASSERT_TRUE(StorePayrollRef(kFirm, list, payout, list, list + 1));
    PayRefTable refs(kFirm);
    PriorListSums sums(kFirm, list);
    ASSERT_TRUE(sums.Build(refs, payout, list));
    PayrollListSetup s = Setup(list, payout);
    s.prior = &sums;
    ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone) << answers.lastText();
  }
  // The month's PIT-4 saved from the lists, as "Aktualizuj" and OK do.
  static void SaveFromLists(int month) {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = 2022;
    f.month = month;
    ASSERT_TRUE(ComputePit4Month(f));
    f.TakeComputed();
    ASSERT_TRUE(SavePit4(f));
  }
  static Pit4rData Year2022() {
    Pit4rData d;
    d.firmId = kFirm;
    d.year = 2022;
    d.variant = Pit4rRequiredVariant(2022);
    return d;
  }
  std::int32_t ee = 0;
  TaxMonthsChanged old;
};

TEST_F(Pit4rOfTheListsTest, AJuneListPaidInJulyAfterJulysPit4) {
  ASSERT_NO_FATAL_FAILURE(List(7, D(2022, 7, 31)));
  ASSERT_NO_FATAL_FAILURE(SaveFromLists(7));
  ASSERT_NO_FATAL_FAILURE(List(6, D(2022, 7, 5)));
  const std::string july =
      "LIP.2022: należności (wynagrodzenia) w PIT-4 5\u00a0177,40, wg list płac i rachunków 10\u00a0354,80; "
      "zaliczki (wynagrodzenia) w PIT-4 291,00, wg list płac i rachunków 582,00";
  EXPECT_EQ(answers.lastText(),
            "Zapisana zmiana zmieniła to, co dają listy płac wypłacone w tych miesiącach, a zapisane za nie "
            "deklaracje PIT-4 tego nie zawierają:\n" +
                july +
                "\nOtwórz PIT-4 tych miesięcy, zaktualizuj je („Aktualizuj”) i zapisz: PIT-4R bierze zapisane "
                "deklaracje PIT-4.");

  // Asked, No the default: No fills nothing.
  RecordingPit4rPrompter ui;
  Pit4rData d = Year2022();
  EXPECT_FALSE(SumMonthlyPit4(d, ui));
  EXPECT_FALSE(d.isNew);
  EXPECT_EQ(ui.stale,
            "Deklaracje PIT-4 tych miesięcy nie odpowiadają listom płac wypłaconym w tych miesiącach i rachunkom z "
            "ich dat (zaliczki pobiera się w miesiącu wypłaty, art. 42 ust. 2 pkt 1 i art. 32 ust. 1 ustawy o "
            "podatku dochodowym od osób fizycznych):\n" +
                july +
                "\nCzy wypełnić PIT-4R z zapisanych deklaracji PIT-4 tak, jak są (np. poprawionych celowo albo już "
                "złożonych)?\nJeśli nie, otwórz PIT-4 tych miesięcy, zaktualizuj je („Aktualizuj”) i zapisz, a "
                "potem wypełnij PIT-4R ponownie.");
  EXPECT_TRUE(ui.question.empty());
  EXPECT_TRUE(ui.told.empty()) << ui.told;

  // Yes declares the stored PIT-4 as it is: July 291.
  RecordingPit4rPrompter yes;
  yes.acceptStale = true;
  Pit4rData kept = Year2022();
  ASSERT_TRUE(SumMonthlyPit4(kept, yes)) << yes.told;
  EXPECT_EQ(kept.At(kWageAdvances, 6), Amt("291,00"));
  EXPECT_FALSE(yes.stale.empty());

  ui.stale.clear();

  ASSERT_NO_FATAL_FAILURE(SaveFromLists(7));
  Pit4rData again = Year2022();
  ASSERT_TRUE(SumMonthlyPit4(again, ui)) << ui.told;
  EXPECT_TRUE(ui.stale.empty()) << ui.stale;
  EXPECT_EQ(again.At(kWageAdvances, 6), Amt("582,00"));
  EXPECT_EQ(again.At(kWageAdvances, 5), CAmount());
}

TEST_F(Pit4rOfTheListsTest, AJunePayoutMovedToJuly) {
  ASSERT_NO_FATAL_FAILURE(List(6, D(2022, 6, 30)));
  ASSERT_NO_FATAL_FAILURE(SaveFromLists(6));
  ASSERT_NO_FATAL_FAILURE(List(7, D(2022, 7, 31)));
  ASSERT_NO_FATAL_FAILURE(SaveFromLists(7));
  const PayrollListSetup june = Setup(M(2022, 6), D(2022, 6, 30));
  ASSERT_TRUE(StoreChangedPayrollRef(kFirm, june.months, D(2022, 7, 5), M(2022, 6), M(2022, 7), false));
  // The move names both months: June's list, not recalculated yet, still
  // withholds 392 in July.
  EXPECT_NE(answers.lastText().find("\nCZE.2022: liczba podatników (wynagrodzenia) w PIT-4 1, wg list płac i "
                                    "rachunków 0; należności (wynagrodzenia) w PIT-4 5\u00a0177,40, wg list płac "
                                    "i rachunków 0,00; zaliczki (wynagrodzenia) w PIT-4 392,00, wg list płac i "
                                    "rachunków 0,00\nLIP.2022: należności (wynagrodzenia) w PIT-4 5\u00a0177,40, "
                                    "wg list płac i rachunków 10\u00a0354,80; zaliczki (wynagrodzenia) w PIT-4 "
                                    "291,00, wg list płac i rachunków 683,00\n"),
            std::string::npos)
      << answers.lastText();
  // The advance of a payout in July is July's (12 %, 300,00): recalculated.
  PayRefTable refs(kFirm);
  PriorListSums sums(kFirm, M(2022, 6));
  ASSERT_TRUE(sums.Build(refs, D(2022, 7, 5), M(2022, 6)));
  PayrollListSetup moved = Setup(M(2022, 6), D(2022, 7, 5));
  moved.prior = &sums;
  const std::size_t before = answers.asked().size();
  ASSERT_EQ(RecalculatePayrollList(moved, nullptr), PayrollListResult::kDone) << answers.lastText();
  // Told before the list's closing message: July's 291 against 582.
  ASSERT_EQ(answers.asked().size(), before + 2);
  EXPECT_EQ(answers.asked().back().text, "Lista płac została przeliczona");
  EXPECT_NE(answers.asked()[before].text.find("\nLIP.2022: należności (wynagrodzenia) w PIT-4 5\u00a0177,40, wg "
                                              "list płac i rachunków 10\u00a0354,80; zaliczki (wynagrodzenia) w "
                                              "PIT-4 291,00, wg list płac i rachunków 582,00\n"),
            std::string::npos)
      << answers.asked()[before].text;

  RecordingPit4rPrompter ui;
  Pit4rData d = Year2022();
  EXPECT_FALSE(SumMonthlyPit4(d, ui));
  EXPECT_NE(ui.stale.find("\nCZE.2022: liczba podatników"), std::string::npos) << ui.stale;
  EXPECT_NE(ui.stale.find("\nLIP.2022: należności"), std::string::npos) << ui.stale;
  ui.stale.clear();

  ASSERT_NO_FATAL_FAILURE(SaveFromLists(6));
  ASSERT_NO_FATAL_FAILURE(SaveFromLists(7));
  Pit4rData again = Year2022();
  ASSERT_TRUE(SumMonthlyPit4(again, ui)) << ui.told;
  EXPECT_TRUE(ui.stale.empty()) << ui.stale;
  EXPECT_EQ(again.At(kWageAdvances, 5), CAmount());
  EXPECT_EQ(again.At(kWageAdvances, 6), Amt("582,00"));
}

// The months of the year before the payout of its first list and its first
// bill were kept without them: a PIT-4 of March typed in by hand is declared
// as it is, though the firm had a list in December 2021. A list withholds in
// the month it is paid (PIT act art. 42 ust. 2 pkt 1): December 2024's paid
// on 10 January 2025 makes no month of 2024 compared, a December 2024 typed
// in by hand declared as it is, and January 2025 the first of 2025.
TEST_F(Pit4rOfTheListsTest, TheMonthsBeforeTheYearsFirstListAreTakenAsStored) {
  Employ(D(2021, 12, 1));
  ASSERT_NO_FATAL_FAILURE(List(12, D(2021, 12, 31), 2021));
  ASSERT_NO_FATAL_FAILURE(TypedPit4(2022, 3));
  ASSERT_NO_FATAL_FAILURE(List(6, D(2022, 6, 30)));
  ASSERT_NO_FATAL_FAILURE(SaveFromLists(6));

  RecordingPit4rPrompter ui;
  Pit4rData d = Year2022();
  ASSERT_TRUE(SumMonthlyPit4(d, ui)) << ui.told;
  EXPECT_TRUE(ui.stale.empty()) << ui.stale;
  EXPECT_EQ(d.At(kWageAdvances, 2), Amt("300,00"));
  EXPECT_EQ(d.At(kWageAdvances, 5), Amt("392,00"));

  ASSERT_NO_FATAL_FAILURE(List(12, D(2025, 1, 10), 2024));
  ASSERT_NO_FATAL_FAILURE(TypedPit4(2024, 12));
  std::vector<std::string> lines;
  ASSERT_TRUE(StalePit4Months(kFirm, 2024, {}, false, lines));
  EXPECT_TRUE(lines.empty()) << lines.front();
  ASSERT_NO_FATAL_FAILURE(TypedPit4(2025, 1));
  ASSERT_TRUE(StalePit4Months(kFirm, 2025, {1}, false, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("STY.2025: ", 0), 0u) << lines[0];
}

TEST_F(Pit4rSumTest, AFaultInTheMonthlyRowsOpensNoForm) {
  Store(1, "800,00", "0,00", "0,00", "");
  Run("ALTER TABLE pit4 RENAME TO gone");
  RecordingPit4rPrompter ui;
  Pit4rData d = Data(14);
  EXPECT_FALSE(SumMonthlyPit4(d, ui));
  EXPECT_TRUE(ui.question.empty());
  EXPECT_FALSE(answers.asked().empty());
  Run("ALTER TABLE gone RENAME TO pit4");
}

}  // namespace
