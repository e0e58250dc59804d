#include "exchange/fuzz/entries.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/testing/testdatabases.h"
#include "docformats/am/amreader.h"
#include "docformats/ams/amsreader.h"
#include "docformats/epp/eppreader.h"
#include "docformats/kpm/kpmreader.h"
#include "docformats/marlo/marloreader.h"
#include "docformats/mkx/mkxreader.h"
#include "docformats/optima/optimareader.h"
#include "docformats/package/packagereader.h"
#include "docgen/forms/formfile.h"
#include "documents/shared/joblog.h"
#include "exchange/fuzz/docvalues.h"
#include "exchange/fuzz/readers.h"
#include "exchange/fuzz/valueoracle.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/firmline.h"
#include "exchange/kdx/label.h"
#include "exchange/kdx/objectswap.h"
#include "exchange/kdx/tsvline.h"
#include "exchange/restore/documenttables.h"
#include "exchange/restore/firmtables.h"
#include "exchange/restore/folderfiles.h"
#include "exchange/restore/generaltables.h"
#include "exchange/restore/ownerimport.h"
#include "exchange/restore/ownertables.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/restore/stafftables.h"
#include "exchange/restore/usertables.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "jpk/import/jpkimport.h"
#include "ksef/fa/fareader.h"
#include "platform/dao/dao.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/shell.h"
#include "platform/zip/testing/craftedzip.h"
#include "platform/zip/zipwriter.h"

namespace kdx::fuzz {

namespace dao = platform::dao;
namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

constexpr std::string_view kSeparator = "\n--\n";

// The scratch folder of the process, made at first use.
struct Scratch {
  std::string root;
  std::string database;
  std::string archive;
  std::string outside;
  std::int32_t firm = 0;

  Scratch() {
    std::string name = pw::JoinPath(pw::TempDir(), "kdx-fuzz-XXXXXX");
    if (!::mkdtemp(name.data())) std::abort();
    root = name;
    ::setenv("KALDER_CONFIG_DIR", (root + "/config").c_str(), 1);
    ::setenv("KALDER_DATA_DIR", (root + "/data").c_str(), 1);
    // Nothing is shown: every question takes its default answer but the
    // one to keep an import with errors, which is kept.
    SetMsgBoxHandler(
        [](const MsgBoxRequest& r) { return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; });
    pw::SetShellHandler([](const std::string&, const std::string&, const std::string&,
                           const std::string&) { return std::intptr_t{42}; });
    database = root + "/Dane";
    archive = root + "/archive";
    outside = root + "/outside";
    fs::create_directories(outside);
    if (!OpenNewDatabaseFolder(database)) std::abort();
    FirmRecord record;
    record.SetShortName("Zastępowana");
    if (!record.Save()) std::abort();
    firm = record.id;
    MakeFirmDatabase(firm);
    OpenJobLog(root + "/fuzz.log");
  }
  ~Scratch() { Remove(); }
  void Remove() {
    if (root.empty()) return;
    CloseDatabasePool();
    CloseMainDatabase();
    CloseJobLog();
    DeleteTree(root);
    root.clear();
  }
};

Scratch* made = nullptr;

Scratch& TheScratch() {
  static Scratch scratch;
  made = &scratch;
  return scratch;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// The only names the scratch root holds: a run that wrote anything else wrote
// outside its folder.
void CheckScratchRoot(const Scratch& s) {
  for (const auto& e : fs::directory_iterator(s.root)) {
    const std::string name = e.path().filename().string();
    if (name != "config" && name != "data" && name != "Dane" && name != "archive" &&
        name != "outside" && name != "fuzz.log" && name != "in.kdx" && name != "doc.xml")
      std::abort();
  }
  if (!fs::is_empty(s.outside)) std::abort();
}

bool IsDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string FirmLineSeed(const std::string& key, bool withSecrets) {
  FirmLine line;
  line.key = key;
  line.record.SetShortName("Fuzz");
  line.record.SetNip("1234567890");
  line.record.fullName = "Firma do prób";
  if (withSecrets) line.record.SetPdfPassword("hasło");
  return std::string(TrimTrailingTabs(WriteFirmLine(line, 0).bytes()));
}

std::string ArchiveSeed(bool withTree) {
  Scratch& s = TheScratch();
  const std::string path = s.root + "/seed.zip";
  platform::zip::ZipWriter zip;
  if (!zip.Create(path)) std::abort();
  if (withTree) {
    zip.AddFolder({.name = "b\\"});
    zip.AddFolder({.name = "b\\1\\"});
    zip.OpenEntry({.name = "b\\1\\suspens.tsv"});
    zip.Write("2021-01-01\t2021-02-01\r\n", 23);
    zip.CloseEntry();
  }
  zip.OpenEntry({.name = "label.txt"});
  zip.Write("F\n33\nJet\nid\n1\n0", 15);
  zip.CloseEntry();
  zip.Commit("KDXF\n33");
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

// The firm line's columns as the oracle reads them (the members' widths as
// the line's reader keeps them).
const TableLayout& FirmLineLayout() {
  static const TableLayout layout = [] {
    TableLayout t;
    for (const FirmLineColumn& c : FirmLineColumns()) {
      int bits = 0;
      if (c.field == FirmField::Block && c.kind == ColumnKind::Integer)
        bits = c.size == 1 ? 8 : c.size == 2 ? 16 : 0;
      if (c.field == FirmField::PpkFund) bits = 16;
      if (c.field == FirmField::Interval) bits = 8;
      // The key is the archive's folder name, taken as it stands.
      const ColumnKind kind = c.field == FirmField::Key ? ColumnKind::Stored : c.kind;
      t.columns.push_back({"", kind, c.width, bits});
    }
    return t;
  }();
  return layout;
}

std::vector<std::string> LabelSeeds() {
  return {"A\n33\nJet\nid\n3\n2\n2024-03-05 14:07:09\nJan\n\nsealed", "F\n33", "W\n1\nPG",
          ArchiveSeed(false)};
}

std::vector<std::string> UnpackSeeds() {
  Scratch& s = TheScratch();
  const std::string path = s.root + "/seed.zip";
  std::vector<std::string> seeds = {ArchiveSeed(true), ArchiveSeed(false)};
  platform::zip::testing::WriteCraftedZip(path, {{.name = "a\\b.tsv", .data = "x\ty", .method = 0},
                                                 {.name = "c.tsv", .data = std::string(300, 'z')}});
  seeds.push_back(ReadBytes(path));
  fs::remove(path);
  return seeds;
}

std::vector<std::string> FirmSeeds() {
  const std::string sep(kSeparator);
  return {FirmLineSeed("1", true) + sep + "2021-03-01\t2021-05-31\r\n2022-01-01\r\n" + sep +
              "Faktury\r\n\tSeria\tA\r\n" + sep + "notatka",
          FirmLineSeed("2", false), FirmLineSeed("3", false) + sep + "x\r\n"};
}

// Imports the line over the scratch firm; afterwards the firm is there,
// whole, and nothing of a swap is left.
// Whatever the import met, the swap left either the old or the new object
// whole and nothing of its own behind.
void CheckNoSwapLeftovers(Scratch& s) {
  for (const auto& e : fs::recursive_directory_iterator(s.database)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".kdxold") || name.ends_with(".kdxswap") ||
        (name.ends_with(".tmp") && name.find(".new.") != std::string::npos))
      std::abort();
  }
  CheckScratchRoot(s);
}

// The job log of one run, from empty; closed and read by RunLog.
void StartRunLog(Scratch& s) { OpenJobLog(s.root + "/fuzz.log"); }
std::string RunLog(Scratch& s) {
  CloseJobLog();
  std::string log = ReadBytes(s.root + "/fuzz.log");
  OpenJobLog(s.root + "/fuzz.log");
  return log;
}

bool ImportOverScratchFirm(Scratch& s, const std::string& line) {
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("fuzz");
  dao::CdbDatabase main = ws.OpenDatabase(s.database + "/MAIN.MDB");
  FirmImportCall call;
  call.archiveRoot = s.archive;
  call.workspace = &ws;
  call.mainDb = &main;
  call.databaseFolder = s.database;
  call.firmId = s.firm;
  call.firmLine = line;
  call.archiveSealed = true;
  call.archiveUtf8 = true;
  const bool imported = ImportFirm(call);
  main.Close();
  ws.Close();
  if (!fs::exists(FirmDatabasePathIn(s.database, s.firm)) ||
      !fs::exists(FirmFolderIn(s.database, s.firm)))
    std::abort();
  CheckNoSwapLeftovers(s);
  return imported;
}

}  // namespace

