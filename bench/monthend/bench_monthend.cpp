// bench_monthend: an office's month-end, September 2024, of 100 firms of
// 2,000 documents (sales and purchases with their register lines, book rows
// and some payments) and 20 employees each: the VAT-7 from the registers
// (the month sums made anew), the JPK_V7M built from the books and written
// (taking over what the VAT-7 read while the file is unchanged),
// the payroll list created as its window does it, and the DRA computed and
// written as its KEDU file (taking over the rows the list stored while the
// file is unchanged).
//
// Baseline: raw SQLite at its best settings (opened once a firm, prepared
// statements, memory-mapped reads) on a copy of the same firm file made in
// the setup, so that neither side reads a file the other has just brought
// into the processor's caches or written: the month's register and book
// rows summed by SELECT ... GROUP BY; the register lines read with their
// documents (the packed block decoded) and written one plain XML element a
// line; the rows a payroll list is made from read and the same list rows
// written in one transaction; the month's payroll rows summed by person and
// title with GROUP BY and written one plain XML element a group, into a
// file beside the target, synced, renamed over it and the folder synced, as
// a file the user keeps must be written (the same written plainly into the
// target is measured too and printed beside, not counted). Each side opens
// the firm's file in its first part and closes it in its last. Our side's
// files have their lock files, as an office's files have them from the
// month's typing (the setup opens each once).
//
// Each firm's month-end then its baseline, firm after firm, in one run;
// the totals of both sides, their ratio and the ratio of each part. Targets:
// at most 1.2 times the baseline, each part at most 1.3 times its own, on
// the clock and on the processor. Processor times are printed beside: the
// disk's syncs of both sides' commits and the files' are waits, which a
// shared machine's other load stretches; the syncs a firm of each side are
// counted (fsync and fdatasync, whoever calls them) and printed too. A
// firm's time and the month-end's peak memory (VmHWM, reset before the
// first firm) are printed; at more firms than 100 the same month-end of
// 100 firms is measured first in a child process, and a firm's time at the
// number given is held to within 1.1 of its time there
// on both clocks, its peak memory to within 1.1 of that one's. The verdicts
// are printed; the program ends with 0 either way.
//
//   bench_monthend [firms] [documents] [employees]
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "bench/common/benchfirms.h"
#include "bench/common/childrun.h"
#include "bench/common/benchparms.h"
#include "bench/common/benchrows.h"
#include "bench/common/rawsqlite.h"
#include "bench/common/stopwatch.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "documents/posting/docseries.h"
#include "documents/record/docblock.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"
#include "firms/taxoffice.h"
#include "jpk/common/jpktempfile.h"
#include "jpk/v7/v7document.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/lists/storedrows.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatdeclarations/vat7/vat7reading.h"
#include "zus/dra/zusdra.h"
#include "zus/kedu/keduxml.h"

// Every sync of the process counted: SQLite's (fdatasync) and the program's
// files' (fsync) alike, the calls bound to these definitions of the program.
namespace {
long g_syncs = 0;
}  // namespace
extern "C" int fsync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace {

namespace dao = platform::dao;
using bench::AddEmployee;
using bench::AddPartlyPaid;
using bench::SaveSeries;
using bench::StoreTitleFrom2023;
using bench::Stopwatch;
using bench::WriteRegisterLines;
using bench::Times;

constexpr double kTarget = 1.2;
constexpr double kPartTarget = 1.3;
// A firm's time and the peak memory at another number of firms against 100.
constexpr double kScaleTarget = 1.1;
constexpr int kScaleBase = 100;
constexpr int kYear = 2024;
constexpr int kMonth = 9;
constexpr int kList = kYear * 12 + kMonth - 1;
const char* const kOffice = "Urząd Skarbowy Warszawa-Mokotów";

// A part's times, and the syncs it made added to syncs.
template <typename Part>
Times Counted(long& syncs, Part part) {
  const long before = g_syncs;
  const Times t = part();
  syncs += g_syncs - before;
  return t;
}

void Add(Times& sum, const Times& t) {
  sum.wall += t.wall;
  sum.cpu += t.cpu;
}

bool Within(const Times& o, const Times& b, double target) {
  return o.wall <= target * b.wall && o.cpu <= target * b.cpu;
}

// The parts of a month-end, each side.
enum Part { kVat, kJpk, kPayroll, kDra, kParts };
const char* const kPartNames[kParts] = {"VAT-7 / register sums", "JPK_V7M / lines as XML",
                                        "payroll list / its rows", "DRA and KEDU / GROUP BY"};

// Each firm a legal person with its tax office, as JPK and DRA need.
void ShapeFirm(FirmRecord& firm, int f) {
  firm.fullName = "Firma Testowa " + std::to_string(f + 1) + " Sp. z o.o.";
  firm.zusShortName = "FIRMA " + std::to_string(f + 1);
  firm.SetNip("5260250274");
  firm.SetRegon("472836141");
  firm.SetTaxOffice(kOffice);
  firm.SetLongEmail("biuro@example.pl");
  firm.SetFlag(firmflag::kLegalPerson, true);
}

// The month's documents (bench::MonthEndDocument), every sixth paid in part.
void FillDocuments(std::int32_t firmId, int documents) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  DocTables tables;
  tables.Open(*ref.GetDatabase());
  DocSeries series(tables, regkind::kBookVat, firmId, kYear, kMonth, false);
  series.SetBatchSize(documents);
  for (int n = 0; n < documents; ++n) {
    DocRecord d = bench::MonthEndDocument(n, kYear, kMonth);
    AddPartlyPaid(series, d, n, kYear, kMonth);
  }
  SaveSeries(series, firmId);
  tables.Close();
}

