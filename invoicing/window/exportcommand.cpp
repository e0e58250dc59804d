/*
 * Holds one process-wide command that is empty until installed; installing another returns the
 * previous one.
 */
#include "invoicing/window/exportcommand.h"

#include <utility>

namespace {
// A local static is built on first use, whichever start-up code calls first.
InvoicesExportCommand& ExportCommand() {
  static InvoicesExportCommand command;
  return command;
}
}  // namespace

InvoicesExportCommand SetInvoicesExportCommand(InvoicesExportCommand command) {
  return std::exchange(ExportCommand(), std::move(command));
}

bool HasInvoicesExportCommand() { return static_cast<bool>(ExportCommand()); }

void RunInvoicesExport(std::int32_t firmId, const FirmRecord& firm, const std::string& series) {
  if (ExportCommand()) ExportCommand()(firmId, firm, series);
}
