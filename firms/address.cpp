#include "firms/address.h"

#include "firms/firmrecord.h"
#include "platform/win/utf8.h"

std::string JoinCommaSeparated(std::string_view a, std::string_view b) {
  std::string out(a);
  if (!a.empty() && !b.empty()) out += ", ";
  out += b;
  return out;
}

std::string JoinPrefixedValue(std::string_view prefix, std::string_view value) {
  if (value.empty()) return {};
  std::string out(prefix);
  if (!prefix.empty()) out += ' ';
  out += value;
  return out;
}

std::string FormatStreetLine(std::string_view street, std::string_view house,
                             std::string_view flat) {
  std::string out(street);
  if (!house.empty()) {
    if (!out.empty()) out += ' ';
    out += house;
  }
  if (!flat.empty()) {
    out += " m.";
    out += flat;
  }
  return out;
}

std::string FormatPostalCode(std::string_view text) {
  std::string out;
  int digits = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    out += c;
    if (++digits == 2) out += '-';
    if (digits == 5) break;
  }
  return out;
}

std::string FirmPayerAddress(const FirmRecord& record) {
  const std::string street =
      FormatStreetLine(record.Street(), record.HouseNumber(), record.FlatNumber());
  std::string line =
      JoinCommaSeparated(JoinPrefixedValue(record.postalCode, record.Town()), street);
  if (platform::win::Utf8Length(line) > 35) line = JoinCommaSeparated(record.Town(), street);
  return line;
}
