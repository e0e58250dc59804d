/*
 * Names a payment's method and converts its amount, passing rate1, never rate2, as the payment's
 * own rate to the shared currency conversion.
 */
#include "documents/record/docpayment.h"

#include "bank/currency/conversions.h"

std::string DocPayment::GetMethodName(std::uint8_t method) {
  switch (method) {
    case 1:
      return "przelew";
    case 2:
      return "gotówka";
    case 3:
      return "kompensata";
    default:
      return "";
  }
}

CAmount DocPayment::ToPln(std::string_view targetCode, std::int32_t targetRate) const {
  return ConvertAmountBetweenCurrencies(amount, currency, rate1, targetCode, targetRate);
}
