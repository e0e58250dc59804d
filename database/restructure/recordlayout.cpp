#include "database/restructure/recordlayout.h"

#include <algorithm>
#include <cstring>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"

namespace {

template <typename T>
T Read(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

int WidthOf(LegacyKind kind) {
  switch (kind) {
    case LegacyKind::Date:
      return 4;
    case LegacyKind::Amount:
      return 8;
    case LegacyKind::Ratio:
      return 2;
    case LegacyKind::Flag:
    case LegacyKind::Byte:
      return 1;
  }
  return 0;
}

}  // namespace

void WriteLegacyFields(platform::dao::CdbRecordset& rs, const unsigned char* record,
                       const std::vector<LegacyField>& layout) {
  for (const LegacyField& f : layout) {
    const unsigned char* at = record + f.offset;
    switch (f.kind) {
      case LegacyKind::Date: {
        const CDate date(static_cast<PackedDate>(Read<std::uint32_t>(at)));
        WriteFieldDate(rs, f.field, &date);
        break;
      }
      case LegacyKind::Amount: {
        const CAmount amount = CAmount::FromRaw(Read<std::int64_t>(at));
        WriteFieldAmount(rs, f.field, &amount);
        break;
      }
      case LegacyKind::Ratio:
        SetFieldInt16(rs, f.field, Read<std::int16_t>(at));
        break;
      case LegacyKind::Flag:
        WriteFieldBool(rs, f.field, *at == 1);
        break;
      case LegacyKind::Byte:
        SetFieldByte(rs, f.field, *at);
        break;
    }
  }
}

int LegacyLayoutSpan(const std::vector<LegacyField>& layout) {
  int span = 0;
  for (const LegacyField& f : layout) span = std::max(span, f.offset + WidthOf(f.kind));
  return span;
}
