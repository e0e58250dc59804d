#include "database/setup/dbsetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "base/app/appfiles.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "database/folder/databaseini.h"
#include "database/folder/restorejournal.h"
#include "database/folder/supervisor.h"
#include "database/templates/databasetemplates.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace fs = std::filesystem;

namespace {

// The last format version of transfer archives this program imports.
constexpr int kLastArchiveVersion = 33;

// Whether the folder holds anything. The leftovers of a first write of
// database.ini cut off before the file was in place (a start killed just after
// it made the folder) are nothing: such a folder was never marked. Nor is
// the archiver's run lock (an archiver started on the empty folder).
bool FolderHasEntries(const std::string& folder) {
  const std::string ini = fs::path(GetDatabaseIniPath(folder)).filename().string();
  const fs::path lock = fs::path(ArchiverLockPath(folder)).filename();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() != lock &&
        !platform::win::IsLeftoverOfCutUpdate(folder, it->path().filename().string(), ini))
      return true;
  return false;
}

bool IsExistingFolder(const std::string& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

// A file of the folder without regard to the case of its name, as the folder
// may come from a Windows installation.
bool FolderHoldsFile(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && platform::win::EqualsNoCasePl(it->path().filename().string(), name)) return true;
  return false;
}

bool ImportInto(DbSetupState& state, const std::string& archive, const ArchiveLabel& label) {
  return GetArchiveService().importArchive && GetArchiveService().importArchive(archive, state.newFolder, label);
}

// Copies the empty main database shipped beside the program into the folder,
// under a temporary name renamed to MAIN.MDB once whole.
bool CopyEmptyMainDatabase(const std::string& folder) {
  bool found = false;
  const std::string main0 = MakeProgramFilePath("main0", "mdb", &found);
  const std::string target = platform::win::JoinPath(folder, "MAIN.MDB");
  // Private to the user, or to the group of a folder it shares.
  const bool ok = found && platform::win::CopyFileReplacing(main0, target);
  if (!ok) MsgBox("Nie udało się utworzyć pustej bazy głównej", MB_OK);
  return ok;
}

// The initial content of a new empty database beside the copied main database.
// The generation is written last: only a complete folder claims one.
bool ReadInstalledSupervisorValues(SupervisorValues& supervisor) {
  if (ReadInitialSupervisorValues(supervisor)) return true;
  MsgBox("Brak ustawień instalacji (plik supervisor.ini) - nie można utworzyć nowej bazy danych.",
         MB_OK | MB_ICONSTOP);
  return false;
}

// An imported database that brought no administrator's password starts as an
// empty one does, with logins off: otherwise nobody could log in to it (the
// sample has no users). One that brought them keeps its logins as they were.
bool GiveImportedFolderItsSupervisor(const std::string& folder) {
  const std::string ini = platform::win::JoinPath(folder, "database.ini");
  if (!platform::win::GetPrivateProfileString("supervisor", "pwd", "", ini).empty()) return true;
  SupervisorValues supervisor;
  return ReadInstalledSupervisorValues(supervisor) && WriteSupervisorValues(folder, supervisor);
}

bool CreateEmptyDatabase(const std::string& folder) {
  using platform::win::JoinPath;
  SupervisorValues supervisor;
  if (!ReadInstalledSupervisorValues(supervisor)) return false;
  for (const char* sub : {"BUSINESS", "PERSON", "TEMPLATE", "USER", "USER/0"})
    if (!CreateFolderPath(JoinPath(folder, sub))) return false;
  CopyFiles(JoinPath(platform::win::ProgramDir(), "*.rtf"), JoinPath(folder, "TEMPLATE"));
  // Failed writes of database.ini are told by the writers. No archive date:
  // a new database has none, so the reminder at exit asks for the first.
  return EnsureDatabaseTemplates(folder) && WriteSupervisorValues(folder, supervisor) &&
         MakeUniqueId(folder) && WriteDbGeneration(folder, kCurrentGeneration);
}

}  // namespace

std::string TrimFolderText(const std::string& text) {
  std::string out = text;
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '/' || out.back() == '\\'))
    out.pop_back();
  return out;
}

