#pragma once

#include <string>
#include <vector>

// The legal-help files beside the program are named "Prawo" followed by the
// two last digits of their year (below 50: 20YY, else 19YY) and any extension.
// Of the names given, the one of the latest year not after the working year;
// only when there is none, the one of the earliest later year. Empty when no
// name fits.
std::string ChooseLegalHelpFile(const std::vector<std::string>& names, int workYear);

// The legal-help files in the program folder.
std::vector<std::string> ListLegalHelpFiles();