void RemoveFuzzScratch() {
  if (made) made->Remove();
}

int FuzzLabel(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TransferLabel parsed = ParseLabelText(bytes);
  // A kind is one of the three or the label says it is damaged.
  if (parsed.kind == kUnknownKind ? parsed.damage.empty()
                                  : parsed.kind < kWholeDatabase || parsed.kind > kOneOwner)
    std::abort();
  Scratch& s = TheScratch();
  const std::string path = s.root + "/in.kdx";
  WriteBytes(path, bytes);
  TransferLabel label;
  ReadArchiveLabel(label, path);
  fs::remove(path);
  return 0;
}

int FuzzUnpack(const std::uint8_t* data, std::size_t size) {
  Scratch& s = TheScratch();
  const std::string path = s.root + "/in.kdx";
  WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  WorkFolder work;
  if (!work.Create()) std::abort();
  ImportLimits limits;
  limits.maxTotal = 16u << 20;
  limits.maxEntries = 2000;
  UnpackTransferArchive(path, work.path(), limits);
  work.Remove();
  fs::remove(path);
  CheckScratchRoot(s);
  return 0;
}

int FuzzFirmImport(const std::uint8_t* data, std::size_t size) {
  Scratch& s = TheScratch();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t cut = input.find(kSeparator);
    parts[i] = input.substr(0, cut);
    if (cut == std::string_view::npos) {
      input = {};
      break;
    }
    input.remove_prefix(cut + kSeparator.size());
  }
  // One part given value-level mutations chosen by the input.
  const std::uint64_t choice =
      ChoiceOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string mutated = MutateTableValues(parts[choice % 4], choice >> 8);
  parts[choice % 4] = mutated;
  DeleteTree(s.archive);
  fs::create_directories(s.archive);
  const std::string_view key = parts[0].substr(0, parts[0].find('\t'));
  const std::string folder = s.archive + "/b/" + std::string(key);
  if (IsDigits(key)) {
    fs::create_directories(folder);
    const char* names[] = {nullptr, "suspens.tsv", "profile.tsv", "notes.txt"};
    for (int i = 1; i < 4; ++i)
      if (!parts[i].empty()) WriteBytes(folder + "/" + names[i], parts[i]);
  }
  StartRunLog(s);
  const bool imported = ImportOverScratchFirm(s, std::string(parts[0]));
  const std::string log = RunLog(s);
  // A firm line that does not read whole puts in no firm, and says so.
  if (!OracleReadsWhole(FirmLineLayout(), parts[0]) &&
      (imported || log.find("Nie odtworzono firmy") == std::string::npos))
    std::abort();
  if (imported && IsDigits(key) && !parts[1].empty())
    CheckUnreadLinesReported(SuspensionsTable(), folder + "/suspens.tsv", parts[1], log);
  return 0;
}

namespace {

// The input cut at the separators into at most n parts.
std::vector<std::string_view> SplitParts(std::string_view input, std::size_t n) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < n) {
    const std::size_t cut = input.find(kSeparator);
    if (cut == std::string_view::npos) break;
    parts.push_back(input.substr(0, cut));
    input.remove_prefix(cut + kSeparator.size());
  }
  parts.push_back(input);
  return parts;
}

void EnsureRestorers() {
  static const bool installed = (InstallTransferImport(), true);
  (void)installed;
}

