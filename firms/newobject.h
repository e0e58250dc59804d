#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Stores a new firm or owner: in one transaction save adds the row (setting
// id) and writes the block into the object's folder, then the object's
// database is copied from the template of the database folder (templateName,
// "FRM.MDB" or "WSL.MDB") to databasePath(id). A failing step undoes the
// earlier ones (row, folder, database), is told, and leaves id 0. A file
// already standing under the database's name is never overwritten.
bool CreateObjectWithDatabase(std::int32_t& id, const std::function<bool()>& save,
                              const char* templateName, std::string (*databasePath)(std::int32_t),
                              std::string (*folder)(std::int32_t));
