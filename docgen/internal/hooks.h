#pragma once

#include <optional>
#include <string>

// The library's side of the handlers of callbacks.h.
namespace quorin {

int ShowMessage(const std::string& text, unsigned type);
bool OpenForUser(const std::string& path);
// Whether the program installed a save handler (without one a protected PDF goes
// to a temporary file).
bool HasSaveHandler();
// The path the user chose, or nothing when cancelled; remembers its folder for
// the next question.
std::optional<std::string> AskSavePath(const std::string& proposedName,
                                       const std::string& filter);

// printf into a std::string, for the designed message texts with %s and %d.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quorin
