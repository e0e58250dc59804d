#include "database/restructure/copystage.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/app/appfiles.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "database/folder/stepprogress.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

constexpr int kCopyFiles = 1;
constexpr int kStopRestructuring = 2;

CopyDialogRunner& DialogRunner() {
  static CopyDialogRunner runner;
  return runner;
}

std::string Formatted(const char* format, int id) {
  char name[32];
  std::snprintf(name, sizeof name, format, id);
  return name;
}

// A folder of the database folder, found without regard to case at each level.
bool HasFolderNoCase(const std::string& folder, std::initializer_list<std::string> names) {
  std::string path = folder;
  for (const std::string& name : names) path = FindFileNoCase(path, name);
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The copy of one file, over a file of that name; the name of the source as it
// is found in the folder.
void CopyDbFile(const std::string& name, const std::string& src, const std::string& dst) {
  const std::string from = FindFileNoCase(src, name);
  std::error_code ec;
  if (!fs::is_regular_file(from, ec) ||
      !fs::copy_file(from, fs::path(dst) / fs::path(from).filename(),
                     fs::copy_options::overwrite_existing, ec) ||
      ec)
    throw CopyError{from};
}

// The copy of a folder with everything in it.
void CopyFolder(const std::string& name, const std::string& src, const std::string& dst) {
  std::string from = src;
  std::string to = dst;
  for (const fs::path& part : fs::path(name)) {
    from = FindFileNoCase(from, part.string());
    to = pw::JoinPath(to, fs::path(from).filename().string());
  }
  std::error_code ec;
  if (!fs::is_directory(from, ec)) throw CopyError{from};
  fs::create_directories(to, ec);
  if (!ec)
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw CopyError{from};
}

// Every plain file of the folder whose name fits (in name order).
void CopyMatchingFiles(const std::string& src, bool (*fits)(const std::string&),
                       const std::string& dst) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (it->is_regular_file(entryEc) && fits(it->path().filename().string()))
      files.push_back(it->path());
  }
  if (ec) throw CopyError{src};
  std::sort(files.begin(), files.end());
  for (const fs::path& from : files) {
    std::error_code copyEc;
    fs::copy_file(from, fs::path(dst) / from.filename(), fs::copy_options::overwrite_existing,
                  copyEc);
    if (copyEc) throw CopyError{from.string()};
  }
}

bool Matches(const char* mask, const std::string& name) {
  return fnmatch(mask, name.c_str(), FNM_CASEFOLD) == 0;
}
bool IsLegacyFile(const std::string& name) { return Matches("*.tsu", name); }
bool IsPalette(const std::string& name) { return Matches("*.pal", name); }
bool HasNoExtension(const std::string& name) { return name.find('.') == std::string::npos; }

std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

}  // namespace

CopyReason FindCopyReason(const std::string& folder, const std::vector<int>& firms,
                          const std::vector<int>& owners) {
  const std::string mapped = WithoutTrailingSeparators(GetInstallMapPath("database"));
  if (!mapped.empty() && pw::EqualsNoCasePl(mapped, folder)) return CopyReason::InstallMap;
  for (int id : firms)
    if (HasFolderNoCase(folder, {"BUSINESS", std::to_string(id), "EMPLOYEE"}))
      return CopyReason::LegacyFolders;
  for (int id : owners)
    if (HasFolderNoCase(folder, {"PERSON", std::to_string(id), "ASSOC"}))
      return CopyReason::LegacyFolders;
  return CopyReason::None;
}

std::string ProposeCopyFolder(const std::string& folder) {
  const auto slash = folder.rfind('/');
  // A folder in the root (or a path without one) gets no proposal.
  if (slash == std::string::npos || slash < 2) return {};
  const std::string parent = folder.substr(0, slash + 1);
  std::string path = parent + "EksBaza";
  for (int n = 2; PathExists(path); ++n) path = parent + "EksBaza" + std::to_string(n);
  std::error_code ec;
  return fs::create_directory(path, ec) && !ec ? path : std::string();
}

