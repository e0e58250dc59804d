#include "documents/record/currencybridge.h"

namespace {

// Mantissa and 10^decimals of a stored rate; false for no rate (0 to 9).
bool Split(std::int32_t stored, __int128& mantissa, __int128& scale) {
  const std::int64_t s = stored < 0 ? -static_cast<std::int64_t>(stored) : stored;
  if (s < 10) return false;
  mantissa = s / 10;
  scale = 1;
  for (std::int64_t d = s % 10; d > 0; --d) scale *= 10;
  return true;
}

CAmount Fit(__int128 raw) {
  if (raw > INT64_MAX || raw <= INT64_MIN) return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(raw));
}

}  // namespace

CAmount DocAmountToPln(CAmount amount, std::int32_t storedRate) {
  if (amount.IsNull()) return amount;
  __int128 mantissa, scale;
  if (!Split(storedRate, mantissa, scale)) return CAmount();
  CAmount r = Fit(static_cast<__int128>(amount.GetRaw()) * mantissa / scale);
  return r.Round(2);
}

CAmount DocAmountFromPln(CAmount amount, std::int32_t storedRate) {
  if (amount.IsNull()) return amount;
  __int128 mantissa, scale;
  if (!Split(storedRate, mantissa, scale)) return CAmount();
  CAmount r = Fit(static_cast<__int128>(amount.GetRaw()) * scale / mantissa);
  return r.Round(2);
}
