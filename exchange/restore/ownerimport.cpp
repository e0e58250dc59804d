// Restoring one owner keeps these rules, wherever it stops or is cut off:
//  1. The owner's line is read whole first; a field not read whole, a line
//     with more fields than it should have or a key that is not a number
//     restores nothing, and the log says why.
//  2. Everything of the owner is built under temporary names (the pending
//     database and folder, PrepareObjectFiles): until the swap no live file
//     changes, and a run cut off leaves only temporary files, which the next
//     start removes.
//  3. The owner's own tables, cooperating persons and declaration registers
//     go in in one transaction of the import's workspace: a database failure
//     leaves none of them and discards the pending files.
//  4. The main database's rows (the owner's row, the tables that wait for
//     the swap and, when an owner is replaced, the deletion of his old rows)
//     are written only inside the swap's one transaction.
//  5. A single owner's import that logged problems asks before it keeps
//     anything; "No" discards the pending files.
//  6. The swap (exchange/kdx/objectswap.h) renames the old files aside and
//     the new in and deletes the old ones only after the transaction is
//     committed; killed within it, the next start finishes it when the main
//     database has its mark and undoes it when not.
//  7. Whenever it answers false, the target folder is as it was.
#include "exchange/restore/ownerimport.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "base/notes/notesfile.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/ownerexport.h"
#include "exchange/kdx/objectswap.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/unread.h"
#include "exchange/restore/declarationtables.h"
#include "exchange/restore/firmtables.h"
#include "exchange/restore/ownertables.h"
#include "firms/ownerrecord.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

constexpr std::size_t kOwnerNotesLimit = 65535;

bool IsOwnerKey(std::string_view key) {
  if (key.empty() || key.size() > 9) return false;
  for (const char c : key)
    if (c < '0' || c > '9') return false;
  return std::stol(std::string(key)) > 0;
}

// The owner's record from the line; unreadable tells of a PDF password this
// workstation cannot open (left empty).
OwnerRecord OwnerFromLine(const TsvFields& f, bool archiveSealed, bool& unreadable) {
  OwnerListLine line;
  line.record.data = {};
  line.archiveSealed = archiveSealed;
  OwnerLineColumns().Read(f, line);
  unreadable = line.pdfUnreadable;
  return line.record;
}

std::string ReadOwnerNotes(const std::string& folder) {
  const auto path = FindArchiveFile(folder, "notes.txt");
  if (!path) return {};
  errno = 0;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  std::string bytes;
  bool ok = file != nullptr;
  if (file) {
    bytes.resize(kOwnerNotesLimit);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    ok = !std::ferror(file);
    std::fclose(file);
  }
  if (!ok) {
    const FileError error = FileError::FromErrno(errno ? errno : EIO, *path);
    JobLogProblem("Nie udało się odczytać adnotacji %s", path->c_str());
    if (GetImportShowErrors()) ShowFileException(error);
    return {};
  }
  return pw::ToUtf8(bytes, pw::CodePage::Windows1250);
}

bool WriteOwnerBlock(const std::string& path, const OwnerRecord& o) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(o.data.data(), 1, o.data.size(), f) == o.data.size();
  return std::fclose(f) == 0 && written;
}

// A main-database table of the owner: the rows carry his ID, set when
// they are written (a new owner's ID is known only then).
TableLayout OwnerMainTable(const char* file, const char* table, const char* noun, const char* idField,
                           std::vector<ColumnLayout> columns) {
  TableLayout t = ObjectTable(file, table, noun, std::move(columns));
  t.database = TargetDb::Main;
  const std::string field = idField;
  t.setFields = [field](RowContext& row) {
    SetColumns(row);
    SetFieldLong(*row.rs, field, row.run.objectId);
  };
  return t;
}

const std::vector<TableLayout>& OwnerMainTables() {
  static const std::vector<TableLayout> tables = {
      OwnerMainTable("w2.tsv", "W2", "pojazdów", "WSL_ID", OwnerVehicleColumns()),
      // Numbers of holidays.tsv are parsed here (the designed import left
      // the texts to the engine's conversion).
      OwnerMainTable("holidays.tsv", "holidays", "wakacji składkowych", "wsl_id", OwnerHolidayColumns()),
  };
  return tables;
}

constexpr const char* kOwnerKeyMissing =
    "Nie odtworzono %s – na tym stanowisku brak klucza, którym je zaszyfrowano";

}  // namespace