// The staff: each with an employment from 2023, every fifth sick in the month.
void FillStaff(std::int32_t firmId, int employees) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  dao::CdbDatabase& db = *ref.GetDatabase();
  DocTransaction transaction;
  dao::CdbRecordset ee = db.OpenRecordset("ee", dao::dbOpenTable);
  dao::CdbRecordset jobs = db.OpenRecordset("employmt", dao::dbOpenTable);
  dao::CdbRecordset leave = db.OpenRecordset("leave", dao::dbOpenTable);
  for (int i = 0; i < employees; ++i) {
    EeRec r;
    r.nazwisko = "Pracownik" + std::to_string(100000 + i);
    r.imie1 = i % 2 ? "Anna" : "Jan";
    r.PESEL = std::to_string(80010100000LL + i);
    r.data_urodz = MakePackedDate(1980 + i % 30, 1 + i % 12, 1 + i % 28);
    r.male = static_cast<std::uint8_t>(i % 2);
    r.kod_kraju = "PL";
    const std::int32_t id = AddEmployee(ee, r);
    StoreTitleFrom2023(firmId, id);
    jobs.AddNew();
    SetFieldLong(jobs, "ee_id", id);
    WritePackedDate(jobs, "from_date", MakePackedDate(2023, 1, 1));
    WritePackedDate(jobs, "thru_date", 0);
    SetFieldShort(jobs, "annex", 0);
    WriteFieldBool(jobs, "indef", true);
    SetFieldInt16(jobs, "tpn", 1);
    SetFieldLong(jobs, "tpd", 1);
    const CAmount pay = Zloty(4300 + (i * 37) % 9000);
    WriteFieldAmount(jobs, "wynagr", &pay);
    SetFieldString(jobs, "pay_code", "21");
    jobs.Update();
    if (i % 5 == 0) {
      LeaveRec l{MakePackedDate(kYear, kMonth, 9), MakePackedDate(kYear, kMonth, 13), "331", "",
                 CRatio(8000), Zloty(600)};
      leave.AddNew();
      SetFieldLong(leave, "ee_id", id);
      l.Write(leave);
      leave.Update();
    }
  }
  transaction.Commit();
}

// Our side, part by part.
// The VAT-7's reading goes on to the JPK_V7 of the same month-end.
[[gnu::noinline]] Times OurVat7(std::int32_t firm, CAmount& check, Vat7Reading& reading) {
  const Stopwatch watch;
  Vat7Form form;
  form.firmId = firm;
  form.year = kYear;
  form.firstMonth = form.lastMonth = kMonth;
  form.edition = Vat7EditionForPeriod(kYear, kMonth);
  if (!ComputeVat7FromRegisters(form, &reading)) std::exit(2);
  check += form.r[10] + form.r[29];
  return watch.Elapsed();
}

