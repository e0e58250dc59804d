#include "database/folder/upgradedriver.h"

#include <cstdio>
#include <utility>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/app/runprogram.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/backupdates.h"
#include "base/settings/machineini.h"
#include "database/folder/archiveservice.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/folder/restorejournal.h"
#include "database/folder/upgradechain.h"
#include "database/templates/databasetemplates.h"
#include "database/templates/templaterefresh.h"
#include "platform/dao/dao.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

SetupWizardRunner& WizardRunner() {
  static SetupWizardRunner runner;
  return runner;
}

UpdateCheckHandler& UpdateCheck() {
  static UpdateCheckHandler handler;
  return handler;
}

}  // namespace

void RegisterUpgradeStrings() {
  RegisterStrings({
      {kIdsTestDatabase,
       "Baza danych służyła do testów i nie nadaje się już do użytku.\n"
       "Trzeba odtworzyć starszą wersję bazy lub utworzyć nową bazę."},
      {kIdsCloseOtherPrograms,
       "Żeby modyfikacja bazy danych się powiodła, konieczne jest, by nie był uruchomiony (na żadnym "
       "stanowisku w sieci) żaden program, który korzysta z tej bazy. Pozamykaj wszystkie takie programy "
       "zanim naciśniesz <OK>."},
      {kIdsUpgradeFailed,
       "Nie udało się w pełni zmodyfikować bazy danych.\nProszę skontaktować się z hot line-m.\n"
       "Może być konieczne odtworzenie bazy z archiwum."},
  });
}

namespace {

constexpr const char* kTooNewText =
    "Ta wersja programu jest przeznaczona do obsługi starszych baz danych niż aktualnie podłączona.\n"
    "Trzeba zainstalować nowszą wersję programu, bo inaczej mogłyby wystąpić błędy, lub nawet utrata części "
    "danych.\nCzy chcesz teraz sprawdzić dostępność nowszej wersji?";
constexpr const char* kTooOldText =
    "Wersja bazy danych jest za stara - nieobsługiwana.\nProszę utworzyć lub podłączyć inną bazę.";
constexpr const char* kUpgradeWarning =
    "Baza danych wymaga zmiany struktury. Istnieje pewne (niewielkie) prawdopodobieństwo uszkodzenia bazy "
    "danych podczas tej operacji. Dlatego należy uprzednio zrobić kopię zapasową bazy danych. ";

// Starts the archiver on the whole folder; the program ends while it works.
void StartArchiver(const std::string& folder) { RunProgram("backup", "\"" + folder + "\" a"); }

// The archive question before the chain; true when the user confirmed a
// today's archive and that no other program uses the database.
bool ConfirmArchive(const std::string& folder) {
  std::string text = kUpgradeWarning;
  PackedDate full = 0;
  PackedDate kdx = 0;
  const bool known = ReadBackupDates(full, kdx);
  const PackedDate last = full > kdx ? full : kdx;
  const PackedDate todayPacked = GetToday().ToPacked();
  if (last < todayPacked) {
    if (!known) {
      // A date not read (told as a setting not read): when is not known, so
      // neither a number of days nor that none was ever made.
      text += "Ostatnią zrobiono nie wiadomo kiedy, więc trzeba zrobić nową teraz.";
    } else if (last == 0) {
      // No archive at all: there is no number of days to name.
      text += "Nie zrobiono jej jeszcze ani razu, więc trzeba zrobić ją teraz.";
    } else {
      const int days = PackedDateDiffDays(todayPacked, last);
      char when[48];
      if (days == 1)
        std::snprintf(when, sizeof when, "wczoraj");
      else
        std::snprintf(when, sizeof when, "%d dni temu", days);
      text += "Ostatnią zrobiono " + std::string(when) + ", więc trzeba zrobić nową teraz.";
    }
    MsgBox(text, MB_OK | MB_ICONINFORMATION);
    StartArchiver(folder);
    return false;
  }
  text += "Czy zrobiłeś taką kopię?";
  if (MsgBox(text, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) {
    StartArchiver(folder);
    return false;
  }
  return MsgBoxId(kIdsCloseOtherPrograms, MB_OKCANCEL | MB_ICONSTOP) == IDOK;
}

// A write of database.ini that failed (told by the writer) ends the chain: gen
// must never claim a step that was not recorded.
bool Written(bool ok) { return ok; }

// The main database's mark follows every generation written, so that a
// database.ini lost mid-chain is rebuilt at the last step completed, from which
// the steps repeat safely. Nothing else depends on it: a failure is passed over.
void StampMainDatabase(const std::string& folder, int generation) {
  namespace dao = platform::dao;
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"), true);
    SetDbTag(db, HasDbTag(db), generation);
    db.Close();
  } catch (const dao::CdbException&) {
  }
}

// Runs every step from the generation up; gen is written after each step.
bool RunChain(const std::string& folder, int generation) {
  if (!Written(WriteDbModifying(folder, true))) return false;
  for (int g = generation; g < kCurrentGeneration;) {
    const ChainEntry* entry = FindChainEntry(g);
    FolderWork after;
    if (entry->stepName) {
      if (entry->needsRecordManager && !LoadRecordManager()) return false;
      const bool ok = GetUpgradeStep(g)(folder);
      if (entry->unloadRecordManager) UnloadRecordManager();
      if (!ok) return false;
      after = GetWorkAfterStep(g);
      if (after && !Written(WriteWorkDue(folder, g))) return false;
    }
    for (int written : entry->writes) {
      if (!Written(WriteDbGeneration(folder, written))) return false;
      StampMainDatabase(folder, written);
    }
    if (after && after(folder)) WriteWorkDue(folder, 0);
    g = entry->writes.back();
  }
  return Written(WriteDbModifying(folder, false));
}

// The generation of the main database's version mark; 0 when the file is
// missing, cannot be read or has no mark.
int ReadMainDatabaseGeneration(const std::string& folder) {
  namespace dao = platform::dao;
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"), false, true);
    return HasDbTag(db) ? GetDbTag(db) : 0;
  } catch (const dao::CdbException&) {
    return 0;
  }
}

