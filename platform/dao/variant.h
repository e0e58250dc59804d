#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dao {

// The kinds a value can have, numbered as the designed code tests them.
using VARTYPE = std::uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;
inline constexpr VARTYPE VT_ARRAY = 0x2000;
inline constexpr VARTYPE VT_BINARY = VT_ARRAY | VT_UI1;

// One value crossing the database interface: empty, null, a Yes/No, an
// integer of one of the widths, currency (a 64-bit count of ten-thousandths),
// a single or double, a date (an OLE date: days since 1899-12-30 with the time
// as the fraction), UTF-8 text or bytes. Text and bytes keep their buffers
// when the value is overwritten, so a reused value does not allocate.
class Variant {
 public:
  Variant() = default;
  Variant(bool v) { SetBool(v); }
  Variant(std::uint8_t v) { SetByte(v); }
  Variant(std::int16_t v) { SetShort(v); }
  Variant(std::int32_t v) { SetLong(v); }
  Variant(float v) { SetSingle(v); }
  Variant(double v) { SetDouble(v); }
  Variant(const char* v) { SetText(v); }
  Variant(std::string_view v) { SetText(v); }
  Variant(const std::string& v) { SetText(v); }

  static Variant Null();
  static Variant Bool(bool v) { return Variant(v); }
  static Variant Byte(std::uint8_t v) { return Variant(v); }
  static Variant Short(std::int16_t v) { return Variant(v); }
  static Variant Long(std::int32_t v) { return Variant(v); }
  static Variant Currency(std::int64_t tenThousandths);
  static Variant Single(float v) { return Variant(v); }
  static Variant Double(double v) { return Variant(v); }
  static Variant Date(double oleDate);
  static Variant Text(std::string_view v) { return Variant(v); }
  static Variant Binary(const void* data, std::size_t size);
  static Variant Binary(std::vector<std::uint8_t> bytes);
  // An integer of another kind (VT_I1, VT_UI2, VT_UI4, VT_INT, VT_UINT).
  static Variant OfKind(VARTYPE vt, std::int64_t value);

  VARTYPE vt() const { return vt_; }
  bool IsEmpty() const { return vt_ == VT_EMPTY; }
  bool IsNull() const { return vt_ == VT_NULL; }

  // Empty and null hold nothing of what the value held before (its buffers
  // keep their room): a value reused for the rows of a column reads as a
  // fresh one where the column is null.
  void Clear() { Forget(VT_EMPTY); }
  void SetNull() { Forget(VT_NULL); }
  void SetBool(bool v) { vt_ = VT_BOOL, num_.i = v ? -1 : 0; }
  void SetByte(std::uint8_t v) { vt_ = VT_UI1, num_.i = v; }
  void SetShort(std::int16_t v) { vt_ = VT_I2, num_.i = v; }
  void SetLong(std::int32_t v) { vt_ = VT_I4, num_.i = v; }
  void SetCurrency(std::int64_t v) { vt_ = VT_CY, num_.i = v; }
  void SetSingle(float v) { vt_ = VT_R4, num_.d = v; }
  void SetDouble(double v) { vt_ = VT_R8, num_.d = v; }
  void SetDate(double ole) { vt_ = VT_DATE, num_.d = ole; }
  void SetText(std::string_view v) {
    vt_ = VT_BSTR;
    // Into the room kept from the value before, appended after emptying
    // (a plain copy, where assigning weighs how the two may overlap), unless
    // the text lies in that room itself.
    const auto at = reinterpret_cast<std::uintptr_t>(v.data());
    const auto room = reinterpret_cast<std::uintptr_t>(text_.data());
    if (v.size() <= text_.capacity() && (at + v.size() <= room || at >= room + text_.capacity() + 1)) {
      text_.clear();
      text_.append(v.data(), v.size());
    } else {
      text_.assign(v.data(), v.size());
    }
  }
  // An integer of an integer kind (VT_BOOL as -1 or 0), already within it.
  void SetInteger(VARTYPE vt, std::int64_t v) { vt_ = vt, num_.i = v; }
  void SetBinary(const void* data, std::size_t size);

