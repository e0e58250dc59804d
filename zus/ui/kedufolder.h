#pragma once

#include <cstdint>
#include <string>

// The KEDU save dialog's memory of its folder, kept per firm in business.ini
// and for the owners' export in Kalder.ini (section [Platnik], key dir).

// The folder the KEDU save dialog starts in: a firm's business.ini [Platnik]
// dir (created when needed); else Płatnik's folder from its registered open
// command with the folder name (made safe) below it; else the documents
// folder. firmId 0: the owner's export, Kalder.ini [Platnik] dir when it
// still exists, else the documents folder. Where there is no documents
// folder, the home folder: the proposal always exists.
std::string KeduInitialFolder(std::int32_t firmId, const std::string& folderName);
// Remembers the chosen file's folder where KeduInitialFolder reads it.
void RememberKeduFolder(std::int32_t firmId, const std::string& chosenPath);
