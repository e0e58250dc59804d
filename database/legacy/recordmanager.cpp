#include "database/legacy/recordmanager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/msgbox/msgbox.h"
#include "database/legacy/recordformat.h"
#include "platform/win/fileupdate.h"

namespace {

using recordformat::Image;

// Where the reads of an open file stand: the record last read (its index in
// stored order) and the order it was read in (a key, or 0 for stored order).
struct Position {
  int record = -1;
  int key = 0;
};

struct OpenFile {
  std::string path;
  bool writable = false;
  bool changed = false;
  Image image;
  Position at;
  // The records of each key in its order (ties in stored order), made on
  // demand and dropped by every change.
  std::map<int, std::vector<int>> orders;

  const std::vector<int>& Order(int key) {
    auto it = orders.find(key);
    if (it != orders.end()) return it->second;
    std::vector<std::string> sortKeys;
    sortKeys.reserve(image.records.size());
    for (const std::string& r : image.records) sortKeys.push_back(image.SortKey(r, key));
    std::vector<int> order(image.records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sortKeys[a] < sortKeys[b]; });
    return orders.emplace(key, std::move(order)).first->second;
  }
};

std::map<std::int32_t, OpenFile>& Files() {
  static std::map<std::int32_t, OpenFile> files;
  return files;
}

std::int32_t& LastHandle() {
  static std::int32_t last = 0;
  return last;
}

std::string PathOf(const RecordParams& b) {
  if (!b.key || b.keyLength <= 0) return {};
  return std::string(static_cast<const char*>(b.key), static_cast<std::size_t>(b.keyLength));
}

std::int32_t StatusOfErrno(int err) {
  if (err == ENOENT || err == ENOTDIR) return kRecFileMissing;
  if (err == EACCES || err == EPERM || err == EROFS) return kRecNoFileAccess;
  return kRecIoError;
}

// Reads a file whole, bounded by the size a file of ours can have.
std::int32_t ReadFileBytes(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return StatusOfErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kRecIoError;
  }
  if (static_cast<std::uint64_t>(st.st_size) > recordformat::kMaxFileSize) {
    // Only the magic decides between another format and an oversized file.
    char head[sizeof recordformat::kMagic] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof head) &&
                   std::memcmp(head, recordformat::kMagic, sizeof head) == 0
               ? kRecDamaged
               : kRecNotRecordFile;
  }
  bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return kRecOk;
}

std::int32_t WriteImage(const std::string& path, const Image& image) {
  return platform::win::WriteFileReplacing(path, recordformat::Serialize(image))
             ? kRecOk
             : StatusOfErrno(errno);
}

bool CanWriteFileAndFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

std::int32_t Open(RecordParams& b) {
  if (b.keyNumber != kRecReadWrite && b.keyNumber != kRecReadOnly) return kRecBadDefinition;
  const std::string path = PathOf(b);
  std::string bytes;
  if (const std::int32_t status = ReadFileBytes(path, bytes); status != kRecOk) return status;
  OpenFile file;
  if (const std::int32_t status = recordformat::Parse(bytes, file.image); status != kRecOk)
    return status;
  file.path = path;
  file.writable = b.keyNumber == kRecReadWrite;
  if (file.writable && !CanWriteFileAndFolder(path)) return kRecNoFileAccess;
  b.handle = ++LastHandle();
  Files().emplace(b.handle, std::move(file));
  return kRecOk;
}

std::int32_t Close(std::int32_t handle) {
  auto it = Files().find(handle);
  if (it == Files().end()) return kRecNotOpen;
  if (it->second.changed) {
    // The file stays open with its changes when they cannot be written.
    if (const std::int32_t status = WriteImage(it->second.path, it->second.image); status != kRecOk)
      return status;
  }
  Files().erase(it);
  return kRecOk;
}

std::int32_t Create(RecordParams& b) {
  if (b.keyNumber != kRecCreateReplace && b.keyNumber != kRecCreateNew) return kRecBadDefinition;
  if (!b.data || b.dataLength < 3) return kRecBadDefinition;
  const auto* def = static_cast<const std::uint8_t*>(b.data);
  const int count = def[2];
  if (b.dataLength != 3 + count * KeySegment::kSize) return kRecBadDefinition;
  Image image;
  if (const std::int32_t status = recordformat::DefineImage(def + 3, count, def[0], def[1], image);
      status != kRecOk)
    return status;
  const std::string path = PathOf(b);
  struct stat st {};
  if (b.keyNumber == kRecCreateNew && ::stat(path.c_str(), &st) == 0) return kRecFileExists;
  return WriteImage(path, image);
}

