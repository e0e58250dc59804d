// Measures the table-type recordset against raw prepared SQLite statements on
// the same file: a walk of a 1,000,000-row table in the order of a three-field
// index with MoveNext, and Seek of 100,000 random keys, each reading every
// field of the row; and a walk of a firm's Ledger of 300,000 documents (its
// declared 36 fields, the two document blocks among them) along its Master
// index, reading every field, against the same statement stepped on raw
// SQLite. Prints both times and their ratio (targets: the walks at most 1.15,
// the seeks at most 1.05).
// The raw side runs at its best settings (memory-mapped reads), which are the
// layer's own: the same mapping and page cache. Both sides hold each value
// read in a value of their own: the recordset's value, a copy of the raw
// text or bytes.
//
//   bench_dao [rows] [seeks] [ledger rows]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

using Clock = std::chrono::steady_clock;

// The layer's time at most this many times the raw time.
constexpr double kWalkTarget = 1.15;
constexpr double kSeekTarget = 1.05;

// What one row read gives the caller, so neither side can skip work.
struct Sink {
  long long sum = 0;
  std::size_t chars = 0;
  void Text(const std::string& s) { chars += s.size(); }
  void Int(long long v) { sum += v; }
  // Dates are read by both but not compared: the recordset gives a date
  // value, the raw statement the stored text.
  void Date(double v) { dates += v > 0; }
  void Date(const unsigned char* text) { dates += text != nullptr; }
  long long dates = 0;
};

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return platform::win::ComparePolish(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

struct Key {
  bool flag;
  std::string name;
  int num;
};

std::string NameOf(long n) { return "Nazwisko " + std::to_string((n * 7919) % 200003); }

void Build(const std::string& path, long rows) {
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.CreateDatabase(path);
  dao::CdbTableDef td = db.CreateTableDef("Bench");
  struct F {
    const char* name;
    short type;
    long size;
  } fields[] = {{"flag", dao::dbBoolean, 0}, {"name", dao::dbText, 40},
                {"num", dao::dbLong, 0},     {"amount", dao::dbCurrency, 0},
                {"dt", dao::dbDate, 0},      {"note", dao::dbText, 60}};
  for (const auto& f : fields) {
    dao::CdbField fld = td.CreateField(f.name, f.type, f.size);
    td.Fields.Append(fld);
  }
  dao::CdbIndex ix = td.CreateIndex("key");
  ix.SetUnique(true);
  for (const char* f : {"flag", "name", "num"}) ix.Fields.Append(ix.CreateField(f));
  td.Indexes.Append(ix);
  db.TableDefs.Append(td);
  engine.BeginTrans();
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO Bench(flag, name, num, amount, dt, note) "
      "SELECT -(i % 2), 'Nazwisko ' || ((i * 7919) % 200003), i, i * 1234, "
      "date('2020-01-01', '+' || (i % 1500) || ' days'), 'Opis pozycji numer ' || i FROM n",
      0, {dao::Variant(static_cast<std::int32_t>(rows))});
  engine.CommitTrans();
  db.Close();
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The recordset of the table in key order, and the reading of one row.
struct DaoReader {
  explicit DaoReader(const std::string& path)
      : db(engine.OpenDatabase(path)), rs(db.OpenRecordset("Bench")) {
    rs.SetIndex("key");
    flag = rs.FieldIndex("flag"), name = rs.FieldIndex("name"), num = rs.FieldIndex("num");
    amount = rs.FieldIndex("amount"), dt = rs.FieldIndex("dt"), note = rs.FieldIndex("note");
  }
  void Read(Sink& sink) {
    sink.Int(rs.FieldValue(flag).boolVal());
    text1 = rs.FieldValue(name).bstrVal();
    sink.Text(text1);
    sink.Int(rs.FieldValue(num).lVal());
    sink.Int(rs.FieldValue(amount).cyVal());
    sink.Date(rs.FieldValue(dt).date());
    text2 = rs.FieldValue(note).bstrVal();
    sink.Text(text2);
  }

  dao::CdbDBEngine engine;
  dao::CdbDatabase db;
  dao::CdbRecordset rs;
  int flag, name, num, amount, dt, note;
  std::string text1, text2;
};

[[gnu::noinline]] double WalkDao(const std::string& path, Sink& sink) {
  DaoReader r(path);
  const auto start = Clock::now();
  for (r.rs.MoveFirst(); !r.rs.GetEOF(); r.rs.MoveNext()) r.Read(sink);
  return Seconds(start);
}

sqlite3* OpenRaw(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_create_collation_v2(db, "POLISH", SQLITE_UTF8, nullptr, Collate, nullptr);
  // Raw SQLite at its best settings: reads through a memory mapping as large
  // as the library allows, and a 16 MiB page cache.
  sqlite3_exec(db, "PRAGMA cache_size=-16384; PRAGMA mmap_size=2147418112", nullptr, nullptr,
               nullptr);
  return db;
}

void ReadRaw(sqlite3_stmt* s, Sink& sink, std::string& text1, std::string& text2) {
  sink.Int(sqlite3_column_int(s, 0) != 0);
  text1.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
               static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  sink.Text(text1);
  sink.Int(sqlite3_column_int(s, 2));
  sink.Int(sqlite3_column_int64(s, 3));
  sink.Date(sqlite3_column_text(s, 4));
  text2.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 5)),
               static_cast<std::size_t>(sqlite3_column_bytes(s, 5)));
  sink.Text(text2);
}

