// Measures the transfer archive's round trip of a database folder of many
// firms (each with 200 contractors, 200 goods, 100 fixed assets with their
// conditions and 300 trips of the mileage record, and one owner in ten
// firms): the export of all databases into a .kdx and its import into a new
// folder, against the baseline of a plain copy of the same folder's bytes in
// the same run. Each size runs in a child process, so its peak memory
// (VmHWM) is its own: both sides stream, so 100 firms peak no higher than
// 10 (flat). Prints the times, the ratios and the verdict (target: export
// plus import within 20 times the copy).
//
//   bench_transfer [firms]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/app/appfiles.h"
#include "bench/common/childrun.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "exchange/export/exportinstall.h"
#include "exchange/kdx/exportdriver.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/restore/restoreinstall.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTarget = 20.0;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

long PeakKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

dao::Variant DateValue(int y, int m, int d) { return dao::Variant::Date(dao::OleDateFromParts(y, m, d)); }

// prefix + n (built so, GCC 12 warns of nothing).
std::string Named(const char* prefix, long n, const char* suffix = "") {
  std::string out(prefix);
  out += std::to_string(n);
  out += suffix;
  return out;
}

void FillFirm(std::int32_t id, int n) {
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("fill");
  dao::CdbDatabase db = ws.OpenDatabase(GetFirmDatabasePath(id));
  ws.BeginTrans();
  auto add = [&db](const char* table, int rows, const auto& fill) {
    dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    for (int i = 0; i < rows; ++i) {
      rs.AddNew();
      fill(rs, i);
      rs.Update();
    }
    rs.Close();
  };
  add("Kontrahent", 200, [n](dao::CdbRecordset& rs, int i) {
    rs.SetField("NAZWA", Named("Kontrahent ", n * 1000 + i, " spółka z o.o."));
    rs.SetField("NIP", std::to_string(5260000000LL + i));
    rs.SetField("Address", Named("ul. Długa ", i, ", 00-950 Warszawa"));
  });
  add("Item", 200, [](dao::CdbRecordset& rs, int i) {
    rs.SetField("Code", Named("T", i));
    rs.SetField("Descr", Named("Towar numer ", i, " o długiej nazwie handlowej"));
    rs.SetField("Price0", dao::Variant::Currency(1000000 + i));
    rs.SetField("TaxID", std::int16_t{1});
    rs.SetField("Qty", 1.5 * i);
    rs.SetField("cy_code", "PLN");
  });
  add("Srodek", 100, [](dao::CdbRecordset& rs, int i) {
    rs.SetField("ID", std::int32_t{i + 1});
    rs.SetField("Lp", std::int32_t{i + 1});
    rs.SetField("okreslenie", Named("Środek trwały ", i));
    rs.SetField("data_nabycia", DateValue(2020, 1 + i % 12, 1));
    rs.SetField("wart_pocz", dao::Variant::Currency(500000000 + i));
  });
  add("WarunkiAmort", 100, [](dao::CdbRecordset& rs, int i) {
    rs.SetField("STID", std::int32_t{i + 1});
    rs.SetField("rok", std::int16_t{2024});
    rs.SetField("stawka", 10.0);
    rs.SetField("wsp", 1.0);
  });
  add("F1", 300, [](dao::CdbRecordset& rs, int i) {
    rs.SetField("DATA", DateValue(2024, 1 + i % 12, 1 + i % 28));
    rs.SetField("PZD_NR", Named("WA", 10000 + i % 5));
    rs.SetField("TRASA", "Warszawa – Radom – Warszawa");
    rs.SetField("CEL", "Spotkanie z klientem");
    rs.SetField("DYSTANS", std::int32_t{210});
    rs.SetField("STAWKA", dao::Variant::Currency(8358));
    rs.SetField("WARTOSC", dao::Variant::Currency(1755200));
  });
  ws.CommitTrans();
  db.Close();
  ws.Close();
}

struct Result {
  double copy = 0, exportTime = 0, importTime = 0;
  long peak = 0;
  bool ok = false;
};