// Copies a record into the caller's buffer (bytes past it stay) and gives
// its length back in the block.
std::int32_t Deliver(const std::string& record, RecordParams& b) {
  if (static_cast<std::int64_t>(record.size()) > b.dataLength || (!b.data && !record.empty()))
    return kRecBufferTooSmall;
  if (!record.empty()) std::memcpy(b.data, record.data(), record.size());
  b.dataLength = static_cast<std::int32_t>(record.size());
  return kRecOk;
}

// Reads the record at rank of the order of key (0: stored order).
std::int32_t ReadAt(OpenFile& f, int key, std::size_t rank, RecordParams& b) {
  const int count = static_cast<int>(f.image.records.size());
  if (rank >= static_cast<std::size_t>(count)) return kRecEndOfFile;
  const int record = key == 0 ? static_cast<int>(rank) : f.Order(key)[rank];
  if (const std::int32_t status = Deliver(f.image.records[record], b); status != kRecOk)
    return status;
  f.at = {record, key};
  return kRecOk;
}

std::size_t RankOf(OpenFile& f, const Position& at) {
  if (at.key == 0) return static_cast<std::size_t>(at.record);
  const std::vector<int>& order = f.Order(at.key);
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), at.record) - order.begin());
}

std::int32_t GetLessOrEqual(OpenFile& f, RecordParams& b) {
  const int key = b.keyNumber;
  std::string wanted;
  const std::string_view value(static_cast<const char*>(b.key),
                               b.key ? std::max(b.keyLength, 0) : 0);
  if (!f.image.SortKeyOfValue(value, key, wanted)) return kRecBadSegmentLength;
  const std::vector<int>& order = f.Order(key);
  // The last record whose key, cut to the length given, is not above it.
  std::size_t lo = 0, hi = order.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (f.image.SortKey(f.image.records[order[mid]], key).substr(0, wanted.size()) <= wanted)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return kRecEndOfFile;
  return ReadAt(f, key, lo - 1, b);
}

// Whether record (at index self, -1 for a new one) would repeat a key that
// may not repeat.
bool RepeatsKey(OpenFile& f, const std::string& record, int self) {
  for (int key = 1; key <= f.image.keyCount; ++key) {
    if (f.image.AllowsDuplicates(key)) continue;
    const std::string mine = f.image.SortKey(record, key);
    for (std::size_t i = 0; i < f.image.records.size(); ++i)
      if (static_cast<int>(i) != self && f.image.SortKey(f.image.records[i], key) == mine)
        return true;
  }
  return false;
}

std::int32_t Write(OpenFile& f, RecordParams& b, bool update) {
  if (!f.writable) return kRecNoFileAccess;
  if (update && f.at.record < 0) return kRecNoPosition;
  if (!b.data || b.dataLength < f.image.KeySpan() || b.dataLength > kRecMaxRecordLength)
    return kRecBadRecordLength;
  std::string record(static_cast<const char*>(b.data), static_cast<std::size_t>(b.dataLength));
  if (RepeatsKey(f, record, update ? f.at.record : -1)) return kRecDuplicateKey;
  if (update) {
    f.image.records[f.at.record] = std::move(record);
  } else {
    f.image.records.push_back(std::move(record));
    f.at.record = static_cast<int>(f.image.records.size()) - 1;
    // The next read goes on from it in the order of the key given.
    if (b.keyNumber >= 1 && b.keyNumber <= f.image.keyCount) f.at.key = b.keyNumber;
  }
  f.orders.clear();
  f.changed = true;
  return kRecOk;
}

std::int32_t OnFile(RecordParams& b) {
  auto it = Files().find(b.handle);
  if (it == Files().end()) return kRecNotOpen;
  OpenFile& f = it->second;
  const auto validKey = [&](int key) { return key >= 1 && key <= f.image.keyCount; };
  switch (b.operation) {
    case kRecGetFirst:
      return validKey(b.keyNumber) ? ReadAt(f, b.keyNumber, 0, b) : kRecBadKeyNumber;
    case kRecGetNext:
      if (f.at.record < 0 || f.at.key == 0) return kRecNoPosition;
      return ReadAt(f, f.at.key, RankOf(f, f.at) + 1, b);
    case kRecGetLessOrEqual:
      return validKey(b.keyNumber) ? GetLessOrEqual(f, b) : kRecBadKeyNumber;
    case kRecStepFirst:
      return ReadAt(f, 0, 0, b);
    case kRecStepNext:
      if (f.at.record < 0 || f.at.key != 0) return kRecNoPosition;
      return ReadAt(f, 0, static_cast<std::size_t>(f.at.record) + 1, b);
    case kRecInsert:
      return Write(f, b, false);
    case kRecUpdate:
      return Write(f, b, true);
    case kRecSetKey:
      return validKey(b.keyNumber) ? kRecOk : kRecBadKeyNumber;
    default:
      return kRecBadDefinition;
  }
}

}  // namespace

