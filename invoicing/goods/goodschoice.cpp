/*
 * Builds the goods part of an invoice line from a stored item, stopping wherever the user has to
 * agree. Prices come from ListItemPrice and are then brought into the invoice's currency. The VAT
 * code is checked next, and the purchase price is worked out last because it needs the final code.
 * Each refusal returns at once with out partly filled, so out is to be used only after true.
 */
#include "invoicing/goods/goodschoice.h"

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"
#include "invoicing/goods/goodsprices.h"
#include "invoicing/model/ratechoice.h"
#include "vatrates/rates/vatrates.h"

bool ChooseItem(const ItemRecord& item, int level, double discount, std::uint8_t rateSet, const CurrencyRate& target,
                const CDate& documentDate, ChosenItem& out, ItemChoiceStay& stay) {
  stay = ItemChoiceStay::kNone;
  out = ChosenItem();
  // Codes outside a byte become 255 instead of wrapping: 256 would otherwise turn into 0, the
  // basic rate.
  const auto storedCode = static_cast<std::uint8_t>(item.rateCode < 0 ? 255 : std::min<int>(item.rateCode, 255));
  const ItemListPrice listed = ListItemPrice(item, level, discount, VatRateForCode(storedCode, rateSet), target);
  out.code = item.code;
  out.net = listed.net;
  out.gross = listed.gross;
  out.description = item.description;
  out.unit = item.unit;
  // ListItemPrice has already converted PLN items, so only an item priced in another foreign
  // currency gets here.
  if (listed.currency != target.Code()) {
    std::int32_t rate = 0;
    if (!ChooseDocumentRate(documentDate, listed.currency, rate, "rezygnację z towaru")) {
      stay = ItemChoiceStay::kList;
      return false;
    }
    out.net = ConvertPriceWithRates(out.net, listed.currency, rate, target.Code(), target.Encode());
    out.gross = ConvertPriceWithRates(out.gross, listed.currency, rate, target.Code(), target.Encode());
  }
  out.stock = item.stock;
  out.symbol = item.symbol;
  out.account = item.account;
  out.gtu = item.gtu;
  out.exemptKind = item.exemptKind;
  out.exemptBasis = item.exemptBasis;
  out.art100 = item.art100;
  out.annex15 = item.annex15;
  out.rateCode = storedCode;
  if (IsFixedVatRateCode(storedCode)) {
    if (MsgBox(FormatStringId(65218, {VatRateText(storedCode, rateSet)}), MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
      stay = ItemChoiceStay::kList;
      return false;
    }
    out.rateCode = 0;
  } else if (storedCode >= 12) {
    WarnUnknownVatRate(storedCode);
    if (MsgBoxId(65219, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
      stay = ItemChoiceStay::kList;
      return false;
    }
    out.rateCode = 0;
  }
  CAmount purchase = item.basePrice;
  // Bit 3 clear means the purchase price is stored net; it is compared with a gross price below,
  // so the VAT is added first.
  if (!(item.grossFlags & 8)) purchase = NetToGross(purchase, VatRateForCode(out.rateCode, rateSet));
  if (!target.IsHome()) purchase = ConvertPriceByRates(purchase, CurrencyRate(), target);
  out.purchase = purchase;
  if (out.gross < purchase && MsgBoxId(65248, MB_YESNO | MB_ICONSTOP) != IDYES) {
    // With a discount the user goes back to the discount, without one to the price level.
    stay = discount == 0 ? ItemChoiceStay::kPriceLevel : ItemChoiceStay::kDiscount;
    return false;
  }
  return true;
}
