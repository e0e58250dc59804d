/*
 * Edits a numeric entry held as digit strings plus sign, separator and error flags, and converts
 * it to and from amounts. Keys come in through TypeChar and range edits through ReplaceText, while
 * SetAmount and SetDouble refill the strings after Clear; SetShort and SetText go through
 * SetAmount. GetRawText gives the locale-free form that GetAmount parses, and GetDisplayText and
 * EditText build the locale forms from the same strings. Integer digits are kept without leading
 * zeros, so an empty string stands for "0".
 */
#include "base/amount/numentry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/amount/numberformat.h"
#include "base/text/utf8.h"

namespace {

constexpr const char* kNumEntryErrorText = "błąd";

bool AllZeroDigits(const std::string& digits) {
  return digits.find_first_not_of('0') == std::string::npos;
}

void EraseAll(std::string& text, std::string_view what) {
  // An empty pattern is found at every position and erases nothing, so the loop below would never
  // end.
  if (what.empty()) return;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p))
    text.erase(p, what.size());
}

}  // namespace

NumEntry::NumEntry(int maxIntDigits, int decimals, bool nonNegative, bool grouping)
    : maxIntDigits_(maxIntDigits),
      decimals_(decimals),
      shownDecimals_(decimals),
      nonNegative_(nonNegative),
      grouping_(grouping) {
  // A new entry with two decimals therefore starts as "0,00" with the separator on, not as an
  // empty entry.
  PadFraction();
}

bool NumEntry::TakesChar(char32_t ch) const {
  if (ch == U'\b' || (ch >= U'0' && ch <= U'9') || ch == U'C' || ch == U'c') return true;
  if (ch == U'-') return !nonNegative_;
  const std::u32string sep = ToCodePoints(GetDecimalSeparator());
  return decimals_ > 0 && (ch == U'.' || (sep.size() == 1 && ch == sep[0]));
}

void NumEntry::SetShownDecimals(int decimals) {
  // Digits already held stay as they are; the new count is used by the next PadFraction or
  // SetAmount.
  shownDecimals_ = std::max(0, std::min(decimals, decimals_));
}

