// The report of breaks and benefits: the period, the two orders, the blocks
// and the shading, and the document as written.
#include "payroll/print/leavereport.h"

#include <gtest/gtest.h>

#include "base/settings/profiles.h"
#include "docgen/callbacks.h"
#include "ledger/print/printout.h"
#include "payroll/tests/payrolltest.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::RunCommand;
namespace dao = platform::dao;

// Sets up two employees and redirects the process-wide hooks that printing uses, so that a test
// can read the pages and the produced document.
class LeaveReportTest : public PayrollDatabaseTest {
 protected:
  LeaveReportTest() {
    // The handler reports success without opening anything; the one it replaces is kept for the
    // destructor to put back.
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    printout::SetPageCapture(&pages);
    SetUserSettingsPath(folder.file("settings.ini"));
    // Zenon is added before Anna, so a report by person that starts with "A" is sorted by surname
    // and not by order of entry.
    zenon_ = AddEmployee("Zieliński", "Zenon", "70010112345");
    anna_ = AddEmployee("Adamska", "Anna", "80010112345");
  }
  ~LeaveReportTest() override {
    // The capture holds a pointer to pages, so it is taken off here, before the members are
    // destroyed.
    printout::SetPageCapture(nullptr);
    quorin::SetOpenFileHandler(oldOpen_);
    SetUserSettingsPath({});
  }
  void AddLeave(std::int32_t id, PackedDate from, PackedDate thru, const char* code, const char* amount) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", id);
    // Each leave gets the ratio 8000, which the report prints as 80,00%. Amounts are texts with a
    // decimal comma.
    LeaveRec{from, thru, code, "", CRatio(8000), Amt(amount)}.Write(rs);
    rs.Update();
  }
  // Shortens each item to the surname's first byte and the month the leave starts in, without the
  // year: Zieliński from 15 December 2023 gives "Z12". Surnames must therefore start with an ASCII
  // letter.
  static std::vector<std::string> Order(const std::vector<LeaveReportItem>& items) {
    std::vector<std::string> out;
    for (const LeaveReportItem& i : items)
      out.push_back(i.person->surname.substr(0, 1) + std::to_string(PackedMonth(i.leave.from)));
    return out;
  }

  std::int32_t zenon_ = 0, anna_ = 0;
  std::vector<printout::CapturedPage> pages;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace

TEST_F(LeaveReportTest, PeriodsOrdersAndTitles) {
  // Crosses the year end, so it belongs both to a period ending in December 2023 and to one
  // starting in January 2024: a leave counts when it overlaps the period, not only when it starts
  // in it.
  AddLeave(zenon_, MakePackedDate(2023, 12, 15), MakePackedDate(2024, 1, 10), "331", "500,00");
  AddLeave(zenon_, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 2), "100", "0,00");
  // Starts between Zenon's two leaves, so the order by date (Z12, A2, Z3) differs from that by
  // person (A2, Z12, Z3).
  AddLeave(anna_, MakePackedDate(2024, 2, 1), MakePackedDate(2024, 2, 3), "151", "0,00");
  struct Case {
    // An empty month leaves that end of the period open, and the title then omits its "od" or "do"
    // part.
    CMonth first, last;
    bool byDate;
    // 0 takes all employees; an ID limits the report to one and adds "pracownika" to the title.
    std::int32_t who;
    std::vector<std::string> order;
    std::string title;
  } const cases[] = {
      {{}, {}, false, 0, {"A2", "Z12", "Z3"}, "Przerwy i świadczenia"},
      {{}, {}, true, 0, {"Z12", "A2", "Z3"}, "Przerwy i świadczenia"},
      {{}, CMonth(2023, 12), false, 0, {"Z12"}, "Przerwy i świadczenia do " + CMonth(2023, 12).Format()},
      {CMonth(2024, 1), CMonth(2024, 2), false, 0, {"A2", "Z12"},
       "Przerwy i świadczenia od " + CMonth(2024, 1).Format() + " do " + CMonth(2024, 2).Format()},
      {{}, CMonth(2024, 5), true, zenon_, {"Z12", "Z3"},
       "Przerwy i świadczenia pracownika do " + CMonth(2024, 5).Format()},
  };
  for (const Case& c : cases) {
    LeaveReportSetup s{kFirm, "Piekarnia", c.who, c.first, c.last, c.byDate};
    std::vector<EeListRow> people;
    std::vector<LeaveReportItem> items;
    ASSERT_TRUE(CollectLeaveReport(s, people, items));
    EXPECT_EQ(Order(items), c.order) << c.title;
    EXPECT_EQ(LeaveReportTitle(s), c.title);
  }
  // Anna's only leave is in February, so from April on nothing is found: printing returns false
  // and a message is shown.
  LeaveReportSetup none{kFirm, "Piekarnia", anna_, CMonth(2024, 4), {}, false};
  EXPECT_FALSE(PrintLeaveReport(none));
  EXPECT_EQ(answers.lastText(), "Nie ma przerw do wydrukowania");
}