[[gnu::noinline]] Times OurJpk(std::int32_t firm, long& bytes, const Vat7Reading& vat7) {
  const Stopwatch watch;
  V7Document doc(firm, kYear, kMonth, false);
  doc.isNew = doc.rebuilt = true;
  if (!doc.BuildFromBooks(false, &vat7)) std::exit(3);
  doc.fileTaxpayer = doc.booksTaxpayer;
  doc.fileSums.Assign(doc.booksSums);
  JpkTempFile file;
  if (!file.Create("bench_v7", "xml") || !doc.WriteXml(file)) std::exit(3);
  const Times t = watch.Elapsed();
  bytes += static_cast<long>(std::filesystem::file_size(file.path()));
  return t;
}

// The list's stored rows go on to the DRA of the same month-end.
[[gnu::noinline]] Times OurPayroll(std::int32_t firm, StoredListRows* kept) {
  const Stopwatch watch;
  PayRefTable refs(firm);
  bool found = false;
  if (!refs.PayoutDateOf(kYear, kMonth, &found)) std::exit(4);
  PriorListSums sums(firm, kList);
  if (!sums.Build(refs, refs.payoutDate, refs.zusMonth)) std::exit(4);
  PayrollListSetup setup;
  setup.firmId = firm;
  setup.months = {kList, refs.zusMonth, refs.ppkMonth, refs.payoutDate};
  setup.prior = &sums;
  // As the list window does: a reference not stored yet goes with the list.
  setup.storeReference = !found;
  setup.keep = kept;
  if (CreatePayrollList(setup, nullptr) != PayrollListResult::kDone) std::exit(4);
  return watch.Elapsed();
}

[[gnu::noinline]] Times OurDra(std::int32_t firm, const std::string& folder,
                               ScopedMsgBoxAnswers& answers, const StoredListRows& list) {
  const Stopwatch watch;
  answers.Push(IDNO);
  ZusDra dra(ZusDra::ForFirm{}, firm, kYear, kMonth);
  dra.storedList = &list;
  if (!dra.Compute() || !WriteKeduXml(dra, folder + "/DRA" + std::to_string(firm) + ".xml")) {
    std::fprintf(stderr, "DRA of firm %d: %s\n", firm, answers.lastText().c_str());
    std::exit(5);
  }
  // The firm's file closed, as the baseline's last part closes its connection.
  CloseDatabasePool();
  return watch.Elapsed();
}

// The baseline's connection: raw SQLite at its best settings.
using Raw = bench::RawSqlite;

void BindMonth(sqlite3_stmt* st) {
  sqlite3_bind_int(st, 1, static_cast<int>(MakePackedDate(kYear, kMonth, 1)));
  sqlite3_bind_int(st, 2, static_cast<int>(PackedLastDayOfMonth(kYear, kMonth)));
}

long long Drain(sqlite3_stmt* st) {
  long long cells = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c) cells += sqlite3_column_bytes(st, c) + sqlite3_column_int64(st, c);
  sqlite3_finalize(st);
  return cells;
}

// The month's rows of the registers and the book, summed. The connection
// opened here (as our side opens the firm's database in its first part)
// serves the other parts.
[[gnu::noinline]] Times BaseVat(const std::string& path, std::unique_ptr<Raw>& connection,
                                long long& check) {
  const Stopwatch watch;
  connection = std::make_unique<Raw>(path);
  Raw& raw = *connection;
  for (const char* sql :
       {"SELECT DocDate, IVA, VATZD, COUNT(*), SUM(length(bin1) + length(bin2)) FROM Ledger "
        "WHERE DocDate BETWEEN ? AND ? GROUP BY DocDate, IVA, VATZD",
        "SELECT RegDate, COUNT(*), SUM(RegAmt) FROM SR WHERE RegDate BETWEEN ? AND ? GROUP BY RegDate",
        "SELECT RegDate, COUNT(*), SUM(PayAmt) FROM InputVAT WHERE RegDate BETWEEN ? AND ? GROUP BY "
        "RegDate",
        "SELECT doc_id, SUM(amt) FROM doc_pay WHERE doc_id IN (SELECT DocID FROM InputVAT WHERE "
        "RegDate BETWEEN ? AND ?) GROUP BY doc_id"}) {
    sqlite3_stmt* st = raw.Prepare(sql);
    BindMonth(st);
    check += Drain(st);
  }
  sqlite3_stmt* book = raw.Prepare(
      "SELECT reg_date, COUNT(*), SUM(reg_amt) FROM pkpir WHERE reg_date >= ? AND reg_date < ? "
      "GROUP BY reg_date");
  sqlite3_bind_text(book, 1, "2024-09-01", -1, SQLITE_STATIC);
  sqlite3_bind_text(book, 2, "2024-10-01", -1, SQLITE_STATIC);
  check += Drain(book);
  return watch.Elapsed();
}

