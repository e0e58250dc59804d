#include "firms/firmcall.h"

bool CallFirmOperation(int command, FirmCall& call) {
  // A copy, so an operation that registers or unregisters meanwhile is safe.
  const FirmOperation operation = FindFirmOperation(command);
  if (!operation) return false;
  call.command = command;
  return operation(call);
}