// One size, in the child: fill, copy, export, import; the folder removed.
Result RunSize(int firms) {
  Result r;
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_transfer.XXXXXX";
  if (!mkdtemp(root.data())) return r;
  setenv("KALDER_CONFIG_DIR", (root + "/config").c_str(), 1);
  setenv("KALDER_DATA_DIR", (root + "/data").c_str(), 1);
  // The import's log goes to a private folder of the temporary folder: ours.
  setenv("TMPDIR", root.c_str(), 1);
  SetMsgBoxHandler([](const MsgBoxRequest& q) { return (q.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; });
  platform::win::SetShellHandler(
      [](const std::string&, const std::string&, const std::string&, const std::string&) {
        return std::intptr_t{42};
      });
  const std::string folder = root + "/Dane";
  if (OpenNewDatabaseFolder(folder)) {
    for (int i = 0; i < firms; ++i) {
      FirmRecord f;
      f.SetShortName(Named("Firma ", i));
      f.SetNip(std::to_string(1110000000LL + i));
      if (!f.Save()) return r;
      MakeFirmDatabase(f.id);
      FillFirm(f.id, i);
      if (i % 10 == 0) {
        OwnerRecord o;
        o.SetFirstName("Jan");
        o.SetSurname(Named("Właściciel ", i));
        if (!o.Save()) return r;
        platform::win::CreateDirectories(GetOwnerFolder(o.id));
        schema::CreateDatabaseFile(GetOwnerDatabasePath(o.id), schema::OwnerSchema());
      }
    }
    CloseDatabasePool();
    auto start = Clock::now();
    fs::copy(folder, root + "/copy", fs::copy_options::recursive);
    r.copy = Seconds(start);

    kdx::InstallTransferExport();
    kdx::InstallTransferImport();
    const std::string archive = root + "/all.kdx";
    kdx::SetSaveArchiveDialog([&archive](const kdx::SaveArchiveQuestion&, std::string& path) {
      path = archive;
      return true;
    });
    // The peak of the export and import, not of the filling.
    std::ofstream("/proc/self/clear_refs") << "5";
    start = Clock::now();
    const bool exported = kdx::ExportDatabases({kdx::kWholeDatabase, "", 0, "", false});
    r.exportTime = Seconds(start);

    const std::string target = root + "/Nowa";
    fs::create_directories(target);
    fs::copy_file(MakeProgramFilePath("main0", "mdb"), target + "/MAIN.MDB");
    // The empty firm and owner databases, as a folder the wizard made has them.
    for (const char* name : {"FRM.MDB", "WSL.MDB"})
      if (fs::exists(folder + "/" + name)) fs::copy_file(folder + "/" + name, target + "/" + name);
    kdx::ImportRequest request;
    request.archivePath = archive;
    request.databaseFolder = target;
    request.firmCount = firms;
    request.ownerCount = (firms + 9) / 10;
    request.archiveSealed = true;
    start = Clock::now();
    const bool imported = kdx::ImportDatabaseArchive(request);
    r.importTime = Seconds(start);
    r.peak = PeakKiB();
    r.ok = exported && imported && fs::exists(FirmDatabasePathIn(target, firms));
  }
  CloseDatabasePool();
  CloseMainDatabase();
  DeleteTree(root);
  return r;
}

int RunChild(int firms) { return bench::WriteChildResult(RunSize(firms)); }

bool RunInChild(int firms, Result& out) {
  return bench::RunChildProgram({"bench_transfer", "--run", std::to_string(firms)}, out) && out.ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) return RunChild(std::atoi(argv[2]));
  // The program folder's empty databases lie beside the program, in bin/.
  if (!std::getenv("KALDER_PROGRAM_DIR")) {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
    setenv("KALDER_PROGRAM_DIR", bin.c_str(), 1);
  }
  const int firms = argc > 1 ? std::atoi(argv[1]) : 100;
  bool met = true;
  long smallPeak = 0;
  for (int n : {10, firms}) {
    Result r;
    if (!RunInChild(n, r)) {
      std::fprintf(stderr, "bench_transfer: the run of %d firms failed\n", n);
      return 1;
    }
    const double ratio = (r.exportTime + r.importTime) / r.copy;
    std::printf("%4d firms: copy %.3f s, export %.3f s (%.1fx), import %.3f s (%.1fx), round trip %.1fx the copy; VmHWM %ld KiB\n",
                n, r.copy, r.exportTime, r.exportTime / r.copy, r.importTime, r.importTime / r.copy,
                ratio, r.peak);
    met = met && ratio <= kTarget;
    if (n == 10) smallPeak = r.peak;
    else std::printf("peak memory: %ld KiB for %d firms against %ld KiB for 10\n", r.peak, n, smallPeak);
  }
  std::printf("target: export plus import within %.0f times the copy: %s\n", kTarget, met ? "met" : "NOT met");
  return 0;
}
