/*
 * Restores one firm from its line of frm.tsv and its folder b/<key> in the archive. ImportFirm
 * parses the line, builds the firm's files and database under a pending folder, runs the
 * registered steps stage by stage, and hands the result to SwapObjectIn with a callback that
 * writes the main-database row. Steps and the account set copier live in function statics, so they
 * must be registered before the first import. Early failures return before there is anything to
 * undo; once the pending files exist, a failure up to the end of the table stages discards them.
 * Lesser problems are only counted in the job log.
 */
#include "exchange/kdx/firmimport.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/dates/date.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/notes/notesfile.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/firmline.h"
#include "exchange/kdx/objectswap.h"
#include "exchange/kdx/settingstree.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/unread.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

constexpr int kStageCount = static_cast<int>(FirmStage::kCount);
// Indexed by FirmStage, so a new stage needs its number at the same position. The entries add up
// to 52, and the closing step at the end of ImportFirm makes the 53 of kFirmImportSteps.
constexpr int kStageProgress[kStageCount] = {1, 0, 2,  1, 1, 1,  1, 11, 1, 1,
                                             1, 1, 10, 1, 1, 10, 8, 0,  0};
constexpr std::size_t kMaxNotes = 65535;

// Built on the first call, so a registration made during static initialisation of another source
// file finds the array ready.
std::array<std::vector<RestoreStep>, kStageCount>& Steps() {
  static std::array<std::vector<RestoreStep>, kStageCount> steps;
  return steps;
}

AccountSetCopy& SetCopy() {
  static AccountSetCopy copy;
  return copy;
}

constexpr const char* kNoKey =
    "Nie odtworzono %s – na tym stanowisku brak klucza, którym je zaszyfrowano";

// The archive's key of an object: a plain decimal number (it names a folder).
bool IsPlainNumber(const std::string& key) {
  // The key becomes part of a path and is later passed to std::stol. Digits alone keep separators
  // and dots out of the path, and nine of them at most (999999999) fit a 32-bit number. Zero is
  // refused because a firmId of 0 means a new firm.
  if (key.empty() || key.size() > 9) return false;
  for (const char c : key)
    if (c < '0' || c > '9') return false;
  return std::stol(key) > 0;
}

