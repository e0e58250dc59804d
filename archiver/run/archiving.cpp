#include "archiver/run/archiving.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/run/restoring.h"
#include "archiver/run/runlock.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/databaseini.h"
#include "database/folder/restorejournal.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/dao/dbcopy.h"
#include "platform/win/codepage.h"
#include "platform/win/collate.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/zip/dostime.h"
#include "platform/zip/zipreader.h"
#include "platform/zip/zipwriter.h"

namespace backup {

namespace {

using platform::win::JoinPath;

constexpr std::size_t kPiece = 65535;

struct Item {
  std::string name;
  bool folder = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The folder's entries in name order; symbolic links, hidden names and names
// with a control character left out, the last told in the log: no restore
// could give such a name back, and the user must know the archive lacks it.
std::vector<Item> ListFolder(const std::string& folder) {
  std::vector<Item> items;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return items;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    struct stat st {};
    if (::lstat(JoinPath(folder, e->d_name).c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    if (HasControlCharacter(e->d_name)) {
      if (S_ISDIR(st.st_mode) || IsArchivedFileName(e->d_name)) {
        std::string shown = JoinPath(folder, e->d_name);
        for (char& c : shown)
          if (HasControlCharacter(std::string_view(&c, 1))) c = '?';
        LogText(std::string("* Pominięto ") + (S_ISDIR(st.st_mode) ? "folder " : "plik ") + shown +
                ": nazwa zawiera znak sterujący\n");
      }
      continue;
    }
    items.push_back({e->d_name, S_ISDIR(st.st_mode), static_cast<std::uint64_t>(st.st_size), st.st_mtime});
  }
  ::closedir(dir);
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
  return items;
}

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : platform::win::ToUpperPl(name.substr(dot + 1));
}

bool IsDatabaseFile(const std::string& name) { return Extension(name) == "MDB"; }

// An entry's name: Windows-1250 with '\' separators, or UTF-8 under its flag
// for a name the code page cannot hold.
platform::zip::EntryOptions EntryFor(const std::string& relative, std::time_t modified) {
  platform::zip::EntryOptions options;
  const std::string bytes = platform::win::FromUtf8(relative, platform::win::CodePage::Windows1250);
  if (platform::win::ToUtf8(bytes, platform::win::CodePage::Windows1250) == relative) {
    options.name = bytes;
  } else {
    options.name = relative;
    options.utf8Name = true;
  }
  std::replace(options.name.begin(), options.name.end(), '/', '\\');
  options.dosDateTime = platform::zip::DosDateTimeFromTime(modified);
  return options;
}

struct Run {
  platform::zip::ZipWriter zip;
  int level = -1;
  std::string workFolder;
  platform::win::FolderIdentity workId;        // the folder made, whatever comes under its name
  platform::dao::CdbDatabase* held = nullptr;  // the database held for the run
  std::string heldPath;
  int copies = 0;
  std::uint64_t entries = 0;
};

// The designed line of a failed step of the zip, then why, when the file
// told it (a full disk, a folder without write access).
void LogZipFailure(const Run& run, const std::string& line) {
  LogText(line);
  if (const int error = run.zip.error()) LogF("  Przyczyna: %s\n", FileErrorCause(error).c_str());
}

CopyHook& TheCopyHook() {
  static CopyHook hook;
  return hook;
}

// The file cause of a database error, 0 where it has none of its own.
int FileCauseOf(int number) {
  namespace err = platform::dao::err;
  switch (number) {
    case err::kFileInUse:
    case err::kDatabaseInUse:
    case err::kLockedOnSave:
    case err::kLockedOnUpdate: return EBUSY;
    case err::kDiskFull: return ENOSPC;
    case err::kReadOnly: return EROFS;
    case err::kFileNotFound: return ENOENT;
    case err::kDiskError: return EIO;
    case err::kDatabaseExists: return EEXIST;
    default: return 0;
  }
}

// A consistent copy of a database in the working folder, made on the held
// connection or on an exclusive one of its own. Empty after the message,
// which gives the failure's own cause: a file cause in the archiver's words,
// else the database error itself (a damaged file, one that is no database).
std::string CopyDatabase(Run& run, const std::string& path) {
  const std::string copy = JoinPath(run.workFolder, std::to_string(++run.copies) + ".MDB");
  // A link another account put in the working folder's place would take
  // the copy out of the folder.
  if (!platform::win::IsSameFolder(run.workFolder, run.workId)) {
    LogF("* Błąd zapisu pliku %s\n", copy.c_str());
    MsgBox("Nie można zarchiwizować bazy danych: katalog roboczy " + run.workFolder +
           " został w czasie archiwizacji zastąpiony czymś innym.\n" +
           platform::win::UnusableFileText(run.workFolder, ELOOP));
    return {};
  }
  try {
    if (run.held && path == run.heldPath) {
      platform::dao::CopyDatabaseTo(*run.held, copy);
    } else {
      platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(path, true);
      platform::dao::CopyDatabaseTo(db, copy);
      db.Close();
    }
    if (TheCopyHook()) TheCopyHook()(path);
    return copy;
  } catch (const platform::dao::CdbException& e) {
    LogF("* Błąd odczytu pliku %s\n", path.c_str());
    if (const int error = FileCauseOf(e.Number())) {
      LogF("  Przyczyna: %s\n", FileErrorCause(error).c_str());
      ShowFileException(path, error);
    } else {
      LogF("  Przyczyna: %s\n", e.Description().c_str());
      ShowDaoError(e);
    }
    return {};
  }
}

// A copy removed from the working folder, never through what another put
// under its name.
void RemoveCopy(const Run& run, const std::string& copy) {
  if (platform::win::IsSameFolder(run.workFolder, run.workId)) ::unlink(copy.c_str());
}

// One file into the archive from source (the file itself or its copy).
int ZipFile(Run& run, const std::string& relative, const std::string& source, const std::string& shownPath,
            std::time_t modified) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    LogF("* Błąd odczytu pliku %s\n", shownPath.c_str());
    ShowFileException(shownPath, error);
    return 2;
  }
  LogF("dodawanie %s (%ld kB)\n", relative.c_str(), static_cast<long>(st.st_size / 1024));
  platform::zip::EntryOptions options = EntryFor(relative, modified);
  options.level = run.level;
  options.sizeHint = static_cast<std::uint64_t>(st.st_size);
  int result = 0;
  if (!run.zip.OpenEntry(options)) {
    LogZipFailure(run, "* Błąd dodawania pliku " + relative + "\n");
    result = 3;
  } else {
    std::vector<char> buffer(kPiece);
    std::uint64_t total = 0;
    while (result == 0) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0) {
        const int error = errno;
        LogF("* Błąd odczytu pliku %s\n", shownPath.c_str());
        ShowFileException(shownPath, error);
        result = 2;
        break;
      }
      if (n == 0) break;
      total += static_cast<std::uint64_t>(n);
      if (!run.zip.Write(buffer.data(), static_cast<std::size_t>(n))) {
        LogZipFailure(run, "* Błąd zip-owania pliku " + relative + "\n");
        result = 5;
      }
    }
    if (result == 0 && total == 0 && !run.zip.Write(buffer.data(), 0)) {
      LogZipFailure(run, "* Błąd zip-owania pustego pliku " + relative + "\n");
      result = 4;
    }
    if (!run.zip.CloseEntry() && result == 0) {
      LogZipFailure(run, "* Błąd zip-owania pliku " + relative + "\n");
      result = 5;
    }
    ++run.entries;
  }
  ::close(fd);
  return result;
}

