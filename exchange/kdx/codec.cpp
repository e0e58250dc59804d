#include "exchange/kdx/codec.h"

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

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips blanks and one sign; true for '-'.
bool SkipBlanksAndSign(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  text.remove_prefix(i);
  return negative;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits of base 10 or 16 up to the first other character, saturating.
std::uint64_t ReadMagnitude(std::string_view& text, int base, bool& overflow) {
  std::uint64_t value = 0;
  overflow = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const int d =
        base == 16 ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) break;
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(d)) /
                    static_cast<unsigned>(base))
      overflow = true;
    else
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  text.remove_prefix(i);
  return value;
}

std::uint32_t UnsignedOf(std::string_view text, int base) {
  if (text.empty()) return 0;
  const bool negative = SkipBlanksAndSign(text);
  if (base == 16 && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      text.size() > 2 && HexDigit(text[2]) >= 0)
    text.remove_prefix(2);
  bool overflow = false;
  const std::uint64_t magnitude = ReadMagnitude(text, base, overflow);
  if (overflow || magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  const std::uint32_t value = static_cast<std::uint32_t>(magnitude);
  return negative ? 0u - value : value;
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

std::int32_t ParseIntText(std::string_view text) {
  const bool negative = SkipBlanksAndSign(text);
  bool overflow = false;
  const std::uint64_t magnitude = ReadMagnitude(text, 10, overflow);
  const std::uint32_t low = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - low : low);
}

std::uint32_t ParseULongText(std::string_view text) { return UnsignedOf(text, 10); }

std::uint32_t ParseHexText(std::string_view text) { return UnsignedOf(text, 16); }

bool ParseBoolText(std::string_view text) { return text == "1"; }

CAmount ParseAmountText(std::string_view text) {
  if (text.empty()) return CAmount();
  CAmount amount;
  amount.Parse(text);
  if (amount.IsNull()) return CAmount();
  amount.MulDiv(1, 100);
  return amount.IsNull() ? CAmount() : amount;
}

CAmount ParseAmountUnitsText(std::string_view text) {
  return CAmount::FromParts(0, ParseIntText(text));
}

double ParseScaledDouble(std::string_view text, std::uint16_t scale) {
  if (text.empty() || scale == 0) return 0.0;
  const bool negative = SkipBlanksAndSign(text);
  bool overflow = false;
  std::uint64_t magnitude = ReadMagnitude(text, 10, overflow);
  if (overflow || magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    magnitude = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const double value = static_cast<double>(static_cast<std::int64_t>(magnitude));
  return (negative ? -value : value) / static_cast<double>(scale);
}

std::int64_t ParseDateTimeText(std::string_view text) {
  // "%d-%d-%d %d:%d:%d": each number after optional blanks and a sign; the
  // blank of the pattern matches any run of blanks, also none.
  static constexpr char kSeparators[] = {'-', '-', ' ', ':', ':'};
  long parts[6] = {};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      const char sep = kSeparators[i - 1];
      if (sep == ' ') {
        while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
      } else {
        if (text.empty() || text.front() != sep) return 0;
        text.remove_prefix(1);
      }
    }
    const bool negative = SkipBlanksAndSign(text);
    bool overflow = false;
    const std::size_t size = text.size();
    const std::uint64_t magnitude = ReadMagnitude(text, 10, overflow);
    if (text.size() == size || overflow || magnitude > 100000) {
      return 0;
    }
    parts[i] = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
  }
  if (parts[0] < 1970 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 ||
      parts[3] < 0 || parts[3] > 23 || parts[4] < 0 || parts[4] > 59 || parts[5] < 0 ||
      parts[5] > 59)
    return 0;
  std::tm local{};
  local.tm_year = static_cast<int>(parts[0] - 1900);
  local.tm_mon = static_cast<int>(parts[1] - 1);
  local.tm_mday = static_cast<int>(parts[2]);
  local.tm_hour = static_cast<int>(parts[3]);
  local.tm_min = static_cast<int>(parts[4]);
  local.tm_sec = static_cast<int>(parts[5]);
  local.tm_isdst = -1;
  const std::time_t moment = std::mktime(&local);
  // 30 February rolls into March: such a day names no moment.
  if (moment == static_cast<std::time_t>(-1) || local.tm_mday != parts[2]) return 0;
  return static_cast<std::int64_t>(moment);
}

CurrencyRate ParseCurrencyRate(std::string_view code, std::string_view mantissa,
                               std::string_view decimals) {
  CurrencyRate rate;
  std::fill(std::begin(rate.code), std::end(rate.code), '\0');
  if (code.empty()) {
    rate.code[0] = 'P';
    rate.code[1] = 'L';
    rate.code[2] = 'N';
    rate.mantissa = 1;
    rate.decimals = 0;
    return rate;
  }
  const std::string_view kept = code.substr(0, 3);
  for (std::size_t i = 0; i < kept.size(); ++i) rate.code[i] = kept[i];
  rate.mantissa = ParseULongText(mantissa);
  rate.decimals = static_cast<std::uint8_t>(ParseIntText(decimals));
  return rate;
}

PackedDate ParseDate(std::string_view text) { return ParseXmlDate(text); }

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