TEST_F(LeaveReportTest, BlocksShadingDashesAndPages) {
  for (int d = 1; d <= 5; ++d) AddLeave(zenon_, MakePackedDate(2024, 1, d), MakePackedDate(2024, 1, d), "100", "0,00");
  AddLeave(anna_, MakePackedDate(2024, 1, 1), MakePackedDate(2024, 1, 2), "313", "120,00");
  AddLeave(anna_, MakePackedDate(2024, 2, 1), MakePackedDate(2024, 2, 2), "313", "0,00");
  struct Case {
    bool alternate;
    std::size_t bands;  // rectangles filled
    bool dashes;
  } const cases[] = {{true, 2, false}, {false, 0, true}};
  for (const Case& c : cases) {
    // With 1 the rows are told apart by shaded bands, with 0 by dashed lines.
    SetUserIniInt("PDF", "AlternateItems", c.alternate ? 1 : 0);
    // The page count and pages[0] below must belong to this run alone.
    pages.clear();
    ASSERT_TRUE(PrintLeaveReport({kFirm, "Piekarnia", 0, {}, {}, false}));
    ASSERT_EQ(pages.size(), 1u);
    std::size_t bands = 0;
    // Counts the PDF rectangle operator "re" in the page's content stream.
    for (std::size_t at = pages[0].content.find(" re"); at != std::string::npos;
         at = pages[0].content.find(" re", at + 1))
      ++bands;
    EXPECT_EQ(bands, c.bands) << c.alternate;  // Zenon's 2nd and 4th; Anna's two never
    const std::string path = ProducedFilesOf(0, kFirm).front().path;
    // The shell echoes the exit status of qpdf, so the output is "0" only when the check ends
    // without errors or warnings.
    EXPECT_EQ(RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n");
    const std::string text = RunCommand("pdftotext -layout '" + path + "' -");
    EXPECT_EQ(text.find("----") != std::string::npos, c.dashes) << text;
    EXPECT_NE(text.find("80,00%"), std::string::npos) << text;
    EXPECT_NE(text.find("120,00"), std::string::npos);
  }
  EXPECT_EQ(ProducedFilesOf(0, kFirm).front().title, "Przerwy i świadczenia");

  // Sixty rows take two pages, the name again on the second.
  for (int d = 1; d <= 60; ++d)
    AddLeave(anna_, MakePackedDate(2025, 1 + (d - 1) / 28, 1 + (d - 1) % 28),
             MakePackedDate(2025, 1 + (d - 1) / 28, 1 + (d - 1) % 28), "100", "0,00");
  pages.clear();
  // The open period also takes in Anna's two leaves of 2024, so 62 rows are printed, still with
  // AlternateItems at 0 from the last case.
  ASSERT_TRUE(PrintLeaveReport({kFirm, "Piekarnia", anna_, {}, {}, false}));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[1].content.find("Adamska"), std::string::npos);

  // Without its table the read fails. The same call printed a report above, so the false below
  // comes from the failure and not from an empty result, and no document may be added.
  Run("ALTER TABLE leave RENAME TO leave_moved");
  const std::size_t files = ProducedFilesOf(0, kFirm).size();
  EXPECT_FALSE(PrintLeaveReport({kFirm, "Piekarnia", 0, {}, {}, false}));
  EXPECT_EQ(ProducedFilesOf(0, kFirm).size(), files);
}