int NumEntry::FractionDigitsOf(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return 0;
  int n = 0;
  for (std::size_t i = dot + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
  return n;
}

NumEntry::KeyResult NumEntry::TypeChar(char32_t ch) {
  pastDecimals_ = false;
  if (!TakesChar(ch)) return KeyResult::Silent;
  // The first key after "błąd" starts a fresh entry: '5' gives 5.
  if (error_) Clear();
  if (ch == U'\b') {
    // Backspace undoes the entry from its right end: fraction digits, separator, integer digits,
    // then the sign. "-1,5" is gone after four presses.
    if (!fracDigits_.empty()) {
      fracDigits_.pop_back();
    } else if (inFraction_) {
      inFraction_ = false;
    } else if (!intDigits_.empty()) {
      intDigits_.pop_back();
    } else {
      negative_ = false;
    }
    return KeyResult::Changed;
  }
  if (ch == U'-') {
    negative_ = !negative_;
    return KeyResult::Changed;
  }
  if (ch >= U'0' && ch <= U'9') {
    // The empty entry already shows "0", so the zero is not stored and a following 5 gives "5".
    // Once the separator is on the entry is not empty, and zeros of the fraction are kept.
    if (ch == U'0' && IsEmptyEntry()) return KeyResult::Changed;  // no leading zeros
    std::string& part = inFraction_ ? fracDigits_ : intDigits_;
    const int limit = inFraction_ ? decimals_ : maxIntDigits_;
    if (static_cast<int>(part.size()) >= limit) {
      // Set only for a full fraction, so the owner can tell this refusal from too many integer
      // digits.
      pastDecimals_ = inFraction_;
      return KeyResult::Rejected;
    }
    part.push_back(static_cast<char>(ch));
    return KeyResult::Changed;
  }
  if (ch == U'C' || ch == U'c') {
    if (!IsEmptyEntry()) Clear();
    return KeyResult::Changed;
  }
  inFraction_ = true;  // the decimal separator
  return KeyResult::Changed;
}

void NumEntry::Clear() {
  negative_ = false;
  inFraction_ = false;
  error_ = false;
  intDigits_.clear();
  fracDigits_.clear();
}

// A sign alone still counts as empty, but "0," does not.
bool NumEntry::IsEmptyEntry() const { return intDigits_.empty() && !inFraction_; }

bool NumEntry::IsZero() const { return AllZeroDigits(intDigits_) && AllZeroDigits(fracDigits_); }

void NumEntry::PadFraction() {
  if (decimals_ <= 0 || error_) return;
  // With no decimals to show and none typed, a bare separator would be left behind; "12" stays
  // "12".
  if (shownDecimals_ <= 0 && fracDigits_.empty()) return;
  inFraction_ = true;
  // Only lengthens: with two shown decimals "5" becomes "50", while "3456" stays whole.
  if (static_cast<int>(fracDigits_.size()) < shownDecimals_)
    fracDigits_.append(static_cast<std::size_t>(shownDecimals_) - fracDigits_.size(), '0');
}

void NumEntry::TrimFraction() {
  while (!fracDigits_.empty() && fracDigits_.back() == '0') fracDigits_.pop_back();
  if (fracDigits_.empty()) inFraction_ = false;
}

void NumEntry::DropSignOfZero() {
  if (IsZero()) negative_ = false;
}

std::string NumEntry::GetRawText() const {
  std::string raw = intDigits_.empty() ? std::string("0") : intDigits_;
  if (!fracDigits_.empty()) raw += "." + fracDigits_;
  return negative_ && !IsZero() ? "-" + raw : raw;
}

CAmount NumEntry::GetAmount() const {
  // Checked first because the digit strings are empty after an error and would otherwise be parsed
  // as "0" like a normal entry.
  if (error_) return CAmount();
  CAmount amount;
  amount.ParseLeading(GetRawText());
  return amount;
}

std::int16_t NumEntry::GetShort() const {
  CAmount a = GetAmount();
  if (a.IsNull()) return INT16_MIN;
  // The raw amount counts ten-thousandths: 12.3456 is 123456, which gives 1234 hundredths.
  const std::int64_t hundredths = a.GetRaw() / 100;  // truncated toward zero
  // Tested before the cast, which would otherwise wrap large values; -32768 stays reserved as the
  // marker.
  if (hundredths < -32767 || hundredths > 32767) return INT16_MIN;
  return static_cast<std::int16_t>(hundredths);
}

void NumEntry::SetAmount(CAmount amount) {
  Clear();
  if (amount.IsNull()) {
    error_ = true;
    return;
  }
  // Clear has already run, so the field is left empty and without the error flag.
  if (nonNegative_ && amount.IsNegative()) return;
  std::string text = amount.FormatEx(false, decimals_, true, false, false);
  if (!text.empty() && text[0] == '-') {
    negative_ = true;
    text.erase(0, 1);
  }
  const std::size_t dot = text.find('.');
  intDigits_ = text.substr(0, dot);
  // Restores the rule that zero has no integer digits, on which IsEmptyEntry relies.
  if (intDigits_ == "0") intDigits_.clear();
  if (dot != std::string::npos) {
    fracDigits_ = text.substr(dot + 1);
    // Zeros past the shown decimals are no digits of the value.
    while (static_cast<int>(fracDigits_.size()) > shownDecimals_ && fracDigits_.back() == '0')
      fracDigits_.pop_back();
    // Decided after the cut above. With four decimals and two shown, "5000" becomes "50" and
    // "3456" stays; with none shown, "0000" becomes empty and the separator goes off.
    inFraction_ = !fracDigits_.empty() || shownDecimals_ > 0;
  }
}

void NumEntry::SetDouble(double value) {
  Clear();
  if (!std::isfinite(value)) {
    error_ = true;
    return;
  }
  if (nonNegative_ && value < 0) return;
  // The largest double has 309 integer digits, so with sign and point there is room for 89
  // decimals. A longer text makes to_chars fail, which ends in the error state.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals_);
  if (result.ec != std::errc()) {
    error_ = true;
    return;
  }
  std::string text(buffer, result.ptr);
  if (!text.empty() && text[0] == '-') {
    negative_ = true;
    text.erase(0, 1);
  }
  const std::size_t dot = text.find('.');
  intDigits_ = text.substr(0, dot);
  // For "0" the search finds nothing and returns npos; the minimum turns that into the full
  // length, so the string becomes empty.
  intDigits_.erase(0, std::min(intDigits_.find_first_not_of('0'), intDigits_.size()));
  if (dot != std::string::npos) {
    fracDigits_ = text.substr(dot + 1);
    inFraction_ = !fracDigits_.empty();
  }
  // Needed after rounding: -0.001 with two decimals arrives as "-0.00".
  DropSignOfZero();
}

void NumEntry::SetShort(int value) {
  if (value == INT16_MIN) {
    SetAmount(CAmount::Null());
    return;
  }
  // Widened before multiplying so that the product cannot overflow an int. 1250 hundredths become
  // 125000 raw, shown as 12.50.
  SetAmount(CAmount::FromRaw(std::int64_t{value} * 100));
}

void NumEntry::SetText(std::string_view text) {
  CAmount amount;
  amount.ParseLeading(text);
  SetAmount(amount);
}

std::string NumEntry::GetDisplayText() const {
  if (error_) return kNumEntryErrorText;
  std::string out;
  // Unlike the raw text, the sign shows on a zero too, so the user sees it while typing "-0,5".
  if (negative_) out = "-";
  const std::string digits = intDigits_.empty() ? std::string("0") : intDigits_;
  out += grouping_ ? GroupThousands(digits) : digits;
  if (inFraction_) out += GetDecimalSeparator();
  out += fracDigits_;
  return out;
}

std::u32string NumEntry::EditText() const {
  if (error_) return ToCodePoints(kNumEntryErrorText);
  std::u32string out;
  if (negative_) out = U"-";
  out += ToCodePoints(intDigits_.empty() ? std::string("0") : intDigits_);
  if (inFraction_) out += ToCodePoints(GetDecimalSeparator());
  out += ToCodePoints(fracDigits_);
  return out;
}

// Builds the whole new text from EditText, parses it into local variables and stores them only
// when every check has passed, so a refusal leaves the digits as they were.
NumEntry::KeyResult NumEntry::ReplaceText(std::size_t from, std::size_t to,
                                          std::u32string_view text, std::size_t& caret) {
  pastDecimals_ = false;
  if (error_) Clear();
  const std::u32string sep = ToCodePoints(GetDecimalSeparator());
  const std::u32string before = EditText();
  // The end is limited before the start, so from <= to <= size holds for the substr calls below,
  // which throw on a start past the end.
  to = std::min(to, before.size());
  from = std::min(from, to);
  std::u32string typed;
  for (char32_t ch : text) {
    if (ch == U'.')
      typed += sep;
    else
      typed.push_back(ch);
  }
  const std::u32string next = before.substr(0, from) + typed + before.substr(to);

  bool negative = false;
  bool inFraction = false;
  std::string intDigits;
  std::string fracDigits;
  std::size_t i = 0;
  if (!next.empty() && next[0] == U'-') {
    if (nonNegative_) return KeyResult::Rejected;
    negative = true;
    i = 1;
  }
  while (i < next.size()) {
    if (!sep.empty() && next.compare(i, sep.size(), sep) == 0) {
      if (inFraction || decimals_ <= 0) return KeyResult::Rejected;
      inFraction = true;
      i += sep.size();
      continue;
    }
    const char32_t ch = next[i++];
    if (ch < U'0' || ch > U'9') return KeyResult::Rejected;
    (inFraction ? fracDigits : intDigits).push_back(static_cast<char>(ch));
  }
  // Runs before the length check, so zeros in front do not use up the limit. Typing 5 after the
  // "0" of an empty entry gives "05", stored as "5".
  intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
  if (static_cast<int>(intDigits.size()) > maxIntDigits_) return KeyResult::Rejected;
  if (static_cast<int>(fracDigits.size()) > decimals_) {
    pastDecimals_ = true;
    return KeyResult::Rejected;
  }

  negative_ = negative;
  inFraction_ = inFraction;
  intDigits_ = std::move(intDigits);
  fracDigits_ = std::move(fracDigits);
  // Dropped leading zeros and the "0" of no integer digits change only the
  // front: the caret keeps its distance from the end.
  const std::size_t fromEnd = next.size() - (from + typed.size());
  const std::size_t length = EditText().size();
  // Deleting the 1 of "1000" leaves "000", which is shown as "0": three characters from the end
  // but only one long, so the caret goes to 0 instead of wrapping below zero.
  caret = length >= fromEnd ? length - fromEnd : 0;
  return KeyResult::Changed;
}

std::string NumEntry::NormalizePastedText(std::string_view text) {
  std::string s(text);
  // Must come before the search for '.': where '.' is the grouping separator, "1.234,56" becomes
  // "1234,56" and its comma is then read as the decimal one.
  EraseAll(s, GetGroupingSeparator());
  EraseAll(s, "\xC2\xA0");  // a no-break space, as the Polish grouping shows it
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  if (out.find('.') == std::string::npos) {
    for (char& c : out)
      if (c == ',') c = '.';
  } else {
    EraseAll(out, ",");
  }
  return out;
}
