#pragma once

#include <cstdint>
#include <string>

#include "database/legacy/recordmanager.h"

// One open record file. Every operation that the manager refuses throws
// RecordFileError with its status and the file's name, except the status an
// operation takes as "no record" (end of file), which gives false.
class RecordFile {
 public:
  RecordFile() = default;
  // Closes a file still open; an error of that close is dropped.
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file in a mode (kRecReadWrite, kRecReadOnly); a path that does
  // not exist gives 1002 without a call. The handle.
  std::int32_t Open(const std::string& path, std::int32_t mode);
  // Closes the file (a changed one is written then); the handle is kept when
  // the close fails.
  bool Close();
  // The key of the next GetFirst and GetLessOrEqual; with apply the manager
  // is told at once (and checks the number).
  void SetKey(std::int32_t keyNumber, bool apply);

  // Reads into the buffer: the first record in the order of the key, the
  // next in the order of the last read, the last whose key is at most the
  // given one. True when a record was read; bytes of the buffer past a
  // shorter record stay as they were.
  [[nodiscard]] bool GetFirst(void* buffer, std::int32_t capacity);
  [[nodiscard]] bool GetNext(void* buffer, std::int32_t capacity);
  [[nodiscard]] bool GetLessOrEqual(void* buffer, std::int32_t capacity, const void* key, std::int32_t keyLength);

  // The buffer the calls without one read into.
  void Bind(void* buffer, std::int32_t capacity) {
    bound_ = buffer;
    boundCapacity_ = capacity;
  }
  [[nodiscard]] bool GetFirst() { return GetFirst(bound_, boundCapacity_); }
  [[nodiscard]] bool GetNext() { return GetNext(bound_, boundCapacity_); }
  // Every record once, in the file's own order, into the bound buffer.
  [[nodiscard]] bool StepFirst();
  [[nodiscard]] bool StepNext();

  // Adds a record; rewrites the last one read.
  bool Insert(const void* record, std::int32_t length);
  bool Update(const void* record, std::int32_t length);

  // The length of the record the last read gave (0 after none).
  std::int32_t LastLength() const { return lastLength_; }
  std::int32_t handle() const { return handle_; }
  std::int32_t keyNumber() const { return keyNumber_; }
  const std::string& fileName() const { return fileName_; }

 private:
  // One call for this file: true for 0, false for the accepted status,
  // RecordFileError for any other.
  bool Execute(RecordParams& block, std::int32_t accepted);
  bool Write(std::int32_t operation, const void* record, std::int32_t length);
  bool Read(std::int32_t operation, void* buffer, std::int32_t capacity, const void* key,
            std::int32_t keyLength, std::int32_t keyNumber);

  std::int32_t handle_ = 0;
  std::int32_t keyNumber_ = 1;
  std::string fileName_;
  void* bound_ = nullptr;
  std::int32_t boundCapacity_ = 0;
  std::int32_t lastLength_ = 0;
};
