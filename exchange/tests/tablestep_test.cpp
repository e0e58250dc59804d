/*
 * Runs one table step at a time against a fresh Access-style database and checks what it leaves in
 * four places: the table, the return value, the job log and the progress position. The fixture
 * builds the database, the run's context and a default layout, and a test writes its input into
 * the temporary folder, adjusts a copy of the layout or the layout itself, and calls RunTableStep.
 * Rows() then reads the table back as text. Log() closes the job log before reading it, so the
 * tests call it after their last step and after asking for the problem count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/tablestep.h"
#include "exchange/tests/kdxtest.h"
#include "platform/dao/dao.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// A database with one table T (id unique, a text of 10, an amount, a date, a
// flag) and the run of a table step over a folder of files.
class TableStep : public ::testing::Test {
 protected:
  // The run context holds plain pointers to the fixture's database, workspace and progress, so
  // these must outlive the steps a test runs. The log must be open before the first step, since
  // failures are counted and read through it.
  void SetUp() override {
    workspace_ = GetDbEngine().CreateWorkspace("steps");
    db_ = workspace_.CreateDatabase(dir_.file("t.mdb"));
    schema::CreateTable(db_, schema::TableDecl("T")
                                 .Long("id")
                                 .Text("txt", 10)
                                 .Currency("kwota")
                                 .Date("dzien")
                                 .Bool("znak")
                                 .Unique("id", {"id"}));
    // L receives the lines in the header test. It has no unique key, so several lines may carry
    // the same hdr.
    schema::CreateTable(db_, schema::TableDecl("L").Long("hdr").Text("txt", 10));
    OpenJobLog(dir_.file("log.txt"));
    run_.objectDb = &db_;
    run_.workspace = &workspace_;
    // The temporary folder stands as the archive's folder: a step finds its input as soon as a
    // test writes a file there.
    run_.archiveFolder = dir_.path();
    progress_.SetRange(1000);
    run_.progress = &progress_;
    layout_.file = "t.tsv";
    layout_.table = "T";
    layout_.noun = "próbnej tabeli";
    layout_.columns = {{"id", ColumnKind::Integer},
                     {"txt", ColumnKind::Text, 10},
                     {"kwota", ColumnKind::Amount},
                     {"dzien", ColumnKind::Date},
                     {"znak", ColumnKind::Flag}};
    layout_.progress = 2;
  }
  // The database closes before the workspace that created it. After a test that called Log(),
  // CloseJobLog runs here a second time.
  void TearDown() override {
    db_.Close();
    workspace_.Close();
    CloseJobLog();
  }

  // Joins each field's Describe() form with a bar, so an empty row reads
  // vt3:0|Null|vt6:0|Null|vt11:False. The default query sorts by id, which lets tests address rows
  // by index whatever order they were written in.
  std::vector<std::string> Rows(
      const char* sql = "SELECT id, txt, kwota, dzien, znak FROM T ORDER BY id") {
    dao::CdbRecordset rs = db_.OpenRecordset(sql, dao::dbOpenSnapshot);
    std::vector<std::string> rows;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string row;
      for (short i = 0; i < rs.Fields.GetCount(); ++i) {
        if (i) row += '|';
        row += rs.GetField(i).Describe();
      }
      rows.push_back(row);
    }
    rs.Close();
    return rows;
  }

  std::string Log() {
    CloseJobLog();
    return ReadFile(dir_.file("log.txt"));
  }

  // Members are destroyed in reverse order, so the sandbox and the folder outlast the database
  // objects that use them.
  ScopedKdxSandbox sandbox_;
  kalder::testing::TempDir dir_;
  dao::CdbWorkspace workspace_;
  dao::CdbDatabase db_;
  RunProgress progress_{nullptr};
  RestoreContext run_;
  TableLayout layout_;
};

TEST_F(TableStep, AMissingFileLeavesTheTableAndTheLogAndStillSteps) {
  EXPECT_TRUE(RunTableStep(layout_, run_));
  EXPECT_TRUE(Rows().empty());
  // A step without a file still takes its whole allotment of 2, so the bar does not fall behind.
  EXPECT_EQ(progress_.position(), 2);
  EXPECT_EQ(JobLogProblemCount(), 0);
}

TEST_F(TableStep, EveryLineIsARowWithEmptyValuesForMissingFields) {
  ASSERT_TRUE(WriteFile(dir_.file("T.TSV"),  // found without regard to case
                        "1\tAla ma kota i psa\t12345\t2024-02-29\t1\r\n"
                        "2\r\n"
                        "\r\n"
                        "3\tx\t-5\t\t\r\n"));
  EXPECT_TRUE(RunTableStep(layout_, run_));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NE(rows[1].find("Ala ma kot"), std::string::npos) << rows[1];  // cut to 10
  // Amounts travel as whole hundredths: 12345 becomes 123.45 and, below, -5 becomes -0.05.
  EXPECT_NE(rows[1].find("123.45"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("2024-02-29"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[0], "vt3:0|Null|vt6:0|Null|vt11:False");  // the blank line
  EXPECT_NE(rows[3].find("-0.05"), std::string::npos) << rows[3];
  EXPECT_EQ(JobLogProblemCount(), 0);
  EXPECT_EQ(progress_.position(), 2);
}

// One file is one transaction: a failure at its fifth line leaves none of
// its rows, logs one counted line and the next table goes on.
TEST_F(TableStep, AFailureLeavesNoneOfTheFilesRowsAndOneCountedLine) {
  // The fifth line repeats id 2, which the unique index refuses after four rows were already
  // added.
  ASSERT_TRUE(
      WriteFile(dir_.file("t.tsv"), "1\ta\r\n2\tb\r\n3\tc\r\n4\td\r\n2\tduplikat\r\n6\tf\r\n"));
  EXPECT_FALSE(RunTableStep(layout_, run_));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(JobLogProblemCount(), 1);

  // The first line is good and the second, at 200 characters, exceeds the limit of 100, so a
  // reading failure must also undo the row before it.
  ASSERT_TRUE(WriteFile(dir_.file("long.tsv"), "1\tok\r\n" + std::string(200, 'x') + "\r\n"));
  TableLayout longLines = layout_;
  longLines.file = "long.tsv";
  longLines.maxLine = 100;
  EXPECT_FALSE(RunTableStep(longLines, run_));
  EXPECT_TRUE(Rows().empty());

  // Same t.tsv as at the start: six lines with the ids 1, 2, 3, 4, 2, 6. Passing over the second 2
  // leaves five rows, which the next two runs collide with or try to replace.
  TableLayout duplicates = layout_;
  duplicates.skipDuplicates = true;
  EXPECT_TRUE(RunTableStep(duplicates, run_));
  EXPECT_EQ(Rows().size(), 5u);

  TableLayout numbered = layout_;
  numbered.failedRowMessage = [](const TsvFields& f) {
    return "Nie odtworzono wiersza nr " + std::string(f.Raw(0));
  };
  // The first line already collides, so the message built from its raw first field ends in 1.
  EXPECT_FALSE(RunTableStep(numbered, run_));  // every id is there already

  TableLayout refill = layout_;
  refill.emptyFirst = true;
  EXPECT_FALSE(
      RunTableStep(refill, run_));  // the duplicate still fails: the deletion goes back too
  EXPECT_EQ(Rows().size(), 5u);
  // With a file free of duplicates the deletion is kept along with the new row: five old rows go,
  // one stays.
  ASSERT_TRUE(WriteFile(dir_.file("t.tsv"), "9\tnowy\r\n"));
  EXPECT_TRUE(RunTableStep(refill, run_));
  EXPECT_EQ(Rows().size(), 1u);

  const std::string log = Log();
  // The line end in the searched text proves that nothing follows the noun, which tells this
  // message from the longer ones.
  EXPECT_NE(log.find("Nie odtworzono próbnej tabeli\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Nie odtworzono (bo nie odczytano) próbnej tabeli\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Nie odtworzono wiersza nr 1\r\n"), std::string::npos) << log;
}

// A row writer reading a field its file's declaration lacks (a fault of the
// program) fails its file as one counted line naming the file; nothing
// escapes the step, and none of the file's rows stays.
TEST_F(TableStep, AReaderAndADeclarationThatDifferFailTheFileAndEscapeNot) {
  ASSERT_TRUE(WriteFile(dir_.file("t.tsv"), "1\ta\r\n2\tb\t7\r\n"));
  TableLayout wrong = layout_;
  wrong.setFields = [](RowContext& row) {
    SetColumns(row);
    // Column counts from 0 and the log from 1, so index 9 is reported as field 10. The first line
    // passes, so a row is already written when the second fails.
    if (row.fields.Int(0) == 2) row.fields.Column(9);
  };
  // Starts as true so that the check for false proves the step returned a value.
  bool done = true;
  EXPECT_NO_THROW(done = RunTableStep(wrong, run_));
  EXPECT_FALSE(done);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(JobLogProblemCount(), 1);
  // Level 0 shows the failed file's transaction was ended, not left open for the next table.
  EXPECT_EQ(workspace_.GetTransactionLevel(), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("Nie odtworzono próbnej tabeli – kolumny pliku t.tsv nie zgadzają się z jego "
                     "opisem (pole 10 bez opisanej kolumny)"),
            std::string::npos)
      << log;
}

// Headers and their lines: a line whose header never comes is counted and
// the matching goes on.
TEST_F(TableStep, LinesWhoseHeaderNeverComesAreCountedAndMatchingGoesOn) {
  ASSERT_TRUE(WriteFile(dir_.file("hdr.tsv"), "1\ta\r\n2\tb\r\n4\td\r\n"));
  ASSERT_TRUE(
      WriteFile(dir_.file("lin.tsv"), "1\tx\r\n1\ty\r\n2\tz\r\n3\tsiero\r\n4\tw\r\n5\tkoniec\r\n"));
  TableLayout layout = layout_;
  layout.file = "hdr.tsv";
  layout.lines = LinesLayout{};
  layout.lines->file = "lin.tsv";
  layout.lines->fieldCount = 2;
  layout.lines->headerKey = [](const TsvFields& f) { return std::string(f.Raw(0)); };
  layout.lines->lineKey = [](const TsvFields& f) { return std::string(f.Raw(0)); };
  // The callback stores the header row itself, then the lines matched to it.
  layout.lines->writeGroup = [](RowContext& header, const std::vector<TsvFields>& lines) {
    header.rs->AddNew();
    SetColumns(header);
    header.rs->Update();
    dao::CdbRecordset l = header.run.objectDb->OpenRecordset("L", dao::dbOpenTable);
    for (const TsvFields& line : lines) {
      l.AddNew();
      l.SetField("hdr", dao::Variant(line.Int(0)));
      l.SetField("txt", dao::Variant(line.Text(1)));
      l.Update();
    }
    l.Close();
  };
  // Lines without a header count as problems but do not fail the step.
  EXPECT_TRUE(RunTableStep(layout, run_));
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows("SELECT hdr, txt FROM L ORDER BY hdr, txt").size(), 4u);
  EXPECT_EQ(JobLogProblemCount(), 2);
  const std::string log = Log();
  EXPECT_NE(log.find("Nie odtworzono wiersza 4 pliku lin.tsv: w pliku hdr.tsv brak jego nagłówka"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("wiersza 6 pliku lin.tsv"), std::string::npos) << log;
}

TEST_F(TableStep, ProgressSpreadOverAFileEndsAtItsAllotment) {
  std::string lines;
  for (int i = 1; i <= 50; ++i) lines += std::to_string(i) + "\tx\r\n";
  ASSERT_TRUE(WriteFile(dir_.file("t.tsv"), lines));
  // 50 lines do not divide evenly into 11 steps, so rounding must not leave the position short or
  // beyond.
  layout_.progress = 11;
  layout_.spread = true;
  EXPECT_TRUE(RunTableStep(layout_, run_));
  EXPECT_EQ(progress_.position(), 11);
}

// With the import's show-errors switch (Ctrl held at its start) a caught
// failure is also shown; the switch stays on for the rest of the run.
TEST_F(TableStep, TheShowErrorsSwitchShowsEachCaughtFailure) {
  ASSERT_TRUE(WriteFile(dir_.file("t.tsv"), "1\ta\r\n1\tb\r\n"));
  EXPECT_FALSE(RunTableStep(layout_, run_));
  EXPECT_TRUE(sandbox_.answers().asked().empty());
  // The switch is set in a child process so that it does not stay on for the tests that follow.
  // The child reports through its exit code: 0 when exactly one message box was shown.
  auto child = kalder::testing::ChildProcess::Start([&](int) {
    SetImportShowErrors();
    int shown = 0;
    SetMsgBoxHandler([&](const MsgBoxRequest&) {
      ++shown;
      return IDOK;
    });
    RunTableStep(layout_, run_);
    return shown == 1 ? 0 : 1;
  });
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace kdx
