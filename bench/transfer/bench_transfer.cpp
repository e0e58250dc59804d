// Measures the transfer archive's round trip of a database folder of many
// firms (each with 200 contractors, 200 goods, 100 fixed assets with their
// conditions, 300 trips of the mileage record, 300 documents with their sales
// register rows, 300 invoices of three lines, 20 employees with a year of
// payroll rows, and one owner in ten firms; the firms made by bench/common,
// the first filled and its file copied): the export of all databases into a
// .kdx and its import into a new folder, against the baseline of a plain copy
// of the same folder's bytes in the same run, each file synced as the import
// syncs its databases (the unsynced copy, served from the page cache, is
// printed beside it). Each size runs in a child process, so its peak memory
// (VmHWM) is its own: both sides stream, so 100 firms peak no higher than
// 10 (flat). Prints the times, the ratios and the verdict (target: export
// plus import within 20 times the synced copy).
//
//   bench_transfer [firms]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/app/appfiles.h"
#include "bench/common/benchfirms.h"
#include "bench/common/benchledger.h"
#include "bench/common/childrun.h"
#include "bench/common/stopwatch.h"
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
#include "invoicing/model/invlineblock.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"
#include "platform/dao/dao.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

constexpr double kTarget = 20.0;

// The folder copied file by file, each file synced as the import's
// databases are.
bool CopySynced(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    fs::create_directories(target.parent_path());
    fs::copy_file(entry.path(), target);
    const int fd = ::open(target.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) return false;
  }
  return true;
}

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
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  dao::CdbQueryDef sr = db.CreateQueryDef(
      "", "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, 1, ?)");
  for (int i = 0; i < 300; ++i) {
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, i * 12 / 300 + 1, i % 28 + 1), 1);
    r.group = 1;
    r.subKind = 1;
    r.inVat = r.inBook = 1;
    r.DataVAT = r.InvDate = r.DocDate;
    r.ord = i + 1;
    r.SetNumber(Named("FZ/", i + 1, "/2024"));
    r.SetContractorName(Named("Kontrahent ", i % 97));
    r.SetContractorNip("5260250274");
    r.netBasic = CAmount::FromParts(100 + i * 37 % 9000, i % 100);
    r.vatBasic = CAmount(r.netBasic).MulDiv(23, 100).Round(2);
    r.bookAmount = r.netBasic;
    bench::AddSalesRegisterRow(sr, r, bench::AddLedgerDocument(ledger, r), i + 1);
  }
  ledger.Close();
  add("Invoice", 300, [](dao::CdbRecordset& rs, int i) {
    rs.SetField("series", "FV");
    rs.SetField("per", std::int16_t{2024});
    rs.SetField("Type", std::int16_t{0});
    rs.SetField("No", std::int32_t{i + 1});
    rs.SetField("DocDate", DateValue(2024, 1 + i % 12, 1 + i % 28));
    rs.SetField("Name", Named("Nabywca ", i % 97, " sp. z o.o."));
    rs.SetField("NIP", "5260250274");
    rs.SetField("DocAmt", dao::Variant::Currency(3690000 + i));
    LinePtrArray lines;
    for (int l = 0; l < 3; ++l) {
      auto line = std::make_unique<InvLine>();
      line->position = static_cast<std::uint16_t>(l + 1);
      EncodeLongDigits(*line, Named("T", l));
      line->SetDescription(Named("Towar numer ", l, " o długiej nazwie handlowej"));
      line->SetUnit("szt");
      line->price = CAmount::FromParts(100 + l, 0);
      line->quantity = 10;
      line->rateCode = 1;
      lines.Put(l, std::move(line));
    }
    InvLineBlock block;
    block.SetLines(lines);
    block.WriteToRecord(rs);
  });
  dao::CdbRecordset ee = db.OpenRecordset("ee", dao::dbOpenTable);
  dao::CdbRecordset payroll = db.OpenRecordset("payroll", dao::dbOpenTable);
  for (int e = 1; e <= 20; ++e) {
    EeRec person;
    person.nazwisko = Named("Pracownik ", e);
    person.imie1 = "Anna";
    person.PESEL = std::to_string(90010100000LL + e);
    ee.AddNew();
    ee.SetField("id", std::int32_t{e});
    person.Write(ee);
    ee.Update();
    for (int m = 0; m < 12; ++m) {
      PayrollEntry p;
      p.PESEL = person.PESEL;
      p.nazwisko = person.nazwisko;
      p.imie = person.imie1;
      p.ee_id = e;
      p.basic_salary = p.gross = CAmount::FromParts(6000, 0);
      p.ee_emeryt = CAmount::FromParts(585, 6000);
      p.payment = CAmount::FromParts(4300, 0);
      payroll.AddNew();
      payroll.SetField("mth", static_cast<std::int16_t>(2024 * 12 + m));
      p.Write(payroll);
      payroll.Update();
    }
  }
  payroll.Close();
  ee.Close();
  ws.CommitTrans();
  db.Close();
  ws.Close();
}

