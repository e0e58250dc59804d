#include "shell/firms/firmoperations.h"

#include <map>

namespace {

std::map<int, FirmOperation>& FirmOperationTable() {
  static std::map<int, FirmOperation> table;
  return table;
}

}  // namespace

void RegisterFirmOperation(int command, FirmOperation operation) {
  FirmOperationTable()[command] = std::move(operation);
}

bool IsFirmOperationRegistered(int command) { return FirmOperationTable().count(command) != 0; }

bool CallFirmOperation(int command, FirmCall& call) {
  const auto it = FirmOperationTable().find(command);
  if (it == FirmOperationTable().end() || !it->second) return false;
  // A copy, so an operation that registers or unregisters meanwhile is safe.
  const FirmOperation operation = it->second;
  call.command = command;
  return operation(call);
}

void UnregisterFirmOperation(int command) { FirmOperationTable().erase(command); }

void ClearFirmOperations() { FirmOperationTable().clear(); }