constexpr const char* kFirmTableFiles[] = {
    "kt.tsv",      "BankAcct.tsv", "item.tsv",     "sesh.tsv",    "tokens.tsv",   "f1.tsv",
    "pzd_rozl.tsv", "srodek.tsv",  "WarAmort.tsv", "edek1.tsv",   "appx1.dat",    "edeki1.tsv",
    "calendar",    "inv_hdr.tsv",  "inv_lin.tsv",  "inv_pay.tsv", "prev_adv.tsv", "ee.tsv",
    "employmt.tsv", "pit11.tsv",   "payroll.tsv"};

constexpr const char* kOwnerFiles[] = {"w3.tsv",     "zdr_ppe.tsv",  "zdr_pit.tsv", "spouse.tsv",
                                       "aso25.tsv",  "pu.tsv",       "obs.tsv",     "w2.tsv",
                                       "holidays.tsv", "pitparam.tsv", "ppe.tsv",   "PIT28.tsv",
                                       "PIT5.tsv",   "spit.tsv"};

constexpr const char* kGeneralFiles[] = {"usr.tsv",   "grp.tsv",      "usr_grp.tsv", "usr_frm.tsv",
                                         "grp_.tsv",  "pal.tsv",      "parms.tsv",   "iratesl.tsv",
                                         "banki.tsv", "kont_hdr.tsv", "us.tsv",      "w3_opis.txt",
                                         "ecb.tsv",   "calendar"};

// The tables whose columns are declared, as the oracle of their values reads
// them (header and lines tables aside).
const std::vector<TableLayout>& DeclaredTables() {
  static const std::vector<TableLayout> tables = [] {
    std::vector<TableLayout> all = {ContractorsLayout(TargetDb::Object), GroupsLayout(),
                                    GroupMembersLayout(), MileageRatesLayout()};
    for (auto list : {VehicleLayouts(), FixedAssetLayouts(), BankAndGoodsLayouts(), KsefLayouts(),
                      StaffRestoreLayouts(), OwnerDatabaseTables(), MonthlySettingsLayouts(),
                      SalesAndBookLayouts(), AccountSetLayouts()})
      all.insert(all.end(), list.begin(), list.end());
    std::vector<TableLayout> declared;
    for (TableLayout& t : all)
      if (!t.columns.empty() && !t.lines) declared.push_back(std::move(t));
    return declared;
  }();
  return tables;
}

const TableLayout* DeclaredTable(std::string_view file) {
  for (const TableLayout& t : DeclaredTables())
    if (t.file == file) return &t;
  return nullptr;
}

// Each line of the files written (those whose layout reads every column
// and keeps every line) that the oracle cannot read whole is named in the
// run's log, or its file failed.
void CheckTablesReported(const std::string& folder, const std::vector<std::string_view>& parts,
                         const char* const* names, std::initializer_list<std::string_view> checked,
                         std::string_view log) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() || std::find(checked.begin(), checked.end(), names[i]) == checked.end())
      continue;
    if (const TableLayout* t = DeclaredTable(names[i]))
      CheckUnreadLinesReported(*t, folder + "/" + names[i], parts[i], log);
  }
}

std::string JoinSeed(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(kSeparator) : "") + parts[i];
  return out;
}

