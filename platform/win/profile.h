#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

// Profile (ini) files with the rules of the Windows profile functions:
// sections and keys compared without regard to case (Polish letters included),
// the first matching section and key win, surrounding blanks and one pair of
// enclosing quotes are removed from values, a missing file, section or key gives
// the default. Files are UTF-8 on disk; a file that is not valid UTF-8 is read as
// Windows-1250.

// Reads a value, cut to maxChars characters (the 255 of a 256-character buffer
// that the callers of the Windows function relied on); npos for no limit.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, const std::string& file,
                                    std::size_t maxChars = 255);

// The decimal value of the key's leading digits (an optional sign first);
// text that is not a number gives 0, a missing or empty value gives def.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::string& file);

// The number of a profile value as GetPrivateProfileInt reads it: blanks, an
// optional sign and the leading decimal digits (wrapping around like the
// Windows conversion); text without digits gives 0, the empty text def.
int ProfileStringToInt(std::string_view text, int def);

// Names of all sections, and of all keys of one section, in file order.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);
std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section,
                                                   const std::string& file);

// Writes a value. A null key deletes the whole section (every section of that
// name); a null value deletes the key (every copy in the section). The folder
// must exist; the file is created when missing. The write is atomic (temporary
// file and rename) and serialised with other writers, on this or another
// workstation, by an advisory lock. A value is cut at its first line break; a
// key holding '=' or a section holding ']' (or either a line break) cannot be
// written. False when it could not be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& file);

}  // namespace platform::win
