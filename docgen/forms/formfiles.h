#pragma once

#include <string>

// File helpers of the form outputs.
namespace quorin {

// The path of the file of that name in the folder, the name compared without
// regard to ASCII case (form files come as .FRM, .frm or .Frm); empty when none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// Reads a whole file; false with the system's error number when it cannot. Files
// over maxSize bytes are refused with EFBIG.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& error,
                   std::size_t maxSize = 64u << 20);

}  // namespace quorin
