#include "jpk/common/jpkhelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "base/dates/calendar.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/polishnumbers.h"
#include "documents/record/docrecord.h"
#include "platform/dao/dao.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

std::string KFieldName(int number) { return "K_" + std::to_string(number); }

std::string PhoneForJpk(std::string_view text) {
  // The number starts at its first digit or '+': a leading "tel." must not
  // end it at its 'l'.
  const std::size_t start = text.find_first_of("+0123456789");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  const std::size_t end = text.find_first_of(",;lkg");
  return std::string(platform::win::Utf8Prefix(NormalizeSpaces(text.substr(0, end)), 16));
}

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SplitCountryPrefix(std::string_view number, std::string& country, std::string& rest) {
  if (number.size() >= 2 && IsCapital(number[0]) && IsCapital(number[1]) &&
      IsValidEuVatNumber(number, false)) {
    country.assign(number.substr(0, 2));
    rest.assign(number.substr(2));
    return;
  }
  country.clear();
  rest.assign(number);
}

std::string JpkContractorId(std::string_view text) {
  // Foreign numbers carry letters and separators of their own (IE 6191448RZ,
  // CN 11806287XXXFXZJS98): only a Polish NIP is brought to its digits.
  if (IsValidNip(text, false)) return "PL" + DigitsOnly(text);
  return std::string(text);
}

std::string JpkRowNumber(const DocRecord& doc, bool& countryApart) {
  const std::string number = doc.GetContractorVatId();
  const std::string country = doc.GetTaxIdCountry();
  // A country kept apart makes no EU VAT number of the number; the number of
  // a foreign country is never taken for a Polish NIP.
  countryApart = !country.empty() && !(country == "PL" && IsValidNip(number, false));
  if (!countryApart) return JpkContractorId(number);
  return country + number;
}

std::string JpkPartyId(std::string_view text) {
  if (IsValidNip(text, false)) return DigitsOnly(text);
  return std::string(text);
}

bool PlaceAmountsByRate(DocRecord& doc, CAmount net, CAmount vat) {
  struct Slot {
    std::uint8_t code;
    CAmount DocRecord::*net;
    CAmount DocRecord::*vat;
  };
  static const Slot kSlots[] = {
      {vatcode::kBasic, &DocRecord::netBasic, &DocRecord::vatBasic},
      {vatcode::kReduced, &DocRecord::netReduced, &DocRecord::vatReduced},
      {vatcode::kSuperReduced, &DocRecord::netSuperReduced, &DocRecord::vatSuperReduced},
      {vatcode::kTaxi, &DocRecord::netTaxi, &DocRecord::vatTaxi},
      {vatcode::kFarmer, &DocRecord::netFarmer, &DocRecord::vatFarmer},
  };
  // Amounts rounded to the grosz give no exact VAT / net below a few złoty
  // (-0.78 / -3.41 is 22.9 %): a rate fits when its VAT of the net, rounded,
  // is within a grosz of the VAT, and the nearest fitting rate is taken.
  const Slot* best = nullptr;
  std::int64_t bestGap = CAmount::FromParts(0, 100).GetRaw();
  const bool sameSign = net.IsNegative() == vat.IsNegative();
  if (!net.IsZero() && !net.IsNull() && !vat.IsZero() && !vat.IsNull() && sameSign) {
    const auto era = static_cast<std::uint8_t>(doc.GetVatRateEra());
    for (const Slot& s : kSlots) {
      CAmount expected = net;
      expected.MulRatio(VatRateForCode(s.code, era)).Round(2);
      const CAmount difference = expected - vat;
      if (expected.IsNull() || difference.IsNull()) continue;
      const std::int64_t gap = std::llabs(difference.GetRaw());
      if (gap < bestGap || (gap == bestGap && !best)) {
        best = &s;
        bestGap = gap;
      }
    }
  }
  if (best) {
    doc.*best->net = net;
    doc.*best->vat = vat;
    return true;
  }
  doc.netBasic = net;
  doc.vatBasic = vat;
  return false;
}

