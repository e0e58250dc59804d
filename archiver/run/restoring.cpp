// A restore keeps these rules, wherever it is cut off:
//  1. Nothing is written before every entry's name and the archive's bounds
//     (entries, bytes, ratio, free space) are checked; a name that climbs,
//     is absolute, is a link, holds a control character (which would split
//     a journal line) or is not valid text refuses the archive, as do a
//     name given twice and a file and a folder of one name.
//  2. Until the journal exists only the staging folder is written:
//     every file unpacked there whole and synced, every database opened and
//     quick-checked, a newer one than this program's refused, an older
//     firm's or owner's file brought up there by the steps of its kind. A cut
//     leaves the live folder as it was; the next start removes the staging
//     folder.
//  3. Every live database the restore replaces is held open exclusively
//     before the journal is written; one in use anywhere stops the restore,
//     as does anything but a folder where a folder is to be made or on the
//     way, and anything but a regular file where a file goes.
//  4. The journal, written whole and synced before the first move, names
//     each folder to make and each move (live, staged, aside, existed).
//  5. Each move renames the live file aside, then the staged file into
//     place: a name holds its old file, its new one, or nothing while the
//     old one is aside, and the journal knows which.
//  6. Undo puts every old file back and the run's new files back where they
//     were staged, in reverse; each of its steps can run again after a cut.
//     A failed move undoes at once; a journal found by the next run is undone
//     before anything else. A step Undo cannot take (another account's
//     files) keeps the journal and the staging folder: the folder stays as
//     it is and the user is told whose files they are.
//  7. Removing the journal, after the moved files' folders are synced, is
//     the moment the restored folder counts; files the archive lacks stay.
//  8. The whole run holds the folder's run lock exclusively (runlock.h):
//     nobody else undoes, archives or clears its staging meanwhile, on any
//     workstation. Everything it makes (staging folder, journal, folders and
//     files) takes the folder's mode, the group's in a folder it shares.
#include "archiver/run/restoring.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/run/archiving.h"
#include "archiver/run/runlock.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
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
#include "upgrade/steps/fileupgrade.h"

namespace backup {

namespace {

using platform::win::JoinPath;
using platform::zip::ZipStatus;

MoveHook& Hook() {
  static MoveHook hook;
  return hook;
}

// Writes all of data; false with errno set (a short write of a full disk
// gives ENOSPC).
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name of an entry in the live folder's letter case where an entry of the
// same name exists there, else as given.
std::string LiveName(const std::string& folder, const std::string& name) {
  if (Exists(JoinPath(folder, name))) return name;
  std::string found = name;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      if (platform::win::EqualsNoCasePl(e->d_name, name)) {
        found = e->d_name;
        break;
      }
    }
    ::closedir(dir);
  }
  return found;
}

// An archive's entry checked: its path components, or why it is refused.
struct Checked {
  std::vector<std::string> parts;
  bool folder = false;
  bool skip = false;  // the label, or a name this program never archives
  bool refused = false;
};

Checked CheckName(const platform::zip::ZipEntry& entry) {
  Checked out;
  const std::string name =
      entry.utf8Name ? entry.name : platform::win::ToUtf8(entry.name, platform::win::CodePage::Windows1250);
  if (entry.name.empty() || entry.name.find('\0') != std::string::npos || entry.IsSymbolicLink() ||
      name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':') || HasControlCharacter(name) ||
      (entry.utf8Name && !platform::win::IsValidUtf8(entry.name))) {
    out.refused = true;
    return out;
  }
  out.folder = name.back() == '/' || name.back() == '\\';
  std::string part;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (part == "..") out.refused = true;
      if (!part.empty() && part != ".") {
        if (part[0] == '.') out.skip = true;
        out.parts.push_back(part);
      }
      part.clear();
    } else {
      part += name[i];
    }
  }
  if (out.parts.empty()) out.refused = true;
  if (!out.refused && out.parts.size() == 1 && !out.folder &&
      platform::win::EqualsNoCasePl(out.parts[0], kLabelEntryName))
    out.skip = true;
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

// One file to move into place: paths relative to the database folder.
struct Move {
  std::string live;
  std::string staged;
  std::string aside;
  bool existed = false;
};

struct Journal {
  std::vector<std::string> folders;  // made by the run, parents first
  std::vector<Move> moves;
  // The lines of a journal read back that named them, from 1.
  std::vector<std::size_t> folderLines, moveLines;
};

std::string JournalText(const Journal& j) {
  std::string text;
  for (const auto& f : j.folders) text += "D\t" + f + "\n";
  for (const auto& m : j.moves)
    text += "F\t" + m.live + "\t" + m.staged + "\t" + m.aside + "\t" + (m.existed ? "1" : "0") + "\n";
  return text;
}

// A line of a journal read back that the run cannot have written, and why.
struct JournalDamage {
  std::size_t line = 0;
  std::string reason;
};

// The staging folder's name in the database folder (".archiver-restore").
std::string StagingName(const std::string& db) {
  const std::string staging = RestoreStagingPath(db);
  return staging.substr(staging.rfind('/') + 1);
}

