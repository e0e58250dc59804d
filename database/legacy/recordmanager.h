#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The record manager of the legacy record files (*.tsu) of old database
// folders: keyed record files in a format of our own (database/README.md),
// served by a manager built into the program. Every operation is one call
// with a parameter block, as the upgrade steps were written against; a
// record file is opened, read and written through RecordFile
// (recordfile.h). Only the user-interface thread uses it.

// The operations the program sends.
enum RecordOperation : std::int32_t {
  kRecOpen = 0,
  kRecClose = 1,
  kRecInsert = 2,
  kRecUpdate = 3,
  kRecGetNext = 6,
  kRecGetLessOrEqual = 11,
  kRecGetFirst = 12,
  kRecCreate = 14,
  kRecStepNext = 24,
  kRecReset = 28,
  kRecSetKey = 30,
  kRecStepFirst = 33,
};

// The statuses the manager gives (texts: RecordStatusText).
inline constexpr std::int32_t kRecOk = 0;
inline constexpr std::int32_t kRecNotRecordFile = 1;  // not a file of our format
inline constexpr std::int32_t kRecIoError = 2;
inline constexpr std::int32_t kRecNotOpen = 3;
inline constexpr std::int32_t kRecDuplicateKey = 5;
inline constexpr std::int32_t kRecBadKeyNumber = 6;
inline constexpr std::int32_t kRecDamaged = 7;
inline constexpr std::int32_t kRecNoPosition = 8;
inline constexpr std::int32_t kRecEndOfFile = 9;
inline constexpr std::int32_t kRecBadSegmentCount = 11;
inline constexpr std::int32_t kRecBadDefinition = 12;
inline constexpr std::int32_t kRecBadSegmentPosition = 13;
inline constexpr std::int32_t kRecBadSegmentLength = 14;
inline constexpr std::int32_t kRecInconsistentSegments = 15;
inline constexpr std::int32_t kRecBadRecordLength = 20;
inline constexpr std::int32_t kRecFileExists = 31;
inline constexpr std::int32_t kRecNoFileAccess = 46;
inline constexpr std::int32_t kRecBufferTooSmall = 50;
inline constexpr std::int32_t kRecNoManager = 1001;
inline constexpr std::int32_t kRecFileMissing = 1002;

// The open modes: read and write, read only.
inline constexpr std::int32_t kRecReadWrite = 1;
inline constexpr std::int32_t kRecReadOnly = 2;
// The create modes: replacing a file of that name, or refusing one (31).
inline constexpr std::int32_t kRecCreateReplace = 0;
inline constexpr std::int32_t kRecCreateNew = 1;

// The longest record a file holds.
inline constexpr std::int32_t kRecMaxRecordLength = 65535;

// The parameter block of one call. Open and create take the path in key and
// keyLength and the mode in keyNumber; open leaves the new handle in handle.
struct RecordParams {
  std::int32_t operation = 0;
  std::int32_t handle = 0;
  void* data = nullptr;
  std::int32_t dataLength = 0;
  const void* key = nullptr;
  std::int32_t keyLength = 0;
  std::int32_t keyNumber = 0;
};

// Runs one operation; its status.
std::int32_t RecordCall(RecordParams& block);

// The built-in manager as the upgrade driver loads it: loading cannot fail;
// unloading sends the reset, which closes every file still open.
bool LoadBuiltInRecordManager();
void UnloadBuiltInRecordManager();
// Operation 28: closes every open file (a changed one written); true for 0.
bool ResetRecordManager();

// How a key segment's bytes are ordered.
enum class KeyType : std::uint8_t {
  Bytes = 0,     // unsigned bytes in their order
  Signed = 1,    // a little-endian signed integer of 1, 2, 4 or 8 bytes
  Unsigned = 2,  // the same, unsigned
  Text = 3,      // text up to its zero byte, by its bytes
};
inline constexpr std::uint8_t kKeyDuplicates = 0x01;  // the key may repeat
inline constexpr std::uint8_t kKeyDescending = 0x02;

// One key segment of a file definition, kept as 30 bytes: key number (from
// 1), offset and length in the record (16-bit), type, flags, zeros.
struct KeySegment {
  std::uint8_t key = 1;
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
  KeyType type = KeyType::Bytes;
  std::uint8_t flags = 0;

  static constexpr int kSize = 30;
  std::array<std::uint8_t, kSize> Encode() const;
  static KeySegment Decode(const std::uint8_t* bytes);
};

// The error of a failed operation: its status and the file concerned.
class RecordFileError {
 public:
  RecordFileError(std::int32_t status, std::string fileName)
      : status_(status), fileName_(std::move(fileName)) {}
  std::int32_t status() const { return status_; }
  const std::string& fileName() const { return fileName_; }

 private:
  std::int32_t status_;
  std::string fileName_;
};

// The Polish text of a status ("nieznany błąd" for one not in the table).
std::string RecordStatusText(std::int32_t status);
// "Błąd bazodanowy nr <status> - <text>\nPlik: <file>".
std::string FormatRecordFileError(const RecordFileError& error);
// Shows that text in a plain OK box.
void ShowRecordFileError(const RecordFileError& error);

// Creates a record file (operation 14) from the two definition bytes (kept,
// not read) and count key segments of 30 bytes each. Throws RecordFileError.
void CreateRecordFile(const std::string& path, std::int32_t mode, const void* segments, int count,
                      std::uint8_t definition0 = 0, std::uint8_t definition1 = 0);
void CreateRecordFile(const std::string& path, std::int32_t mode,
                      const std::vector<KeySegment>& segments);
