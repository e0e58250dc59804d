#pragma once

#include <cstdint>

// The program modules this run offers. All are on for the whole run; menus,
// toolbars, list windows and sheets leave out the commands and pages of a
// module that is off.
struct ModuleSwitchSet {
  std::uint8_t bookkeeping = 1;  // "księga lub ryczałt"
  std::uint8_t invoicing = 1;    // "fakturowanie"
  std::uint8_t payroll = 1;      // "kadry i płace"
};

extern ModuleSwitchSet ModuleSwitches;
