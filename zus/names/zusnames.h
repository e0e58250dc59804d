#pragma once

#include <string>
#include <string_view>

// The short names firms and persons are known by in the ZUS files: at most 31
// characters, upper case (Polish letters included).

// A firm's short name for ZUS: the name in upper case; one longer than 31
// characters is cut right after the first legal-form mark ("S.C.", "SP. J.",
// "SP.J.", "SP. P.", "SP.P.", in this order) found after its first character,
// then, still too long, to 31 characters and back to its last blank (one
// after the first character), and finally loses blanks, commas and semicolons
// at both ends.
std::string MakeZusShortName(std::string_view name);

// A person's short name for ZUS: the first name, a blank and the surname; from
// 32 characters the initial, a full stop, a blank and the surname (the surname
// alone without a first name); still from 32 the surname alone; upper case.
// Never empty: it holds at least the joining blank.
std::string MakeZusPersonName(std::string_view firstName, std::string_view surname);
