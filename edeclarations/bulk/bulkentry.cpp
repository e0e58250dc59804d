/*
 * Entries of a bulk list are given titles, subject names and correction cells, and the checked
 * ones are found and counted. A subject travels as one integer with the owner flag in its top bit,
 * and is unpacked again to build the text key for the name lookup.
 */
#include "edeclarations/bulk/bulkentry.h"

#include <cstdlib>

#include "base/report/reportdata.h"
#include "shell/app/apphelpers.h"

std::string BulkEntry::FormatTitle() const {
  std::string prefix;
  // The value runs one ahead of the printed number: 1 gives "korekta", 2 gives "1. korekta", 3
  // gives "2. korekta".
  if (korekta >= 2)
    prefix = std::to_string(korekta - 1) + ". korekta ";
  else if (korekta == 1)
    prefix = "korekta ";
  return prefix + symbol + " za " + FormatPeriod(firstDay, lastDay);
}

// Owner 5 becomes 0x80000005, a negative number, which is how SubjectName recognises it.
std::int32_t MakeSubjectId(bool owner, std::int32_t id) {
  const std::uint32_t raw = static_cast<std::uint32_t>(id) | (owner ? 0x80000000u : 0u);
  return static_cast<std::int32_t>(raw);
}

// Owner 5 gives "*5", firm 5 gives "5", and employee 31 of firm 5 gives "31/5".
std::string MakeSubjectKey(std::int32_t id, bool owner, std::int32_t employee) {
  if (owner) return "*" + std::to_string(id);
  if (employee == 0) return std::to_string(id);
  return std::to_string(employee) + "/" + std::to_string(id);
}

std::string SubjectName(const SubjectNames& names, std::int32_t subject, std::string_view sub) {
  const bool owner = subject < 0;
  const std::int32_t id = static_cast<std::int32_t>(subject & 0x7FFFFFFF);
  // The employee number is hexadecimal: "1F" is 31.
  const std::int32_t employee =
      sub.empty() ? 0
                  : static_cast<std::int32_t>(std::strtoul(std::string(sub).c_str(), nullptr, 16));
  const auto it = names.find(MakeSubjectKey(id, owner, employee));
  if (it != names.end()) return it->second;
  if (!owner && !sub.empty()) return "pracownik nr " + std::to_string(employee);
  return (owner ? "właściciel nr " : "firma nr ") + std::to_string(id);
}

// The entry at start itself counts; the list's size means none is left.
std::size_t NextChecked(const std::vector<BulkEntry>& entries, std::size_t start) {
  while (start < entries.size() && !entries[start].checked()) ++start;
  return start;
}

std::size_t CountChecked(const std::vector<BulkEntry>& entries) {
  std::size_t n = 0;
  for (const BulkEntry& e : entries) n += e.checked() ? 1 : 0;
  return n;
}

void AddCorrectionCell(ReportData& report, std::uint8_t korekta) {
  if (korekta >= 2)
    report.AddInt(korekta - 1);
  else
    report.AddCheck(korekta == 1);
}
