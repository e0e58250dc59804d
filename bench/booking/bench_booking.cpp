// Measures the booking of imported documents (SaveOutsideDocuments) into an
// empty month, 10,000 and 100,000 of them in one run, each against the plain
// SQLite inserts of the same rows (Ledger, doc_pay, SR, InputVAT, pkpir, as
// the booking left them) in one transaction into an empty firm database of
// the same schema. Prints the times, the booking's ratio to its baseline
// (target: at most 3) and its time per document at the larger count against
// that at the smaller (target: at most 1.2). Each side's time is the best of
// a few rounds.
//
//   bench_booking [smaller] [larger] [rounds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "bench/common/benchsetup.h"
#include "bench/common/stopwatch.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "documents/posting/docprepare.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace {

constexpr double kRatioTarget = 3.0;
constexpr double kGrowthTarget = 1.2;
constexpr int kYear = 2024;
constexpr int kMonth = 3;
constexpr const char* kTables[] = {"Ledger", "doc_pay", "SR", "InputVAT", "pkpir"};

using bench::Best;
using bench::Stopwatch;
using bench::Times;

PackedDate Day(int day) { return MakePackedDate(kYear, kMonth, day); }

// A month of a client's sales and purchases as an import delivers them: in
// no order of date, a quarter of them with a payment.
std::vector<OutsideDocument> MakeDocuments(long count) {
  std::vector<OutsideDocument> docs(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    OutsideDocument& d = docs[static_cast<std::size_t>(i)];
    DocRecord& r = d.record;
    const int day = static_cast<int>((i * 7919) % 31) + 1;
    const bool sale = i % 5 < 3;
    r.Init(regkind::kBookVat, Day(day), 1);
    r.group = sale ? 1 : (i % 5 == 3 ? 2 : 4);
    r.subKind = sale ? 1 : 3;
    r.inBook = 1;
    r.deductVat = sale ? 0 : 1;
    r.InvDate = r.DocDate;
    if (!sale) r.receiptDate = r.DocDate;
    r.AgeDate = Day(day);
    PackedDateAddDays(r.AgeDate, 14);
    r.ord = sale ? static_cast<std::int32_t>(i + 1) : 0;
    r.SetNumber((sale ? "FV/" : "FZ/") + std::to_string(i + 1) + "/03/2024");
    r.SetContractorName("Kontrahent " + std::to_string(i % 977) + " sp. z o.o.");
    r.SetContractorNip(i % 2 ? "5250001009" : "7740001454");
    r.SetContractorAddress("ul. Polna " + std::to_string(i % 50) + ", 00-950 Warszawa");
    r.SetDescription(sale ? "sprzedaż towarów" : "zakup materiałów");
    r.netBasic = CAmount::FromParts(100 + static_cast<std::int32_t>(i % 900), 0);
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    r.ComputeTotals();
    if (i % 4 == 1) {
      DocPayment p;
      p.date = Day(day < 28 ? day + 3 : 31);
      p.amount = CAmount(r.netBasic).MulDiv(1, 2).Round(2);
      p.currency = "PLN";
      p.rate1 = p.rate2 = 10;
      p.method = 1;
      d.payments.push_back(p);
    }
  }
  return docs;
}

// One table's rows as stored, for the baseline to insert: each value with
// its kind, texts and blobs in one buffer.
struct TableRows {
  struct Value {
    std::int64_t integer = 0;  // or a double's bits
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    int kind = SQLITE_NULL;
  };
  std::string insert;
  int columns = 0;
  std::vector<Value> values;  // row after row
  std::string bytes;

  void Read(sqlite3_stmt* s, int c) {
    Value v;
    v.kind = sqlite3_column_type(s, c);
    if (v.kind == SQLITE_INTEGER) v.integer = sqlite3_column_int64(s, c);
    if (v.kind == SQLITE_FLOAT) {
      const double d = sqlite3_column_double(s, c);
      std::memcpy(&v.integer, &d, sizeof d);
    }
    if (v.kind == SQLITE_TEXT || v.kind == SQLITE_BLOB) {
      const void* data = v.kind == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, c))
                                               : sqlite3_column_blob(s, c);
      v.offset = static_cast<std::uint32_t>(bytes.size());
      v.size = static_cast<std::uint32_t>(sqlite3_column_bytes(s, c));
      bytes.append(static_cast<const char*>(data), v.size);
    }
    values.push_back(v);
  }
  void Bind(sqlite3_stmt* s, int p, const Value& v) const {
    const char* data = bytes.data() + v.offset;
    double d = 0;
    switch (v.kind) {
      case SQLITE_INTEGER:
        sqlite3_bind_int64(s, p, v.integer);
        break;
      case SQLITE_FLOAT:
        std::memcpy(&d, &v.integer, sizeof d);
        sqlite3_bind_double(s, p, d);
        break;
      case SQLITE_TEXT:
        sqlite3_bind_text(s, p, data, static_cast<int>(v.size), SQLITE_STATIC);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(s, p, data, static_cast<int>(v.size), SQLITE_STATIC);
        break;
      default:
        sqlite3_bind_null(s, p);
    }
  }
};

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return platform::win::ComparePolish(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// A connection as the database layer makes it: the same durability, caches
// and collation.
sqlite3* OpenPlain(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr, Collate);
  sqlite3_exec(db,
               "PRAGMA synchronous=FULL; PRAGMA recursive_triggers=ON; PRAGMA temp_store=MEMORY; "
               "PRAGMA cache_size=-16384; PRAGMA mmap_size=2147418112",
               nullptr, nullptr, nullptr);
  return db;
}

