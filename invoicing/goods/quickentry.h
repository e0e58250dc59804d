#pragma once

#include <cstdint>

#include "bank/currency/currencyrate.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/invline.h"

// The line the invoice dialog's quick entry makes of an item found by its
// code: the price of the level less the discount (DiscountedPrice), net or
// gross by the invoice's pricing, converted
// from PLN into the invoice's currency; quantity 1; an obsolete or unknown
// rate replaced by the basic one after the message; a margin invoice's line
// carries the gross purchase price in the invoice's currency. False when the
// user does not go on after "Cena jest niższa niż cena zakupu.\nKontynuować?".
bool QuickEntryLine(const ItemRecord& item, int level, double discount, std::uint8_t rateSet, bool grossPricing,
                    bool margin, const CurrencyRate& currency, InvLine& out);
