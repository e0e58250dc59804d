#include "jpk/import/importreader.h"

#include <sys/stat.h>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/import/jpkimport.h"

int JpkImportMaxMB() {
  const int mb = GetMachineIniInt("JPK", "ImportMaxMB", 100);
  return mb > 0 ? mb : 100;
}

bool JpkImportReader::Open(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !in_.OpenFile(path)) {
    MsgBox("Nie udało się odczytać pliku XML");
    return false;
  }
  const int limit = JpkImportMaxMB();
  if (static_cast<long long>(st.st_size) > static_cast<long long>(limit) * 1024 * 1024) {
    MsgBox(JpkFormat("Plik jest za duży, by go zaimportować (ponad %d MB)", limit));
    return false;
  }
  return true;
}

JpkPullReader::Event JpkImportReader::Next() {
  for (;;) {
    const JpkPullReader::Event e = in_.Next();
    if (e == JpkPullReader::Event::kError) {
      MsgBox("Nie udało się odczytać pliku XML");
      return e;
    }
    if (e == JpkPullReader::Event::kEof) return e;
    if (!rootSeen_) {
      rootSeen_ = true;
      rootNs_ = in_.Namespace();
      return e;
    }
    const std::string& ns = in_.Namespace();
    if (ns == rootNs_ || ns.find("/DefinicjeTypy/") != std::string::npos) return e;
  }
}

int JpkKNumber(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "K_") return -1;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 63) return -1;
  }
  return n;
}

std::uint16_t JpkMonthIndex(unsigned packedDate) {
  MonthIndex m;
  return m.SetFromPackedDate(packedDate);
}
