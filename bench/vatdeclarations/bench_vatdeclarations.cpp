// Every firm's VAT-7 of September 2020 computed from its registers (the
// month sums brought up to date from the register lines, the art. 89b scans,
// the VAT-ZD annex) on 100 firm databases of 2,000 documents each, on the
// firm's connection already open, against the baseline of the same reads
// and the one stored row written straight on SQLite on a connection already
// open: the month's Ledger rows with the twelve columns the sums take, their
// per-rate amounts decoded and summed, the month's purchase and sales lines,
// the payments of the purchase lines' documents and of the scans', the
// month's book rows, the two scans of Ledger (by IVA over five years, by
// VATZD over the month, with the debtors' columns) and one row stored in a
// transaction of its own, synced as the program syncs. Target: at most 1.3
// times the baseline's wall time. Processor times (the program's and the
// system's work for it) are printed beside: they leave out the time the
// synchronous store waits for the disk. Beside them, the ratio to one
// prepared SELECT ... GROUP BY per firm over the same Ledger rows (opened
// anew), and what the durable row alone costs.
//
//   bench_vatdeclarations [firms] [documents] [runs]
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/app/appcontext.h"
#include "bench/common/benchrows.h"
#include "bench/common/rawsqlite.h"
#include "bench/common/stopwatch.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "documents/posting/docseries.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "documents/sums/monthsums.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

using bench::Best;
using bench::Stopwatch;
using bench::Times;

// The VAT-7s at most this many times the baseline.
constexpr double kTarget = 1.3;
constexpr int kYear = 2020;
constexpr int kMonth = 9;

// The documents of one firm: sales and purchases of September, some of the
// sales due for the bad-debt relief, some purchases due for correction now
// or paid now after an earlier correction.
void FillFirm(std::int32_t firmId, int documents) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  DocTables tables;
  tables.Open(*ref.GetDatabase());
  DocSeries series(tables, 4, firmId, kYear, kMonth, false);
  series.SetBatchSize(documents);
  const int september = kYear * 12 + kMonth - 1;
  for (int n = 0; n < documents; ++n) {
    DocRecord d;
    const bool sale = n % 4 != 0;
    d.DocDate = d.DataVAT = d.InvDate = MakePackedDate(kYear, kMonth, n % 28 + 1);
    d.AgeDate = MakePackedDate(kYear, kMonth, 28);
    d.inVat = 1;
    d.inBook = 1;
    d.group = sale ? 1 : 2;
    d.subKind = 1;
    d.deductVat = 1;
    d.salesRelation = n % 3 == 0 ? 3 : 1;
    d.netBasic = Grosze(10000 + n * 37 % 90000);
    d.vatBasic = CAmount(d.netBasic).MulDiv(23, 100).Round(2);
    if (n % 5 == 0) {
      d.netReduced = Grosze(5000 + n % 700);
      d.vatReduced = CAmount(d.netReduced).MulDiv(8, 100).Round(2);
    }
    char number[32];
    std::snprintf(number, sizeof number, "FV/%d/09/2020", n + 1);
    d.SetNumber(number);
    d.SetContractorName("Kontrahent " + std::to_string(n % 97));
    d.SetContractorNip(n % 2 ? "PL7740001454" : "5260250274");
    if (sale && n % 10 == 1) d.VATZD = static_cast<std::uint16_t>(september);
    if (!sale && n % 8 == 0) d.IVA = static_cast<std::uint16_t>(september);
    if (!sale && n % 8 == 4) d.IVA = static_cast<std::uint16_t>(september - 2);
    bench::AddPartlyPaid(series, d, n, kYear, kMonth);
  }
  bench::SaveSeries(series, firmId);
  tables.Close();
}

void DropMonthSums(std::int32_t firmId) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  ref.GetDatabase()->Execute("DELETE FROM sums2", platform::dao::dbFailOnError);
}

// The month sums alone, made anew: the share of the document register's
// part in the VAT-7.
[[gnu::noinline]] Times TimeMonthSums(std::int32_t firmId) {
  DropMonthSums(firmId);
  const Stopwatch watch;
  MonthSumsArray sums(firmId, kYear, kMonth, kMonth);
  if (!sums.Compute(false)) std::exit(1);
  return watch.Elapsed();
}

// The firm's VAT-7 with its month sums made anew.
[[gnu::noinline]] Times TimeVat7(std::int32_t firmId, CAmount& check) {
  DropMonthSums(firmId);
  Vat7Form form;
  form.firmId = firmId;
  form.year = kYear;
  form.firstMonth = form.lastMonth = kMonth;
  form.edition = Vat7EditionForPeriod(kYear, kMonth);
  const Stopwatch watch;
  if (!ComputeVat7FromRegisters(form)) std::exit(1);
  const Times s = watch.Elapsed();
  check += form.r[10] + form.r[30] + form.r[31] +
           CAmount::FromParts(static_cast<int>(form.zdComputed.size()), 0);
  return s;
}