// database.ini without a readable generation beside a readable main database
// is damaged, not old: the user may rebuild it from the main database's mark.
// Returns the generation to go on with, or -1 to end.
int OfferDatabaseIniRebuild(const std::string& folder) {
  const int generation = ReadMainDatabaseGeneration(folder);
  if (generation <= 0) return 0;  // nothing to rebuild from: read as before
  const std::string ini = GetDatabaseIniPath(folder);
  std::string text = "Plik " + ini +
                     " jest uszkodzony lub pusty: nie można z niego odczytać wersji bazy danych.\n"
                     "Baza główna (MAIN.MDB) jest czytelna i ma wersję " +
                     std::to_string(generation) +
                     ". Czy odtworzyć plik database.ini na tej podstawie?";
  if (platform::win::GetPrivateProfileString("supervisor", "pwd", "", ini).empty())
    text += "\nJeśli korzystano z haseł użytkowników, trzeba będzie ponownie włączyć zabezpieczenia.";
  if (MsgBox(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return -1;
  return RebuildDatabaseIni(folder, generation) ? generation : -1;
}

// What the check of the generation came to.
enum class Generation {
  kCurrent,   // the folder is at the current generation
  kRefused,   // a database this program cannot serve
  kDeferred,  // a database of ours whose upgrade waits (for an archive, for
              // the other programs to close, or to go on after a failed step)
};

// The check of the generation and the upgrade.
Generation CheckGeneration(const std::string& folder) {
  WaitCursorScope wait;
  int generation = ReadDbGeneration(folder);
  if (!HasReadableGeneration(folder)) {
    const int rebuilt = OfferDatabaseIniRebuild(folder);
    if (rebuilt < 0) return Generation::kRefused;
    if (rebuilt > 0) generation = rebuilt;
  }
  if (generation > kCurrentGeneration) {
    if (MsgBox(kTooNewText, MB_YESNO | MB_ICONSTOP) == IDYES && UpdateCheck()) UpdateCheck()();
    return Generation::kRefused;
  }
  if (generation < kOldestGeneration) {
    MsgBox(kTooOldText, MB_OK);
    return Generation::kRefused;
  }
  // Work a step left, cut off after its generation was written.
  const int due = ReadWorkDue(folder);
  if (due > 0 && due < generation) {
    const FolderWork work = GetWorkAfterStep(due);
    if (work && work(folder)) WriteWorkDue(folder, 0);
  }
  if (generation == kCurrentGeneration) return Generation::kCurrent;
  // A generation the chain has no entry for (a folder from anywhere) is
  // refused below as one whose steps are missing.
  const ChainEntry* entry = FindChainEntry(generation);
  if (entry && entry->testDatabase) {
    MsgBoxId(kIdsTestDatabase, MB_OK);
    return Generation::kRefused;
  }
  // Steps still missing from this program: nothing may change before the whole
  // chain can run.
  if (FindMissingUpgradeStep(generation) != 0) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Ta wersja programu nie potrafi jeszcze zmodyfikować bazy danych w wersji %d.\n"
                  "Baza danych nie została zmieniona. Proszę utworzyć lub podłączyć inną bazę.",
                  generation);
    MsgBox(text, MB_OK | MB_ICONSTOP);
    return Generation::kRefused;
  }
  if (!ConfirmArchive(folder) || !RunChain(folder, generation)) return Generation::kDeferred;
  return Generation::kCurrent;
}

