#include "exchange/kdx/exportdriver.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/privatefolder.h"
#include "exchange/kdx/tsvline.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "shell/app/appstate.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

constexpr int kGeneralExportCount = static_cast<int>(GeneralExport::kCount);
// NBP rates advance by 2: 24 steps in all.
constexpr int kGeneralExportProgress[kGeneralExportCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                             1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1};
constexpr int kFirmExportSteps = 53;
constexpr int kOwnerExportSteps = 5;

struct ExportRegistrations {
  FirmExport firm;
  OwnerExport owner;
  AccountSetExport accountSets;
  std::array<std::vector<std::function<void(ExportContext&)>>, kGeneralExportCount> general;
  SaveArchiveDialog dialog;
};

ExportRegistrations& Exporters() {
  static ExportRegistrations registrations;
  return registrations;
}

std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The folder of a remembered archive path, when it still exists.
std::string RememberedFolder(int kind) {
  const char* own = kind == kOneFirm ? "frm" : "wsl";
  const char* other = kind == kOneFirm ? "wsl" : "frm";
  std::string path = GetMachineIniString("Export", own, "");
  if (path.empty()) path = GetMachineIniString("Export", other, "");
  const std::size_t slash = path.find_last_of("/\\");
  std::string folder =
      slash != std::string::npos && slash > 0 ? path.substr(0, slash) : std::string();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec))
    folder = pw::CommonDocumentsDir();
  return folder;
}

std::string BaseName(const ExportRequest& request) {
  std::string base;
  if (request.kind == kWholeDatabase) {
    const std::string& folder = GetDatabaseFolder();
    const std::size_t slash = folder.find_last_of("/\\");
    base = slash != std::string::npos && slash > 0 && slash + 1 < folder.size()
               ? folder.substr(slash + 1)
               : "KalderDB";
  } else {
    base = MakeSafeFileName(request.name);
    if (base.empty()) base = request.kind == kOneFirm ? "frm" : "wsl";
  }
  return base + LocalTime(" %Y-%m-%d %H_%M_%S");
}

void Remember(int kind, const std::string& path) {
  if (kind == kOneFirm || kind == kWholeDatabase)
    SetMachineIniString("Export", "frm", path.c_str());
  if (kind == kOneOwner || kind == kWholeDatabase)
    SetMachineIniString("Export", "wsl", path.c_str());
  if (kind == kWholeDatabase) SetMachineIniString("Export", "all", path.c_str());
}

// The row of that ID in the table (index "ID"); false when there is none.
bool SeekRow(dao::CdbRecordset& rs, std::int32_t id) {
  rs.SetIndex("ID");
  rs.Seek("=", {dao::Variant(id)});
  return !rs.GetNoMatch();
}

void OpenListFile(TsvWriter& writer, const std::string& path) {
  if (!writer.Open(path)) throw writer.error();
}

void CloseListFile(TsvWriter& writer) {
  if (!writer.Close()) throw writer.error();
}

struct Counts {
  int firms = 0;
  int owners = 0;
  int share = 1;
};

void ExportOneFirm(ExportContext& ctx, const ExportRequest& request, Counts& counts) {
  ctx.progress->SetRange(kFirmExportSteps + 1 + 5);
  dao::CdbRecordset firma = ctx.mainDb->OpenRecordset("Firma", dao::dbOpenTable);
  if (!SeekRow(firma, request.id)) throw ExportAbort{"Nie znaleziono firmy"};
  std::int32_t set = 0;
  ReadFieldAsLong(firma, "KontHdr_ID", &set);
  TsvWriter frm;
  OpenListFile(frm, pw::JoinPath(ctx.folder, "frm.tsv"));
  if (Exporters().firm) Exporters().firm(ctx, request.id, firma, frm);
  firma.Close();
  if (set != 0 && Exporters().accountSets) Exporters().accountSets(ctx, set);
  ctx.progress->Step(1);
  CloseListFile(frm);
  counts = {1, 0, 5};
}

void ExportOneOwner(ExportContext& ctx, const ExportRequest& request, Counts& counts) {
  ctx.progress->SetRange(kOwnerExportSteps + 1);
  dao::CdbRecordset wsl = ctx.mainDb->OpenRecordset("Wsl", dao::dbOpenTable);
  if (!SeekRow(wsl, request.id)) throw ExportAbort{"Nie znaleziono właściciela"};
  TsvWriter owners;
  OpenListFile(owners, pw::JoinPath(ctx.folder, "wsl25.tsv"));
  if (Exporters().owner) Exporters().owner(ctx, request.id, wsl, owners);
  wsl.Close();
  CloseListFile(owners);
  counts = {0, 1, 1};
}

