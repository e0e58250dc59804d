#pragma once

#include <string>

namespace platform::dao::detail {

// Compacting and repairing whole files; each holds the file's exclusive
// usage lock while it works (error 3196 when the file is open anywhere) and
// keeps the original until the new file is complete and checked.
void CompactFile(const std::string& source, const std::string& destination, int busyTimeoutMs);
void CompactFileInPlace(const std::string& path, const std::string& tempPath, int busyTimeoutMs);
void RepairFile(const std::string& path, int busyTimeoutMs);

}  // namespace platform::dao::detail
