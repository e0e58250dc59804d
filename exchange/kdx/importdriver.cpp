/*
 * Runs a transfer archive's import from opening the log to the final message. The archive is
 * unpacked into a work folder and converted one version at a time. Its firms, owners and general
 * data are then handed to steps that were registered beforehand in one process-wide table. A whole
 * archive is built in a staging folder and moved into the database folder at the end, while a
 * single firm or owner works on the database folder directly. Problems in the data mostly go to
 * the job log and let the import go on, so the log's problem count decides which closing message
 * appears.
 */
#include "exchange/kdx/importdriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/databaseini.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/privatefolder.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/tsvline.h"
#include "exchange/kdx/unread.h"
#include "platform/dao/engine.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/staging.h"
#include "platform/win/worklock.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;
namespace fs = std::filesystem;

namespace {

// Sizes both the progress table and the array of registered steps, so a new enumerator before
// kCount needs its own entry in the table below.
constexpr int kGeneralCount = static_cast<int>(GeneralImport::kCount);
// Indexed by GeneralImport. The entries are 1 except Rights (index 8) and NbpRates (index 18),
// which take 2, so 22 steps add up to 24. That sum is the literal 24 in ImportProgressRange and in
// ImportDatabaseArchive, and the three must change together.
constexpr int kGeneralProgress[kGeneralCount] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1,
                                                 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1};

// A conversion from the version that is its key in the map to the next one. It is passed over when
// the import's kind equals skippedKind.
struct Conversion {
  int skippedKind = -1;
  ArchiveConversion run;
};

// General steps are grouped by their place in the fixed order, and within a group they run in the
// order they were registered. There is one owner import at most, and it may be empty.
struct Registrations {
  std::map<int, Conversion> conversions;
  std::array<std::vector<RestoreStep>, kGeneralCount> general;
  std::function<bool(OwnerImportCall&)> owner;
};

// The table is constructed at the first call, so a registration made while other static objects
// are still being initialized already finds it. Nothing here locks it.
Registrations& Registered() {
  static Registrations registrations;
  return registrations;
}

void ShowImportMessage(const std::string& text, unsigned type = MB_OK) { MsgBox(text, type); }

// Moves the staged content into the folder: files replace their namesakes,
// folders merge. The database layer's lock files and journals and the
// templates the staging began with stay behind.
bool MoveInto(const std::string& from, const std::string& to) {
  std::error_code ec;
  // If the folder cannot be opened, the loop body does not run and ec stays set, which the final
  // return turns into a failure.
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if ((name.front() == '.' && name.ends_with(".ldb")) || name.ends_with("-journal") ||
        name == "FRM.MDB" || name == "WSL.MDB")
      continue;
    const fs::path target = fs::path(to) / name;
    // Only a folder that exists on both sides is merged entry by entry. One that is new to the
    // target is renamed whole below, with everything in it.
    if (entry.is_directory(ec) && fs::is_directory(target, ec)) {
      if (!MoveInto(entry.path().string(), target.string())) return false;
      continue;
    }
    // The staging folder lies inside the target, so a rename is enough and nothing is copied. On
    // this platform it replaces an existing file of the same name.
    fs::rename(entry.path(), target, ec);
    if (ec) return false;
  }
  // The renames are durable before the import reports success.
  return !ec && pw::SyncFolder(to);
}

// Copies what the whole import starts from into the staging folder.
bool StageFolder(const std::string& folder, const std::string& staging) {
  // The database folder's mode, so what is built inside is the group's of a
  // shared folder when it is moved in.
  struct stat st {};
  // lstat also sees a dangling link, so a name taken in whatever form is refused rather than built
  // into.
  if (::lstat(staging.c_str(), &st) == 0 || !pw::CreateFolder(staging)) return false;
  std::error_code ec;
  // A file the database folder lacks is passed over and is no failure. Only a copy that fails
  // stops the staging, and the caller then deletes what was made.
  for (const char* name : {"MAIN.MDB", "database.ini", "FRM.MDB", "WSL.MDB"}) {
    const std::string from = pw::JoinPath(folder, name);
    if (fs::is_regular_file(from, ec) && !fs::copy_file(from, pw::JoinPath(staging, name), ec))
      return false;
  }
  return true;
}

