#pragma once

#include <cstdint>
#include <functional>
#include <string>

class FirmRecord;

// The invoices window's "E&xport...": the invoices of the window's firm and
// series written as the program's XML document package, the booking month
// and the file asked by the data exchange's wizard. The data exchange builds
// on invoicing, so it installs the command here at start-up; until it does
// the command stays disabled.
using InvoicesExportCommand =
    std::function<void(std::int32_t firmId, const FirmRecord& firm, const std::string& series)>;
InvoicesExportCommand SetInvoicesExportCommand(InvoicesExportCommand command);
bool HasInvoicesExportCommand();
// Runs the installed command; nothing without one.
void RunInvoicesExport(std::int32_t firmId, const FirmRecord& firm, const std::string& series);