// One prepared GROUP BY over the firm's Ledger rows.
[[gnu::noinline]] Times TimeBaseline(const std::string& path, long long& check) {
  const Stopwatch watch;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT DocDate, IVA, VATZD, COUNT(*), SUM(length(bin1) + length(bin2)) "
                     "FROM Ledger GROUP BY DocDate, IVA, VATZD",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) check += sqlite3_column_int64(st, 3);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return watch.Elapsed();
}

// The thirteen per-rate amounts of a row's packed block (bin1, bin2 at
// the columns given), summed.
std::int64_t RateAmounts(sqlite3_stmt* st, int bin1) {
  docblock::Block block{};
  for (int part = 0; part < 2; ++part) {
    const int size = part ? docblock::kBin2Size : docblock::kBin1Size;
    const int n = std::min(size, sqlite3_column_bytes(st, bin1 + part));
    if (n > 0)
      std::memcpy(block.data() + (part ? docblock::kBin1Size : 0), sqlite3_column_blob(st, bin1 + part),
                  static_cast<std::size_t>(n));
  }
  std::int64_t sum = 0;
  for (const int at : {docblock::kNetBasic, docblock::kVatBasic, docblock::kNetReduced,
                       docblock::kVatReduced, docblock::kNetSuperReduced, docblock::kVatSuperReduced,
                       docblock::kNetFarmer, docblock::kVatFarmer, docblock::kNetTaxi,
                       docblock::kVatTaxi, docblock::kNetZero, docblock::kNetExempt,
                       docblock::kNetNotSubject})
    sum += docblock::GetAmount(block, at).GetRaw();
  return sum;
}

// Every column of every row of a statement read, its bound values given.
long long Drain(sqlite3_stmt* st, std::initializer_list<long long> values, int bin1 = -1) {
  int at = 1;
  for (const long long v : values) sqlite3_bind_int64(st, at++, v);
  long long sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      sum += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                      : sqlite3_column_int64(st, c);
    if (bin1 >= 0) sum += RateAmounts(st, bin1);
  }
  sqlite3_finalize(st);
  return sum;
}

// The VAT-7's reads and its one stored row by SQLite alone, on a connection
// already open (the row removed afterwards, untimed).
[[gnu::noinline]] Times TimeRawReads(const bench::RawSqlite& raw, long long& check) {
  const long long first = MakePackedDate(kYear, kMonth, 1);
  const long long last = MakePackedDate(kYear, kMonth, 31);
  const long long month = kYear * 12 + kMonth - 1, earliest = (kYear - 5) * 12;
  const std::string figures = LedgerFigureColumns::kSelectList;
  const std::string debtors = LedgerDebtorColumns::SelectList();
  const Stopwatch watch;
  check += Drain(raw.Prepare(("SELECT " + figures +
                              " FROM Ledger WHERE DocDate BETWEEN ? AND ? ORDER BY DocDate, ord, "
                              "ID, rowid").c_str()),
                 {first, last}, 3);
  check += Drain(raw.Prepare("SELECT reg_date, doc_id, reg_amt FROM pkpir WHERE reg_date >= "
                             "'2020-09-01' AND reg_date < '2020-10-01' ORDER BY reg_date, doc_ord, "
                             "doc_id, rowid"),
                 {});
  check += Drain(raw.Prepare("SELECT RegDate, DocID, PayAmt FROM InputVAT WHERE RegDate BETWEEN ? "
                             "AND ? ORDER BY RegDate, DocID, rowid"),
                 {first, last});
  const char* payments =
      "SELECT doc_id, dt, amt, cy_code, xrate1, xrate2, method FROM doc_pay WHERE doc_id IN (%s) "
      "ORDER BY doc_id, dt, ord, rowid";
  char sql[512];
  std::snprintf(sql, sizeof sql, payments,
                "SELECT DocID FROM InputVAT WHERE RegDate BETWEEN ? AND ?");
  check += Drain(raw.Prepare(sql), {first, last});
  check += Drain(raw.Prepare("SELECT RegDate, DocOrd, DocID, RegAmt FROM SR WHERE RegDate BETWEEN "
                             "? AND ? ORDER BY RegDate, DocOrd, DocID, rowid"),
                 {first, last});
  std::snprintf(sql, sizeof sql, payments,
                "SELECT ID FROM Ledger WHERE IVA >= ? AND IVA <= ? UNION ALL SELECT ID FROM Ledger "
                "WHERE VATZD >= ? AND VATZD <= ?");
  check += Drain(raw.Prepare(sql), {earliest, month, month, month});
  check += Drain(raw.Prepare(("SELECT " + figures +
                              " FROM Ledger WHERE IVA >= ? AND IVA <= ? ORDER BY IVA, rowid").c_str()),
                 {earliest, month}, 3);
  check += Drain(raw.Prepare(("SELECT " + debtors +
                              " FROM Ledger WHERE VATZD >= ? AND VATZD <= ? ORDER BY VATZD, rowid")
                                 .c_str()),
                 {month, month}, 3);
  raw.Run("BEGIN; INSERT INTO sums2 (dt, ver) VALUES ('2020-10-01', 21); COMMIT");
  const Times t = watch.Elapsed();
  raw.Run("DELETE FROM sums2 WHERE dt = '2020-10-01'");
  return t;
}

