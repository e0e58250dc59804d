/*
 * Moves the archive's table files through C stdio in binary mode, so line ends stay as written,
 * and finds such a file in a folder. TsvWriter takes Open, a Write for each row, then Close, whose
 * answer tells whether the buffered bytes got out. TsvReader's Next scans buffer_ from start_ for
 * LF and lets Fill add a chunk when it finds none. Both classes keep their latest failure in
 * error_ and hand back only a status, so callers have to check it.
 */
#include "exchange/kdx/tsvfile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "documents/shared/joblog.h"
#include "exchange/kdx/codec.h"
#include "platform/win/folders.h"

namespace kdx {

namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Folds A to Z only: a byte past ASCII, as in a Polish letter, has to match exactly.
bool EqualsAsciiNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TsvWriter::~TsvWriter() {
  if (file_) std::fclose(file_);
}

// Callers set errno to 0 before their stdio calls, so a value found here is not left over from
// earlier work; EIO stands in when the library set none.
bool TsvWriter::Fail() {
  error_ = FileError::FromErrno(errno ? errno : EIO, path_);
  return false;
}

bool TsvWriter::Open(const std::string& path) {
  if (file_) Close();
  path_ = path;
  rows_ = 0;
  reportedLoss_.clear();
  reportedSeal_.clear();
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  return file_ ? true : Fail();
}

bool TsvWriter::Write(const TsvLine& line) {
  if (!file_) return false;
  // Counted before the reports so that they name this row, from 1; a row whose write then fails is
  // counted too.
  ++rows_;
  for (const int column : line.lostColumns())
    if (reportedLoss_.insert(column).second)
      JobLogProblem(
          "Znaki spoza strony kodowej Windows-1250 zastąpiono znakiem \"?\": plik %s, wiersz %d, "
          "kolumna %d",
          BaseName(path_).c_str(), rows_, column + 1);
  for (const int column : line.sealFailures())
    if (reportedSeal_.insert(column).second)
      JobLogProblem(
          "Nie zapisano zaszyfrowanej wartości (brak klucza szyfrowania): plik %s, wiersz %d, "
          "kolumna %d",
          BaseName(path_).c_str(), rows_, column + 1);
  const std::string_view bytes = TrimTrailingTabs(line.bytes());
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2)
    return Fail();
  return true;
}

// Flush and close both run before either is judged, so the file is closed even when the flush
// fails. file_ is nulled at once, as the destructor would otherwise close it again.
bool TsvWriter::Close() {
  if (!file_) return true;
  errno = 0;
  const bool ok = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok && closed ? true : Fail();
}

TsvReader::~TsvReader() { Close(); }

bool TsvReader::Open(const std::string& path, std::size_t maxLine) {
  Close();
  path_ = path;
  maxLine_ = maxLine;
  buffer_.clear();
  start_ = 0;
  eof_ = false;
  consumed_ = 0;
  lineNumber_ = 0;
  errno = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    error_ = FileError::FromErrno(errno ? errno : EIO, path);
    return false;
  }
  struct stat st {};
  size_ = ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode)
              ? static_cast<std::uint64_t>(st.st_size)
              : 0;
  return true;
}

void TsvReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool TsvReader::Fill() {
  // Dropping the bytes already read keeps the buffer to the unfinished line plus one chunk.
  // Positions found before this call are void after it, which is why Next searches again.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  char chunk[64 * 1024];
  errno = 0;
  const std::size_t n = std::fread(chunk, 1, sizeof chunk, file_);
  // A short read is either the end or an error, and only ferror tells them apart.
  if (n < sizeof chunk) {
    if (std::ferror(file_)) {
      error_ = FileError::FromErrno(errno ? errno : EIO, path_);
      return false;
    }
    eof_ = true;
  }
  buffer_.append(chunk, n);
  return true;
}

// Only Ok changes line, start_ and lineNumber_. A TooLong line is not skipped: another call meets
// it again, so the caller has to stop there.
LineStatus TsvReader::Next(std::string& line) {
  if (!file_) return LineStatus::Failed;
  for (;;) {
    const std::size_t lf = buffer_.find('\n', start_);
    if (lf != std::string::npos) {
      std::size_t end = lf;
      if (end > start_ && buffer_[end - 1] == '\r') --end;
      if (end - start_ > maxLine_) return LineStatus::TooLong;
      line.assign(buffer_, start_, end - start_);
      consumed_ += lf + 1 - start_;
      start_ = lf + 1;
      ++lineNumber_;
      return LineStatus::Ok;
    }
    // One byte past the bound may be a CR whose LF is still to be read. With a bound of 10, 11
    // waiting bytes can still be a good line, 12 cannot.
    if (buffer_.size() - start_ > maxLine_ + 1) return LineStatus::TooLong;
    if (eof_) {
      // A last line without LF still counts as a line, while a file ending in LF gives no empty
      // line after it.
      if (start_ == buffer_.size()) return LineStatus::End;
      std::size_t end = buffer_.size();
      if (buffer_[end - 1] == '\r') --end;
      if (end - start_ > maxLine_) return LineStatus::TooLong;
      line.assign(buffer_, start_, end - start_);
      consumed_ += buffer_.size() - start_;
      start_ = buffer_.size();
      ++lineNumber_;
      return LineStatus::Ok;
    }
    if (!Fill()) return LineStatus::Failed;
  }
}

double TsvReader::Fraction() const {
  return size_ == 0 ? 1.0 : static_cast<double>(consumed_) / static_cast<double>(size_);
}

std::optional<std::string> FindArchiveFile(const std::string& folder, const std::string& name) {
  const std::string exact = platform::win::JoinPath(folder, name);
  struct stat st {};
  // lstat does not follow links, so a symbolic link is not taken for a table file. An exact name
  // that is no regular file ends the search without trying other spellings.
  if (::lstat(exact.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return exact;
    return std::nullopt;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    if (!EqualsAsciiNoCase(entry->d_name, name)) continue;
    const std::string path = platform::win::JoinPath(folder, entry->d_name);
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found = path;
    break;
  }
  ::closedir(dir);
  return found;
}

}  // namespace kdx
