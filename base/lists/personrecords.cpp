#include "base/lists/personrecords.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/collate.h"

namespace {

std::string PersonField(const void* record, std::size_t offset, std::size_t size) {
  const char* p = static_cast<const char*>(record) + offset;
  const std::size_t length = strnlen(p, size);
  return platform::win::ToUtf8(std::string_view(p, length), platform::win::CodePage::Windows1250);
}

}  // namespace

int ComparePersonKeys(const void* a, const void* b) {
  int r = platform::win::ComparePolish(PersonField(a, 0, kPersonSurnameSize),
                                       PersonField(b, 0, kPersonSurnameSize), true);
  if (r != 0) return r;
  r = platform::win::ComparePolish(PersonField(a, kPersonFirstNameOffset, kPersonFirstNameSize),
                                   PersonField(b, kPersonFirstNameOffset, kPersonFirstNameSize),
                                   true);
  if (r != 0) return r;
  const std::size_t third = kPersonRecordSize - kPersonThirdOffset;
  return platform::win::ComparePolish(PersonField(a, kPersonThirdOffset, third),
                                      PersonField(b, kPersonThirdOffset, third), false);
}

int ComparePersonRecords(const void* a, const void* b) { return ComparePersonKeys(a, b); }

std::size_t FindPersonInsertPos(const void* key, const void* records, std::size_t count) {
  const auto* base = static_cast<const unsigned char*>(records);
  std::size_t low = 0;
  std::size_t high = count;
  // The first record greater than the key.
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (ComparePersonKeys(base + mid * kPersonRecordSize, key) <= 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}
