/*
 * Computes item prices: net and gross sides, margins, discounts and the list price for an invoice
 * currency, and checks an item's prices before saving. The conversions, margins and discounts go
 * through RoundedShare, which multiplies and divides whole numbers in 128 bits and rounds once, so
 * no error builds up from intermediate roundings. Each stored price has one authoritative side,
 * named by its bit in grossFlags; the other side is derived. Null amounts pass through as null,
 * except in MarginPercent.
 */
#include "invoicing/goods/goodsprices.h"

#include <cmath>
#include <cstdint>

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"

namespace {

// a x num / den with an exact intermediate, rounded once to the decimals
// (two by default) half away from zero; null for a null amount, a zero
// denominator or an overflow.
CAmount RoundedShare(CAmount a, __int128 num, __int128 den, int decimals = 2) {
  if (a.IsNull() || den == 0) return CAmount::Null();
  // Rounding below relies on a positive denominator; a negative purchase price in MarginPercent
  // would bring a negative one.
  if (den < 0) num = -num, den = -den;
  __int128 unit = 1;
  // Raw amounts are ten-thousandths, so two decimals give a unit of 100 and four give 1.
  for (int d = decimals; d < 4; ++d) unit *= 10;
  if (unit == 1) {
    // Four decimals: rounded from the exact quotient.
    __int128 product = static_cast<__int128>(a.GetRaw()) * num;
    const bool negative = product < 0;
    if (negative) product = -product;
    // Adding half the denominator before dividing rounds half up on the absolute value; the sign
    // is put back afterwards. 12,3456 at 23 %: 123456 x 12300 / 10000 = 151850,88, which becomes
    // 151851, or 15,1851.
    __int128 q = (product * 2 + den) / (den * 2);
    if (negative) q = -q;
    if (q > INT64_MAX || q <= INT64_MIN) return CAmount::Null();
    return CAmount::FromRaw(static_cast<std::int64_t>(q));
  }
  // Cut toward zero to ten-thousandths, which keeps every half of the last
  // decimal whole.
  __int128 q = static_cast<__int128>(a.GetRaw()) * num / den;
  // The remainder has the sign of q, so at most one of the two corrections applies. 18,55 less 30
  // %: 185500 x 7000 / 10000 = 129850, remainder 50, cut to 129800 and raised to 129900, or 12,99.
  const __int128 r = q % unit;
  q -= r;
  if (r >= unit / 2) q += unit;
  if (r <= -unit / 2) q -= unit;
  if (q > INT64_MAX || q <= INT64_MIN) return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(q));
}

}  // namespace

CAmount NetToGross(CAmount net, CRatio rate) {
  if (rate.IsNull()) return CAmount::Null();
  return RoundedShare(net, CAmount::kScale + rate.GetValue(), CAmount::kScale, AmountDecimals(net, 2));
}

CAmount GrossToNet(CAmount gross, CRatio rate) {
  if (rate.IsNull()) return CAmount::Null();
  return RoundedShare(gross, CAmount::kScale, CAmount::kScale + rate.GetValue(), AmountDecimals(gross, 2));
}

// The typed side is kept as it is and never recomputed from the other: 0,03 gross at 23 % gives
// 0,02 net, which would give back only 0,02 gross.
void PriceSides(CAmount price, bool typedGross, CRatio rate, CAmount& net, CAmount& gross) {
  if (typedGross) {
    gross = price;
    net = GrossToNet(price, rate);
  } else {
    net = price;
    gross = NetToGross(price, rate);
  }
}

void ItemLevelSides(const ItemRecord& item, int level, CRatio rate, CAmount& net, CAmount& gross) {
  // Level n uses bit n of the flags, so the purchase price at level 3 uses bit 3. The level must
  // not be negative.
  PriceSides(level < 3 ? item.prices[level] : item.basePrice, (item.grossFlags & (1 << level)) != 0, rate, net,
             gross);
}

