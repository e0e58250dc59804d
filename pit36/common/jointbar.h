#pragma once

#include <cstdint>
#include <string>

#include "ownertax/spouse.h"

// Spouses are not taxed jointly when either of them had revenue of the year
// taxed by art. 30c of the PIT act (the flat rate) or by the lump sum on
// recorded revenue, private rental aside: art. 6 ust. 8 pkt 1 as amended by
// the act of 29 October 2021 (Dz.U. 2021 poz. 2105), which the returns from
// 2021 on follow (a year without such revenue no longer bars it).
namespace pit36 {

// The refusal of a joint return of an owner and his spouse (each 0 when not
// an owner here) for the year, naming who, the form of taxation and the
// article; empty when neither year bars it (a 2022 return to the scale, the
// owner's 2022 switches, bars nothing). False after a failure shown.
bool JointReturnRefusal(std::int32_t ownerId, std::int32_t spouseOwnerId, int year,
                        std::string& refusal);

// Whether a return with a spouse is joint: asked, unless a refusal bars it,
// then told and not joint; without asking, the default (the check refuses
// it when barred).
bool DecideJoint(const std::string& refusal, bool ask, bool jointDefault);

// The owner the return's spouse is, by NIP or PESEL; 0 when none.
std::int32_t SpouseOwnerOf(const TaxpayerIdFields& spouse);

}  // namespace pit36
