#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"

// The value of a numeric entry field as the user types it: a sign, the integer
// digits without leading zeros, whether the decimal separator was typed, and the
// fraction digits. Keeping the digits (rather than a number) lets the field
// show exactly what was typed, "12," included, and refuse a digit beyond the
// field's limits while the value stays as it was.
class NumEntry {
 public:
  // What a typed character did.
  enum class KeyResult {
    Changed,   // handled (also a key that changed nothing): tell the owner
    Rejected,  // a digit beyond the limit: beep and tell the owner
    Silent,    // not a key of the field ('-' in a field without sign, a letter)
  };

  NumEntry(int maxIntDigits, int decimals, bool nonNegative, bool grouping);

  int MaxIntDigits() const { return maxIntDigits_; }
  int Decimals() const { return decimals_; }
  // The decimals a value shows at least when set or left (the field's
  // decimals unless fewer are set): a price of four decimals shows 12,50 and
  // 12,3456. Digits typed up to the field's decimals are kept.
  void SetShownDecimals(int decimals);
  int ShownDecimals() const { return shownDecimals_; }
  // The last key or replacement was refused because its fraction would pass
  // the field's decimals (not cut: told by the field's owner).
  bool PastDecimals() const { return pastDecimals_; }
  // Digits after the decimal point of a text CAmount::Parse reads ("12.34567"
  // has 5); 0 without a point.
  static int FractionDigitsOf(std::string_view text);
  bool NonNegative() const { return nonNegative_; }
  bool Grouping() const { return grouping_; }

  bool IsNegative() const { return negative_; }
  bool InFraction() const { return inFraction_; }
  const std::string& IntDigits() const { return intDigits_; }
  const std::string& FracDigits() const { return fracDigits_; }
  // True after a null amount was set: the field shows "błąd" and reads as zero.
  bool IsError() const { return error_; }

  // One typed character: '\b' is Backspace; the digits, '-', 'C'/'c' (clear),
  // '.' and the locale decimal separator are the field's keys; every other
  // character changes nothing and is Silent.
  KeyResult TypeChar(char32_t ch);
  // Whether the character is one of the field's keys: Backspace, a digit,
  // 'C'/'c', the minus sign in a field with a sign, the decimal separator in
  // a field with decimals. A key it cannot take leaves a selected value as it
  // is, not typed over.
  bool TakesChar(char32_t ch) const;

  // Sign off, no digits, no separator.
  void Clear();
  // No integer digits and no separator typed.
  bool IsEmptyEntry() const;
  // Every digit typed is '0' (also when there are none).
  bool IsZero() const;
  // With decimals: the separator on and the fraction filled with '0' to
  // decimals digits.
  void PadFraction();
  // Trailing '0' of the fraction dropped; no fraction left turns the separator off.
  void TrimFraction();
  // The sign of a zero value dropped (when the field is left).
  void DropSignOfZero();

  // The value: the raw text read as an amount (at most four decimals count).
  CAmount GetAmount() const;
  double GetDouble() const { return GetAmount().ToDouble(); }
  // Hundredths, truncated; -32768 when outside -32767..32767.
  std::int16_t GetShort() const;

  // Shows an amount with the field's decimals; a negative one leaves a field
  // without sign empty; a null one shows "błąd".
  void SetAmount(CAmount amount);
  // Shows a double rounded to exactly the field's decimals (any number of them).
  void SetDouble(double value);
  // Hundredths; -32768 shows "błąd".
  void SetShort(int value);
  // Reads the text as an amount ('.' as the decimal point) and shows it.
  void SetText(std::string_view text);

  // The integer digits (or "0"), '.', the fraction digits when any, '-' first
  // when negative and not zero.
  std::string GetRawText() const;
  // The integer digits (or "0") grouped in threes when grouping, the locale
  // decimal separator when typed, the fraction digits, '-' first when negative;
  // "błąd" after a null amount.
  std::string GetDisplayText() const;

  // The value as the caret moves through it: the sign, the integer digits (or
  // "0"), the locale decimal separator when typed and the fraction digits,
  // without grouping ("błąd" after a null amount).
  std::u32string EditText() const;
  // What a plain edit does with a selection or a caret inside the value: the
  // characters from..to of EditText give way to text (digits and decimal
  // separators, '.' read as the locale one; empty deletes them). A result that
  // is no value of the field (a digit beyond its limits, a second separator, a
  // character before the sign) is Rejected and nothing changes; otherwise caret
  // is where the replacement ends in the new EditText.
  KeyResult ReplaceText(std::size_t from, std::size_t to, std::u32string_view text,
                        std::size_t& caret);

  // The text of the clipboard made readable by CAmount::Parse: the grouping
  // separator and every blank removed; ',' becomes '.' when there is no '.',
  // and is dropped when there is one ("1 234,56" and "1,234.56" both give
  // "1234.56").
  static std::string NormalizePastedText(std::string_view text);

 private:
  int maxIntDigits_;
  int decimals_;
  int shownDecimals_;
  bool pastDecimals_ = false;
  bool nonNegative_;
  bool grouping_;
  bool negative_ = false;
  bool inFraction_ = false;
  bool error_ = false;
  std::string intDigits_;
  std::string fracDigits_;
};
