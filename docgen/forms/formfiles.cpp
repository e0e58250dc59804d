#include "docgen/forms/formfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "docgen/internal/hooks.h"
#include "docgen/tempfiles.h"

namespace quorin {
namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exact = fs::path(folder) / name;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNoCase(it->path().filename().string(), name) && it->is_regular_file(ec)) {
      return it->path().string();
    }
  }
  return {};
}

bool ReadWholeFile(const std::string& path, std::string& bytes, int& error, std::size_t maxSize) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = errno;
    return false;
  }
  bytes.clear();
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, n);
    if (bytes.size() > maxSize) {
      std::fclose(f);
      error = EFBIG;
      return false;
    }
  }
  bool ok = !std::ferror(f);
  error = ok ? 0 : errno;
  std::fclose(f);
  return ok;
}

bool WriteAndOpenDocument(const std::string& prefix, const std::string& extension,
                          const std::string& content, std::string& path) {
  // A new file readable only by the user: documents hold personal data.
  std::string file;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt <= 100; ++attempt) {
    file = MakeTempFileName(prefix, extension);
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  int error = errno;
  if (fd >= 0 && !f) ::close(fd);
  bool written = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (f && !written) error = errno;
  if (f && std::fclose(f) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ShowMessage(Format("Nie udało się utworzyć pliku:\n%s\nBład nr %lu", file.c_str(),
                       static_cast<unsigned long>(error)),
                MB_OK);
    return false;
  }
  path = file;
  if (!OpenForUser(file)) {
    ShowMessage(Format("Nie udało się uruchomić edytora tekstu.\nRaport zapisano jako:\n%s", file.c_str()), MB_OK);
  }
  return true;
}

}  // namespace quorin
