#include "invoicing/goods/barcodes.h"

bool IsBarcodeLike(std::string_view text, bool strict) {
  if (text.size() < 6 || text.size() > 14) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !strict || text.size() <= 8 || text.size() >= 12;
}

bool CheckGtinDigit(std::string_view digits) {
  if (digits.empty()) return false;
  int sum = 0;
  for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
    const char c = digits[i];
    if (c < '0' || c > '9') return false;
    sum += (c - '0') * (i % 2 == 0 ? 3 : 1);
  }
  const char last = digits.back();
  return last >= '0' && last <= '9' && last - '0' == (10 - sum % 10) % 10;
}

std::string ExpandUpcE(std::string_view code) {
  if (code.size() != 8) return {};
  const std::string_view x = code.substr(1, 6);
  std::string out(1, code[0]);
  switch (x[5]) {
    case '0':
    case '1':
    case '2':
      out += std::string(x.substr(0, 2)) + x[5] + "0000" + std::string(x.substr(2, 3));
      break;
    case '3':
      out += std::string(x.substr(0, 3)) + "00000" + std::string(x.substr(3, 2));
      break;
    case '4':
      out += std::string(x.substr(0, 4)) + "00000" + x[4];
      break;
    default:
      out += std::string(x.substr(0, 5)) + "0000" + x[5];
      break;
  }
  return out + code[7];
}

std::string FailedBarcodeKind(std::string_view code) {
  if (!IsBarcodeLike(code, false)) return {};
  const std::string s(code);
  switch (code.size()) {
    case 7:
      return CheckGtinDigit(ExpandUpcE("0" + s)) ? "" : "UPC-E";
    case 8:
      if (CheckGtinDigit(s)) return {};
      if (code[0] != '0' && code[0] != '1') return "EAN-8";
      return CheckGtinDigit(ExpandUpcE(s)) ? "" : "EAN-8 lub UPC-E";
    case 12:
      return CheckGtinDigit(s) ? "" : "UPC-A";
    case 13:
      return CheckGtinDigit("0" + s) ? "" : "EAN-13";
    case 14:
      return CheckGtinDigit(s) ? "" : "ITF-14";
    default:
      return {};
  }
}
