#include "base/palette/markingentry.h"

#include <algorithm>

#include "base/palette/markingpalette.h"
#include "platform/win/codepage.h"

namespace {

void PutColor(unsigned char* at, COLORREF c) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(c >> (8 * i));
}

COLORREF GetColor(const unsigned char* at) {
  COLORREF c = 0;
  for (int i = 0; i < 4; ++i) c |= static_cast<COLORREF>(at[i]) << (8 * i);
  return c;
}

}  // namespace

MarkingColors MarkingEntry::GetColors() const {
  return hasColors ? MarkingColors{background, text} : GetDefaultMarkingColors();
}

void MarkingEntry::SetColors(COLORREF newBackground, COLORREF newText) {
  background = newBackground;
  text = newText;
  hasColors = true;
}

MarkingEntry::Record MarkingEntry::ToRecord() const {
  Record r{};
  std::string bytes = platform::win::FromUtf8(description, platform::win::CodePage::Windows1250);
  if (bytes.size() > kMaxDescription) bytes.resize(kMaxDescription);
  std::copy(bytes.begin(), bytes.end(), r.begin());
  r[31] = hasColors ? 1 : 0;
  PutColor(&r[32], background);
  PutColor(&r[36], text);
  return r;
}

MarkingEntry MarkingEntry::FromRecord(const unsigned char* record) {
  MarkingEntry e;
  const auto* end = std::find(record, record + kMaxDescription + 1, 0);
  e.description = platform::win::ToUtf8(
      std::string(reinterpret_cast<const char*>(record), reinterpret_cast<const char*>(end)),
      platform::win::CodePage::Windows1250);
  e.hasColors = record[31] != 0;
  e.background = GetColor(record + 32);
  e.text = GetColor(record + 36);
  return e;
}
