// The printouts of a payroll list: made from the stored rows, the pages as
// drawn and the files as written (qpdf, pdftotext).
#include "payroll/print/payrollprint.h"

#include <gtest/gtest.h>

#include "docgen/callbacks.h"
#include "ledger/print/printout.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/tests/printedfile.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::RunCommand;

// Matches may overlap, because the search resumes one byte after the last hit and not behind it:
// "aa" is found twice in "aaa". An absent string gives 0.
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// An amount as pdftotext gives it back: grouped with plain spaces.
std::string AsPrinted(const CAmount& a) {
  // FormatEx groups the digits with the no-break space, two bytes in UTF-8 (C2 A0), while
  // pdftotext's output has a plain blank there. The loop turns each such pair into one blank and
  // copies the other bytes as they are, so Polish letters or a minus would pass through whole.
  const std::string s = a.FormatEx(true, 2, false, false, true);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool nbsp = s.compare(i, 2, "\xC2\xA0") == 0;
    out += nbsp ? ' ' : s[i];
    // Steps over the second byte of the pair. Without it a stray A0 would follow each blank and no
    // grouped amount would be found in the text.
    if (nbsp) ++i;
  }
  return out;
}

// Gives each test a May 2024 list of ten people and a way to look at a print from two sides:
// `pages` holds what was drawn, LastFileText what the finished PDF says. Tests that need other
// people or another month add them and make a list again, since a list holds the people known when
// it was made.
class PayrollPrintTest : public PayrollDatabaseTest {
 protected:
  PayrollPrintTest() {
    StorePublicParms();
    // Stands in for the program's own way of opening a finished file: it launches nothing and
    // reports success. The previous handler is kept so that the destructor can put it back.
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    printout::SetPageCapture(&pages);
    // Ten people of group A but the last (group B).
    for (int i = 0; i < 10; ++i)
      Hire("Kowalczykowska-Wiśniewska" + std::to_string(i), "Jan", std::to_string(80010112340LL + i),
           i == 9 ? "B" : "A", "", "5000,00");
    // Comes after the hiring and the public parameters, as the rows are worked out from both.
    CreateMay();
  }
  // Stores a person and one employment from 1 January 2023 at the given monthly pay, and returns
  // the person's id. The group is what the print filters select by, so a group nobody else has
  // picks out a single person.
  std::int32_t Hire(const std::string& surname, const std::string& firstName, const std::string& pesel,
                    const char* group, const char* account, const char* pay) {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = firstName;
    r.PESEL = pesel;
    r.kod_kraju = "PL";
    r.grupa = group;
    r.bank_acct = account;
    // The same birth date for everyone hired here: aged 44 in 2024, too old for the relief up to
    // 26. The test of that relief therefore builds its person by hand.
    r.data_urodz = MakePackedDate(1980, 1, 1);
    const std::int32_t id = AddEmployee(r);
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2023, 1, 1);
    e.wynagr = Amt(pay);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns the id.
    EXPECT_TRUE(SaveEmployments(kFirm, id, {e}));
    return id;
  }
  void CreateMay() {
    PayrollListSetup s;
    s.firmId = kFirm;
    s.months = {kMay, kMay, kMay + 1, LastDayOfMonthIndex(kMay)};
    EXPECT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  }
  ~PayrollPrintTest() override {
    // The capture points at a member of this fixture, so it has to be switched off before the
    // member goes; a later print would otherwise write to a destroyed vector.
    printout::SetPageCapture(nullptr);
    quorin::SetOpenFileHandler(oldOpen_);
  }

  // A setup for the whole May list, with the filter left at its default. The payout date is the
  // caller's because the printed rows depend on it apart from the list's month; tests change
  // listMonth or filter on the returned copy.
  PayrollPrintSetup Print(PackedDate payout) const {
    PayrollPrintSetup p;
    p.firmId = kFirm;
    p.firmName = "Piekarnia Żytnia";
    p.listMonth = kMay;
    p.payoutDate = payout;
    return p;
  }
  // The last file made: checked by qpdf, and its text.
  std::string LastFileText() {
    // The newest file is expected at the front, so this has to be called right after the print it
    // is to examine, before another one is made.
    const auto files = ProducedFilesOf(0, kFirm);
    EXPECT_FALSE(files.empty());
    // The EXPECT above only records the failure and goes on, so the empty list must be left here
    // before front() is called on it.
    if (files.empty()) return {};
    const std::string& path = files.front().path;
    // The output of qpdf is thrown away and the shell echoes its exit status, which is 0 only
    // without errors and warnings; a file that opens but draws a warning fails too.
    EXPECT_EQ(RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n") << path;
    // -layout keeps a label and its amount on one line and the rows in their order down the page,
    // which the tests of lines and positions rely on; the last dash sends the text to standard
    // output.
    return RunCommand("pdftotext -layout '" + path + "' -");
  }

  // Months are counted from year 0 with January as 0, so May 2024 is 2024 * 12 + 4 = 24292 and
  // adding 1 gives June. CMonth, used for the expected titles, takes May as 5.
  static constexpr int kMay = 2024 * 12 + 4;
  std::vector<printout::CapturedPage> pages;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

// The totals take a column as well. Ten people fill the first page and push the totals to a
// second; the nine of group A leave the tenth column for them, and one page is enough.
TEST_F(PayrollPrintTest, TableTakesTenColumnsAPageWithTheTotalsAfterTheLastPerson) {
  struct Case {
    const char* groups;
    std::size_t pages;
    const char* total;  // of the payments
  } const cases[] = {{"", 2, nullptr}, {"A", 1, nullptr}};
  for (const Case& c : cases) {
    // Drops the pages of the case before, so that the count below is of this print alone.
    pages.clear();
    PayrollPrintSetup p = Print(MakePackedDate(2024, 5, 31));
    // An empty group string switches the filter off: its first character is the terminating zero,
    // so `on` becomes false and all ten people are printed.
    p.filter = {*c.groups != 0, c.groups, false};
    ASSERT_TRUE(PrintPayrollTable(p)) << c.groups;
    ASSERT_EQ(pages.size(), c.pages) << c.groups;
    const std::string text = LastFileText();
    EXPECT_NE(text.find("Piekarnia Żytnia - lista płac za"), std::string::npos);
    EXPECT_NE(text.find("str." + std::to_string(c.pages)), std::string::npos);
    // Ten people: the totals alone on the second page.
    EXPECT_EQ(pages.back().content.find("Kowalczykowska") == std::string::npos, c.pages == 2) << c.groups;
    // Person 9 is the one in group B, so the name must be there without the filter and missing
    // with group A.
    EXPECT_EQ(text.find("Wiśniewska9") != std::string::npos, *c.groups == 0) << c.groups;
    std::vector<PayrollEntry> rows;
    ASSERT_TRUE(LoadPayrollMonth(kFirm, kMay, rows));
    CAmount payments;
    // Taking the first nine rows for group A works only while the person of group B is the last
    // row loaded, as the surnames ending in 0 to 9 make it. A change of the surnames or of the row
    // order would break this sum.
    for (std::size_t i = 0; i < (*c.groups ? 9u : 10u); ++i) payments += rows[i].payment;
    EXPECT_NE(text.find(AsPrinted(payments)), std::string::npos) << text;
  }
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Lista płac (tabela) za " + CMonth(2024, 5).Format(true));

  // Nothing passes the filter: a word, no file.
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  PayrollPrintSetup none = Print(MakePackedDate(2024, 5, 31));
  none.filter = {true, "C", false};
  EXPECT_FALSE(PrintPayrollTable(none));
  EXPECT_EQ(answers.lastText(), "Nie ma czego drukować");
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}

// One and the same May 2024 list is printed for three payout dates, so any difference in the rows
// comes from the payout date. The two dates in 2022 lie on either side of the middle of the year:
// the middle-class relief shows in March and is gone in July.
TEST_F(PayrollPrintTest, TableRowsFollowThePayoutYear) {
  struct Case {
    PackedDate payout;
    bool middleClass, healthBefore2022;
  } const cases[] = {
      {MakePackedDate(2022, 3, 10), true, false},
      {MakePackedDate(2022, 7, 10), false, false},
      {MakePackedDate(2021, 12, 10), false, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PrintPayrollTable(Print(c.payout)));
    const std::string text = LastFileText();
    EXPECT_EQ(text.find("ulga dla klasy średniej") != std::string::npos, c.middleClass) << c.payout;
    EXPECT_EQ(text.find("przedłużenie terminu poboru") != std::string::npos, c.middleClass) << c.payout;
    EXPECT_EQ(text.find("zdrowotne odliczone") != std::string::npos, c.healthBefore2022) << c.payout;
    EXPECT_EQ(text.find("zdrowotne potrącone") != std::string::npos, c.healthBefore2022) << c.payout;
    // The health row: after its base from 2022, after the tax before.
    const std::size_t health = text.find("ubezpieczenie zdrowotne");
    ASSERT_NE(health, std::string::npos);
    // Positions in the laid-out text grow down the page, so a smaller one means a higher row.
    EXPECT_EQ(health < text.find("podatek należny"), !c.healthBefore2022) << c.payout;
  }
}

// Two layouts of the same slips. The first prints a person twice on one page with a cutting line
// between the copies; the second puts five people on a page.
TEST_F(PayrollPrintTest, PayslipsTwiceOnAPageOrFiveAPageWithCuttingLines) {
  PayrollPrintSetup one = Print(MakePackedDate(2024, 6, 10));
  one.filter = {true, "B", false};
  ASSERT_TRUE(PrintPayslipsOnePerPage(one));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Occurrences(pages[0].content, "Kowalczykowska-"), 2u);
  // The PDF operator that sets a dash pattern of 2 on and 2 off, starting at phase 1. It marks a
  // cutting line in the drawn page, so counting it counts the lines.
  EXPECT_EQ(Occurrences(pages[0].content, "[2 2] 1 d"), 1u);
  std::string text = LastFileText();
  // Person 9, the only one in group B: 80010112340 + 9.
  EXPECT_NE(text.find("PESEL 80010112349"), std::string::npos);
  EXPECT_NE(text.find("Płaca za " + CMonth(2024, 5).Format(true) + ", data wypłaty: " +
                      FormatPackedDate(MakePackedDate(2024, 6, 10), true)),
            std::string::npos);
  EXPECT_NE(text.find("dodatek podlegający ZUS i PIT"), std::string::npos);
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Lista płac (odcinki) za " + CMonth(2024, 5).Format(true));

  struct Case {
    const char* groups;
    // Ten people make pages of 5 and 5, the nine of group A pages of 5 and 4, so there are two
    // pages in both cases and only the last one tells them apart.
    std::size_t lastPageSlips;
  } const cases[] = {{"", 5}, {"A", 4}};
  for (const Case& c : cases) {
    pages.clear();
    PayrollPrintSetup many = Print(MakePackedDate(2024, 5, 31));
    many.filter = {*c.groups != 0, c.groups, false};
    ASSERT_TRUE(PrintPayslipsManyPerPage(many));
    ASSERT_EQ(pages.size(), 2u) << c.groups;
    EXPECT_EQ(Occurrences(pages[1].content, "Kowalczykowska-"), c.lastPageSlips) << c.groups;
    // One cutting line more than there are slips: 6 for five slips, 5 for four.
    EXPECT_EQ(Occurrences(pages[1].content, "[2 2] 1 d"), c.lastPageSlips + 1) << c.groups;
    text = LastFileText();
    EXPECT_NE(text.find("do wypłaty"), std::string::npos);
  }
}

