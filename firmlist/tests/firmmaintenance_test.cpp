/*
 * Runs firm list commands against a test database folder and checks the messages shown, the
 * operations called and what remains in tables, files and the saved set. The fixture lists two
 * firms in set mode. Tests load the `answers` queue for message boxes and the fields of `host` for
 * the window, register lambdas in place of the firm sheet or other operations, then mostly go
 * through RunFirmCommand. Answers and operations must be in place before the command, which takes
 * them while it runs. Recorded calls land in `calls`, and rereading the set through a second
 * FirmSet compares the saved order with the one in memory.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firmlist/firmmaintenance.h"
#include "firmlist/tests/firmlisttest.h"
#include "firms/calendar.h"
#include "shell/firms/firmcommandids.h"

namespace {

namespace dao = platform::dao;
using namespace firmcmd;

class FirmMaintenanceTest : public FirmListTest {
 protected:
  // The firms must exist before Load: with no BSET file yet, a set-mode list takes every firm that
  // has both a folder and a row, so both get listed. Commands act on the current row, hence the
  // explicit choice of alfa.
  void SetUp() override {
    alfa = MakeFirm("Alfa", "1132853869");
    beta = MakeFirm("Beta", "5260250274");
    set = std::make_unique<FirmSet>(true);
    ASSERT_TRUE(set->Load());
    set->SetCurrent(set->FindFirm(alfa));
  }
  // Reads the first column of the first row as a number, so the query must yield a row; count(*)
  // does so even for an empty table.
  long Count(const std::string& sql) {
    dao::CdbRecordset rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs.GetField(0).lVal();
  }
  bool FirmRowExists(std::int32_t id) {
    return Count("SELECT count(*) FROM Firma WHERE ID = " + std::to_string(id)) == 1;
  }
  // The user starts without rights. Tests grant them as rows of UsrXRit and make the user current
  // separately with LogIn(7).
  void AddUser7() { Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan', 0)"); }

  std::int32_t alfa = 0, beta = 0;
  std::unique_ptr<FirmSet> set;
};

TEST_F(FirmMaintenanceTest, WithoutTheOptionAUserIsRefusedAndNothingChanges) {
  // Editing and adding both run through the firm sheet operation, so that one is recorded for
  // them; the others are recorded under their own command ID. An empty `calls` after the loop then
  // shows that the refusal came before the operation.
  for (int id : {kEdit, kDocuments, kPit4, kNew, kImportNew})
    Record(id == kEdit || id == kNew ? firmop::kFirmSheet : id);
  Record(firmop::kImportFirm);
  AddUser7();
  Run("INSERT INTO UsrXRit VALUES (2, 3, " + std::to_string(alfa) + ", 7)");  // analyses only
  LogIn(7);
  struct Case {
    int command;
    // A fragment searched for anywhere in the message, so an entry may hold just the quoted name
    // of the operation.
    const char* told;
  };
  const Case cases[] = {
      {kDelete, "Nie masz prawa wykonać operacji\n\"Usunięcie danych firmy\"\nna rzecz firmy"},
      {kEdit, "Nie masz prawa wykonać operacji\n\"Wprowadzanie danych\"\nna rzecz firmy"},
      {kDocuments, "\"Wprowadzanie danych\""},
      {kPit4, "\"Obsługa kadrowo-płacowa\""},
      {kNotes, "\"Wprowadzanie danych\""},
      {kNew, "Tylko administrator ma prawo wykonać tę operację."},
      {kImportNew, "Tylko administrator ma prawo wykonać tę operację."},
      {kCompact, "Tylko administrator ma prawo wykonać tę operację."},
      {kEditMarkingSet, "Tylko administrator ma prawo wykonać tę operację."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Refilled on each pass: a month still queued afterwards shows that the right is checked
    // before the month is asked for.
    host.months = {{2025, 3}};
    const std::size_t before = answers.asked().size();
    RunFirmCommand(c.command, *set, host);
    // Must stop here on failure, because lastText would otherwise be the message of an earlier
    // case.
    ASSERT_EQ(answers.asked().size(), before + 1);
    EXPECT_NE(answers.lastText().find(c.told), std::string::npos) << answers.lastText();
    EXPECT_EQ(host.months.size(), 1u) << "nothing was asked after the refusal";
  }
  EXPECT_TRUE(calls.empty());
  // Editing the marking set goes to the window and not to a registered operation, so its refusal
  // shows in this counter.
  EXPECT_EQ(host.markingDialogs, 0);
  EXPECT_TRUE(FirmRowExists(alfa));
  EXPECT_TRUE(std::filesystem::exists(GetFirmDatabasePath(alfa)));
  EXPECT_EQ(set->Count(), 2);

  // The right the user holds lets the command through.
  Run("INSERT INTO UsrXRit VALUES (2, 1, " + std::to_string(alfa) + ", 7)");
  // Replaces the queue with a single month, so nothing left from the loop counts.
  host.months = {{2025, 3}};
  RunFirmCommand(kDocuments, *set, host);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, kDocuments);
}

// Deleting: each way it can end, and what remains.
TEST_F(FirmMaintenanceTest, DeletingNeedsCtrlTheRightAFreeDatabaseAndNoShares) {
  AddUser7();
  // The rights are laid out so that the end can tell them apart: user 7 may delete beta but has
  // nothing for alfa. Beta's user row and group row must vanish with the firm, while the row with
  // object 0 and the group's row for alfa must survive.
  Run("INSERT INTO UsrXRit VALUES (2, 4, " + std::to_string(beta) + ", 7)");
  Run("INSERT INTO UsrXRit VALUES (1, 3, 0, 7)");
  Run("INSERT INTO Grp (ID, NAME) VALUES (2, 'KSIEGOWI')");
  Run("INSERT INTO GrpXRit VALUES (2, 1, " + std::to_string(beta) + ", 2)");
  Run("INSERT INTO GrpXRit VALUES (2, 1, " + std::to_string(alfa) + ", 2)");
  const std::string betaDb = GetFirmDatabasePath(beta);
  const std::string betaFolder = GetFirmFolder(beta);
  set->SetCurrent(set->FindFirm(beta));
  // The command deletes whichever row is current, so beta has to be current at every call; the
  // step that selects alfa switches back afterwards.
  auto deleteBeta = [&](std::deque<int> answersGiven) {
    for (int a : answersGiven) answers.Push(a);
    RunFirmCommand(kDelete, *set, host);
  };

  // Without Ctrl: the explanation only.
  host.ctrl = false;
  deleteBeta({});
  EXPECT_EQ(answers.lastText(),
            "Polecenie usunięcia firmy trzeba wydać trzymając wciśnięty klawisz Ctrl.\nTo jest "
            "pierwsze zabezpieczenie przed omyłkowym skasowaniem dużej ilości danych.");
  host.ctrl = true;

  // Held by a window of this program.
  {
    // The reference keeps the database open until the end of this block, so later steps find it
    // free again.
    DbRef held;
    OpenFirmDatabase(held, beta);
    deleteBeta({IDYES});
    EXPECT_EQ(answers.lastText(), "Nie można usunąć bazy danych firmy, bo jest w użyciu");
  }

  // Held by another process (a workstation sharing the folder).
  {
    // One pipe tells the parent that the child has the database open; the other keeps the child
    // waiting until the parent closes its end.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    // The child has to close its own copy of the writing end of toChild. While any copy stays open
    // its read never reports the end, and the parent would wait for it forever.
    if (child == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      // Exit code: 0 when all went well, 1 when opening threw, 2 when the signal byte could not be
      // written. Leaving by _exit skips the exit handlers copied from the parent's test run.
      int code = 0;
      try {
        dao::CdbDBEngine other;
        dao::CdbDatabase open = other.OpenDatabase(betaDb);
        const char b = 1;
        if (::write(toParent[1], &b, 1) != 1) code = 2;
        char c;
        while (::read(toChild[0], &c, 1) > 0) {
        }
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    char b;
    // Blocks until the child holds the database. If the child fails first, its end closes on exit
    // and read returns 0, so the test fails here and does not hang.
    ASSERT_EQ(::read(toParent[0], &b, 1), 1);
    deleteBeta({IDYES});
    EXPECT_EQ(answers.lastText(), "Nie można usunąć bazy danych firmy, bo jest w użyciu");
    ::close(toChild[1]);
    // Closing toChild has ended the child's read loop. Waiting for its exit makes sure the
    // database is released before the next attempt to delete.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(toParent[0]);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  // Shares of owners refuse it.
  Run("INSERT INTO Wsl (ID, NAZWISKO, IMIE1) VALUES (3, 'Nowak', 'Jan')");
  // Ties owner 3 to beta; the row is deleted again below, or the final deletion would be refused
  // too.
  Run("INSERT INTO WslXFrm VALUES (" + std::to_string(beta) + ", 3, 2020, 1, 2050, 12, 0, 1, 1)");
  deleteBeta({IDYES});
  EXPECT_EQ(answers.lastText(), "Nie można usunąć tej firmy\nIstnieją zapisy dot. udziałów");
  // Both group rows still there shows that the shares are checked before any right is removed.
  EXPECT_EQ(Count("SELECT count(*) FROM GrpXRit"), 2) << "the rights stay with the firm";
  Run("DELETE FROM WslXFrm");

  // A user without option 4 for the firm.
  set->SetCurrent(set->FindFirm(alfa));
  // User 7 stays logged in from here on, so the last deletion of beta is done under the right
  // granted at the start, not by the state with nobody logged in.
  LogIn(7);
  RunFirmCommand(kDelete, *set, host);
  EXPECT_NE(answers.lastText().find("\"Usunięcie danych firmy\""), std::string::npos);
  set->SetCurrent(set->FindFirm(beta));

  // Answering No.
  deleteBeta({IDNO});

  // Every refusal left the firm whole.
  EXPECT_TRUE(FirmRowExists(beta));
  EXPECT_TRUE(std::filesystem::exists(betaDb));
  EXPECT_TRUE(std::filesystem::exists(betaFolder));
  EXPECT_EQ(set->Count(), 2);

  // The user with the right, Ctrl held, Yes: row, file, folder and the
  // firm's rights are gone; other rights stay; the set file follows.
  deleteBeta({IDYES});
  EXPECT_FALSE(FirmRowExists(beta));
  EXPECT_FALSE(std::filesystem::exists(betaDb));
  EXPECT_FALSE(std::filesystem::exists(betaFolder));
  EXPECT_EQ(Count("SELECT count(*) FROM UsrXRit WHERE RIT_OBJECT = " + std::to_string(beta)), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM GrpXRit WHERE RIT_OBJECT = " + std::to_string(beta)), 0);
  // What is left is alfa's group row, and in UsrXRit the row with object 0.
  EXPECT_EQ(Count("SELECT count(*) FROM GrpXRit"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM UsrXRit"), 1);
  EXPECT_EQ(Ids(*set), std::vector<std::int32_t>{alfa});
  FirmSet reread(true);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(Ids(reread), std::vector<std::int32_t>{alfa});
}

// The first number of a PIT period counts years from 2015, so 11 is 2026 and 12 is 2027; the
// second is 1 for the book and 0 for the lump sum. Moving the start of the lump sum from 12 to 11
// asks, from 8 to 9 (2023 to 2024) does not, nor does moving only the period after it from 13 to
// 14.
TEST_F(FirmMaintenanceTest, EditingAsksForTheCashPitRecheckOnlyWhenItMayBeNeeded) {
  struct Case {
    const char* what;
    PackedDate oldEnd, newEnd;
    std::vector<PitPeriodEntry> oldPit, newPit;
    const char* asked;  // null: no question
  };
  const std::vector<PitPeriodEntry> book = {{0, 1}};
  const Case cases[] = {
      {"end date to 2024", 0, MakePackedDate(2024, 6, 30), book, book, nullptr},
      {"end date to 2025", 0, MakePackedDate(2025, 3, 31), book, book,
       "Z powodu zmiany daty zakończenia działalności nastąpi"},
      {"lump sum moves from 2027 to 2026",
       0,
       0,
       {{0, 1}, {12, 0}},
       {{0, 1}, {11, 0}},
       "Z powodu zmiany formy opodatkowania PIT nastąpi"},
      {"lump sum moves between years before 2026",
       0,
       0,
       {{0, 1}, {8, 0}},
       {{0, 1}, {9, 0}},
       nullptr},
      {"a later period changes",
       0,
       0,
       {{0, 1}, {11, 0}, {13, 1}},
       {{0, 1}, {11, 0}, {14, 1}},
       nullptr},
  };
  Record(firmop::kRecheckCashPit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    // The row carries over from case to case, so both fields are set to the old state each time;
    // the registered sheet then writes the new state, as a user's edit would.
    FirmRow* row = set->CurrentRow();
    row->endDate = c.oldEnd;
    row->pitPeriods.Entries() = c.oldPit;
    RegisterFirmOperation(firmop::kFirmSheet, [&c](FirmCall& call) {
      call.row.endDate = c.newEnd;
      call.row.pitPeriods.Entries() = c.newPit;
      return true;
    });
    answers.Push(IDOK);
    const std::size_t before = answers.asked().size();
    RunFirmCommand(kEdit, *set, host);
    EXPECT_EQ(host.changed.back(), alfa);
    if (!c.asked) {
      EXPECT_EQ(answers.asked().size(), before);
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(answers.asked().size(), before + 1);
    // rfind from position 0 can match only at the start, so this tests that the message begins
    // with the text.
    EXPECT_EQ(answers.lastText().rfind(c.asked, 0), 0u) << answers.lastText();
    EXPECT_EQ(answers.asked().back().type, MB_OKCANCEL | MB_ICONINFORMATION);
    ASSERT_EQ(calls.size(), 1u);
    // The recheck has to receive the row as edited, not as it was before the sheet.
    EXPECT_EQ(calls[0].row.endDate, c.newEnd);
  }
}

TEST_F(FirmMaintenanceTest, VatNumbersAreRefreshedWhereTheNipGivesAnotherAndReported) {
  struct Report {
    int contractors, shared, invoices;
    const char* text;
  };
  // A count of zero leaves its line out, and all zeros give the sentence that nothing was needed.
  // The noun follows the number: 1 gives "faktury", 3 gives "faktur".
  const Report reports[] = {
      {0, 0, 0, "Odświeżanie numerów VAT nie było potrzebne"},
      {1, 0, 3, "Odświeżono numery VAT:\n1 kontrahenta\n3 faktur"},
      {2, 1, 1, "Odświeżono numery VAT:\n2 kontrahentów\n1 wspólnego kontrahenta\n1 faktury"},
      {0, 5, 0, "Odświeżono numery VAT:\n5 wspólnych kontrahentów"},
  };
  for (const Report& r : reports)
    EXPECT_EQ(VatRefreshReport(r.contractors, r.shared, r.invoices), r.text);

  DbRef ref;
  OpenFirmDatabase(ref, alfa);
  dao::CdbDatabase& firmDb = *ref.GetDatabase();
  firmDb.Execute("INSERT INTO Kontrahent (ID, NIP, VATN) VALUES (1, '526-025-02-74', NULL)",
                 dao::dbFailOnError);
  firmDb.Execute("INSERT INTO Kontrahent (ID, NIP, VATN) VALUES (2, 'DE123456789', NULL)",
                 dao::dbFailOnError);
  firmDb.Execute("INSERT INTO Kontrahent (ID, NIP, VATN) VALUES (3, '1132853869', 'PL1132853869')",
                 dao::dbFailOnError);
  // Digits beside Germany keyed alone before: the German number its invoices
  // are keyed by.
  firmDb.Execute("INSERT INTO Kontrahent (ID, NIP, VATN, country) VALUES (4, '811234567', 'PL811234567', 'DE')",
                 dao::dbFailOnError);
  // Rows 1, 2 and 4 change; row 3 already has the number its NIP gives and is not counted. Row 1
  // loses its hyphens and gains PL: 526-025-02-74 becomes PL5260250274.
  EXPECT_EQ(RefreshVatNumbersInTable(firmDb, "Kontrahent"), 3);
  dao::CdbRecordset rs =
      firmDb.OpenRecordset("SELECT VATN FROM Kontrahent ORDER BY ID", dao::dbOpenSnapshot);
  EXPECT_EQ(rs.GetField(0).bstrVal(), "PL5260250274");
  rs.MoveNext();
  EXPECT_EQ(rs.GetField(0).bstrVal(), "DE123456789") << "a foreign number is kept as it is";
  // Two steps, since row 3 is passed over.
  rs.MoveNext();
  rs.MoveNext();
  EXPECT_EQ(rs.GetField(0).bstrVal(), "DE811234567");
  rs.Close();
  // A second run finds nothing to change, so refreshing can be repeated.
  EXPECT_EQ(RefreshVatNumbersInTable(firmDb, "Kontrahent"), 0);
  ref.Release();

  answers.Push(IDNO);
  RunFirmCommand(kRefreshVatNumbers, *set, host);
  EXPECT_EQ(answers.lastText(), "Odświeżanie numerów VAT nie było potrzebne");
}

TEST_F(FirmMaintenanceTest, NewFirmsJoinTheSavedSetAndDaysOffAreWrittenOnlyWhenChanged) {
  RegisterFirmOperation(firmop::kFirmSheet, [this](FirmCall& call) {
    call.row.id = MakeFirm("Nowa");
    call.row.shortName = "Nowa";
    return true;
  });
  // Writes BSET with the two firms and leaves the set unchanged, which is the condition for the
  // new firm to be saved at once. Without the file, the reread below would list every firm and
  // prove nothing about saving.
  ASSERT_TRUE(set->SaveFirmSet());
  RunFirmCommand(kNew, *set, host);
  ASSERT_EQ(set->Count(), 3);
  EXPECT_EQ(set->CurrentRow()->shortName, "Nowa");
  FirmSet reread(true);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(Ids(reread), Ids(*set));

  set->SetCurrent(set->FindFirm(alfa));
  const std::string file = CalendarFilePath(alfa, 2025);
  RegisterFirmOperation(firmop::kDaysOffDialog, [](FirmCall&) { return true; });
  RunFirmCommand(kDaysOff, *set, host);
  EXPECT_FALSE(std::filesystem::exists(file)) << "unchanged days write nothing";
  RegisterFirmOperation(firmop::kDaysOffDialog, [](FirmCall& call) {
    // Both indexes start at 0: May is mask 5 - 1 = 4 and day 2 is bit 2 - 1 = 1, which IsDayOff(5,
    // 2) reads back.
    call.calendar->masks[4] |= 1u << 1;  // 2 May off
    return true;
  });
  RunFirmCommand(kDaysOff, *set, host);
  Calendar stored;
  ASSERT_EQ(ReadCalendarFile(alfa, 2025, stored), kCalendarFromFile);
  EXPECT_TRUE(stored.IsDayOff(5, 2));
}

}  // namespace
