#include "exchange/kdx/codec.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "base/hash/base64.h"
#include "base/text/datetext.h"
#include "base/xml/xmldate.h"

namespace kdx {

namespace {

bool IsUndefinedByte(unsigned char c) {
  return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}

}  // namespace

std::string EncodeText(std::string_view bytes, bool blankUndefined) {
  std::string out(bytes);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n')
      ch = static_cast<char>(0xFF);
    else if (c == '\t')
      ch = static_cast<char>(0xFE);
    else if (c == '\r')
      ch = static_cast<char>(0xFD);
    else if (blankUndefined && IsUndefinedByte(c))
      ch = ' ';
  }
  return out;
}

std::string EncodeLineText(std::string_view bytes, bool blankUndefined) {
  std::string out(bytes);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || (blankUndefined && IsUndefinedByte(c))) ch = ' ';
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string EncodeInt(std::int32_t value) {
  return value == 0 ? std::string() : std::to_string(value);
}

std::string EncodeHex(std::uint32_t value) {
  if (value == 0) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (; value != 0; value >>= 4) out.insert(out.begin(), kDigits[value & 0xF]);
  return out;
}

std::string EncodeAmount(CAmount amount) {
  CAmount product = MultiplyAmountByInt(amount, 100);
  if (product.IsNull() || product.IsZero()) return {};
  product.Round(0);
  if (product.IsNull()) return {};
  return std::to_string(product.GetRaw() / 10000);
}

std::string EncodePreciseAmount(CAmount amount) {
  if (amount.IsNull() || amount.IsZero()) return {};
  const std::int64_t raw = amount.GetRaw();
  // The magnitude as unsigned, so that the least raw value has one too.
  const std::uint64_t units = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  std::string out = (raw < 0 ? "-" : "") + std::to_string(units / 100);
  if (const unsigned rest = static_cast<unsigned>(units % 100); rest != 0) {
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
  }
  return out;
}

std::string EncodeAmountUnits(CAmount amount) {
  if (amount.IsNull() || amount.IsZero()) return {};
  return std::to_string(static_cast<std::int32_t>(amount.GetRaw() & 0xFFFFFFFF));
}

CAmount DoubleToAmount(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 9.0e14) return CAmount::Null();
  const double whole = std::trunc(value);
  const double fraction = std::round((value - whole) * 10000.0);  // half away from zero
  return CAmount::FromRaw(static_cast<std::int64_t>(whole) * 10000 +
                          static_cast<std::int64_t>(fraction));
}

std::string EncodeScaledNumber(double value) {
  const CAmount amount = DoubleToAmount(value);
  if (amount.IsNull() || amount.IsZero()) return {};
  return std::to_string(amount.GetRaw());
}

std::string EncodeFloatHundredths(double value) { return EncodeAmount(DoubleToAmount(value)); }

std::string EncodeDate(PackedDate date) { return FormatXmlDate(date); }

std::string EncodeDateTime(std::int64_t time) {
  return time == 0 ? std::string() : FormatTime64(time, true);
}

std::string FlagText(bool value) { return value ? "1" : ""; }

std::string EncodeCurrencyRate(const CurrencyRate& rate) {
  if (std::string_view(rate.code).substr(0, 3) == "PLN") return "\t\t\t";
  auto zeroEmpty = [](std::uint32_t v) { return v == 0 ? std::string() : std::to_string(v); };
  return std::string(rate.code) + '\t' + zeroEmpty(rate.mantissa) + '\t' +
         zeroEmpty(rate.decimals) + '\t';
}

std::string EncodeBinary(std::string_view bytes) {
  return Base64Encode(bytes.data(), bytes.size(), false);
}

std::string_view ZeroAsEmpty(std::string_view text) {
  return text == "0" ? std::string_view() : text;
}

std::string_view TrimTrailingTabs(std::string_view line) {
  while (!line.empty() && line.back() == '\t') line.remove_suffix(1);
  return line;
}

std::string DecodeText(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == 0xFF)
      ch = '\n';
    else if (c == 0xFE)
      ch = '\t';
    else if (c == 0xFD)
      ch = '\r';
  }
  return out;
}

ReadAnswer ParseIntText(std::string_view text, std::int32_t& out, std::int32_t min,
                        std::int32_t max) {
  if (text.empty()) {
    if (min > 0 || max < 0) return ReadAnswer::NotRead("brak liczby");
    out = 0;
    return ReadAnswer::Read();
  }
  return ReadOutsideInteger(text, out, min, max);
}

ReadAnswer ParseULongText(std::string_view text, std::uint32_t& out) {
  std::int64_t value = 0;
  if (text.empty()) {
    out = 0;
    return ReadAnswer::Read();
  }
  ReadAnswer answer = ReadOutsideInteger(text, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::uint32_t>::max(), value);
  if (answer) out = static_cast<std::uint32_t>(value);
  return answer;
}

ReadAnswer ParseHexText(std::string_view text, std::uint32_t& out, std::uint32_t max) {
  if (text.empty()) {
    out = 0;
    return ReadAnswer::Read();
  }
  std::uint64_t value = 0;
  ReadAnswer answer = ReadOutsideHex(text, max, value);
  if (answer) out = static_cast<std::uint32_t>(value);
  return answer;
}

ReadAnswer ParseBoolText(std::string_view text, bool& out) {
  if (text.empty() || text == "0" || text == "1") {
    out = text == "1";
    return ReadAnswer::Read();
  }
  return ReadAnswer::NotRead("to nie jest znacznik (1 albo nic)");
}