// Walks the table in ID order calling each for every row.
template <class Each>
void ForEachRow(dao::CdbDatabase& db, const char* table, Each&& each) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex("ID");
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "ID", &id);
    each(id, rs);
  }
  rs.Close();
}

int CountRows(dao::CdbDatabase& db, const char* table) {
  int n = 0;
  ForEachRow(db, table, [&](std::int32_t, dao::CdbRecordset&) { ++n; });
  return n;
}

void ExportAll(ExportContext& ctx, Counts& counts) {
  dao::CdbDatabase& db = *ctx.mainDb;
  const int owners = CountRows(db, "Wsl");
  const int firms = CountRows(db, "Firma");
  const int total = kFirmExportSteps * firms + kOwnerExportSteps * owners + 24;
  counts.share = PackingShare(total);
  ctx.progress->SetRange(total + counts.share);
  if (owners > 0) {
    TsvWriter list;
    OpenListFile(list, pw::JoinPath(ctx.folder, "wsl25.tsv"));
    ForEachRow(db, "Wsl", [&](std::int32_t id, dao::CdbRecordset& rs) {
      ctx.ownerIds.push_back(id);
      if (Exporters().owner) Exporters().owner(ctx, id, rs, list);
    });
    CloseListFile(list);
  }
  if (firms > 0) {
    TsvWriter list;
    OpenListFile(list, pw::JoinPath(ctx.folder, "frm.tsv"));
    ForEachRow(db, "Firma", [&](std::int32_t id, dao::CdbRecordset& rs) {
      ctx.firmIds.push_back(id);
      if (Exporters().firm) Exporters().firm(ctx, id, rs, list);
    });
    CloseListFile(list);
  }
  ctx.progress->SetText("Eksport danych ogólnych...");
  JobLogLine("\nEksport danych ogólnych");
  const int mark = JobLogProblemCount();
  for (int s = 0; s < kGeneralExportCount; ++s) {
    const int start = ctx.progress->position();
    for (const auto& write : Exporters().general[static_cast<std::size_t>(s)]) write(ctx);
    ctx.progress->AdvanceTo(start + kGeneralExportProgress[s]);
  }
  if (JobLogProblemCount() == mark) JobLogLine("eksport przebiegł prawidłowo");
  counts.firms = static_cast<int>(ctx.firmIds.size());
  counts.owners = static_cast<int>(ctx.ownerIds.size());
}

bool WriteLabelFile(const std::string& path, const std::string& label) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(label.data(), 1, label.size(), f) == label.size();
  return std::fclose(f) == 0 && written;
}

std::string CurrentUserName() {
  const CurrentUser* user = GetCurrentUser();
  return user ? user->displayName : std::string();
}

}  // namespace

void SetUnattendedExport() { SetJobLogQuiet(); }

SaveArchiveDialog SetSaveArchiveDialog(SaveArchiveDialog dialog) {
  return std::exchange(Exporters().dialog, std::move(dialog));
}

int GeneralExportProgress(GeneralExport step) {
  return kGeneralExportProgress[static_cast<int>(step)];
}
void SetFirmExport(FirmExport write) { Exporters().firm = std::move(write); }
void SetOwnerExport(OwnerExport write) { Exporters().owner = std::move(write); }
void SetAccountSetExport(AccountSetExport write) { Exporters().accountSets = std::move(write); }
void RegisterGeneralExport(GeneralExport step, std::function<void(ExportContext&)> write) {
  Exporters().general[static_cast<std::size_t>(step)].push_back(std::move(write));
}

void ClearExportRegistrations() {
  SaveArchiveDialog dialog = std::move(Exporters().dialog);
  Exporters() = ExportRegistrations();
  Exporters().dialog = std::move(dialog);
}

int ExportProgressRange(int firms, int owners) {
  const int total = kFirmExportSteps * firms + kOwnerExportSteps * owners + 24;
  return total + PackingShare(total);
}

std::string UnattendedExportLogPath(const std::string& archivePath) {
  const std::size_t slash = archivePath.rfind('/');
  const std::size_t dot = archivePath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return archivePath + ".log";
  return archivePath.substr(0, dot + 1) + "log";
}

std::string ExportLogPath(const std::string& archivePath) {
  const std::string beside = UnattendedExportLogPath(archivePath);
  const std::size_t slash = beside.rfind('/');
  return pw::JoinPath(PrivateTempFolder(), slash == std::string::npos ? beside : beside.substr(slash + 1));
}