bool ImportOwner(OwnerImportCall& call) {
  RunProgress silent(nullptr);
  RunProgress& progress = call.progress ? *call.progress : silent;
  const int start = progress.position();
  TsvFields fields(call.ownerLine, FieldCountOf(OwnerLineColumns().columns()));
  fields.Tag(FindArchiveFile(call.archiveRoot, "wsl25.tsv")
                 .value_or(pw::JoinPath(call.archiveRoot, "wsl25.tsv")),
             call.lineNumber);
  fields.SetWriter(ArchiveWriterOf(call.archiveSealed, call.archiveUtf8));
  bool pdfUnreadable = false;
  OwnerRecord record;
  std::optional<UnreadField> unread;
  try {
    record = OwnerFromLine(fields, call.archiveSealed, pdfUnreadable);
  } catch (const UnreadField& u) {
    unread = u;
    // The texts of the opening line read whatever else does not.
    record.data = {};
    record.SetCode(fields.Text(1, 5));
    record.SetSurname(fields.Text(2, 30));
    record.SetFirstName(fields.Text(3, 15));
    record.SetNip(fields.Text(9, 13));
  }
  const std::string first = record.FirstName(), last = record.Surname();
  progress.SetText("Import danych właściciela " + first + " " + last + "...");
  const int mark = JobLogProblemCount();
  const std::string code = record.Code();
  JobLogLine("\nImport właściciela %s %s, NIP %s%s", first.c_str(), last.c_str(),
             record.Nip().c_str(), code.empty() ? "" : (", kod " + code).c_str());
  // The owner's record is one row: nothing of it is made of a line not read whole.
  if (unread) {
    ReportUnreadObject("Nie odtworzono właściciela " + first + " " + last, *unread);
    return false;
  }
  if (fields.extra() > 0) {
    ReportOverfullObject("Nie odtworzono właściciela " + first + " " + last, fields);
    return false;
  }
  const std::string key(fields.Raw(0));
  if (!IsOwnerKey(key)) {
    JobLogProblem("Nie odtworzono właściciela %s %s: jego numer w archiwum nie jest liczbą",
                  first.c_str(), last.c_str());
    return false;
  }
  if (pdfUnreadable) JobLogProblem(kOwnerKeyMissing, ("hasła PDF właściciela " + first + " " + last).c_str());
  const std::string archiveFolder = pw::JoinPath(call.archiveRoot, "p/" + key);
  if (call.wholeDatabase) call.ownerId = static_cast<std::int32_t>(std::stol(key));
  const bool overwrite = !call.wholeDatabase && call.ownerId != 0;
  const std::string notes = ReadOwnerNotes(archiveFolder);

  PendingObject pending;
  if (!PrepareObjectFiles(ObjectKind::Owner, call.databaseFolder, pending)) return false;
  const std::string blockPath = pw::JoinPath(pending.folder, "wsldata");
  if (!WriteOwnerBlock(blockPath, record)) {
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, blockPath));
    DiscardObjectFiles(pending);
    return false;
  }
  if (!notes.empty()) {
    if (const auto error = WriteNotesFile(pending.folder, notes)) {
      JobLogProblem("Nie udało się zapisać adnotacji %s", pw::JoinPath(pending.folder, "notes").c_str());
      if (GetImportShowErrors()) ShowFileException(*error);
    }
  }

  std::vector<DeferredTable> deferred;
  CooperatingPersons persons;
  RestoreContext run = ObjectRestoreContext(call, archiveFolder, pending.folder, call.ownerId);
  run.progress = &progress;
  run.deferred = &deferred;
  {
    dao::CdbDatabase ownerDb;
    try {
      ownerDb = call.workspace->OpenDatabase(pending.database);
    } catch (const dao::CdbException& e) {
      JobLogProblem("Nie odtworzono właściciela %s %s", first.c_str(), last.c_str());
      ShowDaoError(e);
      DiscardObjectFiles(pending);
      return false;
    }
    run.objectDb = &ownerDb;
    try {
      RunInOneTransaction(run, [&] {
        for (const TableLayout& table : OwnerDatabaseTables()) RunTableStep(table, run);
        persons.Restore(run);
        RestoreDeclarationRegisters(run, true);
      });
      run.objectDb = nullptr;
      ownerDb.Close();
    } catch (const dao::CdbException& e) {
      run.objectDb = nullptr;
      CloseQuietly(ownerDb);
      JobLogProblem("Nie odtworzono właściciela %s %s", first.c_str(), last.c_str());
      ShowDaoError(e);
      DiscardObjectFiles(pending);
      return false;
    }
  }
  progress.AdvanceTo(start + 3);
  for (const TableLayout& table : OwnerMainTables()) RunTableStep(table, run);
  RestoreOwnerDataFiles(run);

  if (!call.wholeDatabase && JobLogProblemCount() != mark) {
    call.asked = true;
    if (!KeepImportedWithErrors(pending, "właściciela " + first + " " + last)) return false;
  }

  SwapRequest request;
  request.pending = pending;
  request.replacedId = overwrite ? call.ownerId : 0;
  request.workspace = call.workspace;
  request.mainDb = call.mainDb;
  request.writeRows = [&](dao::CdbDatabase& main) -> std::int32_t {
    dao::CdbRecordset wsl = main.OpenRecordset("Wsl", dao::dbOpenTable);
    if (overwrite) {
      wsl.SetIndex("ID");
      wsl.Seek("=", {dao::Variant(call.ownerId)});
      if (wsl.GetNoMatch()) throw ObjectNotFound{};
      wsl.Edit();
    } else {
      wsl.AddNew();
      if (call.wholeDatabase) wsl.SetField("ID", dao::Variant(call.ownerId));
    }
    record.WriteColumns(wsl);
    wsl.Update();
    std::int32_t id = call.ownerId;
    if (!overwrite && !call.wholeDatabase) {
      wsl.SetBookmark(wsl.GetLastModified());
      ReadFieldAsLong(wsl, "ID", &id);
    }
    wsl.Close();
    if (overwrite) {
      // The replaced owner's rows go in the same transaction as the new
      // ones come (the designed import deleted them before anything new
      // existed).
      const std::vector<dao::Variant> owner = {dao::Variant(id)};
      main.Execute("DELETE FROM W2 WHERE WSL_ID = ?", dao::dbFailOnError, owner);
      main.Execute("DELETE FROM obs WHERE parent_id = ?", dao::dbFailOnError, owner);
      main.Execute("DELETE FROM pu WHERE parent_id = ?", dao::dbFailOnError, owner);
      main.Execute("DELETE FROM holidays WHERE wsl_id = ?", dao::dbFailOnError, owner);
    }
    run.objectId = id;
    WriteDeferredTables(deferred, run);
    return id;
  };
  std::int32_t id = 0;
  if (SwapObjectIn(request, id) != SwapResult::Done) return false;
  call.ownerId = id;
  if (JobLogProblemCount() == mark) JobLogLine("import przebiegł prawidłowo");
  progress.AdvanceTo(start + kOwnerImportSteps);
  return true;
}

}  // namespace kdx