  // The value read as its own kind; asking for another kind is a fault of the caller.
  bool boolVal() const { return num_.i != 0; }
  std::uint8_t bVal() const { return static_cast<std::uint8_t>(num_.i); }
  std::int16_t iVal() const { return static_cast<std::int16_t>(num_.i); }
  std::int32_t lVal() const { return static_cast<std::int32_t>(num_.i); }
  std::int64_t cyVal() const { return num_.i; }
  float fltVal() const { return static_cast<float>(num_.d); }
  double dblVal() const { return num_.d; }
  double date() const { return num_.d; }
  const std::string& bstrVal() const { return text_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Integer kinds read whole (VT_I1 ... VT_UINT, VT_BOOL as -1 or 0).
  std::int64_t intVal() const { return num_.i; }

  bool IsIntegerKind() const;
  bool IsNumericKind() const;

  // Conversions the layer uses when a value meets a field of another type.
  // False when the value cannot be read so (null, empty, text that is no number).
  bool ToInt64(std::int64_t& out) const;  // doubles rounded half to even
  bool ToDouble(double& out) const;       // currency in units
  bool ToCurrency(std::int64_t& out) const;
  bool ToOleDate(double& out) const;  // numbers as OLE dates, ISO text parsed
  bool ToText(std::string& out) const;

  // Same kind and value; text and bytes compared exactly.
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }

  // A readable form for messages and test output.
  std::string Describe() const;

 private:
  void Forget(VARTYPE vt) {
    vt_ = vt;
    num_.i = 0;
    text_.clear();
    bytes_.clear();
  }

  VARTYPE vt_ = VT_EMPTY;
  union {
    std::int64_t i;
    double d;
  } num_{0};
  std::string text_;
  std::vector<std::uint8_t> bytes_;
};

using COleVariant = Variant;

// OLE dates: days since 1899-12-30; before that day the time is added to the
// negative day number as a positive fraction below it (-1.25 is 29 December
// 1899, 06:00).
double OleDateFromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Calendar fields of an OLE date, rounded to the nearest second; false when
// the date lies outside years 100 to 9999.
bool OleDateToParts(double ole, int& year, int& month, int& day, int& hour, int& minute,
                    int& second);

// The stored form of a date: "YYYY-MM-DD", with " HH:MM:SS" when the time is
// not midnight.
std::string IsoTextFromOleDate(double ole);
// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM[:SS]" (also with 'T'); false otherwise.
bool OleDateFromIsoText(std::string_view text, double& ole);

// Reads "YYYY-MM-DD" alone, as most dates are stored (every date of a walk
// is read so, inline where the rows are read): its digits at their places,
// the day counted from its year's March (the leap day last), in unsigned
// steps (years 100 to 9999). False for anything else, which
// OleDateFromIsoText reads whole. Inline always: a batch's reading of many
// kinds would otherwise call it, at nearly twice the instructions.
[[gnu::always_inline]] inline bool OleDateFromIsoDay(const char* text, std::size_t size,
                                                     double& ole) {
  if (size != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto digit = [text](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
  };
  const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3);
  const unsigned m0 = digit(5), m1 = digit(6), d0 = digit(8), d1 = digit(9);
  if ((y0 > 9) | (y1 > 9) | (y2 > 9) | (y3 > 9) | (m0 > 9) | (m1 > 9) | (d0 > 9) | (d1 > 9))
    return false;
  const unsigned y = y0 * 1000 + y1 * 100 + y2 * 10 + y3, m = m0 * 10 + m1, d = d0 * 10 + d1;
  // Month lengths in two bits each above 28, from January.
  constexpr std::uint32_t kOver28 = 0b11'10'11'10'11'11'10'11'10'11'01'11;
  if (y < 100 || m - 1 > 11 || d - 1 >= 28 + ((kOver28 >> (2 * (m - 1))) & 3)) return false;
  if (m == 2 && d == 29 && (y % 4 != 0 || (y % 100 == 0 && y % 400 != 0))) return false;
  // Days since 0000-03-01 of the proleptic calendar; 1899-12-30 is day 693899.
  const unsigned year = y - (m <= 2);
  const unsigned era = year / 400, ofEra = year - era * 400;
  const unsigned ofYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned days = era * 146097 + ofEra * 365 + ofEra / 4 - ofEra / 100 + ofYear;
  ole = static_cast<double>(static_cast<int>(days) - 693899);
  return true;
}

}  // namespace platform::dao
