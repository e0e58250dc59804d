#pragma once

#include <cstdint>
#include <string>

#include "bank/currency/currencyrate.h"
#include "base/dates/packeddate.h"
#include "invoicing/goods/goodschoice.h"
#include "platform/dao/dao.h"

class QWidget;

// The goods list in choose mode for an invoice line: true with the chosen
// item priced at the level and discount in the target currency.
bool ChooseGoodsItem(std::int32_t firmId, platform::dao::CdbDatabase& db, PackedDate documentDate,
                     const CurrencyRate& target, std::uint8_t rateSet, int priceLevel, double discount,
                     const std::string& code, ChosenItem& out, QWidget* parent);

// The goods dialog for a new item with the code (the invoice's quick entry
// offers it for an unknown code): true when the item was saved.
bool AddGoodsItem(std::int32_t firmId, platform::dao::CdbDatabase& db, std::uint8_t rateSet,
                  const std::string& code, QWidget* parent);
