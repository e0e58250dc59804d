#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "employertax/pit11/periodsums.h"
#include "employertax/pit11/pit11model.h"

// The payer's annual calculation of an employee's tax (PIT-40) for the tax
// years up to 2016, in its six editions: the eight source rows, the
// deductions, the tax by the scale and the result. Positions are counted over
// the items an edition has, as in the PIT-11 forms.

struct Pit40Variant {
  const char* name;
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;  // "" where the edition has none
  int templateId;
  int firstPosition;
  int lastPosition;  // the overpayment
  const char* printFile;
  const char* formsProgramName;
  const char* nameSpace;       // "" where none is written
  const char* typesNameSpace;  // "" where none is written
};

inline constexpr int kPit40VariantCount = 6;
const Pit40Variant& Pit40VariantAt(int index);
// Up to 2008 0; 2009-2010 1; 2011-2012 2; 2013 3; 2014 4; from 2015 5.
int Pit40VariantForYear(int year);

// The form's controls (the designed ids); the computed values are shown in
// statics under their own ids.
namespace pit40 {
inline constexpr int kCostKind = 0;
inline constexpr int kNip3 = 5301, kPitR = 5302, kSeveral = 5303, kRaised = 5304, kActual = 5305;
inline constexpr int kAuthorZeroCost = 5327;  // art. 22 ust. 9 pkt 1-3, from index 3
inline constexpr int kTotalRevenue = 5336, kTotalCosts = 5337, kTotalIncome = 5338, kTotalAdvance = 5339;
inline constexpr int kSocialPaid = 5351, kSocial = 5352, kSocialAbroad = 5353;
inline constexpr int kUndueTyped = 5354, kUndue = 5355;
inline constexpr int kOtherIncomeText = 5356, kOtherIncomeTyped = 5357, kOtherIncome = 5358;
inline constexpr int kTaxBase = 5359, kScaleTax = 5360, kAddition = 5361, kTax = 5362;
inline constexpr int kHealthPaid = 5363, kHealth = 5364, kHealthAbroad = 5365;
inline constexpr int kOtherTaxTyped = 5368, kOtherTax = 5369, kOtherTaxText = 5370;
inline constexpr int kTaxDue = 5371, kToPay = 5372, kOverpayment = 5373;
inline constexpr int kSignerFirst = 5374, kSignerSurname = 5375;
}  // namespace pit40

struct Pit40RowCtrls {
  const char* label;
  int revenue, costs, income, advance;  // 0: the row has none
};
// Rows 0 to 7; row 1 (wages under art. 22 ust. 9 pkt 3) enters row 0's income.
const std::array<Pit40RowCtrls, 8>& Pit40Rows();
inline constexpr int kPit40AuthorRow = 6;

// The items of an edition in position order (controls; texts and choices
// included); the position of one (0: the edition has none).
std::vector<int> Pit40Order(int variant);
int Pit40Position(int variant, int ctrl);

// The calculation as the form shows it.
struct Pit40Data : EmployerFormIdentity {
  std::int32_t firmId = 0;
  std::int32_t employeeId = 0;
  int year = 0;
  int variant = 0;
  bool newForm = true;
  bool correction = false;
  std::string justification;
  std::string refNo;
  bool nip3 = false, pitR = false, severalWorkplaces = false, raisedCosts = false, actualCosts = false;
  std::string otherIncomeText, otherTaxText;
  std::map<int, CAmount> amounts;  // the typed amounts by control
  CAmount storedTaxDue;            // read from a stored document

  CAmount Amount(int ctrl) const;
  void SetAmount(int ctrl, CAmount a);
  // 5 for actual costs, else 1 + several workplaces + 2 x raised costs.
  int CostKind() const { return actualCosts ? 5 : 1 + (severalWorkplaces ? 1 : 0) + (raisedCosts ? 2 : 0); }
};

// Every computed value by the control that shows it: the incomes (never
// negative), totals, deductions (each at most what is left), the tax base
// and tax due in whole zloty, the tax by the scale of the year and the
// result.
std::map<int, CAmount> ComputePit40(const Pit40Data& d);
// A typed amount or the computed value of a control.
CAmount Pit40Value(const Pit40Data& d, const std::map<int, CAmount>& computed, int ctrl);

// The controls the books fill and their figures (the author's revenue with
// zero costs apart from index 3).
std::map<int, CAmount> Pit40BooksFigures(const Pit11PeriodSums& sums, int variant);
void TakePit40BooksFigures(Pit40Data& d, const Pit11PeriodSums& sums);
bool Pit40Differs(const Pit40Data& d, const Pit11PeriodSums& sums, int ctrl);

// The checks of the form; false after the first failing one (told, the focus
// named).
bool ValidatePit40(const Pit40Data& d, Pit11Prompter& ui);

// The record of an earlier program version (table pit40, column struct):
// exactly 384 bytes, only read.
struct Pit40Record {
  static constexpr std::size_t kSize = 384;
  bool correction = false, severalWorkplaces = false, raisedCosts = false, actualCosts = false;
  bool nip3 = false, pitR = false;
  CAmount rev[8], costs[8], advance[8];
  CAmount socialPaid, undue, otherIncome, addition, healthPaid, otherTax, childRelief;
  CAmount socialAbroad, healthAbroad;
  std::string otherIncomeText, otherTaxText, signerFirstName, signerSurname;

  // False when bytes is not exactly 384 bytes long.
  bool Decode(std::span<const std::uint8_t> bytes);
};
// The stored calculation on the form (the child relief stands for a zero
// other tax deduction).
void TakePit40Record(const Pit40Record& r, Pit40Data& d);