// False, naming it, when the folder's database.ini is no file to use.
bool RefuseUnusableDatabaseIni(const std::string& folder) {
  const std::string unusable = UnusableDatabaseIniText(folder);
  if (unusable.empty()) return true;
  MsgBox("Nie można otworzyć bazy danych w katalogu " + folder + ".\n" + unusable,
         MB_OK | MB_ICONSTOP);
  return false;
}

// The folder chosen in the wizard becomes this machine's database folder.
void RememberFolder(const std::string& folder) {
  if (!SetMachineIniString("main", "database", folder.c_str()))
    MsgBox("Nie udało się zapisać położenia bazy danych");
}

}  // namespace

SetupWizardRunner SetSetupWizardRunner(SetupWizardRunner runner) {
  return std::exchange(WizardRunner(), std::move(runner));
}

UpdateCheckHandler SetUpdateCheckHandler(UpdateCheckHandler handler) {
  return std::exchange(UpdateCheck(), std::move(handler));
}

bool UpgradeDatabase(std::string& folder, bool ask) {
  RegisterUpgradeStrings();
  // The archiver's moves were cut off: only the archiver puts the old files back.
  if (HasUnfinishedRestore(folder)) {
    MsgBox(kUnfinishedRestoreText);
    return false;
  }
  // Left by a start killed while it wrote the folder's files.
  if (!folder.empty()) platform::win::RemoveStaleTemporaryFiles(folder);
  // A database.ini that is no file (a pipe, a device, a folder, another
  // account's link) is named, not taken for none: the wizard would
  // otherwise offer to make the folder anew without a word why.
  if (!folder.empty() && !ask && !RefuseUnusableDatabaseIni(folder)) return false;
  // A folder whose creation was cut off is made anew through the wizard.
  const bool unfinished = !folder.empty() && DatabaseIniExists(folder) && IsDbCreating(folder);
  const bool wizard = folder.empty() || !DatabaseIniExists(folder) || ask || unfinished;
  DbSetupState state;
  if (wizard) {
    state.existingFolder = folder;
    state.newFolder = platform::win::DefaultDatabaseDir();
    state.archivePath = GetMachineIniString("Export", "all", "");
    if (unfinished && !ask) {
      MsgBox("Tworzenie bazy danych w katalogu " + folder +
                 " zostało przerwane. Trzeba ją utworzyć od nowa.",
             MB_OK | MB_ICONEXCLAMATION);
      state.newFolder = folder;
      state.mode = DbSetupState::kNewEmpty;
    } else if (ask || !folder.empty()) {
      state.mode = DbSetupState::kConnect;
    } else if (!state.archivePath.empty() && HasArchiveImport()) {
      state.mode = DbSetupState::kNewFromArchive;
    } else {
      state.mode = DbSetupState::kNewEmpty;
    }
    if (!WizardRunner() || !WizardRunner()(state)) return false;
    folder = state.Folder();
  }
  // A database.ini another account may have linked anywhere is not read.
  if (wizard && !RefuseUnusableDatabaseIni(folder)) return false;
  // Told once, before anything there is written or opened: unlocked, the
  // writes of two workstations would destroy each other unseen.
  if (!folder.empty() && platform::win::LacksLockService(folder)) {
    MsgBox(platform::win::NoLockServiceText(folder) +
               "\nBez blokad zapisy z kilku stanowisk mogłyby się wzajemnie zniszczyć, więc "
               "program nie otworzy tej bazy danych.",
           MB_OK | MB_ICONSTOP);
    return false;
  }
  // Reads of the folder's own files (the archive dates) go to the chosen folder.
  SetDatabaseFolder(folder);
  // What the steps and the refresh create is the folder's (the group's of a
  // shared one), before the program takes the folder's mask.
  const platform::win::FolderCreationMask mask(folder);
  if (!wizard || state.mode != DbSetupState::kNewSample) {
    const Generation generation = CheckGeneration(folder);
    // A database connected to whose upgrade waits stays connected: the next
    // start goes on with it (after the archive the archiver makes now), not
    // with the wizard again.
    if (generation == Generation::kDeferred && wizard) RememberFolder(folder);
    if (generation != Generation::kCurrent) return false;
    WaitCursorScope wait;
    EnsureDatabaseTemplates(folder);
    if (ReadTemplateLevel(folder) < kTemplateLevel) {
      RefreshTemplates(folder, ReadTemplateLevel(folder));
      WriteTemplateLevel(folder, kTemplateLevel);
    }
  }
  if (wizard) RememberFolder(folder);
  return true;
}
