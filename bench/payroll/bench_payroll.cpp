// bench_payroll: the payroll lists of a 500-employee firm (employments, a
// mid-year change of the statutory figures, breaks), January to December 2024
// created in turn as the list window does it (payout reference, the sums of
// earlier lists, the creation in one transaction), against the baseline: raw
// SQLite over the same file reading the same rows (employees, employments,
// parameters, breaks, the earlier lists of the year) and writing the same
// rows with prepared statements, a transaction a month. Target: at most 2.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "bench/common/benchparms.h"
#include "bench/common/benchrows.h"
#include "bench/common/stopwatch.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "documents/record/doctables.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;

// List numbers count months from year zero, so the twelve lists of this year are 24288 (January)
// to 24299 (December).
constexpr int kYear = 2024;
constexpr double kTarget = 2.0;
constexpr std::int32_t kFirm = 1;

// 500 people: each with a contract from 2023, every third with an annex
// raising the pay in July, every fifth sick in March and on holiday in
// August, every seventh leaving at the end of October.
void FillFirm(int employees) {
  // The reference is declared before the transaction and the recordsets, so it is destroyed after
  // them and the database stays open for as long as they use it.
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  dao::CdbDatabase& db = *ref.GetDatabase();
  DocTransaction transaction;
  dao::CdbRecordset ee = db.OpenRecordset("ee", dao::dbOpenTable);
  dao::CdbRecordset jobs = db.OpenRecordset("employmt", dao::dbOpenTable);
  dao::CdbRecordset leave = db.OpenRecordset("leave", dao::dbOpenTable);
  for (int i = 0; i < employees; ++i) {
    EeRec r;
    // Starting at 100000 keeps the number six digits wide, so the surnames sort as text in the
    // order they were added.
    r.nazwisko = "Pracownik" + std::to_string(100000 + i);
    r.imie1 = "Jan";
    r.PESEL = std::to_string(80010100000LL + i);
    // The day runs from 1 to 28 only, so the date is valid in whatever month i % 12 picks.
    r.data_urodz = MakePackedDate(1980 + i % 30, 1 + i % 12, 1 + i % 28);
    r.male = static_cast<std::uint8_t>(i % 2);
    r.kod_kraju = "PL";
    const std::int32_t id = bench::AddEmployee(ee, r);
    // Adds one employment row for the current person. A thru of 0 means no end date and also sets
    // indef; a contract and its annex are two separate rows told apart by the annex number and the
    // start date.
    auto job = [&](PackedDate from, PackedDate thru, int annex, CAmount pay) {
      jobs.AddNew();
      SetFieldLong(jobs, "ee_id", id);
      WritePackedDate(jobs, "from_date", from);
      WritePackedDate(jobs, "thru_date", thru);
      SetFieldShort(jobs, "annex", annex);
      WriteFieldBool(jobs, "indef", thru == 0);
      SetFieldInt16(jobs, "tpn", 1);
      SetFieldLong(jobs, "tpd", 1);
      WriteFieldAmount(jobs, "wynagr", &pay);
      const CAmount bonus = Zloty(200);
      WriteFieldAmount(jobs, "premia", &bonus);
      SetFieldString(jobs, "pay_code", "21");
      jobs.Update();
    };
    // Spreads the pay over 4300 to 13299 zloty: person 0 gets 4300, person 1 gets 4337, and person
    // 250 wraps round (9250 % 9000 = 250) to 4550. As 37 and 9000 share no factor, the first 9000
    // people all get different pay.
    const CAmount pay = Zloty(4300 + (i * 37) % 9000);
    const PackedDate end = i % 7 == 6 ? MakePackedDate(kYear, 10, 31) : 0;
    job(MakePackedDate(2023, 1, 1), end, 0, pay);
    // Leavers get no annex: person 6 is divisible by 3 but ends in October, so only the contract
    // row is written. For the others the contract row stays open-ended next to the annex.
    if (i % 3 == 0 && end == 0) job(MakePackedDate(kYear, 7, 1), 0, 1, pay + Zloty(500));
    if (i % 5 == 0) {
      // Both breaks end before 31 October, so they also lie within the employment of a leaver such
      // as person 20.
      for (const LeaveRec& l : {LeaveRec{MakePackedDate(kYear, 3, 4), MakePackedDate(kYear, 3, 15), "331", "", CRatio(8000), Zloty(1200)},
                                LeaveRec{MakePackedDate(kYear, 8, 5), MakePackedDate(kYear, 8, 16), "AA6", "", CRatio(10000), CAmount()}}) {
        leave.AddNew();
        SetFieldLong(leave, "ee_id", id);
        l.Write(leave);
        leave.Update();
      }
    }
  }
  // One commit covers the rows of the three tables, so the fill doesn't pay for a transaction per
  // row. It has to follow the last Update.
  transaction.Commit();
}