// The register lines with their documents, one plain element a line.
[[gnu::noinline]] Times BaseJpk(const Raw& raw, const std::string& out, long& written) {
  const Stopwatch watch;
  sqlite3_stmt* doc = raw.Prepare("SELECT bin1, bin2, NrCont, name, addr FROM Ledger WHERE ID = ?");
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (!f) std::exit(6);
  std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?><R>", f);
  for (const char* sql : {"SELECT RegDate, DocID, RegAmt FROM SR WHERE RegDate BETWEEN ? AND ? "
                          "ORDER BY RegDate, DocOrd, DocID",
                          "SELECT RegDate, DocID, PayAmt FROM InputVAT WHERE RegDate BETWEEN ? AND ? "
                          "ORDER BY RegDate, DocID"}) {
    sqlite3_stmt* lines = raw.Prepare(sql);
    BindMonth(lines);
    written += WriteRegisterLines(lines, doc, f);
    sqlite3_finalize(lines);
  }
  std::fputs("</R>", f);
  std::fclose(f);
  sqlite3_finalize(doc);
  return watch.Elapsed();
}

// A payroll list's rows as our side stored them.
struct ListRows {
  std::string insert;
  std::vector<std::vector<sqlite3_value*>> rows;
  ~ListRows() {
    for (auto& r : rows)
      for (sqlite3_value* v : r) sqlite3_value_free(v);
  }
};

void CaptureList(const std::string& path, ListRows& out) {
  Raw raw(path);
  sqlite3_stmt* st = raw.Prepare("SELECT * FROM payroll WHERE mth = ?");
  sqlite3_bind_int(st, 1, kList);
  const int n = sqlite3_column_count(st);
  std::string columns, marks;
  for (int c = 0; c < n; ++c) {
    columns += std::string(c ? ", " : "") + sqlite3_column_name(st, c);
    marks += c ? ", ?" : "?";
  }
  out.insert = "INSERT INTO payroll (" + columns + ") VALUES (" + marks + ")";
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<sqlite3_value*> r;
    for (int c = 0; c < n; ++c) r.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
    out.rows.push_back(r);
  }
  sqlite3_finalize(st);
}

// What the list is made from read, and its rows written anew in one transaction.
[[gnu::noinline]] Times BasePayroll(const Raw& raw, const ListRows& list) {
  const Stopwatch watch;
  sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  Drain(raw.Prepare("SELECT * FROM payref"));
  sqlite3_stmt* earlier = raw.Prepare("SELECT * FROM payroll WHERE mth >= ? AND mth < ?");
  sqlite3_bind_int(earlier, 1, kYear * 12);
  sqlite3_bind_int(earlier, 2, kList);
  Drain(earlier);
  sqlite3_stmt* del = raw.Prepare("DELETE FROM payroll WHERE mth = ?");
  sqlite3_bind_int(del, 1, kList);
  sqlite3_step(del);
  sqlite3_finalize(del);
  sqlite3_stmt* people = raw.Prepare("SELECT * FROM ee ORDER BY id");
  std::vector<std::int64_t> ids;
  while (sqlite3_step(people) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(people, 0));
  sqlite3_finalize(people);
  sqlite3_stmt* jobs = raw.Prepare("SELECT * FROM employmt WHERE ee_id = ? ORDER BY from_date, annex");
  sqlite3_stmt* breaks = raw.Prepare("SELECT * FROM leave WHERE ee_id = ? ORDER BY from_date");
  sqlite3_stmt* own = raw.Prepare("SELECT * FROM eeparms WHERE ee_id = ? ORDER BY from_date");
  for (const std::int64_t id : ids) {
    for (sqlite3_stmt* st : {jobs, breaks, own}) {
      sqlite3_bind_int64(st, 1, id);
      while (sqlite3_step(st) == SQLITE_ROW) {
      }
      sqlite3_reset(st);
    }
  }
  sqlite3_stmt* add = raw.Prepare(list.insert.c_str());
  for (const auto& r : list.rows) {
    for (std::size_t c = 0; c < r.size(); ++c) sqlite3_bind_value(add, static_cast<int>(c + 1), r[c]);
    if (sqlite3_step(add) != SQLITE_DONE) std::exit(6);
    sqlite3_reset(add);
  }
  for (sqlite3_stmt* st : {jobs, breaks, own, add}) sqlite3_finalize(st);
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
  return watch.Elapsed();
}