// Whether a path of the journal is one the run writes for a live file or
// folder: relative to the database folder, of names an archive's entry
// gives (none empty, none beginning with '.', so neither ".", "..", the
// staging folder nor the run's other files), without a backslash.
bool IsLivePath(const std::string& path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part[0] == '.' || part.find('\\') != std::string_view::npos) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Whether a path of the journal is the staging folder's entry the run
// names so: "<staging>/<prefix><number>".
bool IsStagingEntry(const std::string& db, const std::string& path, const char* prefix) {
  const std::string head = StagingName(db) + "/" + prefix;
  if (path.size() <= head.size() || path.compare(0, head.size(), head) != 0) return false;
  return std::all_of(path.begin() + static_cast<std::ptrdiff_t>(head.size()), path.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// A journal read back: every line one the run writes, whole, or the first
// that is not. Nothing is looked at in the folder yet.
std::optional<JournalDamage> ParseJournal(const std::string& db, const std::string& text, Journal& j) {
  std::size_t number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const auto damaged = [&](const std::string& reason) { return JournalDamage{number, reason}; };
    const auto notLive = [&](const std::string& path) {
      return damaged("ścieżka \"" + path + "\" nie wskazuje pliku ani katalogu, które odtwarzanie zapisuje w " +
                     "katalogu bazy danych");
    };
    const auto notStaged = [&](const std::string& path) {
      return damaged("ścieżka \"" + path + "\" nie wskazuje pliku katalogu roboczego odtwarzania");
    };
    if (f.size() == 2 && f[0] == "D") {
      if (!IsLivePath(f[1])) return notLive(f[1]);
      j.folders.push_back(f[1]);
      j.folderLines.push_back(number);
    } else if (f.size() == 5 && f[0] == "F" && (f[4] == "0" || f[4] == "1")) {
      if (!IsLivePath(f[1])) return notLive(f[1]);
      if (!IsStagingEntry(db, f[2], "")) return notStaged(f[2]);
      if (!IsStagingEntry(db, f[3], "aside")) return notStaged(f[3]);
      j.moves.push_back({f[1], f[2], f[3], f[4] == "1"});
      j.moveLines.push_back(number);
    } else {
      return damaged("to nie jest wiersz, jaki zapisuje odtwarzanie archiwum");
    }
  }
  return std::nullopt;
}

// What Undo could not do: a file it could not move back (from, to), a
// folder it could not look into, or a folder of the run it could not
// remove; and why.
struct UndoFailure {
  enum Step { kMove, kLook, kRemove } step = kMove;
  std::string path;
  std::string to;
  int error = 0;
};

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The folder that holds a path of the journal (relative to the database
// folder), opened one component at a time without following a link: a link
// put into the folder after the journal was checked leads nowhere. Its fd
// is -1 with error set when a component is missing (ENOENT), is a link or
// no folder (ENOTDIR) or cannot be looked into.
class HoldingFolder {
 public:
  HoldingFolder(const std::string& db, const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    leaf_ = relative.substr(slash == std::string::npos ? 0 : slash + 1);
    fd_ = ::open(db.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (fd_ >= 0 && slash != std::string::npos && start <= slash) {
      const std::size_t next = relative.find('/', start);
      const std::string part = relative.substr(start, next - start);
      const int fd = ::openat(fd_, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      const int error = errno;
      ::close(fd_);
      fd_ = fd;
      errno = error;
      start = next + 1;
    }
    error_ = fd_ < 0 ? errno : 0;
  }
  ~HoldingFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  HoldingFolder(const HoldingFolder&) = delete;
  HoldingFolder& operator=(const HoldingFolder&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }
  const char* leaf() const { return leaf_.c_str(); }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string leaf_;
};

// Whether every path a journal read back names stands as the run left it:
// each folder on the way a folder (no link), a live or staged file a
// regular file and a folder of the run a folder, where they stand. The
// first line that does not; a folder that cannot be looked into sets look.
std::optional<JournalDamage> CheckJournalPaths(const std::string& db, const Journal& j,
                                               std::optional<UndoFailure>& look) {
  const auto check = [&](const std::string& relative, bool folder, std::size_t line) -> std::optional<JournalDamage> {
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = relative.find('/', start);
      const std::string path = JoinPath(db, relative.substr(0, slash));
      const bool last = slash == std::string::npos;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && !look) look = UndoFailure{UndoFailure::kLook, ParentOf(path), {}, errno};
        return std::nullopt;
      }
      const bool wanted = last && !folder ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
      if (!wanted) {
        const std::string kind = last && !folder ? "zwykłym plikiem" : "katalogiem";
        const std::string is = S_ISLNK(st.st_mode) ? "jest dowiązaniem symbolicznym, a nie " + kind : "nie jest " + kind;
        return JournalDamage{line, last ? "\"" + path + "\" " + is
                                        : "ścieżka \"" + relative + "\" prowadzi przez \"" + path + "\", który " + is};
      }
      if (last) return std::nullopt;
      start = slash + 1;
    }
  };
  for (std::size_t i = 0; i < j.folders.size(); ++i)
    if (auto damage = check(j.folders[i], true, j.folderLines[i])) return damage;
  for (std::size_t i = 0; i < j.moves.size(); ++i) {
    const Move& m = j.moves[i];
    for (const std::string* path : {&m.live, &m.staged, &m.aside})
      if (auto damage = check(*path, false, j.moveLines[i])) return damage;
  }
  return std::nullopt;
}

// The staging folder, where the old files wait: a link put in its place
// would take the moves out of the folder.
std::optional<UndoFailure> CheckStagingStands(const std::string& db) {
  const std::string staging = RestoreStagingPath(db);
  struct stat st {};
  if (::lstat(staging.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    return UndoFailure{UndoFailure::kLook, staging, {}, S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR};
  return std::nullopt;
}

// Puts the old files back: undoes every move the journal names, in reverse,
// an added file going back where it was staged (nothing is deleted); each
// step can run again after a cut-off. Every step goes through the folders
// without following a link. The first step that failed, when one did (the
// others are done all the same): then the journal must stay.
std::optional<UndoFailure> Undo(const std::string& db, const Journal& j) {
  if (std::optional<UndoFailure> staging = CheckStagingStands(db)) return staging;
  std::optional<UndoFailure> failure;
  const auto failed = [&](UndoFailure::Step step, const std::string& path, int error, const std::string& to = {}) {
    if (!failure) failure = UndoFailure{step, path, to, error};
  };
  // Whether a path stands there; a folder that refuses the look is a
  // failure, never taken for a missing file.
  const auto stands = [&](const HoldingFolder& at, const std::string& path, bool& there) {
    there = false;
    if (at.fd() < 0) {
      if (at.error() == ENOENT) return true;
      failed(UndoFailure::kLook, ParentOf(path), at.error());
      return false;
    }
    struct stat st {};
    there = ::fstatat(at.fd(), at.leaf(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT) failed(UndoFailure::kLook, ParentOf(path), errno);
    return there || errno == ENOENT;
  };
  const auto move = [&](const HoldingFolder& from, const std::string& fromPath, const HoldingFolder& to,
                        const std::string& toPath) {
    const int error = to.fd() < 0 ? to.error()
                      : ::renameat(from.fd(), from.leaf(), to.fd(), to.leaf()) != 0 ? errno
                                                                                   : 0;
    if (error != 0) failed(UndoFailure::kMove, fromPath, error, toPath);
  };
  for (auto m = j.moves.rbegin(); m != j.moves.rend(); ++m) {
    const std::string live = JoinPath(db, m->live);
    const HoldingFolder liveAt(db, m->live);
    bool there = false;
    if (m->existed) {
      const HoldingFolder asideAt(db, m->aside);
      if (stands(asideAt, JoinPath(db, m->aside), there) && there) move(asideAt, JoinPath(db, m->aside), liveAt, live);
    } else {
      const HoldingFolder stagedAt(db, m->staged);
      bool moved = false;
      if (stands(stagedAt, JoinPath(db, m->staged), there) && !there && stands(liveAt, live, moved) && moved)
        move(liveAt, live, stagedAt, JoinPath(db, m->staged));
    }
    platform::win::SyncFolderOf(live);
  }
  for (auto f = j.folders.rbegin(); f != j.folders.rend(); ++f) {
    const std::string folder = JoinPath(db, *f);
    const HoldingFolder at(db, *f);
    const int error = at.fd() < 0 ? at.error()
                      : ::unlinkat(at.fd(), at.leaf(), AT_REMOVEDIR) != 0 ? errno
                                                                         : 0;
    if (error != 0 && error != ENOENT) failed(UndoFailure::kRemove, folder, error);
  }
  return failure;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Empties the way for a new staging folder: the old one removed, or, when
// this account cannot empty it (another account's of an older run, 0700),
// set aside under a name of its own that its owner's next run removes.
// False with errno set when neither can be done.
constexpr const char* kOldStagingPrefix = ".archiver-restore-old-";

bool ClearStaging(const std::string& db) {
  const std::string staging = RestoreStagingPath(db);
  struct stat st {};
  if (::lstat(staging.c_str(), &st) != 0) return true;
  // Anything but a folder under the name (a link another account put
  // there) is left as it is, and no restore stages through it.
  if (!S_ISDIR(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
    return false;
  }
  RemoveTree(staging);
  if (!Exists(staging)) return true;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = JoinPath(db, kOldStagingPrefix + std::to_string(n));
    if (Exists(aside)) continue;
    if (::rename(staging.c_str(), aside.c_str()) == 0) return true;
    if (errno != EEXIST && errno != ENOTEMPTY) return false;
  }
  errno = EEXIST;
  return false;
}

std::string AccountOf(uid_t uid) {
  const passwd* pw = ::getpwuid(uid);
  return pw ? pw->pw_name : std::to_string(uid);
}

// A cut restore that could not be undone: the log's lines and the message,
// naming the file, why, whose files they are and what to do. The folder is
// left as it is, journal and all.
void TellUndoFailure(const std::string& db, const UndoFailure& f) {
  // A staging name that is a link or no folder names itself.
  const std::string unusable = f.error == ELOOP || f.error == ENOTDIR
                                   ? platform::win::UnusableFileText(f.path, f.error)
                                   : "";
  const std::string cause = unusable.empty() ? FileErrorCause(f.error) : unusable;
  std::string what;
  // The folder this account may not write in (or look into).
  std::string refusing;
  switch (f.step) {
    case UndoFailure::kMove:
      LogF("* Nie udało się cofnąć odtwarzania archiwum: plik %s nie wrócił na miejsce %s\n", f.path.c_str(),
           f.to.c_str());
      what = "plik \"" + f.path + "\" nie wrócił na swoje miejsce \"" + f.to + "\".";
      refusing = ParentOf(f.path);
      if (::access(refusing.c_str(), W_OK | X_OK) == 0) refusing = ParentOf(f.to);
      break;
    case UndoFailure::kLook:
      LogF("* Nie udało się cofnąć odtwarzania archiwum: nie można odczytać katalogu %s\n", f.path.c_str());
      what = "nie można odczytać zawartości katalogu \"" + f.path + "\".";
      refusing = f.path;
      break;
    case UndoFailure::kRemove:
      LogF("* Nie udało się cofnąć odtwarzania archiwum: nie można usunąć katalogu %s\n", f.path.c_str());
      what = "nie można usunąć katalogu \"" + f.path + "\".";
      refusing = ParentOf(f.path);
      break;
  }
  LogF("  Przyczyna: %s\n", cause.c_str());
  std::string text = "Nie udało się cofnąć przerwanego odtwarzania archiwum w katalogu " + db + ": " + what;
  text += "\nPrzyczyna: " + cause + "\n";
  if (f.error == EACCES || f.error == EPERM) {
    struct stat st {};
    const std::string owner = ::stat(refusing.c_str(), &st) == 0 ? AccountOf(st.st_uid) : std::string("?");
    text += "Katalog " + refusing + " należy do konta " + owner + ", a konto " + AccountOf(::geteuid()) +
            (f.step == UndoFailure::kLook ? " nie może go odczytać" : " nie może w nim zapisywać") +
            ". Uruchom Archiwizator na koncie " + owner +
            " albo nadaj grupie prawo zapisu w tym katalogu (chmod g+rwX).\n";
  } else {
    text += "Usuń przyczynę i uruchom Archiwizator ponownie.\n";
  }
  text += "Do tego czasu katalog bazy danych pozostaje taki, jaki jest, i program go nie otworzy.";
  MsgBox(text);
}

// Opens a live database exclusively (a killed writer's journal rolled back);
// false after the busy message when it is open anywhere.
bool HoldLive(const std::string& path, std::vector<platform::dao::CdbDatabase>& held, int kind) {
  try {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(path, true);
    HasDbTag(db);
    held.push_back(db);
    return true;
  } catch (const platform::dao::CdbException& e) {
    if (e.Number() == platform::dao::err::kFileInUse || e.Number() == platform::dao::err::kDatabaseInUse) {
      if (kind == 0)
        MsgBox("Nie można odtworzyć (tj. nadpisać) bazy danych, bo jest aktualnie używana.\nZamknij główną "
               "aplikację Kalderów i spróbuj ponownie.");
      else
        MsgBox(PartInUseText("odtworzyć (tj. nadpisać)", kind));
    } else {
      ShowDaoError(e);
    }
    return false;
  }
}

void Refuse(const std::string& output) {
  LogF("* Nie udało się utworzyć pliku %s\n", output.c_str());
  LogText("* Nie udało się odczytać wszystkich plików z archiwum\n");
}

// A file that could not be made: the designed line, its cause and the
// file-error message.
void CannotCreate(const char* line, const std::string& path, int error) {
  LogF(line, path.c_str());
  // A link or another kind of file under the run's own name names itself.
  const std::string unusable = error == ELOOP || error == ENOTDIR || error == EISDIR
                                   ? platform::win::UnusableFileText(path, error)
                                   : "";
  if (!unusable.empty()) {
    LogF("  Przyczyna: %s\n", unusable.c_str());
    MsgBox("Problem z plikiem: \"" + path + "\"\nPrzyczyna: " + unusable);
    return;
  }
  LogF("  Przyczyna: %s\n", FileErrorCause(error).c_str());
  ShowFileException(path, error);
}

// What stands in the live folder where the archive has a folder (or a file)
// and the run can neither make that of nor pass through: the restore is
// refused before its journal, naming it, and nothing is moved.
void RefuseInTheWay(const std::string& path, mode_t mode, bool folder) {
  LogF(folder ? "* Nie udało się utworzyć katalogu %s\n" : "* Nie udało się utworzyć pliku %s\n", path.c_str());
  const std::string is = S_ISLNK(mode)   ? "jest dowiązaniem symbolicznym" + platform::win::LinkTargetText(path)
                         : S_ISREG(mode) ? "jest zwykłym plikiem"
                         : S_ISDIR(mode) ? "jest katalogiem"
                                         : "nie jest ani zwykłym plikiem, ani katalogiem";
  const std::string cause = "Plik " + path + " " + is + ", a archiwum ma w tym miejscu " +
                            (folder ? "katalog" : "plik") + "; niczego nie przeniesiono.";
  LogF("  Przyczyna: %s\n", cause.c_str());
  MsgBox("Problem z plikiem: \"" + path + "\"\nPrzyczyna: " + cause);
}

const char* KindText(int kind) { return kind == 0 ? "" : kind == 1 ? " firmy" : " właściciela"; }

// An archive of a newer program than this one.
void RefuseNewer(int kind, const std::string& live, int found, int supported) {
  LogF("* Nie odtworzono pliku %s\n", live.c_str());
  LogF("* Baza danych%s w archiwum ma wersję %d, nowszą niż obsługuje ta wersja programu (%d). Trzeba "
       "zainstalować nowszą wersję programu.\n",
       KindText(kind), found, supported);
}

// A staged database opened through the layer: quick check and version mark.
// The mark, or -1 after the log line when it is damaged.
int CheckStagedDatabase(const std::string& staged, const std::string& live) {
  try {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(staged, true, true);
    const bool ok = platform::dao::QuickCheckDatabase(db);
    const int tag = HasDbTag(db) ? GetDbTag(db) : 0;
    db.Close();
    if (ok) return tag;
  } catch (const platform::dao::CdbException&) {
  }
  LogF("* Nie odtworzono pliku %s\n", live.c_str());
  LogText("* Plik bazy danych w archiwum jest uszkodzony\n");
  return -1;
}

bool CheckVersion(int found, int wanted, const std::string& live) {
  if (found == wanted) return true;
  LogF("* Nie odtworzono pliku %s\n", live.c_str());
  LogF("* Wersja bazy danych w archiwum (%d) jest inna niż wymagana (%d)\n", found, wanted);
  return false;
}

// A firm's or owner's file that the steps cannot bring up alone: the way
// back is the whole database of that time, which the start-up upgrades.
void RefuseUnconvertible(int kind, const std::string& live, int found, int wanted) {
  const char* whose = KindText(kind);
  LogF("* Nie odtworzono pliku %s\n", live.c_str());
  LogF("* Bazy danych%s w archiwum (wersja %d) ta wersja programu nie potrafi zmodyfikować do wersji %d.\n", whose,
       found, wanted);
  LogF("  Można odtworzyć w pustym katalogu całą bazę danych z archiwum z tego samego czasu: przy uruchomieniu "
       "program zmodyfikuje ją do bieżącej wersji. Dane%s z tak odtworzonej bazy można potem zarchiwizować i "
       "odtworzyć tutaj.\n",
       whose);
}

class Restorer {
 public:
  Restorer(std::string db, int kind, const ObjInfo& obj) : db_(std::move(db)), kind_(kind), obj_(obj) {
    staging_ = RestoreStagingPath(db_);
  }
  ~Restorer() {
    for (auto& h : held_) h.Close();
    if (stagingFd_ >= 0) ::close(stagingFd_);
    // Only the folder this run made, never what another put in its place.
    if (stagingFd_ >= 0 && !HasUnfinishedRestore(db_) &&
        platform::win::IsSameFolder(staging_, stagingId_))
      RemoveTree(staging_);
  }

  bool Run(const std::string& archive);

 private:
  // The live path (relative to the database folder) of an archive's entry.
  std::string LiveRelative(const std::vector<std::string>& parts) const;
  bool Unpack(const std::string& archive);
  bool Check();
  // A firm's or owner's file of an older version brought up where it is
  // staged, before anything is moved.
  bool UpgradeStaged();
  bool MoveIntoPlace();
  // Whether the staging folder is still the one this run made: false after
  // the message when anything else stands under its name.
  bool StagingStands();

  std::string db_;
  int kind_;
  ObjInfo obj_;
  std::string staging_;
  platform::win::FolderIdentity stagingId_;
  int stagingFd_ = -1;
  std::vector<platform::dao::CdbDatabase> held_;
  std::vector<std::pair<std::string, std::string>> staged_;  // live relative, staged path
  std::set<std::string> folders_;                            // live relative folders of the archive
  // The staged firm's or owner's file, its version and the steps it needs.
  std::string stagedFile_;
  int stagedVersion_ = 0;
  std::vector<int> upgradeSteps_;
};

std::string Restorer::LiveRelative(const std::vector<std::string>& parts) const {
  if (kind_ == 0) return Join(parts, parts.size());
  if (parts.size() == 1 && platform::win::EqualsNoCasePl(parts[0], "OUTER.MDB")) {
    const std::string path = kind_ == 1 ? FirmDatabasePathIn("", obj_.Id()) : OwnerDatabasePathIn("", obj_.Id());
    return path[0] == '/' ? path.substr(1) : path;
  }
  return std::string(kind_ == 1 ? "BUSINESS/" : "PERSON/") + obj_.folder + "/" + Join(parts, parts.size());
}

bool Restorer::Unpack(const std::string& archive) {
  platform::zip::ZipReader zip;
  if (!zip.Open(archive)) {
    LogText("* Błąd otwierania archiwum\n");
    return false;
  }
  // First the names and the bounds, before anything is written.
  std::set<std::string> seen;
  // The files and the folders the entries make (without letter case): a
  // file and a folder of one name cannot both be put in place, and a run
  // cut between them would leave a journal no start could undo.
  std::set<std::string> fileKeys, folderKeys;
  std::uint64_t count = 0, total = 0;
  ZipStatus s = zip.First();
  for (; s == ZipStatus::Ok; s = zip.Next()) {
    const Checked c = CheckName(zip.Entry());
    const std::string shown = JoinPath(db_, zip.Entry().name);
    if (c.refused) {
      Refuse(shown);
      return false;
    }
    if (c.skip) continue;
    const std::string key = platform::win::ToUpperPl(LiveRelative(c.parts));
    bool clash = false;
    for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
      clash = clash || fileKeys.count(key.substr(0, slash)) != 0;
      folderKeys.insert(key.substr(0, slash));
    }
    if (c.folder) {
      clash = clash || fileKeys.count(key) != 0;
      folderKeys.insert(key);
    } else {
      clash = clash || folderKeys.count(key) != 0;
      fileKeys.insert(key);
    }
    if (clash || !seen.insert(key).second || ++count > Limits().maxEntries) {
      Refuse(shown);
      return false;
    }
    total += zip.Entry().size;
    if (total > Limits().maxBytes) {
      Refuse(shown);
      return false;
    }
  }
  if (s != ZipStatus::End) {
    LogText("* Błąd odczytu zawartości archiwum\n");
    LogText("* Nie udało się odczytać wszystkich plików z archiwum\n");
    return false;
  }
  // A read-only folder, or one the user may not write in, is told so: its
  // free space reads as none.
  if (::access(db_.c_str(), W_OK) != 0) {
    const int error = errno;
    LogF("* Nie można odtworzyć archiwum w katalogu %s: %s\n", db_.c_str(), FileErrorCause(error).c_str());
    ShowFileException(db_, error);
    return false;
  }
  if (const std::uint64_t free = GetFreeDiskSpace(db_); free < total + Limits().spareBytes) {
    LogF("* Nie można odtworzyć archiwum w katalogu %s: %s\n", db_.c_str(), FileErrorCause(ENOSPC).c_str());
    LogF("  Potrzeba %llu kB, wolne jest %llu kB\n",
         static_cast<unsigned long long>((total + Limits().spareBytes) / 1024),
         static_cast<unsigned long long>(free / 1024));
    ShowFileException(db_, ENOSPC);
    return false;
  }
  // The folder's mode (the group's in a folder it shares), so every account
  // of the group can put a cut restore back.
  if (!ClearStaging(db_) || !platform::win::CreateNewFolder(staging_) ||
      !platform::win::IdentifyOwnFolder(staging_, stagingId_)) {
    CannotCreate("* Nie udało się utworzyć katalogu %s\n", staging_, errno);
    return false;
  }
  // Every staged file is made in the folder made here, whatever comes to
  // stand under its name.
  stagingFd_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (stagingFd_ < 0 || !StagingStands()) return false;
  int n = 0;
  std::vector<char> buffer(65535);
  for (s = zip.First(); s == ZipStatus::Ok; s = zip.Next()) {
    const platform::zip::ZipEntry& entry = zip.Entry();
    const Checked c = CheckName(entry);
    if (c.skip) continue;
    const std::string live = LiveRelative(c.parts);
    if (c.folder) {
      folders_.insert(live);
      continue;
    }
    const std::size_t slash = live.rfind('/');
    if (slash != std::string::npos) folders_.insert(live.substr(0, slash));
    LogF("Rozpakowywanie %s\n", Join(c.parts, c.parts.size()).c_str());
    const std::string stagedName = std::to_string(n++);
    const std::string staged = JoinPath(staging_, stagedName);
    const std::string output = JoinPath(db_, live);
    int fd = ::openat(stagingFd_, stagedName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::fchmod(fd, platform::win::NewFileMode(staging_)) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      fd = -1;
    }
    if (fd < 0) {
      CannotCreate("* Nie udało się utworzyć pliku %s\n", output, errno);
      LogText("* Nie udało się odczytać wszystkich plików z archiwum\n");
      return false;
    }
    bool ok = true;
    const ZipStatus opened = zip.OpenEntry({.maxSize = entry.size, .maxRatio = Limits().maxRatio});
    if (opened != ZipStatus::Ok) {
      LogF("* Nie udało się otworzyć spakowanego pliku %s\n", Join(c.parts, c.parts.size()).c_str());
      ok = false;
    } else {
      long got;
      while ((got = zip.Read(buffer.data(), buffer.size())) > 0) {
        if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
          CannotCreate("* Nie udało się utworzyć pliku %s\n", output, errno);
          ok = false;
          break;
        }
      }
      if (ok && got < 0) {
        LogF("* Błąd rozpakowywania pliku %s\n", output.c_str());
        ok = false;
      }
      zip.CloseEntry();
    }
    if (ok && ::fsync(fd) != 0) {
      CannotCreate("* Nie udało się utworzyć pliku %s\n", output, errno);
      ok = false;
    }
    const std::time_t t = platform::zip::TimeFromDosDateTime(entry.dosDateTime);
    if (t >= 0) {
      const timespec times[2] = {{t, 0}, {t, 0}};
      ::futimens(fd, times);
    }
    ::close(fd);
    if (!ok) {
      LogText("* Nie udało się odczytać wszystkich plików z archiwum\n");
      return false;
    }
    staged_.emplace_back(live, staged);
  }
  if (s != ZipStatus::End) {
    LogText("* Błąd odczytu zawartości archiwum\n");
    LogText("* Nie udało się odczytać wszystkich plików z archiwum\n");
    return false;
  }
  return true;
}

bool Restorer::StagingStands() {
  struct stat opened {};
  if (stagingFd_ >= 0 && ::fstat(stagingFd_, &opened) == 0 &&
      static_cast<unsigned long long>(opened.st_ino) == stagingId_.inode &&
      static_cast<unsigned long long>(opened.st_dev) == stagingId_.device &&
      platform::win::IsSameFolder(staging_, stagingId_))
    return true;
  const int error = ELOOP;
  LogF("* Nie udało się utworzyć katalogu %s\n", staging_.c_str());
  const std::string cause = platform::win::UnusableFileText(staging_, error);
  LogF("  Przyczyna: %s\n", (cause.empty() ? FileErrorCause(error) : cause).c_str());
  MsgBox("Nie można odtworzyć archiwum: katalog roboczy " + staging_ +
         " został w czasie odtwarzania zastąpiony czymś innym.\n" + cause);
  return false;
}

bool Restorer::Check() {
  if (!StagingStands()) return false;
  const auto find = [&](const std::string& live) -> const std::string* {
    for (const auto& [l, staged] : staged_)
      if (platform::win::EqualsNoCasePl(l, live)) return &staged;
    return nullptr;
  };
  if (kind_ == 0) {
    const std::string* main = find("MAIN.MDB");
    const std::string* ini = find("database.ini");
    if (!main || !ini) {
      LogF("* Nie odtworzono pliku %s\n", JoinPath(db_, !main ? "MAIN.MDB" : "database.ini").c_str());
      return false;
    }
  } else {
    const std::string live = LiveRelative({"OUTER.MDB"});
    if (!find(live)) {
      LogF("* Nie odtworzono pliku %s\n", JoinPath(db_, live).c_str());
      return false;
    }
  }
  int stagedGeneration = 0;
  if (kind_ == 0) {
    // The staged database.ini read where it lies.
    const std::string* ini = find("database.ini");
    const std::string probe = JoinPath(staging_, "probe");
    std::error_code ec;
    platform::win::CreateNewFolder(probe);
    std::filesystem::copy_file(*ini, GetDatabaseIniPath(probe), ec);
    platform::win::SetNewFileMode(GetDatabaseIniPath(probe));
    stagedGeneration = ReadDbGeneration(probe);
    RemoveTree(probe);
  }
  for (const auto& [live, staged] : staged_) {
    const std::string name = live.substr(live.rfind('/') == std::string::npos ? 0 : live.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || platform::win::ToUpperPl(name.substr(dot + 1)) != "MDB") continue;
    const int tag = CheckStagedDatabase(staged, JoinPath(db_, live));
    if (tag < 0) return false;
    if (kind_ == 0 && platform::win::EqualsNoCasePl(live, "MAIN.MDB")) {
      // The archive's own generation (its main database's mark where its
      // database.ini has none) decides; the target's is not compared: an
      // older folder is upgraded by the next start.
      const int generation = stagedGeneration != 0 ? stagedGeneration : tag;
      if (generation > kCurrentGeneration) {
        RefuseNewer(0, GetDatabaseIniPath(db_), generation, kCurrentGeneration);
        return false;
      }
      if (tag != 0 && !CheckVersion(tag, generation, JoinPath(db_, live))) return false;
    }
    if (kind_ != 0 && platform::win::EqualsNoCasePl(live, LiveRelative({"OUTER.MDB"}))) {
      const int current = kind_ == 1 ? kFirmFileVersion : kOwnerFileVersion;
      if (tag > current) {
        RefuseNewer(kind_, JoinPath(db_, live), tag, current);
        return false;
      }
      const std::optional<std::vector<int>> steps =
          SingleFileUpgradePath(kind_ == 1 ? schema::DbKind::Firm : schema::DbKind::Owner, tag, ReadDbGeneration(db_));
      if (!steps) {
        RefuseUnconvertible(kind_, JoinPath(db_, live), tag, current);
        return false;
      }
      stagedFile_ = staged;
      stagedVersion_ = tag;
      upgradeSteps_ = *steps;
    }
  }
  return true;
}

bool Restorer::UpgradeStaged() {
  if (upgradeSteps_.empty()) return true;
  const std::string live = JoinPath(db_, LiveRelative({"OUTER.MDB"}));
  LogF("Modyfikacja bazy danych %s z wersji %d\n", live.c_str(), stagedVersion_);
  if (UpgradeSingleFile(stagedFile_, kind_ == 1 ? schema::DbKind::Firm : schema::DbKind::Owner, obj_.Id(),
                        upgradeSteps_))
    return true;
  LogF("* Nie odtworzono pliku %s\n", live.c_str());
  LogText("* Nie udało się zmodyfikować bazy danych z archiwum\n");
  return false;
}

bool Restorer::MoveIntoPlace() {
  Journal journal;
  // The live names in the live folder's letter case; folders to make.
  std::map<std::string, std::string> resolved;
  const auto resolve = [&](const std::string& relative) {
    std::string out;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = relative.find('/', start);
      const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      out = out.empty() ? LiveName(db_, part) : out + "/" + LiveName(JoinPath(db_, out), part);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return out;
  };
  std::vector<std::string> folders(folders_.begin(), folders_.end());
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') < std::count(b.begin(), b.end(), '/');
  });
  std::set<std::string> made;
  for (const std::string& f : folders) {
    std::string sofar;
    std::size_t start = 0;
    while (true) {
      const std::size_t slash = f.find('/', start);
      sofar = f.substr(0, slash);
      const std::string r = resolve(sofar);
      // Only a missing folder is made and journaled; a file or a link in its
      // place is refused here, before the journal: the making would fail
      // and no undo could remove it.
      const std::string path = JoinPath(db_, r);
      struct stat st {};
      if (made.count(r) == 0 && ::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
          CannotCreate("* Nie udało się utworzyć katalogu %s\n", path, errno);
          return false;
        }
        made.insert(r);
        journal.folders.push_back(r);
      } else if (made.count(r) == 0 && !S_ISDIR(st.st_mode)) {
        RefuseInTheWay(path, st.st_mode, true);
        return false;
      }
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  int n = 0;
  for (const auto& [liveRel, staged] : staged_) {
    Move m;
    m.live = resolve(liveRel);
    const std::string live = JoinPath(db_, m.live);
    m.staged = staged.substr(db_.size() + 1);
    m.aside = RestoreStagingPath(db_).substr(db_.size() + 1) + "/aside" + std::to_string(n++);
    struct stat st {};
    m.existed = ::lstat(live.c_str(), &st) == 0;
    if (m.existed && !S_ISREG(st.st_mode)) {
      RefuseInTheWay(live, st.st_mode, false);
      return false;
    }
    if (!m.existed && errno != ENOENT) {
      CannotCreate("* Nie udało się utworzyć pliku %s\n", live, errno);
      return false;
    }
    // A replaced file keeps its mode; a new one takes its folder's when it
    // is moved (the folder may be the run's own).
    if (m.existed) ::chmod(staged.c_str(), st.st_mode & 07777);
    // Another database replaced: held, so nobody has it open, and a killed
    // writer's journal is rolled back before the file goes aside.
    const std::string name = m.live.substr(m.live.rfind('/') == std::string::npos ? 0 : m.live.rfind('/') + 1);
    if (m.existed && name.size() > 4 && platform::win::ToUpperPl(name.substr(name.size() - 4)) == ".MDB" &&
        !(kind_ == 0 && platform::win::EqualsNoCasePl(m.live, "MAIN.MDB")) &&
        !(kind_ != 0 && platform::win::EqualsNoCasePl(m.live, LiveRelative({"OUTER.MDB"}))) &&
        !HoldLive(live, held_, kind_))
      return false;
    journal.moves.push_back(m);
  }
  const std::string journalPath = RestoreJournalPath(db_);
  if (!StagingStands()) return false;
  if (!platform::win::WriteFileReplacing(journalPath, JournalText(journal)) ||
      !platform::win::SyncFolderOf(journalPath)) {
    const int error = errno;
    ::unlink(journalPath.c_str());
    CannotCreate("* Nie udało się utworzyć pliku %s\n", journalPath, error);
    return false;
  }
  // A failed move puts everything back; what cannot be put back keeps the
  // journal (and the staging folder with the old files) for the next start.
  const auto fail = [&](const std::string& path, int error) {
    const std::optional<UndoFailure> undone = Undo(db_, journal);
    if (!undone) {
      ::unlink(journalPath.c_str());
      platform::win::SyncFolderOf(journalPath);
    }
    CannotCreate("* Nie udało się utworzyć pliku %s\n", path, error);
    if (undone) TellUndoFailure(db_, *undone);
    return false;
  };
  for (const std::string& f : journal.folders)
    if (!platform::win::CreateNewFolder(JoinPath(db_, f))) return fail(JoinPath(db_, f), errno);
  int index = 0;
  for (const Move& m : journal.moves) {
    const std::string live = JoinPath(db_, m.live);
    const std::string staged = JoinPath(db_, m.staged);
    if (!platform::win::IsSameFolder(staging_, stagingId_)) return fail(staging_, errno);
    if (!m.existed) ::chmod(staged.c_str(), platform::win::NewFileMode(live.substr(0, live.rfind('/'))));
    if (m.existed && ::rename(live.c_str(), JoinPath(db_, m.aside).c_str()) != 0) return fail(live, errno);
    if (::rename(staged.c_str(), live.c_str()) != 0) return fail(live, errno);
    if (Hook()) Hook()(index);
    ++index;
  }
  std::set<std::string> synced;
  for (const Move& m : journal.moves) {
    const std::string live = JoinPath(db_, m.live);
    if (synced.insert(live.substr(0, live.rfind('/'))).second) platform::win::SyncFolderOf(live);
  }
  // The journal gone is the moment the restored folder counts; while it
  // cannot go, the folder goes back as it was.
  if (::unlink(journalPath.c_str()) != 0) return fail(journalPath, errno);
  platform::win::SyncFolderOf(journalPath);
  return true;
}

bool Restorer::Run(const std::string& archive) {
  if (!Unpack(archive) || !Check() || !UpgradeStaged()) return false;
  return MoveIntoPlace();
}

}  // namespace

RestoreLimits& Limits() {
  static RestoreLimits limits;
  return limits;
}

MoveHook SetRestoreMoveHook(MoveHook hook) {
  MoveHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

namespace {

// A file of the run that cannot be read or removed: the log's lines and the
// archiver's file-error message.
void TellFileFailure(const char* line, const std::string& path, int error) {
  LogF(line, path.c_str());
  LogF("  Przyczyna: %s\n", FileErrorCause(error).c_str());
  ShowFileException(path, error);
}

// The journal read whole: only a regular file of the folder with one name
// (a link, a pipe or a hard link to a file elsewhere is none the run
// wrote). False after the log's lines and the message.
bool ReadJournal(const std::string& path, std::string& text) {
  const int fd = platform::win::OpenPlainFile(path, O_RDONLY);
  int error = errno;
  if (fd >= 0) {
    char buffer[65536];
    ssize_t n;
    try {
      while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
      }
    } catch (const std::bad_alloc&) {
      n = -1;
      errno = ENOMEM;
    }
    error = errno;
    ::close(fd);
    if (n == 0) return true;
  }
  const std::string unusable = error == ELOOP || error == EISDIR || error == EINVAL || error == EMLINK
                                   ? platform::win::UnusableFileText(path, error)
                                   : "";
  if (unusable.empty()) {
    TellFileFailure("* Nie udało się odczytać pliku %s\n", path, error);
  } else {
    LogF("* Nie udało się odczytać pliku %s\n", path.c_str());
    LogF("  Przyczyna: %s\n", unusable.c_str());
    MsgBox("Problem z plikiem: \"" + path + "\"\nPrzyczyna: " + unusable +
           "\nDo tego czasu katalog bazy danych pozostaje taki, jaki jest, i program go nie otworzy.");
  }
  return false;
}

// A journal with a line the run cannot have written: nothing is moved, the
// journal stays, and the user is told which line and why, as an archive's
// damaged entry is told.
void TellDamagedJournal(const std::string& db, const JournalDamage& d) {
  const std::string journal = RestoreJournalPath(db);
  LogF("* Nie udało się cofnąć odtwarzania archiwum: dziennik odtwarzania %s jest uszkodzony (wiersz %zu)\n",
       journal.c_str(), d.line);
  LogF("  Przyczyna: %s\n", d.reason.c_str());
  MsgBox("Nie udało się cofnąć przerwanego odtwarzania archiwum w katalogu " + db + ": dziennik odtwarzania \"" +
         journal + "\" jest uszkodzony (wiersz " + std::to_string(d.line) + ").\nPrzyczyna: " + d.reason +
         ".\nTakiego wiersza Archiwizator nie zapisuje: plik mógł zmienić ktoś, kto może zapisywać w tym "
         "katalogu. Niczego nie przeniesiono ani nie usunięto.\nDo tego czasu katalog bazy danych pozostaje "
         "taki, jaki jest, i program go nie otworzy.");
}

// Whether the database folder holds what the archiver's runs make there
// (".archiver-": the journal, staging and working folders).
bool LeftByARun(const std::string& db) {
  bool found = false;
  if (DIR* dir = ::opendir(db.c_str())) {
    while (const dirent* e = ::readdir(dir))
      if (std::string(e->d_name).rfind(".archiver-", 0) == 0) found = true;
    ::closedir(dir);
  }
  return found;
}

// With the folder's run lock held alone, so no other run lives: a restore
// cut off is put back (or, when it cannot be, the folder stays as it is, the
// journal too, and the user is told), then what runs gone left goes: the
// staging folder, older ones set aside, working folders, temporary files.
bool RecoverHeld(const std::string& db) {
  const std::string journalPath = RestoreJournalPath(db);
  if (Exists(journalPath)) {
    std::string text;
    if (!ReadJournal(journalPath, text)) return false;
    // Every line checked before anything is moved: only what the run
    // itself could have written is undone.
    Journal journal;
    std::optional<JournalDamage> damage = ParseJournal(db, text, journal);
    std::optional<UndoFailure> failure = damage ? std::nullopt : CheckStagingStands(db);
    if (!damage && !failure) damage = CheckJournalPaths(db, journal, failure);
    if (damage) {
      TellDamagedJournal(db, *damage);
      return false;
    }
    if (!failure) failure = Undo(db, journal);
    if (failure) {
      TellUndoFailure(db, *failure);
      return false;
    }
    if (::unlink(journalPath.c_str()) != 0) {
      TellFileFailure("* Nie udało się usunąć pliku %s\n", journalPath, errno);
      return false;
    }
    platform::win::SyncFolderOf(journalPath);
  }
  ClearStaging(db);
  if (DIR* dir = ::opendir(db.c_str())) {
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.rfind(kWorkFolderPrefix, 0) == 0 || name.rfind(kOldStagingPrefix, 0) == 0) gone.push_back(name);
    }
    ::closedir(dir);
    // Only folders: a link or a file under such a name is left as it is.
    for (const std::string& name : gone)
      if (IsDir(JoinPath(db, name))) RemoveTree(JoinPath(db, name));
  }
  platform::win::RemoveStaleTemporaryFiles(db);
  return true;
}

}  // namespace

