#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads an MKX file (tab-separated lines: M the month, T the kind of
// register, D a document, V its VAT lines) into the list, one document per D
// line. Asks when the file's month or kind of register is not the firm's
// (No, the default, reads nothing). True when documents were read; a read
// error or an over-long line (told) appends nothing.
[[nodiscard]] bool ReadMkxFile(const std::string& path, const DocImportContext& context, std::vector<ImportedDocument>& list);

// "%3", "%5.5", …: the lump-sum rate code of a rate word, 0 for none.
std::uint8_t MkxLumpSumRate(std::string_view word);
