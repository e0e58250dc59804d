#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A temporary file of the JPK writers: made in JpkTempFolder() with
// mode 0600 (only its user reads it: it holds a firm's books), removed when
// its owner goes. Open gives a stdio stream for writing.
class JpkTempFile {
 public:
  JpkTempFile() = default;
  ~JpkTempFile();
  JpkTempFile(const JpkTempFile&) = delete;
  JpkTempFile& operator=(const JpkTempFile&) = delete;

  // Makes the file (prefix and extension as given) and opens it for writing;
  // false when it cannot be made.
  bool Create(std::string_view prefix, std::string_view extension);
  std::FILE* stream() const { return file_; }
  // Closes the stream; false when a write or the close failed.
  bool Close();
  const std::string& path() const { return path_; }
  // Closes the stream and gives up the file: the caller removes it.
  std::string Release();
  // The whole content (for tests and comparisons); empty when unreadable.
  std::string ReadAll() const;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
};

// The folder of temporary files: the program's own of this process
// (platform::win::ProgramTempDir), whose leftovers of a killed run go at the
// next start.
std::string JpkTempFolder();

// A finished file handed back to a caller that rebuilds a stored file (the
// viewers): the temporary file and the file's name without extension.
struct JpkOutFile {
  std::unique_ptr<JpkTempFile> file;
  std::string name;
};