std::vector<std::string> FirmTableSeeds() {
  return {JoinSeed({"Dostawca\t5260000000\t\t\t\t\t\t\t\t\t\t\t\t2\t1250\t1f\tDE", "PLN\t11 2222\tGłówny\t1",
                    "T1\t" + std::string(600, 'n') + "\t1\tszt\t12340\t\t\t\t15000\t\t\t\t1\t\t1\t\t3",
                    "S-1\t1\t<upo>\xFF</upo>\tBłąd\t2024-01-02\r\nS-1",
                    "1112223344\tABCD\tN1\t1ff\t1", "2024-02-30\tWA1234567\t1\tT\tC\t10\t8358\t-1250",
                    "2024\tWA1\t7\t100", "17\t1\tKoparka\t\t\t\t\t\t\t\t\t\t\t\t2021-06-30",
                    "17\t2024\t100000\t150", "1\t255\r\n2\r\n3",
                    std::string("\x01\0\0\0\x01\x02\0\0\0aXY", 12), "5\t1a\t2024-03-01 10:00:00",
                    std::string("\xE8\x07", 2) + std::string(48, 'A')}),
          JoinSeed({"x", "", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t9\t\t\t\t\t\t\t\t1"}),
          // The invoices, employees and payroll after thirteen empty files.
          JoinSeed({"", "", "", "", "", "", "", "", "", "", "", "", "",
                    "1\tFV\t2024\t0\t\t1\t/24\t2024-03-01\r\n2\tFV\t2024\t2\t\t2\t\t2024-03-02"
                    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1",
                    "1\t1\t12345678901234\tM\xFFlotek\tszt\t100\t10000\t1\r\n1\t2\tA\r\n2\t1\tA\t\t\t50",
                    "1\t2024-03-05\t100\tEUR\t4321\t4\t\t1\t99", "1\t2024-01-01\tFZ 1\r\n1",
                    "17\tNowak\r\n18\tKowal", "17\t2024-01-01\r\n17\t2024-02-01\t\t1",
                    "17\t2010\t1\t1\t12\t31\t1\t\t\t\t\t150", "2023\t13\t*17\t1"})};
}

std::vector<std::string> OwnerSeeds() {
  return {JoinSeed({"2024-04-05\tWA12345\tR/1\tPaliwo\t2000000", "2023\t1\t1\t100",
                    "2023\t3\t801\t100", "2020\t123\tKowalska\tAnna\t\t\t\t!-",
                    "11\tNowak\tJan\r\n12\tKowal", "\t2024-01-01\t100\r\n11\t2024-01-01\t200\r\n99\t2024-02-01",
                    "12\t2024-01-01\t2024-01-31\tZUS", "WA1\tFiat\t1", "2025\t7\tA1\t1",
                    "2023\t1\t2\r\n2024", "2023\t1\t1\t100\r\n2024\t13", "2024\t100",
                    "2024\t1\t100\r\n2023\t0\r\n2024\t3", "2024\t100\r\n2024\t200"})};
}

std::vector<std::string> TableValueSeeds() {
  return {
      "srodek.tsv\n17\t1\tKoparka\t592\t2020-02-03\t2020-02-04\tFV "
      "1\t10000000\t\t\t1\t2030-01-31\t\t\t"
      "2023-06-30\tZłom\t5000\tDotacja\t\t-25\tWiersz\t1\r\n18\t2\tB",
      "f1.tsv\n2024-03-01\tWA1\t1\tTrasa\tCel\t10\t8358\t-1250\r\n2024-05-06\tWA12345\t2\t\t\t210",
      "WarAmort.tsv\n17\t2024\t100000\t150\t1230000\t1\t-3",
      "BankAcct.tsv\nPLN\t11 2222 3333\tGłówny\t1",
      "employmt.tsv\n5\t2024-01-11\t2024-12-31\t1\t\t1\t2\t450000\t12.5\t01\tKsięgowa\t2024-01-"
      "02\t1",
      "eeparms.tsv\n17\t2024-01-01\t0110\t1\t\t\t2\t\t\t\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1000\t2000"
      "\tA\tB\t300\tC\t01\t\t\t\t\t\t\t\t\t\t1\t\t1\t200\t150\t150\t\t1f\t1\t3500\t100\t2\t1",
      "pms.tsv\n2024\t3\t1\t\t1\t\t3\t1250000",
      "oss.tsv\n2024-07-01\tDE\t1900\t10000\t1900\t\t1\t-1\topis\tPL\tDE123456789\t1",
      "tokens.tsv\n1112223344\tABCD\tN1\t1f\t1",
      "b2.tsv\n2024-01-01\t8358\t2302\t1382\t-5",
      "kont_lin.tsv\n7\t402\t1\tKonto\tuwaga\t3"};
}

std::vector<std::string> GeneralSeeds() {
  return {JoinSeed({"0\tAdministrator\t\tK1$a$b\r\n7\tjan\tJan\tstare\t42", "3\tBiuro\tOpis",
                    "7\t3", "4\t1\t7", "9\t0\t3", "1\tPilne\t1\tff\r\n1\tB\r\n2\tC\r\n5\tD",
                    "2024-01-01\t100\t\t\t2000", "2024-01-01\t800\r\nxx\t1",
                    "10100000\tBIC\tBank\t\t\t\t\t\t\t", "4\tHandel", "1471\tUrząd",
                    "Paliwo\tdo\tauta", "2024-03-01\tUSD\t10812\t4",
                    std::string("\xE8\x07", 2) + std::string(48, 'A')})};
}

std::vector<std::string_view> SortedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> FormSeeds() {
  return {"~10\r\n@normalny\t12\tL\t\t\r\n@kwota\t10\tR\taaavaaa\tB\r\n#1\t5\t3.5\r\n"
          "*P11\t\t0\t0.5\t10\tnormalny\r\nP10\t\xa3\xf3" "d\x9f\t12.5\t120\t40.5\tkwota\r\n"
          "#3\t0\t0\r\nP12_1\tX\t100\t200\t4.3\tnormalny\r\n",
          "~14\r\nP1\tx\t1\t2\t3\tnieznany\r\n", std::string(300, 'P') + "\r\n#\r\n"};
}

// The input as the file an importer reads; its documents are only counted.
template <typename Import>
int ReadDocumentFile(const std::uint8_t* data, std::size_t size, Import import) {
  Scratch& s = TheScratch();
  const std::string path = s.root + "/doc.xml";
  WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  import(path);
  fs::remove(path);
  CheckScratchRoot(s);
  return 0;
}

JpkImportContext JpkContext() {
  JpkImportContext c;
  c.firmId = TheScratch().firm;
  c.registerKind = 4;
  c.year = 2024;
  c.month = 3;
  return c;
}

DocImportContext DocContext() {
  DocImportContext c;
  c.firmId = TheScratch().firm;
  c.year = 2024;
  c.month = 5;
  c.categoriesAsAccounts = true;
  c.accounts = [](std::string_view number, AcctEntry&) { return number == "100"; };
  return c;
}

std::vector<std::string> SeedFiles(std::initializer_list<const char*> names) {
  std::vector<std::string> seeds;
  for (const char* name : names) seeds.push_back(ReadBytes(std::string(KALDER_SOURCE_DIR) + "/" + name));
  return seeds;
}

std::vector<std::string> PackageSeeds() {
  return SeedFiles({"docformats/tests/data/package-book.xml", "docformats/tests/data/package-lumpsum.xml"});
}
std::vector<std::string> EppSeeds() {
  std::string info = "[INFO]\r\n\"1.11\",0,852";
  for (int i = 3; i < 24; ++i) info += i == 15 ? ",1" : i == 16 || i == 17 ? ",20240501" : ",0";
  std::string header = "\r\n[NAGLOWEK]\r\n\"FS\",1";
  for (int i = 2; i < 61; ++i) header += i == 6 ? ",\"FS 1\"" : i == 21 ? ",20240510" : i == 18 ? ",\"100\"" : ",";
  return {info + header + "\r\n[ZAWARTOSC]\r\n\"23\",23.00,100.00,23.00,123.00\r\n\"zw\",0,5,0,5\r\n"
          "[NAGLOWEK]\r\nDOKUMENTYZNACZNIKIJPKVAT\r\n[ZAWARTOSC]\r\n\"FS FS 1\"" + std::string(28 * 2, ',') + "\r\n"};
}
std::vector<std::string> KpmSeeds() {
  std::string line(699, ' ');
  line.replace(25, 8, "20240510");
  line.replace(33, 5, "ZAL/1");
  line.replace(558, 6, "100.00");
  line.replace(570, 5, "23.00");
  line.replace(651, 1, "2");
  line.replace(672, 2, "FV");
  std::string final = line;
  final.replace(33, 5, "FV/01");
  final.replace(651, 6, "1ZAL/1");
  return {"\r\n" + line + "\r\n" + final + "\r\n\xFF\r\n"};
}
std::vector<std::string> OptimaSeeds() {
  return {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><ROOT><REJESTRY_SPRZEDAZY_VAT><REJESTR_SPRZEDAZY_VAT>"
          "<DATA_WYSTAWIENIA>2024-05-10</DATA_WYSTAWIENIA><NUMER>FV/1</NUMER><EKSPORT>nie</EKSPORT><NIP>5260250274"
          "</NIP><POZYCJE><POZYCJA><STAWKA_VAT>23.00</STAWKA_VAT><NETTO_SYS2>100.00</NETTO_SYS2><VAT_SYS2>23.00"
          "</VAT_SYS2><NETTO_SYS>100.00</NETTO_SYS></POZYCJA></POZYCJE><PLATNOSCI><PLATNOSC><TERMIN_PLAT>2024-05-20"
          "</TERMIN_PLAT><KWOTA_PLN_PLAT>123.00</KWOTA_PLN_PLAT></PLATNOSC></PLATNOSCI><KODY_JPK><KOD_JPK><KOD>GTU_01"
          "</KOD></KOD_JPK></KODY_JPK></REJESTR_SPRZEDAZY_VAT></REJESTRY_SPRZEDAZY_VAT><REJESTRY_ZAKUPU_VAT>"
          "<REJESTR_ZAKUPU_VAT><DATA_WPLYWU>2024-05-02</DATA_WPLYWU><ROLNIK>Tak</ROLNIK><POZYCJE><POZYCJA><STAWKA_VAT>7"
          "</STAWKA_VAT><NETTO_SYS2>10</NETTO_SYS2><VAT_SYS2>0.70</VAT_SYS2><RODZAJ_ZAKUPU>Inne</RODZAJ_ZAKUPU>"
          "</POZYCJA></POZYCJE></REJESTR_ZAKUPU_VAT></REJESTRY_ZAKUPU_VAT></ROOT>"};
}
std::vector<std::string> AmsSeeds() {
  return {"// AMS\r\nDokument{\r\n data = 2024-05-10\r\n kod = FV/1 // x\r\n obsluguj jak = FVS\r\n waluta = EUR\r\n"
          " kurs = 4.3\r\n wkwota = 10\r\n JPK_V7 = RO,TP\r\n Rejestr{\r\n  stawka = 23\r\n  nettoWaluta = 100\r\n"
          "  vatWaluta = 23\r\n  JPK_V7 = GTU_01\r\n  Pozycja VAT{\r\n   Stawka = -2\r\n   UE = 1\r\n  }\r\n }\r\n"
          " Handel_RL{\r\n  data_pn = 2024-05-20\r\n  wartrozl1 = 5\r\n }\r\n Dane nabywcy{\r\n  khnazwa = A\r\n"
          " }\r\n AtrybutWaluta{\r\n  dane = kurs VAT\r\n }\r\n}\r\n"};
}
std::vector<std::string> MarloSeeds() {
  return {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokumenty><info><id-systemu><nip-firmy>111</nip-firmy>"
          "<nr-systemu>12</nr-systemu></id-systemu></info><kartoteki><kartoteka><lp>1</lp><nazwa1>A</nazwa1>"
          "<adres-telefon><adres>B</adres></adres-telefon><czy-osobowa>1</czy-osobowa></kartoteka></kartoteki>"
          "<dokument><naglowek><nr-dokumentu>FS/1</nr-dokumentu><typ-dokumentu>FS</typ-dokumentu><nabywca>1"
          "</nabywca><data-wystawienia>2024-05-10</data-wystawienia><status-fiskalny>P</status-fiskalny>"
          "<oznaczenia-jpk>GTU_01,TP</oznaczenia-jpk></naglowek><podsumowanie-fk><kwoty><kwota><symbol>"
          "kwd-netto-transakcji-23</symbol><wartosc>100</wartosc></kwota><kwota><symbol>kwd-vat-transakcji-23"
          "</symbol><wartosc>23</wartosc></kwota><kwota><symbol>kwd-netto-zw</symbol><wartosc>5</wartosc></kwota>"
          "</kwoty></podsumowanie-fk></dokument></dokumenty>"};
}
std::vector<std::string> MkxSeeds() {
  return {"M\t2024-5\r\nT\t1\t1\r\nD\t10\t123,00\tFV/1\t5260250274\tFirma\tProsta 5\t\t100\tOpis\tsprz kol.7\r\n"
          "V\t22\t100,00\t23,00\t0\r\nV\t%5\t10\t0,50\t0\r\nD\t31\t\tZ/1\t\t\t\t\t\t\tkoszt brutto zw+op "
          "nieodlicz\r\nV\tZW\t5\t0\t0\r\n"};
}
std::vector<std::string> AmSeeds() {
  std::string dok = "\"DOK\";\"FVS\";;\"FV/1\";;2024-05-10;;;150.00;K1;;\"5260250274\"";
  std::string vat = "\"VAT\";\"ZW\";;;;100.00;23.00;;5;0.40;7;8";
  for (int i = 12; i < 18; ++i) dok += ";";
  for (int i = 12; i < 39; ++i) vat += ";";
  return {dok + ";\"FVS\"\r\n" + vat + ";23.00;8\r\n" + dok + ";\"DEX\"\r\n"};
}
std::vector<std::string> V7Seeds() {
  return SeedFiles({"jpk/tests/data/JPK_V7M_2_legal.xml", "jpk/tests/data/JPK_V7K_2_6.xml"});
}
std::vector<std::string> FaSeeds() { return SeedFiles({"jpk/tests/data/JPK_FA_4.xml", "jpk/tests/data/JPK_FA_3.xml"}); }
std::vector<std::string> VatSeeds() { return SeedFiles({"jpk/tests/data/JPK_VAT_3.xml"}); }
std::vector<std::string> KsefSeeds() {
  return SeedFiles({"ksef/tests/data/fa2_simple.xml", "ksef/tests/data/fa1_purchase.xml"});
}

}  // namespace

int FuzzFormFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (FormReader reader : {FormReader::Editor, FormReader::Printer}) {
    FormFile form;
    (void)form.Read(bytes, reader);
    const std::optional<std::string> written = form.Write();
    if (!written) continue;
    // What the writer wrote is a whole form: it reads without a fault and
    // writes back the same lines (a repeated identifier read in place of an
    // earlier one may come back in page and position order), and from then
    // on byte for byte.
    FormFile again;
    if (!again.Read(*written, FormReader::Editor).empty()) std::abort();
    const std::optional<std::string> rewritten = again.Write();
    if (!rewritten || SortedLines(*rewritten) != SortedLines(*written)) std::abort();
    FormFile third;
    if (!third.Read(*rewritten, FormReader::Editor).empty() || third.Write() != rewritten) std::abort();
  }
  return ProbeFormLength(data, size);
}

