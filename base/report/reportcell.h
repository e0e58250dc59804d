#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The kinds of a report cell; their numbers are the ones the report code uses.
enum ReportCellKind : int {
  kCellEmpty = 0,
  kCellAmount = 1,
  kCellDouble = 2,
  kCellDate = 3,
  kCellInt = 4,
  kCellText = 5,
  kCellCheck = 6,
};

// One typed value of a table report. Cells keep values, not texts, so the
// screen, the spreadsheet and the PDF can each format them and amount columns
// can be summed. Setting a value replaces what the cell held.
class ReportCell {
 public:
  ReportCell() = default;

  int GetKind() const { return static_cast<int>(value_.index()); }
  bool IsEmpty() const { return value_.index() == kCellEmpty; }

  void SetEmpty() { value_ = std::monostate{}; }
  void SetAmount(CAmount amount) { value_ = amount; }
  void SetDouble(double value) { value_ = value; }
  void SetDate(PackedDate date) { value_ = date; }
  void SetInt(std::int32_t value) { value_ = value; }
  void SetText(std::string_view text) { value_ = std::string(text); }
  void SetCheck(bool flag) { value_ = flag; }

  // The value of the kind; a cell of another kind gives zero, 0 or empty.
  CAmount GetAmount() const;
  double GetDouble() const;
  PackedDate GetDate() const;
  std::int32_t GetInt() const;
  const std::string& GetText() const;
  bool GetCheck() const;

  // The text shown on the screen and in the text export: amounts with the
  // regional separators and grouping, zero as the empty text; doubles with the
  // column's decimals; dates in the short regional form; check marks as "X".
  std::string Format(int decimals) const;

 private:
  std::variant<std::monostate, CAmount, double, PackedDate, std::int32_t, std::string, bool> value_;
};
