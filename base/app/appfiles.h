#pragma once

#include <string>
#include <string_view>

// Places of the program's files: the database folder and the files in it, and
// the files shipped beside the program.

// The database folder (the folder of the open database).
std::string GetDataFolder();

// "<database folder>/<name>.pal": the colour-marking palette of a list.
std::string GetPalettePath(std::string_view name);

// The folder of RTF templates: the registry value "Dir" of the program key's
// subkey "Template", else TEMPLATE in the database folder.
std::string GetTemplateFolder();

// "<template folder>/<name>.rtf".
std::string GetTemplatePath(std::string_view name);

// The file of that name in the folder: an existing one whose name differs
// only in case (as files copied from Windows may), else the name as given.
std::string FindFileNoCase(const std::string& folder, std::string_view name);

// The file "<name>.<extension>" in the program folder. Files shipped beside the
// program are found without regard to the case of their names, as on Windows.
// found (when given) is false when the program folder is unknown; the result
// is then the bare file name.
std::string MakeProgramFilePath(std::string_view name, std::string_view extension,
                                bool* found = nullptr);

// True when that file exists beside the program (and also when the program
// folder is unknown).
bool ProgramFileExists(std::string_view name, std::string_view extension);
