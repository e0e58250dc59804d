#include "invoicing/goods/quickentry.h"

#include "bank/currency/conversions.h"
#include "base/msgbox/msgbox.h"
#include "invoicing/goods/goodsprices.h"
#include "vatrates/rates/vatrates.h"

bool QuickEntryLine(const ItemRecord& item, int level, double discount, std::uint8_t rateSet, bool grossPricing,
                    bool margin, const CurrencyRate& currency, InvLine& out) {
  out = InvLine();
  std::uint8_t code = static_cast<std::uint8_t>(item.rateCode < 0 ? 255 : std::min<int>(item.rateCode, 255));
  if (IsFixedVatRateCode(code)) {
    MsgBox(FormatStringId(65218, {VatRateText(code, rateSet)}), MB_OK | MB_ICONWARNING);
    code = 0;
  } else if (code >= 12) {
    MsgBoxId(65219, MB_OK | MB_ICONWARNING);
    code = 0;
  }
  const CRatio rate = VatRateForCode(code, rateSet);
  const int l = level >= 0 && level <= 2 ? level : 0;
  CAmount net, gross;
  PriceSides(DiscountedPrice(item.prices[l], discount), (item.grossFlags & (1 << l)) != 0, rate, net, gross);
  // The sale price against the purchase price on the same basis.
  const bool purchaseGross = (item.grossFlags & 8) != 0;
  CAmount purchaseNet, purchaseGrossValue;
  PriceSides(item.basePrice, purchaseGross, rate, purchaseNet, purchaseGrossValue);
  const bool lower = purchaseGross ? gross < purchaseGrossValue : net < purchaseNet;
  if (lower && MsgBoxId(65248, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  EncodeLongDigits(out, item.code);
  out.fromStock = item.stock ? 1 : 0;
  const CurrencyRate pln;
  if (margin)
    out.SetPurchasePrice(ConvertPriceByRates(purchaseGrossValue, pln, currency));
  else
    out.SetClassification(item.symbol);
  out.SetUnit(item.unit);
  out.price = ConvertPriceByRates(grossPricing ? gross : net, pln, currency);
  out.quantity = 1;
  out.rateCode = code;
  if (code == 3) {
    out.exemptKind = item.exemptKind;
    out.SetExemptText(item.exemptBasis);
  }
  if (code == 9) out.art100 = item.art100 ? 1 : 0;
  out.SetAccount(item.account);
  out.gtu = item.gtu;
  out.annex15 = item.annex15 ? 1 : 0;
  for (int i = 0; i < InvLine::kDescriptionLines; ++i) out.SetDescriptionLine(i, item.description[static_cast<std::size_t>(i)]);
  return true;
}
