#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

class CMakeSth;

// The files the program produced in this run for a firm or an owner
// (printouts, forms, receipts, exports), newest first, at most 32: the
// upload to the office's web portal offers them. Kept in memory only.
struct ProducedFile {
  std::uint8_t kind = 0;  // 0 a firm's, 1 an owner's
  std::int32_t subjectId = 0;
  std::string path;
  std::string title;      // at most 80 characters
  std::string name;       // sent to the portal as the file name
  std::string extension;  // of the path, without the dot
  std::time_t created = 0;
};

inline constexpr std::size_t kMaxProducedFiles = 32;
inline constexpr std::size_t kMaxProducedTitle = 80;

class CMetaList {
 public:
  void Add(ProducedFile file);
  const std::deque<ProducedFile>& Files() const { return files_; }
  void Clear() { files_.clear(); }

 private:
  std::deque<ProducedFile> files_;
};

// The one list of the process.
CMetaList& TheProducedFiles();

// Adds a file at the head of the list; the oldest beyond 32 goes.
void AddProducedFile(std::uint8_t kind, std::int32_t subjectId, const std::string& path,
                     const std::string& title, const std::string& name);
// Registers what a document generator has just written (nothing when it
// wrote nothing): the title followed by " (" description ")" when the
// generator describes itself, the generator's name as the name.
void RegisterMakerOutput(std::uint8_t kind, std::int32_t subjectId, const CMakeSth& maker,
                         const std::string& title);
// The entries of one firm (kind 0) or owner (kind 1), newest first.
std::vector<ProducedFile> ProducedFilesOf(std::uint8_t kind, std::int32_t subjectId);

// Makes the list the receiver of the files the report exports announce.
void InstallProducedFileList();
