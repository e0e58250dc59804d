#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// The employees of a firm of generation 38 (BUSINESS/<id>/EMPLOYEE/<key>,
// keys of at most 8 characters, taken in name order so the IDs do not depend
// on the file system) into the firm database's ee and ee_ini: the personal
// record "eedata" (1024 bytes), the notes and the opening data "eeinit" (320
// bytes), then the employment files (ConvertEmploymentFiles) and the PIT and contract files
// (ConvertPitAndContractFiles). An employee whose eedata is missing, unreadable or short is told
// and gets no ID. A database error passes on (the firm's pass rolls back).
// The employee folders of an EMPLOYEE folder: names of at most 8 characters,
// in name order without regard to case, as the old file system had them.
std::vector<std::filesystem::path> EmployeeKeyFolders(const std::string& employees);

struct EmployeeFolders {
  // The folder's name in upper case to the employee's new ID (1, 2, ...).
  std::map<std::string, std::int32_t> keys;
  // Folders with a file that could not be converted (told): removing them
  // after the commit would lose it.
  std::vector<std::filesystem::path> kept;
};
EmployeeFolders ConvertEmployeeFolders(platform::dao::CdbDatabase& db,
                                       const std::string& firmFolder);
