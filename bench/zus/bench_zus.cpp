// bench_zus: the monthly ZUS settlement of a 500-employee firm (a payroll
// list a month with bases and contributions, a contract bill for every tenth
// person, sick leave for every fifth), January to December 2024 computed and
// written as KEDU XML files, against the baseline: raw SQLite over the same
// file doing the same sums by SQL a month (the people with the title in
// force, their payroll rows by person and title, their bills with the
// contributions at the bills' rates, their breaks with their days) and
// writing each group as one plain XML element. Target: at most 5 times the
// baseline; best of three alternating runs.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "bench/common/benchparms.h"
#include "bench/common/benchrows.h"
#include "bench/common/stopwatch.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/parms.h"
#include "payroll/records/payrollentry.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "zus/dra/zusdra.h"
#include "zus/kedu/keduxml.h"

namespace {

namespace dao = platform::dao;

constexpr int kYear = 2024;
constexpr int kRuns = 3;
constexpr double kTarget = 5.0;

CAmount Times(CAmount base, int rate) { return BillTimes(base, CRatio(static_cast<std::int16_t>(rate))); }

// The firm, its people and their year; the rows written.
std::int32_t FillFirm(int employees, std::size_t& rows) {
  FirmRecord f;
  f.SetShortName("Zakład Produkcyjny");
  f.zusShortName = "ZAKŁAD PRODUKCYJNY";
  f.SetNip("7251801126");
  f.SetRegon("472836141");
  f.SetFlag(firmflag::kLegalPerson, true);
  if (!CreateFirm(f)) std::exit(1);
  DbRef ref;
  OpenFirmDatabase(ref, f.id);
  dao::CdbDatabase& db = *ref.GetDatabase();
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  workspace.BeginTrans();
  dao::CdbRecordset ee = db.OpenRecordset("ee", dao::dbOpenTable);
  dao::CdbRecordset payroll = db.OpenRecordset("payroll", dao::dbOpenTable);
  dao::CdbRecordset bills = db.OpenRecordset("contract", dao::dbOpenTable);
  dao::CdbRecordset leave = db.OpenRecordset("leave", dao::dbOpenTable);
  LeaveRec sick;
  sick.typ = std::string("313");
  sick.kod_choroby = std::string(1, 'A');
  sick.amt = Zloty(600);
  for (int i = 0; i < employees; ++i) {
    EeRec e;
    char pesel[16];
    std::snprintf(pesel, sizeof pesel, "8%010d", 1000000 + i);
    e.nazwisko = std::string("Pracownik").append(std::to_string(i));
    e.imie1 = i % 2 ? "Anna" : "Jan";
    e.PESEL = pesel;
    const std::int32_t id = bench::AddEmployee(ee, e);
    bench::StoreTitleFrom2023(f.id, id);
    const CAmount base = Zloty(4300 + (i % 40) * 100);
    for (int m = 1; m <= 12; ++m) {
      PayrollEntry r;
      r.ee_id = id;
      r.PESEL = pesel;
      r.nazwisko = e.nazwisko;
      r.imie = e.imie1;
      r.tytul_ub = "011000";
      r.time = CFraction(1, 1);
      r.podst_emeryt = r.podst_zus = r.podst_zdrow = base;
      r.ee_emeryt = r.er_emeryt = Times(base, 976);
      r.ee_rent = Times(base, 150);
      r.er_rent = Times(base, 650);
      r.chorob = Times(base, 245);
      r.wypad = Times(base, 167);
      r.zdrow = Times(base, 900);
      r.fp = Times(base, 245);
      r.fgsp = Times(base, 10);
      payroll.AddNew();
      r.Write(payroll);
      SetFieldInt16(payroll, "mth", static_cast<std::int16_t>(kYear * 12 + m - 1));
      payroll.Update();
      ++rows;
      if (i % 10 == 0) {
        ContractRec b;
        b.doc_date = b.bill_date = b.from_date = b.thru_date = MakePackedDate(kYear, m, 20);
        b.number = static_cast<std::int16_t>(m);
        b.bill_amt = b.podst_emeryt = Zloty(1500);
        b.rt_ee_emeryt = b.rt_er_emeryt = CRatio(976);
        b.rt_ee_rent = CRatio(150);
        b.rt_er_rent = CRatio(650);
        b.rt_wypad = CRatio(167);
        b.rt_zdrow = CRatio(900);
        b.tytul_ub = "041100";
        bills.AddNew();
        b.Write(bills);
        SetFieldLong(bills, "ee_id", id);
        bills.Update();
        ++rows;
      }
      if (i % 5 == 0) {
        LeaveRec l = sick;
        l.from = MakePackedDate(kYear, m, 10);
        l.thru = MakePackedDate(kYear, m, 14);
        leave.AddNew();
        l.Write(leave);
        SetFieldLong(leave, "ee_id", id);
        leave.Update();
        ++rows;
      }
    }
  }
  workspace.CommitTrans();
  return f.id;
}

// The twelve settlements, each computed and written as its KEDU file.
[[gnu::noinline]] bench::Times Settle(std::int32_t firm, const std::string& folder) {
  ScopedMsgBoxAnswers answers;
  bench::Stopwatch watch;
  for (int m = 1; m <= 12; ++m) {
    answers.Push(IDNO);
    ZusDra dra(ZusDra::ForFirm{}, firm, kYear, m);
    if (!dra.Compute() || !WriteKeduXml(dra, std::string(folder).append("/DRA").append(std::to_string(m)).append(".xml"))) {
      std::fprintf(stderr, "settlement %d: %s\n", m, answers.lastText().c_str());
      std::exit(1);
    }
  }
  return watch.Elapsed();
}

// What a settlement sums, by SQL: the people with the title of their
// parameters in force, their payroll rows of the month summed by person and
// title, their bills of the month with the contributions at the bills'
// rates, their breaks overlapping the month with their days; each group
// written as one plain XML element, a file a month.
[[gnu::noinline]] bench::Times Baseline(const std::string& file, const std::string& folder, long& groups) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // The file's text columns name the Polish collation; bytewise order
  // serves the baseline (it is no slower than ours).
  sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr,
                           [](void*, int n1, const void* a, int n2, const void* b) {
                             const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
                             return c != 0 ? c : n1 - n2;
                           });
  sqlite3_exec(db, "PRAGMA cache_size=-16384; PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
  bench::Stopwatch watch;
  auto prepare = [db](const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    return st;
  };
  sqlite3_stmt* people = prepare(
      "SELECT e.id, e.PESEL, e.nazwisko, e.imie1, (SELECT p.tytul_ub FROM eeparms p WHERE p.ee_id = e.id "
      "AND p.from_date <= ? ORDER BY p.from_date DESC LIMIT 1) FROM ee e ORDER BY e.id");
  sqlite3_stmt* payroll = prepare(
      "SELECT PESEL, tytul_ub, SUM(podst_emeryt), SUM(podst_zus), SUM(podst_zdrow), SUM(ee_emeryt), "
      "SUM(er_emeryt), SUM(ee_rent), SUM(er_rent), SUM(chorob), SUM(wypad), SUM(zdrow), SUM(zasil_rodzin), "
      "SUM(zasil_pieleg), SUM(fp), SUM(fgsp), SUM(zasilki_zus), SUM(dochod1), MAX(dzieci), MAX(pieleg), "
      "SUM(tpn * 1.0 / tpd) FROM payroll WHERE mth = ? GROUP BY PESEL, tytul_ub");
  sqlite3_stmt* bills = prepare(
      "SELECT ee_id, tytul_ub, SUM(podst_emeryt), SUM(podst_chorob), SUM(bill_amt), "
      "SUM(ROUND(podst_emeryt * rt_ee_emeryt / 1000000.0) * 100), "
      "SUM(ROUND(podst_emeryt * rt_er_emeryt / 1000000.0) * 100), "
      "SUM(ROUND(podst_emeryt * rt_ee_rent / 1000000.0) * 100), "
      "SUM(ROUND(podst_emeryt * rt_er_rent / 1000000.0) * 100), "
      "SUM(ROUND(podst_chorob * rt_chorob / 1000000.0) * 100), "
      "SUM(ROUND(podst_emeryt * rt_wypad / 1000000.0) * 100), "
      "SUM(ROUND((bill_amt - cost) * rt_zdrow / 1000000.0) * 100), SUM(er_ppk) "
      "FROM contract WHERE bill_date BETWEEN ? AND ? GROUP BY ee_id, tytul_ub");
  sqlite3_stmt* breaks = prepare(
      "SELECT ee_id, typ, kod_choroby, max(from_date, ?1), min(thru_date, ?2), "
      "julianday(min(thru_date, ?2)) - julianday(max(from_date, ?1)) + 1, amt FROM leave "
      "WHERE from_date <= ?2 AND thru_date >= ?1 AND substr(typ, 1, 1) IN ('1', '3') ORDER BY ee_id");
  groups = 0;
  char first[16], last[16];
  for (int m = 1; m <= 12; ++m) {
    std::snprintf(first, sizeof first, "%04d-%02d-01", kYear, m);
    std::snprintf(last, sizeof last, "%04d-%02d-%02d", kYear, m,
                  static_cast<int>(PackedDay(PackedLastDayOfMonth(kYear, m))));
    std::FILE* out = std::fopen((folder + "/raw" + std::to_string(m) + ".xml").c_str(), "wb");
    std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?><KEDU>", out);
    auto write = [&](sqlite3_stmt* st, const char* tag) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::fprintf(out, "<%s", tag);
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const unsigned char* text = sqlite3_column_text(st, c);
          std::fprintf(out, " c%d=\"%s\"", c, text ? reinterpret_cast<const char*>(text) : "");
        }
        std::fputs("/>", out);
        ++groups;
      }
      sqlite3_reset(st);
    };
    sqlite3_bind_text(people, 1, first, -1, SQLITE_TRANSIENT);
    write(people, "O");
    sqlite3_bind_int(payroll, 1, kYear * 12 + m - 1);
    write(payroll, "P");
    sqlite3_bind_text(bills, 1, first, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(bills, 2, last, -1, SQLITE_TRANSIENT);
    write(bills, "U");
    sqlite3_bind_text(breaks, 1, first, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(breaks, 2, last, -1, SQLITE_TRANSIENT);
    write(breaks, "Z");
    std::fputs("</KEDU>", out);
    std::fclose(out);
  }
  const bench::Times t = watch.Elapsed();
  for (sqlite3_stmt* st : {people, payroll, bills, breaks}) sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int employees = argc > 1 ? std::atoi(argv[1]) : 500;
  if (!std::getenv("KALDER_PROGRAM_DIR")) setenv("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin", 1);
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  kalder::testing::TempDir out;
  if (!OpenNewDatabaseFolder(dir.path())) return 1;
  bench::StorePayrollParameters2024();
  std::size_t rows = 0;
  std::fprintf(stderr, "preparing %d employees...\n", employees);
  const std::int32_t firm = FillFirm(employees, rows);
  bench::Times best{1e9, 1e9}, bestBase{1e9, 1e9};
  long groups = 0;
  for (int run = 0; run < kRuns; ++run) {
    best = bench::Best(best, Settle(firm, out.path()));
    bestBase = bench::Best(bestBase, Baseline(GetFirmDatabasePath(firm), out.path(), groups));
  }
  std::printf("%d employees, January to December %d (%zu rows), best of %d runs\n", employees, kYear, rows, kRuns);
  std::printf("%-52s %10.1f ms wall %10.1f ms cpu\n", "12 settlements with their KEDU files", best.wall * 1000,
              best.cpu * 1000);
  std::printf("%-52s %10.1f ms wall %10.1f ms cpu (%ld groups)\n", "raw SQLite: the same sums by SQL, as XML",
              bestBase.wall * 1000, bestBase.cpu * 1000, groups);
  const double ratio = best.wall / bestBase.wall;
  std::printf("ratio %.1f wall, %.1f cpu (target at most %.0f): %s\n", ratio, best.cpu / bestBase.cpu, kTarget,
              ratio <= kTarget ? "met" : "NOT met");
  CloseDatabasePool();
  CloseMainDatabase();
  SetDatabaseFolder({});
  return 0;
}
