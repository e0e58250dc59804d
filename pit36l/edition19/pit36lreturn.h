#pragma once

#include <cstdint>

#include "pit36l/edition19/pit36lpg.h"
#include "pit36l/flat/flatreturn.h"

namespace PIT36L19 {

using Pit36LFocus = flat::FlatFocus;
using Pit36LPage = flat::FlatPageId;

// The flat-rate return (19)/(20) of the tax years from 2022: the shared
// return around this edition's main page; the filling adds the reliefs'
// exempt revenue and, from 2023, last year's health refund (8531).
class PIT36LReturn : public flat::FlatReturn {
 public:
  PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear);

  PIT36LPg Page;

 protected:
  void FillMore(bool ask, const flat::AdvanceMonths& months) override;

 private:
  void TakePreviousYearHealth();
};

}  // namespace PIT36L19
