#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads the documents of an EDI++ file (.epp) into the list: the checks of
// its information record (asked through the message box), one document per
// accepted header with the VAT lines of its content, then the JPK markers of
// the markers section. True when documents were read; a refusal or a format
// fault ("Błąd w %d. wierszu pliku:\n…", told) appends nothing.
[[nodiscard]] bool ReadEppFile(const std::string& path, const DocImportContext& context,
                 std::vector<ImportedDocument>& list);