// What the window does for a month, and the month's creation.
[[gnu::noinline]] double OursMonth(int month) {
  // The watch starts before the payout references are read, so the reads that come before the
  // creation count as well, as they do in BaselineMonth.
  bench::Stopwatch watch;
  PayRefTable refs(kFirm);
  bool found = false;
  // Two results come back: the return value tells whether a date could be worked out at all, and
  // found whether the reference was already stored. Only the first stops the benchmark.
  if (!refs.PayoutDateOf(kYear, month, &found)) std::exit(2);
  // The month is 1 to 12 but the list number counts from 0 within the year: March 2024 gives 24288
  // + 2 = 24290. CaptureRows and BaselineMonth must use the same numbering to find these rows.
  const int list = kYear * 12 + month - 1;
  PriorListSums sums(kFirm, list);
  if (!sums.Build(refs, refs.payoutDate, refs.zusMonth)) std::exit(2);
  PayrollListSetup setup;
  setup.firmId = kFirm;
  setup.months = {list, refs.zusMonth, refs.ppkMonth, refs.payoutDate};
  // Only the address is handed over, so sums must be built before this and stay alive until
  // CreatePayrollList returns.
  setup.prior = &sums;
  // A reference not stored yet goes with the list, as the window stores it.
  setup.storeReference = !found;
  if (CreatePayrollList(setup, nullptr) != PayrollListResult::kDone) std::exit(3);
  return watch.Elapsed().wall;
}

// Owns the connection and closes it when it goes out of scope; closing a null handle does nothing.
// sqlite3_close refuses while statements are still open, so whatever Prepare returns must be
// finalized first. Pass it by reference, since a copy would close the same handle twice.
struct Raw {
  sqlite3* db = nullptr;
  ~Raw() { sqlite3_close(db); }
  // The caller owns the statement and finalizes it. SQL that doesn't compile ends the program with
  // the message, so callers need no null check.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::exit(4);
    }
    return st;
  }
};

using Row = std::vector<sqlite3_value*>;

// The rows our run made for each month, as stored.
std::vector<std::vector<Row>> CaptureRows(Raw& raw, std::string& columns, int& columnCount) {
  std::vector<std::vector<Row>> months(12);
  sqlite3_stmt* st = raw.Prepare("SELECT * FROM payroll WHERE mth = ?");
  columnCount = sqlite3_column_count(st);
  // Collects the names in the order of SELECT *. The INSERT built in main uses this list, which is
  // what lets the value at index c go to parameter c + 1. The string must come in empty.
  for (int c = 0; c < columnCount; ++c) columns += std::string(c ? ", " : "") + sqlite3_column_name(st, c);
  for (int m = 0; m < 12; ++m) {
    sqlite3_bind_int(st, 1, kYear * 12 + m);
    while (sqlite3_step(st) == SQLITE_ROW) {
      Row r;
      // A column value is valid only until the statement moves on, so a copy is kept. The copies
      // belong to the caller, and main frees them after the twelve baseline months.
      for (int c = 0; c < columnCount; ++c) r.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
      months[static_cast<std::size_t>(m)].push_back(r);
    }
    // SQLite rejects a new binding on a statement that has been stepped and not reset.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return months;
}

// Reads a bound query to its end and touches each cell, so the baseline really fetches the data.
// The total is a length, not a number of cells: asking for the bytes of a number turns it into
// text, so 24290 adds 5 and a NULL adds 0. The reset leaves the statement ready for the next
// binding.
double Drain(sqlite3_stmt* st, long& cells) {
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c) cells += sqlite3_column_bytes(st, c);
  sqlite3_reset(st);
  return 0;
}

