#include "database/restructure/recordlayout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/amount/amount.h"
#include "base/app/appfiles.h"
#include "base/dates/packeddate.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "database/fields/fieldhelpers.h"
#include "database/legacy/recordfile.h"
#include "platform/win/codepage.h"
#include "platform/win/collate.h"

void WriteLegacyFields(platform::dao::CdbRecordset& rs, const unsigned char* record,
                       const std::vector<LegacyField>& layout) {
  for (const LegacyField& f : layout) {
    const unsigned char* at = record + f.offset;
    switch (f.kind) {
      case LegacyKind::Date:
        WriteLegacyDate(rs, f.field, at);
        break;
      case LegacyKind::Amount: {
        const CAmount amount = CAmount::FromRaw(ReadLegacy<std::int64_t>(at));
        WriteFieldAmount(rs, f.field, &amount);
        break;
      }
      case LegacyKind::Ratio:
        SetFieldInt16(rs, f.field, ReadLegacy<std::int16_t>(at));
        break;
      case LegacyKind::Flag:
        WriteFieldBool(rs, f.field, *at == 1);
        break;
      case LegacyKind::Byte:
        SetFieldByte(rs, f.field, *at);
        break;
      case LegacyKind::Short:
        SetFieldInt16(rs, f.field, ReadLegacy<std::int16_t>(at));
        break;
      case LegacyKind::Text:
        SetFieldString(rs, f.field, LegacyText(at, static_cast<std::size_t>(f.width - 1)));
        break;
    }
  }
}

void WriteLegacyDate(platform::dao::CdbRecordset& rs, const char* field, const unsigned char* at) {
  namespace dao = platform::dao;
  const auto packed = static_cast<PackedDate>(ReadLegacy<std::uint32_t>(at));
  if (packed == 0) {
    rs.SetField(field, dao::Variant::Null());
    return;
  }
  const int year = PackedYear(packed);
  const int month = PackedMonth(packed);
  const bool usable = year >= 100 && year <= 9999 && month >= 1 && month <= 12;
  rs.SetField(field, dao::Variant::Date(
                         usable ? dao::OleDateFromParts(year, month, PackedDay(packed)) : 0));
}

std::string LegacyText(const unsigned char* at, std::size_t width) {
  const void* end = std::memchr(at, 0, width);
  const std::size_t n =
      end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - at) : width;
  return platform::win::ToUtf8(std::string_view(reinterpret_cast<const char*>(at), n),
                               platform::win::CodePage::Windows1250);
}

std::size_t ReadLegacyHead(const std::string& path, unsigned char* buffer, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError::FromErrno(errno, path);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw FileError::FromErrno(err, path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got;
}

bool ForEachLegacyRecord(const std::string& folder, const char* name, int size,
                         const std::function<void(const unsigned char*)>& each) {
  const std::string path = FindFileNoCase(folder, name);
  if (!PathExists(path)) return false;
  std::vector<unsigned char> record(static_cast<std::size_t>(size), 0);
  RecordFile file;
  file.Open(path, kRecReadOnly);
  file.SetKey(1, false);
  file.Bind(record.data(), size);
  for (bool read = file.GetFirst(); read; read = file.GetNext()) each(record.data());
  file.Close();
  return true;
}

std::vector<NumberedLegacyFile> ListNumberedLegacyFiles(const std::string& folder,
                                                        const std::string& prefix,
                                                        const std::string& suffix,
                                                        std::size_t width, bool withSign) {
  namespace fs = std::filesystem;
  using platform::win::ToUpperPl;
  const std::string upperPrefix = ToUpperPl(prefix);
  const std::string upperSuffix = ToUpperPl(suffix);
  std::vector<std::pair<std::string, NumberedLegacyFile>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    const std::string name = it->path().filename().string();
    const std::string upper = ToUpperPl(name);
    if (it->is_directory(entryEc) || name.size() != prefix.size() + width + suffix.size() ||
        upper.size() != name.size() || upper.compare(0, prefix.size(), upperPrefix) != 0 ||
        upper.compare(prefix.size() + width, suffix.size(), upperSuffix) != 0)
      continue;
    const std::string digits = name.substr(prefix.size(), width);
    int number = 0;
    if (withSign) {
      number = std::atoi(digits.c_str());
    } else {
      for (std::size_t i = 0; i < width && digits[i] >= '0' && digits[i] <= '9'; ++i)
        number = number * 10 + (digits[i] - '0');
    }
    if (number != 0) found.push_back({upper, {name, number}});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NumberedLegacyFile> files;
  for (auto& f : found) files.push_back(std::move(f.second));
  return files;
}
