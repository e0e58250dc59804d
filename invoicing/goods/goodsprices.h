#pragma once

#include <cstdint>
#include <string>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "invoicing/goods/itemrecord.h"

// VAT of a gross amount (x r / (10000 + r), truncated, then rounded to two
// decimals) and of a net amount (x r / 10000, rounded).
CAmount VatOfGross(CAmount gross, CRatio rate);
CAmount VatOfNet(CAmount net, CRatio rate);
CAmount NetToGross(CAmount net, CRatio rate);
CAmount GrossToNet(CAmount gross, CRatio rate);

// Net and gross of a price level of the item (0-2 the sale prices, 3 the
// purchase price), the stored side being the one its gross flag names.
void ItemLevelSides(const ItemRecord& item, int level, CRatio rate, CAmount& net, CAmount& gross);

// (sale - purchase) / purchase x 100; 0 for a purchase price of zero.
double MarginPercent(CAmount sale, CAmount purchase);
// purchase x (1 + margin / 100), truncated to ten-thousandths.
CAmount PriceWithMargin(CAmount purchase, double marginPercent);

// The prices the goods list shows at a level and discount: the level's price
// less the discount (truncated, then rounded), its net and gross at the rate;
// a PLN item listed for a foreign target is converted at the target's rate.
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
