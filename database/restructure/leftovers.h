#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the restructuring of generation 38 removes of its legacy sources, and
// when: only once the data read from them are committed, so that a run cut
// off anywhere still finds every source it has not converted.

// Before an owner's or a firm's database commits: the subfolders of parent
// (its ASSOC or EMPLOYEE folder) that are to stay, listed beside it
// ("<parent>.kept"; nothing when parent does not exist). FileError when the
// list cannot be written.
void WriteKeptList(const std::string& parent, const std::vector<std::filesystem::path>& kept);

// After the commit, or at a later run that finds the list of a database
// already converted: the subfolders of parent not listed are deleted, parent
// too when none stays, and then the list. Nothing without a list.
void RemoveConvertedFolders(const std::string& parent);

// A pass that did not commit: its list goes (a later run writes its own).
void DropKeptList(const std::string& parent);

// The closing of a good restructuring, once database.ini holds 40 (and at a
// later start when that was cut off): for each owner and firm of MAIN.MDB
// whose database reached 40, the converted ASSOC and EMPLOYEE folders; every
// ".tsu" file of the folder except in the folders of owners and firms below
// 40 or without a database and in the ASSOC and EMPLOYEE folders that stay;
// then [database] type 3 and the keys ver1999 to ver2001 deleted. False
// (nothing removed) when MAIN.MDB cannot be read.
bool RemoveRestructuredSources(const std::string& folder);