// Replays one month on a table that already holds our lists. It deletes that month's rows and
// inserts the captured copies, so the table ends with the same content and the following months
// find the same earlier lists to read.
[[gnu::noinline]] double BaselineMonth(Raw& raw, int month, const std::vector<Row>& rows, const std::string& insert, long& cells) {
  bench::Stopwatch watch;
  const int list = kYear * 12 + month - 1;
  // Takes the write lock at the start, so the reads and the writes below run in one transaction.
  sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* refs = raw.Prepare("SELECT * FROM payref");
  sqlite3_stmt* earlier = raw.Prepare("SELECT * FROM payroll WHERE mth >= ? AND mth < ?");
  sqlite3_stmt* del = raw.Prepare("DELETE FROM payroll WHERE mth = ?");
  sqlite3_stmt* people = raw.Prepare("SELECT * FROM ee ORDER BY id");
  sqlite3_stmt* jobs = raw.Prepare("SELECT * FROM employmt WHERE ee_id = ? ORDER BY from_date, annex");
  sqlite3_stmt* breaks = raw.Prepare("SELECT * FROM leave WHERE ee_id = ? ORDER BY from_date");
  sqlite3_stmt* own = raw.Prepare("SELECT * FROM eeparms WHERE ee_id = ? ORDER BY from_date");
  sqlite3_stmt* add = raw.Prepare(insert.c_str());
  Drain(refs, cells);
  // The range leaves out the month itself: March reads lists 24288 and 24289, and January, with
  // equal bounds, reads none.
  sqlite3_bind_int(earlier, 1, kYear * 12);
  sqlite3_bind_int(earlier, 2, list);
  Drain(earlier, cells);
  sqlite3_bind_int(del, 1, list);
  sqlite3_step(del);
  std::vector<std::int64_t> ids;
  while (sqlite3_step(people) == SQLITE_ROW) {
    // Takes the first column of SELECT * as the id, so this relies on ee keeping its id column
    // first.
    ids.push_back(sqlite3_column_int64(people, 0));
    for (int c = 0; c < sqlite3_column_count(people); ++c) cells += sqlite3_column_bytes(people, c);
  }
  for (std::int64_t id : ids) {
    for (sqlite3_stmt* st : {jobs, breaks, own}) {
      sqlite3_bind_int64(st, 1, id);
      Drain(st, cells);
    }
  }
  for (const Row& r : rows) {
    // Parameters count from 1 and the row's cells from 0.
    for (std::size_t c = 0; c < r.size(); ++c) sqlite3_bind_value(add, static_cast<int>(c + 1), r[c]);
    if (sqlite3_step(add) != SQLITE_DONE) std::exit(5);
    sqlite3_reset(add);
  }
  // Finalizing before COMMIT leaves no statement running when the transaction ends, and lets Raw
  // close the connection later.
  for (sqlite3_stmt* st : {refs, earlier, del, people, jobs, breaks, own, add}) sqlite3_finalize(st);
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
  return watch.Elapsed().wall;
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = argc > 1 ? std::atoi(argv[1]) : 500;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  // The macro must be a string literal, as it is joined with "/bin" at compile time. A value
  // already set in the environment wins.
  if (!std::getenv("KALDER_PROGRAM_DIR")) setenv("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin", 1);
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;
  if (!OpenNewDatabaseFolder(dir.path())) return 1;
  MakeFirmDatabase(kFirm);
  bench::StorePayrollParameters2024();
  std::fprintf(stderr, "preparing %d employees...\n", employees);
  FillFirm(employees);

  double best = 1e9, bestBase = 1e9;
  long cells = 0;
  std::size_t rowsMade = 0;
  for (int run = 0; run < runs; ++run) {
    double t = 0;
    // The months must run in this order, because each list needs the sums of the lists before it.
    for (int m = 1; m <= 12; ++m) t += OursMonth(m);
    // Closes the pooled connections before the raw one opens the same file and asks for its write
    // lock. This falls outside both timings.
    CloseDatabasePool();
    best = std::min(best, t);

    // Declared inside the loop, so the raw connection is closed before the next run creates its
    // lists.
    Raw raw;
    sqlite3_open_v2(GetFirmDatabasePath(kFirm).c_str(), &raw.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // The file's text indexes name the Polish collation; bytewise order
    // serves the baseline (it is no slower than ours).
    sqlite3_create_collation(raw.db, "POLISH", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               // Compares the common length first, then puts the shorter text
                               // first: "Jan" against "Jana" gives 3 - 4 = -1.
                               const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    std::string columns;
    int count = 0;
    std::vector<std::vector<Row>> made = CaptureRows(raw, columns, count);
    // The first placeholder is already in this text, so the loop starts at 1: three columns give
    // (?, ?, ?).
    std::string insert = "INSERT INTO payroll (" + columns + ") VALUES (?";
    for (int c = 1; c < count; ++c) insert += ", ?";
    insert += ")";
    double b = 0;
    rowsMade = 0;
    for (int m = 1; m <= 12; ++m) {
      b += BaselineMonth(raw, m, made[static_cast<std::size_t>(m - 1)], insert, cells);
      rowsMade += made[static_cast<std::size_t>(m - 1)].size();
    }
    for (auto& month : made)
      for (Row& r : month)
        for (sqlite3_value* v : r) sqlite3_value_free(v);
    bestBase = std::min(bestBase, b);
  }
  std::printf("%d employees, January to December %d (%zu rows), best of %d runs\n", employees, kYear, rowsMade,
              runs);
  std::printf("%-52s %10.1f ms\n", "lists created as the window does it", best * 1000);
  std::printf("%-52s %10.1f ms\n", "raw SQLite: same reads, same rows written", bestBase * 1000);
  // Compares the best run of each side, which need not be the same run. The verdict is only
  // printed; the exit code stays 0 either way.
  const double ratio = best / bestBase;
  std::printf("ratio %.2f (target at most %.0f): %s\n", ratio, kTarget, ratio <= kTarget ? "met" : "NOT met");
  CloseMainDatabase();
  return 0;
}
