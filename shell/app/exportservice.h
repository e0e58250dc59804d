#pragma once

#include <functional>

// The export of all firms and owners with the general data into a transfer
// archive. The data exchange provides it (the program's start installs it);
// until then the commands that need it are not offered.
//
// unattended: the export of the /A switch, which asks nothing.
using ExportAllHandler = std::function<bool(bool unattended)>;
ExportAllHandler SetExportAllHandler(ExportAllHandler handler);
bool HasExportAll();
// False when there is no export or it failed.
bool ExportAllDatabases(bool unattended);