std::string CopyDialogText(CopyReason reason) {
  std::string text =
      "Ze względu na zasadniczą zmianę struktury bazy danych proponujemy przekopiowanie zawartości "
      "folderu bazy danych przed zmianami do innego folderu, żeby ";
  if (reason == CopyReason::InstallMap)
    text += "Kalder 2009+ i starsze mogły korzystać z bazy w tym innym folderze, i by ";
  text +=
      "zachować ewentualne pliki zapisane nie przez Kalder w folderach pracowników i osób "
      "współpracujących.\n";
  return text;
}

void CopyDatabaseFolder(const std::string& src, const std::string& dst,
                        const std::vector<int>& firms, const std::vector<int>& owners,
                        StepProgress& progress) {
  progress.SetText("Kopiowanie bazy danych do " + dst + "...");
  progress.SetRange(static_cast<int>(firms.size()) + 2);
  int pos = 0;
  progress.SetPos(pos);
  CopyMatchingFiles(src, IsLegacyFile, dst);
  CopyMatchingFiles(src, IsPalette, dst);
  CopyMatchingFiles(src, HasNoExtension, dst);
  CopyFolder("TEMPLATE", src, dst);
  CopyFolder("USER", src, dst);
  CopyDbFile("main.mdb", src, dst);
  for (const char* name : {"wsl.mdb", "frm.mdb"})
    if (PathExists(FindFileNoCase(src, name))) CopyDbFile(name, src, dst);
  // The names the program writes (the folders of the IDs below follow the source's).
  std::error_code ec;
  fs::create_directory(pw::JoinPath(dst, "PERSON"), ec);
  fs::create_directory(pw::JoinPath(dst, "BUSINESS"), ec);
  progress.SetPos(++pos);
  for (int id : owners) {
    CopyDbFile(Formatted("wsl%04d.mdb", id), src, dst);
    CopyFolder("PERSON/" + std::to_string(id), src, dst);
  }
  progress.SetPos(++pos);
  for (int id : firms) {
    CopyDbFile(Formatted("frm%04d.mdb", id), src, dst);
    CopyFolder("BUSINESS/" + std::to_string(id), src, dst);
    progress.SetPos(++pos);
  }
  CopyDbFile("database.ini", src, dst);
  const std::string ini = FindFileNoCase(dst, "database.ini");
  pw::WritePrivateProfileString("database", "mod", "0", ini);
  pw::WritePrivateProfileString("database", "type", "1", ini);
}

CopyDialogRunner SetCopyDialogRunner(CopyDialogRunner runner) {
  return std::exchange(DialogRunner(), std::move(runner));
}

bool RunCopyStage(const std::string& folder, const std::vector<int>& firms,
                  const std::vector<int>& owners, StepProgress& progress) {
  const CopyReason reason = FindCopyReason(folder, firms, owners);
  if (reason == CopyReason::None) return true;
  const std::string proposed = ProposeCopyFolder(folder);
  std::string chosen = proposed;
  const int result =
      DialogRunner() ? DialogRunner()(CopyDialogText(reason), chosen) : kStopRestructuring;
  std::error_code ec;
  if (!proposed.empty() && !(result == kCopyFiles && pw::EqualsNoCasePl(chosen, proposed)))
    fs::remove(proposed, ec);
  if (result == kStopRestructuring) return false;
  if (result != kCopyFiles) return true;
  try {
    CopyDatabaseFolder(folder, chosen, firms, owners, progress);
  } catch (const CopyError& e) {
    MsgBox("Nie udało się przekopiować pliku " + e.path + "\nNie doszło do restrukturyzacji.",
           MB_OK);
    DeleteTree(chosen);
    return false;
  }
  if (reason == CopyReason::InstallMap) {
    MsgBox("Bazę danych przekopiowano do " + chosen +
               "\nJeśli pozwolisz, to ten folder zostanie zarejestrowany jako baza danych Kalderów "
               "2009+ "
               "i starszych.",
           MB_OK | MB_ICONINFORMATION);
    SetMachineIniString("main", "database", folder.c_str());
    StoreValueWithWinda("Adres bazy danych", 1, "database", chosen.data(), 0);
  }
  return true;
}
