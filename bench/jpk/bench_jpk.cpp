// Measures a JPK_V7M of one month built from the books and written to its
// file (V7Document::BuildFromBooks and WriteXml) against the baseline of
// prepared SQLite statements reading the same SR, InputVAT and Ledger rows
// (their blocks decoded) and writing one plain XML element per line. Half of
// the lines are sales, half purchases. Prints both times and their ratio
// (target: at most 1.3), then the peak memory (VmHWM) of the JPK side at
// 10,000 and at 100,000 lines, each in a process of its own (target: at most
// 16 MB apart). Times are the best of five alternating runs of each side.
//
//   bench_jpk [lines]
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
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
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
constexpr double kMemoryTargetMb = 16.0;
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

// A database folder with the firm and its lines of March 2024.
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
  firm.SetFlag(firmflag::kLegalPerson, true);
  if (!firm.Save() || firm.id != kFirm) std::exit(1);
  platform::win::CreateDirectories(GetFirmFolder(kFirm));
  schema::CreateDatabaseFile(GetFirmDatabasePath(kFirm), schema::FirmSchema());
  DbRef ref;
  OpenFirmDatabase(ref, kFirm);
  dao::CdbDatabase& db = *ref.GetDatabase();
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef sr = db.CreateQueryDef(
      "", "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, 3, ?)");
  dao::CdbQueryDef iv = db.CreateQueryDef(
      "", "INSERT INTO InputVAT (RegDate, DocID, PayAmt, RZ, RST, RZB) VALUES (?, ?, ?, ?, 0, 0)");
  for (long i = 0; i < lines; ++i) {
    const bool sale = i % 2 == 0;
    const int day = static_cast<int>(i % 28) + 1;
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, day), 1);
    r.group = sale ? 1 : 2;
    r.subKind = 1;
    r.inVat = 1;
    r.DataVAT = r.InvDate = r.receiptDate = r.DocDate;
    r.ord = sale ? static_cast<std::int32_t>(i + 1) : 0;
    r.SetNumber((sale ? "FV/" : "Z/") + std::to_string(i + 1) + "/2024");
    r.SetContractorName("Kontrahent " + std::to_string(i % 977));
    r.SetContractorNip("5250001009");
    r.SetContractorAddress("ul. Polna " + std::to_string(i % 50) + ", 00-950 Warszawa");
    r.netBasic = CAmount::FromParts(100 + static_cast<std::int32_t>(i % 900), 0);
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    ledger.AddNew();
    r.WriteLedgerRow(ledger, {}, true);
    ledger.Update();
    ledger.SetBookmark(ledger.GetLastModified());
    std::int64_t id = 0;
    ledger.FieldValue("ID").ToInt64(id);
    if (sale) {
      sr.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(r.DataVAT)));
      sr.SetParamValue(1, dao::Variant(r.ord));
      sr.SetParamValue(2, dao::Variant(static_cast<std::int32_t>(id)));
      sr.SetParamValue(3, dao::Variant::Currency(r.GrossTotal().GetRaw()));
      sr.SetParamValue(4, dao::Variant(static_cast<std::int32_t>(i + 1)));
      sr.Execute(dao::dbFailOnError);
    } else {
      iv.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(r.DataVAT)));
      iv.SetParamValue(1, dao::Variant(static_cast<std::int32_t>(id)));
      iv.SetParamValue(2, dao::Variant::Currency(r.GrossTotal().GetRaw()));
      iv.SetParamValue(3, dao::Variant(static_cast<std::int32_t>(i + 1)));
      iv.Execute(dao::dbFailOnError);
    }
  }
  ws.CommitTrans();
  ref.Release();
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
    while (sqlite3_step(lines) == SQLITE_ROW) {
      sqlite3_reset(doc);
      sqlite3_bind_int(doc, 1, sqlite3_column_int(lines, 1));
      if (sqlite3_step(doc) != SQLITE_ROW) continue;
      docblock::Block block{};
      std::memcpy(block.data(), sqlite3_column_blob(doc, 0),
                  std::min<std::size_t>(docblock::kBin1Size, static_cast<std::size_t>(sqlite3_column_bytes(doc, 0))));
      std::memcpy(block.data() + docblock::kBin1Size, sqlite3_column_blob(doc, 1),
                  std::min<std::size_t>(docblock::kBin2Size, static_cast<std::size_t>(sqlite3_column_bytes(doc, 1))));
      DocRecord r;
      docblock::Decode(block, r);
      std::fprintf(f, "<W d=\"%d\" n=\"%s\" k=\"%s\" a=\"%lld\" v=\"%lld\"/>", sqlite3_column_int(lines, 0),
                   r.number.c_str(), r.contractorName.c_str(),
                   static_cast<long long>(sqlite3_column_int64(lines, 2)),
                   static_cast<long long>(r.vatBasic.GetRaw()));
      ++written;
    }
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
  const long lines = argc > 1 ? std::atol(argv[1]) : 100000;
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir small, large;
  auto start = Clock::now();
  MakeFolder(large.path(), lines);
  MakeFolder(small.path(), lines / 10);
  std::printf("filled %ld and %ld lines in %.1f s\n", lines, lines / 10, Seconds(start));

  OpenFolder(large.path());
  JpkFile();  // the month's sums are cached and the file cache warm for both sides
  const std::string firmDb = GetFirmDatabasePath(kFirm);
  Baseline(firmDb);
  // The best of five alternating runs of each side: the machine may be
  // shared with other work.
  double base = 1e9, jpk = 1e9;
  long written = 0, size = 0;
  for (int run = 0; run < 5; ++run) {
    start = Clock::now();
    written = Baseline(firmDb);
    base = std::min(base, Seconds(start));
    start = Clock::now();
    size = JpkFile();
    jpk = std::min(jpk, Seconds(start));
  }
  CloseDatabasePool();
  CloseMainDatabase();
  const double ratio = jpk / base;
  std::printf("baseline, %ld lines as plain elements: %.2f s\n", written, base);
  std::printf("JPK_V7M from the books: %.2f s (%ld bytes)\n", jpk, size);
  std::printf("ratio %.2f (target at most %.1f): %s\n", ratio, kTimeTarget,
              ratio <= kTimeTarget ? "met" : "NOT met");

  const long peakSmall = MeasureInChild(argv[0], small.path());
  const long peakLarge = MeasureInChild(argv[0], large.path());
  const double apart = (peakLarge - peakSmall) / 1024.0;
  std::printf("peak memory: %.1f MB at %ld lines, %.1f MB at %ld lines, %.1f MB apart (target at "
              "most %.0f MB): %s\n",
              peakSmall / 1024.0, lines / 10, peakLarge / 1024.0, lines, apart, kMemoryTargetMb,
              peakSmall > 0 && peakLarge > 0 && apart <= kMemoryTargetMb ? "met" : "NOT met");
  return 0;
}