// The month's payroll rows by person and title, one plain element a group,
// written as any file the user keeps must be: beside the target, synced,
// renamed over it and the folder synced (durable), or, for the figure of
// earlier runs, straight into the target and closed (plain).
[[gnu::noinline]] Times BaseDra(const Raw& raw, const std::string& out, bool durable,
                                long& groups) {
  const Stopwatch watch;
  sqlite3_stmt* st = raw.Prepare(
      "SELECT PESEL, tytul_ub, SUM(podst_emeryt), SUM(podst_zus), SUM(podst_zdrow), SUM(ee_emeryt), "
      "SUM(er_emeryt), SUM(ee_rent), SUM(er_rent), SUM(chorob), SUM(wypad), SUM(zdrow), SUM(fp), "
      "SUM(fgsp) FROM payroll WHERE mth = ? GROUP BY PESEL, tytul_ub");
  sqlite3_bind_int(st, 1, kList);
  const std::size_t slash = out.rfind('/');
  const std::string aside = out.substr(0, slash + 1) + "." + out.substr(slash + 1) + ".tmp";
  std::FILE* f = std::fopen((durable ? aside : out).c_str(), "wbx");
  if (!f) std::exit(6);
  std::fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?><KEDU>", f);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::fprintf(f, "<P p=\"%s\" t=\"%s\"", sqlite3_column_text(st, 0), sqlite3_column_text(st, 1));
    for (int c = 2; c < 14; ++c) std::fprintf(f, " s%d=\"%lld\"", c, sqlite3_column_int64(st, c));
    std::fputs("/>", f);
    ++groups;
  }
  std::fputs("</KEDU>", f);
  if (durable) {
    if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) std::exit(6);
  }
  if (std::fclose(f) != 0) std::exit(6);
  if (durable) {
    if (std::rename(aside.c_str(), out.c_str()) != 0) std::exit(6);
    const int folder = ::open(out.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) std::exit(6);
    ::close(folder);
  }
  sqlite3_finalize(st);
  return watch.Elapsed();
}

// What a month-end of some firms measured, as a child process hands it on.
struct Measured {
  int firms = 0;
  Times ours, base;  // the whole month-end of every firm, each side
  long peakKiB = 0;  // VmHWM during the month-end
  bool ok = false;
};

