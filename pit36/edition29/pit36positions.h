#pragma once

#include "pit36/common/positions.h"

namespace PIT36_29 {

// The positions of PIT-36 (29): which control shows each number.
const pit36::PositionTable& Positions();

}  // namespace PIT36_29
