/*
 * Does rate arithmetic in wider types and narrows to 16 bits only after a range check, giving null
 * for what does not fit. Text output goes through CAmount, which counts in the same
 * ten-thousandths.
 */
#include "base/amount/ratio.h"

#include <cmath>
#include <ostream>

#include "base/amount/amount.h"
#include "base/amount/numberformat.h"

CRatio CRatio::Add(CRatio a, CRatio b) {
  if (a.IsNull() || b.IsNull()) return Null();
  const int sum = a.value_ + b.value_;
  if (sum < -32767 || sum > 32767) return Null();
  return CRatio(static_cast<std::int16_t>(sum));
}

CRatio CRatio::FromDouble(double x) {
  const double product = x * 10000.0;
  const double rounded = std::trunc(product >= 0 ? product + 0.5 : product - 0.5);
  // Written so that NaN is null as well.
  if (!(rounded >= -32768.0 && rounded < 32768.0)) return Null();
  return CRatio(static_cast<std::int16_t>(rounded));
}

std::int16_t CRatio::ToPerMille() const {
  if (IsNull()) return kNullValue;
  // Adding 5 before the division rounds a positive rate: 2345 gives 235.
  return static_cast<std::int16_t>((value_ + 5) / 10);
}

CRatio CRatio::FromPerMille(int n) {
  // 3276 gives 32760, which fits; 3277 would give 32770, which does not.
  if (n < -3276 || n > 3276) return Null();
  return CRatio(static_cast<std::int16_t>(n * 10));
}

std::string CRatio::Format(bool percentSign, bool showZero, bool asPercent, bool localeSeparators,
                           bool trimZeros) const {
  if (IsNull()) return "błąd";
  CAmount amount = CAmount::FromParts(0, value_);
  if (asPercent) amount = MultiplyAmountByInt(amount, 100);
  std::string text = amount.FormatEx(localeSeparators, asPercent ? 2 : 4, showZero, false, false);
  // 2300 as per cent is "23.00", cut to "23." and then to "23". The '%' is added afterwards, since
  // it would hide the zeros from this loop.
  if (trimZeros) {
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    const std::string_view sep = localeSeparators ? std::string_view(GetDecimalSeparator()) : ".";
    if (!sep.empty() && text.size() >= sep.size() &&
        std::string_view(text).substr(text.size() - sep.size()) == sep) {
      text.resize(text.size() - sep.size());
    }
  }
  if (percentSign && !text.empty()) text += '%';
  return text;
}

std::ostream& operator<<(std::ostream& out, CRatio ratio) {
  if (ratio.IsNull()) return out << "null";
  return out << ratio.GetValue();
}
