#include "exchange/kdx/container.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "documents/shared/joblog.h"
#include "platform/win/codepage.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/zip/dostime.h"
#include "platform/zip/zipreader.h"
#include "platform/zip/zipwriter.h"

namespace kdx {

namespace pw = platform::win;
namespace pz = platform::zip;

namespace {

constexpr std::size_t kChunk = 65535;
constexpr std::size_t kMaxNameBytes = 1024;

// --- Packing -----------------------------------------------------------------

std::uint32_t DosTimeOf(const struct stat& st) { return pz::DosDateTimeFromTime(st.st_mtime); }

struct Packer {
  pz::ZipWriter& zip;
  std::size_t prefix;
};

// The designed results: 0 fine, 2 a file error, 3 to 6 the zip's own.
int PackFolder(Packer& packer, const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  } else {
    ReportExportError(FileError::FromErrno(errno, folder));
    return 2;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = pw::JoinPath(folder, name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      ReportExportError(FileError::FromErrno(errno, path));
      return 2;
    }
    std::string entry = path.substr(packer.prefix);
    std::replace(entry.begin(), entry.end(), '/', '\\');
    entry = pw::FromUtf8(entry, pw::CodePage::Windows1250);
    pz::EntryOptions options;
    options.dosDateTime = DosTimeOf(st);
    if (S_ISDIR(st.st_mode)) {
      options.name = entry + '\\';
      if (!packer.zip.AddFolder(options)) {
        ReportExportError("Błąd zip-owania folderu " + options.name);
        return 6;
      }
      if (const int rc = PackFolder(packer, path); rc != 0) return rc;
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;  // the export folder holds only what the export wrote
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
      ReportExportError(FileError::FromErrno(errno, path));
      return 2;
    }
    options.name = entry;
    options.sizeHint = static_cast<std::uint64_t>(st.st_size);
    if (!packer.zip.OpenEntry(options)) {
      ::close(fd);
      ReportExportError("Błąd dopisywania do KDX pliku " + entry);
      return 3;
    }
    std::vector<char> buffer(kChunk);
    int rc = 0;
    bool any = false;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0) {
        ReportExportError(FileError::FromErrno(errno, path));
        rc = 2;
        break;
      }
      if (n == 0) break;
      any = true;
      if (!packer.zip.Write(buffer.data(), static_cast<std::size_t>(n))) {
        ReportExportError("Błąd zip-owania pliku " + entry);
        rc = 5;
        break;
      }
    }
    ::close(fd);
    if (rc == 0 && !any && !packer.zip.Write(buffer.data(), 0)) {
      ReportExportError("Błąd zip-owania pustego pliku " + entry);
      rc = 4;
    }
    if (!packer.zip.CloseEntry() && rc == 0) {
      ReportExportError("Błąd zip-owania pliku " + entry);
      rc = 5;
    }
    if (rc != 0) return rc;
  }
  return 0;
}

// --- Unpacking ---------------------------------------------------------------

// What the archive may not hold, as the user is told it.
std::string Shown(const std::string& name) {
  std::string out;
  for (const char c : name) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out;
}

// The name as a relative path with '/', or nothing when it may not be
// written: absolute, with a drive letter, "." or "..", an empty part inside,
// a NUL, or longer than any real entry.
std::optional<std::string> SafeRelativePath(const pz::ZipEntry& entry) {
  std::string name = entry.name;
  if (name.empty() || name.size() > kMaxNameBytes || name.find('\0') != std::string::npos)
    return std::nullopt;
  name = entry.utf8Name ? name : pw::ToUtf8(name, pw::CodePage::Windows1250);
  if (entry.utf8Name && !pw::IsValidUtf8(name)) return std::nullopt;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.front() == '/') return std::nullopt;
  if (name.back() == '/') name.pop_back();
  std::size_t start = 0;
  bool first = true;
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = std::string_view(name).substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    if (first && part.size() >= 2 && part[1] == ':' &&
        ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z')))
      return std::nullopt;
    first = false;
    start = slash + 1;
  }
  return name;
}

