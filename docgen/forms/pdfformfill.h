#pragma once

#include <map>
#include <string>

#include "docgen/forms/formfile.h"

// Fills an official PDF form: every value goes into the form field of its name
// when the PDF has one, else it is drawn at its place from the form file over the
// page. Without passwords the result is an incremental update of the source (its
// bytes kept as they are, the changes appended); with passwords the whole file is
// written anew, encrypted (AES-256).
namespace quorin {

struct PdfFormFillOptions {
  std::string author;
  std::string userPassword;
  std::string ownerPassword;
  // Lightening of the form's pictures: 0 none, 1..99 more and more, 100 and above white.
  int backlite = 0;
};

// The filled PDF; throws std::exception when the source cannot be read as PDF.
std::string FillPdfForm(const std::string& source, const FormFile& form,
                        const std::map<std::string, std::string>& values,
                        const PdfFormFillOptions& options);

}  // namespace quorin