namespace {

// A reader's answer is whether documents were read: a refusal appends
// nothing.
using ListReader = std::function<bool(const std::string& path, std::vector<ImportedDocument>& list)>;
bool ReadChecked(const ListReader& read, const std::string& path, std::vector<ImportedDocument>& list) {
  const bool answer = read(path, list);
  if (answer == list.empty()) std::abort();
  return answer;
}

// The input as the file a document reader reads, then one value of its
// sample file mutated by the input: read exactly or reported.
int ReadAndProbe(const std::uint8_t* data, std::size_t size, DocFormat format, const ListReader& read) {
  ReadDocumentFile(data, size, [&](const std::string& path) {
    std::vector<ImportedDocument> list;
    (void)ReadChecked(read, path, list);
  });
  return ProbeDocumentValue(
      format, data, size,
      [&](const std::string& bytes, std::vector<ImportedDocument>& list) {
        bool answer = false;
        ReadDocumentFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                         [&](const std::string& path) { answer = ReadChecked(read, path, list); });
        return answer;
      },
      "doc.xml");
}

}  // namespace

namespace {

// What a document reader did with a file: refused it, reported its
// document or read it.
ShapeOutcome ReadForShape(const std::string& bytes, const ListReader& read) {
  std::vector<ImportedDocument> list;
  ReadDocumentFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                   [&](const std::string& path) { (void)ReadChecked(read, path, list); });
  if (list.empty()) return ShapeOutcome::kRefused;
  return std::any_of(list.begin(), list.end(), [](const ImportedDocument& d) { return d.result.unread; })
             ? ShapeOutcome::kReported
             : ShapeOutcome::kRead;
}

}  // namespace

