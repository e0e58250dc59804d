#pragma once

#include <cstdio>
#include <optional>
#include <string>

// Where a finished PDF goes: an unprotected one, or any one while the
// temporary-file option is on, to a new temporary file named from name (deleted
// when the library unloads); a protected one to the path the user chooses.
namespace quorin {

struct PdfOutput {
  std::string path;
  std::FILE* file = nullptr;
};

// Nothing when the user cancelled; throws pdf::file_error when the file cannot be
// created.
std::optional<PdfOutput> OpenPdfOutput(const std::string& name, bool encrypted);

// Opens a finished PDF for the user unless it is protected and the option to open
// protected files is off. Without a viewer the user is told where the file is
// and may save a temporary one elsewhere.
void ShowFinishedPdf(const std::string& path, bool encrypted);

}  // namespace quorin
