#pragma once

#include <string>

// The conversions of older transfer archives, run on the unpacked tree in
// version order so that the restores read only the current table files. A
// conversion gets the unpacked folder and the line of the one firm or owner
// imported (empty for a whole archive: every object). None touches a
// database. A file failure is shown and stops the import.

namespace kdx {

bool ConvertPayrollTablesV2(const std::string& folder);
bool ConvertLedgerV8(const std::string& folder, const std::string& objectLine);
bool ConvertDeductionRatiosV11(const std::string& folder, const std::string& objectLine);
bool ConvertOwnerHealthV23(const std::string& folder, const std::string& objectLine);
bool ConvertOwnerListV24(const std::string& folder, const std::string& objectLine);
bool ConvertLedgerV31(const std::string& folder, const std::string& objectLine);

// Registers them with the import driver at their versions.
void RegisterArchiveConversions();

}  // namespace kdx
