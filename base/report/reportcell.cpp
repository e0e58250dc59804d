#include "base/report/reportcell.h"

#include <algorithm>

#include "base/amount/numberformat.h"

CAmount ReportCell::GetAmount() const {
  const CAmount* a = std::get_if<CAmount>(&value_);
  return a ? *a : CAmount();
}

double ReportCell::GetDouble() const {
  const double* d = std::get_if<double>(&value_);
  return d ? *d : 0.0;
}

PackedDate ReportCell::GetDate() const {
  const PackedDate* d = std::get_if<PackedDate>(&value_);
  return d ? *d : 0;
}

std::int32_t ReportCell::GetInt() const {
  const std::int32_t* n = std::get_if<std::int32_t>(&value_);
  return n ? *n : 0;
}

const std::string& ReportCell::GetText() const {
  static const std::string kEmpty;
  const std::string* t = std::get_if<std::string>(&value_);
  return t ? *t : kEmpty;
}

bool ReportCell::GetCheck() const {
  const bool* b = std::get_if<bool>(&value_);
  return b && *b;
}

std::string ReportCell::Format(int decimals) const {
  switch (GetKind()) {
    case kCellEmpty:
      return {};
    case kCellAmount:
      return GetAmount().FormatEx(true, std::clamp(decimals, 0, 4), false, false, true);
    case kCellDouble:
      return FormatDoubleLocale(GetDouble(), decimals);
    case kCellDate:
      return FormatPackedDate(GetDate(), false);
    case kCellInt:
      return std::to_string(GetInt());
    case kCellText:
      return GetText();
    case kCellCheck:
      return GetCheck() ? "X" : "";
  }
  return "error";
}