std::int32_t RecordCall(RecordParams& b) {
  switch (b.operation) {
    case kRecOpen:
      return Open(b);
    case kRecClose:
      return Close(b.handle);
    case kRecCreate:
      return Create(b);
    case kRecReset:
      ResetRecordManager();
      return kRecOk;
    default:
      return OnFile(b);
  }
}

bool ResetRecordManager() {
  std::vector<std::int32_t> handles;
  for (const auto& [handle, file] : Files()) handles.push_back(handle);
  for (std::int32_t handle : handles)
    if (Close(handle) != kRecOk) Files().erase(handle);
  return true;
}

bool LoadBuiltInRecordManager() { return true; }

void UnloadBuiltInRecordManager() {
  RecordParams block;
  block.operation = kRecReset;
  RecordCall(block);
}

std::array<std::uint8_t, KeySegment::kSize> KeySegment::Encode() const {
  std::array<std::uint8_t, kSize> out{};
  out[0] = key;
  out[1] = static_cast<std::uint8_t>(offset & 0xFF);
  out[2] = static_cast<std::uint8_t>(offset >> 8);
  out[3] = static_cast<std::uint8_t>(length & 0xFF);
  out[4] = static_cast<std::uint8_t>(length >> 8);
  out[5] = static_cast<std::uint8_t>(type);
  out[6] = flags;
  return out;
}

KeySegment KeySegment::Decode(const std::uint8_t* bytes) {
  KeySegment s;
  s.key = bytes[0];
  s.offset = static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8);
  s.length = static_cast<std::uint16_t>(bytes[3] | bytes[4] << 8);
  s.type = static_cast<KeyType>(bytes[5]);
  s.flags = bytes[6];
  return s;
}

std::string RecordStatusText(std::int32_t status) {
  static const std::map<std::int32_t, const char*> texts = {
      {0, "nie ma błędu"},
      {1, "niewłaściwy typ pliku"},
      {2, "błąd I/O"},
      {3, "plik nieotwarty"},
      {4, "nie znaleziono klucza"},
      {5, "powtórzony klucz"},
      {6, "błędny numer klucza"},
      {7, "uszkodzony plik"},
      {8, "nieustalona pozycja"},
      {9, "koniec pliku"},
      {10, "błędny rozmiar strony"},
      {11, "błędna liczba segmentów klucza"},
      {12, "wadliwa definicja pliku"},
      {13, "błędna pozycja segmentu klucza"},
      {14, "błędna długość segmentu klucza"},
      {15, "niespójna definicja segmentu klucza"},
      {20, "błędna długość rekordu"},
      {21, "błędny adres rekordu"},
      {22, "zagubienie pozycji rekordu"},
      {30, "brak dostępu"},
      {31, "plik już istnieje"},
      {32, "nie ma więcej uchwytów do plików"},
      {33, "otwarto max. plików"},
      {40, "nie można przyśpieszyć dostępu"},
      {41, "błąd bufora akceleracji"},
      {46, "brak dostępu do pliku"},
      {50, "za mały bufor danych"},
      {99, "przekroczenie limitu czasu"},
      {1001, "nie znaleziono pliku TRMPRO.DLL"},
      {1002, "nie znaleziono pliku"},
  };
  auto it = texts.find(status);
  return it == texts.end() ? "nieznany błąd" : it->second;
}

std::string FormatRecordFileError(const RecordFileError& error) {
  return "Błąd bazodanowy nr " + std::to_string(error.status()) + " - " +
         RecordStatusText(error.status()) + "\nPlik: " + error.fileName();
}

void ShowRecordFileError(const RecordFileError& error) {
  MsgBox(FormatRecordFileError(error), MB_OK, 0);
}

void CreateRecordFile(const std::string& path, std::int32_t mode, const void* segments, int count,
                      std::uint8_t definition0, std::uint8_t definition1) {
  std::vector<std::uint8_t> definition{definition0, definition1, static_cast<std::uint8_t>(count)};
  if (count > 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(segments);
    definition.insert(definition.end(), bytes, bytes + count * KeySegment::kSize);
  }
  RecordParams block;
  block.operation = kRecCreate;
  block.data = definition.data();
  block.dataLength = static_cast<std::int32_t>(definition.size());
  block.key = path.data();
  block.keyLength = static_cast<std::int32_t>(path.size());
  block.keyNumber = mode;
  if (const std::int32_t status = RecordCall(block); status != kRecOk)
    throw RecordFileError(status, path);
}

void CreateRecordFile(const std::string& path, std::int32_t mode,
                      const std::vector<KeySegment>& segments) {
  std::vector<std::uint8_t> bytes;
  for (const KeySegment& s : segments) {
    const auto raw = s.Encode();
    bytes.insert(bytes.end(), raw.begin(), raw.end());
  }
  CreateRecordFile(path, mode, bytes.data(), static_cast<int>(segments.size()));
}
