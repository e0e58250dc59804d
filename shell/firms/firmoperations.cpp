/*
 * Holds a map from command id to operation and a slot for the permission check. Both are
 * function-local statics built at first use, so registering during static initialisation works.
 */
#include "shell/firms/firmoperations.h"

#include <map>

namespace {

std::map<int, FirmOperation>& FirmOperationTable() {
  static std::map<int, FirmOperation> table;
  return table;
}

FirmCommandCheck& FirmCommandCheckSlot() {
  static FirmCommandCheck check;
  return check;
}

}  // namespace

void RegisterFirmOperation(int command, FirmOperation operation) {
  // A second registration under the same id replaces the first.
  FirmOperationTable()[command] = std::move(operation);
}

bool IsFirmOperationRegistered(int command) { return FirmOperationTable().count(command) != 0; }

// The caller's copy stays callable even if the table entry is removed meanwhile.
FirmOperation FindFirmOperation(int command) {
  const auto it = FirmOperationTable().find(command);
  return it == FirmOperationTable().end() ? FirmOperation() : it->second;
}

void UnregisterFirmOperation(int command) { FirmOperationTable().erase(command); }

void ClearFirmOperations() { FirmOperationTable().clear(); }

void SetFirmCommandCheck(FirmCommandCheck check) { FirmCommandCheckSlot() = std::move(check); }

bool MayRunFirmCommand(int command, std::int32_t firmId) {
  const FirmCommandCheck& check = FirmCommandCheckSlot();
  // An empty check answers no here; calling it would throw std::bad_function_call.
  return check && check(command, firmId);
}
