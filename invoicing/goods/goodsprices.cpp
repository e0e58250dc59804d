#include "invoicing/goods/goodsprices.h"

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"

CAmount VatOfGross(CAmount gross, CRatio rate) {
  CAmount v = gross;
  return v.MulDiv(rate.GetValue(), static_cast<std::uint16_t>(10000 + rate.GetValue())).Round(2);
}

CAmount VatOfNet(CAmount net, CRatio rate) { return MulAmountByRatio(net, rate).Round(2); }
CAmount NetToGross(CAmount net, CRatio rate) { return net + VatOfNet(net, rate); }
CAmount GrossToNet(CAmount gross, CRatio rate) { return gross - VatOfGross(gross, rate); }

void ItemLevelSides(const ItemRecord& item, int level, CRatio rate, CAmount& net, CAmount& gross) {
  const CAmount price = level < 3 ? item.prices[level] : item.basePrice;
  if (item.grossFlags & (1 << level)) {
    gross = price;
    net = GrossToNet(price, rate);
  } else {
    net = price;
    gross = NetToGross(price, rate);
  }
}

double MarginPercent(CAmount sale, CAmount purchase) {
  if (purchase.IsZero()) return 0;
  return (sale - purchase).ToDouble() / purchase.ToDouble() * 100.0;
}

CAmount PriceWithMargin(CAmount purchase, double marginPercent) {
  return MultiplyAmountByDouble(purchase, 1.0 + marginPercent / 100.0);
}

ItemListPrice ListItemPrice(const ItemRecord& item, int level, double discount, CRatio rate,
                            const CurrencyRate& target) {
  ItemListPrice out;
  const int l = level >= 0 && level <= 2 ? level : 0;
  const CAmount price = MultiplyAmountByDouble(item.prices[l], 1.0 - discount).Round(2);
  if (item.grossFlags & (1 << l)) {
    out.gross = price;
    out.net = price - VatOfGross(price, rate);
  } else {
    out.net = price;
    out.gross = price + VatOfNet(price, rate);
  }
  out.currency = item.currency;
  if (item.currency != target.Code() && item.currency == "PLN") {
    CurrencyRate pln;
    out.net = ConvertAmountByRates(out.net, pln, target);
    out.gross = ConvertAmountByRates(out.gross, pln, target);
    out.currency = target.Code();
  }
  return out;
}

std::vector<ItemFinding> ItemPriceFindings(const ItemRecord& item, CRatio rate, std::int32_t storedRate) {
  std::vector<ItemFinding> out;
  CAmount net[4], gross[4];
  for (int l = 0; l < 4; ++l) ItemLevelSides(item, l, rate, net[l], gross[l]);
  const unsigned question = MB_YESNO | MB_ICONSTOP;
  if (gross[0].IsZero())
    out.push_back({question, "Cena \"A\" jest stosowana domyślnie,\nwięc nie powinna być równa zero.\nPoprawiamy?",
                   IDNO, 3});
  const bool foreign = item.currency != "PLN";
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
