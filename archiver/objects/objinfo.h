#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backup {

// A firm, an owner or the whole database as the archiver names it: its
// folder (the ID as text), alias, short name and NIP, each cut to its
// designed width in Windows-1250 (9, 31, 61 and 16 bytes with the terminator).
struct ObjInfo {
  std::string folder;
  std::string alias;
  std::string name;
  std::string nip;

  void Set(std::int32_t id, const std::string& alias, const std::string& name, const std::string& nip);
  // The folder text read as a decimal number (0 when it is none).
  std::int32_t Id() const;
};

// Cuts a text to a field of width bytes (the terminator included) of Windows-1250.
std::string CutToField(const std::string& utf8, std::size_t width);

// The firms (kind 1) or owners (kind 2) of MAIN.MDB of the database folder,
// in the table's order: Firma (the alias by the firm block's rule) or Wsl.
// A database error is shown (ShowDaoError) and ends the loading; what was
// read stays.
std::vector<ObjInfo> LoadObjects(int kind, const std::string& databaseFolder);

}  // namespace backup
