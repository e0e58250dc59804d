#include "vatregisters/print/columnchoice.h"

#include "base/settings/profiles.h"

namespace salescols {

namespace {

Chooser& TheChooser() {
  static Chooser chooser;
  return chooser;
}

bool StaysFree(int group) { return group == kGoodsName || group == kPurchaseDocument; }

}  // namespace

std::uint16_t ReadStoredMask() {
  return static_cast<std::uint16_t>(GetUserIniInt("Settings", "RejDostaw", 0));
}

void StoreMask(std::uint16_t mask) { SetUserIniInt("Settings", "RejDostaw", mask); }

BoxState OpeningState(const Values& values, std::uint16_t mask) {
  BoxState s;
  for (int g = 0; g < kValueCount; ++g) {
    s.checked[g] = values[g] == 1;
    s.enabled[g] = true;
  }
  for (int bit = 0; bit < kGroupCount; ++bit) {
    const int g = kMaskBitGroup[bit];
    if (s.checked[g])
      s.enabled[g] = StaysFree(g);
    else if (mask & (1u << bit))
      s.checked[g] = true;
  }
  s.checked[kStar] = (mask & kStarBit) != 0;
  return s;
}

void CheckAll(BoxState& state) {
  for (int g = 0; g < kGroupCount; ++g) state.checked[g] = true;
}

void CheckNecessary(BoxState& state) {
  for (int g = 0; g < kGroupCount; ++g) state.checked[g] = !state.enabled[g];
}

std::uint16_t MaskOf(const BoxState& state) {
  std::uint16_t mask = 0;
  for (int bit = 0; bit < kGroupCount; ++bit)
    if (state.checked[kMaskBitGroup[bit]]) mask |= static_cast<std::uint16_t>(1u << bit);
  if (state.checked[kStar]) mask |= kStarBit;
  return mask;
}

Values ValuesOf(const BoxState& state) {
  Values v{};
  for (int g = 0; g < kValueCount; ++g) v[g] = state.checked[g] ? 1 : 0;
  return v;
}

Chooser SetChooser(Chooser chooser) {
  Chooser previous = std::move(TheChooser());
  TheChooser() = std::move(chooser);
  return previous;
}

bool Choose(Values& values) {
  if (TheChooser()) return TheChooser()(values);
  values = ValuesOf(OpeningState(values, ReadStoredMask()));
  return true;
}

}  // namespace salescols
