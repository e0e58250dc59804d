#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads the VAT registers another program writes for an accounting office
// (root "ROOT", a sales and a purchase register): one document per register
// entry, appended to the list. True when documents were read; a file that is
// not such a register or cannot be read (told) appends nothing.
[[nodiscard]] bool ReadOptimaXmlFile(const std::string& path, const DocImportContext& context,
                       std::vector<ImportedDocument>& list);