CAmount MarginPercent(CAmount sale, CAmount purchase) {
  // A missing price or a zero purchase price gives a plain default amount, not null.
  if (purchase.IsZero() || purchase.IsNull() || sale.IsNull()) return CAmount();
  // The scales of the two raw values cancel out, leaving 100 times their ratio: sale 15,00 and
  // purchase 12,00 give 100 x 30000 / 120000 = 25,00.
  return RoundedShare(CAmount::FromParts(100, 0), (sale - purchase).GetRaw(), purchase.GetRaw());
}

CAmount PriceWithMargin(CAmount purchase, CAmount marginPercent) {
  if (marginPercent.IsNull()) return CAmount::Null();
  const __int128 hundred = 100 * CAmount::kScale;
  // Margin and hundred are both in ten-thousandths: 25 % makes the factor 1250000 / 1000000.
  return RoundedShare(purchase, hundred + marginPercent.GetRaw(), hundred);
}

CAmount DiscountedPrice(CAmount price, double discount) {
  // The discount was typed in per cent with at most two decimals.
  if (!std::isfinite(discount) || std::fabs(discount) > 1000.0) return CAmount::Null();
  // Rounding to whole ten-thousandths removes the binary error of the double, so 0.3 is exactly
  // 3000. The range check above keeps llround within its limits.
  const std::int64_t share = std::llround(discount * CAmount::kScale);
  // A price keeps its own decimals (12,3456 less nothing is 12,3456), two at
  // least: 18,55 less 30 % is 12,99.
  return RoundedShare(price, CAmount::kScale - share, CAmount::kScale, AmountDecimals(price, 2));
}

ItemListPrice ListItemPrice(const ItemRecord& item, int level, double discount, CRatio rate,
                            const CurrencyRate& target) {
  ItemListPrice out;
  // A level outside 0 to 2 falls back to price A.
  const int l = level >= 0 && level <= 2 ? level : 0;
  // The discount is taken off the stored side first and the other side is derived from the result,
  // so the two stay consistent.
  PriceSides(DiscountedPrice(item.prices[l], discount), (item.grossFlags & (1 << l)) != 0, rate, out.net, out.gross);
  out.currency = item.currency;
  // An item in another foreign currency is returned unconverted, with its own currency in
  // out.currency, by which ChooseItem sees that it must ask for a rate.
  if (item.currency != target.Code() && item.currency == "PLN") {
    CurrencyRate pln;
    out.net = ConvertPriceByRates(out.net, pln, target);
    out.gross = ConvertPriceByRates(out.gross, pln, target);
    out.currency = target.Code();
  }
  return out;
}

std::vector<ItemFinding> ItemPriceFindings(const ItemRecord& item, CRatio rate, std::int32_t storedRate) {
  std::vector<ItemFinding> out;
  CAmount net[4], gross[4];
  // Compared net, because the flags may name different sides for different levels.
  for (int l = 0; l < 4; ++l) ItemLevelSides(item, l, rate, net[l], gross[l]);
  const unsigned question = MB_YESNO | MB_ICONSTOP;
  if (gross[0].IsZero())
    out.push_back({question, "Cena \"A\" jest stosowana domyślnie,\nwięc nie powinna być równa zero.\nPoprawiamy?",
                   IDNO, 3});
  const bool foreign = item.currency != "PLN";
  // The purchase price is in PLN, so a foreign price A must be converted first; with a stored rate
  // below 10 the comparison is left out.
  if (!foreign || storedRate >= 10) {
    const CAmount netPln = foreign ? AmountToPlnAtRate(net[0], storedRate, true) : net[0];
    if (netPln < net[3])
      out.push_back({question, "Cena \"A\" nie powinna być niższa niż cena zakupu.\nPoprawiamy?", IDNO, 3});
  }
  if (net[0] < net[1])
    out.push_back({question, "Cena \"A\" nie powinna być niższa niż cena \"B\".\nPoprawiamy?", IDNO, 3});
  if (net[1] < net[2])
    out.push_back({question, "Cena \"B\" nie powinna być niższa niż cena \"C\".\nPoprawiamy?", IDNO, 4});
  if (item.rateCode == 3 && item.exemptBasis.empty())
    out.push_back({MB_OK | MB_ICONEXCLAMATION, "Trzeba podać podstawę prawną zwolnienia od podatku", 0, 5});
  return out;
}
