#include "pit36l/edition16/pit36lreturn.h"

#include "pit36l/edition16/variants.h"

namespace PIT36L16 {

PIT36LReturn::PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear)
    : flat::FlatReturn(kEdition, ownerId, taxYear) {
  SetPage(&Page);
}

}  // namespace PIT36L16
