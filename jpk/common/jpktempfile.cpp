#include "jpk/common/jpktempfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/win/folders.h"

std::string JpkTempFolder() { return platform::win::ProgramTempDir(); }

JpkTempFile::~JpkTempFile() {
  if (file_) std::fclose(file_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool JpkTempFile::Create(std::string_view prefix, std::string_view extension) {
  std::string pattern = JpkTempFolder() + "/" + std::string(prefix) + "_XXXXXX";
  std::string suffix = extension.empty() ? std::string() : "." + std::string(extension);
  pattern += suffix;
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return false;
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  path_.assign(buf.data());
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    return false;
  }
  return true;
}

bool JpkTempFile::Close() {
  if (!file_) return !writeFailed_;
  if (std::ferror(file_)) writeFailed_ = true;
  if (std::fclose(file_) != 0) writeFailed_ = true;
  file_ = nullptr;
  return !writeFailed_;
}

std::string JpkTempFile::ReadAll() const {
  if (file_) std::fflush(file_);
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string JpkTempFile::Release() {
  Close();
  return std::exchange(path_, std::string());
}
