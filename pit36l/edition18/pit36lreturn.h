#pragma once

#include <cstdint>

#include "pit36l/edition18/pit36lpg.h"
#include "pit36l/flat/flatreturn.h"

namespace PIT36L18 {

// The flat-rate return (18) of the tax year 2021 around its main page.
class PIT36LReturn : public flat::FlatReturn {
 public:
  PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear);

  PIT36LPg Page;
};

}  // namespace PIT36L18