ReadAnswer ParseAmountText(std::string_view text, CAmount& out) {
  AmountForm form;
  form.decimals = 2;
  form.emptyIsZero = true;
  CAmount hundredths;
  ReadAnswer answer = ReadOutsideAmount(text, form, hundredths);
  if (!answer) return answer;
  // Two decimals of hundredths are whole ten-thousandths: exact.
  out = CAmount::FromRaw(hundredths.GetRaw() / 100);
  return answer;
}

ReadAnswer ParseAmountUnitsText(std::string_view text, CAmount& out) {
  std::int32_t units = 0;
  ReadAnswer answer = ParseIntText(text, units);
  if (answer) out = CAmount::FromParts(0, units);
  return answer;
}

ReadAnswer ParseScaledDouble(std::string_view text, std::uint16_t scale, double& out) {
  if (scale == 0) return ReadAnswer::NotRead("brak skali liczby");
  std::int64_t value = 0;
  if (!text.empty()) {
    ReadAnswer answer = ReadOutsideInteger(text, std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max(), value);
    if (!answer) return answer;
  }
  out = static_cast<double>(value) / static_cast<double>(scale);
  return ReadAnswer::Read();
}

ReadAnswer ParseDateTimeText(std::string_view text, std::int64_t& out) {
  if (text.empty()) {
    out = 0;
    return ReadAnswer::Read();
  }
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return ReadAnswer::NotRead("to nie jest data z godziną");
  PackedDate date = 0;
  ReadAnswer answer =
      ReadOutsideDate(text.substr(0, blank), DateForm{"YYYY-MM-DD", false, false}, date);
  if (!answer) return answer;
  int second = 0;
  answer = ReadOutsideTimeOfDay(text.substr(blank + 1), second);
  if (!answer) return answer;
  if (PackedYear(date) < 1970) return ReadAnswer::NotRead("chwila sprzed 1970 roku");
  std::tm local{};
  local.tm_year = PackedYear(date) - 1900;
  local.tm_mon = PackedMonth(date) - 1;
  local.tm_mday = PackedDay(date);
  local.tm_hour = second / 3600;
  local.tm_min = second / 60 % 60;
  local.tm_sec = second % 60;
  local.tm_isdst = -1;
  std::tm asked = local;
  const std::time_t moment = std::mktime(&local);
  // A time the clock skips (the change to summer time) comes back moved.
  if (moment == static_cast<std::time_t>(-1) || local.tm_hour != asked.tm_hour ||
      local.tm_min != asked.tm_min || local.tm_mday != asked.tm_mday)
    return ReadAnswer::NotRead("nie ma takiej chwili w czasie lokalnym");
  out = static_cast<std::int64_t>(moment);
  return ReadAnswer::Read();
}

ReadAnswer ParseCurrencyRate(std::string_view code, std::string_view mantissa,
                             std::string_view decimals, CurrencyRate& out, int* unreadField) {
  CurrencyRate rate;
  std::fill(std::begin(rate.code), std::end(rate.code), '\0');
  if (code.empty()) {
    rate.code[0] = 'P';
    rate.code[1] = 'L';
    rate.code[2] = 'N';
    rate.mantissa = 1;
    rate.decimals = 0;
    out = rate;
    return ReadAnswer::Read();
  }
  const std::string_view kept = code.substr(0, 3);
  // A NUL would end the code early: "\0EU" is no code, never the złoty's.
  if (kept.find('\0') != std::string_view::npos) {
    if (unreadField) *unreadField = 0;
    return ReadAnswer::NotRead("to nie jest kod waluty");
  }
  for (std::size_t i = 0; i < kept.size(); ++i) rate.code[i] = kept[i];
  // The writer writes the rate's digits as they are, never a negative one
  // (an empty mantissa is its 0).
  rate.mantissa = 0;
  ReadAnswer answer = ReadAnswer::Read();
  if (!mantissa.empty()) answer = ReadOutsideInteger(mantissa, rate.mantissa);
  if (!answer) {
    if (unreadField) *unreadField = 1;
    return answer;
  }
  std::int32_t places = 0;
  answer = ParseIntText(decimals, places, 0, 255);
  if (!answer) {
    if (unreadField) *unreadField = 2;
    return answer;
  }
  rate.decimals = static_cast<std::uint8_t>(places);
  out = rate;
  return answer;
}

ReadAnswer ParseDate(std::string_view text, PackedDate& out) {
  PackedDate date = 0;
  ReadAnswer answer = ReadOutsideDate(text, DateForm{"YYYY-MM-DD", false, true}, date);
  if (!answer) return answer;
  if (date != 0 && (PackedYear(date) < 1001 || PackedYear(date) > 2200))
    return ReadAnswer::NotRead("data spoza lat 1001–2200");
  out = date;
  return answer;
}

std::optional<std::string> DecodeBinary(std::string_view text) {
  std::string out(text.size() * 3 / 4 + 3, '\0');
  const long n = Base64Decode(text.data(), text.size(), out.data());
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

int PackingShare(int total) { return total < 20 ? 1 : total / 10; }

int UnpackProgressSteps(int total) { return total < 200 ? 1 : total / 100; }

std::uint8_t PackCodeBits(std::uint8_t code) {
  return code == 0 ? 0 : static_cast<std::uint8_t>(((code - 1) << 5) | 8);
}

CAmount AmountDifference(CAmount a, CAmount b) { return a.Add(b.Negate()); }

}  // namespace kdx
