#include "invoicing/window/jpkfacommand.h"

#include <utility>

namespace {
InvoicesJpkFaCommand& Command() {
  static InvoicesJpkFaCommand command;
  return command;
}
}  // namespace

InvoicesJpkFaCommand SetInvoicesJpkFaCommand(InvoicesJpkFaCommand command) {
  return std::exchange(Command(), std::move(command));
}

bool HasInvoicesJpkFaCommand() { return static_cast<bool>(Command()); }

void RunInvoicesJpkFa(std::int32_t firmId, const FirmRecord& firm, const std::string& series) {
  if (Command()) Command()(firmId, firm, series);
}
