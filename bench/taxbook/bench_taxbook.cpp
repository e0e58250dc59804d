// Measures, for a firm with 60,000 documents in a year, the monthly sums of
// the twelve months computed from a cold cache, and the year's tax book in
// the second layout on two-part sheets, each against one baseline in the
// same run: the same rows of Ledger, pkpir, SR and InputVAT month by month,
// joined by prepared SQLite statements on the same file with every
// document's packed block decoded. Prints the times and their ratios
// (targets: the sums at most 3, the printout at most 6 times the baseline).
//
//   bench_taxbook [documents]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "bench/common/benchsetup.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/testing/testdatabases.h"
#include "docgen/callbacks.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "documents/record/fieldread.h"
#include "documents/sums/monthsums.h"
#include "firms/firmrecord.h"
#include "ledger/print/taxbookprint.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"
#include "shell/web/producedfiles.h"

namespace dao = platform::dao;

namespace {

using Clock = std::chrono::steady_clock;
// Both limits are multiples of the time of the second Baseline pass.
constexpr double kSumsTarget = 3.0;
constexpr double kPrintTarget = 6.0;
constexpr std::int32_t kFirm = 1;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Writes each document as a Ledger row and a pkpir row, plus an SR row for a sale or an InputVAT
// row for a purchase, in one transaction. Even indexes are sales, so 60,000 documents give 30,000
// of each.
void Fill(dao::CdbDatabase& db, long documents) {
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef book = db.CreateQueryDef(
      "", "INSERT INTO pkpir (reg_date, doc_ord, doc_id, reg_no, reg_amt) VALUES (?, ?, ?, ?, ?)");
  dao::CdbQueryDef sr = db.CreateQueryDef(
      "", "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, 3, ?)");
  dao::CdbQueryDef input =
      db.CreateQueryDef("", "INSERT INTO InputVAT (RegDate, DocID, PayAmt, RZ, RST, RZB) VALUES (?, ?, ?, ?, 0, 0)");
  for (long i = 0; i < documents; ++i) {
    // Spreads the documents evenly and in date order of months: with 60,000, indexes 0 to 4999
    // fall in January, 5000 starts February and 59999 gives 11 + 1 = 12.
    const int month = static_cast<int>(i * 12 / documents) + 1;
    const int day = static_cast<int>(i % 28) + 1;
    const bool sale = i % 2 == 0;
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, month, day), 1);
    r.group = sale ? 1 : (i % 4 == 1 ? 2 : 4);
    r.subKind = sale ? 1 : 3;
    r.inVat = 1;
    r.inBook = 1;
    // One date serves as document, invoice and VAT date, so a document falls in the same month in
    // the book and in its register.
    r.DataVAT = r.InvDate = r.DocDate;
    r.ord = static_cast<std::int32_t>(i + 1);
    r.SetNumber((sale ? "FV/" : "Z/") + std::to_string(i + 1) + "/2024");
    r.SetContractorName("Kontrahent " + std::to_string(i % 977));
    r.SetContractorNip("5250001009");
    r.SetContractorAddress("ul. Polna " + std::to_string(i % 50) + ", 00-950 Warszawa");
    r.SetDescription(sale ? "sprzedaż towarów" : "zakup materiałów");
    r.netBasic = CAmount::FromParts(100 + static_cast<std::int32_t>(i % 900), 0);
    // Works on a copy, so netBasic keeps the net amount: 101.00 net gives 23.23 VAT.
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    r.bookAmount = r.netBasic;
    ledger.AddNew();
    r.WriteLedgerRow(ledger, {}, true);
    ledger.Update();
    // Update doesn't leave a DAO recordset on the row it added. Moving to the last modified row is
    // what makes the ID read next belong to this document; the register rows below are linked by
    // it.
    ledger.SetBookmark(ledger.GetLastModified());
    std::int64_t id64 = 0;
    ledger.FieldValue("ID").ToInt64(id64);
    const auto id = static_cast<std::int32_t>(id64);
    // pkpir takes its date as a date value, whereas SR and InputVAT below take the packed integer.
    // That is why Baseline binds each month's bounds in two forms.
    book.SetParamValue(0, docfield::DateValue(r.DocDate));
    book.SetParamValue(1, dao::Variant(r.ord));
    book.SetParamValue(2, dao::Variant(id));
    book.SetParamValue(3, dao::Variant(static_cast<std::int32_t>(i + 1)));
    book.SetParamValue(4, dao::Variant::Currency(r.bookAmount.GetRaw()));
    book.Execute(dao::dbFailOnError);
    if (sale) {
      sr.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(r.DataVAT)));
      sr.SetParamValue(1, dao::Variant(r.ord));
      sr.SetParamValue(2, dao::Variant(id));
      sr.SetParamValue(3, dao::Variant::Currency(r.GrossTotal().GetRaw()));
      sr.SetParamValue(4, dao::Variant(static_cast<std::int32_t>(i + 1)));
      sr.Execute(dao::dbFailOnError);
    } else {
      input.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(r.DataVAT)));
      input.SetParamValue(1, dao::Variant(id));
      input.SetParamValue(2, dao::Variant::Currency(r.GrossTotal().GetRaw()));
      input.SetParamValue(3, dao::Variant(static_cast<std::int32_t>(i + 1)));
      input.Execute(dao::dbFailOnError);
    }
  }
  ws.CommitTrans();
}