bool ExportDatabases(const ExportRequest& request) {
  const bool unattended = IsJobLogQuiet();
  if (!unattended && request.ctrlHeld) SetExportShowErrors();
  const std::string folder = RememberedFolder(request.kind);
  const std::string base = BaseName(request);
  std::string archive;
  if (unattended) {
    archive = pw::JoinPath(folder, base + ".kdx");
  } else {
    const SaveArchiveQuestion question{folder, base + ".kdx", "Eksport baz danych (*.kdx) |*.kdx||",
                                       "kdx"};
    if (!Exporters().dialog || !Exporters().dialog(question, archive) || archive.empty())
      return false;
    Remember(request.kind, archive);
  }
  // The log of an interactive run is a temporary file, shown when needed and
  // gone at the program's end: in the user's own folder, never a file of
  // the user's named like it. The unattended run's stays beside its archive,
  // in a file of its own.
  if (unattended)
    OpenNewJobLog(UnattendedExportLogPath(archive));
  else
    OpenJobLog(ExportLogPath(archive));
  const std::string log = GetJobLogName();

  bool complete = false;
  {
    WorkFolder work;
    if (!work.Create()) {
      ReportExportError(std::string("Nie udało się utworzyć katalogu tymczasowego"));
    } else {
      RunProgress progress;
      ExportContext ctx;
      ctx.folder = work.path();
      ctx.mainDb = GetMainDatabase();
      ctx.progress = &progress;
      Counts counts;
      try {
        if (!ctx.mainDb) throw ExportAbort{"Baza danych nie jest otwarta"};
        if (request.kind == kOneFirm)
          ExportOneFirm(ctx, request, counts);
        else if (request.kind == kOneOwner)
          ExportOneOwner(ctx, request, counts);
        else
          ExportAll(ctx, counts);
        const std::string id = pw::GetPrivateProfileString(
            "database", "id", "", pw::JoinPath(GetDatabaseFolder(), "database.ini"),
            std::string::npos);
        const std::string label =
            FormatLabel(request.kind, id, counts.firms, counts.owners,
                        LocalTime("%Y-%m-%d %H:%M:%S"), CurrentUserName(), request.nip);
        if (!WriteLabelFile(pw::JoinPath(ctx.folder, "label.txt"), label))
          throw FileError::FromErrno(errno ? errno : EIO, pw::JoinPath(ctx.folder, "label.txt"));
        progress.SetText("Pakowanie...");
        if (!ZipFolderToArchive(archive, ctx.folder, "KDX" + label))
          throw ExportAbort{"Błąd pakowania"};
        progress.Step(counts.share);
        complete = true;
      } catch (const dao::CdbException& e) {
        ReportExportError(e);
      } catch (const FileError& e) {
        ReportExportError(e);
      } catch (const ExportAbort& e) {
        ReportExportError(e.text);
      } catch (const ColumnMismatch& e) {
        // A writer and its file's declaration differ: a fault of the
        // program, which ends the run as any other.
        ReportExportError("Kolumny pliku nie zgadzają się z jego opisem: " + std::string(e.what()));
      }
      progress.Close();
    }
  }
  const int errors = JobLogProblemCount();
  if (complete && unattended)
    JobLogLine(errors > 0 ? "\nJak widać wyżej - nie wszystkie dane udało się wyeksportować"
                          : "\nEksport bazy danych zakończył się pomyślnie");
  CloseJobLog();
  if (complete && errors > 0) {
    CloseAndShowJobLog();
    if (!unattended)
      MsgBox("Nie wszystkie dane udało się wyeksportować. Szczegółowy opis znajduje się w pliku " +
                 log +
                 ". Zdecyduj czy chcesz zachować taki rezultat, czy raczej ponowić eksport po "
                 "usunięciu przyczyn "
                 "błędów.",
             MB_OK | MB_ICONEXCLAMATION);
  } else if (complete) {
    if (request.kind == kWholeDatabase) {
      const CDate today = GetToday();
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
      pw::WritePrivateProfileString("backup", "kdx", date,
                                    pw::JoinPath(GetDatabaseFolder(), "database.ini"));
    }
    if (!unattended)
      MsgBox("Eksport bazy danych zakończył się pomyślnie", MB_OK | MB_ICONINFORMATION);
  } else if (unattended) {
    CloseAndShowJobLog();
  }
  return complete;
}

}  // namespace kdx
