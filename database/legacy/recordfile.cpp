#include "database/legacy/recordfile.h"

#include "base/files/filefolders.h"

RecordFile::~RecordFile() {
  if (handle_ == 0) return;
  RecordParams block;
  block.operation = kRecClose;
  block.handle = handle_;
  RecordCall(block);
}

bool RecordFile::Execute(RecordParams& block, std::int32_t accepted) {
  const std::int32_t status = RecordCall(block);
  if (status == kRecOk) return true;
  if (status == accepted) return false;
  throw RecordFileError(status, fileName_);
}

std::int32_t RecordFile::Open(const std::string& path, std::int32_t mode) {
  if (!PathExists(path)) throw RecordFileError(kRecFileMissing, path);
  fileName_ = path;
  RecordParams block;
  block.operation = kRecOpen;
  block.key = path.data();
  block.keyLength = static_cast<std::int32_t>(path.size());
  block.keyNumber = mode;
  Execute(block, kRecOk);
  handle_ = block.handle;
  return handle_;
}

bool RecordFile::Close() {
  RecordParams block;
  block.operation = kRecClose;
  block.handle = handle_;
  Execute(block, kRecOk);
  handle_ = 0;
  fileName_.clear();
  return true;
}

void RecordFile::SetKey(std::int32_t keyNumber, bool apply) {
  keyNumber_ = keyNumber;
  if (!apply) return;
  RecordParams block;
  block.operation = kRecSetKey;
  block.handle = handle_;
  block.keyNumber = keyNumber;
  Execute(block, kRecOk);
}

bool RecordFile::Read(std::int32_t operation, void* buffer, std::int32_t capacity, const void* key,
                      std::int32_t keyLength, std::int32_t keyNumber) {
  RecordParams block;
  block.operation = operation;
  block.handle = handle_;
  block.data = buffer;
  block.dataLength = capacity;
  block.key = key;
  block.keyLength = keyLength;
  block.keyNumber = keyNumber;
  lastLength_ = 0;
  const bool read = Execute(block, kRecEndOfFile);
  if (read) lastLength_ = block.dataLength;
  return read;
}

bool RecordFile::GetFirst(void* buffer, std::int32_t capacity) {
  return Read(kRecGetFirst, buffer, capacity, nullptr, 0, keyNumber_);
}

bool RecordFile::GetNext(void* buffer, std::int32_t capacity) {
  return Read(kRecGetNext, buffer, capacity, nullptr, 0, 0);
}

bool RecordFile::GetLessOrEqual(void* buffer, std::int32_t capacity, const void* key,
                                std::int32_t keyLength) {
  return Read(kRecGetLessOrEqual, buffer, capacity, key, keyLength, keyNumber_);
}

bool RecordFile::StepFirst() { return Read(kRecStepFirst, bound_, boundCapacity_, nullptr, 0, 0); }

bool RecordFile::StepNext() { return Read(kRecStepNext, bound_, boundCapacity_, nullptr, 0, 0); }

bool RecordFile::Write(std::int32_t operation, const void* record, std::int32_t length) {
  RecordParams block;
  block.operation = operation;
  block.handle = handle_;
  block.data = const_cast<void*>(record);
  block.dataLength = length;
  block.keyNumber = keyNumber_;  // an insert becomes current in this key's order
  return Execute(block, kRecOk);
}

bool RecordFile::Insert(const void* record, std::int32_t length) {
  return Write(kRecInsert, record, length);
}

bool RecordFile::Update(const void* record, std::int32_t length) {
  return Write(kRecUpdate, record, length);
}
