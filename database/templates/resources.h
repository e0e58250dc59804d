#pragma once

#include <string_view>
#include <vector>

// Files the program carries inside itself and writes into the database folder:
// the palettes "EEPAL" and "DOCPAL" and the interest-rate tables "IRATESL"
// and "IRATEST". Empty for an unknown name.
std::vector<unsigned char> LoadProgramResource(std::string_view name);