bool StartArchiverRun(const std::string& databaseFolder, FolderRunLock& lock, bool restore) {
  using Result = FolderRunLock::Result;
  Result result =
      lock.TakeExclusive(databaseFolder, restore ? FolderRunLock::Work::kRestore : FolderRunLock::Work::kCleanup);
  if (result == Result::kTaken) {
    if (!RecoverHeld(databaseFolder)) return false;
    if (!restore) lock.Share();
    return true;
  }
  if (result == Result::kArchivingRunning && !restore) {
    // Archivings run together; the first of them found no restore cut off.
    result = lock.TakeShared(databaseFolder);
    if (result == Result::kTaken) {
      if (!HasUnfinishedRestore(databaseFolder)) return true;
      MsgBox(kUnfinishedRestoreText);
      return false;
    }
  }
  const RunAsking asking = restore ? RunAsking::kRestoring : RunAsking::kArchiving;
  if (result == Result::kFailed) {
    const std::string text = RunLockFailureText(lock, asking);
    if (text.empty()) {
      TellFileFailure("* Nie udało się utworzyć pliku %s\n", lock.path(), lock.error());
    } else {
      LogText("* " + text + "\n");
      MsgBox(text);
    }
    return false;
  }
  MsgBox(RunningElsewhereText(lock, result, asking));
  return false;
}

