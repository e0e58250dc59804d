#pragma once

#include <string>

namespace upgradetest {

// A database folder of generation 38 as the tests write it (record files in
// our format, plain files from the layouts): three firms and two owners. The
// main folder has parameters and a currency; the first owner a cooperating
// person and spouse data, the second ZUS settings; the first firm two
// employees (KOWAL with employment, parameters, a payroll list and PIT-4;
// ZLY with a short data file and a leave file: told, its folder kept) and a
// payment on account in euro; the second firm a month state.
void MakeLegacyFolder(const std::string& path);

// Every file and folder of the database folder but its databases, their lock
// files and database.ini (relative paths in name order), then database.ini's keys of
// the restructuring: what an upgrade left besides DumpFolder.
std::string ListOtherFiles(const std::string& folder);

}  // namespace upgradetest