int FuzzDocumentPackage(const std::uint8_t* data, std::size_t size) {
  const ListReader read = [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadXmlDocumentPackage(path, DocContext(), list);
  };
  (void)ReadAndProbe(data, size, DocFormat::kPackage, read);
  // The package has no namespace and a value is text: an element of another
  // one, or markup inside a value, keeps the document out of the books. A
  // later copy wins and an unknown element is passed over, as designed.
  ShapeRules rules;
  rules.sample =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><paczka wersja=\"18\" miesiac=\"2024-05\"><dokument "
      "dekret=\"zakup\"><data>2024-05-10</data><numer>FV/1</numer><kontrahent><NIP>5260250274</NIP><nazwa>A</nazwa>"
      "</kontrahent><opis>Zakup</opis><ksieguj><razem>100.00</razem><np_zdrow>1</np_zdrow></ksieguj><rejVAT "
      "odlicz=\"nie\"><data>2024-05-10</data><TypZak>MK</TypZak><pojazd><odlicz>50</odlicz></pojazd><suma "
      "stawka=\"podst\"><netto>100.00</netto><VAT>23.00</VAT></suma></rejVAT><zaplata><data>2024-05-11</data><kwota>"
      "1.00</kwota><forma>przelew</forma></zaplata></dokument></paczka>";
  rules.foreign = rules.mixed = ShapeOutcome::kReported;
  return ProbeXmlShape(rules, data, size, [&](const std::string& bytes) { return ReadForShape(bytes, read); });
}

int FuzzEppFile(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kEpp, [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadEppFile(path, DocContext(), list);
  });
}

int FuzzKpmFile(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kKpm, [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadKpmFile(path, DocContext(), list);
  });
}

int FuzzAmsFile(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kAms, [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadAmsFile(path, DocContext(), list);
  });
}

int FuzzOptimaXml(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kOptima, [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadOptimaXmlFile(path, DocContext(), list);
  });
}

int FuzzMarloXml(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kMarlo, [](const std::string& path, std::vector<ImportedDocument>& list) {
    std::vector<std::string> toDelete;
    const std::size_t slash = path.find_last_of('/');
    return ReadMarloFiles(path.substr(0, slash), {{"", "doc", "1"}}, MarloOptions(), DocContext(), list, toDelete);
  });
}

int FuzzMkxFile(const std::uint8_t* data, std::size_t size) {
  return ReadAndProbe(data, size, DocFormat::kMkx, [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ReadMkxFile(path, DocContext(), list);
  });
}

// The input as e_dokum.txt of the scratch folder (no contractor files), then
// one value of the sample file mutated by the input.
int FuzzAmFile(const std::uint8_t* data, std::size_t size) {
  Scratch& s = TheScratch();
  const std::string dir = s.root + "/am";
  const auto read = [&](std::string_view bytes, std::vector<ImportedDocument>& list) {
    fs::create_directories(dir);
    WriteBytes(dir + "/e_dokum.txt", bytes);
    const bool answer = ReadChecked(
        [](const std::string& folder, std::vector<ImportedDocument>& l) { return ReadAmFolder(folder, DocContext(), l); },
        dir, list);
    fs::remove_all(dir);
    CheckScratchRoot(s);
    return answer;
  };
  std::vector<ImportedDocument> list;
  (void)read(std::string_view(reinterpret_cast<const char*>(data), size), list);
  return ProbeDocumentValue(
      DocFormat::kAm, data, size,
      [&](const std::string& bytes, std::vector<ImportedDocument>& l) { return read(bytes, l); }, "e_dokum.txt");
}