[[gnu::noinline]] double WalkRaw(const std::string& path, Sink& sink) {
  sqlite3* db = OpenRaw(path);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT flag, name, num, amount, dt, note FROM Bench INDEXED BY \"Bench.key\" "
                     "ORDER BY flag, name, num",
                     -1, &s, nullptr);
  std::string text1, text2;
  const auto start = Clock::now();
  while (sqlite3_step(s) == SQLITE_ROW) ReadRaw(s, sink, text1, text2);
  const double t = Seconds(start);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

[[gnu::noinline]] double SeekDao(const std::string& path, const std::vector<Key>& keys, Sink& sink) {
  DaoReader r(path);
  std::vector<dao::Variant> key(3);
  const auto start = Clock::now();
  for (const Key& k : keys) {
    key[0].SetBool(k.flag);
    key[1].SetText(k.name);
    key[2].SetLong(k.num);
    r.rs.Seek("=", key);
    if (r.rs.GetNoMatch()) std::abort();
    r.Read(sink);
  }
  return Seconds(start);
}

[[gnu::noinline]] double SeekRaw(const std::string& path, const std::vector<Key>& keys, Sink& sink) {
  sqlite3* db = OpenRaw(path);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT flag, name, num, amount, dt, note FROM Bench INDEXED BY \"Bench.key\" "
                     "WHERE flag = ? AND name = ? AND num = ?",
                     -1, &s, nullptr);
  std::string text1, text2;
  const auto start = Clock::now();
  for (const Key& k : keys) {
    sqlite3_bind_int(s, 1, k.flag ? -1 : 0);
    sqlite3_bind_text(s, 2, k.name.data(), static_cast<int>(k.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, k.num);
    if (sqlite3_step(s) != SQLITE_ROW) std::abort();
    ReadRaw(s, sink, text1, text2);
    sqlite3_reset(s);
  }
  const double t = Seconds(start);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

// A firm's Ledger: documents of two years, a few a day, each with its two
// document blocks, a contractor, a number and a reference.
void BuildLedger(const std::string& path, long rows) {
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.CreateDatabase(path);
  schema::CreateTable(db, *schema::FirmSchema().FindTable("Ledger"));
  engine.BeginTrans();
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO Ledger(DocDate, DataVAT, ord, RZ, RST, RZB, NPR, bin1, bin2, InvDate, AgeDate, "
      "VATZD, IVA, DK, pal, RD, NrCont, name, addr, DP, xid, proc, GTU, open_amt, cy_code, "
      "xrate, ref, np_zdrow, kaso_pit, tin) "
      "SELECT 45000 + (i * 7) % 730, 45000 + (i * 7) % 730, i % 9, i % 3, 0, 1, -(i % 5 = 0), "
      "randomblob(255), randomblob(118), 45000 + (i * 7) % 730, 45014 + (i * 7) % 730, "
      "1500 + (i * 7) % 730 / 30, 1500 + (i * 7) % 730 / 30, i % 40, 0, "
      "'FV/' || i || '/2024', 'K' || (i % 5000), 'Kontrahent numer ' || (i % 5000) || ' sp. z o.o.', "
      "'ul. Długa ' || (i % 200) || ', 00-950 Warszawa', 0, NULL, 0, i % 13, i * 1230, 'PLN', 0, "
      "'ref-' || i, 0, 0, '52' || (10000000 + i % 5000) FROM n",
      0, {dao::Variant(static_cast<std::int32_t>(rows))});
  engine.CommitTrans();
  db.Close();
}

// Every field of a value in hand, by its kind.
void Take(const dao::Variant& v, Sink& sink) {
  switch (v.vt()) {
    case dao::VT_NULL:
      sink.Int(1);
      return;
    case dao::VT_BSTR:
      sink.Text(v.bstrVal());
      return;
    case dao::VT_BINARY:
      sink.chars += v.bytes().size();
      return;
    case dao::VT_DATE:
      sink.Date(v.date());
      return;
    default:
      sink.Int(v.intVal());
      return;
  }
}

[[gnu::noinline]] double WalkLedgerDao(const std::string& path, Sink& sink) {
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(path);
  dao::CdbRecordset rs = db.OpenRecordset("Ledger");
  rs.SetIndex("Master");
  const int fields = rs.Fields.GetCount();
  const auto start = Clock::now();
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext())
    for (int f = 0; f < fields; ++f) Take(rs.FieldValue(f), sink);
  return Seconds(start);
}

