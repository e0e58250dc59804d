#include "documents/record/docpayment.h"

#include "documents/record/currencybridge.h"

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
  if (currency == targetCode) return amount;
  CAmount pln = IsForeignCurrency(currency) ? DocAmountToPln(amount, rate1) : amount;
  return IsForeignCurrency(targetCode) ? DocAmountFromPln(pln, targetRate) : pln;
}
