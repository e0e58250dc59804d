#pragma once

#include <array>
#include <cstdint>
#include <functional>

// The column groups of the sales register and the user's remembered choice
// (settings.ini [Settings] "RejDostaw", a 16-bit mask).

namespace salescols {

// Groups, in the order of the choice dialog's boxes 4000 to 4013; 14 is the
// star option.
enum Group : int {
  kGoodsName = 0,
  kPurchaseDocument = 1,
  kExempt = 2,
  kNotSubjectDeductible = 3,
  kArt100 = 4,
  kNotSubjectNoDeduction = 5,
  kZeroDomestic = 6,
  kArt129 = 7,
  kSuperReduced = 8,
  kReduced = 9,
  kBasic = 10,
  kIntraCommunity = 11,
  kExport = 12,
  kTaxi = 13,
  kStar = 14,
};
inline constexpr int kGroupCount = 14;
inline constexpr int kValueCount = 15;
using Values = std::array<int, kValueCount>;

// The group of each bit 0 to 13 of the stored mask; bit 15 is the star.
inline constexpr int kMaskBitGroup[kGroupCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 0, 4, 13};
inline constexpr std::uint16_t kStarBit = 0x8000;

std::uint16_t ReadStoredMask();
void StoreMask(std::uint16_t mask);

// The boxes of the dialog as it opens: a group with amounts comes checked and
// locked (the goods name and the purchase document stay free), another is
// checked when the stored mask has its bit; the star from bit 15.
struct BoxState {
  std::array<bool, kValueCount> checked{};
  std::array<bool, kValueCount> enabled{};
};
BoxState OpeningState(const Values& values, std::uint16_t mask);
// "&Wszystkie": every group box checked.
void CheckAll(BoxState& state);
// "&Niezbędne": exactly the locked boxes checked.
void CheckNecessary(BoxState& state);
// The mask of the checked boxes (locked ones included) and the star.
std::uint16_t MaskOf(const BoxState& state);
// The values the dialog gives back on OK.
Values ValuesOf(const BoxState& state);

// Runs the choice for the printout: values in (1 for groups with amounts),
// out on OK (the chosen groups, the star); false when cancelled. The dialog
// installs itself here; without it the choice is what OK on the opening
// boxes would give.
using Chooser = std::function<bool(Values& values)>;
Chooser SetChooser(Chooser chooser);
bool Choose(Values& values);

}  // namespace salescols