// A payslip under the youth relief says so: its tax lines show nothing.
TEST_F(PayrollPrintTest, AYoungPersonsPayslipNamesTheExemption) {
  EeRec r;
  r.nazwisko = "Młoda";
  r.imie1 = "Ewa";
  r.PESEL = "01230112348";
  r.kod_kraju = "PL";
  r.grupa = "C";
  // Aged 23 in June 2024, so within the relief.
  r.data_urodz = MakePackedDate(2001, 3, 1);
  const std::int32_t id = AddEmployee(r);
  EmploymentRec e;
  e.SetDefaults();
  e.from_date = MakePackedDate(2024, 1, 1);
  e.wynagr = Amt("4000,00");
  ASSERT_TRUE(SaveEmployments(kFirm, id, {e}));
  // The May list was made before this person was stored, so a June list is made to have a row for
  // her.
  constexpr int kJune = kMay + 1;
  PayrollListSetup s;
  s.firmId = kFirm;
  s.months = {kJune, kJune, kJune + 1, LastDayOfMonthIndex(kJune)};
  ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  PayrollPrintSetup slip = Print(MakePackedDate(2024, 7, 10));
  slip.listMonth = kJune;
  slip.filter = {true, "C", false};
  ASSERT_TRUE(PrintPayslipsOnePerPage(slip));
  const std::string text = LastFileText();
  EXPECT_NE(text.find("Młoda"), std::string::npos);
  EXPECT_NE(text.find("zwolnienie z PIT do 26 lat"), std::string::npos) << text;
  // The others' slips name no relief.
  PayrollPrintSetup others = Print(MakePackedDate(2024, 7, 10));
  others.listMonth = kJune;
  others.filter = {true, "B", false};
  ASSERT_TRUE(PrintPayslipsOnePerPage(others));
  EXPECT_EQ(LastFileText().find("zwolnienie z PIT"), std::string::npos);
}

