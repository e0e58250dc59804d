// Measures a JPK_V7M of one month built from the books and written to its
// file (V7Document::BuildFromBooks and WriteXml) against the baseline of
// prepared SQLite statements reading the same SR, InputVAT and Ledger rows
// (their blocks decoded) and writing one plain XML element per line. The
// month's documents are the month-end's (bench::MonthEndDocument: three
// sales to one purchase, reduced-rate parts, purchases by the proportion,
// bad-debt months, every sixth paid in part), one register line each.
// Prints the times and their ratio at the largest size, the month sums
// stored (target: at most 1.3) and stale (they are made anew first), then
// the peak memory (VmHWM) of a build at 10,000, 100,000 and the largest
// number of lines, the sums stale and then stored, each in a process of its
// own on a folder made alike (target: the largest peak within 10 MB of the
// smallest). Times are the best of five alternating runs of each side.
//
//   bench_jpk [lines]                (400,000 by default)
//   bench_jpk --measure <folder>     (the child: one build, its VmHWM;
//                                     BENCH_JPK_KEEP=<file> keeps the file written)
//   bench_jpk --make <folder> <lines>  (a folder of lines for profiling)
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "bench/common/benchrows.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "documents/posting/docseries.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/taxoffice.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/v7/v7document.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTimeTarget = 1.3;
constexpr double kMemoryTargetMb = 10.0;
constexpr std::int32_t kFirm = 1;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

void Quiet() {
  SetMsgBoxHandler([](const MsgBoxRequest& r) {
    std::fprintf(stderr, "%s\n", r.text.c_str());
    return IDOK;
  });
}

// A database folder with the firm and its documents of March 2024, one
// register line each.
void MakeFolder(const std::string& folder, long lines) {
  SetDatabaseFolder(folder);
  schema::CreateDatabaseFile(folder + "/MAIN.MDB", schema::MainSchema());
  SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
  FillTaxOffices(*GetMainDatabase(), {{"1471", "Urząd Skarbowy Warszawa-Mokotów"}});
  FirmRecord firm;
  firm.SetShortName("Firma testowa");
  firm.fullName = "Firma Testowa Sp. z o.o.";
  firm.SetNip("5260250274");
  firm.SetTaxOffice("Urząd Skarbowy Warszawa-Mokotów");
  firm.SetLongEmail("biuro@example.pl");
  firm.SetFlag(firmflag::kLegalPerson, true);
  if (!firm.Save() || firm.id != kFirm) std::exit(1);
  platform::win::CreateDirectories(GetFirmFolder(kFirm));
  schema::CreateDatabaseFile(GetFirmDatabasePath(kFirm), schema::FirmSchema());
  {
    DbRef ref;
    OpenFirmDatabase(ref, kFirm);
    DocTables tables;
    tables.Open(*ref.GetDatabase());
    DocSeries series(tables, regkind::kBookVat, kFirm, 2024, 3, true);
    series.SetBatchSize(20000);
    for (long n = 0; n < lines; ++n) {
      DocRecord d = bench::MonthEndDocument(static_cast<int>(n), 2024, 3);
      bench::AddPartlyPaid(series, d, static_cast<int>(n), 2024, 3);
    }
    bench::SaveSeries(series, kFirm);
    tables.Close();
  }
  CloseDatabasePool();
  CloseMainDatabase();
}

void OpenFolder(const std::string& folder) {
  SetDatabaseFolder(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(folder + "/MAIN.MDB"));
}

// The JPK side: the file of March 2024 from the books. Its size.
[[gnu::noinline]] long JpkFile() {
  V7Document doc(kFirm, 2024, 3, false);
  doc.isNew = doc.rebuilt = true;
  if (!doc.BuildFromBooks(false)) std::exit(2);
  doc.fileTaxpayer = doc.booksTaxpayer;
  doc.fileSums.Assign(doc.booksSums);
  JpkTempFile file;
  if (!file.Create("bench_v7", "xml") || !doc.WriteXml(file)) std::exit(3);
  std::ifstream in(file.path(), std::ios::binary | std::ios::ate);
  if (const char* keep = std::getenv("BENCH_JPK_KEEP")) {
    in.seekg(0);
    std::ofstream(keep, std::ios::binary) << in.rdbuf();
    in.clear();
    in.seekg(0, std::ios::end);
  }
  return static_cast<long>(in.tellg());
}

// The month's sums made stale, as the first file after a month's documents
// finds them.
void MarkSumsStale() {
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  ref.GetDatabase()->Execute("UPDATE sums2 SET ver = 0", dao::dbFailOnError);
}

