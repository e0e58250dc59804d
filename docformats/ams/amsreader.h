#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads an AMS 3.0 text file (nested sections in braces, lines of a key, "="
// and a value): one document per top-level "Dokument" section, with its VAT
// entries, payments and contractor, appended to the list. True when
// documents were read; a file that breaks the format (told with its line)
// appends nothing.
[[nodiscard]] bool ReadAmsFile(const std::string& path, const DocImportContext& context, std::vector<ImportedDocument>& list);
