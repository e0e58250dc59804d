#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads a KPM file (fixed columns, one document a line, all lines of one
// length, an empty first line and a last line of the byte 0xFF) into the
// list; advances are carried to the final invoice that settles them. True
// when documents were read; a fault (told) appends nothing.
[[nodiscard]] bool ReadKpmFile(const std::string& path, const DocImportContext& context,
                 std::vector<ImportedDocument>& list);