// The last firm came back with its invoices, documents and payroll.
bool ImportedWhole(const std::string& path) {
  if (!fs::exists(path)) return false;
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
  bool whole = true;
  for (const auto& [table, rows] : {std::pair{"Invoice", 300L}, {"Ledger", 300L}, {"payroll", 240L}}) {
    dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    whole = whole && rs.GetRecordCount() == rows;
    rs.Close();
  }
  db.Close();
  return whole;
}

struct Result {
  double copy = 0, exportTime = 0, importTime = 0;
  double syncedCopy = 0, exportCpu = 0, importCpu = 0;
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
    if (bench::CreateFirmsLikeFirst(firms, [](std::int32_t id) { FillFirm(id, 0); }).empty()) return r;
    for (int i = 0; i < firms; ++i) {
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
    {
      const bench::Stopwatch watch;
      fs::copy(folder, root + "/copy", fs::copy_options::recursive);
      r.copy = watch.Elapsed().wall;
    }
    {
      const bench::Stopwatch watch;
      if (!CopySynced(folder, root + "/synced")) return r;
      r.syncedCopy = watch.Elapsed().wall;
    }

    kdx::InstallTransferExport();
    kdx::InstallTransferImport();
    const std::string archive = root + "/all.kdx";
    kdx::SetSaveArchiveDialog([&archive](const kdx::SaveArchiveQuestion&, std::string& path) {
      path = archive;
      return true;
    });
    // The peak of the export and import, not of the filling.
    std::ofstream("/proc/self/clear_refs") << "5";
    bench::Stopwatch watch;
    const bool exported = kdx::ExportDatabases({kdx::kWholeDatabase, "", 0, "", false});
    const bench::Times exportTimes = watch.Elapsed();
    r.exportTime = exportTimes.wall;
    r.exportCpu = exportTimes.cpu;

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
    request.archiveUtf8 = true;
    watch = bench::Stopwatch();
    const bool imported = kdx::ImportDatabaseArchive(request);
    const bench::Times importTimes = watch.Elapsed();
    r.importTime = importTimes.wall;
    r.importCpu = importTimes.cpu;
    r.peak = PeakKiB();
    r.ok = exported && imported && ImportedWhole(FirmDatabasePathIn(target, firms));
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
    const double ratio = (r.exportTime + r.importTime) / r.syncedCopy;
    std::printf("%4d firms: copy %.3f s (synced %.3f s), export %.3f s (processor %.3f s), import %.3f s "
                "(processor %.3f s); round trip %.1fx the synced copy (%.1fx the unsynced one); VmHWM %ld KiB\n",
                n, r.copy, r.syncedCopy, r.exportTime, r.exportCpu, r.importTime, r.importCpu, ratio,
                (r.exportTime + r.importTime) / r.copy, r.peak);
    met = met && ratio <= kTarget;
    if (n == 10) smallPeak = r.peak;
    else std::printf("peak memory: %ld KiB for %d firms against %ld KiB for 10\n", r.peak, n, smallPeak);
  }
  std::printf("target: export plus import within %.0f times the synced copy: %s\n", kTarget, met ? "met" : "NOT met");
  return 0;
}
