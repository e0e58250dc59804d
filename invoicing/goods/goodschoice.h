#pragma once

#include <cstdint>
#include <string>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "invoicing/goods/itemrecord.h"

// The item chosen in the goods list for an invoice line.
struct ChosenItem {
  std::string code;
  bool stock = false;
  ItemDescription description;
  std::string symbol;
  std::string unit;
  CAmount net;       // unit prices of the level after the discount, in the invoice's currency
  CAmount gross;
  CAmount purchase;  // gross purchase price in the invoice's currency
  std::uint8_t rateCode = 0;
  std::string account;
  std::uint8_t gtu = 0;
  std::uint8_t exemptKind = 0;
  std::string exemptBasis;
  bool art100 = false;
  bool annex15 = false;
};

// Where the goods dialog stays after a refused choice.
enum class ItemChoiceStay { kNone, kList, kPriceLevel, kDiscount };

// Takes the item for the invoice: the prices at the level and discount in
// the invoice's currency (a rate of the item's own currency asked for the
// document date), an obsolete or unknown rate replaced by the basic one after
// the user's OK, the gross purchase price, and the question when the price
// falls below it. False with where to stay when the user does not go on.
bool ChooseItem(const ItemRecord& item, int level, double discount, std::uint8_t rateSet, const CurrencyRate& target,
                const CDate& documentDate, ChosenItem& out, ItemChoiceStay& stay);
