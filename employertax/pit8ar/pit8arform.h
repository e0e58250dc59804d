#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "employertax/pit4r/pit4rform.h"

// The yearly PIT-8AR of a firm: the flat-rate tax withheld month by month by
// kind of income. Its editions as data, the bills of the year taxed at the
// flat rate, the monthly sums and the numbering of its positions.

struct Pit8arVariant {
  const char* name;        // "PIT-8AR(14)"
  const char* systemCode;  // kodSystemowy: "PT-8AR (14)"
  const char* variant;
  const char* schemaVersion;  // empty for none
  int dialog;
  const char* printTemplate;
  const char* zqlForm;
  int firstPosition;
  int lastPosition;
  int rows;             // income rows and the three sum rows
  int twoDecimalStart;  // the first interest row
  int nonResidentRow;   // receives the bills of non-resident contractors
  int otherBillsRow;    // receives the other flat-rate bills
  int ordZu;
  const char* nameSpace;  // path in the schema repository; empty for none
  const char* typesSpace;
};
inline constexpr int kPit8arVariants = 14;
const Pit8arVariant& Pit8arVariantAt(int index);
int Pit8arRequiredVariant(int year);
std::string Pit8arPaymentWarning(int variant);
std::string Pit8arStatement(int variant);
// The box "Pouczenia" before sending an edition from 7 (the payment warning
// and the statement); empty for the older editions.
std::string Pit8arSendingInstructions(int variant);
// The labels of the income rows of an edition, row 0 first.
std::vector<std::string> Pit8arIncomeRows(int variant);

struct Pit8arData : YearlyPayerData {
  using Months = std::array<CAmount, 12>;
  std::vector<Months> rows;  // the edition's rows: income rows, sum, fee, to transfer
  Months monthReduction{}, toPay{}, housingInterest{};  // editions 12 and 13
  // The flat-rate tax of the year's bills (not kept in stored declarations).
  Months nonResidentBillTax{}, otherBillTax{};

  int SumRow() const { return static_cast<int>(rows.size()) - 3; }
  int FeeRow() const { return SumRow() + 1; }
  int TransferRow() const { return SumRow() + 2; }
  CAmount& At(int row, int month0) { return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(month0)]; }
  CAmount At(int row, int month0) const {
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(month0)];
  }
  // Rows sized for d.variant, all zero.
  void ClearRows();
  // The sum, the amount to transfer and (editions 12 and 13) to pay of a month.
  void Recalc(int month0);
  // Whether a month of the two bill rows differs from the bills' tax.
  bool BillRowsDiffer() const;
  bool BillCellDiffers(int row, int month0) const;
  // Puts the bills' tax back into the two rows and recomputes.
  void TakeBillTax();
};

// The positions of an edition's own layout: row r, month m at first + 12 r +
// m; editions 12 and 13 then the choice, the reductions, the amounts to pay
// and the housing interest; the postponement flags last.
struct Pit8arLayout {
  int first = 0;
  int rows = 0;
  int choice = 0;
  int reduction = 0, toPay = 0, housing = 0;  // the January positions; 0 when none
  std::vector<int> postponedMonths;
  int firstPostponement = 0;
  int Row(int row, int month0) const { return first + 12 * row + month0; }
};
Pit8arLayout Pit8arLayoutOf(int variant);

// Fills a new declaration of d.firmId for d.year in d.variant: the bills of
// the year taxed at the flat rate, by month, into the non-resident and the
// other-bills rows. False after a database failure (told): no form opens
// with part of the bills.
bool ComputeFromBills(Pit8arData& d);
