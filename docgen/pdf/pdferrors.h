#pragma once

#include <stdexcept>
#include <string>

#include "docgen/export.h"

namespace pdf {

// Thrown by the writer when a document would need more than 8191 objects.
class QUORIN_API overflow : public std::runtime_error {
 public:
  overflow();
};

// What the user is told of a document too large for one file.
inline constexpr const char* kTooLargeText = "Wydruk jest zbyt duży, by utworzyć z niego dokument PDF.";

// Thrown when the output file cannot be created or written; the caller shows it
// with its file-error message.
class QUORIN_API file_error : public std::runtime_error {
 public:
  file_error(std::string path, int error);
  const std::string& path() const { return path_; }
  // The system's error number (errno).
  int error() const { return error_; }

 private:
  std::string path_;
  int error_;
};

}  // namespace pdf
