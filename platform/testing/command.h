#pragma once

#include <string>

namespace kalder::testing {

// Runs a shell command (the tools that check what the program writes: qpdf,
// pdftotext, xmllint, unzip) and gives its standard output. *status is the
// command's exit status: -1 when it could not be started or did not exit.
std::string RunCommand(const std::string& command, int* status = nullptr);

}  // namespace kalder::testing
