/*
 * Collects exemption bases for an invoice: Add cleans a text and drops repeats, while JoinedText
 * and KindLabel turn the collected state into printable wording.
 */
#include "invoicing/model/zwbases.h"

#include "base/text/compose.h"
#include "platform/win/collate.h"

bool ZwBases::Add(std::uint8_t kind, std::string_view text) {
  if (kind_ != kNoKind && kind_ != kind) return false;
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  std::string cleaned;
  const std::string_view trimmed = text.substr(b, e - b);
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    cleaned += trimmed[i];
    // Skips the second blank of a pair, so two blanks become one but three become two; tabs inside
    // the text stay.
    if (trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == ' ') ++i;
  }
  // Returns before the kind is set, so a blank text cannot fix the kind of an empty list.
  if (cleaned.empty()) return true;
  kind_ = kind;
  for (const std::string& t : texts_)
    if (platform::win::EqualsNoCasePl(t, cleaned)) return true;
  texts_.push_back(std::move(cleaned));
  return true;
}

std::string ZwBases::JoinedText() const {
  std::string joined;
  for (const std::string& t : texts_) {
    if (!joined.empty()) joined += "; ";
    joined += t;
  }
  return NormalizeSpaces(joined);
}

std::string ZwBases::KindLabel() const {
  switch (kind_) {
    case 0:
      return "przepisy ustawy o VAT:";
    case 1:
      return "przepisy dyrektywy 2006/112/WE:";
    case 2:
      return "inna:";
    default:
      return "brak";
  }
}