// SQLite passes lengths and no terminating zero, so the texts are wrapped as views. The order must
// match the one the file's indexes were built with, or lookups through them would miss rows.
int Collate(void*, int la, const void* a, int lb, const void* b) {
  return platform::win::ComparePolish(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// The baseline: for every month the documents by their date, the book rows,
// the purchase register and the sales register joined with their documents,
// each block decoded into a record.
long long Baseline(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Registered before the statements are prepared, because SQLite can't compile a query that needs
  // a collation it doesn't know.
  sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr, Collate);
  // Lets SQLite read up to 256 MiB of the file through a memory map.
  sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
  // Parameters 1 and 2 are the month's bounds as packed integers, 3 and 4 the same bounds as ISO
  // text for pkpir. The third column of each query is a number that goes into the checksum.
  const char* queries[4] = {
      "SELECT bin1, bin2, DocDate FROM Ledger WHERE DocDate BETWEEN ?1 AND ?2 ORDER BY DocDate, ord, ID",
      "SELECT l.bin1, l.bin2, p.reg_amt FROM pkpir p JOIN Ledger l ON l.ID = p.doc_id "
      "WHERE p.reg_date BETWEEN ?3 AND ?4 ORDER BY p.reg_date, p.doc_ord, p.doc_id",
      "SELECT l.bin1, l.bin2, i.PayAmt FROM InputVAT i JOIN Ledger l ON l.ID = i.DocID "
      "WHERE i.RegDate BETWEEN ?1 AND ?2 ORDER BY i.RegDate, i.DocID",
      "SELECT l.bin1, l.bin2, s.RegAmt FROM SR s JOIN Ledger l ON l.ID = s.DocID "
      "WHERE s.RegDate BETWEEN ?1 AND ?2 ORDER BY s.RegDate, s.DocOrd, s.DocID"};
  sqlite3_stmt* statements[4];
  for (int q = 0; q < 4; ++q) sqlite3_prepare_v2(db, queries[q], -1, &statements[q], nullptr);
  long long sum = 0;
  for (int month = 1; month <= 12; ++month) {
    const PackedDate first = MakePackedDate(2024, month, 1), last = PackedLastDayOfMonth(2024, month);
    char from[16], to[16];
    std::snprintf(from, sizeof from, "2024-%02d-01", month);
    // The real last day is used, so February ends at 2024-02-29. With fixed-width year, month and
    // day, comparing the texts gives the same order as comparing the dates.
    std::snprintf(to, sizeof to, "2024-%02d-%02d", month, PackedDay(last));
    for (sqlite3_stmt* st : statements) {
      // The four values are offered to each statement. Those that use only the first two refuse
      // the text bindings with a range error, which does no harm, so one loop serves all four
      // queries.
      sqlite3_bind_int(st, 1, static_cast<int>(first));
      sqlite3_bind_int(st, 2, static_cast<int>(last));
      // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so both buffers must stay
      // unchanged until the stepping below is over.
      sqlite3_bind_text(st, 3, from, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, to, -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
        docblock::Block block{};
        const int n1 = sqlite3_column_bytes(st, 0), n2 = sqlite3_column_bytes(st, 1);
        // A pair of blobs larger than the block would overrun it, so such a row is left out of the
        // sum.
        if (n1 + n2 > static_cast<int>(block.size())) continue;
        std::memcpy(block.data(), sqlite3_column_blob(st, 0), static_cast<std::size_t>(n1));
        // The packed block is stored in two columns, and the second part goes directly behind the
        // first. The block was zeroed, so any bytes after them are 0.
        std::memcpy(block.data() + n1, sqlite3_column_blob(st, 1), static_cast<std::size_t>(n2));
        DocRecord d;
        docblock::Decode(block, d);
        // Mixes a decoded amount, the third column and the length of the number, so the decoding
        // has a visible result and can't be dropped as unused work. The order of the rows doesn't
        // affect the sum.
        sum += d.netBasic.GetRaw() + sqlite3_column_int64(st, 2) + static_cast<long long>(d.number.size());
      }
      // Needed before the next month's bounds can be bound.
      sqlite3_reset(st);
    }
  }
  for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
  sqlite3_close(db);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const long documents = argc > 1 ? std::atol(argv[1]) : 60000;
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  // The settings path is set first, so the value written next goes to the temporary folder.
  SetUserSettingsPath(folder.file("settings.ini"));
  SetUserIniInt("PDF", "PKPR", 2);
  bench::TellMessagesOnStderr(true);
  bench::OpenMainDatabaseIn(folder);
  FirmRecord firm;
  firm.SetShortName("Firma testowa");
  // The rest of the program addresses the firm by the constant kFirm, so the benchmark stops if
  // the saved record got another id.
  if (!firm.Save() || firm.id != kFirm) return 1;
  MakeFirmDatabase(kFirm);
  const std::string path = GetFirmDatabasePath(kFirm);
  {
    // The inner block drops this reference before Baseline opens the same file on its own
    // connection.
    DbRef ref;
    OpenFirmDatabase(ref, kFirm);
    const auto start = Clock::now();
    Fill(*ref.GetDatabase(), documents);
    std::printf("filled %ld documents in %.1f s\n", documents, Seconds(start));
  }
  Baseline(path);  // warm the file cache for every side
  auto start = Clock::now();
  const long long checksum = Baseline(path);
  const double baseline = Seconds(start);

  // The sums from a cold cache: no month stored.
  {
    DbRef ref;
    OpenFirmDatabase(ref, kFirm);
    ref.GetDatabase()->Execute("DELETE FROM sums2", dao::dbFailOnError);
  }
  start = Clock::now();
  // The clock includes building the array as well as computing the twelve months; emptying sums2
  // came before it started.
  MonthSumsArray sums(kFirm, 2024, 1, 12);
  if (!sums.Compute(false)) return 1;
  const double sumsTime = Seconds(start);

  start = Clock::now();
  PrintTaxBookLayout2(kFirm, "Firma testowa", 2024, 1, 12);
  const double print = Seconds(start);
  // The printout is judged by the list of produced files. The check also protects the front() call
  // at the end, which needs at least one entry.
  if (TheProducedFiles().Files().empty()) {
    std::fprintf(stderr, "no printout was made\n");
    return 1;
  }
  std::printf("baseline walk of %ld documents: %.2f s (checksum %lld)\n", documents, baseline, checksum);
  std::printf("monthly sums from a cold cache: %.2f s, ratio %.2f (target at most %.0f): %s\n", sumsTime,
              sumsTime / baseline, kSumsTarget, sumsTime / baseline <= kSumsTarget ? "met" : "NOT met");
  std::printf("tax book of the year: %.2f s, ratio %.2f (target at most %.0f): %s\n", print, print / baseline,
              kPrintTarget, print / baseline <= kPrintTarget ? "met" : "NOT met");
  std::printf("%s\n", TheProducedFiles().Files().front().path.c_str());
  CloseDatabasePool();
  CloseMainDatabase();
  return 0;
}
