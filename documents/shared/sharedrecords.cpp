#include "documents/shared/sharedrecords.h"

#include "base/text/lines.h"
#include "database/fields/fieldhelpers.h"

std::int32_t GetLongFieldValue(platform::dao::CdbRecordset& rs, std::string_view column) {
  std::int32_t v = 0;
  ReadFieldAsLong(rs, column, &v);
  return v;
}

std::int16_t GetShortFieldValue(platform::dao::CdbRecordset& rs, std::string_view column) {
  std::int16_t v = 0;
  ReadFieldAsShort(rs, column, &v);
  return v;
}

CAmount GetAmountFieldValue(platform::dao::CdbRecordset& rs, std::string_view column) {
  CAmount a;
  GetAmountField(rs, column, a);
  return a;
}

std::uint8_t MarginKindFromFlags(std::uint8_t flags) {
  if (!(flags & 0x08)) return 0;
  return static_cast<std::uint8_t>(1 + ((flags >> 5) & 3));
}

std::string JoinInvLineNotes(const char (&notes)[kInvLineNoteCount][kInvLineNoteWidth]) {
  return JoinFixedLines(&notes[0][0], kInvLineNoteCount, kInvLineNoteWidth, 0);
}

bool IsNotPlnCode(std::string_view code) { return code.substr(0, 3) != "PLN"; }