// What a store of the month sums costs at the least: one row written by
// SQLite alone in a transaction of its own on the firm's open file, synced
// as the program syncs (a journal made, synced and removed, the file
// synced). The row is of a month the VAT-7 does not read, removed after.
[[gnu::noinline]] Times TimeRawStore(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  const auto run = [db](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::exit(1);
    }
  };
  run("PRAGMA synchronous=FULL; SELECT COUNT(*) FROM sums2");
  const Stopwatch watch;
  run("BEGIN; INSERT INTO sums2 (dt, ver) VALUES ('2020-10-01', 21); COMMIT");
  const Times t = watch.Elapsed();
  run("DELETE FROM sums2 WHERE dt = '2020-10-01'");
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int firms = argc > 1 ? std::atoi(argv[1]) : 100;
  const int documents = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  kalder::testing::TempDir dir;
  SetDatabaseFolder(dir.path());
  const std::string model = dir.file("model.mdb");
  schema::CreateDatabaseFile(model, schema::FirmSchema());
  std::fprintf(stderr, "preparing %d firms of %d documents...\n", firms, documents);
  for (int f = 1; f <= firms; ++f) {
    std::filesystem::copy_file(model, GetFirmDatabasePath(f));
    FillFirm(f, documents);
  }
  CloseDatabasePool();

  const Times none{1e9, 1e9};
  Times best = none, bestBase = none, bestSums = none, bestStore = none, bestRaw = none;
  CAmount check;
  long long rows = 0, rawCheck = 0;
  auto add = [](Times& sum, const Times& t) { sum.wall += t.wall, sum.cpu += t.cpu; };
  for (int run = 0; run < runs; ++run) {
    Times ours, base, sums, store, raw;
    for (int f = 1; f <= firms; ++f) {
      add(base, TimeBaseline(GetFirmDatabasePath(f), rows));
      add(ours, TimeVat7(f, check));
      add(sums, TimeMonthSums(f));
      CloseDatabasePool();
      add(store, TimeRawStore(GetFirmDatabasePath(f)));
      {
        const bench::RawSqlite connection(GetFirmDatabasePath(f));
        connection.Run("PRAGMA synchronous=FULL; SELECT COUNT(*) FROM sums2");
        add(raw, TimeRawReads(connection, rawCheck));
      }
    }
    best = Best(best, ours);
    bestBase = Best(bestBase, base);
    bestSums = Best(bestSums, sums);
    bestStore = Best(bestStore, store);
    bestRaw = Best(bestRaw, raw);
  }
  std::printf("%d firms of %d documents, September 2020, best of %d runs\n", firms, documents,
              runs);
  std::printf("%-32s %10s %14s\n", "", "wall [ms]", "processor [ms]");
  for (const auto& [label, t] : {std::pair{"VAT-7 from the registers", best},
                                 std::pair{"  of which the month sums", bestSums},
                                 std::pair{"the same reads, SQLite alone", bestRaw},
                                 std::pair{"GROUP BY over Ledger", bestBase},
                                 std::pair{"one row stored, SQLite alone", bestStore}})
    std::printf("%-32s %10.1f %14.1f\n", label, t.wall * 1000, t.cpu * 1000);
  // The processor time leaves out the waits of the month sums' synchronous
  // store for the disk.
  const double ratio = best.wall / bestRaw.wall;
  std::printf("one row stored by SQLite alone: %.2f of the baseline (processor %.2f)\n",
              bestStore.wall / bestRaw.wall, bestStore.cpu / bestRaw.cpu);
  std::printf("against the GROUP BY: %.2f (processor %.2f); without the month sums %.2f\n",
              best.wall / bestBase.wall, best.cpu / bestBase.cpu,
              std::max(0.0, best.wall - bestSums.wall) / bestBase.wall);
  std::printf("ratio %.2f (processor %.2f; target at most %.1f): %s   [check %s, %lld rows, %lld]\n",
              ratio, best.cpu / bestRaw.cpu, kTarget, ratio <= kTarget ? "met" : "NOT met",
              check.FormatEx(false, 2, true, false, false).c_str(), rows, rawCheck);
  return 0;
}