int ZipFolder(Run& run, const std::string& folder, const std::string& prefix, bool skipOuter) {
  for (const Item& item : ListFolder(folder)) {
    const std::string full = JoinPath(folder, item.name);
    const std::string relative = prefix.empty() ? item.name : prefix + "/" + item.name;
    if (item.folder) {
      platform::zip::EntryOptions options = EntryFor(relative + "/", item.modified);
      if (!run.zip.AddFolder(options)) {
        LogZipFailure(run, "* Błąd zip-owania folderu " + relative + "\n");
        return 6;
      }
      ++run.entries;
      if (const int result = ZipFolder(run, full, relative, false)) return result;
      continue;
    }
    if (!IsArchivedFileName(item.name)) continue;
    // A stray copy in a firm's folder is never taken for the firm's database.
    if (skipOuter && platform::win::EqualsNoCasePl(item.name, "OUTER.MDB")) continue;
    int result = 0;
    if (IsDatabaseFile(item.name)) {
      const std::string copy = CopyDatabase(run, full);
      if (copy.empty()) return 2;
      result = ZipFile(run, relative, copy, full, item.modified);
      RemoveCopy(run, copy);
    } else {
      result = ZipFile(run, relative, full, full, item.modified);
    }
    if (result) return result;
  }
  return 0;
}

// Reads every entry of the written archive to its end, sizes and CRCs checked.
bool ReadBack(const std::string& path, std::uint64_t entries) {
  platform::zip::ZipReader reader;
  if (!reader.Open(path)) return false;
  using platform::zip::ZipStatus;
  std::uint64_t seen = 0;
  std::vector<char> buffer(kPiece);
  ZipStatus s = reader.First();
  for (; s == ZipStatus::Ok; s = reader.Next()) {
    ++seen;
    if (reader.Entry().IsFolder()) continue;
    if (reader.OpenEntry() != ZipStatus::Ok) return false;
    long n;
    while ((n = reader.Read(buffer.data(), buffer.size())) > 0) {
    }
    reader.CloseEntry();
    if (n < 0) return false;
  }
  return s == ZipStatus::End && seen == entries;
}

