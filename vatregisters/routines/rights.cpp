#include "vatregisters/routines/rights.h"

#include "shell/app/appstate.h"

bool CheckFirmRight(int option, std::int32_t firmId) {
  return !IsLoginSecurityOn() || CheckUserRight(2, option, firmId);
}
