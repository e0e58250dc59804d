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

FirmOperation FindFirmOperation(int command) {
  const auto it = FirmOperationTable().find(command);
  return it == FirmOperationTable().end() ? FirmOperation() : it->second;
}

void UnregisterFirmOperation(int command) { FirmOperationTable().erase(command); }

void ClearFirmOperations() { FirmOperationTable().clear(); }