std::string FoldAsciiCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void RefuseArchive(const std::string& text) {
  JobLogProblem("%s", text.c_str());
  MsgBox(text, MB_OK);
}

struct PlannedEntry {
  std::string path;
  bool folder = false;
  std::uint64_t size = 0;
};

// Reads the whole directory and checks it; false after telling why.
bool PlanUnpacking(pz::ZipReader& reader, const std::string& archivePath, const std::string& folder,
                   const ImportLimits& limits, std::vector<PlannedEntry>& plan) {
  const std::string refused = "Plik " + archivePath + " ";
  std::set<std::string> seen;
  std::uint64_t total = 0;
  pz::ZipStatus s = reader.First();
  for (; s == pz::ZipStatus::Ok; s = reader.Next()) {
    const pz::ZipEntry& e = reader.Entry();
    if (plan.size() >= limits.maxEntries) {
      RefuseArchive(refused +
                    "zawiera więcej plików niż dopuszcza ustawienie [Import] MaxEntries (" +
                    std::to_string(limits.maxEntries) + ") i nie zostanie rozpakowany.");
      return false;
    }
    const auto path = SafeRelativePath(e);
    if (!path) {
      RefuseArchive(refused + "zawiera niedozwoloną nazwę \"" + Shown(e.name) +
                    "\" i nie zostanie rozpakowany.");
      return false;
    }
    if (e.IsSymbolicLink()) {
      RefuseArchive(refused + "zawiera dowiązanie symboliczne \"" + Shown(e.name) +
                    "\" i nie zostanie rozpakowany.");
      return false;
    }
    if (!seen.insert(FoldAsciiCase(*path)).second) {
      RefuseArchive(refused + "zawiera dwukrotnie nazwę \"" + Shown(e.name) +
                    "\" i nie zostanie rozpakowany.");
      return false;
    }
    if (e.IsEncrypted() || (e.method != 0 && e.method != 8)) {
      RefuseArchive("Błąd odczytu zawartości pliku " + archivePath);
      return false;
    }
    const bool large = e.size > (1u << 20);
    if (total + e.size < total || total + e.size > limits.maxTotal ||
        (large && limits.maxRatio != 0 &&
         e.size / std::max<std::uint64_t>(e.compressedSize, 1) > limits.maxRatio)) {
      RefuseArchive(
          refused +
          "po rozpakowaniu przekroczyłby rozmiar dopuszczony ustawieniami [Import] (MaxUnpackedMB, "
          "MaxRatio) i nie zostanie rozpakowany.");
      return false;
    }
    total += e.size;
    plan.push_back({*path, e.IsFolder(), e.size});
  }
  if (s != pz::ZipStatus::End) {
    RefuseArchive("Błąd odczytu zawartości pliku " + archivePath);
    return false;
  }
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) == 0) {
    const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    if (free < total + (1u << 20)) {
      RefuseArchive("Za mało miejsca na dysku, aby rozpakować plik " + archivePath + " (potrzeba " +
                    std::to_string(total / (1u << 20) + 1) + " MB).");
      return false;
    }
  }
  return true;
}

// Makes the folders of path below root, each private.
bool MakeParents(const std::string& root, const std::string& relative, bool includingLast) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = relative.find('/', at);
    if (slash == std::string::npos && !includingLast) return true;
    const std::string folder = pw::JoinPath(root, relative.substr(0, slash));
    if (::mkdir(folder.c_str(), 0700) != 0) {
      struct stat st {};
      if (errno != EEXIST || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        RefuseArchive("Nie udało się utworzyć katalogu " + folder);
        return false;
      }
    }
    if (slash == std::string::npos) return true;
    at = slash + 1;
  }
}