// Makes a refused key fit for one log line: a tab or line break becomes a question mark. The cast
// matters where char is signed, as the bytes of a Polish letter would otherwise count as below
// 0x20.
std::string ShownKey(const std::string& text) {
  std::string out = pw::ToUtf8(text, pw::CodePage::Windows1250);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

// The whole of a side file of the archive (at most limit bytes); empty when
// missing; a failure logged.
std::string ReadSideFile(const std::string& folder, const std::string& name, std::size_t limit,
                         const char* failure) {
  const auto path = FindArchiveFile(folder, name);
  if (!path) return {};
  errno = 0;
  std::FILE* f = std::fopen(path->c_str(), "rb");
  std::string bytes;
  bool ok = f != nullptr;
  if (f) {
    char buffer[64 * 1024];
    std::size_t n = 0;
    // The limit is tested before each read, so the text can overshoot by part of a buffer and is
    // cut afterwards. With a limit of 65535, a 70000-byte file gives 65536 bytes in the first
    // read, ends the loop and is trimmed by one.
    while (bytes.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.append(buffer, n);
    ok = !std::ferror(f);
    std::fclose(f);
  }
  if (!ok) {
    // errno was cleared before the open, so a zero here means the library gave no reason, and EIO
    // stands in for it.
    const FileError error = FileError::FromErrno(errno ? errno : EIO, *path);
    JobLogProblem(failure, path->c_str());
    if (GetImportShowErrors()) ShowFileException(error);
    return {};
  }
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

// fclose flushes what is still buffered, so its result counts as part of the write. It stands
// first in the condition so that the file is closed even after a short write.
bool WriteBlockFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

void CopyPeriodLists(const std::string& archiveFolder, const std::string& folder) {
  for (const char* name : {"Prds_PIT", "Prds_VAT", "Prds_UE"}) {
    if (const auto from = FindArchiveFile(archiveFolder, name)) {
      std::error_code ec;
      // The folder's mode, not the unpacked file's (the user's alone).
      if (std::filesystem::copy_file(*from, pw::JoinPath(folder, name),
                                     std::filesystem::copy_options::overwrite_existing, ec))
        pw::SetNewFileMode(pw::JoinPath(folder, name));
    }
  }
}

// Whether the whole-database import's firm finds its account set.
void CheckAccountSet(dao::CdbDatabase& main, FirmRecord& record) {
  const std::int32_t set = record.AccountSetId();
  if (set == 0) return;
  try {
    dao::CdbRecordset hdr = main.OpenRecordset("KontHdr", dao::dbOpenTable, dao::dbReadOnly);
    hdr.SetIndex("PrimaryKey");
    hdr.Seek("=", {dao::Variant(set)});
    const bool found = !hdr.GetNoMatch();
    hdr.Close();
    if (!found) {
      JobLogProblem("Zestaw kont związany z odtwarzaną firmą nie istnieje w bazie docelowej");
      // The link is cleared in the record before ImportFirm writes busidata, so the new block does
      // not point to a missing set.
      record.SetAccountSetId(0);
    }
  } catch (const dao::CdbException& e) {
    if (GetImportShowErrors()) ShowDaoError(e);
  }
}

// Steps 17 to 33 and the days off, each stage completing its allotment.
void RunStages(RestoreContext& run, bool beforeClose) {
  for (int s = 0; s < kStageCount; ++s) {
    const FirmStage stage = static_cast<FirmStage>(s);
    // With beforeClose true this skips DaysOff alone; with false it skips everything but DaysOff.
    if ((stage == FirmStage::DaysOff) == beforeClose) continue;
    // The stage's end is reckoned from where it began, whatever its steps report in between.
    // Invoices begun at 7 ends at 18, even with no step registered.
    const int start = run.progress ? run.progress->position() : 0;
    if (stage == FirmStage::Suspensions) RunTableStep(SuspensionsTable(), run);
    for (const RestoreStep& step : Steps()[static_cast<std::size_t>(s)]) step(run);
    if (run.progress) run.progress->AdvanceTo(start + kStageProgress[s]);
  }
}

}  // namespace

int FirmStageProgress(FirmStage stage) { return kStageProgress[static_cast<int>(stage)]; }

void RegisterFirmStep(FirmStage stage, RestoreStep step) {
  Steps()[static_cast<std::size_t>(stage)].push_back(std::move(step));
}

void RegisterFirmTable(FirmStage stage, TableLayout layout) {
  // std::function needs a copyable callable; the shared pointer lets its copies use one layout and
  // keeps that alive as long as the step.
  auto kept = std::make_shared<const TableLayout>(std::move(layout));
  RegisterFirmStep(stage, [kept](RestoreContext& run) { RunTableStep(*kept, run); });
}

void SetAccountSetCopy(AccountSetCopy copy) { SetCopy() = std::move(copy); }

// The suspension periods are still restored after this, since RunStages runs their table without a
// registration.
void ClearFirmImportSteps() {
  for (auto& steps : Steps()) steps.clear();
  SetCopy() = nullptr;
}

const FileColumns& SuspensionPeriodColumns() {
  static const FileColumns columns = {{"from_date", ColumnKind::Date}, {"thru_date", ColumnKind::Date}};
  return columns;
}

const TableLayout& SuspensionsTable() {
  static const TableLayout layout = [] {
    TableLayout s;
    s.file = "suspens.tsv";
    s.table = "suspens";
    s.noun = "okresów zawieszenia działalności";
    s.columns = SuspensionPeriodColumns();
    // Fields 0 and 1 are the positions in SuspensionPeriodColumns, so a change of order there has
    // to be made here too.
    s.setFields = [](RowContext& row) {
      const CDate from(row.fields.Date(0));
      PackedDate thru = row.fields.Date(1);
      // A period without an end is stored up to 2200-12-31.
      if (thru == 0) thru = MakePackedDate(2200, 12, 31);
      const CDate to(thru);
      WriteFieldDate(*row.rs, "from_date", &from);
      WriteFieldDate(*row.rs, "thru_date", &to);
    };
    return s;
  }();
  return layout;
}

bool ImportFirm(FirmImportCall& call) {
  RunProgress silent(nullptr);
  RunProgress& progress = call.progress ? *call.progress : silent;
  TsvFields fields(call.firmLine, kFirmLineFields);
  fields.Tag(FindArchiveFile(call.archiveRoot, "frm.tsv")
                 .value_or(pw::JoinPath(call.archiveRoot, "frm.tsv")),
             call.lineNumber);
  fields.SetWriter(ArchiveWriterOf(call.archiveSealed, call.archiveUtf8));
  FirmLine line;
  // The failure is kept, not reported in the handler, so that the log first gets the line naming
  // the firm.
  std::optional<UnreadField> unread;
  try {
    ReadFirmLine(fields, call.archiveSealed, call.sourceSeed, line);
  } catch (const UnreadField& u) {
    unread = u;
    // The texts of the opening line read whatever else does not.
    line = FirmLine();
    // The positions and widths repeat entries 3, 4 and 1 of the column table in firmline.cpp and
    // must change with them.
    line.record.SetShortName(fields.Text(3, 60));
    line.record.SetNip(fields.Text(4, 15));
    line.record.SetAlias(fields.Text(1, 30));
  }
  FirmRecord& record = line.record;
  const std::string name = record.ShortName();
  progress.SetText("Import danych firmy " + name + "...");
  // Compared with the count later on, this tells whether the firm has logged any problem: it
  // decides on the question to the user and on the closing success line.
  const int mark = JobLogProblemCount();
  const std::string alias = record.Alias();
  JobLogLine("\nImport firmy %s, NIP %s%s", name.c_str(), record.Nip().c_str(),
             alias.empty() ? "" : (", alias " + alias).c_str());
  // The firm's record is one row: nothing of it is made of a line not read whole.
  if (unread) {
    ReportUnreadObject("Nie odtworzono firmy " + name, *unread);
    return false;
  }
  if (fields.extra() > 0) {
    ReportOverfullObject("Nie odtworzono firmy " + name, fields);
    return false;
  }

  if (!IsPlainNumber(line.key)) {
    JobLogProblem("Nie odtworzono firmy %s: jej numer w archiwum (%s) nie jest liczbą",
                  name.c_str(), ShownKey(line.key).c_str());
    return false;
  }
  const std::string archiveFolder = pw::JoinPath(call.archiveRoot, "b/" + line.key);
  if (call.wholeDatabase) call.firmId = static_cast<std::int32_t>(std::stol(line.key));
  // A whole-database import keeps the archive's number and adds a row. A one-firm import adds a
  // row for firmId 0 and replaces the row of any other ID.
  const bool overwrite = !call.wholeDatabase && call.firmId != 0;

  // An unreadable secret does not stop the import, but it counts as a problem, so a one-firm
  // import will ask whether to keep the firm.
  if (line.pdfPasswordUnreadable) JobLogProblem(kNoKey, ("hasła PDF firmy " + name).c_str());
  if (line.token1Unreadable)
    JobLogProblem(kNoKey, ("tokenu KSeF do odczytu faktur firmy " + name).c_str());
  if (line.token2Unreadable)
    JobLogProblem(kNoKey, ("tokenu KSeF do wystawiania faktur firmy " + name).c_str());

  // The limit applies to the bytes of the file; the UTF-8 text may come out longer, as ą grows
  // from one byte to two.
  const std::string notes = pw::ToUtf8(
      ReadSideFile(archiveFolder, "notes.txt", kMaxNotes, "Nie udało się odczytać adnotacji %s"),
      pw::CodePage::Windows1250);
  // The size is later passed as a 32-bit signed number, hence this limit.
  const std::string logo =
      ReadSideFile(archiveFolder, "logo.jpg", static_cast<std::size_t>(INT32_MAX),
                   "Nie udało się odczytać pliku %s");
  if (call.wholeDatabase) CheckAccountSet(*call.mainDb, record);

  PendingObject pending;
  if (!PrepareObjectFiles(ObjectKind::Firm, call.databaseFolder, pending)) return false;
  if (!PassImportPoint("files")) {
    DiscardObjectFiles(pending);
    JobLogProblem("Nie udało się utworzyć pustej bazy danych firmy");
    MsgBox("Nie udało się utworzyć pustej bazy danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const std::string blockPath = pw::JoinPath(pending.folder, "busidata");
  if (!PassImportPoint("block") ||
      !WriteBlockFile(blockPath, record.busidata.data(), record.busidata.size())) {
    // The error is captured first, because logging and discarding the files may change errno.
    const FileError error = FileError::FromErrno(errno ? errno : EIO, blockPath);
    JobLogProblem("Nie utworzono pliku busidata");
    ShowFileException(error);
    DiscardObjectFiles(pending);
    return false;
  }
  if (!notes.empty()) {
    if (const auto error = WriteNotesFile(pending.folder, notes)) {
      JobLogProblem("Nie udało się zapisać adnotacji %s",
                    pw::JoinPath(pending.folder, "notes").c_str());
      if (GetImportShowErrors()) ShowFileException(*error);
    }
  }
  CopyPeriodLists(archiveFolder, pending.folder);
  if (const auto profile = FindArchiveFile(archiveFolder, "profile.tsv"))
    ImportProfileSettings(*profile, pw::JoinPath(pending.folder, "business.ini"));

  // Holds the tables put off during the stages. They are written inside the swap, once
  // run.objectId has the firm's final ID.
  std::vector<DeferredTable> deferred;
  RestoreContext run = ObjectRestoreContext(call, archiveFolder, pending.folder, call.firmId);
  run.otherDatabase = call.otherDatabase;
  run.sourceSeed = call.sourceSeed;
  if (!call.wholeDatabase) run.firmNip = record.Nip();
  run.progress = &progress;
  run.deferred = &deferred;
  {
    dao::CdbDatabase firmDb;
    try {
      if (!PassImportPoint("database")) dao::ThrowDaoError(dao::err::kFileInUse);
      firmDb = call.workspace->OpenDatabase(pending.database);
    } catch (const dao::CdbException& e) {
      // Counted, so that the summary does not call the import a success.
      JobLogProblem("Nie odtworzono firmy %s", name.c_str());
      ShowDaoError(e);
      DiscardObjectFiles(pending);
      return false;
    }
    run.objectDb = &firmDb;
    try {
      RunInOneTransaction(run, [&run] { RunStages(run, true); });
      // Cleared before the close, so that neither the DaysOff stage nor the deferred tables can
      // reach a closed database.
      run.objectDb = nullptr;
      firmDb.Close();
    } catch (const dao::CdbException& e) {
      run.objectDb = nullptr;
      CloseQuietly(firmDb);
      JobLogProblem("Nie odtworzono firmy %s", name.c_str());
      ShowDaoError(e);
      DiscardObjectFiles(pending);
      return false;
    }
  }
  RunStages(run, false);

  // The account set is read now, so that what it lacks is known before the question.
  AccountSetWriter copySet;
  if (!call.wholeDatabase && record.AccountSetId() != 0 && SetCopy())
    copySet = SetCopy()(call.archiveRoot, record.AccountSetId());

  if (!call.wholeDatabase && JobLogProblemCount() != mark) {
    // Set before the question, so the caller learns of it even when the answer is No.
    call.asked = true;
    if (!KeepImportedWithErrors(pending, "firmy " + name)) return false;
  }

  SwapRequest request;
  request.pending = pending;
  request.replacedId = overwrite ? call.firmId : 0;
  request.workspace = call.workspace;
  request.mainDb = call.mainDb;
  // Captures locals by reference, which holds because SwapObjectIn is given the callback and
  // finishes before ImportFirm returns. blockPath lies in the pending folder, so the callback has
  // to run while that folder still has its temporary name.
  request.writeRows = [&](dao::CdbDatabase& main) -> std::int32_t {
    std::int32_t set = record.AccountSetId();
    if (!call.wholeDatabase && set != 0) {
      // The copied set gets a new ID in this database. If set 5 of the archive becomes 12 here,
      // the busidata written earlier still says 5, so the block is written again. Without a writer
      // the link becomes 0.
      set = copySet ? copySet(main) : 0;
      record.SetAccountSetId(set);
      if (!WriteBlockFile(blockPath, record.busidata.data(), record.busidata.size()))
        throw SwapAbort{"Nie utworzono pliku busidata"};
    }
    dao::CdbRecordset firma = main.OpenRecordset("Firma", dao::dbOpenTable);
    if (overwrite) {
      firma.SetIndex("ID");
      firma.Seek("=", {dao::Variant(call.firmId)});
      if (firma.GetNoMatch()) throw ObjectNotFound{};
      firma.Edit();
    } else {
      firma.AddNew();
      if (call.wholeDatabase) firma.SetField("ID", dao::Variant(call.firmId));
    }
    record.WriteColumns(firma, line.storedToken1, line.storedToken2);
    SetFieldLong(firma, "jpg_cx", line.jpgCx);
    SetFieldLong(firma, "jpg_cy", line.jpgCy);
    if (!logo.empty()) {
      dao::Variant picture;
      MakeBinaryVariant(picture, logo.data(), static_cast<std::int32_t>(logo.size()));
      firma.SetField("jpg", picture);
    }
    firma.Update();
    std::int32_t id = call.firmId;
    if (!overwrite && !call.wholeDatabase) {
      // After Update a DAO recordset does not stand on the row just added, so it is moved there
      // before the generated ID is read.
      firma.SetBookmark(firma.GetLastModified());
      ReadFieldAsLong(firma, "ID", &id);
    }
    firma.Close();
    run.objectId = id;
    WriteDeferredTables(deferred, run);
    return id;
  };
  std::int32_t id = 0;
  if (SwapObjectIn(request, id) != SwapResult::Done) return false;
  call.firmId = id;
  if (JobLogProblemCount() == mark) JobLogLine("import przebiegł prawidłowo");
  progress.Step(1);
  return true;
}

}  // namespace kdx