// Reads a list file (frm.tsv, wsl25.tsv) line by line; false on a file
// failure, after its counted line and the file error shown.
bool ForEachListLine(const std::string& root, const std::string& name, const char* failure,
                     const std::function<void(const std::string&, int)>& each) {
  const auto path = FindArchiveFile(root, name);
  // An archive without this list counts as read: it has no such objects, and the import goes on.
  if (!path) return true;
  TsvReader reader;
  if (!reader.Open(*path)) {
    JobLogProblem("%s", failure);
    ShowFileException(reader.error());
    return false;
  }
  std::string line;
  for (;;) {
    const LineStatus status = reader.Next(line);
    if (status == LineStatus::End) return true;
    if (status != LineStatus::Ok) {
      JobLogProblem("%s", failure);
      FileError error = reader.error();
      // An overlong line gets an error built here that names the file. For the other failures the
      // reader's own error is shown.
      if (status == LineStatus::TooLong)
        error = FileError{FileErrorCause::InvalidFile, *path, "Za długi wiersz pliku " + *path};
      ShowFileException(error);
      return false;
    }
    each(line, reader.lineNumber());
  }
}

// With no owner import registered, each owner becomes a logged problem. A whole import still goes
// on, since call.asked stays false, while an import of one owner ends as not put in place.
bool ImportOwnerOrLog(OwnerImportCall& call) {
  if (Registered().owner) return Registered().owner(call);
  JobLogProblem("Nie odtworzono właściciela");
  return false;
}

// No archive date: an import is no archive of the folder, and the date
// would keep the reminder at exit quiet.
void WriteWholeImportMarks(const std::string& folder) {
  // Written to the database folder after the move. The staged copy of database.ini replaces the
  // one there, so marks written earlier would be lost.
  const std::string ini = pw::JoinPath(folder, "database.ini");
  pw::WritePrivateProfileString("database", "type", "1", ini);
  pw::WritePrivateProfileString("database", "gen", std::to_string(kCurrentGeneration).c_str(), ini);
}

}  // namespace

// The step must be a real one: kCount would index past the table.
int GeneralImportProgress(GeneralImport step) { return kGeneralProgress[static_cast<int>(step)]; }

// A second conversion registered for the same version replaces the first.
void RegisterArchiveConversion(int version, int skippedKind, ArchiveConversion conversion) {
  Registered().conversions[version] = {skippedKind, std::move(conversion)};
}

// Steps accumulate here, and a second one for the same place runs after the first.
void RegisterGeneralImport(GeneralImport step, RestoreStep restore) {
  Registered().general[static_cast<std::size_t>(step)].push_back(std::move(restore));
}

void SetOwnerImport(std::function<bool(OwnerImportCall&)> import) {
  Registered().owner = std::move(import);
}

// The firm import keeps its steps elsewhere, so they are cleared by a call of their own.
void ClearImportRegistrations() {
  Registered() = Registrations();
  ClearFirmImportSteps();
}

// The archive's last extension is replaced: "/a/firma.kdx" gives "import firma.log", "/a/x.tar.gz"
// gives "import x.tar.log", and "/a/firma" without a dot also gives "import firma.log".
std::string ImportLogPath(const std::string& archivePath) {
  const std::size_t slash = archivePath.find_last_of("/\\");
  std::string name = "import.log";
  if (!archivePath.empty() && slash != std::string::npos && slash + 1 < archivePath.size()) {
    name = "import " + archivePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    name = (dot == std::string::npos || dot < 7 ? name + "." : name.substr(0, dot + 1)) + "log";
  }
  return pw::JoinPath(PrivateTempFolder(), name);
}

