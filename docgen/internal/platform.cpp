// Placeholder until platform/win lands on main.
#include "docgen/internal/platform.h"

#include <cstdlib>

namespace quorin::sys {

bool OpenWithDesktop(const std::string&) { return false; }

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = t && *t ? t : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::optional<std::uint32_t> ReadProgramDword(const std::string&) { return std::nullopt; }
bool WriteProgramDword(const std::string&, std::uint32_t) { return false; }
std::optional<std::string> ReadProgramBinary(const std::string&) { return std::nullopt; }
std::string FormsFolder() { return {}; }
std::string PdfFormsFolder() { return {}; }

}  // namespace quorin::sys
