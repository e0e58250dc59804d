// The archiver on a database folder of 100 firms (each with its database of
// 2,000 documents, its business.ini and firm block): the whole database
// archived into one .kbak, then restored over the same folder. Baseline: the
// plainest way to keep the same bytes, a copy of every file the archive takes
// into a fresh folder, each file synced (the archive and the restored files
// are synced too). Best of the alternating runs. No target: the two ratios
// are what a later change is compared with. Processor times are printed
// beside, as the syncs wait for a disk other builds share.
//
//   bench_archiver [firms] [documents] [runs]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/run/archiving.h"
#include "archiver/run/restoring.h"
#include "base/msgbox/msgbox_answers.h"
#include "bench/common/benchfirms.h"
#include "bench/common/benchledger.h"
#include "bench/common/stopwatch.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/templates/databasetemplates.h"
#include "database/testing/testdatabases.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using bench::Best;
using bench::Stopwatch;
using bench::Times;
using backup::ObjInfo;

// A firm's documents of a year, each with its sales register row.
void FillFirm(std::int32_t firmId, int documents) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  dao::CdbDatabase& db = *ref.GetDatabase();
  dao::CdbWorkspace ws = DocWorkspace();
  ws.BeginTrans();
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef sr = db.CreateQueryDef(
      "", "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, 1, ?)");
  for (int i = 0; i < documents; ++i) {
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2020, i * 12 / documents + 1, i % 28 + 1), 1);
    r.group = 1;
    r.subKind = 1;
    r.inVat = 1;
    r.inBook = 1;
    r.DataVAT = r.InvDate = r.DocDate;
    r.ord = i + 1;
    r.SetNumber("FV/" + std::to_string(i + 1) + "/2020");
    r.SetContractorName("Kontrahent " + std::to_string(i % 97));
    r.SetContractorNip(i % 2 ? "7740001454" : "5260250274");
    r.netBasic = CAmount::FromParts(100 + i * 37 % 9000, i % 100);
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    r.bookAmount = r.netBasic;
    bench::AddSalesRegisterRow(sr, r, bench::AddLedgerDocument(ledger, r), i + 1);
  }
  ws.CommitTrans();
}

// Every file of the folder an archive takes, relative to it.
std::vector<fs::path> ArchivedFiles(const std::string& folder, std::uintmax_t& bytes) {
  std::vector<fs::path> files;
  bytes = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !backup::IsArchivedFileName(name)) continue;
    files.push_back(fs::relative(it->path(), folder));
    bytes += it->file_size();
  }
  return files;
}

bool Sync(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

[[gnu::noinline]] Times TimeCopy(const std::string& from, const std::vector<fs::path>& files, const fs::path& to) {
  const Stopwatch watch;
  for (const fs::path& f : files) {
    fs::create_directories((to / f).parent_path());
    fs::copy_file(fs::path(from) / f, to / f);
    if (!Sync(to / f)) std::exit(1);
  }
  const Times t = watch.Elapsed();
  fs::remove_all(to);
  return t;
}

[[gnu::noinline]] Times TimeArchive(const std::string& folder, const std::string& archives, const ObjInfo& whole,
                                    const std::string& path) {
  const Stopwatch watch;
  if (!backup::ArchiveDatabase(folder, archives, 0, whole, [&](const std::string&) { return path; })) {
    std::fprintf(stderr, "archiving failed:\n%s", backup::HeadlessLog().Text().c_str());
    std::exit(1);
  }
  return watch.Elapsed();
}

[[gnu::noinline]] Times TimeRestore(const std::string& folder, const ObjInfo& whole, const std::string& path) {
  const Stopwatch watch;
  if (!backup::RestoreArchive(folder, 0, whole, [&] { return path; })) {
    std::fprintf(stderr, "restoring failed:\n%s", backup::HeadlessLog().Text().c_str());
    std::exit(1);
  }
  return watch.Elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  const int firms = argc > 1 ? std::atoi(argv[1]) : 100;
  const int documents = argc > 2 ? std::atoi(argv[2]) : 2000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  if (!std::getenv("KALDER_PROGRAM_DIR")) setenv("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin", 1);
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  kalder::testing::TempDir work;
  ScopedMsgBoxAnswers answers;
  if (!OpenNewDatabaseFolder(dir.path()) || !EnsureDatabaseTemplates(dir.path())) return 1;

  std::fprintf(stderr, "preparing %d firms of %d documents...\n", firms, documents);
  const std::vector<std::int32_t> ids =
      bench::CreateFirmsLikeFirst(firms, [&](std::int32_t id) { FillFirm(id, documents); });
  if (ids.empty()) return 1;
  CloseDatabasePool();
  CloseMainDatabase();

  backup::SetDatabaseFolder(dir.path());
  backup::SetArchiveFolder(work.path());
  ObjInfo whole;
  whole.folder = backup::GetDatabaseShortName();
  const std::string archive = work.file("FULLDB.kbak");
  std::uintmax_t bytes = 0;
  const std::vector<fs::path> files = ArchivedFiles(dir.path(), bytes);

  const Times none{1e9, 1e9};
  Times copy = none, archived = none, restored = none;
  for (int run = 0; run < runs; ++run) {
    copy = Best(copy, TimeCopy(dir.path(), files, work.file("copy")));
    archived = Best(archived, TimeArchive(dir.path(), work.path(), whole, archive));
    restored = Best(restored, TimeRestore(dir.path(), whole, archive));
  }
  if (!answers.asked().empty()) {
    std::fprintf(stderr, "asked: %s\n", answers.lastText().c_str());
    return 1;
  }
  const double archiveMb = static_cast<double>(fs::file_size(archive)) / (1 << 20);
  const double mb = static_cast<double>(bytes) / (1 << 20);
  std::printf("%d firms of %d documents: %zu files, %.1f MB, archive %.1f MB; best of %d runs\n", firms,
              documents, files.size(), mb, archiveMb, runs);
  std::printf("%-36s %10s %14s\n", "", "wall [ms]", "processor [ms]");
  for (const auto& [label, t] : {std::pair{"archiving the whole database", archived},
                                 std::pair{"restoring it over the folder", restored},
                                 std::pair{"plain copy of the same files, synced", copy}})
    std::printf("%-36s %10.1f %14.1f\n", label, t.wall * 1000, t.cpu * 1000);
  std::printf("ratio archiving %.2f (processor %.2f), restoring %.2f (processor %.2f); no target\n",
              archived.wall / copy.wall, archived.cpu / copy.cpu, restored.wall / copy.wall,
              restored.cpu / copy.cpu);
  return 0;
}