[[gnu::noinline]] double WalkLedgerRaw(const std::string& path, Sink& sink) {
  sqlite3* db = OpenRaw(path);
  std::string list;
  {
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('Ledger')", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
      list += std::string(list.empty() ? "" : ", ") + "\"" +
              reinterpret_cast<const char*>(sqlite3_column_text(info, 0)) + "\"";
    sqlite3_finalize(info);
  }
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     ("SELECT " + list +
                      " FROM Ledger INDEXED BY \"Ledger.Master\" ORDER BY DocDate, ord, ID")
                         .c_str(),
                     -1, &s, nullptr);
  const int fields = sqlite3_column_count(s);
  std::string text;
  std::vector<unsigned char> bytes;
  const auto start = Clock::now();
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int f = 0; f < fields; ++f) {
      switch (sqlite3_column_type(s, f)) {
        case SQLITE_NULL:
          sink.Int(1);
          break;
        case SQLITE_TEXT:
          text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, f)),
                      static_cast<std::size_t>(sqlite3_column_bytes(s, f)));
          sink.Text(text);
          break;
        case SQLITE_BLOB: {
          const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, f));
          bytes.assign(p, p + sqlite3_column_bytes(s, f));
          sink.chars += bytes.size();
          break;
        }
        default:
          sink.Int(sqlite3_column_int64(s, f));
          break;
      }
    }
  }
  const double t = Seconds(start);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return t;
}

// The best of a few runs of each, alternating, so both meet the same caches.
template <class Dao, class Raw>
void Compare(const char* what, double target, Dao dao, Raw raw, bool& met) {
  double bestDao = 1e9, bestRaw = 1e9;
  Sink a, b;
  for (int run = 0; run < 5; ++run) {
    bestRaw = std::min(bestRaw, raw(b));
    bestDao = std::min(bestDao, dao(a));
  }
  const double ratio = bestDao / bestRaw;
  std::printf("%-34s recordset %8.3f s   raw SQLite %8.3f s   ratio %.2f (target at most %.2f)%s\n",
              what, bestDao, bestRaw, ratio, target, ratio <= target ? "" : "  NOT met");
  if (a.sum != b.sum || a.chars != b.chars || a.dates != b.dates)
    std::printf("  (the two read different data!)\n");
  met = met && ratio <= target;
}

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long seeks = argc > 2 ? std::atol(argv[2]) : 100000;
  const long ledgerRows = argc > 3 ? std::atol(argv[3]) : 300000;
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_dao." + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/BENCH.MDB";
  std::printf("Building %ld rows...\n", rows);
  Build(path, rows);

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> pick(1, rows);
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(seeks));
  for (long i = 0; i < seeks; ++i) {
    const long n = pick(random);
    keys.push_back(Key{n % 2 != 0, NameOf(n), static_cast<int>(n)});
  }

  bool met = true;
  Compare(
      "walk in index order (MoveNext)", kWalkTarget, [&](Sink& s) { return WalkDao(path, s); },
      [&](Sink& s) { return WalkRaw(path, s); }, met);
  Compare(
      "Seek \"=\" on random keys", kSeekTarget, [&](Sink& s) { return SeekDao(path, keys, s); },
      [&](Sink& s) { return SeekRaw(path, keys, s); }, met);
  if (ledgerRows > 0) {
    const std::string ledger = dir + "/FRM0001.MDB";
    std::printf("Building a Ledger of %ld documents...\n", ledgerRows);
    BuildLedger(ledger, ledgerRows);
    Compare(
        "Ledger along Master, every field", kWalkTarget,
        [&](Sink& s) { return WalkLedgerDao(ledger, s); },
        [&](Sink& s) { return WalkLedgerRaw(ledger, s); }, met);
  }
  std::printf("%s\n", met ? "Target met." : "Target NOT met.");
  std::filesystem::remove_all(dir);
  return 0;
}