// A bonus of the employee's parameters counts in the row's pay and shows
// on the payslip with its name and amount.
TEST_F(PayrollPrintTest, APayslipShowsTheBonusItsTotalCounts) {
  // The only person in group C, so the filter below prints this one slip.
  const std::int32_t id = Hire("Premiowana", "Ewa", "85031512375", "C", "", "4806,00");
  constexpr int kJune = kMay + 1;
  EeParmsRec ep;
  ep.Clear();
  ep.bonus[0].amount = Amt("110000,00");
  // The bonus is stored for June and before the June list is made, as the row takes it in then:
  // 4806,00 + 110 000,00 = 114 806,00 gross.
  ASSERT_TRUE(ep.SaveForMonth(kFirm, id, CMonth(2024, 6)));
  PayrollListSetup s;
  s.firmId = kFirm;
  s.months = {kJune, kJune, kJune + 1, LastDayOfMonthIndex(kJune)};
  ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, kJune, rows));
  const PayrollEntry* row = nullptr;
  for (const PayrollEntry& r : rows)
    if (r.nazwisko == "Premiowana") row = &r;
  // Stops the test if the surname was not found, since the row is read through this pointer from
  // here on. It points into `rows`, which must stay unchanged meanwhile.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->gross, Amt("114806,00"));
  PayrollPrintSetup slip = Print(MakePackedDate(2024, 7, 10));
  slip.listMonth = kJune;
  slip.filter = {true, "C", false};
  ASSERT_TRUE(PrintPayslipsOnePerPage(slip));
  const std::string text = LastFileText();
  EXPECT_NE(text.find("110 000,00"), std::string::npos) << text;
  // Each figure of the tax goes by what it is: the pay less the employee's
  // contributions, and that less the costs.
  const CAmount afterContributions = row->gross - row->ee_emeryt - row->ee_rent - row->chorob + row->dochod1;
  const struct {
    const char* label;
    CAmount amount;
  } named[] = {{"przychód po odliczeniu składek", afterContributions},
               {"dochód po odliczeniu składek", afterContributions - row->kl_sr - row->cost}};
  for (const auto& n : named) {
    const std::size_t at = text.find(n.label);
    ASSERT_NE(at, std::string::npos) << n.label << "\n" << text;
    // Cuts out the label's own line, so that the same amount printed in another row cannot satisfy
    // the check. On a last line without a newline the length is larger than what is left, and
    // substr stops at the end.
    const std::string line = text.substr(at, text.find('\n', at) - at);
    std::string amount = n.amount.FormatEx(true, 2, false, false, true);
    // The text read from the page has a plain blank for the grouping space.
    for (std::size_t nbsp; (nbsp = amount.find("\u00a0")) != std::string::npos;) amount.replace(nbsp, 2, " ");
    EXPECT_NE(line.find(amount), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("przychód całkowity"), std::string::npos);
}

