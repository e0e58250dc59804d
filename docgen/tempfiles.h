#pragma once

#include <string>

#include "docgen/export.h"

// A unique name for a temporary file: the temporary folder, the prefix, "_", the
// date as yymmdd, "_", a strictly increasing tick in hexadecimal, ".", the
// extension. The file does not exist when the name is returned. A '/' in the
// prefix becomes '_' so the name stays inside the temporary folder.
QUORIN_API std::string MakeTempFileName(const std::string& prefix, const std::string& extension);

// The file is deleted when the library unloads (at the end of the program).
QUORIN_API void AddFileToDelete(const std::string& path);
