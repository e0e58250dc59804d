#pragma once

#include <string>
#include <vector>

#include "docformats/importfile.h"

// Reads the AM text export of a folder: the documents of e_dokum.txt with
// the contractors of e_kontr.txt and its continuations e_kontr.t01, … (the
// chain ends with the file holding the line "Koniec." or at the first file
// missing), all only in that folder. True when documents were read; a read
// error or an over-long line of any of the files (told) appends nothing.
[[nodiscard]] bool ReadAmFolder(const std::string& folder, const DocImportContext& context, std::vector<ImportedDocument>& list);

// A quoted field: the first and last characters dropped and the blanks around
// the rest; a field shorter than 3 characters gives the empty text.
std::string Unquote(std::string_view field);