// The 52 people added to the ten of the fixture make 62 rows, one more than a page holds.
TEST_F(PayrollPrintTest, PayoutListHoldsSixtyOneRowsAPageWithTheAccounts) {
  for (int i = 0; i < 52; ++i)
    Hire("Zielińska" + std::to_string(i), "Ewa", std::to_string(90010112340LL + i), "A",
         i == 0 ? "61109010140000071219812874" : "konto 12", "4300,00");
  // The list made by the constructor has only the first ten people; it is made again to take in
  // the new ones.
  CreateMay();
  ASSERT_TRUE(PrintPayoutList(Print(MakePackedDate(2024, 5, 31))));
  ASSERT_EQ(pages.size(), 2u);
  // The head again on page 2, over its one row.
  EXPECT_NE(pages[1].content.find("Numer rachunku bankowego"), std::string::npos);
  EXPECT_EQ(Occurrences(pages[0].content, "Kowalczykowska-") + Occurrences(pages[0].content, "Zieli"), 61u);
  EXPECT_EQ(Occurrences(pages[1].content, "Zieli"), 1u);
  const std::string text = LastFileText();
  EXPECT_NE(text.find("Wypłaty za " + CMonth(2024, 5).Format(true)), std::string::npos);
  // An account of 26 digits is printed as two digits and then groups of four, while a text that is
  // no such number, "konto 12", is printed as it was entered.
  EXPECT_NE(text.find("61 1090 1014 0000 0712 1981 2874"), std::string::npos) << text;
  EXPECT_NE(text.find("konto 12"), std::string::npos);
}