bool IsJpkFirmNip(std::string_view digits) {
  return digits.size() == 10 && digits[0] != '0' && !(digits[1] == '0' && digits[2] == '0') &&
         IsValidNip(digits, false);
}

namespace {

// The run of digits ending just before pos (at most maxLen digits, the run
// must be stopped by a non-digit or the text's start); -1 when none.
int DigitsBefore(std::string_view t, std::size_t pos, std::size_t maxLen) {
  std::size_t b = pos;
  while (b > 0 && IsDigit(t[b - 1])) --b;
  const std::size_t n = pos - b;
  if (n == 0 || n > maxLen) return -1;
  return std::stoi(std::string(t.substr(b, n)));
}

int DigitsAfter(std::string_view t, std::size_t pos, std::size_t maxLen) {
  std::size_t e = pos;
  while (e < t.size() && IsDigit(t[e])) ++e;
  const std::size_t n = e - pos;
  if (n == 0 || n > maxLen) return -1;
  return std::stoi(std::string(t.substr(pos, n)));
}

bool YearOk(int y) { return y >= 1990 && y <= 2050; }

PackedDate TryPair(std::string_view t, std::size_t first, char sep, bool dayFirstOnly) {
  const std::size_t second = t.find(sep, first + 1);
  if (second == std::string_view::npos) return 0;
  const std::size_t mlen = second - first - 1;
  if (mlen < 1 || mlen > 2) return 0;
  for (std::size_t i = first + 1; i < second; ++i)
    if (!IsDigit(t[i])) return 0;
  const int month = std::stoi(std::string(t.substr(first + 1, mlen)));
  if (month < 1 || month > 12) return 0;
  const int before = DigitsBefore(t, first, dayFirstOnly ? 9 : 4);
  const int after = DigitsAfter(t, second + 1, 9);
  if (before < 0 || after < 0) return 0;
  if (!dayFirstOnly && YearOk(before)) {
    if (after >= 1 && after <= DaysInMonth(before, month)) return MakePackedDate(before, month, after);
    return 0;
  }
  if (YearOk(after) && before >= 1 && before <= 31 && before <= DaysInMonth(after, month))
    return MakePackedDate(after, month, before);
  return 0;
}

}  // namespace

PackedDate FindDateInText(std::string_view text) {
  for (char sep : {'-', '/'}) {
    for (std::size_t p = text.find(sep); p != std::string_view::npos; p = text.find(sep, p + 1))
      if (const PackedDate d = TryPair(text, p, sep, sep == '/')) return d;
  }
  return 0;
}

std::string ListSeparator(int count) {
  if (count <= 0) return {};
  return count == 1 ? " i " : ", ";
}

namespace {

JpkTimeSource& TimeSource() {
  static JpkTimeSource source;
  return source;
}

}  // namespace

std::string JpkCreationTime() {
  if (TimeSource()) return TimeSource()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

JpkTimeSource SetJpkTimeSource(JpkTimeSource source) {
  return std::exchange(TimeSource(), std::move(source));
}

std::string ImportedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r') continue;
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

std::string JpkFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

std::string JpkUnsupportedText(std::string_view what, std::string_view version) {
  std::string text = "Ta wersja programu nie obsługuje " + std::string(what);
  if (!version.empty()) text += " v" + std::string(version);
  return text;
}

platform::dao::CdbRecordset JpkOpenForReading(platform::dao::CdbDatabase& db, const std::string& table,
                                              const char* index) {
  platform::dao::CdbRecordset rs = db.OpenRecordset(table, platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  rs.SetIndex(index);
  return rs;
}

ReadAnswer ReadJpkMark(std::string_view text) {
  int mark = 0;
  if (ReadOutsideInteger(text, mark, 1, 1)) return ReadAnswer::Read();
  return ReadAnswer::NotRead("znacznik może mieć tylko wartość 1");
}

int JpkGtuNumber(std::string_view name) {
  if (name.size() != 6 || name.substr(0, 4) != "GTU_") return 0;
  int n = 0;
  for (const char c : name.substr(4)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 13 ? n : 0;
}
