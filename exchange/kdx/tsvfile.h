#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "base/files/fileerror.h"
#include "exchange/kdx/tsvline.h"

// The table files of the transfer archive on disk: written line by line
// (trailing TABs removed, CR LF), read line by line (CR LF or LF; a line past
// the reader's bound is a failure of its table, never a reason to hold a
// whole file in memory).

namespace kdx {

class TsvWriter {
 public:
  TsvWriter() = default;
  ~TsvWriter();
  TsvWriter(const TsvWriter&) = delete;
  TsvWriter& operator=(const TsvWriter&) = delete;

  // Creates the file anew (an existing one is emptied).
  bool Open(const std::string& path);
  // Writes the line. Characters Windows-1250 lacks are reported once per
  // column of the file, as a counted line of the job log naming the file and
  // the row; a secret that could not be sealed likewise.
  bool Write(const TsvLine& line);
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  int rows() const { return rows_; }
  // The failure of the last Open, Write or Close.
  const FileError& error() const { return error_; }

 private:
  bool Fail();

  std::FILE* file_ = nullptr;
  std::string path_;
  int rows_ = 0;
  std::set<int> reportedLoss_;
  std::set<int> reportedSeal_;
  FileError error_;
};

enum class LineStatus { Ok, End, TooLong, Failed };

class TsvReader {
 public:
  // The longest line a table file may hold.
  static constexpr std::size_t kDefaultMaxLine = 4u << 20;

  TsvReader() = default;
  ~TsvReader();
  TsvReader(const TsvReader&) = delete;
  TsvReader& operator=(const TsvReader&) = delete;

  bool Open(const std::string& path, std::size_t maxLine = kDefaultMaxLine);
  void Close();
  // The next line without its line end.
  LineStatus Next(std::string& line);
  // The number of the line last read, from 1.
  int lineNumber() const { return lineNumber_; }
  // How far the file is read, 0 to 1 (for progress spread over a file).
  double Fraction() const;
  const FileError& error() const { return error_; }

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::size_t maxLine_ = kDefaultMaxLine;
  std::string buffer_;
  std::size_t start_ = 0;
  bool eof_ = false;
  std::uint64_t size_ = 0;
  std::uint64_t consumed_ = 0;
  int lineNumber_ = 0;
  FileError error_;
};

// The file of that name in the folder, the name compared without regard to
// the case of ASCII letters (archives of older versions differ in case);
// nothing when there is none. An exact match wins.
std::optional<std::string> FindArchiveFile(const std::string& folder, const std::string& name);

}  // namespace kdx
