#pragma once

#include <cstdint>
#include <string>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "invoicing/goods/itemrecord.h"

// A unit price's other side at the rate: net x (10000 + r) / 10000 or gross
// x 10000 / (10000 + r), computed exactly and rounded once, half up, to the
// price's own decimals, two at least: 12,3456 net at 23 % is 15,1851 gross
// (15,185088), 100,00 gross is 81,30 net. The VAT was rounded to the grosz
// and added to the price, so a price of four decimals came out as 15,1856.
CAmount NetToGross(CAmount net, CRatio rate);
CAmount GrossToNet(CAmount gross, CRatio rate);
// Net and gross of a price typed on the side typedGross names.
void PriceSides(CAmount price, bool typedGross, CRatio rate, CAmount& net, CAmount& gross);

// Net and gross of a price level of the item (0-2 the sale prices, 3 the
// purchase price), the stored side being the one its gross flag names.
void ItemLevelSides(const ItemRecord& item, int level, CRatio rate, CAmount& net, CAmount& gross);

// (sale - purchase) / purchase x 100 in per cent, rounded to two decimals
// half up; 0 for a purchase price of zero.
CAmount MarginPercent(CAmount sale, CAmount purchase);
// purchase x (1 + margin / 100), computed exactly and rounded once to the
// grosz, half up.
CAmount PriceWithMargin(CAmount purchase, CAmount marginPercent);
// price x (1 - discount), the discount a share of one as the documents keep
// it (0.3 for 30 %, in ten-thousandths), computed exactly and rounded once,
// half up, to the price's own decimals, two at least: 18,55 less 30 % is
// 12,99, 12,3456 less 10 % is 11,1110 (it was rounded to the grosz, so a
// price of four decimals lost them on every line).
CAmount DiscountedPrice(CAmount price, double discount);

// The prices the goods list shows at a level and discount: the level's price
// less the discount (DiscountedPrice), its net and gross at the rate; a PLN
// item listed for a foreign target is converted at the target's rate.
struct ItemListPrice {
  CAmount net;
  CAmount gross;
  std::string currency;
};
ItemListPrice ListItemPrice(const ItemRecord& item, int level, double discount, CRatio rate,
                            const CurrencyRate& target);

// The checks of the price step of the goods dialog's save and the exemption
// basis (questions: Yes returns to the field).
std::vector<ItemFinding> ItemPriceFindings(const ItemRecord& item, CRatio rate, std::int32_t storedRate);
