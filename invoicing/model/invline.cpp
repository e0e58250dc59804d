/*
 * Converts an invoice line's texts between UTF-8 and its fixed Windows-1250 fields, works out its
 * amounts, and manages an array of line pointers. Getters read a field up to its NUL and setters
 * cut to its width, so the validators, which return an empty string for a valid text, have to run
 * first if the user is to hear of a lost character. Amounts start from price times quantity, taken
 * to four decimals, and are then split into net and VAT. The classification bytes have two uses: a
 * text, or the purchase price in binary. The pointer array deletes its lines only while it owns
 * them.
 */
#include "invoicing/model/invline.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/text/lines.h"
#include "docgen/pdf/pdfpage.h"
#include "invoicing/goods/goodsprices.h"
#include "platform/win/codepage.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

namespace {

using platform::win::CodePage;

// The stored bytes of a fixed text field, up to its NUL.
std::string FieldText(const char* field, std::size_t width) {
  // A field filled to its last byte has no NUL, so the width bounds the scan.
  const std::size_t n = strnlen(field, width);
  return platform::win::ToUtf8(std::string_view(field, n), CodePage::Windows1250);
}

// Writes a text into a fixed field of width bytes: Windows-1250, cut to
// width - 1 bytes, NUL-filled.
void SetFieldText(char* field, std::size_t width, std::string_view text) {
  const std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  std::memset(field, 0, width);
  std::memcpy(field, bytes.data(), std::min(bytes.size(), width - 1));
}

// The VAT in an amount, rounded to two decimals; a rate's value is in hundredths of a percent. At
// 2300, a gross 123.00 gives 123.00 * 2300 / 12300 = 23.00, and a net 100.00 gives 23.00 too. A
// null amount stays null.
CAmount RoundedMulDiv(CAmount a, CRatio rate, bool gross) {
  if (a.IsNull()) return CAmount::Null();
  const std::int16_t r = rate.GetValue();
  if (gross) {
    CAmount v = a;
    return v.MulDiv(r, static_cast<std::uint16_t>(10000 + r)).Round(2);
  }
  CAmount v = a;
  return v.MulRatio(rate).Round(2);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "„²”" with its code, for a message that names a character.
std::string NamedCharacter(char32_t ch) {
  std::string text = "„";
  platform::win::AppendUtf8(text, ch);
  char code[16];
  std::snprintf(code, sizeof code, "” (U+%04X)", static_cast<unsigned>(ch));
  return text + code;
}

}  // namespace

// Checks against what the PDF page can show, not against Windows-1250, because SetUnit keeps a
// UTF-8 copy of a unit outside that code page. The message names the first bad character only.
std::string ValidateLineUnit(std::string_view text) {
  const char32_t ch = FirstCharPageCannotShow(text);
  if (ch == 0) return {};
  return "W jednostce miary nie można użyć znaku " + NamedCharacter(ch) + ": faktura nie może go wydrukować.";
}

std::string ValidateLineText(std::string_view text, std::string_view what) {
  const char32_t ch = platform::win::FirstCharOutside(text, CodePage::Windows1250);
  if (ch == 0) return {};
  return "Znaku " + NamedCharacter(ch) + " nie można zapisać " + std::string(what) + ".";
}

std::string InvLine::CodeText() const { return FieldText(code, sizeof code); }

std::string InvLine::Classification() const {
  return FieldText(classification, sizeof classification);
}
void InvLine::SetClassification(std::string_view text) {
  SetFieldText(classification, sizeof classification, text);
}
std::string InvLine::Unit() const {
  // The UTF-8 copy wins when there is one; the Windows-1250 field could not hold that unit whole.
  if (unitText[0] != 0) return std::string(unitText, strnlen(unitText, sizeof unitText));
  return FieldText(unit, sizeof unit);
}

void InvLine::SetUnit(std::string_view text) {
  const std::string kept(platform::win::Utf8Prefix(text, 4));
  SetFieldText(unit, sizeof unit, kept);
  // Cleared for every new unit: a copy left from an earlier one would hide the new text in Unit().
  // "m²" fills it, as Windows-1250 has no ²; "kg" leaves it empty.
  std::memset(unitText, 0, sizeof unitText);
  if (platform::win::FirstCharOutside(kept, CodePage::Windows1250) != 0)
    std::memcpy(unitText, kept.data(), std::min(kept.size(), sizeof unitText - 1));
}
std::string InvLine::Account() const { return FieldText(account, sizeof account); }
void InvLine::SetAccount(std::string_view text) { SetFieldText(account, sizeof account, text); }
std::string InvLine::ExemptText() const { return FieldText(exemptText, sizeof exemptText); }
void InvLine::SetExemptText(std::string_view text) {
  SetFieldText(exemptText, sizeof exemptText, text);
}

std::string InvLine::DescriptionLine(int i) const {
  if (i < 0 || i >= kDescriptionLines) return {};
  return FieldText(description[i], kDescriptionLineBytes);
}

void InvLine::SetDescriptionLine(int i, std::string_view text) {
  if (i < 0 || i >= kDescriptionLines) return;
  SetFieldText(description[i], kDescriptionLineBytes, text);
}

void InvLine::SetDescription(std::string_view text) {
  // Clears every line first, so a shorter text leaves no old lines behind it. Lines past
  // kDescriptionLines are dropped.
  std::memset(description, 0, sizeof description);
  const std::vector<std::string> lines = TextLines(text);
  for (std::size_t i = 0; i < lines.size() && i < kDescriptionLines; ++i)
    SetDescriptionLine(static_cast<int>(i), lines[i]);
}

// Reads the amount's raw value from the first eight classification bytes, lowest byte first,
// whatever the machine's byte order. SetClassification overwrites the same bytes, so a line holds
// either a purchase price or a classification text.
CAmount InvLine::PurchasePrice() const {
  std::int64_t raw = 0;
  for (int i = 7; i >= 0; --i) raw = (raw << 8) | static_cast<unsigned char>(classification[i]);
  return CAmount::FromRaw(raw);
}

void InvLine::SetPurchasePrice(CAmount amount) {
  auto raw = static_cast<std::uint64_t>(amount.GetRaw());
  for (int i = 0; i < 8; ++i) {
    classification[i] = static_cast<char>(raw & 0xFF);
    raw >>= 8;
  }
}

CAmount InvLine::QuantityAsAmount() const { return ::QuantityAsAmount(quantity); }

CAmount QuantityAsAmount(double quantity) {
  // The limit keeps the scaled value inside 64 bits: 9.0e14 * 10000 is 9.0e18, below about
  // 9.22e18. NaN and infinity give null as well.
  if (!std::isfinite(quantity) || std::fabs(quantity) > 9.0e14) return CAmount::Null();
  // Whole and fraction are scaled apart, so a large quantity is not rounded by a multiplication in
  // double. 2.5 gives 20000 + 5000; -2.5 gives -20000 - 5000, since both parts carry the sign. A
  // fraction that rounds up to 10000 carries into the whole.
  const double whole = std::trunc(quantity);
  const double fraction = quantity - whole;
  return CAmount::FromRaw(static_cast<std::int64_t>(whole) * CAmount::kScale +
                          static_cast<std::int64_t>(std::llround(fraction * 10000.0)));
}

CAmount InvLine::Value() const { return MultiplyAmounts(price, QuantityAsAmount()); }

CAmount InvLine::PurchaseValue() const {
  return MultiplyAmounts(PurchasePrice(), QuantityAsAmount());
}

void InvLine::SplitAmounts(bool grossPricing, CRatio rate, CAmount& unitNet, CAmount& net,
                           CAmount& vat) const {
  const CAmount value = Value();
  if (!grossPricing) {
    unitNet = price;
    net = value;
    vat = RoundedMulDiv(value, rate, false);
    return;
  }
  // With gross pricing the VAT is rounded and the net is the rest, so the two add up to the value
  // exactly. Three pieces at 1.00 and 23% give 3.00, VAT 0.56 and net 2.44. The unit net is
  // rounded separately, so times the quantity it may differ from the net.
  vat = RoundedMulDiv(value, rate, true);
  net = value - vat;
  // The unit's net is the gross price's own, rounded once (its VAT rounded to
  // the grosz took it off a price of four decimals).
  unitNet = GrossToNet(price, rate);
}

void InvLine::SplitAmounts(bool grossPricing, std::uint8_t rateSet, CAmount& unitNet, CAmount& net,
                           CAmount& vat) const {
  SplitAmounts(grossPricing, VatRateForCode(rateCode, rateSet), unitNet, net, vat);
}

std::string InvLine::RateText(bool reverseCharge, std::uint8_t rateSet, bool forXml) const {
  return RateText(reverseCharge, VatRateForCode(rateCode, rateSet), forXml);
}

// Reverse charge overrides the rate code. Codes 9 and 11 have a text only in the XML, and an
// unknown code gives an empty one.
std::string InvLine::RateText(bool reverseCharge, CRatio rate, bool forXml) const {
  if (reverseCharge) return forXml ? "oo" : "";
  switch (rateCode) {
    case 3:
      return "zw";
    case 2:
      return "0";
    case 9:
      return forXml ? "np" : "";
    case 11:
      if (!forXml) return "";
      [[fallthrough]];
    case 0:
    case 1:
    case 7: {
      // Percent = value / 100, written without trailing zeros.
      const int v = rate.IsNull() ? 0 : rate.GetValue();
      std::string text = std::to_string(v / 100);
      // The remainder is padded to two digits before zeros are trimmed: 2300 gives "23", 550 gives
      // "5.5" and 505 gives "5.05".
      int fraction = std::abs(v % 100);
      if (fraction != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02d", fraction);
        std::string digits = buf;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        text += "." + digits;
      }
      return text;
    }
    default:
      return {};
  }
}

int InvLine::QuantityDecimals() const {
  // From the quantity's four decimals, not its printed text: printf writes
  // the locale's separator ("2,5000" in Polish), where "2.5" showed as "3".
  return AmountDecimals(QuantityAsAmount(), 0);
}

// Leaves out empty lines, unlike JoinedDescription: "A", "", "B" becomes two lines here and three
// there.
std::string InvLine::NameText() const {
  std::string out;
  for (int i = 0; i < kDescriptionLines; ++i) {
    const std::string line = DescriptionLine(i);
    if (line.empty()) continue;
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

std::string InvLine::JoinedDescription() const {
  // Only empty lines after the last filled one are dropped; inner ones stay, so each text keeps
  // its line position when the result goes back through SetDescription.
  int last = -1;
  for (int i = 0; i < kDescriptionLines; ++i)
    if (description[i][0] != 0) last = i;
  std::string out;
  for (int i = 0; i <= last; ++i) {
    if (i > 0) out += '\n';
    out += DescriptionLine(i);
  }
  return out;
}

// Lengths are counted in Windows-1250 bytes, as in EncodeLongDigits, so a code accepted here can
// be encoded there.
std::string ValidateLineItemCode(std::string_view text) {
  const std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  if (bytes.size() <= 10) return {};
  if (bytes.size() <= 14 && AllDigits(bytes)) return {};
  return "Tylko kody złożone z samych cyfr mogą mieć więcej niż 10 znaków";
}

// Stores up to 10 bytes as they are, with codeLength 0 as the mark of a plain code. Longer digit
// codes become base 36, with codeLength keeping the original length for the leading zeros:
// "00000000123" is stored as "3f" with length 11. On false the line is unchanged.
bool EncodeLongDigits(InvLine& line, std::string_view text) {
  const std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  if (bytes.size() <= 10) {
    std::memset(line.code, 0, sizeof line.code);
    std::memcpy(line.code, bytes.data(), bytes.size());
    line.codeLength = 0;
    return true;
  }
  // A 14-digit number needs 47 bits and at most 9 base-36 digits.
  if (bytes.size() > 14 || !AllDigits(bytes)) return false;
  std::uint64_t n = 0;
  for (char c : bytes) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  char digits[16];
  int len = 0;
  do {
    const int d = static_cast<int>(n % 36);
    digits[len++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    n /= 36;
  } while (n != 0);
  std::memset(line.code, 0, sizeof line.code);
  // The division yields the lowest digit first, so the digits are copied in reverse.
  for (int i = 0; i < len; ++i) line.code[i] = digits[len - 1 - i];
  line.codeLength = static_cast<std::uint8_t>(bytes.size());
  return true;
}

// Undoes EncodeLongDigits: "3f" with length 11 is 3 * 36 + 15 = 123, padded with eight zeros. A
// code that is not base 36, overflows or has more digits than codeLength is returned as stored.
std::string DecodeBase36Digits(const InvLine& line) {
  const std::string stored(line.code, strnlen(line.code, sizeof line.code));
  if (line.codeLength == 0) return line.CodeText();
  std::uint64_t n = 0;
  for (char c : stored) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
      d = c - 'A' + 10;
    else
      return line.CodeText();
    // Tested before multiplying, since unsigned arithmetic would wrap silently.
    if (n > (UINT64_MAX - static_cast<std::uint64_t>(d)) / 36) return line.CodeText();
    n = n * 36 + static_cast<std::uint64_t>(d);
  }
  std::string decimal = std::to_string(n);
  if (decimal.size() > line.codeLength) return line.CodeText();
  return std::string(line.codeLength - decimal.size(), '0') + decimal;
}

LinePtrArray::LinePtrArray(LinePtrArray&& other) noexcept
    : slots_(other.slots_), count_(other.count_), size_(other.size_), owns_(other.owns_) {
  // The source must forget its pointers, or both arrays would delete the same lines.
  other.slots_.fill(nullptr);
  other.count_ = other.size_ = 0;
}

LinePtrArray& LinePtrArray::operator=(LinePtrArray&& other) noexcept {
  if (this != &other) {
    // Has to run before owns_ is replaced: the old flag decides whether the old lines are deleted.
    Clear();
    slots_ = other.slots_;
    count_ = other.count_;
    size_ = other.size_;
    owns_ = other.owns_;
    other.slots_.fill(nullptr);
    other.count_ = other.size_ = 0;
  }
  return *this;
}

// Forgets the pointers without deleting them and makes the array an owner; Clear is the one that
// frees owned lines and leaves owns_ as it was.
void LinePtrArray::Init() {
  slots_.fill(nullptr);
  count_ = size_ = 0;
  owns_ = true;
}

void LinePtrArray::Clear() {
  if (owns_)
    for (int i = 0; i < size_; ++i) delete slots_[i];
  slots_.fill(nullptr);
  count_ = size_ = 0;
}

// Hands back the previous line undeleted, for the caller to deal with. count_ is the number of
// filled slots, while size_ is one past the highest slot set and does not shrink here: a line set
// at 4 in an empty array gives count 1 and size 5. An index out of range changes nothing and also
// returns null.
InvLine* LinePtrArray::Set(int i, InvLine* line) {
  if (i < 0 || i >= kSlots) return nullptr;
  InvLine* previous = slots_[i];
  if (line && !previous) ++count_;
  if (!line && previous) --count_;
  slots_[i] = line;
  if (i >= size_) size_ = i + 1;
  return previous;
}

void LinePtrArray::Put(int i, std::unique_ptr<InvLine> line) {
  if (i < 0 || i >= kSlots) return;
  InvLine* previous = Set(i, line.release());
  if (owns_) delete previous;
}

// Empties the slot even when the array does not own the line, though null is returned then. size_
// stays, so the other lines keep their indexes.
std::unique_ptr<InvLine> LinePtrArray::Take(int i) {
  if (i < 0 || i >= kSlots || !slots_[i]) return nullptr;
  InvLine* line = Set(i, nullptr);
  if (!owns_) return nullptr;  // the line belongs to someone else
  return std::unique_ptr<InvLine>(line);
}

bool LinePtrArray::Append(std::unique_ptr<InvLine> line) {
  int next = 0;
  // Searches down from the top because Take can leave empty slots below size_. With lines at 0 and
  // 2 the new one goes to 3; the gap at 1 is not filled, which keeps the order of adding. When the
  // last slot is taken the result is false, even if gaps remain, and the passed line is destroyed.
  for (int i = size_ - 1; i >= 0; --i)
    if (slots_[i]) {
      next = i + 1;
      break;
    }
  if (next >= kSlots) return false;
  Put(next, std::move(line));
  return true;
}