// Works on rows built in memory, without the database. Each row has a tax base of 4000,00, four
// bonuses that add up to 100,00, and the additions 50,00 and -20,00, which net to 30,00.
TEST(PayrollSummaryTest, SumsSplitTheTaxBaseByThePayoutYearAndTheSubtitleFollowsTheFilter) {
  PayrollEntry a;
  a.tax_base = Amt("4000,00");
  a.zdrow = Amt("360,00");
  a.bonus = {Amt("10,00"), Amt("20,00"), Amt("30,00"), Amt("40,00")};
  a.dodatek1 = Amt("50,00");
  a.dodatek2 = Amt("-20,00");
  PayrollEntry relief = a;
  relief.ulgi = 1;
  // For a payout in 2023 this is the taxed part of the base, and the rest of 4000,00, that is
  // 2500,00, is exempt. For 2021 the split goes by the tax due instead: both rows of the last case
  // have some, so 2 * 4000,00 is taxed.
  relief.dochod0 = Amt("1500,00");
  relief.tax_due = Amt("100,00");
  PayrollEntry untaxed = a;
  untaxed.tax_free = true;
  untaxed.income = Amt("700,00");
  untaxed.tax_due = Amt("1,00");
  struct Case {
    std::vector<PayrollEntry> rows;
    PackedDate payout;
    const char* exempt;
    const char* taxed;
  } const cases[] = {
      {{a}, MakePackedDate(2021, 12, 10), "4000,00", "0,00"},  // no tax but health: exempt
      {{a}, MakePackedDate(2023, 1, 10), "0,00", "4000,00"},
      {{relief}, MakePackedDate(2023, 1, 10), "2500,00", "1500,00"},
      {{relief, untaxed}, MakePackedDate(2021, 1, 10), "0,00", "8000,00"},
  };
  for (const Case& c : cases) {
    const PayrollSums s = SumPayrollRows(c.rows, c.payout);
    EXPECT_EQ(s.exempt, Amt(c.exempt)) << c.payout;
    EXPECT_EQ(s.taxed, Amt(c.taxed)) << c.payout;
    // The rows share the same additions, so the sums are those of one row times their number: two
    // rows give 200,00 here and 60,00 below.
    EXPECT_EQ(s.additionsZus, MultiplyAmountByInt(Amt("100,00"), static_cast<std::int32_t>(c.rows.size())));
    EXPECT_EQ(s.additions, MultiplyAmountByInt(Amt("30,00"), static_cast<std::int32_t>(c.rows.size())));
  }
  EXPECT_EQ(SumPayrollRows({relief, untaxed}, MakePackedDate(2023, 1, 10)).untaxed, Amt("700,00"));

  const PackedDate payout = MakePackedDate(2024, 6, 10);
  const std::string date = "data wypłaty: " + FormatPackedDate(payout, true);
  // A filter that is off adds nothing, even with groups and the ZUS flag set. One letter gives the
  // singular "grupa", several the plural "grupy", and no letters leave out the group part.
  struct Subtitle {
    bool on;
    const char* groups;
    bool zusOnly;
    const char* text;
  } const subtitles[] = {
      {false, "AB", true, ""},
      {true, "A", false, "grupa A, "},
      {true, "AB", true, "grupy AB, tylko obciążone ZUS, "},
      {true, "", true, "tylko obciążone ZUS, "},
  };
  for (const Subtitle& s : subtitles) {
    PayrollFilter f;
    f.on = s.on;
    f.groups = s.groups;
    f.zusOnly = s.zusOnly;
    EXPECT_EQ(PayrollSummarySubtitle(f, payout), s.text + date);
  }
}

