#pragma once

#include <functional>
#include <string>

// What the database folder code needs of the data exchange: reading the label
// of a transfer archive, importing a whole archive into a new folder, and
// refreshing the payroll parameters from the sample archive. The data exchange
// sets the service at start-up; until it does, the wizard does not offer the
// two modes that import an archive, and the template refresh leaves the
// payroll parameters as they are.

struct ArchiveLabel {
  int kind = 0;  // 0 whole database, 1 firm, 2 owner
  short version = 0;
  std::string texts[3];  // creation date, creator, origin
  int numbers[2] = {0, 0};
};

struct ArchiveService {
  // Shows its own message on failure.
  std::function<bool(const std::string& path, ArchiveLabel& label)> readLabel;
  // Reports its own result; false when the import failed.
  std::function<bool(const std::string& path, const std::string& folder, const ArchiveLabel& label)> importArchive;
  std::function<void(const std::string& folder)> refreshParms;
};

// Returns the previous service.
ArchiveService SetArchiveService(ArchiveService service);
const ArchiveService& GetArchiveService();
bool HasArchiveImport();