// The baseline: the register lines with their documents by prepared
// statements, each written as one element.
[[gnu::noinline]] long Baseline(const std::string& firmDb) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(firmDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::exit(4);
  sqlite3_stmt* doc = nullptr;
  sqlite3_prepare_v2(db, "SELECT bin1, bin2, NrCont, name, addr FROM Ledger WHERE ID = ?", -1, &doc,
                     nullptr);
  JpkTempFile out;
  if (!out.Create("bench_base", "xml")) std::exit(5);
  std::FILE* f = out.stream();
  std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?><R>", f);
  long written = 0;
  for (const char* sql : {"SELECT RegDate, DocID, RegAmt FROM SR WHERE RegDate BETWEEN ? AND ? "
                          "ORDER BY RegDate, DocOrd, DocID",
                          "SELECT RegDate, DocID, PayAmt FROM InputVAT WHERE RegDate BETWEEN ? AND ? "
                          "ORDER BY RegDate, DocID"}) {
    sqlite3_stmt* lines = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &lines, nullptr);
    sqlite3_bind_int(lines, 1, static_cast<int>(MakePackedDate(2024, 3, 1)));
    sqlite3_bind_int(lines, 2, static_cast<int>(PackedLastDayOfMonth(2024, 3)));
    written += bench::WriteRegisterLines(lines, doc, f);
    sqlite3_finalize(lines);
  }
  std::fputs("</R>", f);
  out.Close();
  sqlite3_finalize(doc);
  sqlite3_close(db);
  return written;
}

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The child's peak memory of one build of a folder, in kB.
long MeasureInChild(const char* self, const std::string& folder) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    execl(self, self, "--measure", folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[64] = {};
  const ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(buf) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  Quiet();
  if (argc > 2 && std::string(argv[1]) == "--measure") {
    kalder::testing::ScopedSandbox sandbox;
    OpenFolder(argv[2]);
    for (int i = std::getenv("BENCH_JPK_REPEAT") ? std::atoi(std::getenv("BENCH_JPK_REPEAT")) : 1; i > 0; --i)
      JpkFile();
    std::printf("%ld\n", PeakKb());
    CloseDatabasePool();
    CloseMainDatabase();
    return 0;
  }
  if (argc > 3 && std::string(argv[1]) == "--make") {
    kalder::testing::ScopedSandbox sandbox;
    MakeFolder(argv[2], std::atol(argv[3]));
    return 0;
  }
  const long lines = argc > 1 ? std::atol(argv[1]) : 400000;
  kalder::testing::ScopedSandbox sandbox;
  const long sizes[3] = {10000, 100000, lines};
  kalder::testing::TempDir folders[3];
  auto start = Clock::now();
  for (int i = 0; i < 3; ++i) MakeFolder(folders[i].path(), sizes[i]);
  std::printf("filled %ld, %ld and %ld lines in %.1f s\n", sizes[0], sizes[1], sizes[2],
              Seconds(start));

  // Each folder as it was made, its month sums stale: one build makes and
  // stores them, the next reads them.
  long peaks[3][2] = {};
  for (int i = 0; i < 3; ++i)
    for (long& peak : peaks[i]) peak = MeasureInChild(argv[0], folders[i].path());

  OpenFolder(folders[2].path());
  const std::string firmDb = GetFirmDatabasePath(kFirm);
  JpkFile();  // the file cache warm for both sides
  Baseline(firmDb);
  // The best of five alternating runs of each side: the machine may be
  // shared with other work.
  double base = 1e9, jpk = 1e9, stale = 1e9;
  long written = 0, size = 0;
  for (int run = 0; run < 5; ++run) {
    start = Clock::now();
    written = Baseline(firmDb);
    base = std::min(base, Seconds(start));
    start = Clock::now();
    size = JpkFile();
    jpk = std::min(jpk, Seconds(start));
    MarkSumsStale();
    start = Clock::now();
    JpkFile();
    stale = std::min(stale, Seconds(start));
  }
  CloseDatabasePool();
  CloseMainDatabase();
  const double ratio = jpk / base;
  std::printf("baseline, %ld lines as plain elements: %.2f s\n", written, base);
  std::printf("JPK_V7M from the books: %.2f s (%ld bytes); the month sums stale: %.2f s, ratio %.2f\n",
              jpk, size, stale, stale / base);
  std::printf("ratio %.2f (target at most %.1f): %s\n", ratio, kTimeTarget,
              ratio <= kTimeTarget ? "met" : "NOT met");

  long lowest = peaks[0][0], highest = peaks[0][0];
  bool measured = true;
  std::printf("peak memory, the month sums stale / stored:");
  for (int i = 0; i < 3; ++i) {
    std::printf("%s %.1f / %.1f MB at %ld lines", i ? "," : "", peaks[i][0] / 1024.0,
                peaks[i][1] / 1024.0, sizes[i]);
    for (long peak : peaks[i]) {
      measured = measured && peak > 0;
      lowest = std::min(lowest, peak);
      highest = std::max(highest, peak);
    }
  }
  const double apart = (highest - lowest) / 1024.0;
  std::printf("\nthe highest %.1f MB above the lowest (target at most %.0f MB): %s\n", apart,
              kMemoryTargetMb, measured && apart <= kMemoryTargetMb ? "met" : "NOT met");
  return 0;
}