TEST_F(PayrollPrintTest, SummaryOfTheListAndOfNoRows) {
  ASSERT_TRUE(PrintPayrollSummary(Print(MakePackedDate(2024, 5, 31))));
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, kMay, rows));
  const PayrollSums sums = SumPayrollRows(rows, MakePackedDate(2024, 5, 31));
  std::string text = LastFileText();
  EXPECT_NE(text.find("Podsumowanie listy płac za " + CMonth(2024, 5).Format(true)), std::string::npos);
  for (const CAmount& a : {sums.gross, sums.payment, sums.erPension, sums.taxed})
    EXPECT_NE(text.find(AsPrinted(a)), std::string::npos) << AsPrinted(a) << text;
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Podsumowanie listy płac za " + CMonth(2024, 5).Format(true));

  // Nothing passes: still a page, the two totals shown as zero, no word.
  PayrollPrintSetup none = Print(MakePackedDate(2024, 5, 31));
  none.filter = {true, "C", false};
  // The number of messages so far. It must stand still for a filter that lets nobody through and
  // grow when the read fails.
  const std::size_t asked = answers.asked().size();
  ASSERT_TRUE(PrintPayrollSummary(none));
  EXPECT_EQ(answers.asked().size(), asked);
  text = LastFileText();
  // The search also hits inside longer amounts, as in "10,00", so exactly two hits mean that no
  // other amount ending this way is on the page.
  EXPECT_EQ(Occurrences(text, "0,00"), 2u) << text;
  EXPECT_NE(text.find("grupa C, data wypłaty"), std::string::npos);

  // The rows cannot be read: the error shown, and no summary of nothing
  // passing for the list.
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  // With the table gone under this name the read itself fails, which must not be taken for a month
  // without rows.
  Run("ALTER TABLE payroll RENAME TO payroll_moved");
  EXPECT_FALSE(PrintPayrollSummary(Print(MakePackedDate(2024, 5, 31))));
  EXPECT_GT(answers.asked().size(), asked);
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}

