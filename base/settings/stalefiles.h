#pragma once

#include <string>

// Removes the temporary files the settings writers left behind when their
// process was killed mid-write (".<name>.<pid>.<n>.tmp" of a process that no
// longer runs): in the configuration folder, the folder of Kalder.ini, the
// database folder and its USER, BUSINESS and PERSON folders. Those of a
// running process stay. Called at start-up once the database folder is known.
void RemoveStaleSettingsFiles(const std::string& databaseFolder);