std::vector<TableRows> ReadBooked(const std::string& path) {
  sqlite3* db = OpenPlain(path);
  std::vector<TableRows> out(std::size(kTables));
  for (std::size_t t = 0; t < std::size(kTables); ++t) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + kTables[t] + " ORDER BY rowid").c_str(),
                       -1, &s, nullptr);
    TableRows& rows = out[t];
    rows.columns = sqlite3_column_count(s);
    std::string names, marks;
    for (int c = 0; c < rows.columns; ++c) {
      names += (c ? ", \"" : "\"") + std::string(sqlite3_column_name(s, c)) + "\"";
      marks += c ? ", ?" : "?";
    }
    rows.insert =
        std::string("INSERT INTO \"") + kTables[t] + "\" (" + names + ") VALUES (" + marks + ")";
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int c = 0; c < rows.columns; ++c) rows.Read(s, c);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// The baseline: the same rows inserted by prepared statements in one
// transaction, table after table.
Times PlainInserts(const std::string& path, const std::vector<TableRows>& tables) {
  sqlite3* db = OpenPlain(path);
  const Stopwatch watch;
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const TableRows& rows : tables) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, rows.insert.c_str(), -1, &s, nullptr);
    for (std::size_t at = 0; at < rows.values.size();
         at += static_cast<std::size_t>(rows.columns)) {
      for (int c = 0; c < rows.columns; ++c)
        rows.Bind(s, c + 1, rows.values[at + static_cast<std::size_t>(c)]);
      if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "baseline insert failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
      }
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const Times times = watch.Elapsed();
  sqlite3_close(db);
  return times;
}

struct Measure {
  long documents = 0;
  Times booking;
  Times baseline;
  long rows = 0;
};

// A new empty database file of the firm's schema at a path.
void FreshDatabase(const std::string& path) {
  std::filesystem::remove(path);
  schema::CreateDatabaseFile(path, schema::FirmSchema());
}

Times Book(std::int32_t firmId, const std::vector<OutsideDocument>& docs) {
  PrepareContext context;
  context.year = kYear;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  DocTables t;
  t.Open(*ref.GetDatabase());
  const Stopwatch watch;
  const bool saved =
      SaveOutsideDocuments(t, regkind::kBookVat, firmId, kYear, kMonth, context, docs);
  const Times times = watch.Elapsed();
  t.Close();
  if (!saved) {
    std::fprintf(stderr, "the documents were not booked\n");
    std::exit(1);
  }
  return times;
}

// The best of each side over the rounds, each round into empty databases:
// the machine's other load only ever adds time.
Measure Run(const kalder::testing::TempDir& folder, std::int32_t firmId, long documents,
            int rounds) {
  Measure m;
  m.documents = documents;
  platform::win::CreateDirectories(GetFirmFolder(firmId));
  const std::string path = GetFirmDatabasePath(firmId);
  const std::string plainPath = folder.file("plain.MDB");
  const std::vector<OutsideDocument> docs = MakeDocuments(documents);
  std::vector<TableRows> rows;
  for (int round = 0; round < rounds; ++round) {
    FreshDatabase(path);
    const Times booking = Book(firmId, docs);
    CloseDatabasePool();
    if (round == 0) {
      rows = ReadBooked(path);
      for (const TableRows& r : rows)
        m.rows += static_cast<long>(r.values.size() / static_cast<std::size_t>(r.columns));
    }
    FreshDatabase(plainPath);
    const Times baseline = PlainInserts(plainPath, rows);
    m.booking = round ? Best(m.booking, booking) : booking;
    m.baseline = round ? Best(m.baseline, baseline) : baseline;
  }
  std::filesystem::remove(path);
  std::filesystem::remove(plainPath);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const long smaller = argc > 1 ? std::atol(argv[1]) : 10000;
  const long larger = argc > 2 ? std::atol(argv[2]) : 100000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  bench::TellMessagesOnStderr();
  bench::OpenMainDatabaseIn(folder);
  std::vector<std::int32_t> firms;
  for (int i = 0; i < 2; ++i) {
    FirmRecord firm;
    firm.SetShortName("Firma " + std::to_string(i + 1));
    if (!firm.Save()) return 1;
    firms.push_back(firm.id);
  }

  const Measure small = Run(folder, firms[0], smaller, rounds);
  const Measure large = Run(folder, firms[1], larger, rounds);
  std::printf("best of %d rounds\n", rounds);
  for (const Measure& m : {small, large}) {
    const double ratio = m.booking.wall / m.baseline.wall;
    std::printf(
        "%ld documents (%ld rows): booking %.2f s (processor %.2f s), plain inserts %.2f s "
        "(processor %.2f s), ratio %.2f (processor %.2f; target at most %.0f): %s\n",
        m.documents, m.rows, m.booking.wall, m.booking.cpu, m.baseline.wall, m.baseline.cpu, ratio,
        m.booking.cpu / m.baseline.cpu, kRatioTarget, ratio <= kRatioTarget ? "met" : "NOT met");
  }
  const auto perDocument = [](const Measure& m, double Times::*part) {
    return m.booking.*part / static_cast<double>(m.documents);
  };
  const double growth = perDocument(large, &Times::wall) / perDocument(small, &Times::wall);
  std::printf(
      "per document: %.1f us at %ld, %.1f us at %ld, ratio %.2f (processor %.2f; target at most "
      "%.1f): %s\n",
      perDocument(small, &Times::wall) * 1e6, small.documents,
      perDocument(large, &Times::wall) * 1e6, large.documents, growth,
      perDocument(large, &Times::cpu) / perDocument(small, &Times::cpu), kGrowthTarget,
      growth <= kGrowthTarget ? "met" : "NOT met");
  CloseDatabasePool();
  CloseMainDatabase();
  return 0;
}
