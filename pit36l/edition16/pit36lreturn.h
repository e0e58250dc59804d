#pragma once

#include <cstdint>

#include "pit36l/edition16/pit36lpg.h"
#include "pit36l/flat/flatreturn.h"

namespace PIT36L16 {

// The flat-rate return (16)/(17) of the tax years 2019 and 2020 around its
// main page.
class PIT36LReturn : public flat::FlatReturn {
 public:
  PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear);

  PIT36LPg Page;
};

}  // namespace PIT36L16