// The unpacking's share is computed from the other steps. With 2 firms and 1 owner n is 53 * 2 + 5
// + 24 = 135, to which UnpackProgressSteps(135) is added, and 2 more for an archive of version 31.
int ImportProgressRange(int kind, int firmCount, int ownerCount, std::uint16_t version) {
  const int n = kind == kWholeDatabase
                    ? kFirmImportSteps * firmCount + kOwnerImportSteps * ownerCount + 24
                : kind == kOneFirm ? kFirmImportSteps
                                   : kOwnerImportSteps;
  return n + UnpackProgressSteps(n) + (version < kArchiveVersion ? kArchiveVersion - version : 0);
}

// Each return after the log is opened goes through end(), so the progress window and the log are
// closed on failures too. The locals are declared in an order their destructors rely on: databases
// go before the staging folder, and the staging folder before its lock.
bool ImportDatabaseArchive(ImportRequest& request) {
  if (request.ctrlHeld) SetImportShowErrors();
  OpenJobLog(ImportLogPath(request.archivePath));
  RunProgress progress;
  progress.SetRange(
      ImportProgressRange(request.kind, request.firmCount, request.ownerCount, request.version));
  progress.SetText("Rozpakowywanie...");
  // The count of unread lines has to be written before the log is closed. The result is passed
  // through so that a failure can leave with one return statement.
  auto end = [&](bool result) {
    progress.Close();
    // The summary counts the lines left out for values not read.
    if (UnreadLineCount() > 0)
      JobLogLine("Pominięte wiersze z wartościami, których nie odczytano: %d", UnreadLineCount());
    CloseJobLog();
    return result;
  };

  WorkFolder work;
  if (!work.Create()) {
    JobLogProblem("Nie udało się utworzyć katalogu tymczasowego");
    ShowImportMessage("Nie udało się utworzyć katalogu tymczasowego");
    return end(false);
  }
  if (!UnpackTransferArchive(request.archivePath, work.path(), ReadImportLimits()))
    return end(false);
  // Every line left out names the archive and the file within it.
  const std::size_t slash = request.archivePath.find_last_of("/\\");
  const UnreadScope unread(
      slash == std::string::npos ? request.archivePath : request.archivePath.substr(slash + 1),
      work.path());
  // The same sum as n in ImportProgressRange. If the two differed, the step for unpacking would
  // not match the share reserved in the range.
  const int n = request.kind == kWholeDatabase ? kFirmImportSteps * request.firmCount +
                                                     kOwnerImportSteps * request.ownerCount + 24
                : request.kind == kOneFirm ? kFirmImportSteps
                                           : kOwnerImportSteps;
  progress.Step(UnpackProgressSteps(n));

  if (request.version < kArchiveVersion) {
    progress.SetText("Przekształcanie danych do aktualnego formatu...");
    // Version 0 stands for a label without a readable version, so no conversion is tried and the
    // import is refused.
    bool ok = request.version != 0;
    // An archive of version 31 runs conversions 31 and 32 and is then at 33. A version with no
    // conversion, or one this kind skips, leaves the files as they are but still takes its
    // progress step. The first failure ends the chain, as later conversions expect the earlier
    // ones' result.
    for (int v = request.version; ok && v < kArchiveVersion; ++v) {
      const auto it = Registered().conversions.find(v);
      if (it != Registered().conversions.end() && it->second.skippedKind != request.kind)
        ok = it->second.run(work.path(), request.objectLine);
      progress.Step(1);
    }
    if (!ok) {
      JobLogProblem(
          "Nie dokonano importu, bo nie udała się konwersja pliku KDX do aktualnej wersji");
      ShowImportMessage(
          "Nie dokonano importu, bo nie udało się przekształcić pliku KDX do postaci zgodnej z "
          "aktualną wersją "
          "programu");
      return end(false);
    }
  }

  // A whole archive is built in a folder of its own inside the target.
  const bool whole = request.kind == kWholeDatabase;
  std::string target = request.databaseFolder;
  std::string staging;
  // Held from before it is made while the import lasts, so no sweep of
  // another workstation takes it for a killed import's.
  pw::WorkLock stagingHold;
  if (whole) {
    // A sibling of a name inside the database folder is itself inside it, which lets MoveInto work
    // by renaming.
    staging = pw::TemporarySiblingPath(pw::JoinPath(request.databaseFolder, "import"));
    if (!stagingHold.Hold(staging) || !StageFolder(request.databaseFolder, staging)) {
      DeleteTree(staging);
      JobLogProblem("Nie udało się utworzyć katalogu tymczasowego");
      ShowImportMessage("Nie udało się utworzyć katalogu tymczasowego");
      return end(false);
    }
    target = staging;
  }
  // Deletes the staging folder on whatever way the function is left, and after a successful move
  // what MoveInto left behind. It is declared before the workspace and the database, so they are
  // destroyed first and the folder goes afterwards. For one firm or owner the path is empty and
  // nothing is deleted.
  struct StagingGuard {
    std::string path;
    ~StagingGuard() {
      if (!path.empty()) DeleteTree(path);
    }
  } stagingGuard{staging};
  // Nothing in the staging folder is live until it is moved: it is synced
  // once, whole, instead of at every commit and file written inside it.
  std::optional<pw::UnsyncedFolderScope> unsynced;
  if (whole) unsynced.emplace(staging);

  // One workspace serves the firms, the owners and the general data, so the handler for
  // ColumnMismatch can undo the open transactions in one place.
  dao::CdbWorkspace workspace = GetDbEngine().CreateWorkspace("kdx");
  dao::CdbDatabase main;
  try {
    main = workspace.OpenDatabase(pw::JoinPath(target, "MAIN.MDB"));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return end(false);
  }
  // The context points at locals of this function, so a restorer must not keep it beyond its call.
  RestoreContext general;
  general.mainDb = &main;
  general.workspace = &workspace;
  general.archiveFolder = work.path();
  general.archiveRoot = work.path();
  general.databaseFolder = target;
  general.wholeDatabase = whole;
  general.archiveSealed = request.archiveSealed;
  general.archiveUtf8 = request.archiveUtf8;
  general.progress = &progress;

  // asked and declined stay set once any object sets them, so a single refusal among many firms
  // ends a whole import as false. placed holds the last outcome alone and is read only when there
  // was one object.
  bool asked = false;
  bool declined = false;
  bool placed = false;  // one firm or owner: put in place
  // A firm's or an owner's import: the call's common part set, its outcome
  // noted; true when it is in place.
  auto place = [&](auto& call, int number, auto import) {
    call.lineNumber = number;
    call.archiveRoot = work.path();
    call.workspace = &workspace;
    call.mainDb = &main;
    call.databaseFolder = target;
    call.wholeDatabase = whole;
    call.archiveSealed = request.archiveSealed;
    call.archiveUtf8 = request.archiveUtf8;
    call.progress = &progress;
    const bool done = import(call);
    asked = asked || call.asked;
    // An object that failed without a question to the user is not a refusal. In a whole archive it
    // stays a logged problem, and the next line is taken.
    declined = declined || (call.asked && !done);
    placed = done;
    return done;
  };
  // id goes in as the firm to replace, or 0 for a new one, and is overwritten only on success. For
  // one firm it is request.objectId itself, which is how the caller learns the new ID.
  auto firm = [&](const std::string& line, int number, std::int32_t& id) {
    FirmImportCall call;
    call.firmId = id;
    call.firmLine = line;
    call.otherDatabase = request.otherDatabase;
    call.sourceSeed = request.sourceSeed;
    if (place(call, number, [](FirmImportCall& c) { return ImportFirm(c); })) id = call.firmId;
  };
  auto owner = [&](const std::string& line, int number, std::int32_t& id) {
    OwnerImportCall call;
    call.ownerId = id;
    call.ownerLine = line;
    if (place(call, number, [](OwnerImportCall& c) { return ImportOwnerOrLog(c); }))
      id = call.ownerId;
  };
  auto runGeneral = [&](GeneralImport step) {
    const int start = progress.position();
    for (const RestoreStep& restore : Registered().general[static_cast<std::size_t>(step)])
      restore(general);
    // The bar is set to the end of the step's share whatever the restorers reported, so a step
    // with none registered still moves it.
    progress.AdvanceTo(start + GeneralImportProgress(step));
  };

  try {
    if (request.kind == kOneFirm) {
      // The line comes from the request and not from a list file, so its number is given as 0.
      firm(request.objectLine, 0, request.objectId);
    } else if (request.kind == kOneOwner) {
      owner(request.objectLine, 0, request.objectId);
    } else {
      runGeneral(GeneralImport::AccountSets);
      // The && keeps the owners from being started when the firm list could not be read to its
      // end.
      const bool listsRead =
          ForEachListLine(work.path(), "frm.tsv", "Nie odtworzono (bo nie odczytano) firm",
                          [&](const std::string& line, int number) {
                            std::int32_t id = 0;
                            firm(line, number, id);
                          }) &&
          ForEachListLine(work.path(), "wsl25.tsv", "Nie odtworzono (bo nie odczytano) właścicieli",
                          [&](const std::string& line, int number) {
                            std::int32_t id = 0;
                            owner(line, number, id);
                          });
      if (!listsRead) return end(false);
      progress.SetText("Import danych ogólnych...");
      JobLogLine("%s", "");
      JobLogLine("Import danych ogólnych");
      // Only problems of the general data count for the line below. With 3 problems left by the
      // firms, mark is 3, and the line is written if the count is still 3 afterwards.
      const int mark = JobLogProblemCount();
      // Starts at 1 because AccountSets, step 0, has already run ahead of the firms.
      for (int s = 1; s < kGeneralCount; ++s) runGeneral(static_cast<GeneralImport>(s));
      if (JobLogProblemCount() == mark) JobLogLine("import przebiegł prawidłowo");
    }
  } catch (const ColumnMismatch& e) {
    // A reader and its file's declaration differ (a fault of the program):
    // the import ends, what its open transactions hold undone (a whole
    // archive's folder is discarded).
    try {
      while (workspace.GetTransactionLevel() > 0) workspace.Rollback();
    } catch (const dao::CdbException&) {
    }
    const std::string text =
        "Nie dokonano importu, bo kolumny pliku nie zgadzają się z jego opisem: " + std::string(e.what());
    JobLogProblem("%s", text.c_str());
    ShowImportMessage(text);
    return end(false);
  }

  try {
    // Closed before the staging folder is moved, because MoveInto leaves lock files and journals
    // behind.
    main.Close();
    workspace.Close();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return end(false);
  }
  // Tested ahead of placed, so a user who has just chosen not to keep the object gets no second
  // message about it.
  if (declined) return end(false);
  if (!whole && !placed) {
    // Nothing of the object is in place: not a partial success.
    end(false);
    CloseAndShowJobLog();
    ShowImportMessage("Nie dokonano importu. Szczegółowy opis znajduje się w pliku " + GetJobLogName() + ".",
                      MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (whole) {
    // Commits inside the staging folder were not synced one by one, so the whole tree is synced
    // before the renames make it live.
    if (!pw::SyncTree(staging) || !MoveInto(staging, request.databaseFolder)) {
      const std::string text =
          "Nie udało się przenieść zaimportowanych danych do katalogu " + request.databaseFolder;
      JobLogProblem("%s", text.c_str());
      ShowImportMessage(text);
      return end(false);
    }
    WriteWholeImportMarks(request.databaseFolder);
  }
  work.Remove();
  // Read before end() closes the log, so the choice of message does not depend on what closing
  // does to the count.
  const int problems = JobLogProblemCount();
  end(true);
  // When the user was already asked about an object's errors and kept it, neither message is
  // shown, and the import still returns true.
  if (problems != 0 && !asked) {
    CloseAndShowJobLog();
    ShowImportMessage(
        "Nie wszystkie dane udało się zaimportować. Szczegółowy opis znajduje się w pliku " +
            GetJobLogName() +
            ". Zdecyduj czy chcesz używać takiej bazy bez brakujących danych, czy raczej ponowić "
            "import po "
            "usunięciu przyczyn błędów.",
        MB_OK | MB_ICONEXCLAMATION);
  } else if (problems == 0) {
    ShowImportMessage("Import bazy danych zakończył się pomyślnie", MB_OK | MB_ICONINFORMATION);
  }
  return true;
}

}  // namespace kdx
