#pragma once

#include <functional>

#include "edeclarations/jpk/jpkgate.h"

// Puts the JPK subsystem behind the e-declarations' seams: the gateway
// clients, the encrypted parts of a row for bulk sending, the viewers of
// stored files and the stored files' texts. Called once at start-up.
void InstallJpkServices();

// The opener of a stored JPK_V7 (the JPK_V7 sheet). Until one is installed a
// stored JPK_V7 is shown as its XML.
using StoredJpkV7Opener = std::function<void(const JpkRowRef& row)>;
StoredJpkV7Opener SetStoredJpkV7Opener(StoredJpkV7Opener opener);

// The decrypted XML texts of a row's stored files; with save each is also
// written where the user chooses. False, told, when they cannot be read.
bool ReadStoredJpkTexts(const JpkRowRef& row, bool save, std::vector<std::string>& texts);
