#include "archiver/choose/arcchoice.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "archiver/app/archstate.h"
#include "archiver/run/cleanup.h"
#include "base/msgbox/msgbox.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace backup {

namespace {

bool Same(const std::string& a, const std::string& b) { return platform::win::ComparePolish(a, b, true) == 0; }

// An archive the chooser offers: of the kind restored, and not of a
// database whose restructuring to a newer generation failed.
bool Offered(const ArchiveLabel& label, int kind) {
  return label.kind == kind && (label.generation == 0 || label.consistent == 1);
}

}  // namespace

ArcInfo::ArcInfo(const ArchiveLabel& label, const std::string& p)
    : created(label.created),
      generation(label.generation),
      folder(CutToField(label.folder, 9)),
      alias(CutToField(label.alias, 31)),
      name(CutToField(label.name, 61)),
      nip(CutToField(label.nip, 16)),
      path(p) {}

ArcFilter ArcFilter::FromBits(int bits) {
  ArcFilter f;
  f.folder = bits & 1;
  f.name = bits & 2;
  f.nip = bits & 4;
  f.generation = bits & 8;
  f.orEmpty = bits & 256;
  return f;
}

int ArcFilter::ToBits() const {
  return (folder ? 1 : 0) | (name ? 2 : 0) | (nip ? 4 : 0) | (generation ? 8 : 0) | (orEmpty ? 256 : 0);
}

ArcFilter LoadArcFilter() { return ArcFilter::FromBits(GetProfileInt("Restore", "Filter", 265)); }
void SaveArcFilter(const ArcFilter& filter) { WriteProfileInt("Restore", "Filter", filter.ToBits()); }

std::vector<ArcInfo> ScanArchives(const std::string& archiveFolder, int kind) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(archiveFolder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      struct stat st {};
      if (HasArchiveExtension(e->d_name) &&
          ::stat(platform::win::JoinPath(archiveFolder, e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
  }
  // .kbak before .zip, each in name order.
  const auto isZip = [](const std::string& n) { return platform::win::ToUpperPl(n.substr(n.rfind('.'))) == ".ZIP"; };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return isZip(a) != isZip(b) ? !isZip(a) : a < b;
  });
  std::vector<ArcInfo> out;
  for (const std::string& n : names) {
    const std::string path = platform::win::JoinPath(archiveFolder, n);
    ArchiveLabel label;
    if (!label.Read(path)) continue;
    if (Offered(label, kind)) out.emplace_back(label, path);
  }
  return out;
}

bool ReadChosenArchive(const std::string& path, int kind, ArcInfo& out) {
  ArchiveLabel label;
  if (!label.Read(path)) return false;
  if (Offered(label, kind)) {
    out = ArcInfo(label, path);
    return true;
  }
  const char* const whose[] = {"całej bazy danych", "firmy", "właściciela"};
  if (label.kind != kind && label.kind <= 2)
    MsgBox(std::string("To jest archiwum ") + whose[label.kind] + ", a odtwarzane są dane " + whose[kind] + ".");
  else if (label.kind != kind)
    MsgBox("To nie jest archiwum danych, które mają być odtworzone.");
  else
    MsgBox("Tego archiwum nie można odtworzyć: zmiana struktury jego bazy danych nie została dokończona.");
  return false;
}

bool PassesFilter(const ArcInfo& a, int kind, const ObjInfo& target, const ArcFilter& f,
                  std::uint8_t currentGeneration) {
  if (kind != 0) {
    if (f.folder && !Same(a.folder, target.folder)) return false;
    if (f.name && !Same(a.name, target.name) && !(f.orEmpty && a.name.empty())) return false;
    if (f.nip && !Same(a.nip, target.nip) && !(f.orEmpty && a.nip.empty())) return false;
  }
  // A target without a generation (an empty folder) has nothing to agree with.
  if (f.generation && currentGeneration != 0 && a.generation != currentGeneration &&
      !(f.orEmpty && a.generation == 0))
    return false;
  return true;
}

bool ArcBefore(const ArcInfo& a, const ArcInfo& b, const std::string& targetName) {
  if (Same(a.name, b.name)) return a.created > b.created;
  if (Same(a.name, targetName)) return true;
  if (Same(b.name, targetName)) return false;
  return platform::win::ComparePolish(a.name, b.name, true) < 0;
}

std::string RestoreQuestion(int kind, const ObjInfo& target, const ArcInfo& chosen) {
  std::string text = "Baza danych";
  if (kind == 1) text += " firmy " + target.name;
  if (kind == 2) text += " właściciela " + target.name;
  text += " zostanie nadpisana";
  std::string diff;
  if (kind != 0) {
    if (!Same(chosen.name, target.name)) diff += "innej nazwie";
    if (!Same(chosen.nip, target.nip)) diff += std::string(diff.empty() ? "innym" : ",") + " NIP";
  }
  if (!Same(chosen.folder, target.folder)) diff += std::string(diff.empty() ? "innym" : " i") + " folderze";
  if (!diff.empty()) text += " bazą obiektu o " + diff;
  return text + ".\nKontynuować?";
}

bool RestoreOverwrites(int kind, const std::string& databaseFolder) {
  return kind != 0 || !IsEmptyFolder(databaseFolder);
}

std::string FormatCreated(std::uint32_t created) {
  const std::time_t t = static_cast<std::time_t>(created);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char buffer[40];
  // Polish dates, as everywhere else in the program, the year in full.
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

std::string ArchivePropertiesText(const ArchiveLabel& label) {
  std::string text;
  if (label.kind == 0) {
    text = "Archiwum całej bazy danych";
  } else {
    text = std::string("Archiwum ") + (label.kind == 1 ? "firmy" : "właściciela") + " " + label.name;
    if (!label.nip.empty()) text += ", NIP " + label.nip;
  }
  if (label.generation != 0) {
    text += "\nwersja bazy danych: " + std::to_string(label.generation);
    if (label.consistent == 0) text += ", nieudana restrukturyzacja do nowszej wersji";
  } else {
    text += "\nnieokreślona wersja bazy danych";
  }
  return text + "\ndata utworzenia: " + FormatCreated(label.created);
}

}  // namespace backup
