#pragma once

#include <string>
#include <string_view>
#include <vector>

// The form tables of the estate returns PIT-36S (kind 0, the scale) and
// PIT-36LS (kind 1, the flat rate) of a deceased taxpayer's estate, in two
// families: the editions of 2019 and 2020 (PIT-36S (27)/(28), PIT-36LS
// (16)/(17)) and those from 2021 (PIT-36S (29) to (31), PIT-36LS (18) to
// (20)). Everything form-specific is here: names, codes, namespaces, the
// attachments' variants, the printed forms and the position of every field.
namespace estate {

enum class Family { Y2019, Y2021 };
enum Kind { kScale = 0, kFlat = 1 };

// The controls of the return's own page; the key of the model, the checks,
// the XML and the printout (each shows its position number).
namespace ctl {
inline constexpr int kNip = 4322, kSurname = 2539, kFirstName = 2540, kBirth = 2541, kOffice = 4323,
                     kOfficeName = 2542, kPurpose = 4318, kTransfer = 2413;
// Section C marks and the exemption year.
inline constexpr int kArt23q = 6903, kArt44_7f = 6901, kExemptYear = 6902, kArt14_1j = 6905, kArt14b = 6906,
                     kArt14bResign = 6907, kArt24a = 6908, kQuarterly = 6909, kArt52r = 6911, kApaP = 6912,
                     kArt21_63 = 8481, kScaleForLinear = 8435, kScaleForLump = 8437;
// D.
inline constexpr int kRevenue = 6801, kCosts = 6802, kIncome = 6803, kLoss = 6804, kAdvance = 6805;
// E.
inline constexpr int kExempt63a = 7099, kExempt63b = 6811, kPastLosses = 6813, kDeceasedLoss = 6814,
                     kPitOIncome = 6914, kResearch = 8483, kNewProduct = 8485, kSales = 8487, kSport = 8489,
                     kTerminals = 2556, kRobots = 8491, kAfterDeductions = 6819, kBrCosts = 6897,
                     kBrDeducted = 6898, kBrLater = 6899;
// F.
inline constexpr int kLostDeductions = 6820, kBaseIncrease = 6821, kLossDecrease = 6822, kLossAfter = 6824,
                     kWzLossIncrease = 8351, kWzLossAfter = 8352, kWzLossDecrease = 8353, kWzLossLater = 8354,
                     kWzAddition = 8355, kIncomeToTax = 6918, kWzBaseIncrease = 8371, kWzBaseDecrease = 8372,
                     kWzBase = 8373, kWzDecreaseLater = 8374, kEarlierDecrease = 8375, kBase = 6931;
// F of 2020: the bad-debt block 6919 to 6930 and the loss 6932.
inline constexpr int kBad2020First = 6919, kBad2020Last = 6930, kLoss2020 = 6932;
// G to K.
inline constexpr int kIncomeG = 6826, kAbroadIncome = 7138, kTaxBase = 6827, kComputedTax = 6828,
                     kAdditions = 6829, kAdditionsTitles = 6917, kForeignCredit = 6830, kTax = 6831,
                     kPitOTax = 6915, kTaxAfter = 6836, kTaxDue = 6837, kAdvancesDue = 6838, kDueMinusAdv = 6839,
                     kAdvMinusDue = 6840, kAdvancesPaid = 6841, kPitIpTax = 6916, kArt21_5c = 8493,
                     kToPay = 6849, kOverpaid = 6850;
inline constexpr int kInterestFirst = 6851, kMonthDueFirst = 6871, kDueTotal = 6883, kMonthPaidFirst = 6884,
                     kPaidTotal = 6896;
inline constexpr int kKrs = 2532, kOppPurpose = 2533, kOppInfo = 2534, kOppAmount = 2535, kOppConsent = 2536;
// Rows of the position table that are no single control.
inline constexpr int kMonths = -1, kZeroText = -2, kInterest = -3;
}  // namespace ctl

// How a position is written (the XML's marks).
enum class Fmt { M, A2, A2Always, Z, ZAlways, A1Always, T };

// One row of a family's position table, in document order: the position for
// each column (-1 where the form has none).
struct PositionRow {
  int ctrl;
  Fmt fmt;
  int pos[6];
};

// The form of one kind and variant of a family.
struct FormInfo {
  std::string_view formName, systemCode, formVariant, schemaVersion, nsPath, etdPath, formFile;
  int lastPosition;
  // The first position of the attachment information.
  int attachFirst;
  // The attachments' variants (PIT/B, PIT/O edition, PIT/ZG, PIT/WZ, ORD-ZU).
  int pitB, pitO, pitZG, pitWZ, ordZu;
  // Whether the page carries a PIT/WZ page, and whether its mark is a position.
  bool hasWz, wzMark;
};

// The variant of a tax year: 2021 family 0 (2021 and before), 1, 2, 3 (from
// 2024); 2019 family 0 (up to 2019), 1 (2020), 2 (any later year: refused).
int FormVariantByYear(Family family, int taxYear);
// The number of variants a family stores (4 and 2).
int VariantCount(Family family);
// The first tax year of a family (2019, 2021).
int FirstYear(Family family);
// Empty when the family's form serves the tax year; otherwise why it does
// not, naming the form the year needs: the other family's, PIT-36S (26) or
// PIT-36LS (15) for 2018, and before 2018, when no estate could exist yet,
// the deceased's own PIT-36 or PIT-36L.
std::string YearRefusal(Family family, int kind, int variant, int taxYear);
const FormInfo& Form(Family family, int kind, int variant);
// The column of a kind and variant in the family's position table.
int Column(Family family, int kind, int variant);
const std::vector<PositionRow>& Positions(Family family);
// The position of a control in a kind and variant, -1 where the form has none.
int PositionOf(Family family, int kind, int variant, int ctrl);
// The first month position X (the one after B - A).
int MonthBase(Family family, int kind, int variant);

// Whether the control's amount is in whole złoty (on the page, printed and
// written).
bool IsWholeZloty(int ctrl);

// The symbol of the register and the transfer's form symbol.
inline std::string_view Symbol(int kind) { return kind == kFlat ? "PIT-36LS" : "PIT-36S"; }
inline std::string_view TransferSymbol(int kind) { return kind == kFlat ? "PT36LS" : "PIT36S"; }
inline std::string_view OutputName(int kind) { return kind == kFlat ? "PIT36LS" : "PIT36S"; }

// The instruction shown before sending ("Pouczenia"), without the penalty
// sentence that follows it.
std::string_view Instruction(Family family, int kind, int variant);
// The e-declaration menu of the sheet: with authorisation data (154) for
// every 2019 edition and the 2021 one, the qualified signature only later.
bool AllowsAuthData(Family family, int variant);

}  // namespace estate
