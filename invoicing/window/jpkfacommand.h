#pragma once

#include <cstdint>
#include <functional>
#include <string>

class FirmRecord;

// The invoices window's "&JPK_FA...": the JPK_FA file of the window's firm and
// invoice series, its period asked by the writer. The JPK subsystem builds on
// invoicing, so it installs the command here at start-up; until it does the
// command stays disabled.
using InvoicesJpkFaCommand =
    std::function<void(std::int32_t firmId, const FirmRecord& firm, const std::string& series)>;
InvoicesJpkFaCommand SetInvoicesJpkFaCommand(InvoicesJpkFaCommand command);
bool HasInvoicesJpkFaCommand();
// Runs the installed command; nothing without one.
void RunInvoicesJpkFa(std::int32_t firmId, const FirmRecord& firm, const std::string& series);
