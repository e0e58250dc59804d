#pragma once

#include <functional>
#include <string>

// Removes the temporary files the settings writers left behind when their
// process was killed mid-write (".<name>.<pid>.<n>.tmp" of a process that no
// longer runs): in the configuration folder, the folder of Kalder.ini, the
// temporary folder, the database folder, its USER, BUSINESS and PERSON
// folders and the folders in them. Those of a running process stay. Before
// that, the repairs subsystems registered run on the database folder (an
// import cut off midway is finished or undone). Called at start-up once the
// database folder is known.
void RemoveStaleSettingsFiles(const std::string& databaseFolder);

// Adds a repair of the database folder run first by RemoveStaleSettingsFiles.
void AddStartupRepair(std::function<void(const std::string& databaseFolder)> repair);