bool RecoverUnfinishedRestore(const std::string& databaseFolder) {
  if (databaseFolder.empty()) return true;
  // Nothing of a run there: no lock file made in a folder that may be an
  // empty one the main program's wizard is to fill.
  if (!LeftByARun(databaseFolder)) {
    platform::win::RemoveStaleTemporaryFiles(databaseFolder);
    return true;
  }
  FolderRunLock lock;
  const FolderRunLock::Result result = lock.TakeExclusive(databaseFolder, FolderRunLock::Work::kCleanup);
  switch (result) {
    case FolderRunLock::Result::kTaken: return RecoverHeld(databaseFolder);
    case FolderRunLock::Result::kArchivingRunning: return true;
    case FolderRunLock::Result::kRestoreRunning:
      // Another run's work, left alone.
      LogText(RunningElsewhereText(lock, result, RunAsking::kStart) + "\n");
      return false;
    case FolderRunLock::Result::kFailed:
      // Whether another run lives cannot be told: all is left as it is.
      if (const std::string text = RunLockFailureText(lock, RunAsking::kStart); !text.empty())
        LogText("* " + text + "\n");
      break;
  }
  return !HasUnfinishedRestore(databaseFolder);
}

bool RestoreArchive(const std::string& databaseFolder, int kind, const ObjInfo& obj, const ArchiveChooser& choose) {
  ClearLog();
  // Before anything else: no other run in the folder meanwhile.
  FolderRunLock lock;
  if (!StartArchiverRun(databaseFolder, lock, true)) return false;
  std::vector<platform::dao::CdbDatabase> held;
  const std::string heldPath = kind == 0   ? JoinPath(databaseFolder, "MAIN.MDB")
                               : kind == 1 ? FirmDatabasePathIn(databaseFolder, obj.Id())
                                           : OwnerDatabasePathIn(databaseFolder, obj.Id());
  // An empty folder has no database to hold.
  const bool intoEmpty = kind == 0 && IsEmptyFolder(databaseFolder);
  if ((kind == 0 ? !intoEmpty : Exists(heldPath)) && !HoldLive(heldPath, held, kind)) return false;
  LogF(">>> Odtwarzanie %s\n", kind == 0 ? "całej bazy danych" : obj.name.c_str());
  const std::string archive = choose();
  if (archive.empty()) {
    LogText("Nie wybrano archiwum\n");
    for (auto& h : held) h.Close();
    return false;
  }
  bool ok;
  {
    Restorer restorer(databaseFolder, kind, obj);
    ok = restorer.Run(archive);
  }
  for (auto& h : held) h.Close();
  if (!ok) return false;
  LogText("Pomyślne zakończenie odtwarzania\n");
  return true;
}

}  // namespace backup