std::string FolderOfIniFile(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool IsSetupModeOffered(int mode) {
  if (mode == DbSetupState::kConnect || mode == DbSetupState::kNewEmpty) return true;
  return HasArchiveImport();
}

bool AcceptSetupArchive(DbSetupState& state) {
  std::error_code ec;
  if (state.archivePath.empty() || !fs::exists(state.archivePath, ec) || !HasArchiveImport()) return false;
  ArchiveLabel label;
  if (!GetArchiveService().readLabel(state.archivePath, label)) return false;
  for (int i = 0; i < 3; ++i) state.labelTexts[i] = label.texts[i];
  state.labelVersion = label.version;
  state.labelNumbers[0] = label.numbers[0];
  state.labelNumbers[1] = label.numbers[1];
  if (label.kind != 0) {
    MsgBox(std::string("Trzeba wskazać plik zawierający całą bazę danych. Wskazany plik zawiera tylko bazę "
                       "danych ") +
               (label.kind == 1 ? "firmy" : "właściciela"),
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (label.version > kLastArchiveVersion) {
    MsgBox("Do zaimportowania wskazanego pliku potrzebna jest nowsza wersja programu", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool FinishDbSetup(DbSetupState& state) {
  std::string& folder = state.Folder();
  folder = TrimFolderText(folder);
  if (folder.empty()) {
    MsgBox("Trzeba podać katalog", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (state.mode == DbSetupState::kConnect) {
    if (!IsExistingFolder(folder)) {
      MsgBox("Podany katalog nie istnieje", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (!FolderHoldsFile(folder, "main.mdb")) {
      MsgBox("W podanym katalogu nie ma bazy danych Kalderów", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (IsDbCreating(folder)) {
      MsgBox(kUnfinishedFolderText, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    return true;
  }
  if (IsExistingFolder(folder)) {
    // A folder left half-made by an interrupted creation is made anew; any
    // other folder with something in it is refused.
    if (FolderHasEntries(folder) && !IsDbCreating(folder)) {
      MsgBox("Podany katalog jest niepusty.\nProszę podać inny - pusty.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  } else {
    if (MsgBox("Podany katalog nie istnieje. Czy go utworzyć?", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    if (!CreateFolderPath(folder)) return false;
  }
  // Marked before anything else is written, and remembered as this machine's
  // database folder at once: a start killed while the database is made finds
  // the folder and the mark at the next start and has it made anew. (Should
  // the folder not be remembered here, the driver tells so at its end.)
  platform::win::RemoveStaleTemporaryFiles(folder);
  // The folder's mode from its first file: the group's inside a folder it
  // shares (the start-up mask is the user's alone).
  const platform::win::FolderCreationMask mask(folder);
  if (!WriteDbCreating(folder, true)) return false;
  SetMachineIniString("main", "database", folder.c_str());
  if (!CopyEmptyMainDatabase(folder)) return false;
  if (state.mode == DbSetupState::kNewFromArchive) {
    ArchiveLabel label;
    label.version = state.labelVersion;
    label.numbers[0] = state.labelNumbers[0];
    label.numbers[1] = state.labelNumbers[1];
    if (!ImportInto(state, state.archivePath, label)) return false;
    if (!state.existingFolder.empty())
      MsgBox("Jeśli z nowej bazy danych mają korzystać także inni użytkownicy, to, po upewnieniu się, że nowa baza "
             "jest w porządku, należy samodzielnie usunąć folder starej bazy - tj. " +
                 state.existingFolder +
                 "\nDopóki się tego nie zrobi inni użytkownicy korzystają ze starej bazy danych.",
             MB_OK | MB_ICONINFORMATION);
  }
  if (state.mode == DbSetupState::kNewSample) {
    const std::string demo = MakeProgramFilePath("demo", "kdx");
    ArchiveLabel label;
    if (GetArchiveService().readLabel && GetArchiveService().readLabel(demo, label) &&
        !ImportInto(state, demo, label))
      return false;
    // The import leaves the templates of new firms and owners out; the start
    // skips its check for the sample, so without them no firm could be added.
    if (!MakeUniqueId(folder) || !EnsureDatabaseTemplates(folder)) return false;
  }
  if (state.mode == DbSetupState::kNewEmpty && !CreateEmptyDatabase(folder)) return false;
  if (state.mode != DbSetupState::kNewEmpty && !GiveImportedFolderItsSupervisor(folder)) return false;
  // Complete: no longer a database being made.
  return WriteDbCreating(folder, false);
}