TEST(RmuaPayLinesTest, PeriodRowsAndTheUnionDuesInTheFirstHalfOf2022) {
  PayrollEntry e;
  e.unions = Amt("30,00");
  // Joins the labels, each closed by a bar, so that one search covers all the lines and cannot
  // match across two neighbours.
  auto labels = [](const std::vector<std::pair<std::string, CAmount>>& lines) {
    std::string all;
    for (const auto& [label, amount] : lines) {
      all += label;
      all += '|';
    }
    return all;
  };
  const auto y2021 = RmuaPayLines(e, MakePackedDate(2021, 5, 10));
  EXPECT_EQ(y2021.size(), 25u);
  EXPECT_NE(labels(y2021).find("zdrowotne potrącone"), std::string::npos);
  const std::string y2023 = labels(RmuaPayLines(e, MakePackedDate(2023, 5, 10)));
  EXPECT_EQ(y2023.find("ulga dla klasy"), std::string::npos);
  EXPECT_EQ(y2023.find("zdrowotne odliczone"), std::string::npos);
  EXPECT_NE(y2023.find("na związki zawodowe"), std::string::npos);

  // For a payout in May 2022 the dues share two lines with the additions. A single addition moves
  // up to the first line, whichever field it came from, and the dues take the second. With both in
  // use the second addition and the dues are summed under a common label: -10,00 + 30,00 = 20,00.
  struct Case {
    const char* first;
    const char* second;
    const char* label1;
    const char* amount1;
    const char* label2;
    const char* amount2;
  } const cases[] = {
      {"0,00", "50,00", "dodatek do wypłaty", "50,00", "na związki zawodowe", "30,00"},
      {"20,00", "0,00", "dodatek do wypłaty", "20,00", "na związki zawodowe", "30,00"},
      {"20,00", "-10,00", "dodatek do wypłaty", "20,00", "inne dodatki i potrącenia", "20,00"},
  };
  for (const Case& c : cases) {
    PayrollEntry row = e;
    row.dodatek1 = Amt(c.first);
    row.dodatek2 = Amt(c.second);
    const auto lines = RmuaPayLines(row, MakePackedDate(2022, 5, 10));
    const std::string all = labels(lines);
    EXPECT_NE(all.find("ulga dla klasy średniej"), std::string::npos);
    EXPECT_NE(all.find("przedłużenie terminu poboru"), std::string::npos);
    // Also guards the two fixed positions read below.
    ASSERT_EQ(lines.size(), 24u) << c.first;  // no pair of the dues' own
    const auto& one = lines[21];
    const auto& two = lines[22];
    EXPECT_EQ(one.first, c.label1) << c.first;
    EXPECT_EQ(one.second, Amt(c.amount1)) << c.first;
    EXPECT_EQ(two.first, c.label2) << c.first;
    EXPECT_EQ(two.second, Amt(c.amount2)) << c.first;
  }
}

