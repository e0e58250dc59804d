/*
 * Lists the regular files of the program folder and picks, from a list of names, the legal-help
 * file nearest to a working year. The listing does not filter by name; the choice skips names that
 * do not fit.
 */
#include "shell/mainframe/legalhelp.h"

#include <strings.h>
#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/win/folders.h"

namespace {

// The year of a name "Prawo??" + extension, compared without regard to case.
std::optional<int> LegalHelpYear(const std::string& name) {
  if (name.size() < 7 || strncasecmp(name.c_str(), "Prawo", 5) != 0) return std::nullopt;
  // "Prawo24" and "Prawo24.pdf" pass; "Prawo2024.pdf" fails on its eighth character.
  if (name.size() > 7 && name[7] != '.') return std::nullopt;
  const unsigned char d1 = static_cast<unsigned char>(name[5]);
  const unsigned char d2 = static_cast<unsigned char>(name[6]);
  if (!std::isdigit(d1) || !std::isdigit(d2)) return std::nullopt;
  const int yy = (d1 - '0') * 10 + (d2 - '0');
  return yy < 50 ? 2000 + yy : 1900 + yy;
}

}  // namespace

std::string ChooseLegalHelpFile(const std::vector<std::string>& names, int workYear) {
  std::string notAfter, later;
  int notAfterYear = 0, laterYear = 0;
  for (const std::string& name : names) {
    const std::optional<int> year = LegalHelpYear(name);
    if (!year) continue;
    if (*year <= workYear) {
      // With 2019, 2022 and 2025 and a working year of 2023, 2022 wins. Equal years keep the first
      // name.
      if (notAfter.empty() || *year > notAfterYear) notAfter = name, notAfterYear = *year;
    } else if (later.empty() || *year < laterYear) {
      later = name, laterYear = *year;
    }
  }
  return notAfter.empty() ? later : notAfter;
}

std::vector<std::string> ListLegalHelpFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec, and the loop runs zero times.
  for (const auto& entry : std::filesystem::directory_iterator(platform::win::ProgramDir(), ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  return names;
}
