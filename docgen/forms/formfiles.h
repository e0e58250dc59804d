#pragma once

#include <string>

// File helpers of the form outputs.
namespace quorin {

// The path of the file of that name in the folder, the name compared without
// regard to ASCII case (form files come as .FRM, .frm or .Frm); empty when none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// Reads a whole file; false with the system's error number when it cannot. Files
// over maxSize bytes are refused with EFBIG.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& bytes, int& error,
                   std::size_t maxSize = 64u << 20);

// Writes a document of the outputs that open in the text editor or word processor
// to a new temporary file (prefix and extension as MakeTempFileName) and opens it.
// A file that cannot be written is told to the user and gives false; a viewer that
// does not start is told too, the file stays. path is the file written.
bool WriteAndOpenDocument(const std::string& prefix, const std::string& extension,
                          const std::string& content, std::string& path);

}  // namespace quorin
