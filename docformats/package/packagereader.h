#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads the program's XML document package into checked documents appended
// to the list: asks where the file does not fit the firm or the month
// (through the message box, so a headless run takes the default answers),
// marks each document's problems in its result. True when documents were
// read; a refusal, an unreadable file (told) or a package without documents
// appends nothing.
[[nodiscard]] bool ReadXmlDocumentPackage(const std::string& path, const DocImportContext& context,
                            std::vector<ImportedDocument>& list);