bool ExtractEntry(pz::ZipReader& reader, const PlannedEntry& entry, const std::string& folder,
                  const ImportLimits& limits) {
  if (!MakeParents(folder, entry.path, entry.folder)) return false;
  if (entry.folder) return true;
  const std::string target = pw::JoinPath(folder, entry.path);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const FileError error = FileError::FromErrno(errno, target);
    JobLogProblem("%s", FormatFileExceptionText(error).c_str());
    ShowFileException(error);
    return false;
  }
  bool ok = true;
  if (entry.size != 0 || reader.Entry().compressedSize != 0) {
    pz::ReadLimits readLimits;
    readLimits.maxSize = entry.size;
    readLimits.maxRatio = limits.maxRatio;
    if (reader.OpenEntry(readLimits) != pz::ZipStatus::Ok) {
      RefuseArchive("Nie udało się otworzyć spakowanego pliku " + Shown(reader.Entry().name));
      ::close(fd);
      return false;
    }
    std::vector<char> buffer(kChunk);
    for (;;) {
      const long n = reader.Read(buffer.data(), buffer.size());
      if (n < 0) {
        RefuseArchive("Błąd rozpakowywania pliku " + target);
        ok = false;
        break;
      }
      if (n == 0) break;
      if (::write(fd, buffer.data(), static_cast<std::size_t>(n)) != n) {
        const FileError error = FileError::FromErrno(errno ? errno : ENOSPC, target);
        JobLogProblem("%s", FormatFileExceptionText(error).c_str());
        ShowFileException(error);
        ok = false;
        break;
      }
    }
    reader.CloseEntry();
  }
  if (::close(fd) != 0 && ok) {
    const FileError error = FileError::FromErrno(errno, target);
    JobLogProblem("%s", FormatFileExceptionText(error).c_str());
    ShowFileException(error);
    ok = false;
  }
  return ok;
}

}  // namespace

ImportLimits ReadImportLimits() {
  ImportLimits limits;
  const int mb =
      GetMachineIniInt("Import", "MaxUnpackedMB", static_cast<int>(limits.maxTotal >> 20));
  const int entries = GetMachineIniInt("Import", "MaxEntries", static_cast<int>(limits.maxEntries));
  const int ratio = GetMachineIniInt("Import", "MaxRatio", static_cast<int>(limits.maxRatio));
  if (mb > 0) limits.maxTotal = static_cast<std::uint64_t>(mb) << 20;
  if (entries > 0) limits.maxEntries = static_cast<std::uint64_t>(entries);
  if (ratio >= 0) limits.maxRatio = static_cast<std::uint64_t>(ratio);
  return limits;
}

WorkFolder::~WorkFolder() { Remove(); }

bool WorkFolder::Create() {
  Remove();
  const std::string base = pw::JoinPath(pw::ProgramTempDir(), "kdx");
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = pw::TemporarySiblingPath(base);
    if (::mkdir(candidate.c_str(), 0700) == 0) {
      path_ = candidate;
      return true;
    }
    if (errno != EEXIST) break;
  }
  return false;
}

void WorkFolder::Remove() {
  if (!path_.empty()) DeleteTree(path_);
  path_.clear();
}

bool ZipFolderToArchive(const std::string& archivePath, const std::string& folder,
                        const std::string& comment) {
  pz::ZipWriter zip;
  if (!zip.Create(archivePath)) {
    ReportExportError(std::string("Błąd otwierania pliku zip"));
    return false;
  }
  Packer packer{zip, folder.size() + 1};
  if (PackFolder(packer, folder) != 0) return false;
  if (!zip.Commit(comment)) {
    ReportExportError(std::string("Błąd zamykania pliku zip"));
    return false;
  }
  return true;
}

bool UnpackTransferArchive(const std::string& archivePath, const std::string& folder,
                           const ImportLimits& limits) {
  pz::ZipReader reader;
  if (!reader.Open(archivePath)) {
    RefuseArchive("Błąd otwierania " + archivePath);
    return false;
  }
  std::vector<PlannedEntry> plan;
  if (!PlanUnpacking(reader, archivePath, folder, limits, plan)) return false;
  std::size_t index = 0;
  for (pz::ZipStatus s = reader.First(); s == pz::ZipStatus::Ok; s = reader.Next(), ++index) {
    if (index >= plan.size() || !ExtractEntry(reader, plan[index], folder, limits)) return false;
  }
  if (reader.status() != pz::ZipStatus::End || index != plan.size()) {
    RefuseArchive("Błąd odczytu zawartości pliku " + archivePath);
    return false;
  }
  return true;
}

}  // namespace kdx