// A row's mark and kind of document mutated: read exactly or refused. An
// element given twice, of another namespace, holding markup or beside an
// element its row does not know refuses the file.
int FuzzJpkV7(const std::uint8_t* data, std::size_t size) {
  const ListReader read = [](const std::string& path, std::vector<ImportedDocument>& list) {
    return ImportJpkV7(path, JpkContext(), list);
  };
  (void)ReadAndProbe(data, size, DocFormat::kJpkV7, read);
  ShapeRules rules;
  rules.sample =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><JPK xmlns=\"http://crd.gov.pl/wzor/2021/12/27/11148/\"><Naglowek>"
      "<KodFormularza kodSystemowy=\"JPK_V7M (2)\" wersjaSchemy=\"1-0E\">JPK_VAT</KodFormularza><WariantFormularza>2"
      "</WariantFormularza><Rok>2024</Rok><Miesiac>3</Miesiac></Naglowek><Podmiot1 rola=\"Podatnik\"><OsobaNiefizyczna>"
      "<NIP>5260250274</NIP><PelnaNazwa>Firma</PelnaNazwa></OsobaNiefizyczna></Podmiot1><Ewidencja><SprzedazWiersz>"
      "<LpSprzedazy>1</LpSprzedazy><NrKontrahenta>7740001454</NrKontrahenta><NazwaKontrahenta>N</NazwaKontrahenta>"
      "<DowodSprzedazy>F/1</DowodSprzedazy><DataWystawienia>2024-03-05</DataWystawienia><GTU_06>1</GTU_06><K_19>100.00"
      "</K_19><K_20>23.00</K_20></SprzedazWiersz><ZakupWiersz><LpZakupu>1</LpZakupu><NrDostawcy>9512345676"
      "</NrDostawcy><NazwaDostawcy>D</NazwaDostawcy><DowodZakupu>Z/7</DowodZakupu><DataZakupu>2024-03-07</DataZakupu>"
      "<K_42>200.00</K_42><K_43>46.00</K_43></ZakupWiersz></Ewidencja></JPK>";
  rules.repeated = rules.foreign = rules.mixed = rules.unknown = ShapeOutcome::kRefused;
  rules.unknownBeside = "K_";
  return ProbeXmlShape(rules, data, size, [&](const std::string& bytes) { return ReadForShape(bytes, read); });
}

int FuzzJpkFa(const std::uint8_t* data, std::size_t size) {
  return ReadDocumentFile(data, size, [](const std::string& path) {
    std::vector<ImportedDocument> list;
    ImportJpkFa(path, JpkContext(), list);
  });
}

int FuzzJpkVat(const std::uint8_t* data, std::size_t size) {
  return ReadDocumentFile(data, size, [](const std::string& path) {
    std::vector<ImportedDocument> list;
    ImportJpkVat(path, JpkContext(), list);
  });
}

int FuzzKsefInvoice(const std::uint8_t* data, std::size_t size) {
  TheScratch();
  ImportResult result;
  KsefReadOptions options;
  options.bookKind = 4;
  options.year = 2024;
  options.month = 3;
  options.interactive = false;
  options.result = &result;
  DocRecord doc;
  std::vector<DocPayment> payments;
  ReadKsefInvoiceXml(std::string(reinterpret_cast<const char*>(data), size), options, doc, payments);
  if (payments.size() > static_cast<std::size_t>(kMaxDocPayments)) std::abort();
  // An element given twice where the schema has it once, of another
  // namespace, or holding markup refuses the invoice.
  static const std::string sample = ReadBytes(std::string(KALDER_SOURCE_DIR) + "/ksef/tests/data/fa2_simple.xml");
  ShapeRules rules;
  rules.sample = sample;
  rules.repeated = rules.foreign = rules.mixed = ShapeOutcome::kRefused;
  rules.repeatable = FaRepeatableElements(1);
  return ProbeXmlShape(rules, data, size, [&](const std::string& bytes) {
    ImportResult r;
    KsefReadOptions o = options;
    o.result = &r;
    DocRecord d;
    std::vector<DocPayment> p;
    if (!ReadKsefInvoiceXml(bytes, o, d, p)) return ShapeOutcome::kRefused;
    return r.code == 12 ? ShapeOutcome::kReported : ShapeOutcome::kRead;
  });
}

namespace {

// The input's table files, one of them given value-level mutations chosen by
// the input (kept in mutated).
std::vector<std::string_view> ValueMutatedParts(std::string_view input, std::size_t n,
                                                std::string& mutated) {
  auto parts = SplitParts(input, n);
  const std::uint64_t choice = ChoiceOf(input);
  const std::size_t which = static_cast<std::size_t>(choice % parts.size());
  mutated = MutateTableValues(parts[which], choice >> 8);
  parts[which] = mutated;
  return parts;
}

}  // namespace

int FuzzFirmTables(const std::uint8_t* data, std::size_t size) {
  EnsureRestorers();
  Scratch& s = TheScratch();
  std::string mutated;
  const auto parts = ValueMutatedParts(std::string_view(reinterpret_cast<const char*>(data), size),
                                       std::size(kFirmTableFiles), mutated);
  DeleteTree(s.archive);
  const std::string folder = s.archive + "/b/1";
  fs::create_directories(folder);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].empty()) WriteBytes(folder + "/" + kFirmTableFiles[i], parts[i]);
  StartRunLog(s);
  const bool imported = ImportOverScratchFirm(s, FirmLineSeed("1", false));
  const std::string log = RunLog(s);
  // Nothing of a firm not imported is there to check.
  if (imported)
    CheckTablesReported(
        folder, parts, kFirmTableFiles,
        {"kt.tsv", "BankAcct.tsv", "f1.tsv", "pzd_rozl.tsv", "srodek.tsv", "WarAmort.tsv"}, log);
  return 0;
}

// A table line as its layout's columns read it: the input names the table
// file on its first line, its lines follow; value-level mutations chosen by
// the input change them, and each field is read exactly as the oracle reads
// it or refused naming its column.
int FuzzTableValues(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  const std::string_view name = input.substr(0, lf);
  const std::uint64_t choice = ChoiceOf(input);
  const TableLayout* layout = DeclaredTable(name);
  if (!layout) layout = &DeclaredTables()[choice % DeclaredTables().size()];
  const std::string lines = MutateTableValues(
      lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1), choice);
  for (const std::string_view line : FileLines(lines)) CheckLineReading(*layout, line);
  return 0;
}

