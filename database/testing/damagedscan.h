#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dao/damagedvalues.h"
#include "platform/dao/dao.h"

// The damaged values of every database file (*.MDB, any case) under the
// folder, each named with its file; files that cannot be opened are passed
// over.
inline std::vector<std::string> DamagedValuesUnder(const std::string& folder) {
  namespace dao = platform::dao;
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!entry.is_regular_file() || name.size() < 4 || name.substr(name.size() - 4) != ".MDB")
      continue;
    dao::CdbDBEngine engine;
    dao::CdbDatabase db;
    try {
      db = engine.OpenDatabase(entry.path().string(), false, true);
    } catch (const dao::CdbException&) {
      continue;
    }
    for (const dao::DamagedValue& v : dao::FindDamagedValues(db, 20))
      found.push_back(entry.path().string() + ": " + v.Text());
    db.Close();
  }
  return found;
}
