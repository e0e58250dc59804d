#pragma once

#include <string>

// What the install wizard chose, filled by the upgrade driver before the wizard
// runs and read by it afterwards.
struct DbSetupState {
  enum Mode { kConnect = 0, kNewEmpty = 1, kNewSample = 2, kNewFromArchive = 3 };

  int mode = kConnect;
  std::string archivePath;
  std::string labelTexts[3];  // creation date, creator and origin of the chosen archive
  short labelVersion = 0;
  int labelNumbers[2] = {0, 0};
  std::string existingFolder;  // mode 0
  std::string newFolder;       // modes 1 to 3

  // The folder the chosen mode works on.
  std::string& Folder() { return mode == kConnect ? existingFolder : newFolder; }
};