int FuzzGeneralTables(const std::uint8_t* data, std::size_t size) {
  Scratch& s = TheScratch();
  std::string mutated;
  const auto parts = ValueMutatedParts(std::string_view(reinterpret_cast<const char*>(data), size),
                                       std::size(kGeneralFiles), mutated);
  DeleteTree(s.archive);
  fs::create_directories(s.archive + "/user/0");
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].empty()) WriteBytes(s.archive + "/" + kGeneralFiles[i], parts[i]);
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("fuzz");
  dao::CdbDatabase main = ws.OpenDatabase(s.database + "/MAIN.MDB");
  RestoreContext run;
  run.mainDb = &main;
  run.workspace = &ws;
  run.archiveFolder = s.archive;
  run.archiveRoot = s.archive;
  run.databaseFolder = s.database;
  run.wholeDatabase = true;
  run.archiveSealed = true;
  run.archiveUtf8 = true;
  std::vector<TableLayout> tables = {UsersLayout(),        GroupsLayout(),    GroupMembersLayout(),
                                     PayrollParmsLayout(), BanksLayout(),     TaxOfficesLayout(),
                                     RouteDescriptionsLayout(), EcbRatesLayout()};
  for (TableLayout& t : RightsLayouts()) tables.push_back(std::move(t));
  for (TableLayout& t : AccountSetLayouts()) tables.push_back(std::move(t));
  StartRunLog(s);
  for (const TableLayout& t : tables) RunTableStep(t, run);
  RestorePalettes(run);
  RestoreInterestRates(run);
  RestoreDaysOff(run.archiveFolder, run.databaseFolder);
  main.Close();
  ws.Close();
  const std::string log = RunLog(s);
  CheckScratchRoot(s);
  CheckTablesReported(s.archive, parts, kGeneralFiles, {"grp.tsv", "usr_grp.tsv", "kont_hdr.tsv"},
                      log);
  return 0;
}

int FuzzOwnerImport(const std::uint8_t* data, std::size_t size) {
  EnsureRestorers();
  Scratch& s = TheScratch();
  // The owner replaced, made once.
  static const std::int32_t owner = [] {
    OwnerRecord o;
    o.Init();
    o.SetSurname("Zastępowany");
    if (!o.Save()) std::abort();
    pw::CreateDirectories(GetOwnerFolder(o.id));
    schema::CreateDatabaseFile(GetOwnerDatabasePath(o.id), schema::OwnerSchema());
    return o.id;
  }();
  std::string mutated;
  const auto parts = ValueMutatedParts(std::string_view(reinterpret_cast<const char*>(data), size),
                                       std::size(kOwnerFiles), mutated);
  DeleteTree(s.archive);
  const std::string folder = s.archive + "/p/5";
  fs::create_directories(folder);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].empty()) WriteBytes(folder + "/" + kOwnerFiles[i], parts[i]);
  TsvLine line;
  line.Number(5).Text("").Text("Nowak").Text("Ewa");
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("fuzz");
  dao::CdbDatabase main = ws.OpenDatabase(s.database + "/MAIN.MDB");
  OwnerImportCall call;
  call.archiveRoot = s.archive;
  call.workspace = &ws;
  call.mainDb = &main;
  call.databaseFolder = s.database;
  call.ownerId = owner;
  call.ownerLine = line.bytes();
  call.archiveSealed = true;
  call.archiveUtf8 = true;
  StartRunLog(s);
  const bool imported = ImportOwner(call);
  main.Close();
  ws.Close();
  const std::string log = RunLog(s);
  if (!fs::exists(OwnerDatabasePathIn(s.database, owner)) || !fs::exists(OwnerFolderIn(s.database, owner)))
    std::abort();
  CheckNoSwapLeftovers(s);
  if (imported)
    CheckTablesReported(folder, parts, kOwnerFiles,
                        {"w3.tsv", "aso25.tsv", "w2.tsv", "holidays.tsv"}, log);
  return 0;
}

const std::vector<NamedEntry>& FuzzEntries() {
  static const std::vector<NamedEntry> entries = {
      {"label", FuzzLabel, LabelSeeds},
      {"unpack", FuzzUnpack, UnpackSeeds},
      {"firm", FuzzFirmImport, FirmSeeds},
      {"firmtables", FuzzFirmTables, FirmTableSeeds},
      {"general", FuzzGeneralTables, GeneralSeeds},
      {"owner", FuzzOwnerImport, OwnerSeeds},
      {"values", FuzzTableValues, TableValueSeeds},
      {"form", FuzzFormFile, FormSeeds},
      {"package", FuzzDocumentPackage, PackageSeeds},
      {"epp", FuzzEppFile, EppSeeds},
      {"kpm", FuzzKpmFile, KpmSeeds},
      {"optima", FuzzOptimaXml, OptimaSeeds},
      {"ams", FuzzAmsFile, AmsSeeds},
      {"marlo", FuzzMarloXml, MarloSeeds},
      {"mkx", FuzzMkxFile, MkxSeeds},
      {"am", FuzzAmFile, AmSeeds},
      {"jpkv7", FuzzJpkV7, V7Seeds},
      {"jpkfa", FuzzJpkFa, FaSeeds},
      {"jpkvat", FuzzJpkVat, VatSeeds},
      {"ksef", FuzzKsefInvoice, KsefSeeds},
      // The other readers of outside data (readers.h).
      {"ksefanswers", FuzzKsefAnswers, KsefAnswerSeeds},
      {"jpkgateway", FuzzJpkGatewayAnswers, JpkGatewaySeeds},
      {"edekgateway", FuzzEdekGatewayAnswers, EdekGatewaySeeds},
      {"rates", FuzzRateFiles, RateFileSeeds},
      {"codec", FuzzValueCodec, ValueCodecSeeds},
      {"dbini", FuzzDatabaseIni, DatabaseIniSeeds},
      {"settings", FuzzSettingsStore, SettingsStoreSeeds},
  };
  return entries;
}

}  // namespace kdx::fuzz