bool WriteArchive(Run& run, const std::string& path, const std::string& folder, const ArchiveLabel& label,
                  const std::optional<std::string>& outerSource, std::time_t outerModified, mode_t mode) {
  // The zip writer's own aside of path is the one file written: read back and
  // given its mode before the rename.
  if (!run.zip.Create(path)) {
    LogZipFailure(run, "* Nie udało się otworzyć pliku zip\n");
    return false;
  }
  bool error = false;
  platform::zip::EntryOptions options;
  options.name = kLabelEntryName;
  options.level = run.level;
  options.externalAttributes = 0;
  options.dosDateTime = platform::zip::DosDateTimeFromTime(Now());
  if (!run.zip.OpenEntry(options)) {
    LogZipFailure(run, "* Nie udało się utworzyć pliku-etykiety\n");
    error = true;
  } else {
    const auto bytes = label.ToBytes();
    if (!run.zip.Write(bytes.data(), bytes.size())) {
      LogZipFailure(run, "* Błąd zip-owania pliku-etykiety\n");
      error = true;
    } else if (!run.zip.CloseEntry()) {
      LogZipFailure(run, "* Błąd zip-owania pliku-etykiety\n");
      error = true;
    }
    ++run.entries;
  }
  if (!error) error = ZipFolder(run, folder, "", outerSource.has_value()) != 0;
  if (!error && outerSource) {
    const std::string copy = CopyDatabase(run, *outerSource);
    error = copy.empty() || ZipFile(run, "OUTER.MDB", copy, *outerSource, outerModified) != 0;
    if (!copy.empty()) RemoveCopy(run, copy);
  }
  if (error) {
    run.zip.Abandon();
    return false;
  }
  if (!run.zip.Finish(label.ToText())) {
    LogZipFailure(run, "* Nie udało się zamknąć pliku zip\n");
    return false;
  }
  // Never more readable than the books it copies.
  run.zip.SetMode(mode & 0666);
  if (!ReadBack(run.zip.temporaryPath(), run.entries)) {
    run.zip.Abandon();
    LogText("* Nie udało się zamknąć pliku zip\n");
    return false;
  }
  if (!run.zip.Commit()) {
    const int err = run.zip.error();
    run.zip.Abandon();
    LogText("* Nie udało się zamknąć pliku zip\n");
    ShowFileException(path, err ? err : EIO);
    return false;
  }
  return true;
}

}  // namespace

CopyHook SetArchiveCopyHook(CopyHook hook) { return std::exchange(TheCopyHook(), std::move(hook)); }

bool IsArchivedFileName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  if (name.find('.') == std::string::npos) return !platform::win::EqualsNoCasePl(name, kLabelEntryName);
  const std::string ext = Extension(name);
  return ext == "MDB" || ext == "TSU" || ext == "INI" || ext == "PAL" || ext == "RTF";
}

bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::string ProposeArchivePath(const std::string& archiveFolder, int kind, std::int32_t id, bool appendDate,
                               std::time_t start) {
  std::string suffix;
  if (appendDate) {
    std::tm local{};
    localtime_r(&start, &local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "_%04d%02d%02d_%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    suffix = buffer;
  }
  if (kind == 0) return JoinPath(archiveFolder, "FULLDB" + suffix + ".kbak");
  char number[16];
  std::snprintf(number, sizeof number, "%04ld", static_cast<long>(id));
  return JoinPath(archiveFolder, std::string(kind == 1 ? "FRM" : "WSL") + number + suffix + ".kbak");
}

// The designed text and what can be done meanwhile: the firms and owners
// nobody uses are archived one by one.
const char* const kWholeDatabaseInUseText =
    "Nie można zarchiwizować bazy danych, bo jest aktualnie używana.\nZamknij główną aplikację "
    "Kalderów i spróbuj ponownie.\nDane firm i właścicieli, których nikt teraz nie używa, można "
    "zarchiwizować pojedynczo: Archiwizuj ▸ Dane firmy... lub Dane właściciela...";

std::string PartInUseText(const std::string& action, int kind) {
  const bool firm = kind == 1;
  return "Nie można " + action + (firm ? " firmy, bo jej" : " właściciela, bo jego") +
         " baza danych jest aktualnie używana.\nZamknij okna " + (firm ? "tej firmy" : "tego właściciela") +
         " w programie Kalder VX na wszystkich stanowiskach i spróbuj ponownie.";
}

std::string FileErrorCause(int error) {
  using platform::win::FileFault;
  const FileFault fault = platform::win::ClassifyFileError(error);
  if (fault == FileFault::kInUse || fault == FileFault::kLocked)
    return "plik jest aktualnie używany przez inna aplikację";
  return platform::win::FileErrorText(error);
}

void ShowFileException(const std::string& file, int error) {
  MsgBox("Problem z plikiem: \"" + file + "\"\nPrzyczyna: " + FileErrorCause(error));
}

bool ArchiveDatabase(const std::string& databaseFolder, const std::string& archiveFolder, int kind,
                     const ObjInfo& obj, const SavePathChooser& choosePath) {
  ClearLog();
  // Before anything else: no restore in the folder meanwhile (another
  // archiving may run beside this one). A restore cut off during its moves
  // left a mixed folder: it is undone first, and while it cannot be,
  // nothing is archived.
  FolderRunLock lock;
  if (!StartArchiverRun(databaseFolder, lock, false)) return false;
  const bool whole = kind == 0;
  const std::string heldPath = whole ? JoinPath(databaseFolder, "MAIN.MDB")
                               : kind == 1 ? FirmDatabasePathIn(databaseFolder, obj.Id())
                                           : OwnerDatabasePathIn(databaseFolder, obj.Id());
  // The folder's settings go into the archive only as the folder's own file.
  if (const std::string unusable = whole ? UnusableDatabaseIniText(databaseFolder) : "";
      !unusable.empty()) {
    LogText("* " + unusable + "\n");
    MsgBox("Nie można zarchiwizować bazy danych.\n" + unusable);
    return false;
  }
  Run run;
  platform::dao::CdbDatabase held;
  try {
    held = GetDbEngine().OpenDatabase(heldPath, true);
  } catch (const platform::dao::CdbException& e) {
    if (e.Number() == platform::dao::err::kFileInUse || e.Number() == platform::dao::err::kDatabaseInUse) {
      if (whole)
        MsgBox(kWholeDatabaseInUseText);
      else
        MsgBox(PartInUseText("zarchiwizować", kind));
    } else if (whole || e.Number() == platform::dao::err::kCannotLock) {
      // A lock that cannot be taken names its file and why.
      ShowDaoError(e);
    } else {
      LogText("* Nie udało się zapisać pliku MDB\n");
    }
    return false;
  }
  run.held = &held;
  run.heldPath = heldPath;

  const std::string path = choosePath(ProposeArchivePath(archiveFolder, kind, obj.Id(), Options().appendDate, Now()));
  if (path.empty()) return false;
  LogF(">>> Archiwizacja do %s:\n", path.c_str());

  std::string work =
      JoinPath(databaseFolder, std::string(kWorkFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX");
  // The folder's mode, as everything the run makes in the database folder.
  const bool made = ::mkdtemp(work.data()) != nullptr;
  if (!made || !platform::win::IdentifyOwnFolder(work, run.workId) ||
      !platform::win::SetNewFolderMode(work)) {
    const int error = errno;
    if (made) ::rmdir(work.c_str());
    LogText("* Nie udało się zapisać pliku MDB\n");
    ShowFileException(databaseFolder, error);
    return false;
  }
  run.workFolder = work;
  run.level = Options().maxCompression ? 9 : -1;

  ArchiveLabel label;
  label.generation = static_cast<std::uint8_t>(ReadDbGeneration(databaseFolder));
  label.consistent = IsDbModifying(databaseFolder) ? 0 : 1;
  label.created = static_cast<std::uint32_t>(Now());
  label.kind = static_cast<std::uint8_t>(kind);
  label.folder = obj.folder;
  if (!whole) {
    label.name = obj.name;
    label.alias = obj.alias;
    label.nip = obj.nip;
  }
  struct stat st {};
  ::stat(heldPath.c_str(), &st);
  const std::string folder = whole ? databaseFolder
                             : kind == 1 ? FirmFolderIn(databaseFolder, obj.Id())
                                         : OwnerFolderIn(databaseFolder, obj.Id());
  const bool written = WriteArchive(run, path, folder, label, whole ? std::nullopt : std::optional(heldPath),
                                    st.st_mtime, st.st_mode);
  std::error_code ec;
  if (platform::win::IsSameFolder(work, run.workId)) std::filesystem::remove_all(work, ec);
  held.Close();
  if (!written) return false;
  LogText("Pomyślne zakończenie archiwizacji\n");
  const PackedDate today = GetToday().ToPacked();
  bool dated = WriteAnyBackupDate(databaseFolder, today);
  if (whole) dated = WriteFullBackupDate(databaseFolder, today) && dated;
  return dated;
}

}  // namespace backup