// VmHWM of this process in KiB.
long PeakKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// The month-end of the firms, both sides, with its table printed when print.
Measured MonthEnd(int firms, int documents, int employees, bool print) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  kalder::testing::TempDir out;
  // Each side writes its files into a folder of its own: a kept file's
  // writer looks through its folder for a dead writer's leftovers.
  kalder::testing::TempDir baseOut;
  // The baseline's copies of the firms' files.
  kalder::testing::TempDir baseFiles;
  ScopedMsgBoxAnswers answers;
  if (!OpenNewDatabaseFolder(dir.path())) std::exit(1);
  bench::StorePayrollParameters2024();
  FillTaxOffices(*GetMainDatabase(), {{"1471", kOffice}});
  std::fprintf(stderr, "preparing %d firms of %d documents and %d employees...\n", firms, documents,
               employees);
  // Every firm a copy of the first.
  const std::vector<std::int32_t> ids = bench::CreateFirmsLikeFirst(
      firms,
      [&](std::int32_t id) {
        FillDocuments(id, documents);
        FillStaff(id, employees);
      },
      ShapeFirm);
  if (ids.empty()) std::exit(1);
  // A spare copy serves to capture the rows of one payroll list for the
  // baseline.
  const std::string model = dir.file("model.mdb");
  std::filesystem::copy_file(GetFirmDatabasePath(ids[0]), model);
  ListRows list;
  {
    OurPayroll(ids[0], nullptr);
    CloseDatabasePool();
    CaptureList(GetFirmDatabasePath(ids[0]), list);
    std::filesystem::copy_file(model, GetFirmDatabasePath(ids[0]),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The firms' files were copied without the lock file beside each, which
  // every open of a firm's file has made since its first: opened once here.
  for (const std::int32_t firm : ids) {
    DbRef ref;
    OpenFirmDatabase(ref, firm);
  }
  CloseDatabasePool();
  std::vector<std::string> basePaths;
  for (const std::int32_t firm : ids) {
    basePaths.push_back(baseFiles.file("FRM" + std::to_string(firm) + ".MDB"));
    std::filesystem::copy_file(GetFirmDatabasePath(firm), basePaths.back());
  }

  Times ours[kParts] = {}, base[kParts] = {};
  Times plainDra;  // the DRA's baseline with its file written plainly (and the same close)
  long oursSyncs[kParts] = {}, baseSyncs[kParts] = {};
  CAmount check;
  long long sums = 0;
  long jpkBytes = 0, lines = 0, groups = 0;
  // The peak of the month-end itself, not of the setup's.
  std::ofstream("/proc/self/clear_refs") << "5";
  for (std::size_t f = 0; f < ids.size(); ++f) {
    const std::int32_t firm = ids[f];
    const std::string& path = basePaths[f];
    Vat7Reading reading;
    StoredListRows kept;
    Add(ours[kVat], Counted(oursSyncs[kVat], [&] { return OurVat7(firm, check, reading); }));
    Add(ours[kJpk], Counted(oursSyncs[kJpk], [&] { return OurJpk(firm, jpkBytes, reading); }));
    Add(ours[kPayroll], Counted(oursSyncs[kPayroll], [&] { return OurPayroll(firm, &kept); }));
    Add(ours[kDra], Counted(oursSyncs[kDra], [&] { return OurDra(firm, out.path(), answers, kept); }));
    std::unique_ptr<Raw> raw;
    Add(base[kVat], Counted(baseSyncs[kVat], [&] { return BaseVat(path, raw, sums); }));
    Add(base[kJpk], Counted(baseSyncs[kJpk], [&] {
          return BaseJpk(*raw, baseOut.file("base" + std::to_string(firm) + ".xml"), lines);
        }));
    Add(base[kPayroll], Counted(baseSyncs[kPayroll], [&] { return BasePayroll(*raw, list); }));
    Add(base[kDra], Counted(baseSyncs[kDra], [&] {
          return BaseDra(*raw, baseOut.file("kedu" + std::to_string(firm) + ".xml"), true, groups);
        }));
    // The plain write after the counted one, so that it warms nothing the
    // counted one reads.
    long plainGroups = 0;
    Add(plainDra,
        BaseDra(*raw, baseOut.file("plain" + std::to_string(firm) + ".xml"), false, plainGroups));
    // The last part closes the firm's connection, as ours does: counted in
    // both.
    Add(base[kDra], Counted(baseSyncs[kDra], [&] {
          const Stopwatch watch;
          raw.reset();
          const Times close = watch.Elapsed();
          Add(plainDra, close);
          return close;
        }));
  }
  Measured m;
  m.firms = static_cast<int>(ids.size());
  m.peakKiB = PeakKiB();
  for (int p = 0; p < kParts; ++p) {
    Add(m.ours, ours[p]);
    Add(m.base, base[p]);
  }
  m.ok = true;
  CloseDatabasePool();
  CloseMainDatabase();
  SetDatabaseFolder({});
  if (!print) return m;
  const Times& oursTotal = m.ours;
  const Times& baseTotal = m.base;
  std::printf("%d firms of %d documents and %d employees, September %d\n", firms, documents,
              employees, kYear);
  const double n = static_cast<double>(ids.size());
  long oursSyncTotal = 0, baseSyncTotal = 0;
  bool partsMet = true;
  std::printf("%-28s %12s %12s %12s %12s %8s %8s %12s\n", "", "ours wall", "ours cpu", "base wall",
              "base cpu", "wall", "cpu", "syncs a firm");
  for (int p = 0; p < kParts; ++p) {
    const bool met = Within(ours[p], base[p], kPartTarget);
    partsMet = partsMet && met;
    oursSyncTotal += oursSyncs[p];
    baseSyncTotal += baseSyncs[p];
    std::printf("%-28s %10.1f ms %9.1f ms %9.1f ms %9.1f ms %8.2f %8.2f %5.1f / %-5.1f %s\n",
                kPartNames[p], ours[p].wall * 1000, ours[p].cpu * 1000, base[p].wall * 1000,
                base[p].cpu * 1000, ours[p].wall / base[p].wall, ours[p].cpu / base[p].cpu,
                static_cast<double>(oursSyncs[p]) / n, static_cast<double>(baseSyncs[p]) / n,
                met ? "met" : "NOT met");
  }
  std::printf("%-28s %10s    %9s    %9.1f ms %9.1f ms %8.2f %8.2f   (the KEDU file written plainly, unsynced)\n",
              "DRA against a plain write", "", "", plainDra.wall * 1000, plainDra.cpu * 1000,
              ours[kDra].wall / plainDra.wall, ours[kDra].cpu / plainDra.cpu);
  const bool wholeMet = Within(oursTotal, baseTotal, kTarget);
  std::printf("%-28s %10.1f ms %9.1f ms %9.1f ms %9.1f ms %8.2f %8.2f %5.1f / %-5.1f %s\n",
              "month-end", oursTotal.wall * 1000, oursTotal.cpu * 1000, baseTotal.wall * 1000,
              baseTotal.cpu * 1000, oursTotal.wall / baseTotal.wall, oursTotal.cpu / baseTotal.cpu,
              static_cast<double>(oursSyncTotal) / n, static_cast<double>(baseSyncTotal) / n,
              wholeMet ? "met" : "NOT met");
  const double ratio = oursTotal.wall / baseTotal.wall;
  std::printf(
      "ratio %.2f (processor %.2f; target at most %.1f on both, each part at most %.1f): "
      "whole %s, parts %s   [check %s, %lld, %ld bytes, %ld lines, %ld groups]\n",
      ratio, oursTotal.cpu / baseTotal.cpu, kTarget, kPartTarget, wholeMet ? "met" : "NOT met",
      partsMet ? "met" : "NOT met", check.FormatEx(false, 2, true, false, false).c_str(), sums,
      jpkBytes, lines, groups);
  return m;
}

// A firm's time on each clock, in milliseconds.
Times PerFirm(const Times& t, int firms) {
  return {t.wall * 1000 / firms, t.cpu * 1000 / firms};
}

void PrintFirm(const char* label, const Measured& m) {
  const Times o = PerFirm(m.ours, m.firms), b = PerFirm(m.base, m.firms);
  std::printf("%-28s ours %.2f ms (processor %.2f ms), baseline %.2f ms (%.2f ms); peak memory %.1f MB\n",
              label, o.wall, o.cpu, b.wall, b.cpu, static_cast<double>(m.peakKiB) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  // "--child firms documents employees": one size measured for its parent.
  const bool child = argc > 1 && std::string(argv[1]) == "--child";
  const int at = child ? 2 : 1;
  const int firms = argc > at ? std::atoi(argv[at]) : 100;
  const int documents = argc > at + 1 ? std::atoi(argv[at + 1]) : 2000;
  const int employees = argc > at + 2 ? std::atoi(argv[at + 2]) : 20;
  if (!std::getenv("KALDER_PROGRAM_DIR")) setenv("KALDER_PROGRAM_DIR", KALDER_BINARY_DIR "/bin", 1);
  if (child) return bench::WriteChildResult(MonthEnd(firms, documents, employees, false));
  Measured small;
  const bool scaled = firms > kScaleBase;
  if (scaled &&
      !bench::RunChildProgram({"bench_monthend", "--child", std::to_string(kScaleBase),
                               std::to_string(documents), std::to_string(employees)},
                              small)) {
    std::fprintf(stderr, "the month-end of %d firms did not run\n", kScaleBase);
    return 1;
  }
  const Measured here = MonthEnd(firms, documents, employees, true);
  PrintFirm(("a firm of " + std::to_string(firms)).c_str(), here);
  if (!scaled) return 0;
  PrintFirm(("a firm of " + std::to_string(kScaleBase)).c_str(), small);
  const Times o = PerFirm(here.ours, here.firms), s = PerFirm(small.ours, small.firms);
  const double wall = o.wall / s.wall, cpu = o.cpu / s.cpu;
  const double memory = static_cast<double>(here.peakKiB) / static_cast<double>(small.peakKiB);
  std::printf(
      "a firm's time at %d firms against %d: %.2f (processor %.2f), peak memory %.2f (target at "
      "most %.1f on each): %s\n",
      firms, kScaleBase, wall, cpu, memory, kScaleTarget,
      wall <= kScaleTarget && cpu <= kScaleTarget && memory <= kScaleTarget ? "met" : "NOT met");
  return 0;
}
