#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/replacingfile.h"

// Where a finished PDF goes: an unprotected one, or any one while the
// temporary-file option is on, to a new temporary file named from name (deleted
// when the library unloads); a protected one to the path the user chooses.
namespace quorin {

struct PdfOutput {
  std::string path;
  std::FILE* file = nullptr;
  // A file the user chose is written beside it and put in its place by
  // FinishPdfOutput, so a failed printout keeps an older file of that name.
  std::shared_ptr<platform::win::ReplacingFile> replacing;
};

// Nothing when the user cancelled; throws pdf::file_error when the file cannot be
// created.
std::optional<PdfOutput> OpenPdfOutput(const std::string& name, bool encrypted);

// Closes the stream and puts a chosen file in place; throws pdf::file_error
// (with the file left as it was) when that fails.
void FinishPdfOutput(PdfOutput& out);

// Closes the stream and drops what was written: the temporary file, or the
// file beside a chosen one (which stays as it was).
void AbandonPdfOutput(PdfOutput& out);

// Opens a finished PDF for the user unless it is protected and the option to open
// protected files is off. Without a viewer the user is told where the file is
// and may save a temporary one elsewhere.
void ShowFinishedPdf(const std::string& path, bool encrypted);

}  // namespace quorin