// The RMUA states a month's breaks and benefits as the RSA does: within the
// employment, the amount where the person's rows paid benefits, a daily
// benefit's days those of its period from-to, and by a payer who pays no
// benefits the code and period only. A sickness benefit 20 April to 10 May
// of 300,00 (21 days): May's 10 days take 300,00 less 11/21 of it (157,14),
// 142,86; with the employment ended on 5 May, 16/21 of it (228,57) less
// 157,14, 71,43 for 1 to 5 May; unpaid leave its period only.
TEST_F(PayrollPrintTest, RmuaStatesTheBreaksAsTheRsaAndTooManyBreaksSaidButPrinted) {
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, kMay, rows));
  const std::int32_t id = rows[0].ee_id;
  // Writes a leave row straight into the firm's table for the chosen person. The new record is
  // stored by Update, so the fields have to be set between AddNew and that call.
  auto addLeave = [&](PackedDate from, PackedDate thru, const char* code, const char* amount) {
    platform::dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    LeaveRec{from, thru, code, "", CRatio(8000), Amt(amount)}.Write(rs);
    rs.Update();
  };
  addLeave(MakePackedDate(2024, 3, 1), MakePackedDate(2024, 4, 30), "151", "0,00");  // ended before May
  addLeave(MakePackedDate(2024, 4, 20), MakePackedDate(2024, 5, 10), "313", "300,00");
  addLeave(MakePackedDate(2024, 5, 20), MakePackedDate(2024, 5, 22), "111", "0,00");
  struct Case {
    const char* name;
    bool benefits;
    PackedDate employedTo;
    // Compared as a whole, so order and number count: 111 is expected before 313 though it starts
    // later in the month. Days that are not stated are an empty string, which leaves two blanks in
    // a row. With the employment ended on 5 May the leave of 20 to 22 May falls outside and is not
    // stated.
    std::vector<std::string> stated;  // "code from-to days amount"
    const char* printed;  // the benefit's line
  } const cases[] = {
      {"a payer who pays no benefits", false, 0, {"111 20-22  0,00", "313 1-10  0,00"},
       "313 Zasiłek chorobowy 1 10 premia brutto"},  // the pay's line beside it
      {"a payer who pays them", true, 0, {"111 20-22  0,00", "313 1-10 10 142,86"},
       "313 Zasiłek chorobowy 1 10 10 142,86"},
      {"the employment ended on 5 May", true, MakePackedDate(2024, 5, 5), {"313 1-5 5 71,43"},
       "313 Zasiłek chorobowy 1 5 5 71,43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2023, 1, 1);
    e.thru_date = c.employedTo;
    // An employment either has an end date or is marked as open-ended; 0 in the case means no end.
    e.indef = c.employedTo == 0;
    e.wynagr = Amt("5000,00");
    ASSERT_TRUE(SaveEmployments(kFirm, id, {e}));
    PayrollListSetup s;
    s.firmId = kFirm;
    s.months = {kMay, kMay, kMay + 1, LastDayOfMonthIndex(kMay)};
    s.benefits = c.benefits;
    // Removes the May rows of the constructor or of the case before, so that the new ones are
    // worked out from this employment and this benefits setting.
    ASSERT_EQ(DeletePayrollMonth(s), PayrollListResult::kDone) << answers.lastText();
    ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone) << answers.lastText();
    std::vector<StatedBreak> breaks;
    ASSERT_TRUE(ReadRmuaBreaks(kFirm, id, kMay, breaks));
    std::vector<std::string> stated;
    for (const StatedBreak& b : breaks)
      stated.push_back(b.code + " " + std::to_string(PackedDay(b.from)) + "-" + std::to_string(PackedDay(b.to)) +
                       " " + b.days + " " + b.amount.FormatEx(true, 2, true, false, true));
    EXPECT_EQ(stated, c.stated);

    ASSERT_TRUE(PrintRmuaWithPay(Print(MakePackedDate(2024, 6, 10))));
    const std::string text = LastFileText();
    // The layout pads the columns with runs of blanks, while the expected line is written with
    // single ones.
    EXPECT_NE(OneSpaced(text).find(c.printed), std::string::npos) << text;
    // April's share of the benefit, 11/21 of 300,00, must not appear on May's print.
    EXPECT_EQ(text.find("157,14"), std::string::npos);
  }
  const std::string path = ProducedFilesOf(0, kFirm).front().path;
  // One page for each of the ten people, including the one whose employment ended during the
  // month.
  EXPECT_EQ(RunCommand("qpdf --show-npages '" + path + "'"), "10\n");
  std::string text = LastFileText();
  EXPECT_NE(text.find("ZUS RMUA oraz płaca za 05/2024"), std::string::npos) << text;
  EXPECT_NE(text.find("1/1"), std::string::npos);
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "ZUS RMUA oraz płaca za " + CMonth(2024, 5).Format(true));

  // Twenty-five breaks in the month: the first 24 printed, and a word.
  EmploymentRec e;
  e.SetDefaults();
  e.from_date = MakePackedDate(2023, 1, 1);
  e.wynagr = Amt("5000,00");
  // Opens the employment again after the last case ended it on 5 May; otherwise the later breaks
  // would fall outside it.
  ASSERT_TRUE(SaveEmployments(kFirm, id, {e}));
  // These 23 single days with the benefit and the leave of 20 to 22 May make 25; the leave that
  // ended in April does not count.
  for (int d = 1; d <= 23; ++d) addLeave(MakePackedDate(2024, 5, d), MakePackedDate(2024, 5, d), "111", "0,00");
  std::vector<StatedBreak> breaks;
  ASSERT_TRUE(ReadRmuaBreaks(kFirm, id, kMay, breaks));
  EXPECT_EQ(breaks.size(), 25u);
  PayrollPrintSetup one = Print(MakePackedDate(2024, 6, 10));
  // Still succeeds: breaks beyond the limit bring a message but do not stop the print. The reading
  // above returns all 25, so the cut to 24 is made in printing.
  ASSERT_TRUE(PrintRmuaWithPay(one));
  EXPECT_EQ(answers.lastText(), "Lista świadczeń i przerw jest zbyt długa");
  text = LastFileText();
  // A 111 entry may begin its line or stand after a blank, and the two searches cover one each
  // without counting an entry twice. There are 23 + 1 = 24 entries of this code, so all of them
  // are printed and the 313, which comes after them, is the one left out.
  EXPECT_EQ(Occurrences(text, "\n111 ") + Occurrences(text, " 111 "), 24u) << text;
}
