// Measures, for a firm register of 10,000 fixed assets (linear and
// degressive plans, seasonal use, fixed yearly write-offs, parts that are no
// cost, 2,000 improvements, periods of suspended activity, liquidations),
// the write-off summary of January to December and an idle recalculation of
// the firm's assets (every end of amortisation already current), each
// against one baseline in the same run: one pass over the same Srodek,
// WarunkiAmort and Ulepsz rows by prepared SQLite statements on the same
// file with every value decoded. Prints the best of three alternating runs
// of each side and the ratios (targets: the summary at most 4 times the
// baseline, the idle recalculation at most 3; the plans were built once
// before, as the register's last recalculation built them).
//
//   bench_fixedassets [assets]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "bench/common/benchsetup.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/testing/testdatabases.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/recalc.h"
#include "fixedassets/assets/writeoffs.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTarget = 4.0;
constexpr double kIdleTarget = 3.0;
constexpr std::int32_t kFirm = 1;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

dao::Variant DateValue(int y, int m, int d) { return dao::Variant::Date(dao::OleDateFromParts(y, m, d)); }

// The register: every tenth asset not amortised and every tenth (another)
// written off at once; of the plans 40 % degressive, a fifth with a part
// that is no cost, a tenth seasonal, a tenth with a fixed year, every
// twentieth liquidated; 2,000 improvements.
void Fill(dao::CdbDatabase& db, long assets) {
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbQueryDef asset = db.CreateQueryDef(
      "",
      "INSERT INTO Srodek (ID, Lp, okreslenie, KRST, data_nabycia, data_przyj, dok_nabycia, wart_pocz, "
      "grant, grant_rel, prev_odpis, spare8, jednoraz, degres, wart_zakt_0, odpisy_zakt_0, likwid, "
      "data_likwid) VALUES (?, ?, ?, '491', ?, ?, 'FV', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
  dao::CdbQueryDef condition = db.CreateQueryDef(
      "",
      "INSERT INTO WarunkiAmort (STID, rok, stawka, wsp, odpis, odpis_wylicz, sezon) VALUES (?, ?, ?, ?, ?, ?, ?)");
  dao::CdbQueryDef improvement =
      db.CreateQueryDef("", "INSERT INTO Ulepsz (STID, data_przyj, wartosc, opis) VALUES (?, ?, ?, 'u')");
  for (long i = 0; i < assets; ++i) {
    const auto id = static_cast<std::int32_t>(i + 1);
    const int year = 1995 + static_cast<int>(i % 30);
    const int month = static_cast<int>(i % 12) + 1;
    const bool notAmortised = i % 10 == 3, oneOff = i % 10 == 7;
    const bool degressive = !notAmortised && !oneOff && i % 5 < 2;
    const bool liquidated = i % 20 == 11;
    const std::int64_t value = (5000 + (i * 7919) % 200000) * 10000;
    asset.SetParamValue(0, dao::Variant(id));
    asset.SetParamValue(1, dao::Variant(id));
    asset.SetParamValue(2, dao::Variant("środek " + std::to_string(id)));
    asset.SetParamValue(3, DateValue(year, month, 10));
    asset.SetParamValue(4, DateValue(year, month, 15));
    asset.SetParamValue(5, dao::Variant::Currency(value));
    const bool grant = i % 5 == 4;
    const bool percent = i % 10 == 4;
    asset.SetParamValue(6, dao::Variant::Currency(grant ? (percent ? 250000 : value / 8) : 0));
    asset.SetParamValue(7, dao::Variant(percent));
    asset.SetParamValue(8, dao::Variant::Currency(i % 17 == 0 && year >= 1997 ? value / 10 : 0));
    asset.SetParamValue(9, dao::Variant(notAmortised));
    asset.SetParamValue(10, dao::Variant(oneOff));
    asset.SetParamValue(11, dao::Variant(degressive));
    asset.SetParamValue(12, dao::Variant::Currency(year < 1997 ? value + value / 5 : 0));
    asset.SetParamValue(13, dao::Variant(static_cast<std::int16_t>(liquidated ? 1 : 0)));
    asset.SetParamValue(14, liquidated ? DateValue(2024, 1 + static_cast<int>(i % 12), 20) : dao::Variant::Null());
    asset.Execute(dao::dbFailOnError);
    if (notAmortised || oneOff) continue;
    const int first = std::max(1997, year);
    auto addCondition = [&](int rok, double rate, double coefficient, std::int64_t fixed, bool computed,
                            int months) {
      condition.SetParamValue(0, dao::Variant(id));
      condition.SetParamValue(1, dao::Variant(static_cast<std::int16_t>(rok)));
      condition.SetParamValue(2, dao::Variant(rate));
      condition.SetParamValue(3, dao::Variant(coefficient));
      condition.SetParamValue(4, dao::Variant::Currency(fixed));
      condition.SetParamValue(5, dao::Variant(computed));
      condition.SetParamValue(6, dao::Variant(static_cast<std::int16_t>(months)));
      condition.Execute(dao::dbFailOnError);
    };
    const double rate = 0.02 + 0.01 * static_cast<double>(i % 9);
    addCondition(first, rate, degressive ? 2.0 : 1.0, 0, true, i % 10 == 1 ? 0x1F0 : 4095);
    if (i % 10 == 2) addCondition(first + 2, 0, 0, value / 20, false, 4095);
    if (i % 10 == 5) addCondition(first + 3, rate / 2, 1.0, 0, true, 4095);
    if (i % 5 == 0 && i / 5 < 2000) {
      improvement.SetParamValue(0, dao::Variant(id));
      improvement.SetParamValue(1, DateValue(std::max(year, 1997) + 1, month, 1));
      improvement.SetParamValue(2, dao::Variant::Currency(value / 10));
      improvement.Execute(dao::dbFailOnError);
    }
  }
  db.Execute("INSERT INTO suspens (from_date, thru_date) VALUES ('2010-02-10', '2010-06-30')", dao::dbFailOnError);
  db.Execute("INSERT INTO suspens (from_date, thru_date) VALUES ('2024-07-01', '2024-08-31')", dao::dbFailOnError);
  ws.CommitTrans();
}

int Collate(void*, int la, const void* a, int lb, const void* b) {
  return platform::win::ComparePolish(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// A stored date as its numbers.
long long DateNumber(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  if (!t || std::strlen(reinterpret_cast<const char*>(t)) < 10) return 0;
  return std::atoi(reinterpret_cast<const char*>(t)) * 10000LL + std::atoi(reinterpret_cast<const char*>(t) + 5) * 100 +
         std::atoi(reinterpret_cast<const char*>(t) + 8);
}

// The baseline: every row of the three tables read once with its values.
[[gnu::noinline]] long long Baseline(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr, Collate);
  sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
  sqlite3_stmt* assets = nullptr;
  sqlite3_stmt* conditions = nullptr;
  sqlite3_stmt* improvements = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT ID, Lp, okreslenie, KRST, data_nabycia, data_przyj, dok_nabycia, wart_pocz, grant, "
                     "grant_rel, grant_descr, prev_odpis, spare8, jednoraz, degres, data_konc, wart_zakt_0, "
                     "odpisy_zakt_0, likwid, data_likwid, opis_likwid, zbycie FROM Srodek",
                     -1, &assets, nullptr);
  sqlite3_prepare_v2(db,
                     "SELECT STID, rok, stawka, wsp, odpis, odpis_wylicz, sezon FROM WarunkiAmort ORDER BY STID, rok",
                     -1, &conditions, nullptr);
  sqlite3_prepare_v2(db, "SELECT STID, data_przyj, wartosc FROM Ulepsz ORDER BY STID, data_przyj", -1,
                     &improvements, nullptr);
  long long sum = 0;
  while (sqlite3_step(assets) == SQLITE_ROW) {
    for (int c : {0, 1, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 21}) sum += sqlite3_column_int64(assets, c);
    for (int c : {2, 3, 6, 10, 20}) sum += sqlite3_column_bytes(assets, c);
    for (int c : {4, 5, 15, 19}) sum += DateNumber(assets, c);
  }
  while (sqlite3_step(conditions) == SQLITE_ROW) {
    for (int c : {0, 1, 4, 5, 6}) sum += sqlite3_column_int64(conditions, c);
    sum += static_cast<long long>(sqlite3_column_double(conditions, 2) * 10000 +
                                  sqlite3_column_double(conditions, 3) * 100);
  }
  while (sqlite3_step(improvements) == SQLITE_ROW)
    sum += sqlite3_column_int64(improvements, 0) + DateNumber(improvements, 1) +
           sqlite3_column_int64(improvements, 2);
  for (sqlite3_stmt* st : {assets, conditions, improvements}) sqlite3_finalize(st);
  sqlite3_close(db);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const long assets = argc > 1 ? std::atol(argv[1]) : 10000;
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  bench::TellMessagesOnStderr();
  bench::OpenMainDatabaseIn(folder);
  FirmRecord firm;
  firm.SetShortName("Firma testowa");
  if (!firm.Save() || firm.id != kFirm) return 1;
  MakeFirmDatabase(kFirm);
  const std::string path = GetFirmDatabasePath(kFirm);
  int status = 0;
  {
    DbRef ref;
    OpenFirmDatabase(ref, kFirm);
    dao::CdbDatabase& db = *ref.GetDatabase();
    auto start = Clock::now();
    Fill(db, assets);
    SuspensionList periods;
    if (!periods.LoadFromDatabase(db)) return 1;
    int written = 0;
    if (!RecalculateFirmAssetRows(db, periods, &written)) return 1;
    std::printf("filled %ld assets and computed %d ends in %.1f s\n", assets, written, Seconds(start));

    double baseline = 1e9, summary = 1e9, recalc = 1e9;
    long long checksum = Baseline(path);  // warm the file cache for every side
    std::size_t entries = 0;
    for (int run = 0; run < 3; ++run) {
      start = Clock::now();
      checksum = Baseline(path);
      baseline = std::min(baseline, Seconds(start));
      start = Clock::now();
      COdpisList list;
      if (!CollectMultiPeriodWriteOffs(db, periods, 2024, 1, 12, list)) return 1;
      summary = std::min(summary, Seconds(start));
      entries = list.size();
      start = Clock::now();
      if (!RecalculateFirmAssetRows(db, periods, &written) || written != 0) {
        std::fprintf(stderr, "the idle recalculation wrote %d rows\n", written);
        return 1;
      }
      recalc = std::min(recalc, Seconds(start));
    }
    std::printf("baseline pass over the rows: %.3f s (checksum %lld)\n", baseline, checksum);
    std::printf("summary of January to December (%zu entries): %.3f s, ratio %.2f (target at most %.0f): %s\n",
                entries, summary, summary / baseline, kTarget, summary / baseline <= kTarget ? "met" : "NOT met");
    std::printf("idle recalculation of the firm: %.3f s, ratio %.2f (target at most %.0f): %s\n", recalc,
                recalc / baseline, kIdleTarget, recalc / baseline <= kIdleTarget ? "met" : "NOT met");
    status = summary / baseline <= kTarget && recalc / baseline <= kIdleTarget ? 0 : 2;
  }
  CloseDatabasePool();
  CloseMainDatabase();
  return status;
}
